#include "mainwindow/MainWindowForms.h"

#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "mainwindow/frmKalendarz.h"
#include "mainwindow/frmMain.h"

namespace brivna {

void RegisterMainWindowForms()
{
    // Touching the main window for the first time loads it.
    RegisterForm(FormNames::frmMain, [] {
        auto* window = new frmMain;
        window->Form_Load();
        return window;
    });
    RegisterForm(FormNames::frmKalendarz, [] { return new frmKalendarz; });
}

}  // namespace brivna
