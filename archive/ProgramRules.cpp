#include "archive/ProgramRules.h"

#include "archive/ArchiveQueries.h"
#include "archive/DevededuTexts.h"
#include "core/data/AccountTotals.h"
#include "core/data/ShippedRows.h"

#include <sqlite3.h>

#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <set>

namespace brivna {

namespace {

const QString Settings = QStringLiteral("setup");
const QString WizardMark = QStringLiteral("kreatorwtoku");
const QString Version = QStringLiteral("wersjabazy");
const QString Categories = QStringLiteral("kategorie");

QString quotedName(const QString& name)
{
    QString doubled = name;
    doubled.replace(u'"', QStringLiteral("\"\""));
    return u'"' + doubled + u'"';
}

// The tables whose rows the rules are about: all but the engine's own and
// the kept totals, which a repair counts anew from the rows.
std::vector<TableShape> ruledTables(Database& db)
{
    std::vector<TableShape> shapes = ReadTableShapes(db);
    std::erase_if(shapes, [](const TableShape& shape) {
        const auto& totals = AccountTotalsSchema();
        return shape.name.startsWith(QLatin1String("sqlite_"))
               || std::any_of(totals.begin(), totals.end(),
                              [&](const SchemaObject& object) { return object.name == shape.name; });
    });
    return shapes;
}

// The tables of the program's schema that it indexes: the engine's
// integrity check compares each index with the table's rows, so that a
// record put there from another table, or a value changed in place, is
// found. Read from the program's own declarations, so that a file whose
// indexes are not made yet is judged as the file it will be.
bool indexedByProgram(const QString& table)
{
    const auto& shapes = ProgramTableShapes();
    const auto shape = std::find_if(shapes.begin(), shapes.end(), [&](const TableShape& s) { return s.name == table; });
    if (shape == shapes.end())
        return false;
    if (!shape->indexes.empty())
        return true;
    // A key of another type than INTEGER is held by an index of the engine's.
    return std::any_of(ProgramSchemaRows().begin(), ProgramSchemaRows().end(), [&](const SchemaRow& row) {
        return row.type == QLatin1String("index") && row.table == table;
    });
}

// Whether an index of the program's holds every column of the table: then
// the integrity check compares each of its values.
bool everyColumnIndexed(const QString& table)
{
    const auto& shapes = ProgramTableShapes();
    const auto shape = std::find_if(shapes.begin(), shapes.end(), [&](const TableShape& s) { return s.name == table; });
    if (shape == shapes.end())
        return false;
    for (int i = 0; i < int(shape->columns.size()); ++i) {
        const bool held = i == shape->rowidColumn || std::any_of(shape->indexes.begin(), shape->indexes.end(), [&](const IndexShape& index) {
                              return index.columns.contains(shape->columns[size_t(i)].name);
                          });
        if (!held)
            return false;
    }
    return true;
}

// The condition that a row holds a value its column's declared type or
// NOT NULL does not take; empty when every value is taken.
QString wrongTypeCondition(const TableShape& shape)
{
    QStringList wrong;
    for (int i = 0; i < int(shape.columns.size()); ++i) {
        if (i == shape.rowidColumn)
            continue;
        const ColumnShape& column = shape.columns[size_t(i)];
        QStringList types;
        switch (column.affinity) {
        case ColumnAffinity::Integer:
            types << QStringLiteral("'integer'");
            break;
        case ColumnAffinity::Real:
            types << QStringLiteral("'real'") << QStringLiteral("'integer'");
            break;
        case ColumnAffinity::Text:
            types << QStringLiteral("'text'");
            break;
        case ColumnAffinity::Numeric:
        case ColumnAffinity::Blob:
            types << QStringLiteral("'integer'") << QStringLiteral("'real'") << QStringLiteral("'text'")
                  << QStringLiteral("'blob'");
            break;
        }
        if (!column.notNull)
            types << QStringLiteral("'null'");
        if (types.size() < 5)
            wrong << QStringLiteral("typeof(%1) NOT IN (%2)").arg(quotedName(column.name), types.join(u','));
    }
    return wrong.join(QStringLiteral(" OR "));
}

// The query of the rowids of the rows of `table` that hold, under their
// rowid, the record of a row of `other`: each value in its place in the
// record, the rowid columns aside, the same, and one of them not empty.
// Empty when the two have no column in the same place to compare.
QString otherRecordsQuery(const TableShape& table, const TableShape& other)
{
    QStringList same, held;
    const int both = int(std::min(table.columns.size(), other.columns.size()));
    for (int i = 0; i < both; ++i) {
        if (i == table.rowidColumn || i == other.rowidColumn)
            continue;
        const QString a = QStringLiteral("a.") + quotedName(table.columns[size_t(i)].name);
        const QString b = QStringLiteral("b.") + quotedName(other.columns[size_t(i)].name);
        same << QStringLiteral("%1 IS %2").arg(a, b);
        held << QStringLiteral("(%1 IS NOT NULL AND %1 <> '')").arg(a);
    }
    if (same.isEmpty())
        return {};
    return QStringLiteral("SELECT a.rowid FROM %1 AS a JOIN %2 AS b ON b.rowid = a.rowid WHERE %3 AND (%4)")
        .arg(quotedName(table.name), quotedName(other.name), same.join(QStringLiteral(" AND ")),
             held.join(QStringLiteral(" OR ")));
}

std::vector<qint64> rowidsOf(Database& db, const SqlCondition& query)
{
    std::vector<qint64> rowids;
    for (Recordset rs = db.query(query); !rs.isEof(); rs.moveNext())
        rowids.push_back(rs.integer(0));
    return rowids;
}

// The rows of the table that break a rule of each row: a value its column
// does not take (read only where no index holds every column), or the
// record of a table the engine vouches for through its indexes, where no
// index vouches for this one.
std::set<qint64> rowsBreakingRules(Database& db, const TableShape& shape, const std::vector<TableShape>& tables,
                                   std::set<qint64>* otherTables)
{
    std::set<qint64> breaking;
    if (shape.withoutRowid)
        return breaking;
    if (!everyColumnIndexed(shape.name)) {
        if (const QString wrong = wrongTypeCondition(shape); !wrong.isEmpty()) {
            for (const qint64 rowid :
                 rowidsOf(db, QStringLiteral("SELECT rowid FROM %1 WHERE %2").arg(quotedName(shape.name), wrong)))
                breaking.insert(rowid);
        }
    }
    if (!indexedByProgram(shape.name)) {
        for (const TableShape& other : tables) {
            if (other.name == shape.name || other.withoutRowid || !indexedByProgram(other.name))
                continue;
            if (const QString query = otherRecordsQuery(shape, other); !query.isEmpty()) {
                for (const qint64 rowid : rowidsOf(db, query)) {
                    breaking.insert(rowid);
                    otherTables->insert(rowid);
                }
            }
        }
    }
    return breaking;
}

// Where the references of a table's rows are read: the table itself, or
// the kept totals that count its rows (`counted` the condition of a group
// that counts any), and which table they name.
struct References {
    const char* table;
    const char* from;
    const char* counted;
    const char* column;  // an id; for the categories, the kind and code
    const char* named;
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
    {"transakcje", "sumymiesiecznekontrahentow", "ile <> 0", "kontrahent", "kontrahent"},
    {"zaplanowane", "zaplanowane", nullptr, "kontrahent", "kontrahent"},
    {"szablony", "szablony", nullptr, "kontrahent", "kontrahent"},
    {"transakcje", "sumymiesiecznekategorii", "ile <> 0", nullptr, "kategorie"},
    {"zaplanowane", "zaplanowane", nullptr, nullptr, "kategorie"},
    {"szablony", "szablony", nullptr, nullptr, "kategorie"},
};

// How many values the rows of each table name that no row of the file
// holds (0 and an empty code name none). The done entries and transfers
// are read through the kept totals that count them: a million rows need
// not be read.
std::map<QString, qint64> unresolvedReferences(Database& db)
{
    std::map<QString, qint64> unresolved;
    for (const References& references : ReferenceColumns) {
        const QString from = QLatin1String(references.from);
        const QString named = QLatin1String(references.named);
        if (db.columnNames(from).isEmpty() || db.columnNames(named).isEmpty())
            continue;
        const QString counted =
            references.counted ? QStringLiteral(" AND (%1)").arg(QLatin1String(references.counted)) : QString();
        // A value of the kept totals is one the program wrote; a row's own
        // may be garbled into one no row can have (0 names none).
        const QString sql =
            references.column
                ? QStringLiteral("SELECT COUNT(DISTINCT %1) FROM %2 WHERE %5%3 AND %1 NOT IN (SELECT id FROM %4)")
                      .arg(QLatin1String(references.column), from, counted, named,
                           references.counted ? QStringLiteral("typeof(%1) = 'integer' AND %1 > 0")
                                                    .arg(QLatin1String(references.column))
                                              : QStringLiteral("%1 IS NOT 0").arg(QLatin1String(references.column)))
                : QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT rodzaj, kategoria FROM %1 AS e WHERE "
                                 "%3 AND kategoria IS NOT ''%2 "
                                 "AND NOT EXISTS (SELECT 1 FROM kategorie AS k WHERE k.rodzaj = e.rodzaj AND "
                                 "k.identyfikator = e.kategoria))")
                      .arg(from, counted,
                           references.counted ? QStringLiteral("typeof(rodzaj) = 'integer' AND typeof(kategoria) = 'text'")
                                              : QStringLiteral("1"));
        if (const qint64 n = db.scalar(sql).toLongLong(); n > 0)
            unresolved[QLatin1String(references.table)] += n;
    }
    return unresolved;
}

// The keys of the shipped tables' rows.
const std::pair<const char*, const char*> ShippedKeys[] = {
    {"jezyki", "kontrolka"}, {"imieniny", "miesiac, dzien"}, {"kreatorkategorie", "id"}};

// The shipped tables that hold a row under a key the program does not
// ship, read beside the shipped rows in a file of the program's own in
// memory. Their texts are not compared: a file keeps the texts of the
// version that made it, which a later version may ship otherwise.
QStringList shippedTablesWithOtherKeys(Database& db, const QString& shippedData)
{
    const char* const path = sqlite3_db_filename(db.handle(), "main");
    std::unique_ptr<Database> shipped = Database::create(QStringLiteral(":memory:"));
    if (!path || !shipped)
        return {};
    for (const SchemaRow& row : ShippedSchemaRows()) {
        if (row.type == QLatin1String("table") && ShippedTables().contains(row.name))
            shipped->execute(row.sql.toString());
    }
    const QString checked = QStringLiteral("checked");
    if (!InsertShippedRows(*shipped, shippedData, ShippedRowsWanted::Every).isEmpty()
        || !AttachDatabase(*shipped, QString::fromUtf8(path), checked))
        return {};
    QStringList other;
    for (const auto& [table, key] : ShippedKeys) {
        const QVariant differs =
            shipped->scalar(QStringLiteral("SELECT EXISTS (SELECT %2 FROM checked.%1 EXCEPT SELECT %2 FROM main.%1)")
                                .arg(QLatin1String(table), QLatin1String(key)));
        if (differs.isValid() && differs.toBool())
            other << QLatin1String(table);
    }
    DetachDatabase(*shipped, checked);
    return other;
}

// Takes the rows out of the rebuilt file, adding them to the records found
// of their table's recovery.
bool takeOut(Database& target, const std::vector<qint64>& rowids, TableRecovery& recovery)
{
    if (rowids.empty())
        return true;
    for (const auto& [rowid, values] : ReadRowsByRowid(target, recovery.table, rowids))
        recovery.found.push_back({rowid, values});
    for (const qint64 rowid : rowids) {
        if (!target.execute({QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quotedName(recovery.table)), {rowid}}))
            return false;
    }
    // The page the records stand on held the table's own rows.
    recovery.whole = false;
    recovery.lost.reset();
    if (CountRows(target, recovery.table) == 0)
        recovery.lostAtLeast = std::max<qint64>(recovery.lostAtLeast, 1);
    return true;
}

}  // namespace

