#pragma once
// The repair's log as a test reads it back: the file the summary names, and
// the rows it names under each heading (lost, rebuilt, doubtful, perhaps
// deleted, placeholders); and the summary's count of each kind of rows. Tests that include this link brivna_archive.

#include "archive/DevededuTexts.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace brivna::test {

// The log's text, where the summary (in the words of `texts`) names one.
inline QString RepairLogText(const QStringList& summary, const DevededuTexts& texts = DevededuTextsFor(2))
{
    const QString& listedIn = texts.rowsListedIn;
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
        tableOfLine[QStringLiteral("  %1:").arg(TableInList(texts, table))] = table;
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

// Whether the log names the row of `table`, under `heading` where one is given.
inline bool IsNamed(const RowsNamed& named, const QString& table, qint64 rowid, const QString& heading = QString())
{
    for (const auto& [under, byTable] : named) {
        const auto rowids = byTable.find(table);
        if ((heading.isEmpty() || under == heading) && rowids != byTable.end() && rowids->second.count(rowid))
            return true;
    }
    return false;
}

// What the summary says of one kind of rows: "entries: 120 saved, 3 could
// not be saved" and its like.
struct CountLine {
    qint64 saved = 0;
    std::optional<qint64> lost;  // given as exact (none said is 0)
    qint64 lostAtLeast = 0;
    std::optional<qint64> lostAtMost;
    std::string line;
};

// A pattern of the summary's words: "%1" stands for `first`, every other
// "%n" for a number.
inline QString WordsPattern(const QString& words, const QString& first)
{
    QString pattern = QRegularExpression::escape(words);
    static const QRegularExpression number(QStringLiteral("\\\\%[2-9]"));
    return pattern.replace(QStringLiteral("\\%1"), first).replace(number, QStringLiteral("(\\d+)"));
}

// The summary's line of each kind of rows, by the kind's words.
inline std::map<QString, CountLine> CountLines(const QStringList& summary)
{
    const DevededuTexts& texts = DevededuTextsFor(2);
    const QRegularExpression line(QStringLiteral("^  ") + WordsPattern(texts.rowsSaved, QStringLiteral("(.+?)"))
                                  + QStringLiteral("(.*)$"));
    const auto clause = [](const QString& words) {
        return QRegularExpression(WordsPattern(words, QStringLiteral("(\\d+)")));
    };
    const QRegularExpression lost = clause(texts.rowsLost), atLeast = clause(texts.rowsLostAtLeast),
                             between = clause(texts.rowsLostBetween);
    std::map<QString, CountLine> counts;
    for (const QString& text : summary) {
        const QRegularExpressionMatch match = line.match(text);
        if (!match.hasMatch())
            continue;
        CountLine count;
        count.line = text.toStdString();
        count.saved = match.captured(2).toLongLong();
        const QString rest = match.captured(3);
        if (const QRegularExpressionMatch m = between.match(rest); m.hasMatch()) {
            count.lostAtLeast = m.captured(1).toLongLong();
            count.lostAtMost = m.captured(2).toLongLong();
        } else if (const QRegularExpressionMatch m = atLeast.match(rest); m.hasMatch()) {
            count.lostAtLeast = m.captured(1).toLongLong();
        } else if (const QRegularExpressionMatch m = lost.match(rest); m.hasMatch()) {
            count.lost = m.captured(1).toLongLong();
        } else if (!rest.contains(texts.rowsLostUnknown)) {
            count.lost = 0;
        }
        counts[match.captured(1)] = count;
    }
    return counts;
}

// What the headline says of each kind of rows not saved: "Rows not saved:
// entries: 51, accounts: at least 2"; by the kind's words, each of `kinds`
// it names.
inline std::map<QString, CountLine> HeadlineCounts(const QStringList& summary, const std::set<QString>& kinds)
{
    const DevededuTexts& texts = DevededuTextsFor(2);
    std::map<QString, CountLine> counts;
    const QString lead = texts.rowsNotSaved.arg(QString());
    const auto line =
        std::find_if(summary.begin(), summary.end(), [&](const QString& l) { return l.startsWith(lead); });
    if (line == summary.end())
        return counts;
    for (const QString& words : kinds) {
        const QRegularExpression count(QStringLiteral("(?:^|, )%1: (?:(\\d+)|%2|%3)(?:, |$)")
                                           .arg(QRegularExpression::escape(words),
                                                WordsPattern(texts.notSavedAtLeast, QStringLiteral("(\\d+)")),
                                                QRegularExpression::escape(texts.notSavedUnknown)));
        const QRegularExpressionMatch match = count.match(line->mid(lead.size()));
        if (!match.hasMatch())
            continue;
        CountLine& said = counts[words];
        said.line = line->toStdString();
        if (!match.captured(1).isEmpty())
            said.lost = match.captured(1).toLongLong();
        else
            said.lostAtLeast = match.captured(2).toLongLong();
    }
    return counts;
}

}  // namespace brivna::test
