#pragma once
// The one reader of the system date. Tests pin the date with SetToday.

#include <QDate>

namespace brivna {

// The system's date, or the date a test pinned.
QDate Today();
// Pins the date Today() answers; a null date returns to the system's date.
void SetToday(const QDate& date);

}  // namespace brivna