std::vector<RuleBreak> FindRuleBreaks(Database& db, const QString& shippedData)
{
    std::vector<RuleBreak> breaks;
    const std::vector<TableShape> tables = ruledTables(db);
    for (const TableShape& shape : tables) {
        std::set<qint64> otherTables;
        const std::set<qint64> breaking = rowsBreakingRules(db, shape, tables, &otherTables);
        if (!otherTables.empty())
            breaks.push_back({shape.name, RuleBreak::Rule::OtherTablesRecords, qint64(otherTables.size())});
        if (breaking.size() > otherTables.size())
            breaks.push_back({shape.name, RuleBreak::Rule::WrongTypes, qint64(breaking.size() - otherTables.size())});
        if (const std::optional<qint64> counter = ReadIdCounter(db, shape.name)) {
            const qint64 above =
                db.scalar({QStringLiteral("SELECT COUNT(*) FROM %1 WHERE rowid > ?").arg(quotedName(shape.name)),
                           {*counter}})
                    .toLongLong();
            if (above > 0)
                breaks.push_back({shape.name, RuleBreak::Rule::AboveCounter, above});
        }
    }
    if (const qint64 settings = CountRows(db, Settings); settings > 1)
        breaks.push_back({Settings, RuleBreak::Rule::SettingsRows, settings});
    for (const QString& table : shippedTablesWithOtherKeys(db, shippedData))
        breaks.push_back({table, RuleBreak::Rule::ShippedRows, 0});
    for (const auto& [table, count] : unresolvedReferences(db))
        breaks.push_back({table, RuleBreak::Rule::References, count});
    if (!db.columnNames(Categories).isEmpty()) {
        if (const qint64 shared = db.scalar("SELECT COUNT(*) FROM (SELECT 1 FROM kategorie GROUP BY rodzaj, "
                                            "identyfikator HAVING COUNT(*) > 1)")
                                      .toLongLong();
            shared > 0)
            breaks.push_back({Categories, RuleBreak::Rule::Codes, shared});
    }
    return breaks;
}

