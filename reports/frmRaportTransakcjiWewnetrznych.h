#pragma once
// The transfer list report: the transfers between the user's own accounts
// that its opener listed (ReportState.ListedTransfers, in
// ReportState.ListedOrder), one numbered line each: date, description, amount,
// source and destination account.

#include "core/data/Database.h"
#include "reports/ReportWindow.h"

namespace brivna {

class frmRaportTransakcjiWewnetrznych : public ReportWindow {
    Q_OBJECT
public:
    explicit frmRaportTransakcjiWewnetrznych(QWidget* parent = nullptr);
    void Naglowek() override;

protected:
    void BuildReport() override;

private:
    void PrintTransferList();
};

}  // namespace brivna
