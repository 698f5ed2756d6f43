// Every power cut in the middle of a real change, as the engine's own crash
// tests make them: the writes, syncs and file steps of the change are
// recorded under the engine (tests/archive/PowerCuts.h), and every state a
// power cut can leave of them is put in the data folder in turn. For each,
// Brivna's start, Archive and the repair give the rows before the change
// or the rows after it, whole, row by row, and say so: the start starts,
// Archive takes the file, and the repair finds nothing to mend or says that
// nothing was lost. The changes: an entry saved, a delete that spills the
// page cache, a receipt that grows the file, Brivna's start rolling back a
// journal, its first-start upgrade, and the repair's, Compact's and
// Restore's own writes. The states fall into few kinds (the files there,
// the cut, what the program's reading of the journal says, what the engine
// alone makes of the file): the tools run on every state where there are
// few, else on a seeded draw of each kind, or on every one where the
// environment sets POWER_CUTS_ALL. Each change prints how many states it
// left of each cut.
//
// Then the disk: a journal lies hot beside the data file from the power cut
// to the next start, as exposed to the disk as any file. For the changes
// whose pages spill into the file before their commit (the delete above,
// and the program's own delete of all its bookkeeping), each state that
// leaves a hot journal is judged again with that journal damaged (a sector
// lost, garbled, a bit flipped, its first sector lost; the sector drawn
// from a seed): the start and Archive give the rows before the change,
// whole, or refuse it; the repair gives them, or names every row it could
// not put back and gives no count the file does not prove; and no tool
// sets the file's own journal aside as another's. The draw takes 4 states
// for each damage, or as many as the environment's POWER_CUTS_DRAWN says.
#include "app/Startup.h"
#include "archive/DataFileCommands.h"
#include "archive/DevededuTexts.h"
#include "core/data/Database.h"
#include "core/data/ListFilters.h"
#include "core/data/ShippedRows.h"
#include "core/platform/DataFileJournal.h"
#include "mainwindow/MainQueries.h"
#include "tests/archive/PowerCuts.h"
#include "tests/archive/RepairedFile.h"
#include "tests/support/DamagedFile.h"
#include "tests/support/RepairHousehold.h"
#include "tests/support/RepairLog.h"
#include "tests/support/RowComparison.h"
#include "tests/support/ScriptedConversation.h"
#include "tests/support/TestDataFile.h"
#include "transactions/ReceiptQueries.h"
#include "transactions/TransactionQueries.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <numeric>
#include <optional>
#include <string_view>

