#include "app/AppForms.h"

#include "core/dialogs/DialogsForms.h"
#include "mainwindow/MainWindowForms.h"

namespace brivna {

void RegisterAllForms()
{
    RegisterDialogsForms();
    RegisterMainWindowForms();
}

}  // namespace brivna
