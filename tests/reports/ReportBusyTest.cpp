// A report window while it is busy, as the user meets it: Abort, Esc and the
// close box queued as events while records are slow to write, one turn of
// the event loop per kind in the accounts over months, and printing that
// shows its pages in the wait frame and stops at Abort.
#include "core/state/PeriodFilter.h"
#include "reports/ReportWindow.h"
#include "reports/frmRaportKontaWCzasie.h"
#include "reports/frmRaportTransakcji.h"
#include "tests/reports/ReportFixture.h"
#include "tests/reports/RtfReader.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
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

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

using namespace brivna;
using brivna::test::RecordingResponder;

namespace {

const QString StoppedNotice = QStringLiteral("This report is incomplete: it was stopped before its end.");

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

    // Prints the whole report through the Print button into a PDF; returns
    // what the program said.
    static std::vector<brivna::test::MessageCall> printInto(ReportWindow& window, const QString& pdf)
    {
        RecordingResponder responder;
        responder.print = [&](QPrintDialog* dialog) {
            dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog->printer()->setOutputFileName(pdf);
            return true;
        };
        window.cmdDrukuj->click();
        return responder.messages;
    }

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
        EXPECT_EQ(lines(window), (QStringList{QStringLiteral("Slow records"), QStringLiteral("record 1"),
                                              QStringLiteral("record 2"), QString(10, u'-'), StoppedNotice, QString(),
                                              QStringLiteral("Report made on June 14 2024")}));
        EXPECT_EQ(window.isVisible(), !c.closes);
        EXPECT_EQ(window.result(), c.closes ? int(QDialog::Rejected) : 0);
        EXPECT_FALSE(window.fraCzekac->isVisible());
    }
}

// The kinds of the accounts over months take a turn each, however quickly
// their rows are written: Abort clicked during a kind's accounts stops before
// the next kind.
TEST_F(ReportBusyTest, TheAccountsOverMonthsTakeATurnAtEachKind)
{
    addHousehold();
    HandOver.Report.ReportState.AccountsMode = QStringLiteral("R");
    frmRaportKontaWCzasie window;
    window.show();
    bool clicked = false;
    // The bar counts the accounts of each kind: its first move is the wallet's row.
    QObject::connect(window.pbrPasek, &QProgressBar::valueChanged, &window, [&] {
        if (!std::exchange(clicked, true))
            postClick(window.cmdPrzerwij);
    });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    const QString text = window.rtbRaport->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("\n    Wallet ")));
    EXPECT_FALSE(text.contains(QStringLiteral("Bank accounts")));
    EXPECT_FALSE(text.contains(QStringLiteral("Current account")));
    const QString rule(92, u'-');
    EXPECT_TRUE(text.endsWith(rule + u'\n' + StoppedNotice + QStringLiteral("\n\nReport made on June 14 2024")))
        << text.right(60).toStdString();
}

namespace {

// The reports of the household with its history, each stopped by Abort as
// soon as its window shows.
class AbortedReportTest : public ReportBusyTest {
protected:
    void SetUp() override
    {
        ReportBusyTest::SetUp();
        addHousehold();
        addHistory();
    }

    // Builds the report of a case, Abort clicked (as a queued click) as the
    // window shows when stopped is true; a click still waiting when the build
    // has returned is handled then.
    std::unique_ptr<ReportWindow> build(const brivna::test::ReportCase& report, bool stopped)
    {
        report.inputs();
        std::unique_ptr<ReportWindow> window = report.window();
        window->show();
        if (stopped)
            postClick(window->cmdPrzerwij);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        QCoreApplication::processEvents();
        EXPECT_FALSE(window->IsBuilding());
        return window;
    }

    QString saved(ReportWindow& window, const QString& name)
    {
        const QString path = dir_.filePath(name);
        responder.saveNames = {path};
        window.cmdZapisz_Click();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray bytes = file.readAll();
        return name.endsWith(QLatin1String("rtf")) ? brivna::test::readRtf(bytes, false).text
                                                   : QString::fromUtf8(bytes);
    }

    QString printed(ReportWindow& window, const QString& name)
    {
        const QString pdf = dir_.filePath(name);
        EXPECT_TRUE(printInto(window, pdf).empty());
        return brivna::test::ReadPdfText(pdf);
    }
};

}  // namespace

