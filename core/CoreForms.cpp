#include "CoreForms.h"

#include "Forms.h"
#include "frmKalkulator.h"
#include "frmKalkulatorCaly.h"
#include "frmZakresDat.h"
#include "frmZmianaDaty.h"

namespace brivna {

void RegisterCoreForms()
{
    RegisterForm(QStringLiteral("frmKalkulator"), [] { return new frmKalkulator; });
    RegisterForm(QStringLiteral("frmKalkulatorCaly"), [] { return new frmKalkulatorCaly; });
    RegisterForm(QStringLiteral("frmZakresDat"), [] { return new frmZakresDat; });
    RegisterForm(QStringLiteral("frmZmianaDaty"), [] { return new frmZmianaDaty; });
}

}  // namespace brivna