namespace brivna {
namespace {

using Rows = std::map<QString, test::RowsByRowid>;

const DevededuTexts& texts() { return DevededuTextsFor(2); }

// The rows of the data file as the engine reads it, in a copy of its own
// with the state's journal (which the engine rolls back there).
Rows rowsOf(const test::FolderFiles& files)
{
    QTemporaryDir dir;
    EXPECT_TRUE(test::PutDatabaseFiles(dir.path(), files));
    std::unique_ptr<Database> db = Database::openExisting(dir.filePath(QStringLiteral("fendro.fns")));
    return db ? test::HouseholdRows(*db) : Rows{};
}

Rows rowsOfFile(const QString& path)
{
    std::unique_ptr<Database> db = Database::openExisting(path);
    return db ? test::HouseholdRows(*db) : Rows{};
}

// A folder in memory where there is one: the tools' syncs cost nothing there.
QString inMemory() { return QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath(); }

// How many rows of `expected` the result lacks or holds otherwise, and
// how many it holds that `expected` lacks; a table lacking counts as one.
qint64 rowsApart(const Rows& result, const Rows& expected)
{
    qint64 apart = 0;
    for (const auto& [table, rows] : expected) {
        const auto found = result.find(table);
        if (found == result.end()) {
            ++apart;
            continue;
        }
        for (const auto& [rowid, row] : rows) {
            const auto saved = found->second.find(rowid);
            apart += saved == found->second.end() || !test::SameRow(saved->second, row);
        }
        for (const auto& [rowid, row] : found->second)
            apart += !rows.count(rowid);
    }
    for (const auto& [table, rows] : result)
        apart += !expected.count(table);
    return apart;
}

bool sameRows(const Rows& result, const Rows& expected) { return rowsApart(result, expected) == 0; }

struct Change {
    const char* name;
    // Puts the data folder as the change finds it.
    std::function<void()> prepare;
    // The change, recorded.
    std::function<void()> make;
    // The file before the change is damaged (a repair's): Brivna's start and
    // Archive refuse it with a pointer to Repair, which gives the rows before.
    bool beforeDamaged = false;
};

void PrintTo(const Change& change, std::ostream* out) { *out << change.name; }

// The household the changes are made to, with pages of 1 KiB so that a
// delete of a third of its entries spills the page cache.
test::SmallPageHousehold* household = nullptr;

GeneratorOptions smallHousehold()
{
    GeneratorOptions options = test::AYearOfAFewRows();
    options.entries = 150;
    return options;
}

void execute(const char* statements)
{
    std::unique_ptr<Database> db = Database::open(DataFilePath(), DataFilePassword());
    ASSERT_TRUE(db && db->executeScript(QLatin1String(statements))) << statements;
}

void brivnaStarts()
{
    EXPECT_EQ(Main({QStringLiteral("a")}).exitCode, 0);
    CloseDatabase();
}

QString archiveBeside() { return QDir(DataFolder()).filePath(QStringLiteral("../archive.fns")); }

bool runCommand(bool (DataFileCommands::*command)(), QString* said = nullptr)
{
    test::ScriptedConversation conversation;
    conversation.chosenFile = archiveBeside();
    DataFileCommands commands(conversation, texts());
    const bool done = (commands.*command)();
    if (said) {
        QStringList messages;
        for (const auto& message : conversation.messages)
            messages << message.text;
        *said = messages.join(u'\n');
    }
    return done;
}

// The changes, each through the program's own code where it can run here.
void saveAnEntry()
{
    ASSERT_TRUE(ConnectDatabase());
    EntryValues entry;
    entry.date = QDate(2024, 6, 30);
    entry.expense = 12.34;
    entry.description = QStringLiteral("Saved as the power went");
    entry.categoryCode = QStringLiteral("a");
    entry.accountId = 1;
    EXPECT_GT(InsertEntry(*SharedDatabase(), Ledger::Done, entry), 0);
    CloseDatabase();
}

void deleteSpillingTheCache() { execute("PRAGMA cache_size=20; DELETE FROM transakcje WHERE id % 3 = 0;"); }

// The program's own delete of every row of the bookkeeping, through its
// connection with a cache of 20 pages: the change touches more pages than
// the cache holds, and they spill into the file before its commit, as a
// larger household's do with the cache of its own size.
void deleteAllBookkeepingSpillingTheCache()
{
    ASSERT_TRUE(ConnectDatabase());
    ASSERT_TRUE(SharedDatabase()->execute("PRAGMA cache_size=20"));
    EXPECT_TRUE(DeleteAllBookkeeping(*SharedDatabase()));
    CloseDatabase();
}

void saveAReceiptThatGrowsTheFile()
{
    std::unique_ptr<Database> db = Database::open(DataFilePath(), DataFilePassword());
    ASSERT_TRUE(db);
    std::vector<ReceiptLine> lines;
    for (int i = 0; i < 60; ++i)
        lines.push_back({1.25 + i, QStringLiteral("a"), QStringLiteral("receipt line %1 ").arg(i) + QString(60, u'r')});
    EXPECT_TRUE(InsertReceiptLines(*db, QDate(2024, 6, 30), 2, 1, 0, lines));
}

void leaveAJournal() { test::CrashWrite(DataFilePath(), QStringLiteral("UPDATE transakcje SET opis = upper(opis);")); }

void putANewDataFile()
{
    QTemporaryDir built;
    ASSERT_NO_FATAL_FAILURE(test::BuildTestDataFile(built.path()));
    ASSERT_TRUE(QFile::remove(DataFilePath()));
    ASSERT_TRUE(QFile::copy(built.filePath(QStringLiteral("dane/fendro.fns")), DataFilePath()));
}

void damageAnIndexLeaf()
{
    const QString index = QStringLiteral("transakcje_data");
    test::FlipBitsInPage(DataFilePath(), test::TreePages(DataFilePath(), index, QStringLiteral("leaf")).front(), 7,
                         0x04);
}

void repair() { EXPECT_TRUE(runCommand(&DataFileCommands::Repair)); }
void compact() { EXPECT_TRUE(runCommand(&DataFileCommands::Compact)); }
void restore() { EXPECT_TRUE(runCommand(&DataFileCommands::Restore)); }

// An archive of the household with a third of its entries deleted.
void makeAnArchive()
{
    ASSERT_TRUE(QFile::copy(DataFilePath(), archiveBeside()));
    std::unique_ptr<Database> archive = Database::open(archiveBeside(), DataFilePassword());
    ASSERT_TRUE(archive && archive->execute("DELETE FROM transakcje WHERE id % 3 = 1"));
}

const Change spillingDelete = {"ASpillingDelete", {}, deleteSpillingTheCache};
const Change spillingDeleteOfAllBookkeeping = {
    "TheProgramsDeleteOfAllBookkeepingSpilling", {}, deleteAllBookkeepingSpillingTheCache};

const Change changes[] = {
    {"AnEntrySaved", {}, saveAnEntry},
    spillingDelete,
    {"AReceiptThatGrowsTheFile", {}, saveAReceiptThatGrowsTheFile},
    {"BrivnaStartRollingBackAJournal", leaveAJournal, brivnaStarts},
    {"TheFirstStartUpgrade", putANewDataFile, brivnaStarts},
    {"TheRepairsOwnWrites", damageAnIndexLeaf, repair, true},
    {"CompactsOwnWrites", {}, compact},
    {"RestoresOwnWrites", makeAnArchive, restore},
};

class PowerCutTest : public ::testing::TestWithParam<Change> {
protected:
    static void SetUpTestSuite()
    {
        household = new test::SmallPageHousehold(smallHousehold());
        ASSERT_EQ(household->error(), QString());
    }
    static void TearDownTestSuite()
    {
        delete household;
        household = nullptr;
    }

