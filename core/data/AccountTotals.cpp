#include "core/data/AccountTotals.h"

#include "core/data/Formats.h"

namespace brivna {

namespace {

// An amount column in whole cents: amounts are stored rounded to the cent.
QString cents(const QString& amount) { return QStringLiteral("CAST(round(%1*100) AS INTEGER)").arg(amount); }

// One statement of a trigger: adds amounts to (or takes them from) the sums
// of one account, making its row on its first entry. Each pair is a column of
// sumykont and the amount column that feeds it.
QString addToAccount(const QString& account, const std::vector<std::pair<QString, QString>>& sums, bool subtract)
{
    QStringList columns, values, updates;
    for (const auto& [column, amount] : sums) {
        columns << column;
        values << (subtract ? QStringLiteral("-") : QString()) + cents(amount);
        updates << QStringLiteral("%1=%1+excluded.%1").arg(column);
    }
    return QStringLiteral("INSERT INTO sumykont (konto, %1) VALUES (%2, %3) ON CONFLICT (konto) DO UPDATE SET %4;")
        .arg(columns.join(QStringLiteral(", ")), account, values.join(QStringLiteral(", ")),
             updates.join(QStringLiteral(", ")));
}

// What one row of an entry table adds to the sums, for the row NEW or OLD.
QString entrySums(const QString& row, bool subtract)
{
    return addToAccount(row + QStringLiteral(".konto"),
                        {{QStringLiteral("przychody"), row + QStringLiteral(".przychod")},
                         {QStringLiteral("wydatki"), row + QStringLiteral(".wydatek")}},
                        subtract);
}

// A transfer adds to both its accounts: in to the one it goes to, out to the
// one it comes from (the same row when both are one account).
QString transferSums(const QString& row, bool subtract)
{
    const QString amount = row + QStringLiteral(".kwota");
    return addToAccount(row + QStringLiteral(".nakonto"), {{QStringLiteral("przelewyna"), amount}}, subtract)
           + QStringLiteral("\n  ")
           + addToAccount(row + QStringLiteral(".zkonta"), {{QStringLiteral("przelewyz"), amount}}, subtract);
}

// Refuses a new or changed row whose amount lies outside what an amount box
// takes (0.00 to 9 999 999.99), whoever writes it: the sums of such amounts
// in whole cents stay far inside 64 bits.
QString amountRangeCheck(const QStringList& amounts)
{
    QStringList outside;
    for (const QString& amount : amounts)
        outside << QStringLiteral("%1 NOT BETWEEN 0 AND %2").arg(amount, QString::number(LargestAmount, 'f', 2));
    return QStringLiteral("SELECT RAISE(ABORT, 'amount out of range') WHERE %1;").arg(outside.join(QStringLiteral(" OR ")));
}

// The three triggers of a table: an insert adds the new row, a delete takes
// the old one away, an update of the columns that count does both. An update
// of any other column (the date, the description) does nothing. New amounts
// are checked first.
void addTriggers(std::vector<SchemaObject>& objects, const QString& table, const QString& countedColumns,
                 const QStringList& amountColumns, QString (*sums)(const QString& row, bool subtract))
{
    const QString fresh = QStringLiteral("NEW"), old = QStringLiteral("OLD");
    QStringList newAmounts;
    for (const QString& column : amountColumns)
        newAmounts << fresh + u'.' + column;
    const QString check = amountRangeCheck(newAmounts) + QStringLiteral("\n  ");
    const QString triggers[][3] = {
        {QStringLiteral("insert"), QStringLiteral("INSERT"), check + sums(fresh, false)},
        {QStringLiteral("delete"), QStringLiteral("DELETE"), sums(old, true)},
        {QStringLiteral("update"), QStringLiteral("UPDATE OF ") + countedColumns,
         check + sums(old, true) + QStringLiteral("\n  ") + sums(fresh, false)},
    };
    for (const auto& [suffix, event, body] : triggers) {
        const QString name = QStringLiteral("sumykont_%1_%2").arg(table, suffix);
        objects.push_back({QStringLiteral("trigger"), name,
                           QStringLiteral("CREATE TRIGGER %1 AFTER %2 ON %3 BEGIN\n  %4\nEND").arg(name, event, table, body)});
    }
}

// The grouped figures of konta with their sums, of the accounts a condition
// keeps; the group's key comes first, the kind second.
SqlCondition totalsSql(const char* groupBy, const SqlCondition& where = {})
{
    return SqlCondition(QStringLiteral("SELECT %1, konta.rodzaj, SUM(%2), SUM(%3), IFNULL(SUM(sumykont.przychody), 0), "
                                       "IFNULL(SUM(sumykont.wydatki), 0), IFNULL(SUM(sumykont.przelewyna), 0), "
                                       "IFNULL(SUM(sumykont.przelewyz), 0) "
                                       "FROM konta LEFT JOIN sumykont ON sumykont.konto = konta.id WHERE 1=1")
                            .arg(QLatin1String(groupBy), cents(QStringLiteral("konta.bowinien")),
                                 cents(QStringLiteral("konta.boma"))))
           + where + SqlCondition(QStringLiteral(" GROUP BY %1 ORDER BY %1").arg(QLatin1String(groupBy)));
}

TotalsInCents totalsAt(const Recordset& rs, int first)
{
    auto at = [&](int column) { return Cents(rs.value(first + column).toLongLong()); };
    return {at(0), at(1), at(2), at(3), at(4), at(5)};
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
                            "  przelewyz INTEGER NOT NULL DEFAULT 0\n"
                            ")")},
        };
        addTriggers(list, QStringLiteral("transakcje"), QStringLiteral("konto, przychod, wydatek"),
                    {QStringLiteral("przychod"), QStringLiteral("wydatek")}, entrySums);
        addTriggers(list, QStringLiteral("wewnetrzne"), QStringLiteral("kwota, zkonta, nakonto"), {QStringLiteral("kwota")},
                    transferSums);
        return list;
    }();
    return objects;
}

