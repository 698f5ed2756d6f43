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
// Placeholders follow the references: every account, category and
// counterparty a kept row names is one, whatever the id counters say (they
// may be lost or garbled themselves), so that no kept row is out of sight.
// A value that a row kept though damaged holds makes one too: the summary
// names that row with what the damaged file's index holds for it, and the
// placeholder, so the user can put it right.

#include "archive/DevededuTexts.h"
#include "core/data/Database.h"

#include <QString>

#include <optional>
#include <vector>

namespace brivna {

struct Placeholder {
    enum class Kind { Account, Category, Counterparty };
    Kind kind = Kind::Account;
    qint64 id = 0;
    QString name;
};

// The kind of an account whose kind nothing tells: "other".
inline constexpr int PlaceholderAccountKind = 6;

// A category's parent column: its code without the last character (one
// character per level), "-" on the top level.
QString ParentColumnOf(const QString& code);

// Adds to `rebuilt` a placeholder for each account, category and
// counterparty that its rows name and it lacks, and for each category above
// one of those that it lacks (a category shows only under its parent), in one
// transaction; `damaged` is the file it was rebuilt from. The placeholders
// made, by kind and id (a category by kind and code); nothing when they could
// not be read or stored.
std::optional<std::vector<Placeholder>> AddPlaceholders(Database& damaged, Database& rebuilt,
                                                        const DevededuTexts& texts);

}  // namespace brivna
