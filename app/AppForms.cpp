#include "app/AppForms.h"

#include "core/dialogs/DialogsForms.h"
#include "mainwindow/MainWindowForms.h"
#include "transactions/TransactionsForms.h"

namespace brivna {

void RegisterAllForms()
{
    RegisterDialogsForms();
    RegisterMainWindowForms();
    RegisterTransactionsForms();
}

}  // namespace brivna