bool RefillAccountTotals(Database& db)
{
    return db.execute("DELETE FROM sumykont")
           && db.execute({QStringLiteral("INSERT INTO sumykont (konto, przychody, wydatki, przelewyna, przelewyz) "
                                         "SELECT konto, SUM(przychody), SUM(wydatki), SUM(przelewyna), SUM(przelewyz) FROM ("
                                         "SELECT konto, %1 AS przychody, %2 AS wydatki, 0 AS przelewyna, 0 AS przelewyz "
                                         "FROM transakcje "
                                         "UNION ALL SELECT nakonto, 0, 0, %3, 0 FROM wewnetrzne "
                                         "UNION ALL SELECT zkonta, 0, 0, 0, %3 FROM wewnetrzne"
                                         ") GROUP BY konto")
                              .arg(cents(QStringLiteral("przychod")), cents(QStringLiteral("wydatek")),
                                   cents(QStringLiteral("kwota")))});
}

std::vector<AccountTotalsRow> QueryAccountTotals(Database& db)
{
    return ReadRows(db.query(totalsSql("konta.id")), [](const Recordset& rs) {
        return AccountTotalsRow{rs.value(0).toLongLong(), rs.value(1).toInt(), totalsAt(rs, 2)};
    });
}

std::optional<AccountTotalsRow> QueryAccountTotalsOf(Database& db, qint64 accountId)
{
    Recordset rs = db.query(totalsSql("konta.id", {" AND konta.id=?", {accountId}}));
    if (rs.isEof())
        return std::nullopt;
    return AccountTotalsRow{rs.value(0).toLongLong(), rs.value(1).toInt(), totalsAt(rs, 2)};
}

std::vector<KindTotalsRow> QueryKindTotals(Database& db)
{
    return ReadRows(db.query(totalsSql("konta.rodzaj")), [](const Recordset& rs) {
        return KindTotalsRow{rs.value(1).toInt(), totalsAt(rs, 2)};
    });
}

}  // namespace brivna