// Abort clicked as a report's window shows is handled at the build's first
// turn of the event loop. Each report then says once, where its totals follow
// (above the footer where it has none), that it was stopped before its end:
// in the window, in the saved text and RTF and on the printed page. Built
// whole, no report says it. The accounts of one kind over months take their
// one turn before the header and then hold the notice alone; a report of one
// account takes no turn, so Abort never stops it.
TEST_F(AbortedReportTest, AReportStoppedByAbortSaysSoInItsTextItsFilesAndItsPrint)
{
    enum Outcome { Stopped, NoticeAlone, NeverStopped };
    const QString listRule(109, u'-');
    const struct {
        const char* name;
        Outcome outcome;
        QString after;  // the line below the notice
    } cases[] = {
        {"accounts-all-may", Stopped, QString()},
        {"accounts-bank-detailed", Stopped, QString()},
        {"accounts-wallet-detailed", NeverStopped, QString()},
        {"transactions-may", Stopped, listRule},
        {"transfers-all", Stopped, listRule},
        {"categories-expense-detailed", Stopped, QString()},
        {"counterparties-detailed", Stopped, QString()},
        {"categories-over-time-expense-jan", Stopped, QString()},
        {"accounts-over-time-all-jul", Stopped, QString()},
        {"accounts-over-time-bank-mar", NoticeAlone, QString()},
        {"accounts-over-time-second-bank-dec", NeverStopped, QString()},
        {"counterparties-over-time-jun", Stopped, QString()},
        {"savings-all", Stopped, QString()},
        {"summary-expense-jan", Stopped, QString(107, u'-')},
    };
    std::vector<brivna::test::ReportCase> reports = householdReports();
    for (brivna::test::ReportCase& report : overTimeReports())
        reports.push_back(std::move(report));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto report = std::find_if(reports.begin(), reports.end(), [&](const brivna::test::ReportCase& r) {
            return r.name == QLatin1String(c.name);
        });
        ASSERT_NE(report, reports.end());
        const QString whole = build(*report, false)->rtbRaport->toPlainText();
        EXPECT_FALSE(whole.contains(StoppedNotice));
        EXPECT_TRUE(whole.endsWith(QLatin1String("\nReport made on June 14 2024")));

        const std::unique_ptr<ReportWindow> window = build(*report, true);
        const QString text = window->rtbRaport->toPlainText();
        if (c.outcome == NeverStopped) {
            EXPECT_EQ(text, whole);
            continue;
        }
        if (c.outcome == NoticeAlone) {
            EXPECT_EQ(text, StoppedNotice + u'\n');
        } else {
            const QStringList lines = text.split(u'\n');
            const qsizetype at = lines.indexOf(StoppedNotice);
            ASSERT_GT(at, 0) << text.toStdString();
            EXPECT_EQ(lines.count(StoppedNotice), 1);
            EXPECT_EQ(lines[at + 1], c.after);
            EXPECT_TRUE(text.endsWith(QLatin1String("\nReport made on June 14 2024")));
            EXPECT_LT(text.size(), whole.size());
        }
        const QString crlf = StoppedNotice + QStringLiteral("\r\n");
        EXPECT_TRUE(saved(*window, QStringLiteral("stopped.txt")).contains(crlf));
        EXPECT_TRUE(saved(*window, QStringLiteral("stopped.rtf")).contains(crlf));
        EXPECT_TRUE(printed(*window, QStringLiteral("stopped.pdf")).contains(StoppedNotice));
    }
}

