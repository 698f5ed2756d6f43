/*
 * Hands the form registry a name and a factory for each of seven windows. Registering builds no
 * window: each lambda makes a new one on every call and gives its caller a bare pointer to the
 * heap object.
 */
#include "CoreForms.h"

#include "Forms.h"
#include "frmHaslo.h"
#include "frmKalkulator.h"
#include "frmKalkulatorCaly.h"
#include "frmMsgBox.h"
#include "frmStart.h"
#include "frmZakresDat.h"
#include "frmZmianaDaty.h"

namespace brivna {

void RegisterCoreForms()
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
