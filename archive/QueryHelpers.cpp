/*
 * Builds the quoted names and conditions that statements are put together from, and makes an
 * in-memory database out of the bundled schema script.
 */
#include "archive/QueryHelpers.h"

#include "core/data/SchemaUpgrade.h"

#include <QFile>

namespace brivna {

QString quoted(const QString& name)
{
    QString doubled = name;
    // A quote inside the name would end the identifier early: a"b becomes "a""b".
    doubled.replace(u'"', QStringLiteral("\"\""));
    return u'"' + doubled + u'"';
}

qint64 firstNumber(const Recordset& row) { return row.integer(0); }
CategoryKey categoryKey(const Recordset& row) { return {int(row.integer(0)), row.string(1)}; }
std::vector<qint64> readNumbers(Recordset rs) { return ReadRows(std::move(rs), firstNumber); }

QString holdingValues(const QStringList& columns)
{
    QStringList same;
    // IS also matches a bound NULL with a NULL column, where = would match no row.
    for (const QString& column : columns)
        same << QStringLiteral("%1 IS ?").arg(quoted(column));
    return same.join(QStringLiteral(" AND "));
}

std::unique_ptr<Database> programSchemaDatabase(bool upgraded)
{
    QFile schema(QStringLiteral(":/data/schema.sql"));
    std::unique_ptr<Database> db = Database::create(QStringLiteral(":memory:"));
    // The upgrade works on what the script made, so it comes last; a failed step discards the
    // half-made database.
    if (schema.open(QIODevice::ReadOnly) && db && db->executeScript(QString::fromUtf8(schema.readAll()))
        && (!upgraded || UpgradeSchema(*db)))
        return db;
    return nullptr;
}

}  // namespace brivna
