#include "app/AppForms.h"

#include "core/dialogs/DialogsForms.h"
#include "mainwindow/MainWindowForms.h"
#include "reports/ReportsForms.h"

namespace brivna {

void RegisterAllForms()
{
    RegisterDialogsForms();
    RegisterMainWindowForms();
    RegisterReportsForms();
}

}  // namespace brivna
