#include "archive/RuleQueries.h"

#include "archive/EngineQueries.h"
#include "archive/QueryHelpers.h"
#include "core/data/ShippedRows.h"

#include <QDate>
#include <QVariant>

#include <sqlite3.h>

#include <algorithm>
#include <memory>

namespace brivna {

namespace {

// The same as far as they read, where a part of a damaged file tells what it can.
std::vector<qint64> readNumbersAsFarAsTheyRead(Recordset rs)
{
    std::vector<qint64> numbers;
    for (; !rs.isEof(); rs.moveNext())
        numbers.push_back(rs.integer(0));
    return numbers;
}

// The condition that a row `e` names a category of its kind and code that
// no category holds.
const char* const NoCategoryHoldsCode =
    "NOT EXISTS (SELECT 1 FROM kategorie AS k WHERE k.rodzaj = e.rodzaj AND k.identyfikator = e.kategoria)";

// Where the references of a table's rows are read: the table itself, or
// the kept totals that count its rows (`counted` the condition of a group
// that counts any), and which table they name.
struct References {
    const char* table;
    const char* from;
    const char* counted;
    const char* column;  // an id; for the categories, the kind and code
    const char* named;
    bool noneAllowed = false;  // 0 names no row (a counterparty); an account is always named
};
const References ReferenceColumns[] = {
    {"transakcje", "sumykont", "przychody <> 0 OR wydatki <> 0 OR ile <> 0", "konto", "konta"},
    {"wewnetrzne", "sumykont", "przelewyna <> 0 OR przelewyz <> 0", "konto", "konta"},
    {"zaplanowane", "zaplanowane", nullptr, "konto", "konta"},
    {"zaplanowanewewnetrzne", "zaplanowanewewnetrzne", nullptr, "zkonta", "konta"},
    {"zaplanowanewewnetrzne", "zaplanowanewewnetrzne", nullptr, "nakonto", "konta"},
    {"szablony", "szablony", nullptr, "konto", "konta"},
    {"szablonywewnetrzne", "szablonywewnetrzne", nullptr, "zkonta", "konta"},
    {"szablonywewnetrzne", "szablonywewnetrzne", nullptr, "nakonto", "konta"},
    {"transakcje", "sumymiesiecznekontrahentow", "ile <> 0", "kontrahent", "kontrahent", true},
    {"zaplanowane", "zaplanowane", nullptr, "kontrahent", "kontrahent", true},
    {"szablony", "szablony", nullptr, "kontrahent", "kontrahent", true},
    {"transakcje", "sumymiesiecznekategorii", "ile <> 0", nullptr, "kategorie"},
    {"zaplanowane", "zaplanowane", nullptr, nullptr, "kategorie"},
    {"szablony", "szablony", nullptr, nullptr, "kategorie"},
};

}  // namespace

std::vector<qint64> ReadRowidsOfWrongTypes(Database& db, const TableShape& shape)
{
    QStringList wrong;
    for (int i = 0; i < int(shape.columns.size()); ++i) {
        if (i == shape.rowidColumn)
            continue;
        const ColumnShape& column = shape.columns[size_t(i)];
        QStringList types = column.affinity == ColumnAffinity::Integer ? QStringList{"'integer'"}
                            : column.affinity == ColumnAffinity::Real  ? QStringList{"'real'", "'integer'"}
                            : column.affinity == ColumnAffinity::Text
                                ? QStringList{"'text'"}
                                : QStringList{"'integer'", "'real'", "'text'", "'blob'"};
        if (!column.notNull)
            types << QStringLiteral("'null'");
        if (types.size() < 5)
            wrong << QStringLiteral("typeof(%1) NOT IN (%2)").arg(quoted(column.name), types.join(u','));
    }
    if (wrong.isEmpty())
        return {};
    return readNumbersAsFarAsTheyRead(db.query(
        QStringLiteral("SELECT rowid FROM %1 WHERE %2").arg(quoted(shape.name), wrong.join(QStringLiteral(" OR ")))));
}

std::vector<qint64> ReadRowidsHoldingOthersRecords(Database& db, const TableShape& table, const TableShape& other)
{
    QStringList same, held;
    const int both = int(std::min(table.columns.size(), other.columns.size()));
    for (int i = 0; i < both; ++i) {
        if (i == table.rowidColumn || i == other.rowidColumn)
            continue;
        const QString a = QStringLiteral("a.") + quoted(table.columns[size_t(i)].name);
        const QString b = QStringLiteral("b.") + quoted(other.columns[size_t(i)].name);
        same << QStringLiteral("%1 IS %2").arg(a, b);
        held << QStringLiteral("(%1 IS NOT NULL AND %1 <> '')").arg(a);
    }
    if (same.isEmpty())
        return {};
    return readNumbersAsFarAsTheyRead(
        db.query(QStringLiteral("SELECT a.rowid FROM %1 AS a JOIN %2 AS b ON b.rowid = a.rowid WHERE %3 AND (%4)")
                     .arg(quoted(table.name), quoted(other.name), same.join(QStringLiteral(" AND ")),
                          held.join(QStringLiteral(" OR ")))));
}

qint64 CountCountersOfNoTable(Database& db)
{
    if (!db.scalar("SELECT 1 FROM sqlite_master WHERE name = 'sqlite_sequence'").isValid())
        return 0;
    return db
        .scalar(
            "SELECT COUNT(*) FROM sqlite_sequence WHERE typeof(seq) <> 'integer' OR typeof(name) <> 'text' "
            "OR name NOT IN (SELECT name FROM sqlite_master WHERE type = 'table')")
        .toLongLong();
}

std::map<QString, qint64> CountUnresolvedReferences(Database& db)
{
    std::map<QString, qint64> unresolved;
    for (const References& references : ReferenceColumns) {
        const QString from = QLatin1String(references.from);
        const QString named = QLatin1String(references.named);
        if (db.columnNames(from).isEmpty() || db.columnNames(named).isEmpty())
            continue;
        const QString counted =
            references.counted ? QStringLiteral(" AND (%1)").arg(QLatin1String(references.counted)) : QString();
        // A value of the kept totals is a number the triggers wrote; a row's
        // own may be garbled into one no row can have. 0 and below name no
        // row: a counterparty's 0 is none, an account's is damage.
        const QString column = QLatin1String(references.column);
        const QString read =
            references.counted ? QStringLiteral("typeof(%1) = 'integer'").arg(column) : QStringLiteral("1");
        const QString sql =
            references.column
                ? QStringLiteral("SELECT COUNT(DISTINCT %1) FROM %2 WHERE %5%3 AND %1 NOT IN (SELECT id FROM %4)")
                      .arg(column, from, counted, named,
                           references.noneAllowed ? read + QStringLiteral(" AND %1 IS NOT 0").arg(column) : read)
                : QStringLiteral(
                      "SELECT COUNT(*) FROM (SELECT DISTINCT rodzaj, kategoria FROM %1 AS e WHERE "
                      "%3 AND kategoria IS NOT ''%2 AND %4)")
                      .arg(from, counted,
                           references.counted
                               ? QStringLiteral("typeof(rodzaj) = 'integer' AND typeof(kategoria) = 'text'")
                               : QStringLiteral("1"),
                           QLatin1String(NoCategoryHoldsCode));
        if (const qint64 n = db.scalar(sql).toLongLong(); n > 0)
            unresolved[QLatin1String(references.table)] += n;
    }
    return unresolved;
}

QStringList ShippedTablesDiffering(Database& db, const QString& shippedData, bool byContent)
{
    // The texts' wording is each build's own and changes between builds
    // that write files of one version, which keep the wording they were made
    // with: of the texts only the keys are compared.
    const struct {
        const char* table;
        const char* key;
        bool wordedByBuild;
    } keys[] = {
        {"jezyki", "kontrolka", true}, {"imieniny", "miesiac, dzien", false}, {"kreatorkategorie", "id", false}};
    const char* const path = sqlite3_db_filename(db.handle(), "main");
    std::unique_ptr<Database> shipped = programSchemaDatabase(false);
    if (!path || !shipped)
        return {};
    const QString checked = QStringLiteral("checked");
    // The rows go in as one transaction, not one each.
    Transaction filling(*shipped);
    if (!InsertShippedRows(*shipped, shippedData, ShippedRowsWanted::Every).isEmpty() || !filling.commit()
        || !AttachDatabase(*shipped, QString::fromUtf8(path), checked))
        return {};
    QStringList differing;
    for (const auto& [table, key, wordedByBuild] : keys) {
        const bool whole = byContent && !wordedByBuild;
        QStringList columns;
        for (const QString& column : shipped->columnNames(QLatin1String(table)))
            columns << quoted(column);
        QString differs = QStringLiteral("EXISTS (SELECT %2 FROM checked.%1 EXCEPT SELECT %2 FROM main.%1)");
        if (whole)
            differs += QStringLiteral(" OR EXISTS (SELECT %2 FROM main.%1 EXCEPT SELECT %2 FROM checked.%1)");
        const QVariant found =
            shipped->scalar(QStringLiteral("SELECT ")
                            + differs.arg(QLatin1String(table), whole ? columns.join(u',') : QLatin1String(key)));
        if (found.isValid() && found.toBool())
            differing << QLatin1String(table);
    }
    DetachDatabase(*shipped, checked);
    return differing;
}

std::map<CategoryKey, std::vector<qint64>> ReadCategoriesSharingCodes(Database& db)
{
    std::map<CategoryKey, std::vector<qint64>> sharing;
    Recordset rs = db.query(
        "SELECT rowid, rodzaj, identyfikator FROM kategorie WHERE (rodzaj, identyfikator) IN (SELECT rodzaj, "
        "identyfikator FROM kategorie GROUP BY rodzaj, identyfikator HAVING COUNT(*) > 1) ORDER BY rowid");
    for (; !rs.isEof(); rs.moveNext())
        sharing[{int(rs.integer(1)), rs.string(2)}].push_back(rs.integer(0));
    return rs.ok() ? sharing : std::map<CategoryKey, std::vector<qint64>>{};
}

std::set<CategoryKey> ReadParentCodes(Database& db)
{
    return tryReadInto<std::set<CategoryKey>>(
               db.query("SELECT rodzaj, kategoria FROM kategorie WHERE kategoria <> '-'"), categoryKey)
        .value_or(std::set<CategoryKey>{});
}

bool SetCategoryCode(Database& db, qint64 rowid, const QString& code)
{
    return db.execute({"UPDATE kategorie SET identyfikator = ? WHERE rowid = ?", {code, rowid}});
}

std::map<qint64, std::pair<CategoryKey, QString>> ReadCategoryPlaces(Database& db)
{
    std::map<qint64, std::pair<CategoryKey, QString>> places;
    for (Recordset rs = db.query("SELECT rowid, rodzaj, identyfikator, kategoria FROM kategorie"); !rs.isEof();
         rs.moveNext())
        places[rs.integer(0)] = {{int(rs.integer(1)), rs.string(2)}, rs.string(3)};
    return places;
}

const QStringList& DatedTables()
{
    static const QStringList tables{QStringLiteral("transakcje"), QStringLiteral("zaplanowane"),
                                    QStringLiteral("wewnetrzne"), QStringLiteral("zaplanowanewewnetrzne")};
    return tables;
}

std::optional<std::vector<qint64>> ReadRowidsWithNoDate(Database& db, const QString& table)
{
    if (!db.columnNames(table).contains(QLatin1String("data")))
        return std::vector<qint64>{};
    // The engine's date() reads a day of the month up to 31 whatever the
    // month; a modifier makes it write the day it comes to, so that
    // '2024-02-30' comes out as another text, as do a text that is no date
    // and one with a byte that is no UTF-8 (NULL, which is no text).
    const QString noDate = QStringLiteral("data IS NOT date(data, '+0 days')");
    // Each value once first, as the table holds it (an index may hold
    // another): a million entries share a few thousand dates, and date() is
    // the costly part. The rows are read only where one is no date.
    const std::optional<std::vector<qint64>> any = tryReadInto<std::vector<qint64>>(
        db.query(QStringLiteral("WITH dates AS MATERIALIZED (SELECT DISTINCT data FROM %1 NOT INDEXED) "
                                "SELECT 1 FROM dates WHERE %2 LIMIT 1")
                     .arg(quoted(table), noDate)),
        firstNumber);
    if (!any || any->empty())
        return any;
    return tryReadInto<std::vector<qint64>>(
        db.query(QStringLiteral("SELECT rowid FROM %1 WHERE %2 ORDER BY rowid").arg(quoted(table), noDate)),
        firstNumber);
}

bool IsDate(const QVariant& value)
{
    if (value.typeId() != QMetaType::QString)
        return false;
    const QString text = value.toString();
    const QDate date = QDate::fromString(text, Qt::ISODate);
    return date.isValid() && date.toString(Qt::ISODate) == text;
}

bool NumberOnlyRow(Database& db, const QString& table, qint64 rowid)
{
    return db.execute(
        {QStringLiteral("UPDATE %1 SET rowid = ? WHERE (SELECT COUNT(*) FROM %1) = 1").arg(quoted(table)), {rowid}});
}

}  // namespace brivna
