#include "archive/SoundDataFile.h"

#include "archive/ArchiveQueries.h"
#include "archive/FileHeader.h"
#include "archive/SideBySide.h"
#include "core/data/AccountTotals.h"
#include "core/data/DataFileChecks.h"
#include "core/data/Database.h"
#include "core/data/PasswordVerifier.h"
#include "core/data/SchemaUpgrade.h"

#include <algorithm>
#include <future>
#include <memory>

namespace brivna {

namespace {

// The kinds of object compared with the schema's own; tables are checked by
// the columns the program reads.
bool isCompared(const SchemaObject& object)
{
    return object.type == QLatin1String("trigger") || object.type == QLatin1String("index")
           || object.type == QLatin1String("view");
}

// The engine's names ignore letter case.
const SchemaObject* named(const std::vector<SchemaObject>& objects, const QString& name)
{
    const auto found = std::find_if(objects.begin(), objects.end(), [&](const SchemaObject& object) {
        return object.name.compare(name, Qt::CaseInsensitive) == 0;
    });
    return found == objects.end() ? nullptr : &*found;
}

std::vector<SchemaDifference> schemaDifferences(const std::vector<SchemaObject>& file)
{
    const std::vector<SchemaObject>& fresh = ProgramSchema();
    std::vector<SchemaDifference> differences;
    for (const SchemaObject& object : file) {
        // The upgrade makes its own objects anew wherever their definition
        // differs, so an older one is no flaw; but it replaces an object of
        // its own kind only.
        if (const SchemaObject* remade = named(DerivedSchema(), object.name)) {
            if (remade->type != object.type)
                differences.push_back({object.type, object.name, SchemaDifference::How::NotOurs});
            continue;
        }
        if (!isCompared(object))
            continue;
        const SchemaObject* own = named(fresh, object.name);
        if (!own || own->type != object.type)
            differences.push_back({object.type, object.name, SchemaDifference::How::NotOurs});
        else if (own->sql != object.sql)
            differences.push_back({object.type, object.name, SchemaDifference::How::Changed});
    }
    for (const SchemaObject& own : fresh) {
        if (isCompared(own) && !named(DerivedSchema(), own.name) && !named(file, own.name))
            differences.push_back({own.type, own.name, SchemaDifference::How::Missing});
    }
    // A file that keeps totals keeps them by all their triggers: one missing
    // let the totals, and the amounts it guards, go their own way.
    const auto keptTotals = [&](const SchemaObject& own) { return named(file, own.name) != nullptr; };
    if (std::any_of(AccountTotalsSchema().begin(), AccountTotalsSchema().end(), keptTotals)) {
        for (const SchemaObject& own : AccountTotalsSchema()) {
            if (own.type == QLatin1String("trigger") && !keptTotals(own))
                differences.push_back({own.type, own.name, SchemaDifference::How::Missing});
        }
    }
    return differences;
}

// The kept totals are the file's own only when the totals tables and every
// trigger that keeps them are the program's: otherwise the upgrade makes
// them anew and counts the totals afresh.
bool keepsCurrentTotals(const std::vector<SchemaObject>& file)
{
    return std::all_of(AccountTotalsSchema().begin(), AccountTotalsSchema().end(), [&](const SchemaObject& own) {
        const SchemaObject* object = named(file, own.name);
        return object && object->type == own.type && object->sql == own.sql;
    });
}

DataFileVerdict flawed(DataFileFlaw flaw, const QStringList& details = {}) { return {flaw, details, {}, {}, {}}; }

// The amounts a refusal names one by one; the rest it counts.
constexpr int UncountedAmountsShown = 10;

}  // namespace

DataFileVerdict CheckProgramsNeeds(Database& db, const QString& password)
{
    if (const QStringList missing = MissingTablesAndColumns(db); !missing.isEmpty())
        return flawed(DataFileFlaw::MissingTablesOrColumns, missing);

    const std::optional<std::vector<VersionRow>> versions = ReadVersionRows(db);
    if (!OneRowOfThisVersion(versions))
        return flawed(DataFileFlaw::WrongVersionRow);
    if (!CheckAccessVerifier(versions->front().verifier, password))
        return flawed(DataFileFlaw::OtherPassword);

    std::vector<SchemaObject> schema;
    if (!ReadSchema(db, &schema))
        return flawed(DataFileFlaw::Damaged, {db.lastError()});
    if (std::vector<SchemaDifference> differences = schemaDifferences(schema); !differences.empty()) {
        DataFileVerdict verdict = flawed(DataFileFlaw::ForeignSchemaObjects);
        verdict.schema = std::move(differences);
        return verdict;
    }
    return {};
}

namespace {

// The check but the engine's, on `db`, whose schema is `schema`: the
// header's faults, what the program needs, the amounts, the kept totals;
// the first flaw found in that order.
DataFileVerdict checkBesideTheEngine(Database& db, const QString& path, const QString& password,
                                     const std::vector<SchemaObject>& schema, const std::function<void()>& tick)
{
    const std::optional<FileHeader> header = ReadFileHeader(path, tick);
    if (!header || !header->faults.empty()) {
        QStringList faults;
        for (const HeaderFault fault : header ? header->faults : std::vector<HeaderFault>{HeaderFault::PageSize})
            faults << HeaderFaultFinding(fault);
        DataFileVerdict verdict = flawed(DataFileFlaw::Damaged, faults);
        for (const QString& fault : faults)
            verdict.damage.push_back({QString(), false, fault});
        return verdict;
    }
    if (DataFileVerdict verdict = CheckProgramsNeeds(db, password); !verdict.sound())
        return verdict;
    // What the totals cannot hold goes before the totals are counted.
    std::optional<UncountedAmounts> uncounted = ReadUncountedAmounts(db, UncountedAmountsShown);
    if (!uncounted)
        return flawed(DataFileFlaw::Damaged, {db.lastError()});
    if (uncounted->count > 0 || uncounted->tooMuchTogether) {
        DataFileVerdict verdict = flawed(DataFileFlaw::UncountedAmounts);
        verdict.uncounted = std::move(*uncounted);
        return verdict;
    }
    if (keepsCurrentTotals(schema)) {
        const std::optional<QStringList> differing = KeptTotalsDifferingFromRecount(db);
        if (!differing)
            return flawed(DataFileFlaw::Damaged, {db.lastError()});
        if (!differing->isEmpty())
            return flawed(DataFileFlaw::KeptTotalsDiffer, *differing);
    }
    return {};
}

}  // namespace

DataFileVerdict CheckDataFileContent(const QString& path, const QString& password, const std::function<void()>& tick)
{
    QString error;
    std::unique_ptr<Database> db = Database::openExisting(path, &error);
    if (!db)
        return flawed(DataFileFlaw::NotADatabase, {error});
    ReportEngineProgress(*db, tick);
    // The first read rolls back a journal that a crashed write left, before
    // the engine's check reads the file on a connection of its own and the
    // header is read as the roll-back leaves it. Where the schema cannot be
    // read, one thing after the other on this thread.
    std::vector<SchemaObject> schema;
    std::unique_ptr<Database> checking = ReadSchema(*db, &schema) ? Database::openExisting(path, &error) : nullptr;
    QStringList problems;
    DataFileVerdict rest;
    if (!checking) {
        problems = CheckDatabase(*db, false);
        if (problems.isEmpty())
            rest = checkBesideTheEngine(*db, path, password, schema, tick);
    } else {
        std::future<QStringList> checked =
            std::async(std::launch::async, [&checking] { return CheckDatabase(*checking, false); });
        rest = checkBesideTheEngine(*db, path, password, schema, tick);
        problems = AwaitTicking(checked, tick);
        checking.reset();
    }
    if (problems.isEmpty())
        return rest;
    DataFileVerdict verdict = flawed(DataFileFlaw::Damaged, problems);
    verdict.damage = AttributeDamage(problems, path, ReadTableShapes(*db));
    return verdict;
}

DataFileVerdict CheckSoundDataFile(const QString& path, const QString& password, const std::function<void()>& tick)
{
    if (DataFileVerdict verdict = CheckDataFileContent(path, password, tick); !verdict.sound())
        return verdict;
    // Brivna writes the file from its first start on.
    QString error;
    std::unique_ptr<Database> db = Database::openExisting(path, &error);
    if (!db)
        return flawed(DataFileFlaw::NotADatabase, {error});
    if (!TryWrite(*db, &error))
        return flawed(DataFileFlaw::NotWritable, {error});
    return {};
}

}  // namespace brivna
