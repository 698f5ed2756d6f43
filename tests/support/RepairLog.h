#pragma once
// The repair's log as a test reads it back: the file the summary names, and
// the rows it names under each heading (lost, rebuilt, doubtful, perhaps
// deleted, placeholders). Tests that include this link brivna_archive.

#include "archive/DevededuTexts.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace brivna::test {

// The log's text, where the summary names one.
inline QString RepairLogText(const QStringList& summary)
{
    const QString& listedIn = DevededuTextsFor(2).rowsListedIn;
    const auto logLine =
        std::find_if(summary.begin(), summary.end(), [&](const QString& line) { return line.startsWith(listedIn); });
    if (logLine == summary.end())
        return {};
    QFile log(logLine->mid(listedIn.size()));
    EXPECT_TRUE(log.open(QIODevice::ReadOnly)) << log.fileName().toStdString();
    return QString::fromUtf8(log.readAll());
}

// The lines below `heading` in the summary or the log, up to the next line
// that is not indented.
inline QStringList LinesBelow(const QStringList& lines, const QString& heading)
{
    const qsizetype at = lines.indexOf(heading);
    QStringList below;
    for (qsizetype i = at + 1; at >= 0 && i < lines.size() && lines[i].startsWith(u' '); ++i)
        below << lines[i];
    return below;
}

// The rowids the log names, by heading and by table, of the tables given.
using RowsNamed = std::map<QString, std::map<QString, std::set<qint64>>>;

inline RowsNamed RowsNamedInRepairLog(const QStringList& summary, const std::vector<QString>& tables)
{
    const DevededuTexts& texts = DevededuTextsFor(2);
    std::map<QString, QString> tableOfLine;
    for (const QString& table : tables) {
        const QString words = IsProgramTable(table)
                                  ? QStringLiteral("%1 (%2)").arg(TableInUserWords(texts, table, false), table)
                                  : TableInUserWords(texts, table);
        tableOfLine[QStringLiteral("  %1:").arg(words)] = table;
    }
    RowsNamed named;
    static const QRegularExpression number(QStringLiteral("\\(no\\. (\\d+)\\)"));
    QString heading, table;
    for (const QString& line : RepairLogText(summary).split(u'\n')) {
        if (line.isEmpty())
            continue;
        if (!line.startsWith(u' ')) {
            heading = line;
            table.clear();
        } else if (!line.startsWith(QLatin1String("    "))) {
            table = tableOfLine.count(line) ? tableOfLine[line] : QString();
        } else if (const QRegularExpressionMatch match = number.match(line); match.hasMatch() && !table.isEmpty()) {
            named[heading][table].insert(match.captured(1).toLongLong());
        }
    }
    return named;
}

}  // namespace brivna::test
