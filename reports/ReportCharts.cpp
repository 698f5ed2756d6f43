#include "reports/ReportCharts.h"

#include "core/ui/Charts.h"
#include "core/ui/Twips.h"

#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QLocale>
#include <QPainter>

namespace brivna {

MonthChartPainter::MonthChartPainter() = default;
MonthChartPainter::~MonthChartPainter() = default;

QSizeF MonthChartPainter::shownSize() { return QSizeF(Pixels(5295), Pixels(2055)); }

QImage MonthChartPainter::draw(const MonthlyCents& sums, const std::vector<MonthRange>& months, const QString& caption)
{
    if (sums.size() != months.size() || months.empty())
        return {};
    // One view for all the charts of a report: after the first, only the
    // values change.
    if (!view_) {
        view_ = std::make_unique<QChartView>();
        view_->setRenderHint(QPainter::Antialiasing);
        view_->chart()->legend()->hide();
        view_->chart()->setMargins(QMargins(2, 2, 2, 2));
        view_->chart()->setBackgroundRoundness(0);
        view_->resize(shownSize().toSize());
        // Laid out as a shown window is, without ever appearing on the screen.
        view_->setAttribute(Qt::WA_DontShowOnScreen);
        view_->show();
    }
    QList<double> values;
    QStringList names;
    for (size_t i = 0; i < sums.size(); ++i) {
        values << double(sums[i]) / 100;
        names << QLocale().standaloneMonthName(months[i].first.month(), QLocale::ShortFormat);
    }
    FillBarChart(view_.get(), values, names, QColor(0, 0, 160));
    if (auto* axis = qobject_cast<QBarCategoryAxis*>(view_->chart()->axes(Qt::Horizontal).value(0)))
        axis->setTitleText(caption);
    // The chart lays itself out on a posted request: let only that one run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

    const QSize size = shownSize().toSize();
    QImage image(size * 2, QImage::Format_RGB32);
    image.setDevicePixelRatio(2);
    image.fill(Qt::white);
    QPainter painter(&image);
    if (!painter.isActive())
        return {};
    view_->render(&painter, QRectF(QPointF(0, 0), size), view_->rect());
    return painter.end() ? image : QImage();
}

}  // namespace brivna
