#include "archive/AmountQueries.h"

#include "core/data/Formats.h"

#include <cmath>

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
    // NaN compares false either way.
    const double amount = value.toDouble();
    return amount >= 0 && amount <= LargestCountedAmount;
}

namespace {

// The condition that one amount column's value is one the program cannot
// use: no number (empty where it must hold one, text, bytes), below zero or
// above what the program counts (infinity among them).
QString unusable(const AmountColumn& amount)
{
    const QString column = QStringLiteral("\"%1\"").arg(amount.column);
    const QString noNumber = amount.nullable ? QStringLiteral("typeof(%1) IN ('text', 'blob')")
                                             : QStringLiteral("typeof(%1) NOT IN ('integer', 'real')");
    return QStringLiteral("(%1 OR %2 NOT BETWEEN 0 AND %3)")
        .arg(noNumber.arg(column), column, QString::number(LargestCountedAmount, 'f', 2));
}

}  // namespace

QString UnusableAmountsCondition(const QString& table)
{
    QStringList conditions;
    for (const AmountColumn& amount : AmountColumnsOf(table))
        conditions << unusable(amount);
    return conditions.join(QStringLiteral(" OR "));
}

qint64 CountRowsWithUnusableAmounts(Database& db, const QString& table)
{
    // Names of the program's own.
    const QString unusable = UnusableAmountsCondition(table);
    return unusable.isEmpty()
               ? 0
               : db.scalar(QStringLiteral("SELECT count(*) FROM \"%1\" WHERE %2").arg(table, unusable)).toLongLong();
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
