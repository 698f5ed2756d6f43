/*
 * Looks up rows and names in a data file for display. ReadShownRows picks one statement by table
 * name and runs it for each rowid; the statements share one column order, so a single piece of
 * code fills ShownRow for all of them. The map readers load the names of a whole table at once,
 * for callers that look up many, while ReadAccountName asks for one.
 */
#include "archive/ShownRowQueries.h"

namespace brivna {

// Each statement must give ten columns in the order below, with NULL where the table has no such
// field, because they are read by position. The left joins keep a row whose account, category or
// counterparty is gone; its name is then empty. Categories are matched by kind and code together.
std::vector<ShownRow> ReadShownRows(Database& db, const QString& table, const std::vector<qint64>& rowids)
{
    // Date, income, expense, amount, account, to-account, category,
    // counterparty, name, description of the row of `t` with rowid ?1.
    static const std::map<QString, const char*> statements = {
        {QStringLiteral("transakcje"),
         "SELECT t.data, t.przychod, t.wydatek, NULL, k.nazwa, NULL, c.nazwa, kh.skrocona, NULL, t.opis "
         "FROM transakcje t LEFT JOIN konta k ON k.id = t.konto "
         "LEFT JOIN kategorie c ON c.rodzaj = t.rodzaj AND c.identyfikator = t.kategoria "
         "LEFT JOIN kontrahent kh ON kh.id = t.kontrahent WHERE t.rowid = ?1"},
        {QStringLiteral("zaplanowane"),
         "SELECT t.data, t.przychod, t.wydatek, NULL, k.nazwa, NULL, c.nazwa, kh.skrocona, NULL, t.opis "
         "FROM zaplanowane t LEFT JOIN konta k ON k.id = t.konto "
         "LEFT JOIN kategorie c ON c.rodzaj = t.rodzaj AND c.identyfikator = t.kategoria "
         "LEFT JOIN kontrahent kh ON kh.id = t.kontrahent WHERE t.rowid = ?1"},
        {QStringLiteral("wewnetrzne"),
         "SELECT t.data, NULL, NULL, t.kwota, z.nazwa, n.nazwa, NULL, NULL, NULL, t.opis FROM wewnetrzne t "
         "LEFT JOIN konta z ON z.id = t.zkonta LEFT JOIN konta n ON n.id = t.nakonto WHERE t.rowid = ?1"},
        {QStringLiteral("zaplanowanewewnetrzne"),
         "SELECT t.data, NULL, NULL, t.kwota, z.nazwa, n.nazwa, NULL, NULL, NULL, t.opis "
         "FROM zaplanowanewewnetrzne t "
         "LEFT JOIN konta z ON z.id = t.zkonta LEFT JOIN konta n ON n.id = t.nakonto WHERE t.rowid = ?1"},
        {QStringLiteral("konta"),
         "SELECT datautworzenia, NULL, NULL, NULL, NULL, NULL, NULL, NULL, nazwa, opis FROM konta WHERE rowid = ?1"},
        {QStringLiteral("kategorie"),
         "SELECT NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, nazwa, opis FROM kategorie WHERE rowid = ?1"},
        {QStringLiteral("kontrahent"),
         "SELECT NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, skrocona, nazwa FROM kontrahent WHERE rowid = ?1"},
        {QStringLiteral("szablony"),
         "SELECT NULL, NULL, NULL, NULL, k.nazwa, NULL, c.nazwa, kh.skrocona, t.nazwa, t.opis "
         "FROM szablony t LEFT JOIN konta k ON k.id = t.konto "
         "LEFT JOIN kategorie c ON c.rodzaj = t.rodzaj AND c.identyfikator = t.kategoria "
         "LEFT JOIN kontrahent kh ON kh.id = t.kontrahent WHERE t.rowid = ?1"},
        {QStringLiteral("szablonywewnetrzne"),
         "SELECT NULL, NULL, NULL, NULL, z.nazwa, n.nazwa, NULL, NULL, t.nazwa, t.opis FROM szablonywewnetrzne t "
         "LEFT JOIN konta z ON z.id = t.zkonta LEFT JOIN konta n ON n.id = t.nakonto WHERE t.rowid = ?1"},
    };
    std::vector<ShownRow> rows;
    const auto statement = statements.find(table);
    // A table without a statement gives an empty list, the same as one whose rows could not be
    // read.
    if (statement == statements.end())
        return rows;
    for (const qint64 rowid : rowids) {
        Recordset rs = db.query({statement->second, {rowid}});
        // A skipped rowid leaves no gap, so the result can be shorter than `rowids`; match its
        // rows by their rowid and not by position. Just the first result row is taken, should a
        // damaged file hold two accounts of one id.
        if (!rs.ok() || rs.isEof())
            continue;
        // The amounts stay QVariant, so that an absent one remains null and is not shown as 0;
        // absent texts become empty strings.
        rows.push_back({rowid, rs.value(0).toString(), rs.value(1), rs.value(2), rs.value(3), rs.value(4).toString(),
                        rs.value(5).toString(), rs.value(6).toString(), rs.value(7).toString(), rs.value(8).toString(),
                        rs.value(9).toString()});
    }
    return rows;
}

std::map<qint64, QString> ReadAccountNames(Database& db)
{
    // In a damaged file the name may be a number, a blob or null; the type test drops these before
    // they are read as text.
    const auto rows = TryReadRows(db.query("SELECT id, nazwa FROM konta WHERE typeof(nazwa)='text' AND nazwa<>''"),
                                  [](const Recordset& rs) {
        return std::pair{rs.integer(0), rs.string(1)};
    });
    // A map holds one name per id, even if damage left several rows with the same id.
    return rows ? std::map<qint64, QString>(rows->begin(), rows->end()) : std::map<qint64, QString>();
}

std::map<std::pair<int, QString>, QString> ReadCategoryNames(Database& db)
{
    // The key is kind and code, in that order, since the joins above also need both to find a
    // category.
    const auto rows = TryReadRows(db.query("SELECT rodzaj, identyfikator, nazwa FROM kategorie "
                                           "WHERE typeof(nazwa)='text' AND nazwa<>''"),
                                  [](const Recordset& rs) {
        return std::pair{std::pair{int(rs.integer(0)), rs.string(1)}, rs.string(2)};
    });
    return rows ? std::map<std::pair<int, QString>, QString>(rows->begin(), rows->end())
                : std::map<std::pair<int, QString>, QString>();
}

std::map<qint64, QString> ReadCounterpartyNames(Database& db)
{
    // A null short name fails the comparison and falls to the full name, just as an empty one
    // does. A short name that is a number or a blob is chosen, though, and the type test then
    // drops the row, even where the full name is good text.
    const auto rows = TryReadRows(db.query("SELECT id, CASE WHEN skrocona<>'' THEN skrocona ELSE nazwa END AS n "
                                           "FROM kontrahent WHERE typeof(n)='text' AND n<>''"),
                                  [](const Recordset& rs) {
        return std::pair{rs.integer(0), rs.string(1)};
    });
    return rows ? std::map<qint64, QString>(rows->begin(), rows->end()) : std::map<qint64, QString>();
}

QString ReadAccountName(Database& db, qint64 account)
{
    // No type test here, unlike ReadAccountNames: a name stored as a number comes back as its
    // digits.
    return db.scalar({"SELECT nazwa FROM konta WHERE id=?", {account}}).toString();
}

}  // namespace brivna
