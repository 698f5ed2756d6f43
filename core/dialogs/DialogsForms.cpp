#include "core/dialogs/DialogsForms.h"

#include "core/ui/Forms.h"
#include "core/dialogs/frmHaslo.h"
#include "core/dialogs/frmKalkulator.h"
#include "core/dialogs/frmKalkulatorCaly.h"
#include "core/ui/frmMsgBox.h"
#include "core/dialogs/frmStart.h"
#include "core/dialogs/frmZakresDat.h"
#include "core/dialogs/frmZmianaDaty.h"

namespace brivna {

void RegisterDialogsForms()
{
    RegisterForm(QStringLiteral("frmKalkulator"), [] { return new frmKalkulator; });
    RegisterForm(QStringLiteral("frmKalkulatorCaly"), [] { return new frmKalkulatorCaly; });
    RegisterForm(QStringLiteral("frmZakresDat"), [] { return new frmZakresDat; });
    RegisterForm(QStringLiteral("frmZmianaDaty"), [] { return new frmZmianaDaty; });
    RegisterForm(QStringLiteral("frmMsgBox"), [] { return new frmMsgBox; });
    RegisterForm(QStringLiteral("frmHaslo"), [] { return new frmHaslo; });
    RegisterForm(QStringLiteral("frmStart"), [] { return new frmStart; });
}

}  // namespace brivna
