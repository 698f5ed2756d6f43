/*
 * Reads the totals a data file keeps in its sum tables, and works out the same figures from the
 * rows of transakcje and wewnetrzne, so that the two can be set side by side. Reads of the kept
 * tables give an optional, which tells a failed read from a group without a row; counts made from
 * the rows give plain values. Amounts are whole cents and a month is the first seven characters of
 * a date on both sides. Account totals run incomes, expenses, transfers in, transfers out, count,
 * while category and counterparty groups put the count first. Only RecountKeptTotals writes to the
 * file.
 */
#include "archive/KeptTotalsQueries.h"

#include "archive/QueryHelpers.h"
#include "archive/SchemaQueries.h"
#include "core/data/AccountTotals.h"

#include <QDate>

#include <algorithm>

namespace brivna {

namespace {

// An entry's income and expense in whole cents.
constexpr const char* EntryCents =
    "CAST(round(przychod*100) AS INTEGER) AS income, CAST(round(wydatek*100) AS INTEGER) AS expense";

}  // namespace

// Whether sumykont exists has to be asked before the upgrade, which makes the table: asked
// afterwards, the answer would be yes for every file and the totals just filled would be filled
// again.
bool RecountKeptTotals(Database& db)
{
    // Where the file has no totals, the upgrade makes and fills them.
    const bool kept = db.scalar("SELECT 1 FROM sqlite_master WHERE name='sumykont'").isValid();
    // The chain stops at the first step that fails, so the commit is reached only when the schema
    // and the refill both succeeded.
    Transaction transaction(db);
    return UpgradeDerivedSchema(db) && (!kept || RefillAccountTotals(db)) && transaction.commit();
}

namespace {

// The order is that of KeptAccountTotals::figures, which keptTotalsAt fills by position: a column
// moved here would put its amounts under another figure without any error.
const char* const KeptFigures = "przychody, wydatki, przelewyna, przelewyz, ile";

// Expects a row whose column 0 is the key (month or account) and whose columns 1 to 5 are
// KeptFigures. Account and month come from the caller, as a row carries only one of them.
KeptAccountTotals keptTotalsAt(const Recordset& rs, qint64 account, const QString& month)
{
    KeptAccountTotals totals{account, month, {}};
    for (int i = 0; i < int(totals.figures.size()); ++i)
        totals.figures[size_t(i)] = rs.integer(i + 1);
    return totals;
}

}  // namespace

std::optional<std::set<qint64>> ReadAccountsWithTotals(Database& db)
{
    // UNION drops duplicates and also brings in an account that has a row in just one of the two
    // tables.
    return tryReadInto<std::set<qint64>>(
        db.query("SELECT konto FROM sumykont UNION SELECT konto FROM sumymiesiecznekont"), firstNumber);
}

std::optional<std::vector<KeptAccountTotals>> ReadKeptMonths(Database& db, qint64 account)
{
    return TryReadRows(
        db.query({QStringLiteral("SELECT miesiac, %1 FROM sumymiesiecznekont WHERE konto=? ORDER BY miesiac")
                      .arg(QLatin1String(KeptFigures)),
                  {account}}),
        [account](const Recordset& rs) { return keptTotalsAt(rs, account, rs.string(0)); });
}

std::optional<KeptAccountTotals> ReadKeptAccountTotals(Database& db, qint64 account)
{
    const auto rows = TryReadRows(
        db.query({QStringLiteral("SELECT konto, %1 FROM sumykont WHERE konto=?").arg(QLatin1String(KeptFigures)),
                  {account}}),
        [account](const Recordset& rs) { return keptTotalsAt(rs, account, QString()); });
    if (!rows)
        return std::nullopt;
    // An account without a row is a valid answer, zeros, and so is kept apart from the failed read
    // above.
    return rows->empty() ? KeptAccountTotals{account, QString(), {}} : rows->front();
}

std::optional<std::array<qint64, 3>> ReadKeptEntriesGroup(Database& db, const QString& table, const QStringList& keys,
                                                          const QVariantList& key, const QString& month)
{
    // Names of the program's own.
    const auto rows =
        TryReadRows(db.query({QStringLiteral("SELECT ile, przychody, wydatki FROM %1 WHERE %2 AND miesiac = ?")
                                  .arg(table, holdingValues(keys)),
                              key + QVariantList{month}}),
                    [](const Recordset& rs) {
        // The count comes first here, then incomes and expenses, as in the rows of
        // CountEntriesOfMonth; in KeptAccountTotals the count is last.
        return std::array<qint64, 3>{rs.integer(0), rs.integer(1), rs.integer(2)};
        });
    if (!rows)
        return std::nullopt;
    return rows->empty() ? std::array<qint64, 3>{} : rows->front();
}

// Takes each column not named in `keys` for a figure, so `keys` must name the whole key, the month
// included: left out, miesiac would be read as a number among the figures.
std::optional<std::vector<qint64>> ReadKeptGroupFigures(Database& db, const QString& table, const QStringList& keys,
                                                        const QVariantList& key)
{
    QStringList figures;
    for (const QString& column : db.columnNames(table)) {
        if (!keys.contains(column))
            figures << column;
    }
    // Without keys the WHERE clause would be empty, and without figures the list of columns would
    // be: neither makes a query.
    if (keys.isEmpty() || figures.isEmpty())
        return std::nullopt;
    // Names of the program's own.
    Recordset rs = db.query(
        {QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(figures.join(u','), table, holdingValues(keys)), key});
    if (!rs.ok())
        return std::nullopt;
    // Sized before the row is looked for, so a group without a row still gives one zero per figure
    // column.
    std::vector<qint64> read(size_t(figures.size()), 0);
    if (!rs.isEof()) {
        for (qsizetype i = 0; i < figures.size(); ++i)
            read[size_t(i)] = rs.integer(int(i));
    }
    return read;
}

std::optional<std::set<std::pair<qint64, QString>>> ReadMonthsWithEntries(Database& db)
{
    // A month that holds only transfers has a row with ile at 0, since transfers add nothing to
    // the count of entries; the condition leaves it out.
    return tryReadInto<std::set<std::pair<qint64, QString>>>(
        db.query("SELECT konto, miesiac FROM sumymiesiecznekont WHERE ile > 0"), [](const Recordset& rs) {
            return std::pair{rs.integer(0), rs.string(1)};
        });
}

// The months are read once, when the check is made: entries counted later do not change what it
// answers. Where the entries' shape is not among `shapes`, or the months cannot be read, the check
// returned is empty and must not be called.
KeptRowCheck CountedEntries(Database& db, const std::vector<TableShape>& shapes)
{
    const QString entries = QStringLiteral("transakcje");
    const TableShape* shape = ShapeOf(shapes, entries);
    std::optional<std::set<std::pair<qint64, QString>>> months = ReadMonthsWithEntries(db);
    if (!shape || !months)
        return {};
    // A column the shape lacks gives the number of columns, an index past the last one, which the
    // size tests below refuse for a row of that many values.
    const auto column = [&](const char* name) {
        const auto found = std::find_if(shape->columns.begin(), shape->columns.end(),
                                        [&](const ColumnShape& c) { return c.name == QLatin1String(name); });
        return qsizetype(found - shape->columns.begin());
    };
    const qsizetype account = column("konto"), day = column("data");
    // The check outlives this call, so it holds its own copies. An entry of account 4 dated
    // 2024-03-15 passes only if the pair (4, "2024-03") is among the months.
    return [entries, account, day, months = std::move(*months)](const QString& table, const QVariantList& values) {
        return table != entries
               || (account < values.size() && day < values.size()
                   && months.count({values[account].toLongLong(), values[day].toString().left(7)}));
    };
}

std::map<QString, std::vector<qint64>> ReadRowsCountingIn(Database& db, qint64 account, const QString& month)
{
    // The month as the kept totals key it: the first seven characters of the date.
    const QString inMonth = QStringLiteral("(IFNULL(?2, '') = '' OR substr(data, 1, 7) = ?2)");
    std::map<QString, std::vector<qint64>> rows;
    // A transfer counts in both its accounts, hence the test on either column. Both tables get a
    // list in the result, if only an empty one.
    for (const auto& [table, accountColumns] :
         {std::pair{QStringLiteral("transakcje"), QStringLiteral("konto = ?1")},
          std::pair{QStringLiteral("wewnetrzne"), QStringLiteral("(zkonta = ?1 OR nakonto = ?1)")}}) {
        rows[table] = readNumbers(db.query(
            {QStringLiteral("SELECT rowid FROM %1 WHERE %2 AND %3 ORDER BY rowid").arg(table, accountColumns, inMonth),
             {account, month}}));
    }
    return rows;
}

namespace {

// What each done entry and transfer adds to the monthly totals of an account
// (two rows for a transfer: what it takes from one account, what it brings
// to the other), as the kept totals' triggers count it: its table, rowid,
// account, month, then the figures in the order of KeptFigures.
QString countedRowsSelect()
{
    // A transfer of 12.50 from account 3 to account 5 gives two rows: 1250 as transfersIn for 5
    // and 1250 as transfersOut for 3, both with 0 entries, so it never raises ile.
    const QString amount = CentsOf(QStringLiteral("kwota"));
    return QStringLiteral(
               "SELECT 'transakcje' AS tbl, rowid AS id, konto AS account, substr(data, 1, 7) AS month, "
               "%1 AS incomes, %2 AS expenses, 0 AS transfersIn, 0 AS transfersOut, 1 AS entries "
               "FROM transakcje "
               "UNION ALL SELECT 'wewnetrzne', rowid, nakonto, substr(data, 1, 7), 0, 0, %3, 0, 0 "
               "FROM wewnetrzne "
               "UNION ALL SELECT 'wewnetrzne', rowid, zkonta, substr(data, 1, 7), 0, 0, 0, %3, 0 "
               "FROM wewnetrzne")
        .arg(CentsOf(QStringLiteral("przychod")), CentsOf(QStringLiteral("wydatek")), amount);
}

}  // namespace

bool CountedInKeptTotals(const QString& table)
{
    return table == QLatin1String("transakcje") || table == QLatin1String("wewnetrzne");
}

std::vector<std::pair<qint64, KeptAccountTotals>> ReadCountedFigures(Database& db, const QString& table,
                                                                     const std::vector<qint64>& rowids)
{
    QStringList list;
    for (const qint64 rowid : rowids)
        list << QString::number(rowid);
    // The rowids travel as one JSON array in a single bound value, so their number is not held to
    // the limit on bound parameters; an empty list becomes [] and matches nothing. The typeof test
    // drops rows whose account is not stored as an integer, which would otherwise be read as some
    // number.
    return ReadRows(db.query({QStringLiteral("SELECT * FROM (%1) WHERE tbl = ? AND typeof(account) = 'integer' "
                                             "AND id IN (SELECT value FROM json_each(?)) ORDER BY id")
                                  .arg(countedRowsSelect()),
                              {table, u'[' + list.join(u',') + u']'}}),
                    [](const Recordset& rs) {
        KeptAccountTotals counted{rs.integer(2), rs.string(3), {}};
        // Columns 0 to 3 are table, rowid, account and month, so the figures start at 4.
        for (int i = 0; i < int(counted.figures.size()); ++i)
            counted.figures[size_t(i)] = rs.integer(4 + i);
        return std::pair{rs.integer(1), counted};
    });
}

// Unlike in ReadRowsCountingIn, an empty month does not stand for all months here: it is compared
// as it is.
std::array<qint64, 5> CountAccountMonth(Database& db, qint64 account, const QString& month)
{
    std::array<qint64, 5> figures{};
    // Sums without GROUP BY give one row even when nothing matches, and IFNULL turns its nulls
    // into zeros.
    Recordset rs = db.query({QStringLiteral("SELECT IFNULL(SUM(incomes), 0), IFNULL(SUM(expenses), 0), "
                                            "IFNULL(SUM(transfersIn), 0), IFNULL(SUM(transfersOut), 0), "
                                            "IFNULL(SUM(entries), 0) FROM (%1) WHERE account = ? AND month = ?")
                                 .arg(countedRowsSelect()),
                             {account, month}});
    for (int i = 0; !rs.isEof() && i < int(figures.size()); ++i)
        figures[size_t(i)] = rs.integer(i);
    return figures;
}
std::optional<std::vector<KeptTotalsRow>> ReadKeptTotalsRows(Database& db, const QString& table,
                                                             const QStringList& keys, const QStringList& figures)
{
    QStringList columns;
    for (const QString& column : keys + figures)
        columns << quoted(column);
    return TryReadRows(
        db.query(QStringLiteral("SELECT %1 FROM %2").arg(columns.join(QStringLiteral(", ")), quoted(table))),
        [k = int(keys.size()), f = int(figures.size())](const Recordset& rs) {
        // Key values stay variants, keeping the type they were stored with, while figures are read
        // as integers from column k on: with two keys and three figures, columns 2 to 4.
        KeptTotalsRow row;
        for (int i = 0; i < k; ++i)
            row.key << rs.value(i);
        for (int i = 0; i < f; ++i)
            row.figures.push_back(rs.integer(k + i));
        return row;
        });
}

std::vector<EntryAmounts> ReadEntriesOfGroup(Database& db, const QStringList& columns, const QVariantList& values,
                                             const QString& month)
{
    // EntryCents rounds before the cast because the cast cuts off: 0.29*100 comes to just under 29
    // in floating point and would become 28.
    return ReadRows(db.query({QStringLiteral("SELECT rowid, %1 FROM transakcje "
                                             "WHERE %2 AND substr(data, 1, 7) = ? ORDER BY rowid")
                                  .arg(QLatin1String(EntryCents), holdingValues(columns)),
                              values + QVariantList{month}}),
                    [](const Recordset& rs) {
        return EntryAmounts{rs.integer(0), rs.integer(1), rs.integer(2)};
    });
}

// The result follows rowid order, not the order of `rowids`; a rowid without an entry gives no
// pair, and one given twice gives one.
std::vector<std::pair<QString, EntryAmounts>> ReadEntriesAt(Database& db, const std::vector<qint64>& rowids)
{
    QStringList list;
    for (const qint64 rowid : rowids)
        list << QString::number(rowid);
    return ReadRows(db.query({QStringLiteral("SELECT substr(data, 1, 7), rowid, %1 FROM transakcje "
                                             "WHERE rowid IN (SELECT value FROM json_each(?)) ORDER BY rowid")
                                  .arg(QLatin1String(EntryCents)),
                              {u'[' + list.join(u',') + u']'}}),
                    [](const Recordset& rs) {
        return std::pair{rs.string(0), EntryAmounts{rs.integer(1), rs.integer(2), rs.integer(3)}};
    });
}

std::vector<KeptTotalsRow> CountEntriesOfMonth(Database& db, const QStringList& columns, const QString& month)
{
    QStringList names;
    for (const QString& column : columns)
        names << quoted(column);
    // Read through the entries' index of dates: the month's are one range of it.
    const QDate first = QDate::fromString(month + QStringLiteral("-01"), Qt::ISODate);
    // For "2024-12" the range runs from "2024-12" up to but not including "2025-01", which as text
    // takes in 2024-12-31. A month that makes no date leaves both ends equal, so no entry matches.
    const QString next = first.isValid() ? first.addMonths(1).toString(QStringLiteral("yyyy-MM")) : month;
    // The range alone would let in a garbled date such as "2024-13-01", which the substr test
    // drops. Each entry is rounded to cents before the sum: two of 0.004 add up to 0, where
    // rounding their sum would give 1.
    return ReadRows(db.query({QStringLiteral("SELECT %1, COUNT(*), SUM(%2), SUM(%3) FROM (SELECT %1, %4 FROM "
                                             "transakcje WHERE data >= ?1 AND data < ?2 AND substr(data, 1, 7) = ?1) "
                                             "GROUP BY %1")
                                  .arg(names.join(u','), QStringLiteral("income"), QStringLiteral("expense"),
                                       QLatin1String(EntryCents)),
                              {month, next}}),
                    [n = int(columns.size())](const Recordset& rs) {
        KeptTotalsRow row;
        for (int i = 0; i < n; ++i)
            row.key << rs.value(i);
        for (int i = n; i < n + 3; ++i)
            row.figures.push_back(rs.integer(i));
        return row;
    });
}

}  // namespace brivna
