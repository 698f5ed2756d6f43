#include "archive/AmountQueries.h"

#include "archive/KeptTotalsQueries.h"

#include <algorithm>

namespace brivna {

const std::vector<AmountColumn>& AmountColumns()
{
    static const std::vector<AmountColumn> columns{
        {QStringLiteral("transakcje"), QStringLiteral("przychod")},
        {QStringLiteral("transakcje"), QStringLiteral("wydatek")},
        {QStringLiteral("zaplanowane"), QStringLiteral("przychod")},
        {QStringLiteral("zaplanowane"), QStringLiteral("wydatek")},
        {QStringLiteral("wewnetrzne"), QStringLiteral("kwota")},
        {QStringLiteral("zaplanowanewewnetrzne"), QStringLiteral("kwota")},
        {QStringLiteral("konta"), QStringLiteral("bowinien")},
        {QStringLiteral("konta"), QStringLiteral("boma")},
        {QStringLiteral("konta"), QStringLiteral("limit")},
        {QStringLiteral("kategorie"), QStringLiteral("limit"), true},
    };
    return columns;
}

std::vector<AmountColumn> AmountColumnsOf(const QString& table)
{
    std::vector<AmountColumn> columns;
    for (const AmountColumn& column : AmountColumns()) {
        if (column.table == table)
            columns.push_back(column);
    }
    return columns;
}

bool IsUsableAmount(const QVariant& value, bool nullable)
{
    if (value.isNull())
        return nullable;
    if (value.typeId() != QMetaType::Double && value.typeId() != QMetaType::LongLong)
        return false;
    return IsCountedAmount(value.toDouble());
}

namespace {

// The condition that one amount column's value is one the program cannot
// use: no number (empty where it must hold one, text, bytes), below zero or
// above what the program counts (infinity among them). The column is named
// after `table`, the table's name or alias in the statement, when given.
QString unusable(const AmountColumn& amount, const QString& table = {})
{
    const QString column = (table.isEmpty() ? QString() : table + u'.') + QStringLiteral("\"%1\"").arg(amount.column);
    const QString noNumber = amount.nullable ? QStringLiteral("typeof(%1) IN ('text', 'blob')")
                                             : QStringLiteral("typeof(%1) NOT IN ('integer', 'real')");
    return QStringLiteral("(%1 OR %2 NOT BETWEEN 0 AND %3)")
        .arg(noNumber.arg(column), column, QString::number(LargestCountedAmount, 'f', 2));
}

// The statement that reads the rows of a table holding amounts with what
// names them to the user: the amount (column %1 of alias t), the name of the
// account or category, a transfer's to-account, the date and the description.
QString namingRows(const QString& table)
{
    static const std::map<QString, QString> statements{
        {QStringLiteral("konta"), QStringLiteral("SELECT t.\"%1\", t.nazwa, NULL, NULL, NULL FROM konta t")},
        {QStringLiteral("kategorie"), QStringLiteral("SELECT t.\"%1\", t.nazwa, NULL, NULL, NULL FROM kategorie t")},
        {QStringLiteral("transakcje"),
         QStringLiteral("SELECT t.\"%1\", k.nazwa, NULL, t.data, t.opis FROM transakcje t "
                        "LEFT JOIN konta k ON k.id = t.konto")},
        {QStringLiteral("zaplanowane"),
         QStringLiteral("SELECT t.\"%1\", k.nazwa, NULL, t.data, t.opis FROM zaplanowane t "
                        "LEFT JOIN konta k ON k.id = t.konto")},
        {QStringLiteral("wewnetrzne"),
         QStringLiteral("SELECT t.\"%1\", z.nazwa, n.nazwa, t.data, t.opis FROM wewnetrzne t "
                        "LEFT JOIN konta z ON z.id = t.zkonta "
                        "LEFT JOIN konta n ON n.id = t.nakonto")},
        {QStringLiteral("zaplanowanewewnetrzne"),
         QStringLiteral("SELECT t.\"%1\", z.nazwa, n.nazwa, t.data, t.opis FROM zaplanowanewewnetrzne t "
                        "LEFT JOIN konta z ON z.id = t.zkonta LEFT JOIN konta n ON n.id = t.nakonto")},
    };
    return statements.at(table);
}

// The tables of AmountColumns, each once, in their order.
QStringList tablesWithAmounts()
{
    QStringList tables;
    for (const AmountColumn& amount : AmountColumns()) {
        if (!tables.contains(amount.table))
            tables << amount.table;
    }
    return tables;
}

}  // namespace

QString UnusableAmountsCondition(const QString& table)
{
    QStringList conditions;
    for (const AmountColumn& amount : AmountColumnsOf(table))
        conditions << unusable(amount);
    return conditions.join(QStringLiteral(" OR "));
}

std::optional<UnusableAmounts> ReadUnusableAmounts(Database& db, int shown, const KeptTotalsRecount* recount)
{
    UnusableAmounts found;
    // The recount's pass has read the amounts of the tables it counts.
    const bool counted = recount && recount->countedAmountsOnly;
    double together = counted ? recount->amountsTogether : 0;
    // Names of the program's own; the bound of the first pass is ?1.
    const QVariant bound = LargestCountedAmount;
    for (const QString& table : tablesWithAmounts()) {
        if (counted && CountedInKeptTotals(table))
            continue;
        const std::vector<AmountColumn> columns = AmountColumnsOf(table);
        // One pass over the table: whether any amount is unusable, and their
        // sum. An amount is usable where it lies between 0 and the bound
        // (or is empty where it may be), which no text, bytes or nothing
        // does: the cheap form of the condition, for a million rows.
        QStringList usable, sums;
        for (const AmountColumn& amount : columns) {
            usable << QStringLiteral("total(%1t.\"%2\" BETWEEN 0 AND ?1)")
                          .arg(amount.nullable ? QStringLiteral("t.\"%1\" IS NULL OR ").arg(amount.column) : QString(),
                               amount.column);
            sums << QStringLiteral("total(t.\"%1\")").arg(amount.column);
        }
        Recordset rs = db.query({QStringLiteral("SELECT COUNT(*) * %2 - (%3), %4 FROM \"%1\" t")
                                     .arg(table)
                                     .arg(columns.size())
                                     .arg(usable.join(QStringLiteral(" + ")), sums.join(QStringLiteral(" + "))),
                                 {bound}});
        if (!rs.ok() || rs.isEof())
            return std::nullopt;
        const bool any = rs.value(0).toDouble() != 0;
        together += rs.value(1).toDouble();
        rs.close();
        if (!any)
            continue;
        QStringList rowConditions;
        for (const AmountColumn& amount : columns) {
            rowConditions << unusable(amount, QStringLiteral("t"));
            const QString condition = QStringLiteral(" WHERE ") + rowConditions.last();
            const QVariant count = db.scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\" t").arg(table) + condition);
            const qint64 left = qint64(shown) - qint64(found.shown.size());
            const std::optional<std::vector<UnusableAmount>> first = TryReadRows(
                db.query({namingRows(table).arg(amount.column) + condition + QStringLiteral(" ORDER BY t.id LIMIT ?"),
                          {std::max<qint64>(left, 0)}}),
                [&](const Recordset& r) {
                return UnusableAmount{table,
                                      amount.column,
                                      r.value(0),
                                      r.value(1).toString(),
                                      r.value(2).toString(),
                                      r.value(3).toString(),
                                      r.value(4).toString()};
                });
            if (!count.isValid() || !first)
                return std::nullopt;
            found.count += count.toLongLong();
            found.shown.insert(found.shown.end(), first->begin(), first->end());
        }
        const QVariant rows = db.scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\" t WHERE ").arg(table)
                                        + rowConditions.join(QStringLiteral(" OR ")));
        if (!rows.isValid())
            return std::nullopt;
        if (rows.toLongLong() > 0)
            found.rows[table] = rows.toLongLong();
    }
    found.tooMuchTogether = found.count == 0 && together > LargestCountedAmount;
    return found;
}

std::optional<std::vector<AmountMended>> ZeroUnusableAmounts(Database& db, const QString& table,
                                                             const std::vector<qint64>& rowids)
{
    std::vector<AmountMended> mended;
    for (const AmountColumn& amount : AmountColumnsOf(table)) {
        // Names of the program's own.
        const QString where = QStringLiteral(" FROM \"%1\" WHERE rowid = ?1 AND %2").arg(table, unusable(amount));
        for (const qint64 rowid : rowids) {
            Recordset rs = db.query({QStringLiteral("SELECT \"%1\"").arg(amount.column) + where, {rowid}});
            if (!rs.ok())
                return std::nullopt;
            if (rs.isEof())
                continue;
            mended.push_back({table, rowid, amount.column, rs.value(0)});
            rs.close();
            if (!db.execute({QStringLiteral("UPDATE \"%1\" SET \"%2\" = 0 WHERE rowid = ?1").arg(table, amount.column),
                             {rowid}}))
                return std::nullopt;
        }
    }
    return mended;
}

}  // namespace brivna