    // What Brivna's start, Archive and the repair make of a state; empty
    // where each gave the rows before or after and said so.
    QStringList judge(const test::FolderFiles& state) const
    {
        QStringList faults;
        const auto rowsHeld = [&](const Rows& rows, const QString& tool) {
            if (!sameRows(rows, before_) && !sameRows(rows, after_))
                faults << tool
                              + QStringLiteral(
                                    ": neither the rows before nor those after (%1 rows differ from those "
                                    "before, %2 from those after)")
                                    .arg(rowsApart(rows, before_))
                                    .arg(rowsApart(rows, after_));
        };
        const bool damaged = GetParam().beforeDamaged;
        const QString archive = QDir(DataFolder()).filePath(QStringLiteral("../made-archive.fns"));

        EXPECT_TRUE(test::PutDatabaseFiles(DataFolder(), state));
        if (Main({QStringLiteral("a")}).exitCode == 0) {
            CloseDatabase();
            rowsHeld(rowsOfFile(DataFilePath()), QStringLiteral("Brivna's start"));
        } else if (!damaged) {
            faults << QStringLiteral("Brivna's start refused the file");
        }
        CloseDatabase();

        EXPECT_TRUE(test::PutDatabaseFiles(DataFolder(), state));
        {
            QFile::remove(archive);
            const test::KeptSetting lastArchiveFolder(ArchiveFolderSetting);
            test::ScriptedConversation conversation;
            conversation.chosenFile = archive;
            DataFileCommands commands(conversation, texts());
            if (commands.Archive()) {
                rowsHeld(rowsOfFile(archive), QStringLiteral("Archive"));
            } else {
                QStringList said;
                for (const auto& message : conversation.messages)
                    said << message.text;
                if (!damaged || !said.join(u'\n').contains(texts().repairFirst))
                    faults << QStringLiteral("Archive refused: ") + said.join(u' ');
            }
        }

        EXPECT_TRUE(test::PutDatabaseFiles(DataFolder(), state));
        QString summary;
        if (!runCommand(&DataFileCommands::Repair, &summary))
            faults << QStringLiteral("the repair failed: ") + summary;
        else if (summary != texts().repairDone && !summary.contains(texts().nothingLost))
            faults << QStringLiteral("the repair said: ") + summary;
        rowsHeld(rowsOfFile(DataFilePath()), QStringLiteral("the repair"));
        for (const QString& log : QDir(DataFolder()).entryList({QStringLiteral("fendro-repair-*.txt")}))
            QFile::remove(QDir(DataFolder()).filePath(log));
        return faults;
    }

