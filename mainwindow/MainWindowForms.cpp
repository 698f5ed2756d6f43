#include "MainWindowForms.h"

#include "Forms.h"
#include "frmKalendarz.h"
#include "frmMain.h"

namespace brivna {

void RegisterMainWindowForms()
{
    RegisterForm(QStringLiteral("frmMain"), [] { return new frmMain; });
    RegisterForm(QStringLiteral("frmKalendarz"), [] { return new frmKalendarz; });
}

}  // namespace brivna