// The accounts of one kind over months take one turn of the event loop,
// before the header. Their account rows are never interrupted: a click on
// Abort while they are written waits until the report is whole. The bar
// counts those accounts.
TEST_F(AbortedReportTest, OneKindOverMonthsTakesItsTurnBeforeTheHeaderAndTheBarCountsItsAccounts)
{
    HandOver.Period.WorkingDate = QDate(2024, 3, 31);
    HandOver.Report.ReportState.AccountsMode = QStringLiteral("r2");
    frmRaportKontaWCzasie window;
    window.show();
    std::vector<int> bar;
    QObject::connect(window.pbrPasek, &QProgressBar::valueChanged, &window, [&](int value) {
        if (bar.empty())
            postClick(window.cmdPrzerwij);
        bar.push_back(value);
    });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_EQ(bar, (std::vector<int>{1, 2}));
    EXPECT_EQ(window.pbrPasek->maximum(), 3);
    const QString text = window.rtbRaport->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("\n    Current account")));
    EXPECT_TRUE(text.contains(QStringLiteral("\n    Second bank")));
    EXPECT_FALSE(text.contains(StoppedNotice));
    EXPECT_TRUE(text.endsWith(QLatin1String("\nReport made on June 14 2024")));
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

    // Prints the report as printInto does, what the wait frame shows recorded.
    std::vector<brivna::test::MessageCall> print(const QString& pdf)
    {
        seen.clear();
        const std::vector<brivna::test::MessageCall> said = printInto(*window, pdf);
        EXPECT_FALSE(window->IsPrinting());
        EXPECT_FALSE(window->fraCzekac->isVisible());
        return said;
    }
    // What the program says when printing into pdf stops after a page.
    brivna::test::MessageCall stoppedAfter(int page, const QString& pdf) const
    {
        return {QStringLiteral("Printing stopped after page %1.\nThe file %2 holds only the pages printed.")
                    .arg(page)
                    .arg(QDir::toNativeSeparators(pdf)),
                1, window->windowTitle(), 0};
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
    EXPECT_TRUE(print(pdf).empty());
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

// Abort clicked as a page comes: that page is never printed (the first one
// always is), the file holds the pages before it as a whole PDF, the program
// says after which page printing stopped and that the file holds only those,
// and the next Print prints the whole report.
TEST_F(ReportPrintingTest, AbortClickedWhilePrintingStopsBeforeTheNextPageAndSaysSo)
{
    const QString whole = dir_.filePath(QStringLiteral("whole.pdf"));
    EXPECT_TRUE(print(whole).empty());
    const QString wholeText = brivna::test::ReadPdfText(whole);
    ASSERT_TRUE(wholeText.contains(QStringLiteral("Entry 300 ")));

    const struct {
        int clickedAt;
        int pagesPrinted;
    } cases[] = {{1, 1}, {2, 1}, {3, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clickedAt);
        const QString pdf = dir_.filePath(QStringLiteral("stopped%1.pdf").arg(c.clickedAt));
        onPage = [&](int page) {
            if (page == c.clickedAt)
                postClick(window->cmdPrzerwij);
        };
        const std::vector<brivna::test::MessageCall> said = print(pdf);
        EXPECT_EQ(int(seen.size()), c.pagesPrinted + 1);
        EXPECT_EQ(said, std::vector{stoppedAfter(c.pagesPrinted, pdf)});
        // A whole PDF of the pages printed, as they are in the whole report.
        const brivna::test::PdfLayout layout = brivna::test::ReadPdfLayout(pdf);
        EXPECT_EQ(layout.pages.size(), c.pagesPrinted);
        const QString text = brivna::test::ReadPdfText(pdf);
        EXPECT_FALSE(text.isEmpty());
        EXPECT_TRUE(wholeText.startsWith(text)) << text.right(80).toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Entry 300 ")));
        EXPECT_FALSE(window->AbortRequested);
    }

    onPage = nullptr;
    const QString again = dir_.filePath(QStringLiteral("again.pdf"));
    EXPECT_TRUE(print(again).empty());
    EXPECT_EQ(brivna::test::ReadPdfText(again), wholeText);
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
    EXPECT_EQ(print(pdf), std::vector{stoppedAfter(1, pdf)});
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(brivna::test::ReadPdfLayout(pdf).pages.size(), 1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), int(QDialog::Rejected));
}

class PolishReportPrintingTest : public ReportPrintingTest {
protected:
    PolishReportPrintingTest() { edition = 1; }
};

// The Polish edition says in Polish that a report and a printing were stopped.
TEST_F(PolishReportPrintingTest, AStoppedReportAndAStoppedPrintingSaySoInPolish)
{
    const QString pdf = dir_.filePath(QStringLiteral("przerwany.pdf"));
    onPage = [this](int page) {
        if (page == 2)
            postClick(window->cmdPrzerwij);
    };
    const brivna::test::MessageCall polish{
        QStringLiteral("Drukowanie przerwano po stronie 1.\nPlik %1 zawiera tylko wydrukowane strony.")
            .arg(QDir::toNativeSeparators(pdf)),
        1, window->windowTitle(), 0};
    EXPECT_EQ(print(pdf), std::vector{polish});

    frmRaportTransakcji stopped;
    stopped.show();
    postClick(stopped.cmdPrzerwij);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_EQ(lines(stopped).count(QStringLiteral("Raport jest niepełny: przerwano go przed końcem.")), 1);
}
