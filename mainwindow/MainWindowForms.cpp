#include "mainwindow/MainWindowForms.h"

#include "core/ui/Forms.h"
#include "mainwindow/frmKalendarz.h"
#include "mainwindow/frmMain.h"

namespace brivna {

void RegisterMainWindowForms()
{
    // Touching the main window for the first time loads it.
    RegisterForm(QStringLiteral("frmMain"), [] {
        auto* window = new frmMain;
        window->Form_Load();
        return window;
    });
    RegisterForm(QStringLiteral("frmKalendarz"), [] { return new frmKalendarz; });
}

}  // namespace brivna
