#pragma once
// The summary report: the top-level categories of one kind in the month
// before the working date's and in the working date's month, each with its
// subtree; the change as an amount and in percent, the share of the whole
// kind in the earlier month, and a totals line.

#include "reports/ReportWindow.h"

namespace brivna {

class frmRaportSumaryczny : public ReportWindow {
    Q_OBJECT
public:
    explicit frmRaportSumaryczny(QWidget* parent = nullptr);
    void Naglowek() override;

protected:
    void BuildReport() override;

private:
    void PrintSummaryRows();
    // The amounts of a line from column 51 on: previous, current, change and,
    // when there was something before, the change in percent.
    void WriteComparison(Cents previous, Cents current);

    int kind_ = 0;
};

}  // namespace brivna
