// A report window while it is busy, as the user meets it: Abort, Esc and the
// close box queued as events while records are slow to write, one turn of
// the event loop per kind in the accounts over months, and printing that
// shows its pages in the wait frame and stops at Abort.
#include "core/state/PeriodFilter.h"
#include "reports/ReportWindow.h"
#include "reports/frmRaportKontaWCzasie.h"
#include "reports/frmRaportTransakcji.h"
#include "tests/reports/ReportFixture.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace brivna;
using brivna::test::RecordingResponder;

namespace {

// A left click on a widget's middle, queued as the window system queues one.
void postClick(QWidget* widget)
{
    const QPointF at = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(at);
    QCoreApplication::postEvent(
        widget, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(
        widget, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

// Five records, each slower to write than a build runs between two turns of
// the event loop, as a detailed category is over a large file; `whileWriting`
// runs in the middle of each record's writing.
class SlowRecords : public ReportWindow {
public:
    SlowRecords() : ReportWindow(QStringLiteral("frmSlowReport"), {.designTitle = "Slow"}) {}
    void Naglowek() override
    {
        WriteCell(box(), u"Slow records", 0);
        WriteNewLines(box(), 1);
    }
    std::function<void(int record)> whileWriting;

protected:
    void BuildReport() override
    {
        Naglowek();
        StartProgress(5);
        for (int record = 1; record <= 5; ++record) {
            if (!NextRecord(record))
                break;
            WriteCell(box(), QStringLiteral("record %1").arg(record), 0);
            WriteNewLines(box(), 1);
            if (whileWriting)
                whileWriting(record);
            QElapsedTimer slow;
            slow.start();
            while (!slow.hasExpired(YieldEveryMs)) {
            }
        }
        WriteRule(box(), 10, false);
        FinishReport();
    }
};

class ReportBusyTest : public brivna::test::ReportFixture {
protected:
    static QStringList lines(const ReportWindow& window) { return window.rtbRaport->toPlainText().split(u'\n'); }

    QTemporaryDir dir_;
};

}  // namespace

// What the user does while the second record is being written is handled
// before the third: the rows so far, the closing lines and the footer.
TEST_F(ReportBusyTest, AbortEscAndTheCloseBoxQueuedDuringASlowRecordStopTheBuildAtTheNextRecord)
{
    const struct {
        const char* what;
        std::function<void(SlowRecords&)> queue;
        bool closes;
    } cases[] =
        {
            {"Abort clicked", [](SlowRecords& w) { postClick(w.cmdPrzerwij); }, false},
            {"close box", [](SlowRecords& w) { QCoreApplication::postEvent(&w, new QCloseEvent); }, true},
            {"Esc",
             [](SlowRecords& w) {
        QCoreApplication::postEvent(&w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
             },
             true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SlowRecords window;
        window.whileWriting = [&](int record) {
            if (record == 2)
                c.queue(window);
        };
        window.show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        EXPECT_FALSE(window.IsBuilding());
        EXPECT_EQ(lines(window),
                  (QStringList{QStringLiteral("Slow records"), QStringLiteral("record 1"), QStringLiteral("record 2"),
                               QString(10, u'-'), QString(), QStringLiteral("Report made on June 14 2024")}));
        EXPECT_EQ(window.isVisible(), !c.closes);
        EXPECT_EQ(window.result(), c.closes ? int(QDialog::Rejected) : 0);
        EXPECT_FALSE(window.fraCzekac->isVisible());
    }
}

// The kinds of the accounts over months take a turn each, however quickly
// their rows are written: Abort clicked during a kind stops before the next.
TEST_F(ReportBusyTest, TheAccountsOverMonthsTakeATurnAtEachKind)
{
    addHousehold();
    HandOver.Report.ReportState.AccountsMode = QStringLiteral("R");
    frmRaportKontaWCzasie window;
    window.show();
    QObject::connect(window.pbrPasek, &QProgressBar::valueChanged, &window, [&](int kind) {
        if (kind == 2)
            postClick(window.cmdPrzerwij);
    });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    const QString text = window.rtbRaport->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("\n    Wallet ")));
    EXPECT_FALSE(text.contains(QStringLiteral("Bank accounts")));
    EXPECT_FALSE(text.contains(QStringLiteral("Current account")));
    const QString rule(92, u'-');
    EXPECT_TRUE(text.endsWith(rule + QStringLiteral("\n\nReport made on June 14 2024")))
        << text.right(60).toStdString();
}

class ReportPrintingTest : public ReportBusyTest {
protected:
    void SetUp() override
    {
        ReportBusyTest::SetUp();
        addHousehold();
        const qint64 account = addAccount(QStringLiteral("Long list"), 2);
        Transaction together(db());
        for (int i = 0; i < 300; ++i)
            addEntry("transakcje", QDate(2023, 1, 1).addDays(i), 2, 10 + i, account, QStringLiteral("ab"), 0,
                     QStringLiteral("Entry %1").arg(i + 1));
        ASSERT_TRUE(together.commit());
        HandOver.Period.PeriodFilter = BuildPeriodFilter(PeriodKinds::All);
        handEntriesOfPeriod();
        window = std::make_unique<frmRaportTransakcji>();
        window->show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        // What the wait frame shows as each page comes.
        QObject::connect(window->pbrPasek, &QProgressBar::valueChanged, window.get(), [this](int value) {
            if (window->IsPrinting()) {
                seen.push_back({value, window->lblCzekac->text(), window->fraCzekac->isVisible()});
                if (onPage)
                    onPage(int(seen.size()));
            }
        });
    }
    void TearDown() override
    {
        window.reset();
        ReportBusyTest::TearDown();
    }

    // Prints the whole report through the Print button into a PDF.
    void print(const QString& pdf)
    {
        RecordingResponder responder;
        responder.print = [&](QPrintDialog* dialog) {
            dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog->printer()->setOutputFileName(pdf);
            return true;
        };
        seen.clear();
        window->cmdDrukuj->click();
        EXPECT_TRUE(responder.messages.empty());
        EXPECT_FALSE(window->IsPrinting());
        EXPECT_FALSE(window->fraCzekac->isVisible());
    }

    struct Seen {
        int value;
        QString label;
        bool frameShown;
    };
    std::vector<Seen> seen;
    std::function<void(int page)> onPage;
    std::unique_ptr<frmRaportTransakcji> window;
};

TEST_F(ReportPrintingTest, TheWaitFrameShowsEachPageAsItIsPrinted)
{
    const QString pdf = dir_.filePath(QStringLiteral("whole.pdf"));
    print(pdf);
    const int pages = int(brivna::test::ReadPdfLayout(pdf).pages.size());
    ASSERT_GE(pages, 3);
    ASSERT_EQ(int(seen.size()), pages);
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        const Seen& s = seen[page - 1];
        EXPECT_EQ(s.label, QStringLiteral("Printing page %1 ...").arg(page));
        EXPECT_TRUE(s.frameShown);
        if (page > 1) {
            EXPECT_GT(s.value, seen[page - 2].value);
        }
    }
    EXPECT_LE(seen.back().value, window->pbrPasek->maximum());
    // The frame gets the build's wait text back.
    EXPECT_EQ(window->lblCzekac->text(), QStringLiteral("Working ..."));
}

// Abort clicked as the second page comes: it is never printed, nothing is
// said to have failed, and the next Print prints the whole report.
TEST_F(ReportPrintingTest, AbortClickedWhilePrintingStopsBeforeTheNextPage)
{
    const QString pdf = dir_.filePath(QStringLiteral("stopped.pdf"));
    onPage = [this](int page) {
        if (page == 2)
            postClick(window->cmdPrzerwij);
    };
    print(pdf);
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(brivna::test::ReadPdfLayout(pdf).pages.size(), 1);
    EXPECT_FALSE(window->AbortRequested);

    onPage = nullptr;
    const QString again = dir_.filePath(QStringLiteral("again.pdf"));
    print(again);
    EXPECT_GE(brivna::test::ReadPdfLayout(again).pages.size(), 3);
    EXPECT_TRUE(brivna::test::ReadPdfText(again).contains(QStringLiteral("Entry 300 ")));
}

// Closing the window while it prints stops the printing, and the window
// closes once the printing has returned.
TEST_F(ReportPrintingTest, TheCloseBoxWhilePrintingStopsItAndClosesAfterIt)
{
    const QString pdf = dir_.filePath(QStringLiteral("closed.pdf"));
    onPage = [this](int page) {
        if (page == 2)
            QCoreApplication::postEvent(window.get(), new QCloseEvent);
    };
    print(pdf);
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(brivna::test::ReadPdfLayout(pdf).pages.size(), 1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), int(QDialog::Rejected));
}
