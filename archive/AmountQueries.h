#pragma once
// The amounts of the household's tables, and those the program cannot use:
// no number (the bytes of a NaN read as empty, infinity, text, bytes), below
// zero, or above what the program counts (LargestCountedAmount, the bound the
// kept totals' triggers hold in entries and transfers). An amount of these is
// damage: the check of a data file refuses it, and a repair mends it.

#include "core/data/AccountTotals.h"
#include "core/data/Database.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <map>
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
// Whether the program can use the value of an amount column.
bool IsUsableAmount(const QVariant& value, bool nullable);

// An amount a row was read with that the program cannot use, and the
// value it holds in the repaired file.
struct AmountMended {
    enum class Witness {
        None,        // nothing in the damaged file holds it: set to 0
        Indexes,     // the indexes that carry the amount hold it
        KeptTotals,  // the kept totals of its account and month are short by exactly it
        // A usable amount every index and the kept totals contradict (an
        // old copy of the row's page): what they hold is kept.
        EveryWitness,
        // Usable alone, but with the file's other amounts more than the
        // program's totals can hold: set to 0.
        PastTheTotals,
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

// An amount a row holds that the program cannot use, with the row as the
// user knows it.
struct UnusableAmount {
    QString table;         // a table of AmountColumns
    QString column;        // the amount's column
    QVariant value;        // as stored
    QString owner;         // the name of the account or category; an entry's account, a transfer's from
    QString otherAccount;  // a transfer's to
    QString date;          // an entry's or a transfer's
    QString description;   // an entry's or a transfer's
};
struct UnusableAmounts {
    std::vector<UnusableAmount> shown;  // the first few, table by table
    qint64 count = 0;                   // how many amounts there are
    std::map<QString, qint64> rows;     // by table, how many rows hold one
    // Every amount is usable on its own, but all of them together are more
    // than the program counts; `shown` then holds the first of those
    // ReadAmountsPastTheTotals gives.
    bool tooMuchTogether = false;
};
// The amounts of the file the program cannot use, at most `shown` of them in
// full; none when they cannot be read. One pass over each table where none
// is found; none over the done entries and transfers where `recount`, a
// recount of the kept totals, found only amounts the program counts there.
std::optional<UnusableAmounts> ReadUnusableAmounts(Database& db, int shown, const KeptTotalsRecount* recount = nullptr);
// An amount the program counts that the file's other amounts leave no room
// for: with them it is more than the program's totals can hold.
struct AmountPastTheTotals {
    QString table;
    qint64 rowid = 0;
    QString column;
    double value = 0;
};
// Of a file whose amounts the program can each use: where all of them
// together are more than it counts (LargestCountedAmount, which bounds every
// sum of them the program makes), the fewest that, set to 0.00, leave the
// rest what it counts: the largest first. None where they fit; nothing when
// they cannot be read.
std::optional<std::vector<AmountPastTheTotals>> ReadAmountsPastTheTotals(Database& db);

// Sets to 0 the amounts ReadAmountsPastTheTotals gives, each added to
// `mended` with the value it held; whether there were any. Nothing when
// they could not be read or written.
std::optional<bool> ZeroAmountsPastTheTotals(Database& db, std::vector<AmountMended>* mended);

// Sets each amount of the rows of `table` under `rowids` that the program
// cannot use to 0; what each was read as. Nothing when they could not be
// read or written.
std::optional<std::vector<AmountMended>> ZeroUnusableAmounts(Database& db, const QString& table,
                                                             const std::vector<qint64>& rowids);

}  // namespace brivna
