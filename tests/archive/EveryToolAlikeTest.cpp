// Every tool is of one mind about a data file: Brivna's start, Archive and
// Compact, the restore's check and the repair all take it, or all refuse
// it, and the repair then hands over a file they all take. Each case is a
// file a hand made of a small household (the stock sqlite3 tool, a schema
// edited under `writable_schema`), run through every tool and held against
// the household row by row.
#include "archive/DataFileCommands.h"
#include "archive/DevededuTexts.h"
#include "archive/SoundDataFile.h"
#include "core/data/AccountTotals.h"
#include "core/data/Database.h"
#include "core/data/SchemaUpgrade.h"
#include "tests/archive/RepairedFile.h"
#include "tests/support/DamagedFile.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedConversation.h"
#include "tests/support/TestDataFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace brivna {
namespace {

const DevededuTexts& texts() { return DevededuTextsFor(2); }

class EveryToolAlikeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        household_ = new test::OriginalHousehold(test::AYearOfAFewRows());
        ASSERT_EQ(household_->error(), QString());
    }
    static void TearDownTestSuite() { delete household_; }

    // Archive and Compact of the data file: true when both took it; what
    // they said otherwise.
    static bool archiveAndCompact(QStringList* said)
    {
        QTemporaryDir archives;
        const test::KeptSetting lastArchiveFolder(ArchiveFolderSetting);
        test::ScriptedConversation conversation;
        conversation.chosenFile = archives.filePath(QStringLiteral("archive.fns"));
        DataFileCommands commands(conversation, texts());
        const bool taken = commands.Archive() && commands.Compact();
        for (const test::ScriptedConversation::Message& message : conversation.messages) {
            if (message.failure)
                *said << message.text;
        }
        return taken;
    }

    // Every row of the household as it was (the version row with the
    // columns the start adds).
    static void expectHouseholdAsItWas(const std::map<QString, test::RowsByRowid>& original)
    {
        std::map<QString, test::RowsByRowid> now = test::DataFileRows();
        for (const auto& [table, rows] : original) {
            test::RowsByRowid& saved = now[table];
            EXPECT_EQ(saved.size(), rows.size()) << table.toStdString();
            for (const auto& [rowid, row] : rows)
                EXPECT_TRUE(saved.count(rowid) && test::SameRow(saved[rowid], row))
                    << table.toStdString() << " " << rowid;
        }
    }

    static inline test::OriginalHousehold* household_ = nullptr;
};

void changeSchema(const QString& statement)
{
    std::unique_ptr<Database> db = Database::openExisting(DataFilePath());
    ASSERT_TRUE(db && db->execute("PRAGMA writable_schema=ON") && db->execute(statement)) << statement.toStdString();
    ASSERT_GE(db->changes(), 1) << statement.toStdString();
}

void bindAmountsAsAnEarlierBuild()
{
    changeSchema(
        QStringLiteral("UPDATE sqlite_master SET sql = replace(sql, '%1', '9999999.99') WHERE type = 'trigger'")
            .arg(QString::number(LargestCountedAmount, 'f', 2)));
}

// The totals the file at `path` keeps: every row of the four tables, in key order.
std::vector<QVariantList> keptTotals(const QString& path)
{
    std::vector<QVariantList> rows;
    std::unique_ptr<Database> db = Database::openExisting(path);
    EXPECT_TRUE(db);
    for (const char* table :
         {"sumykont", "sumymiesiecznekont", "sumymiesiecznekategorii", "sumymiesiecznekontrahentow"}) {
        for (Recordset rs = db->query(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2, 3").arg(QLatin1String(table)));
             !rs.isEof(); rs.moveNext()) {
            QVariantList row{QLatin1String(table)};
            for (int i = 0; i < rs.fieldCount(); ++i)
                row << rs.value(i);
            rows.push_back(row);
        }
    }
    return rows;
}

TEST_F(EveryToolAlikeTest, EveryToolTakesAFileOrEveryToolRefusesItAndTheRepairMendsIt)
{
    const struct {
        const char* what;
        std::function<void()> make;
        bool taken;  // by every tool; otherwise refused by every one, with a pointer to Repair
    } cases[] =
        {
            // The engine drops an object by the name its statement declares, so
            // Brivna's start could not make this index anew: damage.
            {"an index's statement in capitals",
             [] { changeSchema("UPDATE sqlite_master SET sql = upper(sql) WHERE name = 'transakcje_opis'"); }, false},
            {"a copy in UTF-16", [] { test::CopyInUtf16(DataFilePath()); }, true},
            // A file an earlier build made, whose triggers bound amounts lower:
            // Brivna's start makes them anew, and counts the totals afresh.
            {"an earlier build's triggers", bindAmountsAsAnEarlierBuild, true},
            {"a copy in UTF-16 with an earlier build's triggers",
             [] {
        test::CopyInUtf16(DataFilePath());
        bindAmountsAsAnEarlierBuild();
             },
             true},
    };
    const QString brivna = QStringLiteral(BRIVNA_BIN_DIR "/brivna");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::ProgramFolderWithCopy program(household_->path());
        ASSERT_TRUE(program.isValid());
        const std::map<QString, test::RowsByRowid> original = test::DataFileRows();
        ASSERT_NO_FATAL_FAILURE(c.make());
        const QByteArray made = test::FileBytes(DataFilePath());

        QString why;
        EXPECT_EQ(test::BrivnaStartsOn(brivna, DataFilePath(), &why), c.taken) << why.toStdString();
        const DataFileVerdict verdict = CheckSoundDataFile(DataFilePath(), DataFilePassword());
        EXPECT_EQ(verdict.sound(), c.taken) << verdict.details.join(u'\n').toStdString();
        QStringList said;
        EXPECT_EQ(archiveAndCompact(&said), c.taken) << said.join(u'\n').toStdString();
        if (c.taken) {
            expectHouseholdAsItWas(original);
            // Nothing to repair: the file is left byte for byte.
            const QByteArray compacted = test::FileBytes(DataFilePath());
            EXPECT_EQ(test::RepairDataFile(), texts().repairDone);
            EXPECT_EQ(test::FileBytes(DataFilePath()), compacted);
            // What Brivna's start then makes of it: the totals it counts
            // where it renews their triggers are the household's.
            {
                std::unique_ptr<Database> db = Database::openExisting(DataFilePath());
                ASSERT_TRUE(db && UpgradeSchema(*db));
            }
            EXPECT_EQ(keptTotals(DataFilePath()), keptTotals(household_->path()));
            EXPECT_TRUE(CheckSoundDataFile(DataFilePath(), DataFilePassword()).sound());
            continue;
        }
        ASSERT_EQ(said.size(), 1);
        EXPECT_TRUE(said.front().contains(texts().repairFirst)) << said.front().toStdString();
        EXPECT_EQ(test::FileBytes(DataFilePath()), made);

        const QString summary = test::RepairDataFile();
        EXPECT_TRUE(summary.contains(texts().nothingLost)) << summary.toStdString();
        expectHouseholdAsItWas(original);
        test::ExpectTakenByBothPrograms();
        said.clear();
        EXPECT_TRUE(archiveAndCompact(&said)) << said.join(u'\n').toStdString();
    }
}

}  // namespace
}  // namespace brivna
