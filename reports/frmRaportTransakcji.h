#pragma once
// The transaction list report: the income and expense entries of a statement
// handed over by the window that opens it (ReportState.ReportSql, in its own
// order), one numbered line each, and the totals of income and expense.

#include "reports/ReportWindow.h"

#include "core/data/Database.h"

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

    SqlCondition statement_;
};

}  // namespace brivna
