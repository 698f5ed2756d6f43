#pragma once
// The categories over time report: the categories of one kind (all, or one
// category with its subtree) with the sums of the six months that end with
// the working date's month, in tree order, each indented by its level; under
// each top-level category a bar chart of its six sums.

#include "reports/ReportCharts.h"
#include "reports/ReportWindow.h"

namespace brivna {

class frmRaportKategorieWCzasie : public ReportWindow {
    Q_OBJECT
public:
    explicit frmRaportKategorieWCzasie(QWidget* parent = nullptr);
    void Naglowek() override;

protected:
    void BuildReport() override;

private:
    void PrintCategoryRows();

    CategoryRecord category_;
    std::vector<MonthRange> months_;
    MonthChartPainter charts_;
};

}  // namespace brivna
