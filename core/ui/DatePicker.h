#pragma once
// The date pickers of the windows: a date box with a drop-down month calendar,
// showing the locale's short date with a four-digit year.

#include <QDate>
#include <QDateEdit>

class QKeyEvent;
class QString;
class QWidget;

namespace brivna {

// A date box that the keyboard leaves as it leaves any other field: Tab and
// Shift+Tab go to the next and previous field of the window, Left and Right
// move between the day, the month and the year, and digits and Up/Down
// change the one selected.
class DatePicker : public QDateEdit {
    Q_OBJECT
public:
    using QDateEdit::QDateEdit;

protected:
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// A date picker named objectName, showing date (today when it is null).
DatePicker* NewDatePicker(QWidget* parent, const QString& objectName, const QDate& date = QDate());

}  // namespace brivna
