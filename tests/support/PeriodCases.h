#pragma once
// Periods of every kind around the places where months, quarters and years
// meet, and a file's worth of entries and transfers spread across them: for
// tests that compare figures over a period with a full read of the entries.

#include "core/data/Database.h"

#include <QDate>
#include <QString>

#include <vector>

namespace brivna::test {

struct PeriodCase {
    QString name;
    QDate first, last;  // both null: all time
};
// All time; a day, week, month, quarter and year at each of several working
// dates; and ranges inside a month, across one month's (and a year's) end,
// of whole months, cut at one end or both, and backwards.
std::vector<PeriodCase> PeriodCasesOfEveryKind();

// Adds done entries (of both kinds, on the given accounts and codes) and
// transfers between the accounts, dated from November 2023 to February 2025,
// then edits, moves and deletes some of them, with a fixed seed.
void AddEntriesAcrossMonths(Database& db, const std::vector<qint64>& accounts, const std::vector<QString>& codes);

}  // namespace brivna::test
