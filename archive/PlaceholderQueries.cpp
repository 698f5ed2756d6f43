/*
 * Reads which accounts, categories and counterparties the rows of a database name and which of
 * them it holds, and inserts rows for those that are missing. The readers of named values build
 * one UNION ALL over the tables present, then filter and merge it in an outer SELECT. A reader
 * returns nothing when its query fails, but an empty container when no table could name anything,
 * so a caller can tell failure from absence. The inserts neither check for an existing id nor open
 * a transaction: the caller compares named with held ids first and commits once all rows are in.
 */
#include "archive/PlaceholderQueries.h"

#include "archive/QueryHelpers.h"

#include <QStringList>

#include <algorithm>

namespace brivna {

namespace {

// A column of a table that names an account, a category or a counterparty,
// with the column of its date where the table has one.
struct NamingColumn {
    const char* table;
    const char* column;
    const char* day = nullptr;
};

// The SELECTs of the naming columns whose tables and columns the file
// holds, joined into one statement with UNION ALL: each gives every `name`
// once (with `kind` where a category's kind is wanted) and its first `day`,
// null for a table without dates. Grouped table by table, they read the
// index that leads with the column in its order, where one sort of every
// row of all the tables together would take most of the time.
// Nothing when the file holds none of them.
QString namingSelects(Database& db, const std::vector<NamingColumn>& columns, bool withKind)
{
    QStringList selects;
    for (const NamingColumn& naming : columns) {
        const QString table = QLatin1String(naming.table);
        const QStringList held = db.columnNames(table);
        QStringList needed{QLatin1String(naming.column)};
        if (naming.day)
            needed << QLatin1String(naming.day);
        if (withKind)
            needed << QStringLiteral("rodzaj");
        // One unknown column would fail the whole joined statement, so a table lacking any needed
        // column is left out and the others are still read. An absent table, which has no column
        // names, drops out the same way.
        if (!std::all_of(needed.begin(), needed.end(), [&](const QString& c) { return held.contains(c); }))
            continue;
        // For transakcje, konto and data this gives "SELECT konto AS name, MIN(data) AS day FROM
        // transakcje GROUP BY konto". With the kind, kategoria gives "SELECT kategoria AS name,
        // NULL AS day, rodzaj AS kind FROM transakcje GROUP BY rodzaj, kategoria". Every part
        // needs the same columns in the same order, hence the NULL for a missing day.
        selects << QStringLiteral("SELECT %1 AS name, %2 AS day%3 FROM %4 GROUP BY %5%1")
                       .arg(QLatin1String(naming.column),
                            naming.day ? QStringLiteral("MIN(%1)").arg(QLatin1String(naming.day))
                                       : QStringLiteral("NULL"),
                            withKind ? QStringLiteral(", rodzaj AS kind") : QString(), table,
                            withKind ? QStringLiteral("rodzaj, ") : QString());
    }
    return selects.join(QStringLiteral(" UNION ALL "));
}

// A transfer names two accounts, so its tables stand here once for each side.
const std::vector<NamingColumn> AccountNaming{{"transakcje", "konto", "data"},
                                              {"zaplanowane", "konto", "data"},
                                              {"wewnetrzne", "zkonta", "data"},
                                              {"wewnetrzne", "nakonto", "data"},
                                              {"zaplanowanewewnetrzne", "zkonta", "data"},
                                              {"zaplanowanewewnetrzne", "nakonto", "data"},
                                              {"szablony", "konto"},
                                              {"szablonywewnetrzne", "zkonta"},
                                              {"szablonywewnetrzne", "nakonto"}};
const std::vector<NamingColumn> CounterpartyNaming{
    {"transakcje", "kontrahent"}, {"zaplanowane", "kontrahent"}, {"szablony", "kontrahent"}};

}  // namespace

std::optional<std::vector<NamedAccount>> ReadNamedAccounts(Database& db)
{
    const QString named = namingSelects(db, AccountNaming, false);
    // Without this return the query would select from empty parentheses, which is a syntax error
    // and would read as a failure.
    if (named.isEmpty())
        return std::vector<NamedAccount>{};
    // An account can come from several selects, so the outer grouping takes the earliest of their
    // first days. MIN passes over NULL: a template adds no day, and an account that only templates
    // name keeps a null one.
    return TryReadRows(
        db.query(QStringLiteral("SELECT name, MIN(day) FROM (%1) WHERE typeof(name)='integer' AND name>0 "
                                "GROUP BY name ORDER BY name")
                     .arg(named)),
        [](const Recordset& rs) {
        return NamedAccount{rs.integer(0), rs.isoDate(1)};
        });
}

std::optional<std::set<CategoryKey>> ReadNamedCategories(Database& db)
{
    const QString named =
        namingSelects(db, {{"transakcje", "kategoria"}, {"zaplanowane", "kategoria"}, {"szablony", "kategoria"}}, true);
    if (named.isEmpty())
        return std::set<CategoryKey>{};
    // Only the type of the kind is checked, not its range. The same code under two kinds stays two
    // keys.
    return tryReadInto<std::set<CategoryKey>>(
        db.query(QStringLiteral("SELECT DISTINCT kind, name FROM (%1) "
                                "WHERE typeof(kind)='integer' AND typeof(name)='text' AND name<>''")
                     .arg(named)),
        categoryKey);
}

std::optional<std::set<qint64>> ReadNamedCounterparties(Database& db)
{
    const QString named = namingSelects(db, CounterpartyNaming, false);
    if (named.isEmpty())
        return std::set<qint64>{};
    // DISTINCT is needed again here, since each table gives an id once but several tables can give
    // the same one.
    return tryReadInto<std::set<qint64>>(
        db.query(QStringLiteral("SELECT DISTINCT name FROM (%1) WHERE typeof(name)='integer' AND name>0").arg(named)),
        firstNumber);
}

std::optional<std::set<qint64>> ReadRowidSet(Database& db, const QString& table)
{
    return tryReadInto<std::set<qint64>>(db.query(QStringLiteral("SELECT rowid FROM %1").arg(quoted(table))),
                                         firstNumber);
}

namespace {

// Both callers must select kind, code and id in this order. Rows sharing a kind and code collapse
// into one entry, so the map can hold fewer ids than the table; ReadRowidSet gives them all.
std::optional<std::map<CategoryKey, qint64>> categoryIds(Recordset rs)
{
    return tryReadInto<std::map<CategoryKey, qint64>>(std::move(rs), [](const Recordset& row) {
        return std::pair<CategoryKey, qint64>{{int(row.integer(0)), row.string(1)}, row.integer(2)};
    });
}

}  // namespace

std::optional<std::map<CategoryKey, qint64>> ReadCategoryIds(Database& db)
{
    return categoryIds(db.query("SELECT rodzaj, identyfikator, id FROM kategorie"));
}

std::optional<std::map<qint64, int>> ReadIndexedAccountKinds(Database& db)
{
    // INDEXED BY makes SQLite fail the statement when the index cannot be used, instead of falling
    // back to scanning the table.
    return tryReadInto<std::map<qint64, int>>(db.query("SELECT id, rodzaj FROM konta INDEXED BY konta_rodzaj"),
                                              [](const Recordset& rs) {
        return std::pair<qint64, int>{rs.integer(0), int(rs.integer(1))};
    });
}

std::optional<std::map<CategoryKey, qint64>> ReadIndexedCategoryIds(Database& db)
{
    return categoryIds(db.query("SELECT rodzaj, identyfikator, id FROM kategorie INDEXED BY kategorie_kod"));
}

bool InsertPlaceholderAccount(Database& db, qint64 id, int kind, const QString& name, const QString& description,
                              const QDate& created)
{
    return db.execute(
        {"INSERT INTO konta (id, nazwa, opis, rodzaj, bowinien, boma, \"limit\", datautworzenia) "
         "VALUES (?, ?, ?, ?, 0, 0, 0, ?)",
         {id, name, description, kind, created}});
}

bool InsertPlaceholderCategory(Database& db, qint64 id, const CategoryKey& key, const QString& parent,
                               const QString& name, const QString& description)
{
    // The key is split: its kind goes to rodzaj and its code to identyfikator. Key {1, "ab"} with
    // parent "a" gives rodzaj 1, identyfikator "ab" and kategoria "a". The column limit is quoted
    // because LIMIT is an SQL keyword.
    return db.execute(
        {"INSERT INTO kategorie (id, identyfikator, kategoria, nazwa, opis, rodzaj, \"limit\", oszczednosc) "
         "VALUES (?, ?, ?, ?, ?, ?, 0, 0)",
         {id, key.second, parent, name, description, key.first}});
}

bool InsertPlaceholderCounterparty(Database& db, qint64 id, const QString& name, const QString& description)
{
    // The one name fills both the skrocona and nazwa columns.
    return db.execute(
        {"INSERT INTO kontrahent (id, skrocona, nazwa, opis) VALUES (?, ?, ?, ?)", {id, name, name, description}});
}

}  // namespace brivna
