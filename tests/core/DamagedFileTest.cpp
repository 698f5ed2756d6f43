// The connection over a damaged data file: a read that meets a page SQLite
// cannot read says the file is damaged (not an empty list), the program's
// handler hears it once, and from then on nothing more is written into the
// file. Damage is made in the test: a page found through dbstat, zeroed or
// garbled while no connection holds the file.
#include "core/data/Database.h"
#include "tests/support/DamagedFile.h"
#include "tests/support/Failures.h"
#include "tests/support/TestDataFile.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace brivna {
namespace {

using test::DamagePage;
using test::FileBytes;
using test::PageDamage;
using test::TreePages;

class DamagedFileTest : public test::DataFileTest {
protected:
    void SetUp() override
    {
        DataFileTest::SetUp();
        sayDamage();
        addRows();
    }
    void addRows()
    {
        const qint64 cash = addAccount(QStringLiteral("Wallet"), 1, 100);
        addAccount(QStringLiteral("Current"), 2, 2500);
        addCounterparty(QStringLiteral("Grocer"));
        // Entries enough to spread the table and its indexes over many pages.
        const QString description(120, u'x');
        for (int day = 0; day < 400; ++day)
            addEntry("transakcje", QDate(2020, 1, 1).addDays(day), 2, 1 + day, cash, QStringLiteral("a"), 0,
                     description);
    }
    // A sound file with the same rows, connected, for the next case.
    void rebuild()
    {
        CloseDatabase();
        ASSERT_TRUE(QFile::remove(DataFilePath()));
        test::BuildTestDataFile(folder());
        ASSERT_TRUE(ConnectDatabase());
        addRows();
        sayDamage();
    }
    // Counts what the program would say, from now on.
    void sayDamage()
    {
        damageSaid = 0;
        SetDataFileDamagedHandler([this] { ++damageSaid; });
    }

    // Damages a page of a table or index with the connection closed, keeps
    // the file's bytes and connects again.
    void damage(const QString& name, PageDamage how, const QString& pageType = QString())
    {
        CloseDatabase();
        const std::vector<qint64> pages = TreePages(DataFilePath(), name, pageType);
        ASSERT_FALSE(pages.empty()) << name.toStdString();
        DamagePage(DataFilePath(), pages[pages.size() / 2], how);
        damagedBytes = FileBytes(DataFilePath());
        ASSERT_TRUE(ConnectDatabase());
    }
    // Every way the program changes the file fails.
    void expectEveryChangeRefused()
    {
        EXPECT_FALSE(db().execute({"INSERT INTO kontrahent (skrocona) VALUES (?)", {QStringLiteral("Baker")}}));
        EXPECT_FALSE(db().executeScript("UPDATE setup SET notatnik='changed'"));
        Transaction transaction(db());
        EXPECT_FALSE(transaction.active());
        EXPECT_FALSE(transaction.commit());
    }
    qint64 counterparties() { return db().scalar("SELECT COUNT(*) FROM kontrahent").toLongLong(); }

