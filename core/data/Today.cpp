/*
 * Answers the system's date unless a valid one is pinned over it.
 */
#include "core/data/Today.h"

namespace brivna {

namespace {
QDate pinnedToday;
}

QDate Today() { return pinnedToday.isValid() ? pinnedToday : QDate::currentDate(); }

void SetToday(const QDate& date) { pinnedToday = date; }

}  // namespace brivna
