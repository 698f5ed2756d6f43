#pragma once
// What the repair tests ask of a repaired data file: the rows of every table
// of it, Devededu's repair run through its command, the rows the repair's
// log names, and whether Brivna and the restore take the result.

#include "archive/DataFileCommands.h"
#include "archive/DevededuTexts.h"
#include "archive/SoundDataFile.h"
#include "core/data/Database.h"
#include "tests/support/DamagedFile.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedConversation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace brivna::test {

// Repairs the data file with Devededu's command; the summary it tells.
inline QString RepairDataFile()
{
    ScriptedConversation conversation;
    DataFileCommands commands(conversation, DevededuTextsFor(2));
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
    const DevededuTexts& texts = DevededuTextsFor(2);
    std::map<QString, QString> tableOfHeading;
    for (const auto& [table, rows] : tables) {
        const QString words = IsProgramTable(table)
                                  ? QStringLiteral("%1 (%2)").arg(TableInUserWords(texts, table, false), table)
                                  : TableInUserWords(texts, table);
        tableOfHeading[QStringLiteral("  %1:").arg(words)] = table;
    }
    std::map<QString, std::set<qint64>> named;
    const auto logLine = std::find_if(summary.begin(), summary.end(),
                                      [&](const QString& line) { return line.startsWith(texts.rowsListedIn); });
    if (logLine == summary.end())
        return named;
    QFile log(logLine->mid(texts.rowsListedIn.size()));
    EXPECT_TRUE(log.open(QIODevice::ReadOnly));
    static const QRegularExpression number(QStringLiteral("\\(no\\. (\\d+)\\)"));
    QString table;
    for (const QString& line : QString::fromUtf8(log.readAll()).split(u'\n')) {
        if (!line.startsWith(QLatin1String("    "))) {
            table = tableOfHeading.count(line) ? tableOfHeading[line] : QString();
            continue;
        }
        if (const QRegularExpressionMatch match = number.match(line); match.hasMatch() && !table.isEmpty())
            named[table].insert(match.captured(1).toLongLong());
    }
    return named;
}

// Brivna's start on a copy of the data file, run as the user runs it: the
// reminder mode makes every check of the start and writes its file only on
// a data file it takes.
inline void ExpectBrivnaStarts(const QString& dataFile)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString program = root.filePath(QStringLiteral("program"));
    const QString runtime = root.filePath(QStringLiteral("run"));
    ASSERT_TRUE(QDir().mkpath(program + QStringLiteral("/dane")) && QDir().mkpath(runtime));
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(QFile::copy(QStringLiteral(BRIVNA_BIN_DIR "/brivna"), program + QStringLiteral("/brivna")));
    ASSERT_TRUE(QFile::copy(dataFile, program + QStringLiteral("/dane/fendro.fns")));
    const ProgramRun run = RunProgram(program + QStringLiteral("/brivna"), {QStringLiteral("a")},
                                      ProgramEnvironment(root.path(), runtime));
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(program + QStringLiteral("/dane/cont.rmd")));
}

// Brivna starts on the data file and Devededu's restore takes it.
inline void ExpectTakenByBothPrograms()
{
    const DataFileVerdict verdict = CheckSoundDataFile(DataFilePath(), QStringLiteral("qeh"));
    EXPECT_TRUE(verdict.sound()) << verdict.details.join(u'\n').toStdString();
    ExpectBrivnaStarts(DataFilePath());
}

}  // namespace brivna::test
