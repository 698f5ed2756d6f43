#include "app/AppForms.h"

#include "accounts/AccountsForms.h"
#include "core/dialogs/DialogsForms.h"
#include "mainwindow/MainWindowForms.h"
#include "settings/SettingsForms.h"
#include "transactions/TransactionsForms.h"

namespace brivna {

void RegisterAllForms()
{
    RegisterDialogsForms();
    RegisterMainWindowForms();
    RegisterAccountsForms();
    RegisterSettingsForms();
    RegisterTransactionsForms();
}

}  // namespace brivna
