// Archive, Compact, Restore and the repair judge a data file by one verdict:
// each file changed by one statement, which the engine's integrity check
// takes, is refused by Archive in the household's words and mended by the
// repair into a file Archive then takes; a file under another data-file
// password is said to be that by all of them, and sends nobody to Repair;
// and what Brivna's start refuses, the verdict refuses too.
#include "archive/DataFileCommands.h"
#include "archive/DevededuTexts.h"
#include "archive/SoundDataFile.h"
#include "core/data/Database.h"
#include "core/data/PasswordVerifier.h"
#include "tests/archive/RepairedFile.h"
#include "tests/support/DamagedFile.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedConversation.h"
#include "tests/support/TestDataFile.h"

#include <QDir>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace brivna {
namespace {

const DevededuTexts& texts() { return DevededuTextsFor(2); }

// The words of the data file's tables, which no message to the household holds.
const char* const TableNames[] = {
    "sumykont", "sumymiesiecznekont", "sumymiesiecznekategorii", "sumymiesiecznekontrahentow", "szablony", "kontrahent",
    "konta",    "zaplanowane"};

class OneVerdictTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        household_ = new test::OriginalHousehold(test::TwoThousandEntries());
        ASSERT_EQ(household_->error(), QString());
        std::unique_ptr<Database> db = Database::openExisting(household_->path());
        ASSERT_TRUE(db);
        // Entry templates, which name counterparties.
        ASSERT_TRUE(
            db->execute("INSERT INTO szablony (rodzaj, nazwa, konto, kategoria, kontrahent) SELECT rodzaj, "
                        "'Template ' || id, konto, kategoria, kontrahent FROM transakcje WHERE id % 80 = 7"));
    }
    static void TearDownTestSuite() { delete household_; }
    void SetUp() override
    {
        program_.emplace(household_->path());
        ASSERT_TRUE(program_->isValid());
        ASSERT_TRUE(archives_.isValid());
    }
    // Archive remembers the folder it wrote to: the setting is put back.
    void TearDown() override
    {
        if (lastArchiveFolder_.isValid())
            QSettings().setValue(ArchiveFolderSetting, lastArchiveFolder_);
        else
            QSettings().remove(ArchiveFolderSetting);
    }

    // Archive and Compact of the data file: true when both took it; the
    // messages they gave otherwise.
    bool archiveAndCompact(QStringList* said)
    {
        test::ScriptedConversation conversation;
        conversation.chosenFile = archives_.filePath(QStringLiteral("archive.fns"));
        DataFileCommands commands(conversation, texts());
        const bool archived = commands.Archive();
        const bool compacted = archived && commands.Compact();
        for (const test::ScriptedConversation::Message& message : conversation.messages) {
            if (message.failure)
                *said << message.text;
        }
        return archived && compacted;
    }

    // Expects Archive and Compact to refuse the data file, leaving it as it
    // was, each saying `reason` and `detail` in the household's words;
    // pointing to Repair as `toRepair` says.
    void expectRefused(const QString& reason, const QString& detail, bool toRepair)
    {
        const QByteArray before = test::FileBytes(DataFilePath());
        QStringList said;
        EXPECT_FALSE(archiveAndCompact(&said));
        ASSERT_EQ(said.size(), 1);
        const QString& message = said.front();
        EXPECT_TRUE(message.startsWith(texts().archiveFailed + u'\n' + reason)) << message.toStdString();
        EXPECT_TRUE(message.contains(detail)) << message.toStdString();
        EXPECT_EQ(message.contains(texts().repairFirst), toRepair) << message.toStdString();
        for (const char* table : TableNames)
            EXPECT_FALSE(message.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(QLatin1String(table)))))
                << message.toStdString();
        EXPECT_EQ(test::FileBytes(DataFilePath()), before);
    }

    static QString change(const QString& statement)
    {
        std::unique_ptr<Database> db = Database::openExisting(DataFilePath());
        EXPECT_TRUE(db && db->execute(statement)) << statement.toStdString();
        EXPECT_EQ(db ? db->changes() : 0, 1) << statement.toStdString();
        return statement;
    }
    static QVariant scalar(const QString& sql)
    {
        std::unique_ptr<Database> db = Database::openExisting(DataFilePath());
        return db ? db->scalar(sql) : QVariant();
    }

    static inline test::OriginalHousehold* household_ = nullptr;
    std::optional<test::ProgramFolderWithCopy> program_;
    QTemporaryDir archives_;
    const QVariant lastArchiveFolder_ = QSettings().value(ArchiveFolderSetting);
};