QString RuleBreakText(const RuleBreak& rule, const DevededuTexts& texts)
{
    switch (rule.rule) {
    case RuleBreak::Rule::WrongTypes:
        return texts.ruleWrongTypes.arg(rule.rows);
    case RuleBreak::Rule::OtherTablesRecords:
        return texts.ruleOtherTable.arg(rule.rows);
    case RuleBreak::Rule::AboveCounter:
        return texts.ruleAboveCounter.arg(rule.rows);
    case RuleBreak::Rule::SettingsRows:
        return texts.ruleSettingsRows;
    case RuleBreak::Rule::ShippedRows:
        return texts.shippedRowsPutBack;
    case RuleBreak::Rule::References:
        return texts.ruleReferences.arg(rule.rows);
    case RuleBreak::Rule::Codes:
        break;
    }
    return texts.ruleCodes.arg(rule.rows);
}

bool TakeOutRowsBreakingRules(Database& target, std::vector<TableRecovery>& recovered, RulesMended* mended)
{
    const std::vector<TableShape> tables = ruledTables(target);
    for (const TableShape& shape : tables) {
        const auto recovery = std::find_if(recovered.begin(), recovered.end(),
                                           [&](const TableRecovery& table) { return table.table == shape.name; });
        if (recovery == recovered.end())
            continue;
        std::set<qint64> otherTables;
        std::set<qint64> breaking = rowsBreakingRules(target, shape, tables, &otherTables);
        // One settings row: the first that keeps the rules.
        if (shape.name == Settings) {
            bool first = true;
            for (const qint64 rowid : rowidsOf(target, QStringLiteral("SELECT rowid FROM setup ORDER BY rowid"))) {
                if (!breaking.count(rowid) && !std::exchange(first, false))
                    breaking.insert(rowid);
            }
        }
        if (!takeOut(target, std::vector<qint64>(breaking.begin(), breaking.end()), *recovery))
            return false;
        // The settings row, the version row and the wizard's mark are each
        // the one row of their table, and the program writes it into the
        // table empty: it is row 1, whatever rowid a damaged cell gives it.
        constexpr qint64 OnlyRow = 1;
        if (shape.name != Settings && shape.name != Version && shape.name != WizardMark)
            continue;
        if (!target.execute({QStringLiteral("UPDATE %1 SET rowid = ? WHERE (SELECT COUNT(*) FROM %1) = 1")
                                 .arg(quotedName(shape.name)),
                             {OnlyRow}}))
            return false;
        const bool lost = !recovery->whole && CountRows(target, shape.name) == 0;
        if (shape.name != WizardMark && lost) {
            // Brivna's start puts the default settings row in its place; the
            // rebuilding makes the version row anew.
            mended->settingsRowLost |= shape.name == Settings;
            recovery->lostAtLeast = std::max<qint64>(recovery->lostAtLeast, 1);
            recovery->lostRowids = {OnlyRow};
        }
        if (shape.name == WizardMark && lost) {
            mended->wizardMarkLost = true;
            recovery->perhapsLost = {OnlyRow};
        }
    }
    // The shipped rows come back as the program ships them, whatever the
    // damaged file held of them.
    for (const QString& table : ShippedTables()) {
        if (!target.columnNames(table).isEmpty() && !target.execute(QStringLiteral("DELETE FROM %1").arg(quotedName(table))))
            return false;
    }
    return true;
}

