// Devededu run as a black box from a program folder of its own: the
// command-line forms of archive, restore, compact and repair, and the
// refusal while another program holds the data folder's lock.
#include "archive/DevededuTexts.h"
#include "archive/FileSteps.h"
#include "core/data/Database.h"
#include "core/platform/SingleInstance.h"
#include "tests/support/DamagedFile.h"
#include "tests/support/Failures.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestDataFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sys/stat.h>

namespace brivna {
namespace {

using RunResult = test::ProgramRun;

class DevededuRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root_.isValid());
        program_ = root_.filePath(QStringLiteral("program"));
        test::BuildTestDataFile(program_);
        ASSERT_TRUE(QFile::copy(QStringLiteral(BRIVNA_BIN_DIR "/dane/devededu"), dane(QStringLiteral("devededu"))));
        addRows(QStringLiteral("Cash"), 3);
    }

    QString dane(const QString& name) const { return program_ + QStringLiteral("/dane/") + name; }
    QString dataFile() const { return dane(QStringLiteral("fendro.fns")); }
    QString outside(const QString& name) const { return root_.filePath(name); }
    QString root() const { return root_.path(); }
    const DevededuTexts& texts() const { return DevededuTextsFor(2); }

    RunResult run(const QStringList& arguments) const
    {
        return test::RunProgram(dane(QStringLiteral("devededu")), arguments,
                                test::ProgramEnvironment(root_.path(), root_.path()));
    }

    // An account with entries of the expense category "a", written straight
    // into a data file as the program would (the category made once).
    static void addRowsTo(const QString& file, const QString& account, int entries)
    {
        std::unique_ptr<Database> db = Database::open(file, QStringLiteral("qeh"));
        ASSERT_TRUE(db);
        Transaction transaction(*db);
        ASSERT_TRUE(
            db->execute({"INSERT INTO kategorie (identyfikator, kategoria, nazwa, rodzaj) "
                         "SELECT 'a', 'Food', 'Food', 2 "
                         "WHERE NOT EXISTS (SELECT 1 FROM kategorie WHERE rodzaj=2 AND identyfikator='a')",
                         {}}));
        ASSERT_TRUE(
            db->execute({"INSERT INTO konta (nazwa, rodzaj, datautworzenia) VALUES (?, 1, '2000-01-01')", {account}}));
        const qint64 id = db->lastInsertId();
        for (int i = 0; i < entries; ++i)
            ASSERT_TRUE(
                db->execute({"INSERT INTO transakcje (data, rodzaj, wydatek, opis, kategoria, konto, kontrahent) "
                             "VALUES ('2020-01-02', 2, ?, ?, 'a', ?, 0)",
                             {10.25 + i, QStringLiteral("entry %1 %2").arg(i).arg(QString(200, u'x')), id}}));
        ASSERT_TRUE(transaction.commit());
    }
    void addRows(const QString& account, int entries) const { addRowsTo(dataFile(), account, entries); }

    // The rows that matter, as one text: accounts and entries.
    static QString contents(const QString& file)
    {
        std::unique_ptr<Database> db = Database::open(file, QStringLiteral("qeh"));
        if (!db)
            return QStringLiteral("<not a data file>");
        QStringList rows;
        for (Recordset rs = db->query("SELECT id, nazwa FROM konta ORDER BY id"); !rs.isEof(); rs.moveNext())
            rows << rs.text(QStringLiteral("id")) + u' ' + rs.text(QStringLiteral("nazwa"));
        for (Recordset rs = db->query("SELECT id, wydatek, opis FROM transakcje ORDER BY id"); !rs.isEof();
             rs.moveNext())
            rows << rs.text(QStringLiteral("id")) + u' ' + rs.text(QStringLiteral("wydatek")) + u' '
                        + rs.text(QStringLiteral("opis")).left(12);
        return rows.join(u'\n');
    }
    static QByteArray bytes(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList daneFiles() const
    {
        return QDir(program_ + QStringLiteral("/dane")).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    static QStringList problemsOf(const QString& file)
    {
        std::unique_ptr<Database> db = Database::openExisting(file);
        if (!db)
            return {QStringLiteral("cannot open")};
        QStringList problems;
        for (Recordset rs = db->query("PRAGMA integrity_check"); !rs.isEof(); rs.moveNext())
            if (rs.value(0).toString() != QLatin1String("ok"))
                problems << rs.value(0).toString();
        return problems;
    }

    QString program_;

private:
    QTemporaryDir root_;
};

TEST_F(DevededuRunTest, AnArchiveGetsTheExtensionUnlessItsNameEndsInItInAnyLetterCase)
{
    const struct {
        const char* chosen;
        const char* stored;
    } cases[] = {
        {"copy", "copy.fns"},       {"upper.FNS", "upper.FNS"},     {"longer.fnsx", "longer.fnsx.fns"},
        {"plain.fns", "plain.fns"}, {"two words", "two words.fns"},
    };
    for (const auto& c : cases) {
        const RunResult archived = run({QStringLiteral("--archive"), outside(QLatin1String(c.chosen))});
        EXPECT_EQ(archived.status, 0) << c.chosen << archived.err.toStdString();
        EXPECT_TRUE(archived.out.contains(texts().archiveDone)) << c.chosen;
        EXPECT_EQ(contents(outside(QLatin1String(c.stored))), contents(dataFile())) << c.chosen;
    }
    // Nothing but the archives was written, and no temporary file was left.
    EXPECT_EQ(QDir(outside(QString())).entryList({QStringLiteral("*partial*")}, QDir::Files | QDir::Hidden),
              QStringList());
    EXPECT_FALSE(QFileInfo::exists(outside(QStringLiteral("upper.FNS.fns"))));
}

// On the command line a folder is named as often as a file: the archive
// goes into it under the name the window offers, never beside it.
TEST_F(DevededuRunTest, AnArchiveIntoAFolderGoesIntoItUnderTheNameTheWindowOffers)
{
    ASSERT_TRUE(QDir(root()).mkdir(QStringLiteral("backups")));
    const RunResult archived = run({QStringLiteral("--archive"), outside(QStringLiteral("backups"))});
    EXPECT_EQ(archived.status, 0) << archived.err.toStdString();
    EXPECT_TRUE(archived.out.contains(texts().archiveDone));
    const QStringList written = QDir(outside(QStringLiteral("backups")))
                                    .entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(written.size(), 1) << written.join(u' ').toStdString();
    EXPECT_TRUE(written[0].startsWith(texts().archivePrefix) && written[0].endsWith(QLatin1String(".fns")))
        << written[0].toStdString();
    EXPECT_EQ(contents(outside(QStringLiteral("backups/") + written[0])), contents(dataFile()));
    EXPECT_FALSE(QFileInfo::exists(outside(QStringLiteral("backups.fns"))));
}

// No data file, or a folder in its place: each command says so, with the
// data file's path, and leaves everything as it was; Restore does not blame
// the chosen archive. (A restore where no data file is makes one.)
TEST_F(DevededuRunTest, AMissingDataFileOrAFolderInItsPlaceIsSaidWithTheDataFilesPath)
{
    const QString archive = outside(QStringLiteral("sound.fns"));
    ASSERT_TRUE(QFile::copy(dataFile(), archive));
    ASSERT_TRUE(QFile::remove(dataFile()));
    const QStringList restore{QStringLiteral("--restore"), archive};
    const struct {
        QStringList arguments;
        QString failed;
        bool folder;
    } cases[] = {
        {{QStringLiteral("--repair")}, texts().repairFailed, false},
        {{QStringLiteral("--archive"), outside(QStringLiteral("copy"))}, texts().archiveFailed, false},
        {{QStringLiteral("--compact")}, texts().compactFailed, false},
        {{QStringLiteral("--repair")}, texts().repairFailed, true},
        {{QStringLiteral("--archive"), outside(QStringLiteral("copy"))}, texts().archiveFailed, true},
        {{QStringLiteral("--compact")}, texts().compactFailed, true},
        {restore, texts().restoreFailed, true},
    };
    for (const auto& c : cases) {
        const std::string name = c.arguments.join(u' ').toStdString() + (c.folder ? " (a folder)" : " (missing)");
        if (c.folder) {
            ASSERT_TRUE(QDir().mkpath(dataFile()));
        }
        const RunResult ran = run(c.arguments);
        EXPECT_EQ(ran.status, 1) << name;
        const QString said = c.failed + u'\n' + QDir::toNativeSeparators(dataFile()) + u'\n'
                             + (c.folder ? texts().notARegularFile : texts().fileMissing);
        EXPECT_TRUE(ran.err.contains(said)) << name << "\n" << ran.err.toStdString();
        EXPECT_FALSE(ran.err.contains(QDir::toNativeSeparators(archive))) << name;
        EXPECT_EQ(QFileInfo(dataFile()).isDir(), c.folder) << name;
        EXPECT_FALSE(QFileInfo::exists(outside(QStringLiteral("copy.fns")))) << name;
        EXPECT_EQ(daneFiles(), QStringList{QStringLiteral("devededu")}) << name;
        if (c.folder) {
            ASSERT_TRUE(QDir(dataFile()).removeRecursively());
        }
    }
    // Where no data file is, the restore makes one.
    EXPECT_EQ(run(restore).status, 0);
    EXPECT_EQ(contents(dataFile()), contents(archive));
}

TEST_F(DevededuRunTest, ArchiveThenRestoreBringsBackTheDataAndKeepsTheReplacedFileAside)
{
    const QString archive = outside(QStringLiteral("backup.fns"));
    ASSERT_EQ(run({QStringLiteral("--archive"), archive}).status, 0);
    const QString archived = contents(dataFile());

    addRows(QStringLiteral("Later"), 2);
    const QString later = contents(dataFile());
    ASSERT_NE(later, archived);

    const RunResult restored = run({QStringLiteral("--restore"), archive});
    EXPECT_EQ(restored.status, 0) << restored.err.toStdString();
    EXPECT_TRUE(restored.out.contains(texts().restoreDone));
    // Every question was answered Yes on the way.
    EXPECT_TRUE(restored.out.contains(texts().restoreFirstQuestion));
    EXPECT_TRUE(restored.out.contains(texts().restoreSecondQuestion));
    EXPECT_EQ(contents(dataFile()), archived);
    EXPECT_EQ(QFileInfo(dataFile()).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());

    const QStringList kept =
        QDir(program_ + QStringLiteral("/dane")).entryList({QStringLiteral("fendro-before-restore-*.fns")});
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(contents(dane(kept.first())), later);
    EXPECT_TRUE(restored.out.contains(kept.first()));
}

TEST_F(DevededuRunTest, ARestoreOfAnythingButASoundDataFileIsRefusedWithItsReasonAndTheDataFileStaysAsItWas)
{
    const QString archive = outside(QStringLiteral("sound.fns"));
    ASSERT_EQ(run({QStringLiteral("--archive"), archive}).status, 0);

    QFile text(outside(QStringLiteral("text.fns")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Not a database at all, only words.\n");
    text.close();
    {
        std::unique_ptr<Database> other = Database::create(outside(QStringLiteral("other.fns")));
        ASSERT_TRUE(other && other->execute("CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT)"));
        ASSERT_TRUE(other->execute("INSERT INTO notes (body) VALUES ('hello')"));
    }
    QFile truncated(outside(QStringLiteral("truncated.fns")));
    ASSERT_TRUE(truncated.open(QIODevice::WriteOnly));
    const QByteArray whole = bytes(archive);
    truncated.write(whole.left(whole.size() / 2));
    truncated.close();
    const QString otherPassword = outside(QStringLiteral("password/program"));
    test::BuildTestDataFile(otherPassword, QStringLiteral("another"));
    ASSERT_TRUE(QDir().mkpath(outside(QStringLiteral("folder.fns"))));

    const struct {
        QString chosen;
        QString reason;
    } cases[] = {
        {text.fileName(), texts().notAnSqliteDatabase},
        {outside(QStringLiteral("other.fns")), texts().noDataBase},
        {truncated.fileName(), texts().fileDamaged},
        {otherPassword + QStringLiteral("/dane/fendro.fns"), texts().otherPassword},
        {outside(QStringLiteral("missing.fns")), texts().fileMissing},
        {outside(QStringLiteral("folder.fns")), texts().notARegularFile},
    };
    const QByteArray before = bytes(dataFile());
    const QStringList filesBefore = daneFiles();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        const RunResult refused = run({QStringLiteral("--restore"), c.chosen});
        // One message on the error output: why, and that nothing was changed.
        EXPECT_EQ(refused.status, 1);
        EXPECT_TRUE(refused.err.startsWith(texts().restoreRefused)) << refused.err.toStdString();
        EXPECT_TRUE(refused.err.contains(c.reason)) << refused.err.toStdString();
        EXPECT_TRUE(refused.err.contains(QDir::toNativeSeparators(c.chosen)));
        EXPECT_FALSE(refused.out.contains(texts().restoreDone));
        EXPECT_EQ(bytes(dataFile()), before);
        EXPECT_EQ(daneFiles(), filesBefore);
    }
}

// A pipe gives no end of file while a writer may come: the restore refuses it
// at once instead of waiting on it for ever with the data folder locked.
TEST_F(DevededuRunTest, ARestoreFromANamedPipeIsRefusedAtOnceAndReleasesTheLock)
{
    const QString pipe = outside(QStringLiteral("pipe.fns"));
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QByteArray before = bytes(dataFile());

    const RunResult refused = run({QStringLiteral("--restore"), pipe});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.contains(texts().notARegularFile)) << refused.err.toStdString();
    EXPECT_EQ(bytes(dataFile()), before);
    EXPECT_EQ(run({QStringLiteral("--compact")}).status, 0);
}

// The data file may be a link to a file kept elsewhere: each command that
// replaces it replaces the file it points to, and the link stays.
TEST_F(DevededuRunTest, ADataFileThatIsALinkStaysALinkToTheFileThatTheCommandReplaced)
{
    addRows(QStringLiteral("Bulk"), 300);
    const QString archive = outside(QStringLiteral("linked-archive.fns"));
    ASSERT_EQ(run({QStringLiteral("--archive"), archive}).status, 0);
    const QString archived = contents(dataFile());
    ASSERT_TRUE(QDir().mkpath(outside(QStringLiteral("kept"))));
    const QString real = outside(QStringLiteral("kept/money.fns"));
    ASSERT_TRUE(QFile::rename(dataFile(), real));
    // A relative link, as a user makes it.
    ASSERT_TRUE(QFile::link(QStringLiteral("../../kept/money.fns"), dataFile()));
    ASSERT_EQ(contents(dataFile()), archived);
    const auto inodeOf = [](const QString& file) {
        struct stat status {};
        return stat(QFile::encodeName(file).constData(), &status) == 0 ? status.st_ino : ino_t(0);
    };

    const struct {
        const char* command;
        std::function<void()> before;
        std::function<void()> after;
    } cases[] =
        {
            {"compact",
             [&] {
        std::unique_ptr<Database> db = Database::open(real, QStringLiteral("qeh"));
        ASSERT_TRUE(db && db->execute("DELETE FROM transakcje WHERE id > 100"));
             },
             [&] {
        EXPECT_TRUE(problemsOf(real).isEmpty());
            }},
      {"restore", [&] { addRowsTo(real, QStringLiteral("Later"), 5); }, [&] { EXPECT_EQ(contents(real), archived); }},
      {"repair",
       [&] { test::ZeroPage(real, test::TreePages(real, QStringLiteral("transakcje"), QStringLiteral("leaf"))[1]); },
       [&] { EXPECT_TRUE(problemsOf(real).isEmpty()); }},
      };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        c.before();
        const ino_t inodeBefore = inodeOf(real);
        QStringList arguments{QStringLiteral("--") + QLatin1String(c.command)};
        if (QLatin1String(c.command) == QLatin1String("restore"))
            arguments << archive;
        const RunResult done = run(arguments);
        EXPECT_EQ(done.status, 0) << done.err.toStdString();
        EXPECT_TRUE(QFileInfo(dataFile()).isSymLink());
        EXPECT_EQ(QFileInfo(dataFile()).symLinkTarget(), real);
        EXPECT_NE(inodeOf(real), inodeBefore);  // replaced, not written over
        c.after();
        EXPECT_EQ(QDir(outside(QStringLiteral("kept"))).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("money.fns")});
    }
}

