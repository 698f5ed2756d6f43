#pragma once
// What the damaged file still tells of the content of the rows a repair
// kept, asked of each row of the result: the references a row makes to
// accounts, categories and counterparties, held against those tables where
// the damaged file holds them whole, and the totals the file kept (per
// account, per account and month, per kind and category and month, per
// counterparty and month), held against the same totals counted anew from
// the result. A row a witness contradicts is named with what the witness
// holds. Only small tables are read row by row: the entries are asked
// through the values they hold, each once, and through the groups whose
// totals differ.

#include "archive/RowRecovery.h"
#include "core/data/Database.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>
#include <set>
#include <vector>

namespace brivna {

// What a reference or a group of kept totals names.
enum class Named { Account, Category, Counterparty };
// For a table referred to, or a table of kept totals.
Named NamedBy(const QString& table);

// A reference a row makes: the columns naming another table's row, and
// the table they name. The values of a large table are read from the kept
// totals counted anew from it, where one holds them all (`valuesIn`, with
// its `valueColumns`): a few hundred groups, not a million rows.
struct RowReference {
    QString table;
    QStringList columns;
    QString referred;
    QString valuesIn;
    QStringList valueColumns;
};
// Every reference the rows of the program's tables make.
const std::vector<RowReference>& RowReferences();
// The values of a reference (or a group's key) as one text, their types
// told apart: 4 and "4" name different rows.
QString ReferenceKey(const QVariantList& values);
// The keys of the values that name the rows of a table referred to (ids;
// kinds and category codes); nothing when the table cannot be read whole.
std::optional<std::set<QString>> ReadReferredKeys(Database& db, const QString& table);

// One group of a table of kept totals whose figures the damaged file kept
// otherwise than the rows of the result add up to.
struct KeptGroupDifference {
    QString totals;    // the table of kept totals
    QVariantList key;  // an account; a kind and a category code; a counterparty
    QString month;     // "YYYY-MM"; empty for the totals over all months
    // The count of done entries and their incomes and expenses in cents,
    // as kept and as counted anew from the result.
    std::array<qint64, 3> kept{}, now{};
};

// What the kept totals of the damaged file tell, as far as they read whole
// and the engine found no damage in them.
struct KeptTotalsWitness {
    std::vector<KeptGroupDifference> differences;
    // How many done entries the kept totals count, where a table of them
    // reads whole; the least where two tables tell otherwise.
    std::optional<qint64> entriesKept;
    // Whether the count is proven: every table read tells the same, and no
    // group holds more entries in the result than was kept, so no row of
    // the result stands where the totals know none.
    bool entriesProven = false;
};
// Compares the kept totals of the damaged file at `damagedFile` with those
// of the result at `resultFile`, which were counted anew from its rows,
// leaving out the tables named in `damagedTables`.
KeptTotalsWitness AskKeptTotals(const QString& damagedFile, const QString& resultFile,
                                const QStringList& damagedTables);

// A row of the result that a witness of the damaged file contradicts.
struct Contradiction {
    enum class Witness {
        Reference,          // it names a row the referred table does not hold
        TotalsCountNone,    // the kept totals of its group count no entry
        TotalsOneTooMany,   // the kept totals of its group lack exactly it
        TotalsDamagedPage,  // the kept totals of its group differ, and it came from a damaged page
    };
    QString table;
    qint64 rowid = 0;
    Witness witness = Witness::Reference;
    // Reference: the table referred to and the value named (an id; a kind
    // and a category code). Totals: the table of totals and the group's key.
    QString about;
    QVariantList value;
    QString month;
};

// Asks every witness of the damaged file at `damagedFile` about the rows of
// the result at `resultFile`. `recovered` tells which rows came from damaged
// pages (rebuilt from the indexes, or perhaps deleted before the damage);
// a table named in `damagedTables` or `tablesNotFound` is no witness. In
// the order of the tables, then of the rowids; each row once, with its
// first witness.
std::vector<Contradiction> AskContentWitnesses(const QString& damagedFile, const QString& resultFile,
                                               const std::vector<TableRecovery>& recovered,
                                               const QStringList& damagedTables, const QStringList& tablesNotFound,
                                               const KeptTotalsWitness& totals);

}  // namespace brivna