    // The kind of a state: its files by name, what the program's reading of
    // the data file's journal says of it, and what the engine alone makes of
    // the file (the rows before, after, or neither).
    QString kindOf(const test::PowerCutState& state) const
    {
        const test::FolderFiles files = test::PowerCutFiles(initial_, operations_, state);
        QTemporaryDir dir(inMemory() + QStringLiteral("/kind-XXXXXX"));
        EXPECT_TRUE(test::PutDatabaseFiles(dir.path(), files));
        const QString dataFile = dir.filePath(QStringLiteral("fendro.fns"));
        QStringList kind;
        for (const auto& [name, bytes] : files)
            kind << name;
        kind << QString::number(int(state.cut)) << QString::number(int(JudgeJournal(dataFile)));
        // The file as the engine leaves it once it has read it: most states
        // give the file before or after byte for byte.
        std::unique_ptr<Database> db = Database::openExisting(dataFile);
        const bool read = db && db->scalar("SELECT count(*) FROM sqlite_master").toLongLong() > 0;
        const QByteArray bytes = test::FileBytes(dataFile);
        if (read && bytes == beforeBytes_)
            kind << QStringLiteral("before");
        else if (read && bytes == afterBytes_)
            kind << QStringLiteral("after");
        else {
            const Rows rows = db ? test::HouseholdRows(*db) : Rows{};
            kind << (sameRows(rows, before_)  ? QStringLiteral("before")
                     : sameRows(rows, after_) ? QStringLiteral("after")
                                              : QStringLiteral("neither"));
        }
        return kind.join(u' ');
    }

    static bool everyState() { return qEnvironmentVariableIsSet("POWER_CUTS_ALL"); }

    // Records the change on a copy of the household, with the rows before
    // and after it.
    void recordTheChange()
    {
        program_.emplace(household->path(), inMemory());
        ASSERT_TRUE(program_->isValid());
        brivnaStarts();
        if (GetParam().prepare) {
            ASSERT_NO_FATAL_FAILURE(GetParam().prepare());
        }
        {
            test::PowerCutRecorder recorder(DataFolder());
            ASSERT_NO_FATAL_FAILURE(GetParam().make());
            initial_ = recorder.initial();
            operations_ = recorder.operations();
        }
        // The repair's rows before are the household's: the damage is to an index.
        before_ = GetParam().beforeDamaged ? household->rows() : rowsOf(initial_);
        after_ = rowsOf(test::DatabaseFilesIn(DataFolder()));
        beforeBytes_ = initial_.at(QStringLiteral("fendro.fns"));
        afterBytes_ = test::FileBytes(DataFilePath());
        ASSERT_FALSE(before_.empty());
        ASSERT_FALSE(after_.empty());
    }