// What killed runs left of their temporary files goes at the next run: the
// data folder's, and beside an archive those that stood for it. Nothing else.
TEST_F(DevededuRunTest, TheNextRunRemovesTheTemporaryFilesThatKilledRunsLeftAndNothingElse)
{
    const QString archive = outside(QStringLiteral("weekly.fns"));
    QStringList killed;
    for (const QString& place : {dataFile(), dane(QStringLiteral("fendro-before-restore-2024-05-01-101010.fns")),
                                 archive, outside(QStringLiteral("other.fns"))}) {
        TemporaryFileBeside temporary(place);
        ASSERT_TRUE(temporary.isValid());
        killed << temporary.path();
        temporary.keep();
    }
    // The engine's journal beside a temporary file it was writing.
    QFile journal(killed[0] + QStringLiteral("-journal"));
    ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
    journal.close();
    const QStringList users{
        dane(QStringLiteral(".fendro.fns.partial")),
        dane(QStringLiteral("fendro.fns.Ab12Cd.partial")),
        dane(QStringLiteral(".fendro.fns.Ab12Cd.partial.old")),
        dane(QStringLiteral(".fendro.fns.Ab-2Cd.partial")),
        dane(QStringLiteral(".fendro.fns.Ab12Cd.partial-notes")),
        dane(QStringLiteral("notes.txt")),
        // A journal beside the file a temporary one stood for, though that
        // temporary file is no second name of it: no replacement was cut short.
        dane(QStringLiteral("fendro-before-restore-2024-05-01-101010.fns-journal")),
    };
    for (const QString& file : users) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    ASSERT_EQ(run({QStringLiteral("--archive"), archive}).status, 0);
    const QStringList removed = killed.mid(0, 3) << journal.fileName();
    for (const QString& file : removed)
        EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString();
    // Beside another archive, a temporary file may be another run's.
    EXPECT_TRUE(QFileInfo::exists(killed[3]));
    for (const QString& file : users)
        EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
}