// A month's kept total off by one: Archive names the account and the month,
// and the repair counts the totals anew, names that month and hands over a
// file Archive takes, every row of the household as it was.
TEST_F(OneVerdictTest, AMonthsKeptTotalOffIsRefusedByArchiveAndCountedAnewByTheRepair)
{
    const QString account = scalar(
                                "SELECT nazwa FROM konta WHERE id = (SELECT konto FROM sumymiesiecznekont "
                                "ORDER BY konto, miesiac LIMIT 1 OFFSET 7)")
                                .toString();
    const QString month =
        scalar("SELECT miesiac FROM sumymiesiecznekont ORDER BY konto, miesiac LIMIT 1 OFFSET 7").toString();
    ASSERT_FALSE(account.isEmpty());
    const std::map<QString, test::RowsByRowid> original = test::DataFileRows();
    change(
        "UPDATE sumymiesiecznekont SET ile = ile + 1 WHERE (konto, miesiac) = "
        "(SELECT konto, miesiac FROM sumymiesiecznekont ORDER BY konto, miesiac LIMIT 1 OFFSET 7)");
    ASSERT_TRUE(CheckDataFileContent(DataFilePath(), DataFilePassword()).damage.empty());
    expectRefused(texts().totalsDiffer, QStringLiteral("\"%1\", %2").arg(account, month), true);

    const QString summary = test::RepairDataFile();
    EXPECT_FALSE(summary.startsWith(texts().repairDone + u'\n')) << summary.toStdString();
    EXPECT_TRUE(summary.contains(texts().keptTotalsDiffer)) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("\"%1\", %2:").arg(account, month))) << summary.toStdString();
    // Every row as it was (the version row with the columns the start adds).
    std::map<QString, test::RowsByRowid> repaired = test::DataFileRows();
    for (const auto& [table, rows] : original) {
        test::RowsByRowid& saved = repaired[table];
        EXPECT_EQ(saved.size(), rows.size()) << table.toStdString();
        for (const auto& [rowid, row] : rows)
            EXPECT_TRUE(saved.count(rowid) && test::SameRow(saved[rowid], row)) << table.toStdString() << " " << rowid;
    }
    QStringList said;
    EXPECT_TRUE(archiveAndCompact(&said)) << said.join(u'\n').toStdString();
}

// A template's counterparty garbled above the counterparties' id counter:
// Archive refuses the file, and the repair makes the counterparty it names.
TEST_F(OneVerdictTest, ATemplatesCounterpartyAboveTheCounterIsRefusedByArchiveAndMendedByTheRepair)
{
    const qint64 counter = scalar("SELECT seq FROM sqlite_sequence WHERE name = 'kontrahent'").toLongLong();
    ASSERT_GT(counter, 0);
    const qint64 garbled = counter + 65;
    change(QStringLiteral("UPDATE szablony SET kontrahent = %1 WHERE id = "
                          "(SELECT MIN(id) FROM szablony WHERE kontrahent > 0)")
               .arg(garbled));
    ASSERT_TRUE(CheckDataFileContent(DataFilePath(), DataFilePassword()).damage.empty());
    expectRefused(texts().rulesBroken,
                  texts().entryTemplatesTable + QStringLiteral(": ") + texts().ruleReferences.arg(1), true);

    const QString summary = test::RepairDataFile();
    EXPECT_FALSE(summary.startsWith(texts().repairDone + u'\n')) << summary.toStdString();
    // The counterparty it names is made under the counter's next id.
    EXPECT_TRUE(summary.contains(texts().recoveredCounterparty.arg(counter + 1))) << summary.toStdString();
    QStringList said;
    EXPECT_TRUE(archiveAndCompact(&said)) << said.join(u'\n').toStdString();
}

