#include "core/ui/DatePicker.h"

#include "core/data/Today.h"

#include <QDateEdit>
#include <QLocale>
#include <QString>

namespace brivna {

namespace {

// The locale's short date pattern with the year in four digits.
QString shortDatePattern()
{
    QString pattern = QLocale().dateFormat(QLocale::ShortFormat);
    if (!pattern.contains(QLatin1String("yyyy")))
        pattern.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return pattern;
}

}  // namespace

QDateEdit* NewDatePicker(QWidget* parent, const QString& objectName, const QDate& date)
{
    auto* picker = new QDateEdit(parent);
    picker->setObjectName(objectName);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(shortDatePattern());
    picker->setDateRange(QDate(1900, 1, 1), QDate(9999, 12, 31));
    picker->setDate(date.isValid() ? date : Today());
    return picker;
}

}  // namespace brivna