bool TakeOutOtherTablesRecords(Database& target, std::vector<DoubtfulRows>& doubtful,
                               std::vector<TableRecovery>& recovered)
{
    const std::vector<TableShape> tables = ruledTables(target);
    const auto doubtfulOf = [&](const QString& table) {
        const auto rows = std::find_if(doubtful.begin(), doubtful.end(),
                                       [&](const DoubtfulRows& d) { return d.table == table; });
        return rows == doubtful.end() ? std::set<qint64>() : std::set<qint64>(rows->rowids.begin(), rows->rowids.end());
    };
    Transaction transaction(target);
    for (DoubtfulRows& rows : doubtful) {
        const auto shape = std::find_if(tables.begin(), tables.end(), [&](const TableShape& s) { return s.name == rows.table; });
        const auto recovery = std::find_if(recovered.begin(), recovered.end(),
                                           [&](const TableRecovery& table) { return table.table == rows.table; });
        if (shape == tables.end() || shape->withoutRowid || recovery == recovered.end())
            continue;
        const std::set<qint64> own(rows.rowids.begin(), rows.rowids.end());
        std::set<qint64> others;
        for (const TableShape& other : tables) {
            if (other.name == shape->name || other.withoutRowid)
                continue;
            const QString query = otherRecordsQuery(*shape, other);
            const std::set<qint64> vouched = doubtfulOf(other.name);
            for (const qint64 rowid : query.isEmpty() ? std::vector<qint64>() : rowidsOf(target, query)) {
                if (own.count(rowid) && !vouched.count(rowid))
                    others.insert(rowid);
            }
        }
        if (!takeOut(target, std::vector<qint64>(others.begin(), others.end()), *recovery))
            return false;
        std::erase_if(rows.rowids, [&](qint64 rowid) { return others.count(rowid) > 0; });
    }
    std::erase_if(doubtful, [](const DoubtfulRows& rows) { return rows.rowids.empty(); });
    return transaction.commit();
}