// A file made by an earlier build of this version keeps that build's
// wording of the texts and lacks the texts added since: Archive and Compact
// take it. A name day garbled in place, or a text under a key the program
// never shipped, is damage: Archive says which rows differ and that nothing
// was put back yet; the repair puts them back and says so.
TEST_F(OneVerdictTest, TextsOfAnEarlierBuildAreTakenAndShippedRowsGarbledArePutBackByTheRepair)
{
    change("UPDATE jezyki SET angielski = angielski || ' (an earlier wording)' WHERE kontrolka = 'OgolneBrakBazy'");
    change("DELETE FROM jezyki WHERE kontrolka = 'OgolneUszkodzony'");
    QStringList said;
    EXPECT_TRUE(archiveAndCompact(&said)) << said.join(u'\n').toStdString();

    const struct {
        const char* what;
        const char* table;
        const char* column;  // what the rows held before, read back after the repair
        const char* statement;
    } garbled[] = {
        {"a name day", "imieniny", "imiona",
         "UPDATE imieniny SET imiona = 'Mieczyslawa, Mieszka, Mirii' WHERE miesiac = 1 AND dzien = 1"},
        {"a text's key", "jezyki", "kontrolka",
         "UPDATE jezyki SET kontrolka = 'OgolneBrakBazz' WHERE kontrolka = 'OgolneBrakBazy'"},
    };
    for (const auto& c : garbled) {
        SCOPED_TRACE(c.what);
        program_.reset();
        program_.emplace(household_->path());
        ASSERT_TRUE(program_->isValid());
        const QString held = QStringLiteral("SELECT group_concat(v, '|') FROM (SELECT %1 AS v FROM %2 ORDER BY v)")
                                 .arg(QLatin1String(c.column), QLatin1String(c.table));
        const QString before = scalar(held).toString();
        change(QLatin1String(c.statement));
        const QString shippedRows =
            TableInUserWords(texts(), QLatin1String(c.table), false) + QStringLiteral(": ") + texts().ruleShippedRows;
        expectRefused(texts().rulesBroken, shippedRows, true);
        said.clear();
        archiveAndCompact(&said);
        ASSERT_FALSE(said.isEmpty());
        EXPECT_FALSE(said.front().contains(texts().shippedRowsPutBack)) << said.front().toStdString();

        const QString summary = test::RepairDataFile();
        EXPECT_TRUE(summary.contains(texts().shippedRowsPutBack)) << summary.toStdString();
        EXPECT_EQ(scalar(held).toString(), before);
        said.clear();
        EXPECT_TRUE(archiveAndCompact(&said)) << said.join(u'\n').toStdString();
    }
}

