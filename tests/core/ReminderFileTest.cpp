// The reminder export file dane/cont.rmd, byte for byte.
#include "core/data/SchemaUpgrade.h"
#include "core/platform/ReminderFile.h"
#include "tests/support/Failures.h"
#include "tests/support/TestDataFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

namespace brivna {
namespace {

// The schema is upgraded, the name days are emptied and today is fixed at 2024-05-17, so a test
// can spell out the expected bytes in full.
class ReminderFileTest : public test::DataFileTest {
protected:
    void SetUp() override
    {
        DataFileTest::SetUp();
        test::PinToday(today);
        ASSERT_TRUE(UpgradeSchemaAndLoadFormats());
        // Any rows left here for the pinned day would add names to the first line of the file.
        ASSERT_TRUE(db().execute("DELETE FROM imieniny"));
    }
    QByteArray written()
    {
        QFile file(QDir(folder()).filePath(QStringLiteral("dane/cont.rmd")));
        // A file that cannot be opened gives a text of its own, so a missing file is not mistaken
        // for an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
    }
    // A date as the file writes it with the English edition's "dd-mmm".
    static QByteArray day(const QDate& date)
    {
        // Qt writes the short month name for capital MMM, while lower-case mm would mean minutes.
        // 16 May 2024 becomes "16-May".
        return QLocale::c().toString(date, QStringLiteral("dd-MMM")).toLatin1();
    }

