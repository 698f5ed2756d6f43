#include "app/AppForms.h"

#include "accounts/AccountsForms.h"
#include "core/dialogs/DialogsForms.h"
#include "mainwindow/MainWindowForms.h"
#include "transactions/TransactionsForms.h"

namespace brivna {

void RegisterAllForms()
{
    RegisterDialogsForms();
    RegisterMainWindowForms();
    RegisterAccountsForms();
    RegisterTransactionsForms();
}

}  // namespace brivna