namespace {

QString parentColumnOf(const QString& code) { return code.size() > 1 ? code.chopped(1) : QStringLiteral("-"); }

struct CategoryRow {
    qint64 id = 0;
    CategoryKey key;
};

// The codes that rows kept name, and every code above them, that no
// category of the file holds.
std::set<CategoryKey> missingCodes(Database& db)
{
    std::set<CategoryKey> missing;
    const auto named = ReadNamedCategories(db);
    const auto held = ReadCategoryIds(db);
    if (!named || !held)
        return missing;
    std::set<CategoryKey> wanted = *named;
    // A category's parent is named by it.
    for (Recordset rs = db.query("SELECT rodzaj, kategoria FROM kategorie WHERE kategoria <> '-'"); !rs.isEof();
         rs.moveNext())
        wanted.insert({int(rs.integer(0)), rs.string(1)});
    for (const auto& [kind, code] : wanted) {
        for (qsizetype length = 1; length <= code.size(); ++length) {
            if (!held->count({kind, code.left(length)}))
                missing.insert({kind, code.left(length)});
        }
    }
    return missing;
}

// Whether a category's code is one the program gives under its parent
// column: one letter "a" to "z" per level, at most four, the code of its
// parent ("-" above the top level) and one letter more.
bool codeInPlace(const QString& code, const QString& parent)
{
    static const QRegularExpression letters(QStringLiteral("^[a-z]{1,4}$"));
    return letters.match(code).hasMatch() && parentColumnOf(code) == parent;
}

// Gives the categories that share a code with another of their kind back
// the code the damaged file's index holds for them, or the one code missing
// in their place that rows kept name; takes out one that neither tells. A
// category whose code is not of its place (a garbled letter) is given that
// missing code too, or kept as read; each is named.
bool settleCodes(Database& damaged, Database& target, TableRecovery* recovery, RulesMended* mended)
{
    struct Category {
        CategoryKey key;
        QString parent;
    };
    std::map<qint64, Category> categories;
    std::map<CategoryKey, std::vector<qint64>> sharing;
    for (Recordset rs = target.query("SELECT id, rodzaj, identyfikator, kategoria FROM kategorie ORDER BY id");
         !rs.isEof(); rs.moveNext()) {
        const Category category{{int(rs.integer(1)), rs.string(2)}, rs.string(3)};
        categories[rs.integer(0)] = category;
        sharing[category.key].push_back(rs.integer(0));
    }
    std::erase_if(sharing, [](const auto& key) { return key.second.size() < 2; });
    const auto inPlace = [&](qint64 id) { return codeInPlace(categories[id].key.second, categories[id].parent); };
    std::set<qint64> outOfPlace;
    for (const auto& [id, category] : categories) {
        if (!inPlace(id))
            outOfPlace.insert(id);
    }
    if (sharing.empty() && outOfPlace.empty())
        return true;
    // What the damaged file's index holds for each id, where it reads whole.
    std::map<qint64, CategoryKey> indexed;
    if (const auto ids = ReadIndexedCategoryIds(damaged)) {
        for (const auto& [key, id] : *ids)
            indexed[id] = key;
    }
    std::set<CategoryKey> missing = missingCodes(target);
    const auto give = [&](qint64 id, const QString& code, bool byIndex) {
        const CategoryKey& key = categories[id].key;
        mended->codes.push_back({id, key.second, code, byIndex, !inPlace(id)});
        missing.erase({key.first, code});
        outOfPlace.erase(id);
        return code == key.second
               || target.execute({"UPDATE kategorie SET identyfikator = ? WHERE id = ?", {code, id}});
    };
    // The one code missing in the place of the category's parent column.
    const auto missingInPlace = [&](qint64 id) {
        std::vector<QString> place;
        for (const auto& [kind, code] : missing) {
            if (kind == categories[id].key.first && parentColumnOf(code) == categories[id].parent)
                place.push_back(code);
        }
        return place.size() == 1 ? place.front() : QString();
    };
    for (auto& [key, ids] : sharing) {
        // The row whose own code the index holds keeps it; the others are
        // given back theirs.
        std::vector<qint64> others;
        for (const qint64 id : ids) {
            const auto entry = indexed.find(id);
            if (entry == indexed.end() || entry->second == key) {
                others.push_back(id);
                continue;
            }
            const CategoryKey& own = entry->second;
            const bool free = !target.scalar({"SELECT 1 FROM kategorie WHERE rodzaj = ? AND identyfikator = ?",
                                               {own.first, own.second}})
                                   .isValid();
            if (own.first != key.first || !free) {
                others.push_back(id);
                continue;
            }
            if (!give(id, own.second, true))
                return false;
        }
        // Of those no index tells, the eldest whose code is of its place
        // keeps the code: codes are handed out in turn, so the first row to
        // hold one is its holder.
        const bool indexKeeps = std::any_of(others.begin(), others.end(), [&](qint64 id) {
            const auto entry = indexed.find(id);
            return entry != indexed.end() && entry->second == key;
        });
        if (!indexKeeps && !others.empty()) {
            const auto holder = std::find_if(others.begin(), others.end(), inPlace);
            others.erase(holder == others.end() ? others.begin() : holder);
        } else {
            std::erase_if(others, [&](qint64 id) {
                const auto entry = indexed.find(id);
                return entry != indexed.end() && entry->second == key;
            });
        }
        for (const qint64 id : others) {
            if (const QString code = missingInPlace(id); !code.isEmpty()) {
                if (!give(id, code, false))
                    return false;
                continue;
            }
            for (const auto& [rowid, values] : ReadRowsByRowid(target, Categories, {id}))
                recovery->found.push_back({rowid, values});
            mended->codes.push_back({id, key.second, QString(), false, !inPlace(id)});
            outOfPlace.erase(id);
            if (!target.execute({"DELETE FROM kategorie WHERE id = ?", {id}}))
                return false;
            recovery->lost.reset();
        }
    }
    // A code the index holds for the row is kept as read.
    for (const qint64 id : std::set<qint64>(outOfPlace)) {
        const QString code = indexed.count(id) ? QString() : missingInPlace(id);
        if (!give(id, code.isEmpty() ? categories[id].key.second : code, false))
            return false;
    }
    return true;
}

// The column of a table's shape by its name; -1 when it has none.
int columnOf(const TableShape& shape, const char* name)
{
    const auto column = std::find_if(shape.columns.begin(), shape.columns.end(),
                                     [&](const ColumnShape& c) { return c.name == QLatin1String(name); });
    return column == shape.columns.end() ? -1 : int(column - shape.columns.begin());
}

// What rows kept name of a table: the ids of accounts or counterparties,
// or the kinds and codes of the categories the file lacks.
struct NamedByRows {
    std::set<qint64> ids;
    std::set<CategoryKey> codes;
};
NamedByRows namedByRowsKept(Database& target, const QString& table)
{
    NamedByRows named;
    if (table == Categories) {
        named.codes = missingCodes(target);
    } else if (table == QLatin1String("konta")) {
        for (const NamedAccount& account : ReadNamedAccounts(target).value_or(std::vector<NamedAccount>{}))
            named.ids.insert(account.id);
    } else {
        named.ids = ReadNamedCounterparties(target).value_or(std::set<qint64>{});
    }
    return named;
}

bool isNamed(const NamedByRows& named, const SalvagedRow& row, const TableShape& shape)
{
    if (shape.name != Categories)
        return named.ids.count(row.rowid) > 0;
    const int kind = columnOf(shape, "rodzaj"), code = columnOf(shape, "identyfikator");
    if (kind < 0 || code < 0 || code >= row.values.size() || kind >= row.values.size())
        return false;
    return named.codes.count({row.values[kind].toInt(), row.values[code].toString()}) > 0;
}

// Keeps the records found of the accounts, categories and counterparties
// that fit their table, lie within its id counter and that rows kept name:
// read past their page's count of cells, they are what the rows name, where
// a placeholder would be a guess.
bool keepNamedFoundRows(Database& damaged, Database& target, std::vector<TableRecovery>& recovered,
                        RulesMended* mended)
{
    for (TableRecovery& recovery : recovered) {
        const QString& table = recovery.table;
        if (recovery.found.empty()
            || (table != QLatin1String("konta") && table != Categories && table != QLatin1String("kontrahent")))
            continue;
        const std::vector<TableShape> shapes = ReadTableShapes(target);
        const auto shape =
            std::find_if(shapes.begin(), shapes.end(), [&](const TableShape& s) { return s.name == table; });
        if (shape == shapes.end())
            continue;
        const NamedByRows named = namedByRowsKept(target, table);
        // A rowid above the id counter is itself damage.
        const std::optional<qint64> counter = ReadIdCounter(damaged, table);
        std::vector<SalvagedRow> stillFound;
        for (const SalvagedRow& row : recovery.found) {
            const bool free = !target.scalar({QStringLiteral("SELECT 1 FROM %1 WHERE rowid = ?").arg(quotedName(table)),
                                              {row.rowid}})
                                   .isValid();
            const bool given = !counter || (row.rowid > 0 && row.rowid <= *counter);
            if (!free || !given || !FitsLayout(row.values, *shape) || !isNamed(named, row, *shape)) {
                stillFound.push_back(row);
                continue;
            }
            QStringList columns, marks;
            QVariantList values;
            for (qsizetype i = 0; i < row.values.size() && i < qsizetype(shape->columns.size()); ++i) {
                columns << quotedName(shape->columns[size_t(i)].name);
                marks << QStringLiteral("?");
                values << (i == shape->rowidColumn ? QVariant(row.rowid) : row.values[i]);
            }
            if (!target.execute({QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                     .arg(quotedName(table), columns.join(u','), marks.join(u',')),
                                 values})) {
                stillFound.push_back(row);
                continue;
            }
            mended->keptFromPastCount.push_back({table, row.rowid});
        }
        recovery.found = std::move(stillFound);
    }
    return true;
}

// Writes the category codes that rows kept hold in bytes that are no text
// (a garbled byte of a letter) as they read, so that the category they
// name, or its placeholder, holds the same code.
bool writeCodesAsRead(Database& target, RulesMended* mended)
{
    for (const char* table : {"transakcje", "zaplanowane", "szablony"}) {
        const QString name = QLatin1String(table);
        if (target.columnNames(name).isEmpty())
            continue;
        std::vector<std::pair<int, QByteArray>> unreadable;
        for (Recordset rs = target.query(
                 QStringLiteral("SELECT rodzaj, hex(kategoria) FROM (SELECT DISTINCT rodzaj, kategoria FROM %1) AS e "
                                "WHERE typeof(kategoria) = 'text' AND NOT EXISTS (SELECT 1 FROM kategorie AS k WHERE "
                                "k.rodzaj = e.rodzaj AND k.identyfikator = e.kategoria)")
                     .arg(name));
             !rs.isEof(); rs.moveNext()) {
            const QByteArray bytes = QByteArray::fromHex(rs.string(1).toLatin1());
            if (QString::fromUtf8(bytes).toUtf8() != bytes)
                unreadable.push_back({int(rs.integer(0)), bytes});
        }
        for (const auto& [kind, bytes] : unreadable) {
            // Bound as its hexadecimal text: a value bound is bound as text.
            const QString hex = QString::fromLatin1(bytes.toHex().toUpper());
            const SqlCondition held{QStringLiteral("FROM %1 WHERE rodzaj = ? AND hex(kategoria) = ?").arg(name),
                                    {kind, hex}};
            for (const qint64 rowid : rowidsOf(target, {QStringLiteral("SELECT rowid ") + held.sql, held.params}))
                mended->codesWrittenAsRead.push_back({name, rowid});
            if (!target.execute({QStringLiteral("UPDATE %1 SET kategoria = ? WHERE rodzaj = ? AND hex(kategoria) = ?")
                                     .arg(name),
                                 {QString::fromUtf8(bytes), kind, hex}}))
                return false;
        }
    }
    return true;
}

}  // namespace

