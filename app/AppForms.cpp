/*
 * Gathers the form registration of the program's separate areas behind one call, so the caller
 * needs none of their headers; a further area needs both its include and its call here.
 */
#include "app/AppForms.h"

#include "accounts/AccountsForms.h"
#include "categories/CategoriesForms.h"
#include "core/dialogs/DialogsForms.h"
#include "counterparties/CounterpartiesForms.h"
#include "mainwindow/MainWindowForms.h"
#include "questions/QuestionsForms.h"
#include "reports/ReportsForms.h"
#include "settings/SettingsForms.h"
#include "transactions/TransactionsForms.h"
#include "transferorders/TransferOrdersForms.h"
#include "wizard/WizardForms.h"

namespace brivna {

// Returns nothing, so a caller can't tell from it whether an area registered; an exception from
// one call would skip those after it.
void RegisterAllForms()
{
    RegisterDialogsForms();
    RegisterMainWindowForms();
    RegisterAccountsForms();
    RegisterCategoriesForms();
    RegisterCounterpartiesForms();
    RegisterReportsForms();
    RegisterSettingsForms();
    RegisterTransactionsForms();
    RegisterTransferOrdersForms();
    RegisterWizardForms();
    RegisterQuestionsForms();
}

}  // namespace brivna
