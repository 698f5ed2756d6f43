#pragma once
// The accounts report: balances at the end and at the start of a period, the
// period's income and expense, transfers in and out and the change, for all
// accounts (a row per kind and per account), for the accounts of one kind, or
// for one account. The detailed form lists each account's entries under its row.

#include "reports/ReportQueries.h"
#include "reports/ReportWindow.h"

#include <vector>

namespace brivna {

class frmRaport : public ReportWindow {
    Q_OBJECT
public:
    explicit frmRaport(QWidget* parent = nullptr);
    void Naglowek() override;

protected:
    void BuildReport() override;

private:
    // The rows of the accounts of a kind between two rules, with progress.
    void PrintAccountSection(int kind);
    // One row: indented name, the seven figures; for an account of a detailed
    // report, its entries in the period.
    void PrintAccountRow(const QString& title, int indent, qint64 accountId, const AccountFigures& figures);
    AccountFigures SumOfKind(int kind) const;

    std::vector<AccountReportRow> accounts_;
    bool detailed_ = false;
};

}  // namespace brivna
