#pragma once
// The amounts of the household's tables, and those the program cannot use:
// no number (the bytes of a NaN read as empty, infinity), below zero, or
// above what an amount box takes. The program writes every amount through
// such a box, and the kept totals' triggers refuse the others in entries and
// transfers: an amount of these is damage, which a repair mends.

#include "core/data/Database.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

namespace brivna {

// An amount column of one of the household's tables.
struct AmountColumn {
    QString table;
    QString column;
    bool nullable = false;  // the program's schema lets it be empty
};
// Every amount column: of the entries, planned entries, transfers and
// planned transfers, the accounts' opening balances and limits, the
// categories' limits. Templates hold no amount.
const std::vector<AmountColumn>& AmountColumns();
// The amount columns of one table; none for a table without amounts.
std::vector<AmountColumn> AmountColumnsOf(const QString& table);
// The largest amount the program counts: every sum it shows is exact while
// it stays below 2^53 cents (a double holds it, and 64-bit whole cents hold
// it with room to spare). The verdict of a sound file refuses an amount above
// it, and the repair mends one, so that the two agree.
inline constexpr double LargestCountedAmount = 9007199254740992.0 / 100;
// Whether the program can use the value of an amount column.
bool IsUsableAmount(const QVariant& value, bool nullable);

// An amount a row was read with that the program cannot use, and the
// value it holds in the repaired file.
struct AmountMended {
    enum class Witness {
        None,        // nothing in the damaged file holds it: set to 0
        Indexes,     // the indexes that carry the amount hold it
        KeptTotals,  // the kept totals of its account and month are short by exactly it
    };
    QString table;
    qint64 rowid = 0;
    QString column;
    QVariant read;  // as read; empty where the bytes were no number
    double given = 0;
    Witness witness = Witness::None;
};

// The condition, on the rows of `table` (named in the statement as it
// stands), that one of its amounts is one the program cannot use; empty for
// a table without amounts.
QString UnusableAmountsCondition(const QString& table);
// How many rows of `table` hold an amount the program cannot use; 0 for a
// table without amounts.
qint64 CountRowsWithUnusableAmounts(Database& db, const QString& table);
// Sets each amount of the rows of `table` under `rowids` that the program
// cannot use to 0; what each was read as. Nothing when they could not be
// read or written.
std::optional<std::vector<AmountMended>> ZeroUnusableAmounts(Database& db, const QString& table,
                                                             const std::vector<qint64>& rowids);

}  // namespace brivna
