#pragma once
// Rows made in place of accounts, categories and counterparties that a
// rebuilt data file lost while rows it kept still name them. Brivna's lists
// join each entry and transfer to its account, category and counterparty,
// and reads a balance only for an account that exists: without such a row
// the kept rows would be in the file and nowhere to be seen.
//
// A placeholder keeps the id the rows name (a category: its kind and code),
// so every list and the kept totals join again. What the damaged file's
// indexes still hold is used: an account's kind, a category's id. Its name
// says it was recovered and holds its id; the user can rename it. Opening
// balances and limits are zero: they were only in the lost rows.
//
// Before any is made, a kept row whose reference names no row of the file
// is given back the value a witness of the damaged file holds for it, where
// that value names a row: a byte of the row garbled, which the index of
// that reference still holds as written, or the kept totals of its month
// count under another value.
//
// Placeholders follow the references: every account, category and
// counterparty a kept row names is one, whatever the id counters say (they
// may be lost or garbled themselves), so that no kept row is out of sight.
// A value that a row kept though damaged holds makes one too: the summary
// names that row with what the damaged file's index holds for it, and the
// placeholder, so the user can put it right. A value no id can be (0 or
// below where a row must be named, no number, above the highest id the file
// proves given, or where nothing proves one, above the highest a file of its
// size can have given) that no witness gives back is given the next id the
// table would give, and the placeholder stands under it. An id counter that
// is no witness decides nothing of it.

#include "archive/DevededuTexts.h"
#include "archive/RowRecovery.h"
#include "core/data/Database.h"

#include <QString>
#include <QVariantList>

#include <optional>
#include <vector>

namespace brivna {

struct Placeholder {
    enum class Kind { Account, Category, Counterparty };
    Kind kind = Kind::Account;
    qint64 id = 0;
    QString name;
    // Made under the id given to a value no id can be (see AddPlaceholders):
    // it stands for that value, not for a row the file had.
    bool standsForAValue = false;
};

// The table of a kind of placeholder.
QString PlaceholderTable(Placeholder::Kind kind);

// A row whose reference (an account, a category, a counterparty) named no
// row, and the value it was read with.
struct ReferenceMended {
    QString table;
    qint64 rowid = 0;
    QString referred;  // the table it names
    QVariantList read;
};

// The kind of an account whose kind nothing tells: "other".
inline constexpr int PlaceholderAccountKind = 6;

// A category's parent column: its code without the last character (one
// character per level), "-" on the top level.
QString ParentColumnOf(const QString& code);

// Gives each row of `rebuilt` whose reference (an account, a category, a
// counterparty) names no row of it the value that names a row of `rebuilt`
// and that the damaged file `damaged` holds for it: in the index leading
// with the reference's columns, else (a done entry) as the one group of its
// month in the kept totals that the rows leave short by exactly it. In one
// transaction. The rows given back; nothing when they could not be read or
// written.
std::optional<std::vector<ReferenceMended>> GiveBackReferences(Database& damaged, Database& rebuilt);

// Adds to `rebuilt` a placeholder for each account, category and
// counterparty that its rows name and it lacks, and for each category above
// one of those that it lacks (a category shows only under its parent), in one
// transaction; `damaged` is the file it was rebuilt from, `recovered` what
// the reading of each table found. A row that names an account or
// counterparty by a value no id can be (0 or below where one must be named,
// no number, above the highest id the file proves given: its id counter
// where that is a witness, else the highest of a table whose every row the
// reading accounts for; where neither proves one, above the highest a file
// of its size can have given) is first given the next id after the highest
// proven (else after the highest the table holds or rows name), one for each
// such value, and added to `numbered`; its placeholder stands for a value. The placeholders made, by kind and id
// (a category by kind and code); nothing when they could not be read or
// stored.
std::optional<std::vector<Placeholder>> AddPlaceholders(Database& damaged, Database& rebuilt,
                                                        const std::vector<TableRecovery>& recovered,
                                                        const DevededuTexts& texts,
                                                        std::vector<ReferenceMended>* numbered);

}  // namespace brivna
