#pragma once
// The counterparty report: the done incomes and expenses of a period per
// counterparty (all of them, or the one in CurrentCounterparty), one numbered
// line each; the detailed form lists each counterparty's entries under its line.

#include "reports/ReportWindow.h"

namespace brivna {

class frmRaportKontrahenta : public ReportWindow {
    Q_OBJECT
public:
    explicit frmRaportKontrahenta(QWidget* parent = nullptr);
    void Naglowek() override;

protected:
    void BuildReport() override;

private:
    void PrintCounterpartySums();

    qint64 counterpartyId_ = 0;
    bool detailed_ = false;
};

}  // namespace brivna
