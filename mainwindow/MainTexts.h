#pragma once
// Texts the main window and the calendar make of what they read.

#include "mainwindow/MainQueries.h"

#include <QDate>
#include <QString>

namespace brivna {

// The review text of the due items (or the message that nothing is due).
QString ReviewText(const DueItems& items, const QDate& today);

// A number as its shortest decimal text with the locale's separator, no
// grouping and no trailing zeros (1234.5, 0, 0.3), after rounding to the cent.
QString PlainNumberText(double value);

}  // namespace brivna