// A disk that takes no more is named as such, not by a temporary file's name.
TEST_F(DevededuRunTest, ACommandThatFindsTheDiskFullSaysSoAndLeavesTheDataFileAsItWas)
{
    addRows(QStringLiteral("Bulk"), 300);
    const QString archive = outside(QStringLiteral("before-full.fns"));
    ASSERT_EQ(run({QStringLiteral("--archive"), archive}).status, 0);
    const QByteArray before = bytes(dataFile());
    const QStringList filesBefore = daneFiles();
    const struct {
        QStringList arguments;
        QString failed;
    } cases[] = {
        {{QStringLiteral("--archive"), outside(QStringLiteral("onto-full.fns"))}, texts().archiveFailed},
        {{QStringLiteral("--restore"), archive}, texts().restoreFailed},
        {{QStringLiteral("--compact")}, texts().compactFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        RunResult full;
        {
            // The program runs under the limit it inherits.
            const test::FileSizeLimit fullDisk(before.size() / 2);
            full = run(c.arguments);
        }
        EXPECT_EQ(full.status, 1);
        EXPECT_TRUE(full.err.contains(c.failed)) << full.err.toStdString();
        EXPECT_TRUE(full.err.contains(texts().diskFull)) << full.err.toStdString();
        EXPECT_FALSE(full.err.contains(QStringLiteral("partial"))) << full.err.toStdString();
        EXPECT_EQ(bytes(dataFile()), before);
        EXPECT_EQ(daneFiles(), filesBefore);
    }
    EXPECT_FALSE(QFileInfo::exists(outside(QStringLiteral("onto-full.fns"))));
    EXPECT_EQ(QDir(outside(QString())).entryList({QStringLiteral("*partial*")}, QDir::Files | QDir::Hidden),
              QStringList());
}

TEST_F(DevededuRunTest, AnArchiveOntoTheDataFileItselfIsRefusedWithTheReason)
{
    const QByteArray before = bytes(dataFile());
    for (const QString& target : {dataFile(), dane(QStringLiteral("fendro"))}) {
        const RunResult refused = run({QStringLiteral("--archive"), target});
        EXPECT_EQ(refused.status, 1);
        EXPECT_TRUE(refused.err.contains(texts().archiveOntoDataFile)) << refused.err.toStdString();
        EXPECT_EQ(bytes(dataFile()), before);
    }
}

// "fendro1.fns" is a name a user may well give the copy of the data file
// kept beside it: compaction writes under a temporary name of its own and
// leaves every file it did not make as it was.
TEST_F(DevededuRunTest, CompactLeavesTheUsersFilesBesideTheDataFileAsTheyWereAndKeepsEveryRow)
{
    addRows(QStringLiteral("Bulk"), 400);
    {
        std::unique_ptr<Database> db = Database::open(dataFile(), QStringLiteral("qeh"));
        ASSERT_TRUE(db && db->execute("DELETE FROM transakcje WHERE id > 10"));
    }
    // A copy of the data file and the journal of a change left in it.
    ASSERT_TRUE(QFile::copy(dataFile(), dane(QStringLiteral("fendro1.fns"))));
    QFile journal(dane(QStringLiteral("fendro1.fns-journal")));
    ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
    journal.write(QByteArray(3000, '\x17'));
    journal.close();
    std::map<QString, QByteArray> users;
    for (const QString& name : {QStringLiteral("fendro1.fns"), QStringLiteral("fendro1.fns-journal")})
        users[name] = bytes(dane(name));
    const QStringList filesBefore = daneFiles();
    const QString before = contents(dataFile());
    const qint64 sizeBefore = QFileInfo(dataFile()).size();

    const RunResult compacted = run({QStringLiteral("--compact")});
    EXPECT_EQ(compacted.status, 0) << compacted.err.toStdString();
    EXPECT_TRUE(compacted.out.contains(texts().compactDone));
    EXPECT_EQ(contents(dataFile()), before);
    EXPECT_LT(QFileInfo(dataFile()).size(), sizeBefore);
    EXPECT_TRUE(problemsOf(dataFile()).isEmpty());
    EXPECT_EQ(QFileInfo(dataFile()).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    for (const auto& [name, content] : users)
        EXPECT_EQ(bytes(dane(name)), content) << name.toStdString();
    // No temporary file stays behind.
    EXPECT_EQ(daneFiles(), filesBefore);
}

TEST_F(DevededuRunTest, ADamagedPageIsReportedAndWhatCanBeReadIsSavedIntoASoundFile)
{
    addRows(QStringLiteral("Bulk"), 600);
    // A leaf page of the entries in the middle of their tree, overwritten.
    qint64 page = 0, pageSize = 0;
    {
        std::unique_ptr<Database> db = Database::open(dataFile(), QStringLiteral("qeh"));
        ASSERT_TRUE(db);
        pageSize = db->scalar("PRAGMA page_size").toLongLong();
        std::vector<qint64> leaves;
        for (Recordset rs =
                 db->query("SELECT pageno FROM dbstat WHERE name='transakcje' AND pagetype='leaf' ORDER BY path");
             !rs.isEof(); rs.moveNext())
            leaves.push_back(rs.value(0).toLongLong());
        ASSERT_GT(leaves.size(), 10u);
        page = leaves[leaves.size() / 2];
    }
    QFile file(dataFile());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek((page - 1) * pageSize));
    file.write(QByteArray(int(pageSize), '\x5a'));
    file.close();
    ASSERT_FALSE(problemsOf(dataFile()).isEmpty());

    const RunResult repaired = run({QStringLiteral("--repair")});
    EXPECT_EQ(repaired.status, 0) << repaired.err.toStdString();
    EXPECT_TRUE(repaired.out.contains(texts().repairDone));
    EXPECT_TRUE(repaired.out.contains(texts().damageFound));
    EXPECT_TRUE(repaired.out.contains(texts().rowsRecovered));
    EXPECT_TRUE(problemsOf(dataFile()).isEmpty());

    // The program opens the mended file; rows on both sides of the damage
    // are kept, and those of the damaged page are rebuilt from the indexes.
    std::unique_ptr<Database> db = Database::open(dataFile(), QStringLiteral("qeh"));
    ASSERT_TRUE(db);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM transakcje").toLongLong(), 603);
    EXPECT_EQ(db->scalar("SELECT MIN(id) FROM transakcje").toLongLong(), 1);
    EXPECT_EQ(db->scalar("SELECT MAX(id) FROM transakcje").toLongLong(), 603);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM konta").toLongLong(), 2);
    db.reset();
    const QStringList kept =
        QDir(program_ + QStringLiteral("/dane")).entryList({QStringLiteral("fendro-damaged-*.fns")});
    ASSERT_EQ(kept.size(), 1);
    EXPECT_FALSE(problemsOf(dane(kept.first())).isEmpty());

    // A sound file is only checked.
    const QByteArray mended = bytes(dataFile());
    const RunResult again = run({QStringLiteral("--repair")});
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.out.trimmed(), texts().repairDone);
}

