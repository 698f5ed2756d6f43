#include "app/AppForms.h"

#include "core/dialogs/DialogsForms.h"
#include "mainwindow/MainWindowForms.h"
#include "settings/SettingsForms.h"

namespace brivna {

void RegisterAllForms()
{
    RegisterDialogsForms();
    RegisterMainWindowForms();
    RegisterSettingsForms();
}

}  // namespace brivna
