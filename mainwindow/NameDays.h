#pragma once
// The main window's band under the lists: the weekday, the day of the year
// and, in the Polish edition, the names whose name day it is.

#include <QDate>
#include <QString>

namespace brivna {

// The band's text for a day. The names are read into SetupCopy.NameDays; a
// day without a row keeps the names read last, as the field keeps them.
QString NameDaysCaption(const QDate& day);

}  // namespace brivna
