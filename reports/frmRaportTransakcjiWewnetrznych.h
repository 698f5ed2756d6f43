#pragma once
// The transfer list report: the transfers between the user's own accounts of
// a statement handed over by the window that opens it (ReportState.ReportSql,
// in its own order), one numbered line each: date, description, amount, source
// and destination account.

#include "reports/ReportWindow.h"

#include "core/data/Database.h"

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

    SqlCondition statement_;
};

}  // namespace brivna
