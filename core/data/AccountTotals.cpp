#include "core/data/AccountTotals.h"

#include "core/data/Formats.h"

namespace brivna {

// Amounts are stored rounded to the cent. The triggers hold this text, and the
// schema upgrade compares a file's triggers by their text: it stays as it is.
QString CentsOf(const QString& amount) { return QStringLiteral("CAST(round(%1*100) AS INTEGER)").arg(amount); }

double AmountFromCents(const Recordset& rs, int field) { return CentsToAmount(rs.value(field).toLongLong()); }

namespace {

// One statement of a trigger: adds amounts to (or takes them from) one row
// of a totals table, making the row on its first entry. The keys pair each
// key column of the table with the value that picks the row; the sums pair
// each summed column with the value in whole cents that feeds it.
using ColumnValues = std::vector<std::pair<QString, QString>>;
QString addToRow(const QString& table, const ColumnValues& keys, const ColumnValues& sums, bool subtract)
{
    QStringList keyColumns, columns, values, updates;
    for (const auto& [column, value] : keys) {
        keyColumns << column;
        columns << column;
        values << value;
    }
    for (const auto& [column, amount] : sums) {
        columns << column;
        values << (subtract ? QStringLiteral("-") : QString()) + amount;
        updates << QStringLiteral("%1=%1+excluded.%1").arg(column);
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT (%4) DO UPDATE SET %5;")
        .arg(table, columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")),
             keyColumns.join(QStringLiteral(", ")), updates.join(QStringLiteral(", ")));
}

// The month of a date column, the key of the monthly totals ('YYYY-MM').
QString monthOf(const QString& date) { return QStringLiteral("substr(%1, 1, 7)").arg(date); }

// What one row of an entry table adds, for the row NEW or OLD: one entry and
// its amounts to its account over all dates, to its account in its month,
// to its kind and category in its month and to its counterparty in its month.
QString entrySums(const QString& row, bool subtract)
{
    const QString account = row + QStringLiteral(".konto");
    const ColumnValues sums{{QStringLiteral("ile"), QStringLiteral("1")},
                            {QStringLiteral("przychody"), CentsOf(row + QStringLiteral(".przychod"))},
                            {QStringLiteral("wydatki"), CentsOf(row + QStringLiteral(".wydatek"))}};
    const QString next = QStringLiteral("\n  ");
    return addToRow(QStringLiteral("sumykont"), {{QStringLiteral("konto"), account}}, sums, subtract) + next
           + addToRow(QStringLiteral("sumymiesiecznekont"),
                      {{QStringLiteral("konto"), account},
                       {QStringLiteral("miesiac"), monthOf(row + QStringLiteral(".data"))}},
                      sums, subtract)
           + next
           + addToRow(QStringLiteral("sumymiesiecznekategorii"),
                      {{QStringLiteral("rodzaj"), row + QStringLiteral(".rodzaj")},
                       {QStringLiteral("kategoria"), row + QStringLiteral(".kategoria")},
                       {QStringLiteral("miesiac"), monthOf(row + QStringLiteral(".data"))}},
                      sums, subtract)
           + next
           + addToRow(QStringLiteral("sumymiesiecznekontrahentow"),
                      {{QStringLiteral("kontrahent"), row + QStringLiteral(".kontrahent")},
                       {QStringLiteral("miesiac"), monthOf(row + QStringLiteral(".data"))}},
                      sums, subtract);
}

// A transfer adds to both its accounts, over all dates and in its month: in
// to the one it goes to, out to the one it comes from (the same rows when
// both are one account).
QString transferSums(const QString& row, bool subtract)
{
    const QString amount = CentsOf(row + QStringLiteral(".kwota"));
    QStringList statements;
    for (const auto& [side, column] : {std::pair{QStringLiteral(".nakonto"), QStringLiteral("przelewyna")},
                                       std::pair{QStringLiteral(".zkonta"), QStringLiteral("przelewyz")}}) {
        const QString account = row + side;
        statements << addToRow(QStringLiteral("sumykont"), {{QStringLiteral("konto"), account}}, {{column, amount}},
                               subtract)
                   << addToRow(QStringLiteral("sumymiesiecznekont"),
                               {{QStringLiteral("konto"), account},
                                {QStringLiteral("miesiac"), monthOf(row + QStringLiteral(".data"))}},
                               {{column, amount}}, subtract);
    }
    return statements.join(QStringLiteral("\n  "));
}

// Whether one of the amounts lies outside what an amount box takes (0.00
// to 9 999 999.99). The triggers refuse such a row, whoever writes it: the
// sums of the amounts kept in whole cents then stay far inside 64 bits.
QString amountsOutside(const QStringList& amounts)
{
    QStringList outside;
    for (const QString& amount : amounts)
        outside << QStringLiteral("%1 NOT BETWEEN 0 AND %2").arg(amount, QString::number(LargestAmount, 'f', 2));
    return outside.join(QStringLiteral(" OR "));
}

// A table whose rows the totals count: the columns whose change counts (the
// date among them, as it picks the month), its amount columns, its account
// columns (keys of the totals' rows) and what one of its rows adds to the totals.
struct CountedTable {
    QString table;
    QString countedColumns;
    QStringList amountColumns;
    QStringList accountColumns;
    QString (*sums)(const QString& row, bool subtract);
};
const std::vector<CountedTable>& countedTables()
{
    static const std::vector<CountedTable> tables{
        {QStringLiteral("transakcje"),
         QStringLiteral("data, rodzaj, kategoria, konto, kontrahent, przychod, wydatek"),
         {QStringLiteral("przychod"), QStringLiteral("wydatek")},
         {QStringLiteral("konto")},
         entrySums},
        {QStringLiteral("wewnetrzne"),
         QStringLiteral("data, kwota, zkonta, nakonto"),
         {QStringLiteral("kwota")},
         {QStringLiteral("zkonta"), QStringLiteral("nakonto")},
         transferSums},
    };
    return tables;
}

// The statement that refuses a row NEW of the table whose amounts lie out of range.
QString newAmountsCheck(const CountedTable& counted)
{
    QStringList newAmounts;
    for (const QString& column : counted.amountColumns)
        newAmounts << QStringLiteral("NEW.") + column;
    return QStringLiteral("SELECT RAISE(ABORT, 'amount out of range') WHERE %1;").arg(amountsOutside(newAmounts));
}

SchemaObject trigger(const QString& name, const QString& event, const QString& table, const QString& body)
{
    return {QStringLiteral("trigger"), name,
            QStringLiteral("CREATE TRIGGER %1 AFTER %2 ON %3 BEGIN\n  %4\nEND").arg(name, event, table, body)};
}

// The three triggers of a table: an insert adds the new row, a delete takes
// the old one away, an update of the columns that count does both. An update
// of any other column (the description, the counterparty) does nothing. New
// amounts are checked first.
void addTriggers(std::vector<SchemaObject>& objects, const CountedTable& counted)
{
    const QString fresh = QStringLiteral("NEW"), old = QStringLiteral("OLD");
    const QString check = newAmountsCheck(counted) + QStringLiteral("\n  ");
    const QString triggers[][3] = {
        {QStringLiteral("insert"), QStringLiteral("INSERT"), check + counted.sums(fresh, false)},
        {QStringLiteral("delete"), QStringLiteral("DELETE"), counted.sums(old, true)},
        {QStringLiteral("update"), QStringLiteral("UPDATE OF ") + counted.countedColumns,
         check + counted.sums(old, true) + QStringLiteral("\n  ") + counted.sums(fresh, false)},
    };
    for (const auto& [suffix, event, body] : triggers)
        objects.push_back(
            trigger(QStringLiteral("sumykont_%1_%2").arg(counted.table, suffix), event, counted.table, body));
}

// The grouped figures of konta with their sums, of the accounts a condition
// keeps; the group's key comes first, the kind second.
SqlCondition totalsSql(const char* groupBy, const SqlCondition& where = {})
{
    return SqlCondition(QStringLiteral("SELECT %1, konta.rodzaj, SUM(%2), SUM(%3), IFNULL(SUM(sumykont.przychody), 0), "
                                       "IFNULL(SUM(sumykont.wydatki), 0), IFNULL(SUM(sumykont.przelewyna), 0), "
                                       "IFNULL(SUM(sumykont.przelewyz), 0), IFNULL(SUM(sumykont.ile), 0) "
                                       "FROM konta LEFT JOIN sumykont ON sumykont.konto = konta.id WHERE 1=1")
                            .arg(QLatin1String(groupBy), CentsOf(QStringLiteral("konta.bowinien")),
                                 CentsOf(QStringLiteral("konta.boma"))))
           + where + SqlCondition(QStringLiteral(" GROUP BY %1 ORDER BY %1").arg(QLatin1String(groupBy)));
}

TotalsInCents totalsAt(const Recordset& rs, int first)
{
    auto at = [&](int column) { return Cents(rs.value(first + column).toLongLong()); };
    return {at(0), at(1), at(2), at(3), at(4), at(5)};
}

// The count of done entries that follows the sums.
qint64 entriesAt(const Recordset& rs) { return rs.value(8).toLongLong(); }

// One table of kept totals: its key and summed columns and the statement that
// counts its rows afresh, giving those columns in that order.
struct KeptTotals {
    QString table;
    QStringList keys;
    QStringList sums;
    QString recount;
};

// In the order a refill fills them: the monthly rows are counted from the
// entries and transfers; the rows over all dates are the sums of an
// account's months. The rows are summed day by day first, in the order of
// the index that leads with the key and the date, so that only the sums of
// the days, not a million rows, are sorted by month.
const std::vector<KeptTotals>& keptTotals()
{
    static const std::vector<KeptTotals> tables{
        {QStringLiteral("sumymiesiecznekont"),
         {QStringLiteral("konto"), QStringLiteral("miesiac")},
         {QStringLiteral("przychody"), QStringLiteral("wydatki"), QStringLiteral("przelewyna"),
          QStringLiteral("przelewyz"), QStringLiteral("ile")},
         QStringLiteral("SELECT konto, %4 AS miesiac, SUM(przychody) AS przychody, SUM(wydatki) AS wydatki, "
                        "SUM(przelewyna) AS przelewyna, SUM(przelewyz) AS przelewyz, SUM(ile) AS ile FROM ("
                        "SELECT konto, data, SUM(%1) AS przychody, SUM(%2) AS wydatki, 0 AS przelewyna, "
                        "0 AS przelewyz, COUNT(*) AS ile FROM transakcje GROUP BY konto, data "
                        "UNION ALL SELECT nakonto, data, 0, 0, SUM(%3), 0, 0 FROM wewnetrzne GROUP BY nakonto, data "
                        "UNION ALL SELECT zkonta, data, 0, 0, 0, SUM(%3), 0 FROM wewnetrzne GROUP BY zkonta, data"
                        ") GROUP BY konto, miesiac")
             .arg(CentsOf(QStringLiteral("przychod")), CentsOf(QStringLiteral("wydatek")),
                  CentsOf(QStringLiteral("kwota")), monthOf(QStringLiteral("data")))},
        {QStringLiteral("sumymiesiecznekategorii"),
         {QStringLiteral("rodzaj"), QStringLiteral("kategoria"), QStringLiteral("miesiac")},
         {QStringLiteral("przychody"), QStringLiteral("wydatki"), QStringLiteral("ile")},
         QStringLiteral("SELECT rodzaj, kategoria, %3 AS miesiac, SUM(przychody) AS przychody, "
                        "SUM(wydatki) AS wydatki, SUM(ile) AS ile FROM ("
                        "SELECT rodzaj, kategoria, data, SUM(%1) AS przychody, SUM(%2) AS wydatki, COUNT(*) AS ile "
                        "FROM transakcje GROUP BY rodzaj, kategoria, data) GROUP BY 1, 2, 3")
             .arg(CentsOf(QStringLiteral("przychod")), CentsOf(QStringLiteral("wydatek")),
                  monthOf(QStringLiteral("data")))},
        {QStringLiteral("sumymiesiecznekontrahentow"),
         {QStringLiteral("kontrahent"), QStringLiteral("miesiac")},
         {QStringLiteral("przychody"), QStringLiteral("wydatki"), QStringLiteral("ile")},
         QStringLiteral("SELECT kontrahent, %3 AS miesiac, SUM(przychody) AS przychody, SUM(wydatki) AS wydatki, "
                        "SUM(ile) AS ile FROM ("
                        "SELECT kontrahent, data, SUM(%1) AS przychody, SUM(%2) AS wydatki, COUNT(*) AS ile "
                        "FROM transakcje GROUP BY kontrahent, data) GROUP BY 1, 2")
             .arg(CentsOf(QStringLiteral("przychod")), CentsOf(QStringLiteral("wydatek")),
                  monthOf(QStringLiteral("data")))},
        {QStringLiteral("sumykont"),
         {QStringLiteral("konto")},
         {QStringLiteral("przychody"), QStringLiteral("wydatki"), QStringLiteral("przelewyna"),
          QStringLiteral("przelewyz"), QStringLiteral("ile")},
         QStringLiteral("SELECT konto, SUM(przychody) AS przychody, SUM(wydatki) AS wydatki, "
                        "SUM(przelewyna) AS przelewyna, SUM(przelewyz) AS przelewyz, SUM(ile) AS ile "
                        "FROM sumymiesiecznekont GROUP BY konto")},
    };
    return tables;
}

bool refill(Database& db, const KeptTotals& totals)
{
    const QString columns = (totals.keys + totals.sums).join(QStringLiteral(", "));
    return db.execute(QStringLiteral("DELETE FROM %1").arg(totals.table))
           && db.execute(QStringLiteral("INSERT INTO %1 (%2) %3").arg(totals.table, columns, totals.recount));
}

}  // namespace

const std::vector<SchemaObject>& AccountTotalsSchema()
{
    static const std::vector<SchemaObject> objects = [] {
        std::vector<SchemaObject> list{
            {QStringLiteral("table"), QStringLiteral("sumykont"),
             QStringLiteral("CREATE TABLE sumykont (\n"
                            "  konto INTEGER PRIMARY KEY,\n"
                            "  przychody INTEGER NOT NULL DEFAULT 0,\n"
                            "  wydatki INTEGER NOT NULL DEFAULT 0,\n"
                            "  przelewyna INTEGER NOT NULL DEFAULT 0,\n"
                            "  przelewyz INTEGER NOT NULL DEFAULT 0,\n"
                            "  ile INTEGER NOT NULL DEFAULT 0\n"
                            ")")},
            {QStringLiteral("table"), QStringLiteral("sumymiesiecznekont"),
             QStringLiteral("CREATE TABLE sumymiesiecznekont (\n"
                            "  konto INTEGER NOT NULL,\n"
                            "  miesiac TEXT NOT NULL,\n"
                            "  przychody INTEGER NOT NULL DEFAULT 0,\n"
                            "  wydatki INTEGER NOT NULL DEFAULT 0,\n"
                            "  przelewyna INTEGER NOT NULL DEFAULT 0,\n"
                            "  przelewyz INTEGER NOT NULL DEFAULT 0,\n"
                            "  ile INTEGER NOT NULL DEFAULT 0,\n"
                            "  PRIMARY KEY (konto, miesiac)\n"
                            ") WITHOUT ROWID")},
            {QStringLiteral("table"), QStringLiteral("sumymiesiecznekategorii"),
             QStringLiteral("CREATE TABLE sumymiesiecznekategorii (\n"
                            "  rodzaj INTEGER NOT NULL,\n"
                            "  kategoria TEXT NOT NULL,\n"
                            "  miesiac TEXT NOT NULL,\n"
                            "  przychody INTEGER NOT NULL DEFAULT 0,\n"
                            "  wydatki INTEGER NOT NULL DEFAULT 0,\n"
                            "  ile INTEGER NOT NULL DEFAULT 0,\n"
                            "  PRIMARY KEY (rodzaj, kategoria, miesiac)\n"
                            ") WITHOUT ROWID")},
            {QStringLiteral("table"), QStringLiteral("sumymiesiecznekontrahentow"),
             QStringLiteral("CREATE TABLE sumymiesiecznekontrahentow (\n"
                            "  kontrahent INTEGER NOT NULL,\n"
                            "  miesiac TEXT NOT NULL,\n"
                            "  przychody INTEGER NOT NULL DEFAULT 0,\n"
                            "  wydatki INTEGER NOT NULL DEFAULT 0,\n"
                            "  ile INTEGER NOT NULL DEFAULT 0,\n"
                            "  PRIMARY KEY (kontrahent, miesiac)\n"
                            ") WITHOUT ROWID")},
        };
        for (const CountedTable& counted : countedTables())
            addTriggers(list, counted);
        return list;
    }();
    return objects;
}

QString TotalsRulesBroken(const QString& table)
{
    for (const CountedTable& counted : countedTables()) {
        if (counted.table != table)
            continue;
        // The totals of an account are the row of its id: an account that
        // is no whole number has none, and its upsert would fail.
        QStringList broken{amountsOutside(counted.amountColumns)};
        for (const QString& column : counted.accountColumns)
            broken << QStringLiteral("typeof(%1) <> 'integer'").arg(column);
        return broken.join(QStringLiteral(" OR "));
    }
    return {};
}

bool RefillAccountTotals(Database& db)
{
    for (const KeptTotals& totals : keptTotals())
        if (!refill(db, totals))
            return false;
    return true;
}

bool RefillCounterpartyTotals(Database& db)
{
    for (const KeptTotals& totals : keptTotals())
        if (totals.table == QLatin1String("sumymiesiecznekontrahentow"))
            return refill(db, totals);
    return false;
}

std::optional<std::vector<KeptTotalsGroup>> KeptTotalsDifferingFromRecount(Database& db)
{
    const QString month = QStringLiteral("miesiac");
    std::vector<KeptTotalsGroup> differing;
    for (const KeptTotals& totals : keptTotals()) {
        // Rows that came down to nothing stay in the kept tables and never
        // come out of a recount: on both sides only rows with a figure count.
        QStringList zero;
        for (const QString& column : totals.sums)
            zero << column + QStringLiteral("=0");
        const QString columns = (totals.keys + totals.sums).join(QStringLiteral(", "));
        const QString keys = totals.keys.join(QStringLiteral(", "));
        // A row alike on both sides comes twice; a group that differs, or is
        // on one side only, comes once with each of its rows.
        Recordset rs =
            db.query(QStringLiteral("SELECT DISTINCT %1 FROM (SELECT %2 FROM %3 WHERE NOT (%5) "
                                    "UNION ALL SELECT %2 FROM (%4) WHERE NOT (%5)) "
                                    "GROUP BY %2 HAVING COUNT(*) = 1 ORDER BY %1")
                         .arg(keys, columns, totals.table, totals.recount, zero.join(QStringLiteral(" AND "))));
        for (; rs.ok() && !rs.isEof(); rs.moveNext()) {
            KeptTotalsGroup group{totals.table, {}, {}};
            for (int i = 0; i < totals.keys.size(); ++i) {
                if (totals.keys[i] == month)
                    group.month = rs.value(i).toString();
                else
                    group.key << rs.value(i);
            }
            differing.push_back(std::move(group));
        }
        if (!rs.ok())
            return std::nullopt;
    }
    return differing;
}

std::vector<AccountTotalsRow> QueryAccountTotals(Database& db)
{
    return ReadRows(db.query(totalsSql("konta.id")), [](const Recordset& rs) {
        return AccountTotalsRow{rs.value(0).toLongLong(), rs.value(1).toInt(), totalsAt(rs, 2), entriesAt(rs)};
    });
}

std::optional<AccountTotalsRow> QueryAccountTotalsOf(Database& db, qint64 accountId)
{
    Recordset rs = db.query(totalsSql("konta.id", {" AND konta.id=?", {accountId}}));
    if (rs.isEof())
        return std::nullopt;
    return AccountTotalsRow{rs.value(0).toLongLong(), rs.value(1).toInt(), totalsAt(rs, 2), entriesAt(rs)};
}

std::optional<std::vector<KindTotalsRow>> QueryKindTotals(Database& db)
{
    return TryReadRows(db.query(totalsSql("konta.rodzaj")), [](const Recordset& rs) {
        return KindTotalsRow{rs.value(1).toInt(), totalsAt(rs, 2), entriesAt(rs)};
    });
}

}  // namespace brivna