// A damaged data file (a leaf whose cells do not add up, which a copy would
// take over without a word; an amount with a bit flipped, which only the
// integrity check finds) is neither archived nor compacted from the command
// line: both refuse in the household's words and send the user to the
// command line's repair, not to a button it does not have; the data file,
// its folder and the archive's folder stay as they were.
TEST_F(DevededuRunTest, ArchiveAndCompactOfADamagedDataFileAreRefusedAndSendTheUserToRepair)
{
    addRows(QStringLiteral("Bulk"), 600);
    const QByteArray sound = bytes(dataFile());
    const std::vector<qint64> leaves =
        test::TreePages(dataFile(), QStringLiteral("transakcje"), QStringLiteral("leaf"));
    ASSERT_GT(leaves.size(), 2u);
    const qint64 leaf = leaves[leaves.size() / 2];
    const struct {
        const char* what;
        std::function<void()> damage;
    } cases[] =
        {
            {"a cell count one too low",
             [&] { test::SetCellCount(dataFile(), leaf, test::CellCount(dataFile(), leaf) - 1); }},
            {"a bit flipped in an amount",
             [&] {
        // The expense, the fifth column of an entry.
        const test::StoredValue expense = test::ValueInCell(dataFile(), leaf, 1, 4);
        test::FlipBitsInPage(dataFile(), leaf, expense.at + 2, 0x10);
             }},
    };
    for (const auto& c : cases) {
        {
            QFile file(dataFile());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(file.write(sound), sound.size());
        }
        c.damage();
        const QByteArray before = bytes(dataFile());
        ASSERT_NE(before, sound);
        const QStringList filesBefore = daneFiles();
        const QString archives = outside(QStringLiteral("archives"));
        ASSERT_TRUE(QDir().mkpath(archives));
        const QString archive = archives + QStringLiteral("/copy.fns");
        for (const QStringList& arguments :
             {QStringList{QStringLiteral("--archive"), archive}, QStringList{QStringLiteral("--compact")}}) {
            SCOPED_TRACE(std::string(c.what) + ", " + arguments.first().toStdString());
            const RunResult refused = run(arguments);
            EXPECT_EQ(refused.status, 1);
            EXPECT_TRUE(refused.err.contains(texts().repairFirstCommandLine)) << refused.err.toStdString();
            EXPECT_TRUE(refused.err.contains(QStringLiteral("devededu --repair"))) << refused.err.toStdString();
            EXPECT_FALSE(refused.err.contains(QStringLiteral("button"))) << refused.err.toStdString();
            EXPECT_EQ(refused.out.trimmed(), QString()) << refused.out.toStdString();
            EXPECT_EQ(bytes(dataFile()), before);
            EXPECT_EQ(daneFiles(), filesBefore);
            EXPECT_EQ(QDir(archives).entryList(QDir::Files | QDir::Hidden), QStringList());
        }
    }
}

