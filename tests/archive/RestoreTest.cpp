// Restore takes only a sound data file: archives damaged or altered in the
// test are each refused with their reason, the data file staying byte for
// byte as it was; sound archives, older ones among them, are restored.
#include "archive/DataFileCommands.h"
#include "archive/DevededuTexts.h"
#include "core/data/AccountTotals.h"
#include "core/data/Database.h"
#include "core/data/PasswordVerifier.h"
#include "core/data/SchemaUpgrade.h"
#include "core/data/ShippedRows.h"
#include "tests/support/DamagedFile.h"
#include "tests/support/Failures.h"
#include "tests/support/ScriptedConversation.h"
#include "tests/support/TestDataFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace brivna {
namespace {

// Builds a household, closes its database and copies the file as a sound archive, then has the
// Restore command take that archive, or an altered copy of it, over the data file. The fixture
// makes the archive and its helpers alter copies, run the command against a scripted conversation
// and judge a refusal by the message, the data file's bytes and the folder's file list. The larger
// tests run tables of cases through one fixture, so a case finds the data folder as the case
// before it left it. Files are copied, damaged and compared while the shared database is closed,
// which is why a case that starts the program on a restored file closes it again.
const DevededuTexts& texts() { return DevededuTextsFor(2); }

// An empty result stands both for an empty file and for one that can't be opened. The journal
// comparisons below rely on this: where no journal was there before, none or an empty one is
// expected after.
QByteArray bytes(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Works on a connection of its own, gone by the time the function returns, so callers can read or
// restore the file straight afterwards. The statements run in the order given and stop at the
// first failure; that ASSERT leaves only this function, not the test that called it.
void execute(const QString& file, const QStringList& statements)
{
    std::unique_ptr<Database> db = Database::openExisting(file);
    ASSERT_TRUE(db);
    for (const QString& statement : statements)
        ASSERT_TRUE(db->execute(statement)) << statement.toStdString() << ": " << db->lastError().toStdString();
}

class RestoreTest : public test::DataFileTest {
protected:
    void SetUp() override
    {
        test::DataFileTest::SetUp();
        ASSERT_TRUE(elsewhere_.isValid());
        // A household of some years: enough entries for a tree of several
        // levels, transfers, and a month whose totals came down to nothing.
        Transaction household(db());
        // Cash is added first and so is account 1, the number the totals cases below use in their
        // SQL and in the texts they expect.
        const qint64 cash = addAccount(QStringLiteral("Cash"), 1, 100);
        const qint64 bank = addAccount(QStringLiteral("Bank"), 2, 2500.5);
        addCategory(2, QStringLiteral("a"), QStringLiteral("Food"));
        addCategory(1, QStringLiteral("a"), QStringLiteral("Pay"));
        // Entry i falls 2*i days after 2020-01-01, is of kind 1 when i divides by 5 and otherwise
        // of kind 2, and goes to Cash when i is odd. So i=0 is kind 1 on Bank, and i=1 is 11.25 of
        // kind 2 on Cash, dated 2020-01-03. The 150 x's fatten the rows so that the table spreads
        // over many pages; shorter texts could leave the page damage below too few leaves.
        for (int i = 0; i < 400; ++i)
            addEntry("transakcje", QDate(2020, 1, 1).addDays(i * 2), i % 5 == 0 ? 1 : 2, 10.25 + i, i % 2 ? cash : bank,
                     QStringLiteral("a"), 0, QStringLiteral("entry %1 ").arg(i) + QString(150, u'x'));
        // The bit-flip case finds this row by its date, which the loop above never produces:
        // 2021-06-15 is 531 days after 2020-01-01, and the loop steps by even numbers of days.
        addEntry("transakcje", QDate(2021, 6, 15), 2, 77.77, cash, QStringLiteral("a"));
        for (int i = 0; i < 20; ++i)
            addTransfer("wewnetrzne", QDate(2020, 3, 1).addMonths(i), 50 + i, bank, cash);
        // The only entry of 2019, added and deleted again, so that January 2019 has been counted
        // up and back down with nothing else in it.
        const qint64 gone = addEntry("transakcje", QDate(2019, 1, 10), 2, 5, cash);
        ASSERT_TRUE(db().execute({"DELETE FROM transakcje WHERE id=?", {gone}}));
        addEntry("zaplanowane", QDate(2030, 1, 1), 2, 12, cash);
        ASSERT_TRUE(household.commit());
        // As Brivna's start leaves it: the schema-version row brought up to date.
        ASSERT_TRUE(UpgradeSchemaAndLoadFormats());
        // Closed before the copy, so that the archive is a complete file with no change still
        // pending in a journal or in memory. From here on the data file and the archive are equal
        // byte for byte.
        CloseDatabase();
        archive_ = elsewhere_.filePath(QStringLiteral("sound.fns"));
        ASSERT_TRUE(QFile::copy(DataFilePath(), archive_));
    }

    QString caseFile(const char* name) const { return elsewhere_.filePath(QString::fromLatin1(name) + ".fns"); }

    // A copy of the sound archive, changed by `change`.
    QString alteredArchive(const char* name, const std::function<void(const QString&)>& change) const
    {
        // The case name becomes the file name. No case may be called "sound": that is the name of
        // archive_ itself, which the next line would then delete before it could be copied.
        const QString file = caseFile(name);
        // QFile::copy doesn't overwrite, so a file of that name has to go first; usually there is
        // none, and the result is ignored.
        QFile::remove(file);
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and so
        // can't stand in a function that returns one.
        EXPECT_TRUE(QFile::copy(archive_, file));
        change(file);
        return file;
    }

    bool restore(const QString& chosen)
    {
        // Starts from an empty conversation, so that the message counts the tests check belong to
        // this restore alone. A caller that wants the messages of an earlier restore must read
        // them before calling again.
        conversation_ = {};
        conversation_.chosenFile = chosen;
        DataFileCommands commands(conversation_, texts());
        return commands.Restore();
    }

    QStringList daneFiles() const
    {
        // Hidden and system files are listed too, so that a leftover under a dotted name would
        // show; sorting by name lets two listings be compared directly.
        return QDir(DataFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    // Expects the last restore to have been refused with one message that
    // gives `reason` and `detail`, the data folder left byte for byte.
    void expectRefused(const QString& reason, const QString& detail, const QByteArray& before,
                       const QStringList& filesBefore)
    {
        ASSERT_EQ(conversation_.messages.size(), 1);
        const test::ScriptedConversation::Message& message = conversation_.messages[0];
        EXPECT_TRUE(message.failure);
        EXPECT_EQ(message.icon, MessageIcon::Exclamation);
        EXPECT_TRUE(message.text.startsWith(texts().restoreRefused)) << message.text.toStdString();
        EXPECT_TRUE(message.text.contains(reason)) << message.text.toStdString();
        EXPECT_TRUE(message.text.contains(detail)) << message.text.toStdString();
        // What a message box shows, in the user's words: no engine's findings, no table's name.
        EXPECT_LE(message.text.count(u'\n'), 14) << message.text.toStdString();
        // Phrases from SQLite's integrity check and error texts, in both cases of "Page" since
        // contains() heeds case. The last one is the common beginning of sumymiesiecznekont and
        // sumymiesiecznekategorii, so it catches both tables the monthly totals cases tamper with.
        for (const char* engineWords : {"***", "Page ", "page ", "btree", "malformed", "error code", "never used",
                                        "missing from index", "sumymiesieczne"})
            EXPECT_FALSE(message.text.contains(QLatin1String(engineWords))) << message.text.toStdString();
        EXPECT_EQ(bytes(DataFilePath()), before);
        // The bytes alone would not show a temporary copy or a journal left beside the data file;
        // the listing does.
        EXPECT_EQ(daneFiles(), filesBefore);
    }

    // The sound archive SetUp made. Tests change copies of it, not the file itself, since later
    // cases of the same test copy or restore it again.
    QString archive_;
    test::ScriptedConversation conversation_;

private:
    // Apart from the data folder, so that the archives made here don't turn up in daneFiles(). The
    // folder goes with the fixture, which GoogleTest makes anew for each test.
    QTemporaryDir elsewhere_;
};

TEST_F(RestoreTest, EveryDamagedOrAlteredArchiveIsRefusedWithItsReasonAndTheDataFileStaysAsItWas)
{
    // Each case changes a fresh copy of the archive and names the reason the refusal must give and
    // a detail it must contain. A case with QString() as its detail is held to its reason alone.
    const struct {
        const char* name;
        std::function<void(const QString&)> change;
        QString reason;
        QString detail;
    } cases[] =
        {
            {"zeroed-entry-leaf",
             [](const QString& f) {
        const std::vector<qint64> leaves = test::TreePages(f, QStringLiteral("transakcje"), QStringLiteral("leaf"));
        // With more than four leaves the middle one has neighbours on both sides: of five leaves,
        // index 5/2=2 is zeroed, so entries before and after the gap stay intact.
        ASSERT_GT(leaves.size(), 4u);
        test::ZeroPage(f, leaves[leaves.size() / 2]);
             },
             texts().fileDamaged, texts().entriesTable},
            {"garbled-entry-root",
             [](const QString& f) {
        const std::vector<qint64> pages = test::TreePages(f, QStringLiteral("transakcje"), QStringLiteral("internal"));
        // Internal pages exist only once the entries have outgrown a single page, which the
        // household's long texts see to.
        ASSERT_FALSE(pages.empty());
        test::GarblePage(f, pages.front());
             },
             texts().fileDamaged, texts().entriesTable},
      {"zeroed-index-leaf",
       [](const QString& f) {
        // Damage to an index alone, with the entries themselves intact. The expected detail is
        // still the entries table in the user's words, for an index means nothing to the user.
        const std::vector<qint64> leaves =
            test::TreePages(f, QStringLiteral("transakcje_data"), QStringLiteral("leaf"));
        ASSERT_FALSE(leaves.empty());
        test::ZeroPage(f, leaves.back());
       },
       texts().fileDamaged, texts().entriesTable},
        {"garbled-accounts",
         [](const QString& f) { test::GarblePage(f, test::TreePages(f, QStringLiteral("konta")).front()); },
         texts().fileDamaged, texts().accountsTable},
        {"bit-flipped-in-an-entry",
         [](const QString& f) { test::FlipBitsOfValue(f, QStringLiteral("transakcje"), "2021-06-15", 0x01); },
         texts().fileDamaged, texts().entriesTable},
        {"column-dropped", [](const QString& f) { execute(f, {"ALTER TABLE konta DROP COLUMN opis"}); },
         texts().missingTablesOrColumns, QStringLiteral("konta.opis")},
        {"table-dropped", [](const QString& f) { execute(f, {"DROP TABLE kontrahent"}); },
         texts().missingTablesOrColumns, QStringLiteral("kontrahent")},
        {"account-total-tampered",
         [](const QString& f) { execute(f, {"UPDATE sumykont SET wydatki=wydatki-100 WHERE konto=1"}); },
         texts().totalsDiffer, QStringLiteral("  account 1 \"Cash\", all months")},
        {"month-total-tampered",
         [](const QString& f) {
        // The file stays intact for SQLite and no entry or transfer is touched, so only a recount
        // of the totals against the rows can find this. Every account's row for the month goes up
        // by 1; the detail checks for the one of account 1.
        execute(f, {"UPDATE sumymiesiecznekont SET przelewyna=przelewyna+1 WHERE miesiac='2020-03'"});
         },
         texts().totalsDiffer, QStringLiteral("  account 1 \"Cash\", 2020-03")},
        {"category-total-dropped",
         [](const QString& f) { execute(f, {"DELETE FROM sumymiesiecznekategorii WHERE miesiac='2021-06'"}); },
         texts().totalsDiffer, QStringLiteral("  expense category \"Food\", 2021-06")},
        {"index-changed",
         [](const QString& f) {
        // The name stays and the definition changes, so a check for names alone would pass it.
        // Creating the unique index works only because no two accounts of the household share a
        // name.
        execute(f, {"DROP INDEX konta_rodzaj", "CREATE UNIQUE INDEX konta_rodzaj ON konta (nazwa)"});
         },
         texts().foreignSchemaObjects, QStringLiteral("index konta_rodzaj: ") + texts().schemaObjectChanged},
        {"index-missing", [](const QString& f) { execute(f, {"DROP INDEX zaplanowane_data"}); },
         texts().foreignSchemaObjects, QStringLiteral("index zaplanowane_data: ") + texts().schemaObjectMissing},
        {"index-added",
         [](const QString& f) { execute(f, {"CREATE UNIQUE INDEX one_a_day ON transakcje (data, konto)"}); },
         texts().foreignSchemaObjects, QStringLiteral("index one_a_day: ") + texts().schemaObjectNotOurs},
        {"trigger-added",
         [](const QString& f) {
        // Harmless to the restore itself, since nothing is inserted then; the first entry added
        // afterwards would empty the accounts table.
        execute(f, {"CREATE TRIGGER wipe AFTER INSERT ON transakcje BEGIN DELETE FROM konta; END"});
         },
         texts().foreignSchemaObjects, QStringLiteral("trigger wipe: ") + texts().schemaObjectNotOurs},
        {"view-added", [](const QString& f) { execute(f, {"CREATE VIEW everything AS SELECT * FROM konta"}); },
         texts().foreignSchemaObjects, QStringLiteral("view everything: ") + texts().schemaObjectNotOurs},
        {"upgrade-name-of-another-kind",
         [](const QString& f) {
        // The index has to be dropped first, as SQLite won't create a view under an index's name.
        // The expected detail speaks of a view that isn't ours: an object is known by its kind as
        // well as its name.
        execute(f, {"DROP INDEX transakcje_kategoria", "CREATE VIEW transakcje_kategoria AS SELECT 1"});
         },
         texts().foreignSchemaObjects, QStringLiteral("view transakcje_kategoria: ") + texts().schemaObjectNotOurs},
        {"no-version-row", [](const QString& f) { execute(f, {"DELETE FROM wersjabazy"}); }, texts().wrongVersionRow,
         QString()},
        {"two-version-rows", [](const QString& f) { execute(f, {"INSERT INTO wersjabazy SELECT * FROM wersjabazy"}); },
         texts().wrongVersionRow, QString()},
        {"another-version", [](const QString& f) { execute(f, {"UPDATE wersjabazy SET wersja=2"}); },
         texts().wrongVersionRow, QString()},
        {"another-password",
         [](const QString& f) {
        // Goes through its own connection because execute() takes plain statement texts only,
        // while the verifier is bound as a value.
        std::unique_ptr<Database> db = Database::openExisting(f);
        ASSERT_TRUE(db && db->execute({"UPDATE wersjabazy SET dostep=?", {MakeAccessVerifier("another")}}));
         },
         texts().otherPassword, QString()},
        // A file format the engine may read but not write: Brivna could save nothing.
        // A format version no engine writes is a fault of the header, which a repair mends.
        {"write-version-byte", [](const QString& f) { test::OverwriteInFile(f, 18, "\x03"); }, texts().fileDamaged,
         texts().otherParts},
        {"totals-trigger-dropped-and-a-huge-amount",
         [](const QString& f) {
        // The trigger goes first so that it doesn't run on the 1e300 the next statement writes.
        // The message is held to the missing trigger here; the case below, with the trigger put
        // back, is held to the amount.
        execute(f, {"DROP TRIGGER sumykont_transakcje_update",
                    "UPDATE transakcje SET wydatek=1e300 WHERE id=(SELECT MIN(id) FROM transakcje WHERE wydatek>0)"});
         },
         texts().foreignSchemaObjects,
         QStringLiteral("trigger sumykont_transakcje_update: ") + texts().schemaObjectMissing},
        // The trigger put back as it was: the amount got past it all the same.
        {"huge-amount-past-the-triggers",
         [](const QString& f) {
        // The begin and end come from separate calls and make a valid range only as long as
        // AccountTotalsSchema() returns the same container each time.
        const auto own = std::find_if(AccountTotalsSchema().begin(), AccountTotalsSchema().end(),
                                      [](const SchemaObject& o) { return o.name == "sumykont_transakcje_update"; });
        ASSERT_NE(own, AccountTotalsSchema().end());
        // Recreating the trigger from the program's own text leaves the schema with nothing to
        // object to, so the amount is what remains to be found. The row changed is entry i=1 of
        // SetUp, the first with an expense since i=0 is of kind 1, hence the 2020-01-03, Cash and
        // "entry 1 xxx" in the expected detail.
        execute(f, {"DROP TRIGGER sumykont_transakcje_update",
                    "UPDATE transakcje SET wydatek=1e300 WHERE id=(SELECT MIN(id) FROM transakcje WHERE wydatek>0)",
                    own->sql});
         },
         texts().unusableAmounts, QStringLiteral("the entry of 2020-01-03 on the account \"Cash\" (\"entry 1 xxx")},
        // Amounts the kept totals in whole cents cannot hold, named as the user knows them.
        {"huge-opening-balance", [](const QString& f) { execute(f, {"UPDATE konta SET bowinien=1e300"}); },
         texts().unusableAmounts, QStringLiteral("the account \"Bank\", its opening balance: ")},
        {"negative-planned-amount", [](const QString& f) { execute(f, {"UPDATE zaplanowane SET wydatek=-5"}); },
         texts().unusableAmounts,
         QStringLiteral("the planned entry of 2030-01-01 on the account \"Cash\" (\"\"), its expense: -5.00")},
        {"opening-debt-no-number",
         [](const QString& f) { execute(f, {"UPDATE konta SET boma='a lot' WHERE nazwa='Bank'"}); },
         texts().unusableAmounts, QStringLiteral("the account \"Bank\", its opening debt: not a number but \"a lot\"")},
        {"planned-transfer-amount-no-number",
         [](const QString& f) {
        // SQLite keeps text that isn't a number as text even in a numeric column, so 'much' goes
        // in as it stands. The accounts are looked up by name, which frees the case from their
        // ids.
        execute(f, {"INSERT INTO zaplanowanewewnetrzne (data, kwota, opis, zkonta, nakonto) VALUES ('2031-02-03', "
                    "'much', 'rent', (SELECT id FROM konta WHERE nazwa='Bank'), "
                    "(SELECT id FROM konta WHERE nazwa='Cash'))"});
         },
         texts().unusableAmounts,
         QStringLiteral("the planned transfer of 2031-02-03 from \"Bank\" to \"Cash\" (\"rent\"), its amount: "
                        "not a number but \"much\"")},
        {"category-limit-as-text",
         [](const QString& f) { execute(f, {"UPDATE kategorie SET \"limit\"='dwanaście' WHERE nazwa='Food'"}); },
         texts().unusableAmounts, QStringLiteral("the category \"Food\", its limit: not a number but \"dwanaście\"")},
        {"each-amount-counts-but-not-all-together",
         [](const QString& f) { execute(f, {"UPDATE konta SET bowinien=9e13"}); }, texts().unusableTogether, QString()},
        };
    // Taken once for all cases: a refusal must leave the folder alone, so every later case is held
    // to the same state, and a change made by one would show in those after it too.
    const QByteArray before = bytes(DataFilePath());
    const QStringList filesBefore = daneFiles();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString archive = alteredArchive(c.name, c.change);
        // EXPECT lets the remaining cases run when one archive is wrongly accepted.
        EXPECT_FALSE(restore(archive));
        expectRefused(c.reason, c.detail, before, filesBefore);
    }
}

TEST_F(RestoreTest, SoundArchivesAreRestoredOlderOnesAmongThemAndTheStartBringsThemUpToDate)
{
    const QString schema = QString::fromUtf8(bytes(QStringLiteral(BRIVNA_SOURCE_DIR "/data/schema.sql")));
    ASSERT_FALSE(schema.isEmpty());
    // Here each case replaces the data file and the start then upgrades it, so the next case
    // restores over that upgraded file.
    const struct {
        const char* name;
        std::function<void(const QString&)> change;
    } cases[] =
        {
            {"as-archived", [](const QString&) {}},
            // The first schema version, as the installation shipped it: a
            // two-column version row, none of the objects the upgrade makes, the
            // first definitions of the indexes it makes anew, and the texts,
            // name days and wizard sets the program ships.
            {"first-version",
             [&](const QString& f) {
        // Drops the copy alteredArchive made and builds a new file in its place, so nothing of the
        // household gets into this archive.
        QFile::remove(f);
        std::unique_ptr<Database> db = Database::create(f);
        ASSERT_TRUE(db && db->executeScript(schema));
        ASSERT_TRUE(db->execute({"ATTACH DATABASE ? AS shipped", {DataFilePath()}}));
        // The shipped rows come from the current data file, attached beside the new one. SELECT *
        // matches columns by position, so a shipped table must have the same columns in the same
        // order in schema.sql and in the upgraded file. Both databases hold tables of these names,
        // hence the main and shipped prefixes.
        for (const QString& table : ShippedTables())
            ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO main.%1 SELECT * FROM shipped.%1").arg(table)));
        ASSERT_TRUE(db->execute("DETACH DATABASE shipped"));
        ASSERT_TRUE(db->execute(
            {"INSERT INTO wersjabazy (wersja, dostep) VALUES (1, ?)", {MakeAccessVerifier(QStringLiteral("qeh"))}}));
        // The entry below is booked on account 1, which is this one as long as it is the first
        // account in the new file. Its 19.99 gives the upgrade a total to count.
        ASSERT_TRUE(db->execute("INSERT INTO konta (nazwa, rodzaj, datautworzenia) VALUES ('Old', 1, '1999-01-01')"));
        ASSERT_TRUE(
            db->execute("INSERT INTO transakcje (data, rodzaj, wydatek, kategoria, konto) "
                        "VALUES ('1999-02-03', 2, 19.99, 'a', 1)"));
             }},
            // Opening balances beyond an amount box that Brivna opens and counts
            // (a large mortgage); each, and all together, far inside the totals.
            {"large-opening-balances",
             [](const QString& f) {
        // The refusal test sets 9e13 on every account and expects that to be too much together;
        // 900000000000 is a hundredth of that, on one account only.
        execute(f, {"UPDATE konta SET boma=22785100 WHERE nazwa='Bank'",
                    "UPDATE konta SET bowinien=900000000000 WHERE nazwa='Cash'"});
             }},
      // Entries and a transfer beyond an amount box, as an older version
      // or the sqlite3 tool wrote them: the triggers count them.
        {"amounts-beyond-an-amount-box",
         [](const QString& f) {
        // Ids 1 and 2 are the first entries of SetUp, i=0 with an income and i=1 with an expense,
        // so each update enlarges the column its entry already uses. The triggers are in place
        // while these run and keep the totals in step; otherwise the archive would be refused for
        // differing totals.
        execute(f, {"UPDATE transakcje SET wydatek=10000000 WHERE id=2",
                    "UPDATE transakcje SET przychod=12345678.9 WHERE id=1",
                    "UPDATE wewnetrzne SET kwota=10000000.5 WHERE id=1"});
         }},
        // An earlier definition of a trigger the upgrade owns, and totals that
        // disagree with it: the upgrade makes the trigger anew and counts the
        // totals afresh.
        {"earlier-totals-trigger",
         [](const QString& f) {
        execute(f, {"DROP TRIGGER sumykont_transakcje_delete",
                    "CREATE TRIGGER sumykont_transakcje_delete AFTER DELETE ON transakcje BEGIN "
                    "UPDATE sumykont SET ile=ile-1 WHERE konto=OLD.konto; END",
                    "DELETE FROM transakcje WHERE id=3"});
         }},
        };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString archive = alteredArchive(c.name, c.change);
        ASSERT_TRUE(restore(archive)) << (conversation_.messages.isEmpty()
                                              ? std::string()
                                              : conversation_.messages.back().text.toStdString());
        ASSERT_EQ(conversation_.messages.size(), 1);
        EXPECT_FALSE(conversation_.messages[0].failure);
        EXPECT_TRUE(conversation_.messages[0].text.startsWith(texts().restoreDone));
        // Checked before the start below, which may rewrite the file: the restore itself copies
        // the archive unchanged and leaves the upgrading to the start.
        EXPECT_EQ(bytes(DataFilePath()), bytes(archive));

        // Brivna's start takes it and brings it up to date, totals included.
        ASSERT_TRUE(UpgradeSchemaAndLoadFormats());
        ASSERT_TRUE(SharedDatabase());
        // An empty list means that no kept total differs from a fresh count of the rows, including
        // totals that the upgrade had to build or count anew.
        EXPECT_EQ(KeptTotalsDifferingFromRecount(*SharedDatabase()), std::vector<KeptTotalsGroup>());
        // The next case replaces the data file, which must not be open then.
        CloseDatabase();
    }
}

// The replaced file is kept as it lies on disk, whatever its state: a damaged
// one never stands in the way of a sound archive.
TEST_F(RestoreTest, ASoundArchiveIsRestoredOverADamagedDataFileWhichIsKeptByteForByte)
{
    // Read from the sound archive, as the data file is about to be damaged. A file that doesn't
    // open gives 0, which the ASSERT below stops before it could turn the cut into no cut at all.
    const qint64 pageSize = [&] {
        std::unique_ptr<Database> db = Database::openExisting(archive_);
        return db ? db->scalar("PRAGMA page_size").toLongLong() : 0;
    }();
    ASSERT_GT(pageSize, 0);
    // The damage ranges from one lost leaf, in a file whose header is intact, to a file SQLite no
    // longer knows as a database: its header is the first 100 bytes, and page 1 also holds the
    // schema table.
    const struct {
        const char* name;
        std::function<void(const QString&)> damage;
    } cases[] =
        {
            {"cut-by-a-page", [&](const QString& f) { test::CutFile(f, QFileInfo(f).size() - pageSize); }},
            {"header-zeroed", [](const QString& f) { test::OverwriteInFile(f, 0, QByteArray(100, '\0')); }},
            {"page-one-garbled", [](const QString& f) { test::GarblePage(f, 1); }},
            {"entry-leaf-zeroed",
             [](const QString& f) {
        const std::vector<qint64> leaves = test::TreePages(f, QStringLiteral("transakcje"), QStringLiteral("leaf"));
        ASSERT_FALSE(leaves.empty());
        test::ZeroPage(f, leaves.front());
             }},
            // A change a crashed run left half-written: its journal is kept beside the copy.
            {"crashed-write-left-a-journal",
             [](const QString& f) {
        // The temporary QFile creates an empty journal and closes it at the end of the statement,
        // before the text is written into it.
        ASSERT_TRUE(QFile(f + "-journal").open(QIODevice::WriteOnly));
        test::OverwriteInFile(f + "-journal", 0, "journal of a crashed run");
             }},
      };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The data file is put back sound before each damage, since TreePages must be able to read
        // it. It has to be removed first because QFile::copy doesn't overwrite. The files kept by
        // earlier cases stay in the folder.
        ASSERT_TRUE(QFile::remove(DataFilePath()));
        ASSERT_TRUE(QFile::copy(archive_, DataFilePath()));
        // QFile::copy carries the source's permissions over; the owner needs write access for the
        // damage.
        QFile::setPermissions(DataFilePath(), QFile::ReadOwner | QFile::WriteOwner);
        c.damage(DataFilePath());
        const QByteArray old = bytes(DataFilePath());
        // Empty in the cases that leave no journal, and the check of the kept journal below then
        // expects none or an empty one.
        const QByteArray journal = bytes(DataFilePath() + "-journal");

        ASSERT_TRUE(restore(archive_)) << conversation_.messages.value(0).text.toStdString();
        ASSERT_EQ(conversation_.messages.size(), 1);
        const QStringList lines = conversation_.messages[0].text.split(u'\n');
        ASSERT_EQ(lines.size(), 3);
        EXPECT_EQ(lines[0], texts().restoreDone);
        EXPECT_EQ(lines[2], texts().previousMayGo);
        ASSERT_TRUE(lines[1].startsWith(texts().previousKeptAs));
        // The message shows the path in the platform's own separators; it is turned back to Qt's
        // form so that the folders can be compared and the file opened.
        const QString kept = QDir::fromNativeSeparators(lines[1].mid(texts().previousKeptAs.size()));
        EXPECT_EQ(QFileInfo(kept).absolutePath(), QFileInfo(DataFilePath()).absolutePath());
        EXPECT_EQ(bytes(kept), old);
        EXPECT_EQ(bytes(kept + "-journal"), journal);
        EXPECT_EQ(bytes(DataFilePath()), bytes(archive_));
        // SQLite takes a journal of this name as belonging to the file beside it and may roll it
        // back into that file, so one left here could damage the restored data.
        EXPECT_FALSE(QFileInfo::exists(DataFilePath() + "-journal"));
    }
}

TEST_F(RestoreTest, TheRestoreNamesEachStepAndTicksThroughTheCheck)
{
    // Doesn't use the restore() helper, as the callbacks have to be set between making the command
    // object and running it.
    conversation_.chosenFile = archive_;
    DataFileCommands commands(conversation_, texts());
    QStringList steps;
    QList<int> ticks;
    // Each step opens a count of its own, and a tick is added to the latest one. Ticks therefore
    // have to come after the step they belong to, and the two lists stay equally long.
    commands.onStep = [&](const QString& step) {
        steps << step;
        ticks << 0;
    };
    commands.onProgress = [&] {
        // Calling last() on an empty list is not allowed, so the ASSERT leaves the callback first.
        ASSERT_FALSE(ticks.isEmpty()) << "a tick before the first step";
        ++ticks.last();
    };
    ASSERT_TRUE(commands.Restore());
    EXPECT_EQ(steps, (QStringList{texts().stepCopying, texts().stepChecking, texts().stepKeeping}));
    ASSERT_EQ(ticks.size(), 3);
    // Index 1 is the checking step, as the list of steps above has confirmed.
    EXPECT_GT(ticks[1], 10) << "the check ticks as it goes";
}

TEST_F(RestoreTest, AFileTheUserMayNotReadIsSaidToBeUnreadable)
{
    constexpr uid_t nobody = 65534;
    const bool root = geteuid() == 0;
    const QString archive = alteredArchive("unreadable", [](const QString&) {});
    ASSERT_EQ(chmod(QFile::encodeName(archive).constData(), 0000), 0);
    // QTemporaryDir makes its folder for the owner alone. Opening it lets the other user reach the
    // archive, so that the refusal comes from the file's own mode 0000 and not from the folder.
    ASSERT_EQ(chmod(QFile::encodeName(QFileInfo(archive).absolutePath()).constData(), 0755), 0);
    // Root reads every file: the restore runs as a user, in a program folder of its own.
    const QByteArray program = QFile::encodeName(folder()), dane = QFile::encodeName(DataFolder()),
                     dataFile = QFile::encodeName(DataFilePath());
    if (root) {
        // The unprivileged user gets the program folder, the data folder and the data file, so
        // that only the archive is out of reach.
        for (const QByteArray& path : {program, dane, dataFile})
            ASSERT_EQ(chown(path.constData(), nobody, nobody), 0);
    }
    const QByteArray before = bytes(DataFilePath());
    const QStringList filesBefore = daneFiles();
    {
        // Only the restore runs inside this block; the owners are put back after it, because
        // giving files to another owner takes root again.
        const test::AsUnprivilegedUser nobodyRuns(nobody);
        EXPECT_FALSE(restore(archive));
    }
    if (root) {
        for (const QByteArray& path : {program, dane, dataFile})
            ASSERT_EQ(chown(path.constData(), 0, 0), 0);
    }
    expectRefused(texts().fileUnreadable, QDir::toNativeSeparators(archive), before, filesBefore);
    // A file that can't be read must not be taken for one of the wrong format, which would send
    // the user looking for the wrong cause.
    EXPECT_FALSE(conversation_.messages[0].text.contains(texts().notAnSqliteDatabase));
}

TEST_F(RestoreTest, ARestoreOnAFullDiskSaysSoAndLeavesTheDataFileAndNoTemporaryFile)
{
    const QByteArray before = bytes(DataFilePath());
    const QStringList filesBefore = daneFiles();
    {
        // The archive is as large as the data file it was copied from, so a limit of half that
        // size stops the copy midway. The block ends the limit before the results are checked.
        const test::FileSizeLimit fullDisk(before.size() / 2);
        EXPECT_FALSE(restore(archive_));
    }
    ASSERT_EQ(conversation_.messages.size(), 1);
    const QString message = conversation_.messages[0].text;
    // A full disk is a failure of the restore and no verdict on the archive: another opening text
    // and the Critical icon, which is why expectRefused() doesn't fit here.
    EXPECT_TRUE(message.startsWith(texts().restoreFailed)) << message.toStdString();
    EXPECT_TRUE(message.contains(texts().diskFull)) << message.toStdString();
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(DataFolder())));
    // The user is told the folder that is full, not the name of the temporary copy.
    EXPECT_FALSE(message.contains(QStringLiteral(".partial"))) << message.toStdString();
    EXPECT_EQ(conversation_.messages[0].icon, MessageIcon::Critical);
    EXPECT_EQ(bytes(DataFilePath()), before);
    EXPECT_EQ(daneFiles(), filesBefore);
}

}  // namespace
}  // namespace brivna
