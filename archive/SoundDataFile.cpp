#include "archive/SoundDataFile.h"

#include "archive/ContentWitnesses.h"
#include "archive/EngineQueries.h"
#include "archive/FileHeader.h"
#include "archive/KeptTotalsQueries.h"
#include "archive/PlaceholderQueries.h"
#include "archive/SchemaQueries.h"
#include "archive/ShownRowQueries.h"
#include "archive/SideBySide.h"
#include "core/data/AccountTotals.h"
#include "core/data/DataFileChecks.h"
#include "core/data/Database.h"
#include "core/data/PasswordVerifier.h"
#include "core/data/SchemaUpgrade.h"

#include <algorithm>
#include <future>
#include <map>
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
        // its own kind only, declared under its own name.
        if (const SchemaObject* remade = named(DerivedSchema(), object.name)) {
            if (!UpgradeRenews(object))
                differences.push_back(
                    {object.type, object.name,
                     remade->type != object.type ? SchemaDifference::How::NotOurs : SchemaDifference::How::Changed});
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

DataFileVerdict flawed(DataFileFlaw flaw, const QStringList& details = {})
{
    DataFileVerdict verdict;
    verdict.flaw = flaw;
    verdict.details = details;
    return verdict;
}

// The amounts and groups of totals a refusal names one by one; the rest it counts.
constexpr int UnusableAmountsShown = 10;

// The groups of kept totals that differ, the first few with the name the
// file gives each.
DataFileVerdict differingTotals(Database& db, std::vector<KeptTotalsGroup> groups)
{
    DataFileVerdict verdict = flawed(DataFileFlaw::KeptTotalsDiffer);
    verdict.totalsCount = qint64(groups.size());
    groups.resize(std::min<size_t>(groups.size(), UnusableAmountsShown));
    const std::map<qint64, QString> accounts = ReadAccountNames(db);
    const std::map<CategoryKey, QString> categories = ReadCategoryNames(db);
    const std::map<qint64, QString> counterparties = ReadCounterpartyNames(db);
    const auto nameIn = [](const auto& names, const auto& key) {
        const auto name = names.find(key);
        return name == names.end() ? QString() : name->second;
    };
    for (KeptTotalsGroup& group : groups) {
        const qint64 id = group.key.value(0).toLongLong();
        const QString name = NamedBy(group.table) == Named::Category
                                 ? nameIn(categories, CategoryKey{int(id), group.key.value(1).toString()})
                             : NamedBy(group.table) == Named::Counterparty ? nameIn(counterparties, id)
                                                                           : nameIn(accounts, id);
        verdict.totals.push_back({std::move(group), name});
    }
    return verdict;
}

}  // namespace

