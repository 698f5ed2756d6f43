#pragma once
// What the repair tests share: the household they damage (from
// tests/support), Devededu's repair run through its command, the rows the
// repair's log names, and whether Brivna and the restore take the result.

#include "archive/DataFileCommands.h"
#include "archive/DevededuTexts.h"
#include "archive/SoundDataFile.h"
#include "core/data/Database.h"
#include "tests/support/DamagedFile.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/RepairHousehold.h"
#include "tests/support/RepairLog.h"
#include "tests/support/ScriptedConversation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>

namespace brivna::test {

// Opens the data file through the engine for `use`: to change it before it
// is damaged, or to read it.
inline void WithDataFile(const std::function<void(Database&)>& use)
{
    std::unique_ptr<Database> db = Database::openExisting(DataFilePath());
    ASSERT_TRUE(db);
    use(*db);
}

// The rows of the data file as it stands: the original a repair is held against.
inline std::map<QString, RowsByRowid> DataFileRows()
{
    std::map<QString, RowsByRowid> rows;
    WithDataFile([&](Database& db) { rows = HouseholdRows(db); });
    return rows;
}

// Repairs the data file with Devededu's command, in the words of `texts`;
// the summary it tells.
inline QString RepairDataFile(const DevededuTexts& texts = DevededuTextsFor(2))
{
    ScriptedConversation conversation;
    DataFileCommands commands(conversation, texts);
    EXPECT_TRUE(commands.Repair());
    EXPECT_EQ(conversation.messages.size(), 1);
    return conversation.messages.value(0).text;
}

// The rowids the repair's log (named in the summary) lists under each of
// `tables`, whatever the heading: lost, rebuilt, doubtful, perhaps deleted
// or a placeholder.
template <typename Tables>
std::map<QString, std::set<qint64>> RowsNamedInLog(const QStringList& summary, const Tables& tables)
{
    std::vector<QString> names;
    for (const auto& [table, rows] : tables)
        names.push_back(table);
    std::map<QString, std::set<qint64>> named;
    for (const auto& [heading, byTable] : RowsNamedInRepairLog(summary, names)) {
        for (const auto& [table, rowids] : byTable)
            named[table].insert(rowids.begin(), rowids.end());
    }
    return named;
}

// Brivna starts on the data file and Devededu's restore takes it.
inline void ExpectTakenByBothPrograms()
{
    const DataFileVerdict verdict = CheckSoundDataFile(DataFilePath(), QStringLiteral("qeh"));
    EXPECT_TRUE(verdict.sound()) << verdict.details.join(u'\n').toStdString();
    ExpectBrivnaStartsOn(QStringLiteral(BRIVNA_BIN_DIR "/brivna"), DataFilePath());
}

// A setting a command writes, put back as it was when the test ends.
class KeptSetting {
public:
    explicit KeptSetting(const QString& key) : key_(key), value_(QSettings().value(key)) {}
    ~KeptSetting()
    {
        if (value_.isValid())
            QSettings().setValue(key_, value_);
        else
            QSettings().remove(key_);
    }
    KeptSetting(const KeptSetting&) = delete;
    KeptSetting& operator=(const KeptSetting&) = delete;

private:
    QString key_;
    QVariant value_;
};

// What Devededu's Archive says of the data file, in the words of `texts`,
// archived into a folder of its own: empty where it took the file.
inline QString ArchiveRefusal(const DevededuTexts& texts = DevededuTextsFor(2))
{
    QTemporaryDir archives;
    EXPECT_TRUE(archives.isValid());
    const KeptSetting lastArchiveFolder(ArchiveFolderSetting);
    ScriptedConversation conversation;
    conversation.chosenFile = archives.filePath(QStringLiteral("archive.fns"));
    DataFileCommands commands(conversation, texts);
    if (commands.Archive())
        return {};
    QStringList said;
    for (const auto& message : conversation.messages)
        said << message.text;
    return said.isEmpty() ? QStringLiteral("(refused without a word)") : said.join(u'\n');
}

// Devededu's Archive (into a folder of its own) and Compact of a data file
// beside its own damaged journal: each refuses, pointing to Repair for the
// journal, and writes nothing.
inline void ExpectArchiveAndCompactRefuseForTheDamagedJournal()
{
    const DevededuTexts& texts = DevededuTextsFor(2);
    QTemporaryDir dir;
    ScriptedConversation conversation;
    conversation.chosenFile = dir.filePath(QStringLiteral("archive.fns"));
    DataFileCommands commands(conversation, texts);
    EXPECT_FALSE(commands.Archive());
    EXPECT_FALSE(commands.Compact());
    ASSERT_EQ(conversation.messages.size(), 2);
    for (const auto& message : conversation.messages) {
        EXPECT_TRUE(message.text.contains(texts.journalDamaged)) << message.text.toStdString();
        EXPECT_TRUE(message.text.contains(texts.repairFirst)) << message.text.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(conversation.chosenFile));
}

// Where a row's value lies on its table's leaf; none when no leaf holds it.
inline std::optional<std::pair<qint64, StoredValue>> StoredValueOf(const QString& table, qint64 rowid, int column)
{
    for (const qint64 page : TreePages(DataFilePath(), table, QStringLiteral("leaf"))) {
        for (int cell = 0; cell < CellCount(DataFilePath(), page); ++cell) {
            if (CellRowid(DataFilePath(), page, cell) == rowid)
                return std::pair{page, ValueInCell(DataFilePath(), page, cell, column)};
        }
    }
    return std::nullopt;
}

// Zeroes every leaf of the table's indexes that holds an entry of one of the rows.
inline void ZeroIndexLeavesOf(const QString& table, const std::set<qint64>& rowids)
{
    std::vector<QString> indexes;
    WithDataFile([&](Database& db) {
        for (Recordset rs = db.query({"SELECT name FROM sqlite_master WHERE type='index' AND tbl_name=?", {table}});
             !rs.isEof(); rs.moveNext())
            indexes.push_back(rs.value(0).toString());
    });
    for (const QString& index : indexes) {
        std::set<qint64> found;
        for (const qint64 page : TreePages(DataFilePath(), index, QStringLiteral("leaf"))) {
            bool holds = false;
            for (int cell = 0; cell < CellCount(DataFilePath(), page); ++cell) {
                const qint64 rowid = CellValues(DataFilePath(), page, cell).last().toLongLong();
                if (rowids.count(rowid)) {
                    found.insert(rowid);
                    holds = true;
                }
            }
            if (holds)
                ZeroPage(DataFilePath(), page);
        }
        ASSERT_EQ(found, rowids) << index.toStdString();
    }
}

}  // namespace brivna::test