bool MendCodesAndNamedRows(Database& damaged, Database& target, std::vector<TableRecovery>& recovered,
                           RulesMended* mended)
{
    Transaction transaction(target);
    const auto categories = std::find_if(recovered.begin(), recovered.end(),
                                         [&](const TableRecovery& table) { return table.table == Categories; });
    if (categories != recovered.end() && !settleCodes(damaged, target, &*categories, mended))
        return false;
    return writeCodesAsRead(target, mended) && keepNamedFoundRows(damaged, target, recovered, mended) && transaction.commit();
}

std::map<QString, std::vector<qint64>> RowsByTable(const std::vector<std::pair<QString, qint64>>& rows)
{
    std::map<QString, std::vector<qint64>> byTable;
    for (const auto& [table, rowid] : rows)
        byTable[table].push_back(rowid);
    return byTable;
}

QStringList RulesMendedLines(const RulesMended& mended, const DevededuTexts& texts)
{
    QStringList lines;
    if (mended.settingsRowLost)
        lines << texts.settingsRowLost;
    if (mended.wizardMarkLost)
        lines << texts.wizardMarkLost;
    const auto counted = [&](const QString& heading, const std::vector<std::pair<QString, qint64>>& rows) {
        if (rows.empty())
            return;
        lines << heading;
        for (const auto& [table, rowids] : RowsByTable(rows))
            lines << QStringLiteral("  %1: %2").arg(TableInUserWords(texts, table)).arg(rowids.size());
    };
    if (!mended.codes.empty())
        lines << texts.codesMended.arg(mended.codes.size());
    counted(texts.keptFromPastCount, mended.keptFromPastCount);
    counted(texts.codesWrittenAsRead, mended.codesWrittenAsRead);
    const auto rowsOf = [](const std::vector<ReferenceMended>& references) {
        std::vector<std::pair<QString, qint64>> rows;
        for (const ReferenceMended& reference : references)
            rows.push_back({reference.table, reference.rowid});
        return rows;
    };
    counted(texts.referencesGivenBack, rowsOf(mended.referencesGivenBack));
    counted(texts.referencesNumbered, rowsOf(mended.referencesNumbered));
    return lines;
}

QStringList CodesMendedLines(const RulesMended& mended, const DevededuTexts& texts)
{
    if (mended.codes.empty())
        return {};
    QStringList lines{texts.codesMended.arg(mended.codes.size()),
                      QStringLiteral("  %1:").arg(TableInUserWords(texts, Categories))};
    for (const CodeMended& code : mended.codes) {
        const QString what = code.given.isEmpty()     ? texts.codeNotKept.arg(code.read)
                             : code.byIndex           ? texts.codeGivenBack.arg(code.read, code.given)
                             : code.given == code.read ? texts.codeOutOfPlaceKept.arg(code.read)
                             : code.outOfPlace         ? texts.codeOutOfPlaceGiven.arg(code.read, code.given)
                                                       : texts.codeSettled.arg(code.read, code.given);
        lines << QStringLiteral("    %1 %2").arg(what, texts.shownNumber.arg(code.rowid));
    }
    return lines;
}

}  // namespace brivna