    static constexpr size_t AllJudgedUpTo = 24;
    static constexpr size_t JudgedOfEachKind = 3;
    Rows before_, after_;
    QByteArray beforeBytes_, afterBytes_;
    test::FolderFiles initial_;
    std::vector<test::FileOperation> operations_;
    std::optional<test::ProgramFolderWithCopy> program_;
};

TEST_P(PowerCutTest, EveryStateGivesTheRowsBeforeOrAfterAndEveryToolSaysSo)
{
    ASSERT_NO_FATAL_FAILURE(recordTheChange());
    test::PowerCutCounts counts;
    const std::vector<test::PowerCutState> states = test::PowerCutStates(initial_, operations_, &counts);
    // The tools are run on every state where there are few (or where the
    // environment sets POWER_CUTS_ALL), else on a seeded draw of each kind
    // of state.
    std::map<QString, std::vector<const test::PowerCutState*>> byKind;
    for (const test::PowerCutState& state : states)
        byKind[kindOf(state)].push_back(&state);
    std::vector<const test::PowerCutState*> judged;
    QRandomGenerator draw(7);
    for (auto& [kind, ofKind] : byKind) {
        if (states.size() > AllJudgedUpTo && !everyState()) {
            std::shuffle(ofKind.begin() + 1, ofKind.end(), draw);
            ofKind.resize(std::min(ofKind.size(), JudgedOfEachKind));
        }
        judged.insert(judged.end(), ofKind.begin(), ofKind.end());
    }
    std::cout << GetParam().name << ": " << operations_.size() << " operations; " << counts.prefixes << " prefixes, "
              << counts.torn << " torn, " << counts.unsyncedLost << " with unsynced sectors lost: " << counts.distinct
              << " distinct states of " << byKind.size() << " kinds, " << judged.size() << " run through the tools\n";
    int failed = 0;
    for (const test::PowerCutState* state : judged) {
        const QStringList faults = judge(test::PowerCutFiles(initial_, operations_, *state));
        if (faults.isEmpty())
            continue;
        if (++failed <= 5 || everyState())
            ADD_FAILURE() << state->how.toStdString() << ": " << faults.join(QStringLiteral("; ")).toStdString();
    }
    EXPECT_EQ(failed, 0) << "of " << judged.size() << " states";
}

INSTANTIATE_TEST_SUITE_P(Recorded, PowerCutTest, ::testing::ValuesIn(changes),
                         [](const auto& info) { return std::string(info.param.name); });

// One thing a tool did wrong with a state: its kind, counted in the
// figures, and what shows it.
struct Fault {
    QString kind;
    QString detail;
};

class PowerCutThenDiskTest : public PowerCutTest {
protected:
    // What Brivna's start, Archive and the repair make of a state whose
    // journal is damaged; empty where each gave the rows before, whole, or
    // refused with a pointer to the repair, which gave them or named every
    // row it could not put back.
    std::vector<Fault> judgeDamaged(const test::FolderFiles& state) const
    {
        std::vector<Fault> faults;
        const auto rowsBeforeHeld = [&](const Rows& rows, const QString& tool) {
            if (!sameRows(rows, before_))
                faults.push_back({tool + QStringLiteral(" gave other rows than those before"),
                                  QStringLiteral("%1 rows differ from those before, %2 from those after")
                                      .arg(rowsApart(rows, before_))
                                      .arg(rowsApart(rows, after_))});
        };
        const auto setAside = [&](const QString& tool) {
            if (!QDir(DataFolder()).entryList({QStringLiteral("fendro-foreign-*")}, QDir::Files).isEmpty())
                faults.push_back({tool + QStringLiteral(" set the file's own journal aside as foreign"), {}});
        };

        EXPECT_TRUE(test::PutDatabaseFiles(DataFolder(), state));
        const int exitCode = Main({QStringLiteral("a")}).exitCode;
        CloseDatabase();
        setAside(QStringLiteral("Brivna's start"));
        if (exitCode == 0)
            rowsBeforeHeld(rowsOfFile(DataFilePath()), QStringLiteral("Brivna's start"));

        EXPECT_TRUE(test::PutDatabaseFiles(DataFolder(), state));
        {
            const QString archive = QDir(DataFolder()).filePath(QStringLiteral("../made-archive.fns"));
            QFile::remove(archive);
            const test::KeptSetting lastArchiveFolder(ArchiveFolderSetting);
            test::ScriptedConversation conversation;
            conversation.chosenFile = archive;
            DataFileCommands commands(conversation, texts());
            const bool archived = commands.Archive();
            setAside(QStringLiteral("Archive"));
            QStringList said;
            for (const auto& message : conversation.messages)
                said << message.text;
            if (archived)
                rowsBeforeHeld(rowsOfFile(archive), QStringLiteral("Archive"));
            else if (!said.join(u'\n').contains(texts().repairFirst))
                faults.push_back({QStringLiteral("Archive refused without pointing to Repair"), said.join(u' ')});
        }

        EXPECT_TRUE(test::PutDatabaseFiles(DataFolder(), state));
        QString summary;
        const bool repaired = runCommand(&DataFileCommands::Repair, &summary);
        setAside(QStringLiteral("the repair"));
        if (!repaired)
            faults.push_back({QStringLiteral("the repair handed no file over"), summary});
        else
            repairSaidWhatHolds(summary, &faults);
        for (const QString& log : QDir(DataFolder()).entryList({QStringLiteral("fendro-repair-*.txt")}))
            QFile::remove(QDir(DataFolder()).filePath(log));
        return faults;
    }

