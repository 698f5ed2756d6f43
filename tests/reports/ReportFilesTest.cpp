// Saving a report: the name decides RTF or plain text; the RTF is read back by
// a small tokenizer (balanced groups, known control words) and stripped to
// exactly the plain text; a failed save leaves an older file whole.
#include "core/data/Environment.h"
#include "reports/ReportFiles.h"
#include "reports/drukowanie.h"
#include "tests/reports/ReportFixture.h"
#include "tests/reports/RtfReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace brivna;
using brivna::test::readRtf;
using brivna::test::RtfReading;

namespace {

void writeTrickyReport(ReportText& text)
{
    ReportBox box(text);
    WriteCell(box, QStringLiteral("Okres:  maj 2024 {a} \\ b"), 45, StyleBold);
    WriteNewLines(box, 2);
    WriteCell(box, QStringLiteral("Zażółć gęślą jaźń"), -25);
    WriteCell(box, QStringLiteral("€ 12.50 \U0001F600"), 20);
    WriteNewLines(box, 1);
    WriteRule(box, 30, true);
    WriteCell(box, QString(), 3);
    WriteCell(box, QStringLiteral("  x"), -8, StyleBold);
    WriteCell(box, QStringLiteral("\\par {}"), 9);
}

}  // namespace

TEST(ReportFiles, OnlyANameEndingInLowerCaseRtfIsSavedAsRtf)
{
    const struct {
        const char* name;
        bool rtf;
    } cases[] = {
        {"report.rtf", true},  {"reportrtf", true}, {"report.RTF", false},     {"report.Rtf", false},
        {"report.txt", false}, {"report", false},   {"report.rtf.txt", false},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ReportText report;
    writeTrickyReport(report);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsRtfFileName(QLatin1String(c.name)), c.rtf);
        const QString path = dir.filePath(QLatin1String(c.name));
        ASSERT_TRUE(SaveReport(report, path));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), c.rtf ? ReportRtf(report, Env.FixedFontName) : ReportPlainText(report));
    }
    // Each name is used as chosen: no extension is added.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), int(std::size(cases)));
}

TEST(ReportFiles, ANameWithoutAnExtensionGetsTheOneOfTheChosenFilter)
{
    const struct {
        const char* chosen;
        bool rtfFilter;
        const char* saved;
    } cases[] = {
        {"/home/u/report", true, "/home/u/report.rtf"},
        {"/home/u/report", false, "/home/u/report.txt"},
        {"/home/u/report.", true, "/home/u/report.rtf"},
        // A name with its own extension keeps it, whichever filter was chosen.
        {"/home/u/report.rtf", false, "/home/u/report.rtf"},
        {"/home/u/report.txt", true, "/home/u/report.txt"},
        {"/home/u/report.RTF", false, "/home/u/report.RTF"},
        {"/home/u/May 2024.notes", true, "/home/u/May 2024.notes"},
        // A dot in a folder's name is not the file's extension.
        {"/home/u/v1.2/report", false, "/home/u/v1.2/report.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReportFileName(QLatin1String(c.chosen), c.rtfFilter), QLatin1String(c.saved)) << c.chosen;
}

TEST(ReportFiles, PlainTextIsUtf8WithCrLfBreaks)
{
    ReportText report;
    writeTrickyReport(report);
    const QByteArray text = ReportPlainText(report);
    EXPECT_EQ(text.count("\r\n"), 4);
    EXPECT_EQ(text.count('\n'), 4);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Okres:  maj 2024 {a} \\ b").toUtf8()));
    EXPECT_TRUE(text.contains(QStringLiteral("        Zażółć gęślą jaźń € 12.50 \U0001F600").toUtf8()));
    EXPECT_TRUE(text.endsWith("--------------------\r\n          x \\par {} "));
}

TEST(ReportFiles, RtfIsWellFormedAndStripsBackToThePlainText)
{
    ReportText report;
    writeTrickyReport(report);
    const QByteArray rtf = ReportRtf(report, QStringLiteral("Courier New"));

    // Plain ASCII throughout, a header, the fixed font named, black, 8 points.
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi"));
    for (const char byte : rtf)
        ASSERT_TRUE(byte >= 0 && (byte >= 0x20 || byte == '\r' || byte == '\n')) << int(byte);
    const RtfReading reading = readRtf(rtf, false);
    EXPECT_TRUE(reading.balanced);
    EXPECT_TRUE(reading.unknownWords.empty()) << *reading.unknownWords.begin();
    EXPECT_EQ(reading.fontTable, QStringLiteral("Courier New;"));
    for (const char* word : {"fs", "cf", "colortbl", "red", "b", "par", "u"})
        EXPECT_TRUE(reading.words.count(word)) << word;
    EXPECT_TRUE(rtf.contains("\\fs16"));
    EXPECT_TRUE(rtf.contains("\\red0\\green0\\blue0;"));

    // Exactly the saved text, and the bold runs where the report has them.
    EXPECT_EQ(reading.text, QString::fromUtf8(ReportPlainText(report)));
    EXPECT_EQ(readRtf(rtf, true).text, brivna::test::MarkedText(report, QStringLiteral("\r\n")));
}

TEST(ReportFiles, EmptyReportIsAValidEmptyRtf)
{
    ReportText report;
    const RtfReading reading = readRtf(ReportRtf(report, QStringLiteral("Courier New")), true);
    EXPECT_TRUE(reading.balanced);
    EXPECT_EQ(reading.text, QString());
    EXPECT_EQ(ReportPlainText(report), QByteArray());
}

TEST(ReportFiles, AFailedSaveSaysWhyAndLeavesTheOlderFileWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ReportText report;
    writeTrickyReport(report);
    QString error;

    // No such folder; a folder in the file's place.
    EXPECT_FALSE(SaveReport(report, dir.filePath(QStringLiteral("missing/report.txt")), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(SaveReport(report, dir.path(), &error));

    // The disk fills up half way through: the file keeps its old content.
    const QString path = dir.filePath(QStringLiteral("report.rtf"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old report");
    }
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    error.clear();
    const bool saved16 = SaveReport(report, path, &error);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(saved16);
    EXPECT_FALSE(error.isEmpty());
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old report"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("report.rtf")});
}
