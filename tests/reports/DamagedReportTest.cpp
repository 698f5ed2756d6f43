// Reports over a data file with a damaged page: a report whose reads met the
// damage says, above its totals, that it is incomplete, in the window and in
// the saved files; a report whose reads were whole says nothing of it.
#include "core/state/PeriodFilter.h"
#include "reports/frmRaport.h"
#include "reports/frmRaportKategorieWCzasie.h"
#include "reports/frmRaportKategorii.h"
#include "reports/frmRaportKontaWCzasie.h"
#include "reports/frmRaportKontrahenta.h"
#include "reports/frmRaportKontrahentaWCzasie.h"
#include "reports/frmRaportSumaryczny.h"
#include "reports/frmRaportTransakcji.h"
#include "reports/frmRaportTransakcjiWewnetrznych.h"
#include "tests/reports/ReportFixture.h"
#include "tests/reports/RtfReader.h"
#include "tests/support/DamagedFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace brivna;

namespace {

const QString Notice = QStringLiteral("This report is incomplete: part of the data file could not be read.");

// The household with a long list of entries and of transfers, each filling
// several pages of its table, so that one page in the middle can be lost.
class DamagedReportTest : public brivna::test::ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        addHousehold();
        const qint64 account = addAccount(QStringLiteral("Long list"), 2);
        Transaction together(db());
        for (int i = 0; i < 600; ++i) {
            addEntry("transakcje", QDate(2022, 1, 1).addDays(i), 2, 10 + i, account, QStringLiteral("ab"), shop,
                     QStringLiteral("Entry %1").arg(i + 1));
            if (i % 2 == 0)
                addTransfer("wewnetrzne", QDate(2022, 1, 1).addDays(i), 5 + i, account, wallet,
                            QStringLiteral("Transfer %1").arg(i + 1));
        }
        ASSERT_TRUE(together.commit());
    }

    // Zeroes a page of each table's tree: a leaf in the middle of a long
    // table, the only page of a short one.
    void damage(const QStringList& tables)
    {
        CloseDatabase();
        for (const QString& table : tables) {
            const std::vector<qint64> leaves = brivna::test::TreePages(DataFilePath(), table, QStringLiteral("leaf"));
            ASSERT_FALSE(leaves.empty()) << table.toStdString();
            brivna::test::ZeroPage(DataFilePath(), leaves[leaves.size() / 2]);
        }
        ASSERT_TRUE(ConnectDatabase());
    }

    static QString built(ReportWindow& window)
    {
        window.BuildOnFirstShow();
        return window.rtbRaport->toPlainText();
    }

    QTemporaryDir dir_;
};

}  // namespace

// The list reports stop where the damaged page begins: the notice comes
// between the last row and the rule over the totals of the rows listed.
TEST_F(DamagedReportTest, AListCutShortByDamageSaysSoAboveItsTotalsAndInTheSavedFiles)
{
    damage({QStringLiteral("transakcje")});
    HandOver.Period.PeriodFilter = BuildPeriodFilter(PeriodKinds::All);
    handEntriesOfPeriod();
    frmRaportTransakcji window;
    const QStringList lines = built(window).split(u'\n');
    const qsizetype at = lines.indexOf(Notice);
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines.count(Notice), 1);
    // Fewer rows than entries, the last one whole.
    EXPECT_LT(at, 4 + 608);
    EXPECT_GT(at, 4 + 8);
    EXPECT_TRUE(lines[at - 1].startsWith(QString::number(at - 4) + u' ')) << lines[at - 1].toStdString();
    EXPECT_EQ(lines[at + 1], QString(109, u'-'));
    EXPECT_TRUE(lines[at + 2].startsWith(QString(34, u' ')));
    EXPECT_TRUE(lines.back().startsWith(QStringLiteral("Report made on")));

    // The saved copies say it as well, in the same place.
    const QString rule = QString(109, u'-');
    for (const char* name : {"cut.txt", "cut.rtf"}) {
        SCOPED_TRACE(name);
        const QString path = dir_.filePath(QLatin1String(name));
        responder.saveNames = {path};
        window.cmdZapisz_Click();
        QFile saved(path);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        const QByteArray bytes = saved.readAll();
        const QString text =
            path.endsWith(QLatin1String("rtf")) ? brivna::test::readRtf(bytes, false).text : QString::fromUtf8(bytes);
        EXPECT_TRUE(text.contains(Notice + QStringLiteral("\r\n") + rule + QStringLiteral("\r\n")));
    }
}