    // The repaired file against the rows before the change: every row not
    // as it was is named in the log, "nothing was lost" stands only where
    // every row is, and every count the summary gives holds (an exact one
    // is the true one, a range holds it).
    void repairSaidWhatHolds(const QString& message, std::vector<Fault>* faults) const
    {
        const QStringList summary = message.split(u'\n');
        std::unique_ptr<Database> result = Database::openExisting(DataFilePath());
        if (!result) {
            faults->push_back({QStringLiteral("the repaired file does not open"), message});
            return;
        }
        const test::RowComparison comparison = test::CompareRows(*result, before_);
        result.reset();
        std::vector<QString> tables;
        for (const auto& [table, rows] : before_)
            tables.push_back(table);
        const test::RowsNamed named = test::RowsNamedInRepairLog(summary, tables);
        const auto isNamed = [&](const QString& table, qint64 rowid, const QString& heading = QString()) {
            return test::IsNamed(named, table, rowid, heading);
        };
        // A row made in place of a lost one is not saved.
        const auto madeAnew = [&](const QString& table, qint64 rowid) {
            return isNamed(table, rowid, texts().placeholdersMade) || isNamed(table, rowid, texts().listLost);
        };
        std::map<QString, qint64> notSaved, saved;
        std::set<QString> kindsOfRows;
        QStringList unnamed;
        for (const auto& [table, compared] : comparison) {
            // The summary counts the household's rows; the rows the program
            // ships are only compared.
            const QString words = ShippedTables().contains(table) ? QString() : TableInUserWords(texts(), table);
            kindsOfRows.insert(words);
            for (const auto& [rowid, values] : compared.saved)
                saved[words] += !madeAnew(table, rowid);
            for (const std::set<qint64>* notEqual : {&compared.missing, &compared.differing, &compared.added}) {
                for (const qint64 rowid : *notEqual) {
                    notSaved[words] +=
                        notEqual == &compared.missing || (notEqual == &compared.differing && madeAnew(table, rowid));
                    if (!isNamed(table, rowid))
                        unnamed << QString::fromStdString(test::DescribeRow(table, rowid, compared, before_.at(table)));
                }
            }
        }
        if (!unnamed.isEmpty())
            faults->push_back({QStringLiteral("the repair left rows not as they were before unnamed"),
                               QStringLiteral("%1, the first %2").arg(unnamed.size()).arg(unnamed.front())});
        if (test::RowsNotEqual(comparison) != 0
            && (message == texts().repairDone || summary.contains(texts().nothingLost)))
            faults->push_back(
                {QStringLiteral("the repair said nothing was lost where rows are not as they were"), message});
        for (const auto& [words, count] : test::CountLines(summary)) {
            const qint64 truth = notSaved[words];
            if ((count.lost && *count.lost != truth) || count.lostAtLeast > truth
                || (count.lostAtMost && *count.lostAtMost < truth))
                faults->push_back(
                    {QStringLiteral("the repair gave a count of rows not saved that does not hold"),
                     QStringLiteral("%1 (%2 not saved)").arg(QString::fromStdString(count.line)).arg(truth)});
            if (count.saved != saved[words])
                faults->push_back(
                    {QStringLiteral("the repair gave a wrong count of rows saved"),
                     QStringLiteral("%1 (%2 saved)").arg(QString::fromStdString(count.line)).arg(saved[words])});
        }
        kindsOfRows.erase(QString());
        for (const auto& [words, count] : test::HeadlineCounts(summary, kindsOfRows)) {
            const qint64 truth = notSaved[words];
            if ((count.lost && *count.lost != truth) || count.lostAtLeast > truth)
                faults->push_back({QStringLiteral("the repair's headline gave a count that does not hold"),
                                   QStringLiteral("%1: %2 (%3 not saved)")
                                       .arg(words, QString::fromStdString(count.line))
                                       .arg(truth)});
        }
    }

