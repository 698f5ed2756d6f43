/*
 * Ties each core window's name to a factory, so that the form registry can build the window from
 * its name alone. Registering creates no window: a constructor runs only when its factory is
 * called, and each call gives a new window without a Qt parent.
 */
#include "core/dialogs/DialogsForms.h"

#include "core/dialogs/frmHaslo.h"
#include "core/dialogs/frmKalkulator.h"
#include "core/dialogs/frmKalkulatorCaly.h"
#include "core/dialogs/frmStart.h"
#include "core/dialogs/frmZakresDat.h"
#include "core/dialogs/frmZmianaDaty.h"
#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "core/ui/frmMsgBox.h"

namespace brivna {

void RegisterDialogsForms()
{
    RegisterForm(FormNames::frmKalkulator, [] { return new frmKalkulator; });
    RegisterForm(FormNames::frmKalkulatorCaly, [] { return new frmKalkulatorCaly; });
    RegisterForm(FormNames::frmZakresDat, [] { return new frmZakresDat; });
    RegisterForm(FormNames::frmZmianaDaty, [] { return new frmZmianaDaty; });
    RegisterForm(FormNames::frmMsgBox, [] { return new frmMsgBox; });
    RegisterForm(FormNames::frmHaslo, [] { return new frmHaslo; });
    RegisterForm(FormNames::frmStart, [] { return new frmStart; });
}

}  // namespace brivna