DataFileVerdict CheckProgramsNeeds(Database& db, const QString& password)
{
    if (const QStringList missing = MissingTablesAndColumns(db); !missing.isEmpty())
        return flawed(DataFileFlaw::MissingTablesOrColumns, missing);

    // A file whose version rows of this version, each holding a verifier,
    // the password opens none of is another's, however many they are; a
    // repair makes the rows one, of this version. Another table's records
    // there (a page of the name days copied over the table's) hold no
    // verifier: they are no version rows, and say nothing of the password.
    const std::optional<std::vector<VersionRow>> versions = ReadVersionRows(db);
    const auto thisVersion = [](const VersionRow& row) {
        return row.version == QVariant(qint64(DataFileSchemaVersion));
    };
    if (versions
        && std::any_of(versions->begin(), versions->end(),
                       [&](const VersionRow& row) { return thisVersion(row) && IsPasswordVerifier(row.verifier); })
        && std::none_of(versions->begin(), versions->end(), [&](const VersionRow& row) {
               return thisVersion(row) && CheckAccessVerifier(row.verifier, password);
           }))
        return flawed(DataFileFlaw::OtherPassword);
    if (!OneRowOfThisVersion(versions))
        return flawed(DataFileFlaw::WrongVersionRow);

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

bool RepairMends(const DataFileVerdict& verdict)
{
    switch (verdict.flaw) {
    case DataFileFlaw::Damaged:
    case DataFileFlaw::MissingTablesOrColumns:
    case DataFileFlaw::WrongVersionRow:
    case DataFileFlaw::ForeignSchemaObjects:
    case DataFileFlaw::UnusableAmounts:
    case DataFileFlaw::KeptTotalsDiffer:
    case DataFileFlaw::RulesBroken:
        return true;
    case DataFileFlaw::None:
    case DataFileFlaw::NotADatabase:
    case DataFileFlaw::NoDataBase:
    case DataFileFlaw::OtherPassword:
    case DataFileFlaw::NotWritable:
        break;
    }
    return false;
}

namespace {

// The faults of a file's header as damage found, each with its fault.
std::vector<DamageFinding> headerDamage(const FileHeader& header)
{
    std::vector<DamageFinding> damage;
    for (const HeaderFault fault : header.faults)
        damage.push_back({QString(), false, HeaderFaultFinding(fault), std::nullopt, fault});
    return damage;
}

}  // namespace

DataFileVerdict CheckBesideTheEngine(Database& db, const QString& path, const std::optional<FileHeader>& header,
                                     const QString& password, ProgramRulesChecked rulesFound)
{
    if (!header)
        return flawed(DataFileFlaw::NoDataBase);
    if (!header->faults.empty()) {
        QStringList faults;
        for (const HeaderFault fault : header->faults)
            faults << HeaderFaultFinding(fault);
        DataFileVerdict verdict = flawed(DataFileFlaw::Damaged, faults);
        verdict.damage = headerDamage(*header);
        return verdict;
    }
    if (DataFileVerdict verdict = CheckProgramsNeeds(db, password); !verdict.sound()) {
        // Not one of the program's tables there: no household of the program's.
        if (verdict.flaw == DataFileFlaw::MissingTablesOrColumns && HoldsOtherDataBase(path))
            return flawed(DataFileFlaw::NoDataBase);
        return verdict;
    }
    std::vector<SchemaObject> schema;
    if (!ReadSchema(db, &schema))
        return flawed(DataFileFlaw::Damaged, {db.lastError()});
    // The recount of the kept totals reads the amounts of the done entries
    // and transfers in the same pass; what the totals cannot hold is said
    // before the totals.
    std::optional<KeptTotalsRecount> recount =
        keepsCurrentTotals(schema) ? std::optional(RecountAgainstKeptTotals(db)) : std::nullopt;
    std::optional<UnusableAmounts> unusable =
        ReadUnusableAmounts(db, UnusableAmountsShown, recount ? &*recount : nullptr);
    if (!unusable)
        return flawed(DataFileFlaw::Damaged, {db.lastError()});
    if (unusable->count > 0 || unusable->tooMuchTogether) {
        DataFileVerdict verdict = flawed(DataFileFlaw::UnusableAmounts);
        verdict.unusable = std::move(*unusable);
        return verdict;
    }
    if (recount) {
        if (!recount->differing)
            return flawed(DataFileFlaw::Damaged, {db.lastError()});
        if (!recount->differing->empty())
            return differingTotals(db, std::move(*recount->differing));
    }
    // The references of the done entries are read through the kept totals,
    // which agree with them by now.
    if (rulesFound == ProgramRulesChecked::No) {
        if (std::vector<RuleBreak> broken = FindRuleBreaks(db, ShippedData); !broken.empty()) {
            DataFileVerdict verdict = flawed(DataFileFlaw::RulesBroken);
            verdict.rules = std::move(broken);
            return verdict;
        }
    }
    return {};
}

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
            rest = CheckBesideTheEngine(*db, path, ReadFileHeader(path, tick), password);
    } else {
        std::future<QStringList> checked =
            std::async(std::launch::async, [&checking] { return CheckDatabase(*checking, false); });
        rest = CheckBesideTheEngine(*db, path, ReadFileHeader(path, tick), password);
        problems = AwaitTicking(checked, tick);
        checking.reset();
    }
    if (problems.isEmpty() || rest.flaw == DataFileFlaw::OtherPassword)
        return rest;
    // What the engine cannot read at all may be a damaged start of a data
    // file, which a repair mends, or no data file.
    const std::optional<FileHeader> header = ReadFileHeader(path, tick);
    if (HoldsNoDataBase(path, header))
        return flawed(DataFileFlaw::NoDataBase);
    DataFileVerdict verdict = flawed(DataFileFlaw::Damaged, problems);
    // A fault of the header (the file cut short) is said before what the
    // engine found it led to.
    verdict.damage = headerDamage(*header);
    for (DamageFinding& found : AttributeDamage(problems, path, ReadTableShapes(*db)))
        verdict.damage.push_back(std::move(found));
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
