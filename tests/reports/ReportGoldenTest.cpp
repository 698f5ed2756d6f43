// Each report of the small household, saved through its window as .txt and
// .rtf into build/reports/: the text is compared with the expected file, the
// RTF read back to exactly that text.

#include "reports/ReportWindow.h"
#include "tests/reports/ReportFixture.h"
#include "tests/reports/RtfReader.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

using namespace brivna;
using brivna::test::ReportCase;

namespace {

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ReportGolden : public brivna::test::ReportFixture {
protected:
    // Builds the window's report as its first show does, then saves it twice
    // through Save; returns the saved text.
    QString buildAndSave(ReportWindow& window, const QString& name)
    {
        window.BuildOnFirstShow();
        const QString folder = QStringLiteral(BRIVNA_SCREENS_DIR "/../reports");
        QDir().mkpath(folder);
        brivna::test::RecordingResponder responder;
        for (const char* suffix : {".txt", ".rtf"}) {
            const QString path = QDir(folder).filePath(name + QLatin1String(suffix));
            QFile::remove(path);
            responder.saveNames = {path};
            window.cmdZapisz_Click();
        }
        EXPECT_TRUE(responder.messages.empty());
        const QString text = QString::fromUtf8(contentsOf(QDir(folder).filePath(name + QStringLiteral(".txt"))));
        const brivna::test::RtfReading rtf =
            brivna::test::readRtf(contentsOf(QDir(folder).filePath(name + QStringLiteral(".rtf"))), false);
        EXPECT_TRUE(rtf.balanced);
        EXPECT_TRUE(rtf.unknownWords.empty());
        EXPECT_EQ(rtf.text, text);
        pictures = rtf.pictures.size();
        for (const QString& hex : rtf.pictures)
            EXPECT_TRUE(QByteArray::fromHex(hex.toLatin1()).startsWith("\x89PNG\r\n\x1a\n"));
        return text;
    }
    size_t pictures = 0;
};

}  // namespace

TEST_F(ReportGolden, EveryReportOfTheHousehold)
{
    addHousehold();
    for (const ReportCase& c : householdReports()) {
        SCOPED_TRACE(c.name.toStdString());
        c.inputs();
        const std::unique_ptr<ReportWindow> window = c.window();
        EXPECT_EQ(buildAndSave(*window, c.name), brivna::test::ExpectedText(c.name + QStringLiteral(".txt")));
    }
}

// The reports over months and the summary at working dates across the year:
// the text as expected, and in the RTF one picture (a PNG) under each
// top-level category of the categories over time.
TEST_F(ReportGolden, EveryReportOverMonthsAndTheSummary)
{
    addHousehold();
    addHistory();
    for (const ReportCase& c : overTimeReports()) {
        SCOPED_TRACE(c.name.toStdString());
        c.inputs();
        const std::unique_ptr<ReportWindow> window = c.window();
        const QString text = buildAndSave(*window, c.name);
        EXPECT_EQ(text, brivna::test::ExpectedText(c.name + QStringLiteral(".txt")));
        const bool charted = c.name.startsWith(QLatin1String("categories-over-time"));
        const QString& code = HandOver.Picked.CurrentCategory.Code;
        size_t topLevel = 0;
        if (charted) {
            for (Recordset rs = db().query({"SELECT COUNT(*) FROM kategorie WHERE rodzaj=? AND length(identyfikator)=1 "
                                            "AND (?='Root' OR identyfikator=?)",
                                            {HandOver.Picked.CurrentCategory.Kind, code, code}});
                 !rs.isEof(); rs.moveNext())
                topLevel = rs.value(0).toULongLong();
        }
        EXPECT_EQ(pictures, topLevel);
    }
}