    // A member is built before SetUp runs, so the locale already holds during the upgrade.
    test::ScopedLocale locale{QLocale::c()};
    const QDate today{2024, 5, 17};
};

// The name days and the first name each keep their line even when empty, so the items start on the
// third line.
TEST_F(ReminderFileTest, WithNothingDueTheFileHoldsTwoLines)
{
    const qint64 account = addAccount(QStringLiteral("Cash"), 1);
    addCategory(1, QStringLiteral("a"), QStringLiteral("Salary"));
    addEntry("zaplanowane", today.addDays(1), 1, 100, account);  // due tomorrow: not yet
    addEntry("transakcje", today, 1, 100, account);              // done, not planned
    WriteReminderFile();
    EXPECT_EQ(written(), QByteArray("\r\n\r\n"));

    CloseDatabase();  // a data file that cannot be read gives the same two lines
    QFile::rename(DataFilePath(), DataFilePath() + QStringLiteral(".away"));
    // The first call's file has to go, or its identical two lines would satisfy the second check.
    QFile::remove(QDir(folder()).filePath(QStringLiteral("dane/cont.rmd")));
    WriteReminderFile();
    EXPECT_EQ(written(), QByteArray("\r\n\r\n"));
}

TEST_F(ReminderFileTest, NameDaysFirstNameAndDueItemsInTheirOrdersInWindows1250)
{
    ASSERT_TRUE(db().execute({"INSERT INTO imieniny (dzien, miesiac, imiona) VALUES (?, ?, ?)",
                              {today.day(), today.month(), QStringLiteral("Łucja, Zoë")}}));
    ASSERT_TRUE(db().execute({"INSERT INTO setup (imie) VALUES (?)", {QStringLiteral("Ёлка Jan")}}));
    const qint64 cash = addAccount(QStringLiteral("Cash"), 1);
    const qint64 bank = addAccount(QStringLiteral("Bank Śląski"), 2);
    addCategory(1, QStringLiteral("a"), QStringLiteral("Salary"));
    addCategory(2, QStringLiteral("a"), QStringLiteral("Food"));
    const qint64 shop = addCounterparty(QStringLiteral("Shop"));
    const QDate yesterday = today.addDays(-1);

    addEntry("zaplanowane", yesterday, 1, 100, cash, QStringLiteral("a"), 0, QStringLiteral("pay"));
    // CR LF ends a record and the byte of ® (AE) separates fields, so each of these characters in
    // a text becomes a space: "two\r\nlines®" is written as "two  lines ", with two spaces in the
    // middle.
    addEntry("zaplanowane", yesterday, 2, 50, bank, QStringLiteral("a"), shop, QStringLiteral("two\r\nlines®"));
    // The thousands are set off by a space, giving "1 234.50"; a smaller amount keeps that space
    // in front, as in " 50.00". The euro sign is the single byte 80.
    addEntry("zaplanowane", today, 2, 1234.5, cash, QStringLiteral("a"), 0, QStringLiteral("5 €"));
    addEntry("zaplanowane", today.addDays(1), 1, 9, cash);                // not due
    addEntry("zaplanowane", yesterday, 2, 9, 999);                        // account gone: left out
    addEntry("zaplanowane", yesterday, 2, 9, cash, QStringLiteral("z"));  // category gone: left out
    // Items long overdue are still listed, and the file shows no year: this one appears as
    // "03-Feb".
    addTransfer("zaplanowanewewnetrzne", QDate(2001, 2, 3), 20, cash, bank, QStringLiteral("first"));
    addTransfer("zaplanowanewewnetrzne", QDate(2001, 2, 5), 30.25, bank, cash, QStringLiteral("later"));
    addTransfer("zaplanowanewewnetrzne", today.addDays(1), 1, bank, cash);

    WriteReminderFile();
    // The fields are day, kind, amount, account, category, counterparty and text. A transfer has
    // its target account in place of the category and leaves the counterparty empty. Literals are
    // split where the next letter is a hex digit, because a \x escape takes in all the hex digits
    // that follow: "\xAE" "Bank" must not be joined.
    const QByteArray expected =
        "\xA3ucja, Zo\xEB\r\n"
        "???? Jan\r\n"
        // incomes and expenses: earliest first, within a day the newest first
        + day(yesterday) + "\xAEWydatek\xAE 50.00\xAE" "Bank \x8Cl\xB9ski\xAE" "Food\xAEShop\xAEtwo  lines \r\n"
        + day(yesterday) + "\xAEPrzych\xF3" "d\xAE 100.00\xAE" "Cash\xAESalary\xAE\xAEpay\r\n"
        + day(today) + "\xAEWydatek\xAE" "1 234.50\xAE" "Cash\xAE" "Food\xAE\xAE" "5 \x80\r\n"
        // transfers: latest first
        "05-Feb\xAETransfer\xAE 30.25\xAE" "Bank \x8Cl\xB9ski\xAE" "Cash\xAE\xAElater\r\n"
        "03-Feb\xAETransfer\xAE 20.00\xAE" "Cash\xAE" "Bank \x8Cl\xB9ski\xAE\xAE" "first\r\n";
    EXPECT_EQ(written(), expected) << written().toHex(' ').toStdString();
}

// Whatever stops the new content from being written whole, the old file stays
// as it was and the failure is reported.
TEST_F(ReminderFileTest, AFailedWriteKeepsTheOldFileWhole)
{
    const qint64 account = addAccount(QStringLiteral("Cash"), 1);
    addCategory(2, QStringLiteral("a"), QStringLiteral("Food"));
    addEntry("zaplanowane", today, 2, 5, account);
    // The second item is needed so that the list can break after one row with something still to
    // come.
    addEntry("zaplanowane", today, 2, 6, account);
    const QString path = ReminderFilePath();
    const QByteArray old = "old name days\r\nAnna\r\n";
    const struct {
        const char* what;
        std::function<void()> write;
    } cases[] =
        {
            {"a full disk",
             [] {
        // Eight bytes are fewer than one item line needs. The guard lives only inside the lambda,
        // so it is gone before the checks and before the next case writes the old file again.
        const test::FileSizeLimit fullDisk(8);
        EXPECT_FALSE(WriteReminderFile());
             }},
            {"a due list that fails part-way",
             [this] {
        const test::FailAfterRows failing(db(), 1);
        QString error;
        EXPECT_FALSE(WriteReminderFile(&error));
        EXPECT_FALSE(error.isEmpty());
             }},
      };
    for (const auto& c : cases) {
        // The old content is written afresh for each case, so no case depends on what the one
        // before it left.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(old);
        file.close();
        c.write();
        EXPECT_EQ(written(), old) << c.what;
        EXPECT_EQ(QDir(DataFolder()).entryList({QStringLiteral("cont.rmd*")}, QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("cont.rmd")})
            << c.what;  // no temporary file left
    }
    // With the obstacles gone the same data is written, which shows that they caused the failures
    // above.
    EXPECT_TRUE(WriteReminderFile());
    EXPECT_NE(written(), old);

    // A folder where the file should be stays a folder.
    ASSERT_TRUE(QFile::remove(path));
    // The inner folder keeps cont.rmd from being empty, so neither a plain folder removal nor a
    // rename over it can succeed.
    ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/inside")));
    QString error;
    EXPECT_FALSE(WriteReminderFile(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(path + QStringLiteral("/inside")).isDir());
}

}  // namespace
}  // namespace brivna