// Each report whose reads meet a damaged page says so once, where its totals
// follow (above the total row at the top of the accounts reports, above the
// closing rule and total of the lists and of the summary, above the footer
// of the reports without a total).
TEST_F(DamagedReportTest, EachReportThatMetDamageSaysItIsIncompleteAboveItsTotals)
{
    const auto accounts = [](const char* scope) {
        return [=] {
            HandOver.Period.PeriodFilter = BuildPeriodFilter(PeriodKinds::All);
            HandOver.Report.ReportState.AccountsMode = QLatin1String(scope);
            HandOver.Report.ReportState.Detailed = false;
        };
    };
    const auto categories = [](int kind) {
        return [=] {
            HandOver.Period.PeriodFilter = BuildPeriodFilter(PeriodKinds::All);
            HandOver.Picked.CurrentCategory.Code = QStringLiteral("Root");
            HandOver.Picked.CurrentCategory.Kind = kind;
            HandOver.Report.ReportState.Detailed = false;
        };
    };
    const auto counterparties = [] {
        HandOver.Period.PeriodFilter = BuildPeriodFilter(PeriodKinds::All);
        HandOver.Picked.CurrentCounterparty.Id = 0;
        HandOver.Report.ReportState.Detailed = false;
    };
    const struct {
        const char* report;
        std::function<void()> inputs;
        std::function<std::unique_ptr<ReportWindow>()> window;
        QString before;  // the line above the notice
        QString after;   // how the line below it begins
    } cases[] =
        {
            {"transfer list",
             [] {
        HandOver.Period.PeriodFilter = BuildPeriodFilter(PeriodKinds::All);
        handTransfersOfPeriod();
             },
             [] { return std::make_unique<frmRaportTransakcjiWewnetrznych>(); }, QString(), QString(109, u'-')},
            {"accounts", accounts("R"), [] { return std::make_unique<frmRaport>(); }, QString(96, u'-'),
             QStringLiteral("All accounts")},
            {"accounts over months", accounts("R"), [] { return std::make_unique<frmRaportKontaWCzasie>(); },
             QString(92, u'-'), QStringLiteral("All accounts")},
            {"summary", categories(2), [] { return std::make_unique<frmRaportSumaryczny>(); }, QString(),
             QStringLiteral("-----")},
            {"categories", categories(2), [] { return std::make_unique<frmRaportKategorii>(); }, QString(), QString()},
            {"categories over months", categories(2), [] { return std::make_unique<frmRaportKategorieWCzasie>(); },
             QString(), QString()},
            {"counterparties", counterparties, [] { return std::make_unique<frmRaportKontrahenta>(); }, QString(),
             QString()},
            {"counterparties over months", counterparties,
             [] { return std::make_unique<frmRaportKontrahentaWCzasie>(); }, QString(), QString()},
    };
    // Each report reads at least one of the damaged tables.
    damage({QStringLiteral("wewnetrzne"), QStringLiteral("konta"), QStringLiteral("kategorie"),
            QStringLiteral("kontrahent")});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report);
        c.inputs();
        const std::unique_ptr<ReportWindow> window = c.window();
        const QStringList lines = built(*window).split(u'\n');
        const qsizetype at = lines.indexOf(Notice);
        ASSERT_GT(at, 0) << lines.join(u'\n').toStdString();
        EXPECT_EQ(lines.count(Notice), 1);
        if (!c.before.isEmpty()) {
            EXPECT_EQ(lines[at - 1], c.before);
        }
        EXPECT_TRUE(lines[at + 1].startsWith(c.after)) << lines[at + 1].toStdString();
        EXPECT_TRUE(lines.back().startsWith(QStringLiteral("Report made on")));
    }
}

// The damage is the build's own: a list whose reads were whole says nothing,
// even over a file whose damage another read met before.
TEST_F(DamagedReportTest, AReportWhoseReadsWereWholeSaysNothingOfDamageMetElsewhere)
{
    damage({QStringLiteral("wewnetrzne")});
    HandOver.Period.PeriodFilter = BuildPeriodFilter(PeriodKinds::All);
    handTransfersOfPeriod();
    frmRaportTransakcjiWewnetrznych transfers;
    ASSERT_TRUE(built(transfers).contains(Notice));

    handEntriesOfPeriod();
    frmRaportTransakcji entries;
    const QString text = built(entries);
    EXPECT_FALSE(text.contains(Notice));
    EXPECT_TRUE(text.contains(QStringLiteral("Entry 600 ")));
}