    int damageSaid = 0;
    QByteArray damagedBytes;  // the file as the damage left it
};

TEST_F(DamagedFileTest, AReadThatMeetsDamageSaysSoOnceAndNothingMoreIsWritten)
{
    for (const PageDamage how : {PageDamage::Zeroed, PageDamage::Garbled}) {
        SCOPED_TRACE(how == PageDamage::Zeroed ? "zeroed" : "garbled");
        rebuild();
        damage(QStringLiteral("konta"), how);
        EXPECT_EQ(counterparties(), 1);  // a sound table reads as ever
        EXPECT_FALSE(db().damaged());

        Recordset accounts = db().query("SELECT nazwa FROM konta ORDER BY id");
        for (; !accounts.isEof(); accounts.moveNext()) {
        }
        EXPECT_FALSE(accounts.ok());
        EXPECT_TRUE(accounts.damaged());
        EXPECT_TRUE(db().damaged());
        EXPECT_EQ(TryReadRows(db().query("SELECT nazwa FROM konta"), [](const Recordset& rs) { return rs.value(0); }),
                  std::nullopt);
        EXPECT_FALSE(db().scalar("SELECT SUM(bowinien) FROM konta").isValid());
        EXPECT_EQ(damageSaid, 1);  // once for the connection, not once a statement

        EXPECT_EQ(counterparties(), 1);  // what can be read still is
        expectEveryChangeRefused();
        EXPECT_EQ(counterparties(), 1);
        CloseDatabase();
        EXPECT_EQ(FileBytes(DataFilePath()), damagedBytes);

        ASSERT_TRUE(ConnectDatabase());  // a later connection of the run, as the close's reminder file opens
        EXPECT_TRUE(db().query("SELECT nazwa FROM konta").damaged());
        EXPECT_EQ(damageSaid, 1);  // once a run
    }
}

// Changes made before the damage was met, in the same transaction, are not
// committed into the damaged file.
TEST_F(DamagedFileTest, ATransactionThatMeetsDamageCommitsNothing)
{
    damage(QStringLiteral("konta"), PageDamage::Zeroed);
    {
        Transaction transaction(db());
        ASSERT_TRUE(transaction.active());
        EXPECT_TRUE(db().execute({"INSERT INTO kontrahent (skrocona) VALUES (?)", {QStringLiteral("Baker")}}));
        EXPECT_FALSE(db().query("SELECT nazwa FROM konta").ok());
        EXPECT_FALSE(transaction.commit());
    }
    EXPECT_EQ(damageSaid, 1);
    EXPECT_EQ(counterparties(), 1);
    CloseDatabase();
    EXPECT_EQ(FileBytes(DataFilePath()), damagedBytes);
}

// A statement that fails for another reason (here it is interrupted) is not
// damage: nothing is said and changes go on.
TEST_F(DamagedFileTest, AFailureThatIsNotDamageLeavesTheConnectionWritable)
{
    {
        const test::FailAfterRows failing(db(), 0);
        Recordset rs = db().query("SELECT nazwa FROM konta");
        EXPECT_FALSE(rs.ok());
        EXPECT_FALSE(rs.damaged());
    }
    EXPECT_FALSE(db().query("SELECT nosuchcolumn FROM konta").damaged());
    EXPECT_FALSE(db().damaged());
    EXPECT_EQ(damageSaid, 0);
    EXPECT_TRUE(db().execute({"INSERT INTO kontrahent (skrocona) VALUES (?)", {QStringLiteral("Baker")}}));
    EXPECT_EQ(counterparties(), 2);
}

// The page check reads every page, also those no statement has read yet.
TEST_F(DamagedFileTest, ThePageCheckFindsDamageWhereNoStatementHasLooked)
{
    EXPECT_TRUE(db().checkPages());
    EXPECT_FALSE(db().damaged());
    const struct {
        const char* where;
        const char* name;
        const char* pageType;
        PageDamage how;
    } cases[] = {
        {"a leaf of the entries", "transakcje", "leaf", PageDamage::Garbled},
        {"an inner page of the entries", "transakcje", "internal", PageDamage::Zeroed},
        {"a leaf of an index of the entries", "transakcje_data", "leaf", PageDamage::Zeroed},
        {"the accounts", "konta", "", PageDamage::Garbled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        rebuild();
        damage(QLatin1String(c.name), c.how, QLatin1String(c.pageType));
        EXPECT_FALSE(db().checkPages());
        EXPECT_TRUE(db().damaged());
        EXPECT_EQ(damageSaid, 1);
        expectEveryChangeRefused();
        CloseDatabase();
        EXPECT_EQ(FileBytes(DataFilePath()), damagedBytes);
    }
}

// Opening meets damage where the file's first page is damaged or the file
// is no database at all: the file is refused as damaged, unlike a file of
// another password, and left as it was.
TEST_F(DamagedFileTest, AFileDamagedAtItsStartIsRefusedAsDamaged)
{
    CloseDatabase();
    const QString path = DataFilePath();
    const QByteArray sound = FileBytes(path);
    const auto write = [&](const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    };
    const struct {
        const char* what;
        std::function<void()> make;
        bool damaged;
    } cases[] =
        {
            {"first page garbled",
             [&] {
        write(sound);
        DamagePage(path, 1, PageDamage::Garbled);
             },
             true},
            {"first page zeroed",
             [&] {
        write(sound);
        DamagePage(path, 1, PageDamage::Zeroed);
             },
             true},
      {"not a database at all", [&] { write("this is not a database"); }, true},
      {"a data file of another password",
       [&] {
        QFile::remove(path);
        test::BuildTestDataFile(folder(), QStringLiteral("another password"));
       },
       false},
        };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        const QByteArray before = FileBytes(path);
        bool damaged = !c.damaged;
        EXPECT_FALSE(Database::open(path, DataFilePassword(), nullptr, &damaged));
        EXPECT_EQ(damaged, c.damaged);
        damaged = !c.damaged;
        EXPECT_FALSE(ConnectDatabase(&damaged));
        EXPECT_EQ(damaged, c.damaged);
        EXPECT_EQ(FileBytes(path), before);
    }
    EXPECT_EQ(damageSaid, 0);  // no connection of the program was open to say it
}

// The archive utility opens a file as it stands to mend it (a reindex
// writes into the damaged file): damage does not stop that connection.
TEST_F(DamagedFileTest, AFileOpenedAsItStandsStillTakesTheMending)
{
    damage(QStringLiteral("konta"), PageDamage::Zeroed);
    CloseDatabase();
    std::unique_ptr<Database> mending = Database::openExisting(DataFilePath());
    ASSERT_TRUE(mending);
    EXPECT_TRUE(mending->query("SELECT * FROM konta").damaged());
    EXPECT_TRUE(mending->damaged());
    EXPECT_TRUE(mending->execute({"INSERT INTO kontrahent (skrocona) VALUES (?)", {QStringLiteral("Baker")}}));
    EXPECT_EQ(damageSaid, 0);  // not the program's connection
}

}  // namespace
}  // namespace brivna