TEST_F(DevededuRunTest, NothingIsDoneWhileAnotherLiveProgramHoldsTheDataFolderLock)
{
    QLockFile brivna(dane(QStringLiteral("fendro.lock")));
    ASSERT_TRUE(brivna.tryLock(0));
    const QByteArray before = bytes(dataFile());
    const QString archive = outside(QStringLiteral("while-running.fns"));
    for (const QStringList& arguments :
         {QStringList{QStringLiteral("--compact")}, QStringList{QStringLiteral("--repair")},
          QStringList{QStringLiteral("--archive"), archive}, QStringList{QStringLiteral("--restore"), archive}}) {
        const RunResult refused = run(arguments);
        EXPECT_EQ(refused.status, 1) << arguments.join(u' ').toStdString();
        EXPECT_TRUE(refused.err.contains(texts().otherProgramRunning)) << refused.err.toStdString();
        EXPECT_TRUE(refused.err.contains(QDir::toNativeSeparators(dane(QStringLiteral("fendro.lock")))));
    }
    EXPECT_EQ(bytes(dataFile()), before);
    EXPECT_FALSE(QFileInfo::exists(archive));

    // Once it has gone, the command runs.
    brivna.unlock();
    EXPECT_EQ(run({QStringLiteral("--archive"), archive}).status, 0);
}