// Amounts the program cannot use, each put in by one statement: Archive
// names the row and the amount, and the repair, which gives no such amount
// back, says plainly that it could not and why, leaving the file as it was.
TEST_F(OneVerdictTest, AnAmountTheProgramCannotUseIsRefusedByArchiveAndMendedByTheRepair)
{
    const struct {
        const char* what;
        const char* statement;
        QString detail;  // as Archive names it
    } cases[] = {
        {"a planned expense below zero",
         "UPDATE zaplanowane SET wydatek = -12.5 WHERE id = (SELECT MIN(id) FROM zaplanowane WHERE wydatek > 0)",
         QStringLiteral("its expense: -12.50")},
        {"an opening balance of 9e999", "UPDATE konta SET bowinien = 9e999 WHERE id = (SELECT MIN(id) FROM konta)",
         texts().openingBalance + QStringLiteral(": inf")},
        {"a planned transfer of 1e300",
         "UPDATE zaplanowanewewnetrzne SET kwota = 1e300 WHERE id = (SELECT MIN(id) FROM zaplanowanewewnetrzne)",
         QStringLiteral("its amount: 1e+300")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        program_.reset();
        program_.emplace(household_->path());
        ASSERT_TRUE(program_->isValid());
        change(QLatin1String(c.statement));
        ASSERT_TRUE(CheckDataFileContent(DataFilePath(), DataFilePassword()).damage.empty());
        expectRefused(texts().unusableAmounts, c.detail, true);

        const std::map<QString, test::RowsByRowid> original = test::DataFileRows();
        const QString summary = test::RepairDataFile();
        EXPECT_TRUE(summary.contains(texts().amountsMended)) << summary.toStdString();
        // No row is dropped for one value it cannot keep: the amount is set
        // by the repair's rule and named, and Archive takes the file.
        std::map<QString, test::RowsByRowid> repaired = test::DataFileRows();
        for (const auto& [table, rows] : original)
            EXPECT_EQ(repaired[table].size(), rows.size()) << table.toStdString();
        QStringList said;
        EXPECT_TRUE(archiveAndCompact(&said)) << said.join(u'\n').toStdString();
    }
}

// A sound file under another data-file password: every command says so and
// none sends the household to Repair, which leaves the file alone.
TEST_F(OneVerdictTest, AFileUnderAnotherPasswordIsSaidToBeThatByEveryCommand)
{
    {
        std::unique_ptr<Database> db = Database::openExisting(DataFilePath());
        ASSERT_TRUE(db && db->execute({"UPDATE wersjabazy SET dostep = ?", {MakeAccessVerifier("another")}}));
    }
    expectRefused(texts().otherPassword, texts().otherPassword, false);
    // The same with a page the engine finds damaged besides: no repair
    // gives the file the password it lacks.
    const std::vector<qint64> leaves = test::TreePages(DataFilePath(), QStringLiteral("transakcje"), "leaf");
    ASSERT_GT(leaves.size(), 2u);
    test::ZeroPage(DataFilePath(), leaves[leaves.size() / 2]);
    expectRefused(texts().otherPassword, texts().otherPassword, false);

    const QByteArray before = test::FileBytes(DataFilePath());
    const QStringList filesBefore = QDir(DataFolder()).entryList(QDir::Files | QDir::Hidden);
    test::ScriptedConversation conversation;
    DataFileCommands commands(conversation, texts());
    EXPECT_FALSE(commands.Repair());
    ASSERT_EQ(conversation.messages.size(), 1);
    EXPECT_EQ(conversation.messages[0].text.toStdString(),
              (texts().repairFailed + u'\n' + texts().otherPassword + u'\n' + texts().repairLeftFile).toStdString());
    EXPECT_EQ(test::FileBytes(DataFilePath()), before);
    EXPECT_EQ(QDir(DataFolder()).entryList(QDir::Files | QDir::Hidden), filesBefore);
}

// Brivna's start makes quick checks of its own; every file it refuses, the
// verdict refuses as well.
TEST_F(OneVerdictTest, WhatBrivnasStartRefusesTheVerdictRefusesToo)
{
    const auto statements = [](std::vector<const char*> list) {
        return [list] {
            std::unique_ptr<Database> db = Database::openExisting(DataFilePath());
            for (const char* statement : list)
                ASSERT_TRUE(db && db->execute(statement)) << statement;
        };
    };
    const auto zeroFirstPageOf = [](const char* tree) {
        return [tree] { test::ZeroPage(DataFilePath(), test::TreePages(DataFilePath(), QLatin1String(tree)).front()); };
    };
    const struct {
        const char* what;
        std::function<void()> damage;
    } cases[] =
        {
            {"a table dropped", statements({"DROP TABLE kontrahent"})},
            {"a column dropped", statements({"ALTER TABLE konta DROP COLUMN opis"})},
            {"no version row", statements({"DELETE FROM wersjabazy"})},
            {"another password",
             [] {
        std::unique_ptr<Database> db = Database::openExisting(DataFilePath());
        ASSERT_TRUE(db && db->execute({"UPDATE wersjabazy SET dostep=?", {MakeAccessVerifier("another")}}));
             }},
            {"the settings page zeroed", zeroFirstPageOf("setup")},
            {"the texts' first page zeroed", zeroFirstPageOf("jezyki")},
            {"the version page zeroed", zeroFirstPageOf("wersjabazy")},
            {"the header zeroed", [] { test::OverwriteInFile(DataFilePath(), 0, QByteArray(100, '\0')); }},
            {"cut to half", [] { test::CutFile(DataFilePath(), test::FileBytes(DataFilePath()).size() / 2); }},
    };
    const QString brivna = QStringLiteral(BRIVNA_BIN_DIR "/brivna");
    ASSERT_TRUE(test::BrivnaStartsOn(brivna, DataFilePath()));
    ASSERT_TRUE(CheckSoundDataFile(DataFilePath(), DataFilePassword()).sound());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        program_.reset();
        program_.emplace(household_->path());
        ASSERT_TRUE(program_->isValid());
        ASSERT_NO_FATAL_FAILURE(c.damage());
        ASSERT_FALSE(test::BrivnaStartsOn(brivna, DataFilePath()));
        EXPECT_FALSE(CheckSoundDataFile(DataFilePath(), DataFilePassword()).sound());
    }
}

}  // namespace
}  // namespace brivna
