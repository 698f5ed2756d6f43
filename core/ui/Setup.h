#pragma once
// The settings row of the data file and today's name-day caption.

#include <QDate>

namespace brivna {

// Copies the settings row into SetupCopy. When the table holds no row, adds
// one with the default colours and the reminder's auto-start switched on;
// when it cannot be read, takes the default colours and adds nothing.
void LoadSetup();

// Writes today's weekday, day of the year and (in the Polish edition) name
// days into the main window's label lblImieniny, loading the main window.
void ShowTodayNameDays();
// The same for another day.
void ShowNameDays(const QDate& day);

}  // namespace brivna
