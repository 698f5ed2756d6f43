// The repair's third step: each table of the damaged file read into a new
// file of the program's own schema, or, where only indexes are damaged and
// every row agrees with them, the indexes made anew.

#include "archive/AmountQueries.h"
#include "archive/AmountWitnesses.h"
#include "archive/DateWitnesses.h"
#include "archive/EngineQueries.h"
#include "archive/FileHeader.h"
#include "archive/KeptTotalsQueries.h"
#include "archive/Placeholders.h"
#include "archive/ProgramRules.h"
#include "archive/RepairReport.h"
#include "archive/RepairSteps.h"
#include "archive/RowQueries.h"
#include "archive/SchemaQueries.h"
#include "archive/ValueWitnesses.h"
#include "archive/WitnessQueries.h"
#include "core/data/AccountTotals.h"
#include "core/data/ShippedRows.h"

#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>
#include <iterator>
#include <set>

namespace brivna {

namespace {

// The program's tables that `declared` (the damaged file's tables) holds
// under a declaration of other columns. A column the program's start adds
// to an older file is no column lacked: the rebuilt file holds it as the
// upgrade would have made it.
std::vector<ColumnsDeclaredOtherwise> columnsDeclaredOtherwise(const std::vector<TableShape>& declared)
{
    std::vector<ColumnsDeclaredOtherwise> tables;
    for (const TableShape& own : ProgramTableShapes()) {
        const TableShape* file = ShapeOf(declared, own.name);
        if (!file)
            continue;
        const auto declares = [](const TableShape& shape, const QString& column) {
            return std::any_of(shape.columns.begin(), shape.columns.end(),
                               [&](const ColumnShape& c) { return c.name == column; });
        };
        ColumnsDeclaredOtherwise table{own.name, {}, {}};
        for (const ColumnShape& column : own.columns) {
            if (!column.addable && !declares(*file, column.name))
                table.lacking.emplace_back(column.name, ValueForLackingColumn(column));
        }
        for (const ColumnShape& column : file->columns) {
            if (!declares(own, column.name))
                table.notKept << column.name;
        }
        if (!table.lacking.empty() || !table.notKept.isEmpty())
            tables.push_back(std::move(table));
    }
    return tables;
}

// The objects of `objects` that the file at `path` does not declare: a
// rebuilt file holds the program's alone, and a mended schema too.
std::vector<UsersObject> notDeclaredIn(const QString& path, const std::vector<UsersObject>& objects)
{
    if (objects.empty())
        return {};
    std::unique_ptr<Database> db = Database::openExisting(path);
    const std::vector<SchemaRow> declared =
        db ? ReadSchemaRows(*db).value_or(std::vector<SchemaRow>{}) : std::vector<SchemaRow>{};
    std::vector<UsersObject> notKept;
    std::copy_if(objects.begin(), objects.end(), std::back_inserter(notKept), [&](const UsersObject& object) {
        return std::none_of(declared.begin(), declared.end(),
                            [&](const SchemaRow& row) { return row.type == object.type && row.name == object.name; });
    });
    return notKept;
}

// Builds a new file of the program's own schema from what can be read of a
// damaged one: its tables and the kept totals, every readable row of the
// tables the damaged file declares, the shipped rows it lost and its
// version row where that was lost, then the indexes and triggers, and
// placeholders for the lost accounts, categories and counterparties that
// rows saved name; the kept totals are counted afresh from the rows saved.
bool recoverInto(Database& damaged, RowRecovery& rows, const QString& path, const DevededuTexts& texts,
                 RepairOutcome* outcome, const std::function<void()>& tick)
{
    std::vector<SchemaObject> schema;
    if (!ReadSchema(damaged, &schema) || schema.empty()) {
        outcome->error = {SQLITE_CORRUPT, damaged.lastError()};
        return false;
    }
    QString error;
    std::unique_ptr<Database> target = Database::create(path, &error);
    if (!target) {
        outcome->error = {SQLITE_CANTOPEN, error};
        return false;
    }
    ReportEngineProgress(*target, tick);
    // A write cut short leaves only a temporary file, which the next run removes.
    LoadInBulk(*target);
    QStringList derived;
    for (const SchemaObject& object : AccountTotalsSchema())
        derived << object.name;
    const auto isTable = [](const SchemaObject& object) { return object.type == QLatin1String("table"); };
    outcome->columnsOtherwise = columnsDeclaredOtherwise(ReadTableShapes(damaged));
    // The program's tables whose rows the damaged file holds; every other
    // one is made empty, so that Brivna starts on the new file.
    QStringList tables;
    {
        Transaction transaction(*target);
        for (const SchemaObject& own : ProgramSchema()) {
            if (!isTable(own) || derived.contains(own.name) || !MakeObject(*target, own))
                continue;
            const bool declared = std::any_of(schema.begin(), schema.end(), [&](const SchemaObject& object) {
                return isTable(object) && object.name.compare(own.name, Qt::CaseInsensitive) == 0;
            });
            if (declared)
                tables << own.name;
            else
                outcome->tablesNotFound << own.name;
        }
        for (const SchemaObject& object : AccountTotalsSchema()) {
            if (isTable(object))
                MakeObject(*target, object);
        }
        if (!transaction.commit()) {
            outcome->error = LastFailure(*target);
            return false;
        }
    }
    // The stretches of rows whose pages hold together go over from the
    // damaged file, attached, in one statement each.
    const QString damagedSchema = QStringLiteral("damaged");
    if (AttachDatabase(*target, rows.sourcePath(), damagedSchema)) {
        CheckCellsOnRead(*target);
        rows.copySoundStretches(*target, damagedSchema, tables);
        DetachDatabase(*target, damagedSchema);
    }
    {
        Transaction transaction(*target);
        // The rows go in before the indexes and triggers, and the kept totals
        // are counted once after them. A row the totals' rules refuse (an
        // amount out of range, an account that is no number) is not saved,
        // however it reads.
        for (const QString& table : tables)
            outcome->recovered.push_back(rows.recover(*target, table));
        CopyIdCounters(damaged, *target);
        if (!TakeOutRowsBreakingRules(*target, outcome->recovered, &outcome->rules)) {
            outcome->error = LastFailure(*target);
            return false;
        }
        // What the program ships and the file lost with its pages comes back
        // as shipped, so that every window reads whole; so does the version
        // row, without which Brivna opens no file.
        if (error = InsertShippedRows(*target, ShippedData, ShippedRowsWanted::Missing); !error.isEmpty()) {
            outcome->error = {SQLITE_ERROR, error};
            return false;
        }
        outcome->tablesNotFound.removeIf([](const QString& table) { return ShippedTables().contains(table); });
        const std::optional<bool> versionRowMended = KeepOneVersionRow(*target, DataFilePassword());
        const bool versionRowLost = CountRows(*target, QStringLiteral("wersjabazy")) == 0;
        if (!versionRowMended || !InsertMissingVersionRow(*target, DataFilePassword())) {
            outcome->error = LastFailure(*target);
            return false;
        }
        outcome->rules.versionRowMended = *versionRowMended;
        outcome->rules.versionRowMadeAnew = versionRowLost;
        for (const SchemaObject& object : AccountTotalsSchema()) {
            if (!isTable(object))
                MakeObject(*target, object);
        }
        for (const SchemaObject& own : ProgramSchema()) {
            if (!isTable(own) && !derived.contains(own.name))
                MakeObject(*target, own);
        }
        if (!transaction.commit()) {
            outcome->error = LastFailure(*target);
            return false;
        }
    }
    // A reference garbled into one that names no row is given back the
    // value a witness holds before the rows are held against the indexes.
    if (auto givenBack = GiveBackReferences(damaged, *target)) {
        outcome->rules.referencesGivenBack = std::move(*givenBack);
    } else {
        outcome->error = LastFailure(*target);
        return false;
    }
    // So is an amount the program cannot use, which went in as 0.
    if (auto amounts = GiveBackAmountsFromIndexes(damaged, *target, outcome->recovered)) {
        outcome->rules.amounts = std::move(*amounts);
    } else {
        outcome->error = LastFailure(*target);
        return false;
    }
    // And a date that is no date, which would garble the month its row's
    // kept totals count it under.
    if (auto dates = GiveBackDates(damaged, *target)) {
        outcome->rules.dates = std::move(*dates);
    } else {
        outcome->error = LastFailure(*target);
        return false;
    }
    // A text that holds a zero byte keeps what the file proves of it; one
    // that is no UTF-8 is made whole, as Brivna shows it.
    if (!MendTexts(*target, &outcome->rules)) {
        outcome->error = LastFailure(*target);
        return false;
    }
    outcome->doubtful = rows.doubtfulRows(path);
    // The shipped rows are the program's, put back as it ships them.
    std::erase_if(outcome->doubtful,
                  [](const DoubtfulRows& doubtful) { return ShippedTables().contains(doubtful.table); });
    if (!TakeOutOtherTablesRecords(*target, outcome->doubtful, outcome->recovered)
        || !TakeOutRowsEveryWitnessDenies(damaged, *target, outcome->doubtful, outcome->recovered)
        || !MendCodesAndNamedRows(damaged, *target, outcome->doubtful, outcome->recovered, &outcome->rules)) {
        outcome->error = LastFailure(*target);
        return false;
    }
    std::optional<std::vector<Placeholder>> placeholders =
        AddPlaceholders(damaged, *target, outcome->recovered, texts, &outcome->rules.referencesNumbered);
    if (!placeholders) {
        outcome->error = LastFailure(*target);
        return false;
    }
    outcome->placeholders = std::move(*placeholders);
    if (!RecountKeptTotals(*target)) {
        outcome->error = LastFailure(*target);
        return false;
    }
    // Rows rebuilt from old index pages read as sound: the totals the
    // damaged file kept tell where they do not add up.
    outcome->totalsDiffer = CompareKeptTotals(damaged, *target);
    // An amount no index held may be what its month's totals are short of:
    // the triggers count it in as it is given back.
    const std::optional<bool> amountsGiven = GiveBackAmountsFromKeptTotals(damaged, *target, outcome->totalsDiffer,
                                                                           outcome->recovered, &outcome->rules.amounts);
    if (!amountsGiven) {
        outcome->error = LastFailure(*target);
        return false;
    }
    if (*amountsGiven)
        outcome->totalsDiffer = CompareKeptTotals(damaged, *target);
    // A value the program can use that every index carrying it and the kept
    // totals hold otherwise (a bit flipped on its page, an old copy of the
    // page) is not the user's.
    const std::optional<bool> valuesKept = KeepValuesEveryWitnessHolds(damaged, *target, &outcome->doubtful,
                                                                       &outcome->rules.amounts, &outcome->rules.values);
    if (!valuesKept) {
        outcome->error = LastFailure(*target);
        return false;
    }
    // Amounts the program can each use but not all together (written by
    // hand past what an amount box takes): the largest go to 0, as few as
    // leave the rest what its totals hold. The triggers count them out.
    const std::optional<bool> amountsPast = ZeroAmountsPastTheTotals(*target, &outcome->rules.amounts);
    if (!amountsPast) {
        outcome->error = LastFailure(*target);
        return false;
    }
    if (*valuesKept || *amountsPast)
        outcome->totalsDiffer = CompareKeptTotals(damaged, *target);
    AddRebuiltRowsOfDifferingTotals(*target, outcome->totalsDiffer, outcome->recovered, &outcome->doubtful);
    // A row whose date was no date differs from the indexes and the totals
    // by that date: it is named with the date read and the one given, not
    // as kept as it was read.
    for (DoubtfulRows& doubtful : outcome->doubtful) {
        std::erase_if(doubtful.rowids, [&](qint64 rowid) {
            return std::any_of(outcome->rules.dates.begin(), outcome->rules.dates.end(), [&](const DateMended& date) {
                return date.table == doubtful.table && date.rowid == rowid;
            });
        });
    }
    std::erase_if(outcome->doubtful, [](const DoubtfulRows& doubtful) { return doubtful.rowids.empty(); });
    // The engine made every index of the new file from its table: the quick
    // check of its pages is enough, where comparing a million rows with each
    // of their indexes would take as long as the rest of the repair.
    if (const QStringList problems = CheckDatabase(*target, true); !problems.isEmpty()) {
        outcome->error = {SQLITE_CORRUPT, problems.join(u'\n')};
        return false;
    }
    return true;
}

// Whether the file lacks an object of the program's schema, by its name.
bool lacksProgramObjects(Database& db)
{
    std::vector<SchemaObject> schema;
    if (!ReadSchema(db, &schema))
        return true;
    return std::any_of(ProgramSchema().begin(), ProgramSchema().end(), [&](const SchemaObject& own) {
        return std::none_of(schema.begin(), schema.end(), [&](const SchemaObject& object) {
            return object.name.compare(own.name, Qt::CaseInsensitive) == 0;
        });
    });
}

// Indexes that are damaged while every row agrees with them are made anew
// from the tables, in a copy of their own: pages the reindex takes from a
// damaged list of free pages may be pages rows still live on, and a
// rebuilding then reads the file as it was.
bool reindex(RepairRun& run)
{
    RepairOutcome& outcome = run.outcome;
    run.roomFor(run.source, 2);  // a copy, and the engine's journal of the pages the reindex changes
    run.reindexed.emplace(run.dataFile);
    FileStepError fileError;
    if (!run.reindexed->isValid() || !CopyFileContents(run.source, run.reindexed->path(), &fileError)
        || !LeadWritesByThePages(run.reindexed->path(), &fileError))
        return run.copyFailed(*run.reindexed, fileError);
    std::unique_ptr<Database> copy = Database::openExisting(run.reindexed->path());
    if (copy) {
        ReportEngineProgress(*copy, run.progress.tick);
        outcome.reindexed = Reindex(*copy) && CheckDatabase(*copy, false).isEmpty();
    }
    if (!outcome.reindexed) {
        copy.reset();
        run.reindexed.reset();
        return true;
    }
    if (!RecountKeptTotals(*copy)) {
        outcome.error = LastFailure(*copy);
        return false;
    }
    outcome.totalsDiffer = CompareKeptTotals(*run.db, *copy);
    FileStepDone("reindexed");
    run.repaired = &*run.reindexed;
    return true;
}

}  // namespace

void RebuildFromPages(RepairRun& run)
{
    run.progress.at(run.texts.stepSaving);
    RepairRun::Rebuilt& into = run.rebuilt.emplace();
    into.outcome = run.outcome;
    into.outcome.roomNeeded += QFileInfo(run.source).size();  // the new file holds no more than the damaged one
    into.file.emplace(run.dataFile);
    if (!into.file->isValid())
        into.outcome.error = FileStepFailure(into.file->error(), SQLITE_CANTOPEN);
    else
        into.made = recoverInto(*run.db, *run.rows, into.file->path(), run.texts, &into.outcome, run.progress.tick);
    if (into.made)
        FileStepDone("rebuilt");
}

// A sound file is left as it is, with a journal beside it for the engine to
// roll back; only a mended header or a damaged journal's pages put back
// make a new one. A file Brivna would not
// take, or that breaks the program's rules of its data, is rebuilt, and so
// is one where a table's own tree is damaged, which
// indexes made anew cannot mend, or where a row the indexes hold otherwise
// (a changed bit reads as a changed value) may itself be damaged: each row
// then goes in through the file's own rules, and such rows are named.
bool ReadTables(RepairRun& run)
{
    RepairOutcome& outcome = run.outcome;
    // What the engine does not check: a file that breaks the program's own
    // rules of its data is damaged where it does, and rebuilt. A reference
    // to a row the engine found damaged is no damage of its own.
    std::vector<RuleBreak> ruleBreaks = FindRuleBreaks(*run.db, ShippedData);
    // The pages tell of another table's leaf over a table's page where no
    // value of its records gives it away to a query.
    for (const auto& [table, records] : run.rows->otherLayoutRecords()) {
        if (std::none_of(ruleBreaks.begin(), ruleBreaks.end(), [&](const RuleBreak& rule) {
                return rule.table == table && rule.rule == RuleBreak::Rule::OtherTablesRecords;
            }))
            ruleBreaks.push_back({table, RuleBreak::Rule::OtherTablesRecords, records});
    }
    for (const RuleBreak& rule : ruleBreaks) {
        if (run.damage.isEmpty() || rule.rule != RuleBreak::Rule::References)
            outcome.findings.push_back({rule.table, false, RuleBreakText(rule, run.texts), std::nullopt});
        // A shipped text the program never writes comes back as shipped, as they all do.
        const bool textFlawed = rule.rule == RuleBreak::Rule::ZeroInText || rule.rule == RuleBreak::Rule::TextNoUtf8;
        outcome.rules.shippedRowsPutBack |=
            rule.rule == RuleBreak::Rule::ShippedRows || (textFlawed && ShippedTables().contains(rule.table));
    }
    // Amounts the program cannot use, alone or together, are mended by the rebuilding.
    const UnusableAmounts unusableAmounts = ReadUnusableAmounts(*run.db, 0).value_or(UnusableAmounts{});
    for (const auto& [table, rows] : unusableAmounts.rows)
        outcome.findings.push_back({table, false, run.texts.ruleUnusableAmounts.arg(rows), std::nullopt});
    // Amounts that together are too much are found in the tables of those
    // the rebuilding sets to 0.
    std::set<QString> pastTheTotals;
    if (unusableAmounts.tooMuchTogether) {
        for (const AmountPastTheTotals& amount :
             ReadAmountsPastTheTotals(*run.db).value_or(std::vector<AmountPastTheTotals>{}))
            pastTheTotals.insert(amount.table);
    }
    for (const QString& table : pastTheTotals)
        outcome.findings.push_back({table, false, run.texts.unusableTogether, std::nullopt});
    // A mended copy that lost objects of the program's schema with a page
    // (a trigger, an index) is rebuilt, which makes them anew.
    bool needsRebuilding = (run.mended && lacksProgramObjects(*run.db)) || !ruleBreaks.empty()
                           || !unusableAmounts.rows.empty() || unusableAmounts.tooMuchTogether;
    run.repaired = run.mended ? &*run.mended : &run.work;
    // Sound, with nothing to do, only where the verdict that Archive asks
    // takes the file; what else it finds (kept totals, amounts) is mended
    // by the rebuilding, which names what it mended.
    if (run.damage.isEmpty()) {
        if (!run.mended && !run.journalPutBack && !needsRebuilding) {
            const DataFileVerdict verdict = CheckBesideTheEngine(*run.db, run.source, run.sourceHeader(),
                                                                 DataFilePassword(), ProgramRulesChecked::KeptAlready);
            if (verdict.sound()) {
                outcome.done = true;
                return false;
            }
            needsRebuilding = true;
        }
    } else if (!needsRebuilding && !run.rows->tableTreeDamaged()
               && FindDoubtfulRows(run.source, run.source,
                                   WithoutIndexes(ReadTableShapes(*run.db), run.misshapenIndexes))
                      .empty()) {
        if (!reindex(run))
            return false;
    }
    if (!needsRebuilding && (run.damage.isEmpty() || outcome.reindexed))
        needsRebuilding =
            !VerdictBesideTheEngine(run.repaired->path(), run.headerOf(run.repaired->path()), run.progress.tick)
                 .sound();
    if ((!run.damage.isEmpty() && !outcome.reindexed) || needsRebuilding) {
        if (!run.rebuilt)
            RebuildFromPages(run);
        run.rebuilt->outcome.findings = std::move(outcome.findings);
        outcome = std::move(run.rebuilt->outcome);
        if (!run.rebuilt->made)
            return false;
        run.repaired = &*run.rebuilt->file;
    }
    run.db.reset();
    outcome.usersObjectsNotKept = notDeclaredIn(run.repaired->path(), run.usersObjects);
    return true;
}

}  // namespace brivna
