#pragma once
// The date pickers of the windows: a date box with a drop-down month calendar,
// showing the locale's short date with a four-digit year.

#include <QDate>

class QDateEdit;
class QString;
class QWidget;

namespace brivna {

// A date picker named objectName, showing date (today when it is null).
QDateEdit* NewDatePicker(QWidget* parent, const QString& objectName, const QDate& date = QDate());

}  // namespace brivna
