#pragma once
// The bar charts that a report carries as pictures: drawn straight into an
// image, never through the system clipboard, so what the user copied stays
// where it was.

#include "reports/ReportQueries.h"

#include <QImage>
#include <QSizeF>
#include <QStringList>

#include <memory>

class QChartView;

namespace brivna {

class MonthChartPainter {
public:
    MonthChartPainter();
    ~MonthChartPainter();
    MonthChartPainter(const MonthChartPainter&) = delete;
    MonthChartPainter& operator=(const MonthChartPainter&) = delete;

    // The size a chart shows at in the report, in pixels at 96 dpi.
    static QSizeF shownSize();
    // A bar per month over the months' short names, the caption under them;
    // drawn at twice the shown size, so that it prints sharp. A null image
    // when it cannot be drawn.
    QImage draw(const MonthlyCents& sums, const std::vector<MonthRange>& months, const QString& caption);

private:
    std::unique_ptr<QChartView> view_;
};

}  // namespace brivna
