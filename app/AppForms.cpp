#include "app/AppForms.h"

#include "accounts/AccountsForms.h"
#include "core/dialogs/DialogsForms.h"
#include "mainwindow/MainWindowForms.h"

namespace brivna {

void RegisterAllForms()
{
    RegisterDialogsForms();
    RegisterMainWindowForms();
    RegisterAccountsForms();
}

}  // namespace brivna