    // A state a wider draw, or POWER_CUTS_ALL, once found a tool wrong in:
    // the operations done before the power cut, what else the cut did to
    // the file's writes (as the state's description goes on), and the damage
    // of the journal (its sector or byte is drawn from the state and it).
    struct FoundState {
        int operationsDone;
        const char* writes;
        test::JournalDamage damage;
    };

    // Those states, judged besides the draw.
    static std::vector<FoundState> foundByWiderRuns()
    {
        using enum test::JournalDamage;
        if (GetParam().name == std::string_view("ASpillingDelete"))
            return {{39, "", BitFlipped}, {90, "", BitFlipped}, {201, "", BitFlipped}, {519, "", BitFlipped}};
        return {{88, "", BitFlipped},
                {130, ", unsynced sectors lost (operation:sector) 46 of 94", SectorGarbled},
                {311, "", SectorLost},
                {821, "", BitFlipped},
                {830, ", the last write torn after 1 sectors", BitFlipped},
                {1145, "", BitFlipped},
                {1256, ", unsynced sectors lost (operation:sector) 1045 of 2108", SectorLost},
                {1300, "", BitFlipped}};
    }

    static size_t damagedStatesOfEachDamage()
    {
        bool given = false;
        const int drawn = qEnvironmentVariableIntValue("POWER_CUTS_DRAWN", &given);
        return given && drawn > 0 ? size_t(drawn) : 4;
    }
};

// What the damage of a kind gave over the states judged.
struct DamageFigures {
    int judged = 0;
    int failed = 0;
    std::map<QString, int> faults;  // states by kind of fault
};

TEST_P(PowerCutThenDiskTest, EveryDamagedJournalGivesTheRowsBeforeOrTheRepairNamesWhatItCannotProve)
{
    ASSERT_NO_FATAL_FAILURE(recordTheChange());
    // The change spills: the data file is written before its journal is
    // written again.
    const auto firstFileWrite = std::find_if(operations_.begin(), operations_.end(), [](const auto& operation) {
        return operation.kind == test::FileOperation::Kind::Write && operation.name == QLatin1String("fendro.fns");
    });
    ASSERT_TRUE(std::any_of(firstFileWrite, operations_.end(), [](const auto& operation) {
        return operation.kind == test::FileOperation::Kind::Write
               && operation.name == QLatin1String("fendro.fns-journal");
    })) << "the change no longer spills into the file before its commit";

    const std::vector<test::PowerCutState> states = test::PowerCutStates(initial_, operations_);
    std::map<size_t, bool> hot;
    const auto leavesAHotJournal = [&](size_t index) {
        const auto known = hot.find(index);
        if (known != hot.end())
            return known->second;
        return hot[index] = test::HoldsAHotJournal(test::PowerCutFiles(initial_, operations_, states[index]),
                                                   QStringLiteral("fendro.fns"));
    };
    // Every state that leaves a hot journal, with every damage, where the
    // environment sets POWER_CUTS_ALL, else a seeded draw of them for each
    // damage; the sector damaged is drawn from the state and the damage alike.
    QRandomGenerator draw(11);
    std::map<test::JournalDamage, DamageFigures> figures;
    for (const test::JournalDamage damage : test::JournalDamages) {
        std::vector<size_t> order(states.size());
        std::iota(order.begin(), order.end(), size_t(0));
        if (!everyState())
            std::shuffle(order.begin(), order.end(), draw);
        std::vector<size_t> judged;
        for (const size_t index : order) {
            if (judged.size() == damagedStatesOfEachDamage() && !everyState())
                break;
            if (leavesAHotJournal(index))
                judged.push_back(index);
        }
        ASSERT_FALSE(judged.empty()) << "no state leaves a hot journal";
        for (const auto& [operationsDone, writes, damaged] : foundByWiderRuns()) {
            const QString how = QStringLiteral("after %1 of %2 operations%3")
                                    .arg(operationsDone)
                                    .arg(operations_.size())
                                    .arg(QLatin1String(writes));
            const auto state =
                std::find_if(states.begin(), states.end(), [&](const auto& state) { return state.how == how; });
            ASSERT_NE(state, states.end()) << how.toStdString();
            const auto index = size_t(state - states.begin());
            if (damaged == damage && leavesAHotJournal(index) && std::ranges::find(judged, index) == judged.end())
                judged.push_back(index);
        }
        std::sort(judged.begin(), judged.end());
        DamageFigures& figure = figures[damage];
        for (const size_t index : judged) {
            const test::PowerCutState& state = states[index];
            QString how;
            const test::FolderFiles files = test::WithJournalDamaged(
                test::PowerCutFiles(initial_, operations_, state), QStringLiteral("fendro.fns"), damage,
                quint32(index * std::size(test::JournalDamages) + int(damage) + 1), &how);
            const std::vector<Fault> faults = judgeDamaged(files);
            ++figure.judged;
            if (faults.empty())
                continue;
            QStringList said;
            for (const Fault& fault : faults) {
                ++figure.faults[fault.kind];
                said << fault.kind + (fault.detail.isEmpty() ? QString() : QStringLiteral(": ") + fault.detail);
            }
            if (++figure.failed <= 3)
                ADD_FAILURE() << GetParam().name << ", " << state.how.toStdString() << ", the journal's "
                              << how.toStdString() << ":\n  " << said.join(QStringLiteral("\n  ")).toStdString();
        }
    }
    std::cout << GetParam().name << ": " << states.size() << " states, "
              << std::count_if(hot.begin(), hot.end(), [](const auto& state) { return state.second; }) << " of "
              << hot.size() << " looked at with a hot journal\n";
    for (const auto& [damage, figure] : figures) {
        std::cout << "  " << test::JournalDamageName(damage) << ": " << figure.judged << " judged, " << figure.failed
                  << " failed\n";
        for (const auto& [kind, count] : figure.faults)
            std::cout << "    " << kind.toStdString() << ": " << count << "\n";
        EXPECT_EQ(figure.failed, 0) << test::JournalDamageName(damage) << ", of " << figure.judged << " states";
    }
}

INSTANTIATE_TEST_SUITE_P(Recorded, PowerCutThenDiskTest,
                         ::testing::Values(spillingDelete, spillingDeleteOfAllBookkeeping),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brivna
