/*
 * Gives RegisterForm one form name and one factory for each settings window. A factory captures
 * nothing and returns a newly allocated window without a parent; registering them here constructs
 * no window yet.
 */
#include "settings/SettingsForms.h"

#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "settings/frmKolory.h"
#include "settings/frmKonfiguracja.h"
#include "settings/frmKreatorPomoc.h"
#include "settings/frmOProgramie.h"
#include "settings/frmUstawienia.h"

namespace brivna {

void RegisterSettingsForms()
{
    RegisterForm(FormNames::frmUstawienia, [] { return new frmUstawienia; });
    RegisterForm(FormNames::frmKolory, [] { return new frmKolory; });
    RegisterForm(FormNames::frmKonfiguracja, [] { return new frmKonfiguracja; });
    RegisterForm(FormNames::frmOProgramie, [] { return new frmOProgramie; });
    RegisterForm(FormNames::frmKreatorPomoc, [] { return new frmKreatorPomoc; });
}

}  // namespace brivna
