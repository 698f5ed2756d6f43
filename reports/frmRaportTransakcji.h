#pragma once
// The transaction list report: the income and expense entries its opener
// listed (ReportState.ListedEntries, in ReportState.ListedOrder), one numbered
// line each, and the totals of income and expense.

#include "core/data/Database.h"
#include "reports/ReportWindow.h"

namespace brivna {

class frmRaportTransakcji : public ReportWindow {
    Q_OBJECT
public:
    explicit frmRaportTransakcji(QWidget* parent = nullptr);
    void Naglowek() override;

protected:
    void BuildReport() override;

private:
    void PrintTransactionList();
};

}  // namespace brivna
