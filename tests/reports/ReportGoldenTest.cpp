// Each report of the small household, saved through its window as .txt and
// .rtf into build/reports/: the text is compared with the expected file, the
// RTF read back to exactly that text.
#include "reports/frmRaport.h"
#include "reports/frmRaportKategorii.h"
#include "reports/frmRaportKontrahenta.h"
#include "reports/frmRaportTransakcji.h"
#include "reports/frmRaportTransakcjiWewnetrznych.h"

#include "core/state/PeriodFilter.h"
#include "tests/reports/ReportFixture.h"
#include "tests/reports/RtfReader.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace brivna;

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
        brivna::test::ReportResponder responder;
        for (const char* suffix : {".txt", ".rtf"}) {
            responder.saveAnswer = QDir(folder).filePath(name + QLatin1String(suffix));
            QFile::remove(responder.saveAnswer);
            window.cmdZapisz_Click();
        }
        EXPECT_TRUE(responder.messages.isEmpty());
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
    const struct {
        const char* name;
        std::function<void()> parameters;
        std::function<std::unique_ptr<ReportWindow>()> window;
    } cases[] = {
        {"accounts-all-may",
         [&] {
             useMay();
             ReportState.AccountsMode = QStringLiteral("R");
             ReportState.Detailed = false;
         },
         [] { return std::make_unique<frmRaport>(); }},
        {"accounts-bank-detailed",
         [&] {
             useMay();
             ReportState.AccountsMode = QStringLiteral("r2");
             ReportState.Detailed = true;
         },
         [] { return std::make_unique<frmRaport>(); }},
        {"accounts-wallet-detailed",
         [&] {
             useMay();
             ReportState.AccountsMode = QStringLiteral("q");
             ReportState.Detailed = true;
             CurrentAccount.Id = wallet;
             CurrentAccount.Name = QStringLiteral("Wallet");
         },
         [] { return std::make_unique<frmRaport>(); }},
        {"transactions-may",
         [&] {
             useMay();
             ReportState.ReportSql = entryListStatement(PeriodFilter.Where);
         },
         [] { return std::make_unique<frmRaportTransakcji>(); }},
        {"transfers-all",
         [&] {
             PeriodFilter = BuildPeriodFilter(PeriodAll);
             ReportState.ReportSql = transferListStatement(PeriodFilter.Where);
         },
         [] { return std::make_unique<frmRaportTransakcjiWewnetrznych>(); }},
        {"categories-expense-detailed",
         [&] {
             useMay();
             CurrentCategory.Code = QStringLiteral("Root");
             CurrentCategory.Kind = 2;
             ReportState.Detailed = true;
         },
         [] { return std::make_unique<frmRaportKategorii>(); }},
        {"categories-income",
         [&] {
             useMay();
             CurrentCategory.Code = QStringLiteral("Root");
             CurrentCategory.Kind = 1;
             ReportState.Detailed = false;
         },
         [] { return std::make_unique<frmRaportKategorii>(); }},
        {"counterparties-detailed",
         [&] {
             useMay();
             CurrentCounterparty.Id = 0;
             ReportState.Detailed = true;
         },
         [] { return std::make_unique<frmRaportKontrahenta>(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.parameters();
        const std::unique_ptr<ReportWindow> window = c.window();
        const QString name = QLatin1String(c.name);
        EXPECT_EQ(buildAndSave(*window, name), brivna::test::ExpectedText(name + QStringLiteral(".txt")));
    }
}
