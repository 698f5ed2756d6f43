#pragma once
// The accounts over time report: the balances at the end of each of the six
// months that end with the working date's month, for all accounts (a total
// row, then each kind with its accounts), one kind (its row, then its
// accounts) or one account.

#include "reports/ReportWindow.h"

namespace brivna {

class frmRaportKontaWCzasie : public ReportWindow {
    Q_OBJECT
public:
    explicit frmRaportKontaWCzasie(QWidget* parent = nullptr);
    void Naglowek() override;

protected:
    void BuildReport() override;

private:
    // The balances of the accounts of a kind together (every account for 0).
    MonthlyCents SumOfKind(int kind) const;
    void ReportAccountKinds();
    void ReportAccountsOfKind(int kind);
    void PrintAccountRow(const QString& name, int indent, const MonthlyCents& balances);

    std::vector<MonthRange> months_;
    std::vector<AccountMonthsRow> accounts_;
};

}  // namespace brivna
