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
        const brivna::test::RtfReading rtf = brivna::test::readRtf(contentsOf(QDir(folder).filePath(name + QStringLiteral(".rtf"))), false);
        EXPECT_TRUE(rtf.balanced);
        EXPECT_TRUE(rtf.unknownWords.empty());
        EXPECT_EQ(rtf.text, text);
        return text;
    }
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