// Brivna's main window, which answers on its channel, is named as the holder.
TEST_F(DevededuRunTest, WhileBrivnasMainWindowRunsTheRefusalAsksToTurnItOff)
{
    const QByteArray previousRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", root().toLocal8Bit());
    {
        RunningInstance brivna(dane(QStringLiteral("fendro.lock")));
        ASSERT_EQ(brivna.claim(QString(), std::chrono::milliseconds(0)), RunningInstance::Claim::Alone);
        ASSERT_TRUE(brivna.listen(QStringLiteral("Tallowby"), [] {}));
        const RunResult refused = run({QStringLiteral("--compact")});
        EXPECT_EQ(refused.status, 1);
        EXPECT_TRUE(refused.err.startsWith(texts().mainProgramRunning + u'\n')) << refused.err.toStdString();
    }
    qputenv("XDG_RUNTIME_DIR", previousRuntime);
}

// A crash between making the lock and writing its owner leaves it empty:
// once it is old, the next command takes it over.
TEST_F(DevededuRunTest, AnOldEmptyLockLeftByACrashKeepsNobodyOut)
{
    const QString lock = dane(QStringLiteral("fendro.lock"));
    QFile empty(lock);
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    ASSERT_NO_FATAL_FAILURE(test::BackdateFile(lock, std::chrono::minutes(1)));
    const QString archive = outside(QStringLiteral("after-a-crash.fns"));
    const RunResult archived = run({QStringLiteral("--archive"), archive});
    EXPECT_EQ(archived.status, 0) << archived.err.toStdString();
    EXPECT_EQ(contents(archive), contents(dataFile()));
    EXPECT_FALSE(QFileInfo::exists(lock));
}

TEST_F(DevededuRunTest, HelpPrintsTheUsageAndAWrongCommandLineIsAUsageError)
{
    const RunResult help = run({QStringLiteral("--help")});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("usage: devededu"))) << help.out.toStdString();
    EXPECT_TRUE(help.err.isEmpty());

    for (const QStringList& arguments : {QStringList{QStringLiteral("--archive")}, QStringList{QStringLiteral("--fix")},
                                         QStringList{QStringLiteral("--compact"), QStringLiteral("extra")}}) {
        const RunResult wrong = run(arguments);
        EXPECT_EQ(wrong.status, 2);
        EXPECT_TRUE(wrong.err.contains(QStringLiteral("usage")));
    }
}

}  // namespace
}  // namespace brivna
