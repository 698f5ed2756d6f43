#include "core/ui/DatePicker.h"

#include "core/data/Today.h"

#include <QKeyEvent>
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

// The date box's own handling would take Tab to its next section and leave
// the box only after the last one; the window's focus chain takes it here.
bool DatePicker::focusNextPrevChild(bool next) { return QWidget::focusNextPrevChild(next); }

void DatePicker::keyPressEvent(QKeyEvent* event)
{
    const bool sideways = event->key() == Qt::Key_Left || event->key() == Qt::Key_Right;
    if (!sideways || (event->modifiers() & (Qt::ShiftModifier | Qt::AltModifier))) {
        QDateEdit::keyPressEvent(event);
        return;
    }
    // Left and Right select the whole previous or next section and stop at
    // the first and the last, so that what is typed next replaces it.
    const int section = currentSectionIndex() + (event->key() == Qt::Key_Right ? 1 : -1);
    setSelectedSection(sectionAt(qBound(0, section, sectionCount() - 1)));
    event->accept();
}

DatePicker* NewDatePicker(QWidget* parent, const QString& objectName, const QDate& date)
{
    auto* picker = new DatePicker(parent);
    picker->setObjectName(objectName);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(shortDatePattern());
    picker->setDateRange(QDate(1900, 1, 1), QDate(9999, 12, 31));
    picker->setDate(date.isValid() ? date : Today());
    return picker;
}

}  // namespace brivna
