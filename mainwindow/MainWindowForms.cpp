#include "MainWindowForms.h"

#include "Forms.h"
#include "frmMain.h"

namespace brivna {

void RegisterMainWindowForms()
{
    RegisterForm(QStringLiteral("frmMain"), [] { return new frmMain; });
}

}  // namespace brivna
