#pragma once
// The counterparties over time report: for every counterparty by short name,
// or for one, its done incomes and expenses together in each of the six
// months that end with the working date's month.

#include "reports/ReportWindow.h"

namespace brivna {

class frmRaportKontrahentaWCzasie : public ReportWindow {
    Q_OBJECT
public:
    explicit frmRaportKontrahentaWCzasie(QWidget* parent = nullptr);
    void Naglowek() override;

protected:
    void BuildReport() override;

private:
    void PrintCounterpartyRows();

    qint64 counterpartyId_ = 0;
    std::vector<MonthRange> months_;
};

}  // namespace brivna
