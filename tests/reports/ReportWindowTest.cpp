// The report window skeleton: one build on the first show, Abort and closing
// during a build, Save and Print with their dialogs, the caption keys, the
// layout on resize, the progress bar's range and texts cut to their column.
#include "core/data/Texts.h"
#include "core/state/PeriodFilter.h"
#include "core/ui/FormNames.h"
#include "core/ui/Twips.h"
#include "reports/ReportWindow.h"
#include "reports/ReportsForms.h"
#include "reports/frmRaport.h"
#include "reports/frmRaportKategorii.h"
#include "reports/frmRaportKontaWCzasie.h"
#include "reports/frmRaportOszczednosciKategorie.h"
#include "reports/frmRaportTransakcji.h"
#include "reports/frmRaportTransakcjiWewnetrznych.h"
#include "tests/reports/ReportFixture.h"
#include "tests/reports/RtfReader.h"
#include "tests/support/Failures.h"
#include "tests/support/PrivateHome.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

using namespace brivna;
using brivna::test::RecordingResponder;

namespace {

const QString StoppedNotice = QStringLiteral("This report is incomplete: it was stopped before its end.");

class ReportWindowTest : public brivna::test::ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        addHousehold();
        HandOver.Period.PeriodFilter = BuildPeriodFilter(PeriodKinds::All);
        handEntriesOfPeriod();
    }

    static QStringList lines(const ReportWindow& window) { return window.rtbRaport->toPlainText().split(u'\n'); }

    // Calls action once the bar reaches the given record of the build.
    static void atRecord(ReportWindow& window, int record, const std::function<void()>& action)
    {
        QObject::connect(window.pbrPasek, &QProgressBar::valueChanged, &window, [=](int value) {
            if (value == record)
                action();
        });
    }

    // Prints through the Print button into a PDF, the print dialog answered
    // with a range (or cancelled); returns the PDF's text.
    QString printToPdf(ReportWindow& window, std::optional<QPrinter::PrintRange> range, const QString& pdf)
    {
        RecordingResponder responder;
        if (range) {
            responder.print = [&](QPrintDialog* dialog) {
                printRangeOffered = dialog->printer()->printRange();
                printToFileOffered = dialog->testOption(QAbstractPrintDialog::PrintToFile);
                dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
                dialog->printer()->setOutputFileName(pdf);
                dialog->printer()->setPrintRange(*range);
                return true;
            };
        }
        window.cmdDrukuj_Click();
        EXPECT_TRUE(responder.messages.empty());
        return brivna::test::ReadPdfText(pdf);
    }
    // An account of its own with entries "Entry 1" on, one a day from first.
    void addLongList(int entries, const QDate& first)
    {
        const qint64 account = addAccount(QStringLiteral("Long list"), 2);
        for (int i = 0; i < entries; ++i)
            addEntry("transakcje", first.addDays(i), 2, 10 + i, account, QStringLiteral("ab"), 0,
                     QStringLiteral("Entry %1").arg(i + 1));
    }

    QPrinter::PrintRange printRangeOffered = QPrinter::AllPages;
    bool printToFileOffered = false;

    QTemporaryDir dir_;
};

// Whether a text holds half of a character written in two UTF-16 units.
bool HoldsHalfACharacter(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return true;
    }
    return false;
}

}  // namespace

TEST_F(ReportWindowTest, BuildsOnceOnItsFirstShowAndNeverAgain)
{
    frmRaportTransakcji window;
    EXPECT_TRUE(window.FirstActivation);
    window.show();
    window.Form_Activate();
    // The build is queued by the show, not run by it or by the activation.
    EXPECT_TRUE(window.rtbRaport->toPlainText().isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_FALSE(window.FirstActivation);
    EXPECT_FALSE(window.fraCzekac->isVisible());
    const QString built = window.rtbRaport->toPlainText();
    EXPECT_EQ(built.count(QStringLiteral("Corner shop")), 3);

    // Coming back to the window only repaints it.
    window.Form_Deactivate();
    window.Form_Activate();
    window.hide();
    window.show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    window.BuildOnFirstShow();
    EXPECT_EQ(window.rtbRaport->toPlainText(), built);
}

// A category name that runs past its cell with its share pushes the amount
// of its line right by as much as it runs over (nine columns here, at the
// fourth level), a blank before it; the lines that fit keep their column.
TEST_F(ReportWindowTest, ALongCategoryNamePushesItsAmountByItsOverflow)
{
    addCategory(2, QStringLiteral("bb"), QStringLiteral("Work"));
    addCategory(2, QStringLiteral("bba"), QStringLiteral("Shifts"));
    addCategory(2, QStringLiteral("bbaa"), QStringLiteral("Night shifts on weekends"));
    addEntry("transakcje", {2024, 5, 18}, 2, 50.00, wallet, QStringLiteral("bbaa"));
    useMay();
    HandOver.Picked.CurrentCategory.Code = QStringLiteral("Root");
    HandOver.Picked.CurrentCategory.Kind = 2;
    HandOver.Report.ReportState.Detailed = false;
    frmRaportKategorii window;
    window.BuildOnFirstShow();
    const QStringList text = lines(window);
    const auto lineOf = [&](const QString& start) {
        const auto it =
            std::find_if(text.begin(), text.end(), [&](const QString& line) { return line.startsWith(start); });
        return it == text.end() ? QString() : *it;
    };
    const QString night = QStringLiteral("Night shifts on weekends (100.00 %)");
    ASSERT_EQ(night.size() - 26, 9);
    const QString shifts = lineOf(QStringLiteral("        Shifts (100.00 %)"));
    ASSERT_FALSE(shifts.isEmpty());
    EXPECT_EQ(shifts.size(), 56);
    EXPECT_TRUE(shifts.endsWith(QStringLiteral(" 50.00")));
    EXPECT_EQ(lineOf(QStringLiteral("            ") + night),
              QString(12, u' ') + night + QString(56 + 9 - 12 - night.size() - 5, u' ') + QStringLiteral("50.00"));
}

TEST_F(ReportWindowTest, AbortKeepsTheRowsWrittenAndStillWritesTheClosingLinesAndFooter)
{
    frmRaportTransakcji window;
    atRecord(window, 3, [&] { window.cmdPrzerwij->click(); });
    window.BuildOnFirstShow();
    const QStringList text = lines(window);
    ASSERT_EQ(text.size(), 10);
    EXPECT_TRUE(text[4].startsWith(QStringLiteral("1   28-Apr-24 April salary")));
    EXPECT_TRUE(text[5].startsWith(QStringLiteral("2   02-May-24 Bread and milk")));
    // The report says it was stopped, above its totals.
    EXPECT_EQ(text[6], StoppedNotice);
    EXPECT_EQ(text[7], QString(109, u'-'));
    // The totals count only the lines written.
    EXPECT_EQ(text[8], QString(34, u' ') + QStringLiteral("     3000.00       45.20"));
    EXPECT_EQ(text[9], QStringLiteral("Report made on June 14 2024"));
    EXPECT_FALSE(window.IsBuilding());
    EXPECT_EQ(window.result(), 0);

    // Save works on the partial report.
    RecordingResponder responder;
    const QString path = dir_.filePath(QStringLiteral("partial.txt"));
    responder.saveNames = {path};
    window.cmdZapisz_Click();
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(saved.readAll()), text.join(QStringLiteral("\r\n")));
}

TEST_F(ReportWindowTest, AbortInTheAccountsOfOneKindStillWritesTheLaterKinds)
{
    useMay();
    HandOver.Report.ReportState.AccountsMode = QStringLiteral("R");
    frmRaport window;
    atRecord(window, 1, [&] {
        if (window.lblCzekac->text().endsWith(QStringLiteral("Bank accounts")))
            window.cmdPrzerwij_Click();
    });
    window.BuildOnFirstShow();
    const QString text = window.rtbRaport->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("\n   Wallet ")));
    EXPECT_FALSE(text.contains(QStringLiteral("Current account")));
    EXPECT_FALSE(text.contains(QStringLiteral("Visa card")));
    const QString rule(96, u'-');
    for (const char* kind : {"Bank accounts", "Credit cards", "Deposits", "Loans", "Other"})
        EXPECT_TRUE(text.contains(QStringLiteral("\n%1\n %2 ").arg(rule, QLatin1String(kind)))) << kind;
    EXPECT_TRUE(
        text.endsWith(rule + u'\n' + rule + u'\n' + StoppedNotice + QStringLiteral("\n\nReport made on June 14 2024")));
}

// A description or an account's name cut to its column keeps a character of
// two UTF-16 units (an emoji) whole where it fits and leaves it out where the
// cut would split it, in the window, the saved text and the saved RTF.
TEST_F(ReportWindowTest, ATextCutToItsColumnKeepsACharacterOfTwoUnitsWholeOrLeavesItOut)
{
    // Cut at 16 units: the name's emoji takes units 16 and 17, as the first
    // description's does; the second's takes 15 and 16. Cut at 20: the
    // first's stays whole, the second's second emoji and the transfer's take
    // units 20 and 21.
    const qint64 holiday = addAccount(QStringLiteral("Holiday account\U0001F600"), 2);
    addEntry("transakcje", {2024, 5, 3}, 2, 9.50, holiday, QStringLiteral("ab"), 0,
             QStringLiteral("Coffee and cake\U0001F600 at noon"));
    addEntry("transakcje", {2024, 5, 4}, 2, 4.00, holiday, QStringLiteral("ab"), 0,
             QStringLiteral("Tea and a buns\U0001F600 at\U0001F600 home"));
    addTransfer("wewnetrzne", {2024, 5, 6}, 70.00, holiday, savings,
                QStringLiteral("Saving for the trip\U0001F600 to Rome"));
    const auto accountsOfTheBank = [this] {
        useMay();
        HandOver.Report.ReportState.AccountsMode = QStringLiteral("r2");
    };
    const auto expenseCategories = [this] {
        useMay();
        HandOver.Picked.CurrentCategory.Code = QStringLiteral("Root");
        HandOver.Picked.CurrentCategory.Kind = 2;
        HandOver.Report.ReportState.Detailed = true;
    };
    const struct {
        const char* what;
        std::function<void()> inputs;
        std::function<std::unique_ptr<ReportWindow>()> window;
        std::vector<QString> shown;  // each cut text with the blanks of its column
    } cases[] = {
        {"accounts of a kind",
         accountsOfTheBank,
         [] { return std::make_unique<frmRaport>(); },
         {QStringLiteral("   Holiday account      -83.50")}},
        {"the entries under a category",
         expenseCategories,
         [] { return std::make_unique<frmRaportKategorii>(); },
         {QStringLiteral(" Coffee and cake          9.50"), QStringLiteral(" Tea and a buns\U0001F600          4.00")}},
        {"accounts of a kind over months",
         accountsOfTheBank,
         [] { return std::make_unique<frmRaportKontaWCzasie>(); },
         {QStringLiteral("    Holiday account         0.00")}},
        {"the entries of the list",
         handEntriesOfPeriod,
         [] { return std::make_unique<frmRaportTransakcji>(); },
         {QStringLiteral(" Coffee and cake\U0001F600 at         0.00"),
          QStringLiteral(" Tea and a buns\U0001F600 at          0.00")}},
        {"the transfers of the list",
         handTransfersOfPeriod,
         [] { return std::make_unique<frmRaportTransakcjiWewnetrznych>(); },
         {QStringLiteral(" Saving for the trip         70.00")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.inputs();
        const std::unique_ptr<ReportWindow> window = c.window();
        window->BuildOnFirstShow();
        const QString text = window->rtbRaport->toPlainText();
        EXPECT_FALSE(HoldsHalfACharacter(text));
        for (const QString& cut : c.shown)
            EXPECT_TRUE(text.contains(cut)) << cut.toStdString();
        const QString saved = dir_.filePath(QStringLiteral("cut"));
        for (const char* suffix : {".txt", ".rtf"}) {
            responder.saveNames = {saved + QLatin1String(suffix)};
            window->cmdZapisz_Click();
        }
        QFile txt(saved + QStringLiteral(".txt"));
        QFile rtf(saved + QStringLiteral(".rtf"));
        ASSERT_TRUE(txt.open(QIODevice::ReadOnly) && rtf.open(QIODevice::ReadOnly));
        const QString lines = text.split(u'\n').join(QStringLiteral("\r\n"));
        EXPECT_EQ(QString::fromUtf8(txt.readAll()), lines);
        EXPECT_EQ(brivna::test::readRtf(rtf.readAll(), false).text, lines);
    }
}

// The savings changes report's bar runs over the whole tree, also where a
// subtree is printed, and is full at the tree's last node.
TEST_F(ReportWindowTest, TheSavingsReportsBarEndsAtTheTreesNodeCount)
{
    for (const char* selected : {"Root", "a"}) {
        SCOPED_TRACE(selected);
        HandOver.Savings = savingsSnapshot(QLatin1String(selected));
        frmRaportOszczednosciKategorie window;
        std::vector<int> bar;
        QObject::connect(window.pbrPasek, &QProgressBar::valueChanged, &window,
                         [&](int value) { bar.push_back(value); });
        window.BuildOnFirstShow();
        ASSERT_EQ(HandOver.Savings.Rows.size(), 9u);
        EXPECT_EQ(window.pbrPasek->maximum(), 9);
        ASSERT_FALSE(bar.empty());
        EXPECT_EQ(bar.back(), 9);
    }
}

TEST_F(ReportWindowTest, AbortInEachListStopsBeforeTheNextRecordAndEndsTheReport)
{
    const struct {
        const char* name;
        int abortAt;
        const char* lastWritten;
        const char* firstLeftOut;
        const char* ending;  // what follows the rows
    } cases[] = {
        {"categories-expense-detailed", 4, "Entries of Restaurants", "Home (",
         "\nThis report is incomplete: it was stopped before its end.\n\nReport made on June 14 2024"},
        {"counterparties-detailed", 3, "Entries with Corner shop", "Landlord",
         "\nThis report is incomplete: it was stopped before its end.\n\nReport made on June 14 2024"},
        {"transfers-all", 2, "April saving", "Cash",
         "\nThis report is incomplete: it was stopped before its end.\n-----"},
    };
    const std::vector<brivna::test::ReportCase> reports = householdReports();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto report = std::find_if(reports.begin(), reports.end(), [&](const brivna::test::ReportCase& r) {
            return r.name == QLatin1String(c.name);
        });
        ASSERT_NE(report, reports.end());
        report->inputs();
        const std::unique_ptr<ReportWindow> window = report->window();
        atRecord(*window, c.abortAt, [&] { window->cmdPrzerwij_Click(); });
        window->BuildOnFirstShow();
        const QString text = window->rtbRaport->toPlainText();
        EXPECT_TRUE(text.contains(QLatin1String(c.lastWritten)));
        EXPECT_FALSE(text.contains(QLatin1String(c.firstLeftOut)));
        EXPECT_TRUE(text.contains(QLatin1String(c.ending))) << text.right(200).toStdString();
        EXPECT_EQ(text.count(StoppedNotice), 1);
        EXPECT_TRUE(text.endsWith(QLatin1String("\nReport made on June 14 2024")));
    }
}

TEST_F(ReportWindowTest, ClosingDuringTheBuildActsAsAbortAndClosesAfterIt)
{
    const struct {
        const char* how;
        std::function<void(ReportWindow&)> close;
    } cases[] = {
        {"Close button", [](ReportWindow& w) { w.cmdAnuluj->click(); }},
        {"Esc", [](ReportWindow& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
        {"Esc in the report box", [](ReportWindow& w) { QTest::keyClick(w.rtbRaport, Qt::Key_Escape); }},
        {"close box", [](ReportWindow& w) { EXPECT_FALSE(w.close()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        frmRaportTransakcji window;
        window.show();
        atRecord(window, 2, [&] {
            c.close(window);
            // Still there and still building: the close waits for the loop.
            EXPECT_TRUE(window.isVisible());
            EXPECT_TRUE(window.IsBuilding());
        });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(window.result(), int(QDialog::Rejected));
        const QStringList text = lines(window);
        ASSERT_EQ(text.size(), 9);
        EXPECT_TRUE(text[4].startsWith(QStringLiteral("1   28-Apr-24")));
        EXPECT_EQ(text[5], StoppedNotice);
        EXPECT_TRUE(text[8].startsWith(QStringLiteral("Report made on")));
    }
}

TEST_F(ReportWindowTest, TheRegistryNeverDeletesAWindowUnderItsBuild)
{
    RegisterReportsForms();
    const struct {
        const char* how;
        std::function<void()> close;
    } cases[] = {
        {"Close button", [] { FormAs<ReportWindow>(FormNames::frmRaportTransakcji)->cmdAnuluj_Click(); }},
        {"unloaded by its owner", [] { UnloadForm(FormNames::frmRaportTransakcji); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        RecordingResponder responder;
        QString written;
        responder.plays[FormNames::frmRaportTransakcji] = [&](QDialog* dialog) {
            auto* window = static_cast<ReportWindow*>(dialog);
            window->show();
            atRecord(*window, 2, c.close);
            window->BuildOnFirstShow();
            written = window->rtbRaport->toPlainText();
            return window->result();
        };
        EXPECT_EQ(ShowModal(FormNames::frmRaportTransakcji), int(QDialog::Rejected));
        EXPECT_FALSE(IsFormLoaded(FormNames::frmRaportTransakcji));
        EXPECT_EQ(written.count(u'\n'), 8);
        EXPECT_TRUE(written.contains(StoppedNotice));
        EXPECT_TRUE(written.endsWith(QStringLiteral("Report made on June 14 2024")));
    }
    for (const QString& name :
         {FormNames::frmRaport, FormNames::frmRaportTransakcji, FormNames::frmRaportTransakcjiWewnetrznych,
          FormNames::frmRaportKategorii, FormNames::frmRaportKontrahenta})
        UnregisterForm(name);
}

TEST_F(ReportWindowTest, SaveOffersTheDefaultNameAndCancelChangesNothing)
{
    frmRaportTransakcji window;
    window.BuildOnFirstShow();
    EXPECT_EQ(window.DefaultFileName(), QStringLiteral("Transactions_14_Jun_24"));
    RecordingResponder responder;
    window.cmdZapisz_Click();
    ASSERT_EQ(responder.saveSuggested.size(), 1u);
    EXPECT_EQ(QFileInfo(responder.saveSuggested[0]).fileName(), QStringLiteral("Transactions_14_Jun_24"));
    EXPECT_TRUE(responder.messages.empty());
    EXPECT_TRUE(QDir(dir_.path()).isEmpty());
}

// A home folder and settings store of the test's own, where no report has
// been saved yet.
class ReportFolderTest : public ReportWindowTest {
protected:
    brivna::test::PrivateHome home_;
};

TEST_F(ReportFolderTest, TheChosenFilterDecidesTheKindOfANameWithoutExtension)
{
    frmRaportTransakcji window;
    window.BuildOnFirstShow();
    RecordingResponder responder;
    const struct {
        const char* typed;
        int filter;  // 0 RTF, 1 text
        const char* saved;
        bool rtf;
    } cases[] = {
        {"by filter", 0, "by filter.rtf", true},
        {"by filter", 1, "by filter.txt", false},
        {"own.rtf", 1, "own.rtf", true},
        {"own.log", 0, "own.log", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        responder.saveNames = {dir_.filePath(QLatin1String(c.typed))};
        responder.saveFilters = {c.filter};
        window.cmdZapisz_Click();
        QFile saved(dir_.filePath(QLatin1String(c.saved)));
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_EQ(saved.readAll().startsWith("{\\rtf"), c.rtf);
    }
    EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("by filter"))));
    EXPECT_TRUE(responder.messages.empty());
}

// The dialog asks before replacing the name as typed; a file that only the
// added extension names is asked about as well, and No goes back to the
// dialog on that name.
TEST_F(ReportFolderTest, ANameCompletedByTheFilterIsNotReplacedWithoutAsking)
{
    frmRaportTransakcji window;
    window.BuildOnFirstShow();
    const QString typed = dir_.filePath(QStringLiteral("May"));
    const QString completed = typed + QStringLiteral(".rtf");
    const QString question = QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(completed);
    const auto contents = [&] {
        QFile file(completed);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const struct {
        const char* what;
        std::deque<int> answers;
        std::deque<QString> names;  // the second is typed in the dialog shown again
        bool replaced;
    } cases[] = {
        {"Yes replaces the file", {2}, {typed}, true},
        {"No shows the dialog again on the completed name; cancelled there, nothing is written", {3}, {typed}, false},
        {"No, then another name", {3}, {typed, dir_.filePath(QStringLiteral("June.rtf"))}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            QFile old(completed);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
            old.write("older report");
        }
        RecordingResponder responder;
        responder.answers = c.answers;
        responder.saveNames = c.names;
        window.cmdZapisz_Click();
        ASSERT_EQ(responder.messages.size(), 1u);
        EXPECT_EQ(responder.messages[0], (brivna::test::MessageCall{question, 2, window.windowTitle(), 1}));
        EXPECT_EQ(contents().startsWith("{\\rtf"), c.replaced);
        EXPECT_EQ(contents() == "older report", !c.replaced);
        ASSERT_EQ(responder.saveSuggested.size(), c.replaced ? 1u : 2u);
        if (!c.replaced) {
            EXPECT_EQ(responder.saveSuggested[1], completed);
        }
        EXPECT_EQ(QFile::exists(dir_.filePath(QStringLiteral("June.rtf"))), c.names.size() == 2);
    }

    // A completed name that no file has, and a typed name with its own
    // extension (which the dialog asked about), are saved without a question.
    RecordingResponder responder;
    responder.saveNames = {dir_.filePath(QStringLiteral("July")), completed};
    window.cmdZapisz_Click();
    window.cmdZapisz_Click();
    EXPECT_TRUE(QFile::exists(dir_.filePath(QStringLiteral("July.rtf"))));
    EXPECT_TRUE(responder.messages.empty());
}

TEST_F(ReportFolderTest, SaveOpensInTheFolderOfTheLastReportElseInTheDocumentsElseAtHome)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_TRUE(documents.startsWith(home_.path()));
    frmRaportTransakcji window;
    window.BuildOnFirstShow();
    RecordingResponder responder;
    const auto lastOffered = [&] { return QFileInfo(responder.saveSuggested.back()).absolutePath(); };

    // A fresh account has no documents folder: home is offered.
    window.cmdZapisz_Click();  // cancelled
    ASSERT_EQ(responder.saveSuggested.size(), 1u);
    EXPECT_EQ(lastOffered(), QDir(home_.path()).absolutePath());
    ASSERT_TRUE(QDir().mkpath(documents));
    window.cmdZapisz_Click();
    EXPECT_EQ(lastOffered(), QDir(documents).absolutePath());

    // A failed save is no folder to come back to.
    responder.saveNames = {dir_.filePath(QStringLiteral("no such folder/report.txt"))};
    window.cmdZapisz_Click();
    window.cmdZapisz_Click();
    EXPECT_EQ(lastOffered(), QDir(documents).absolutePath());
    responder.saveNames = {dir_.filePath(QStringLiteral("kept/report.txt"))};
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("kept")));
    window.cmdZapisz_Click();
    window.cmdZapisz_Click();
    EXPECT_EQ(lastOffered(), dir_.filePath(QStringLiteral("kept")));
    EXPECT_EQ(QFileInfo(responder.saveSuggested.back()).fileName(), window.DefaultFileName());

    // A folder that is gone is not offered, nor a documents folder that is gone.
    ASSERT_TRUE(QDir(dir_.filePath(QStringLiteral("kept"))).removeRecursively());
    window.cmdZapisz_Click();
    EXPECT_EQ(lastOffered(), QDir(documents).absolutePath());
    ASSERT_TRUE(QDir(documents).removeRecursively());
    window.cmdZapisz_Click();
    EXPECT_EQ(lastOffered(), QDir(home_.path()).absolutePath());
}

TEST_F(ReportWindowTest, AFailedSaveSaysSo)
{
    frmRaportTransakcji window;
    window.BuildOnFirstShow();
    RecordingResponder responder;
    responder.saveNames = {dir_.filePath(QStringLiteral("no such folder/report.txt"))};
    window.cmdZapisz_Click();
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].title, QStringLiteral("Transactions report"));
    EXPECT_TRUE(responder.messages[0].text.startsWith(QStringLiteral("The report could not be saved to")));
    EXPECT_TRUE(responder.messages[0].text.contains(QStringLiteral("no such folder")));
}

// A disk that fills up under a save or a print to a file: the message gives
// the file system's reason, the file keeps its earlier content and no other
// file is left beside it. The disk is full either for any file that grows
// past a size (an unprivileged user's way) or for a small file system (root's).
TEST_F(ReportWindowTest, ASaveOrAPrintThatFillsTheDiskSaysWhyAndLeavesTheEarlierFile)
{
    addLongList(150, QDate(2023, 1, 1));
    frmRaportTransakcji window;
    window.BuildOnFirstShow();
    // More than the small disk has room for beside the earlier file.
    ASSERT_GT(window.rtbRaport->toPlainText().size(), 12000);

    const struct {
        const char* what;
        QString fileName;
        bool print;
        QString startsWith;
    } actions[] = {
        {"a save as text", QStringLiteral("report.txt"), false, QStringLiteral("The report could not be saved to")},
        {"a save as RTF", QStringLiteral("report.rtf"), false, QStringLiteral("The report could not be saved to")},
        {"a print to a PDF file", QStringLiteral("report.pdf"), true,
         QStringLiteral("The report could not be printed to")},
    };
    for (const bool smallDisk : {false, true}) {
        for (const auto& action : actions) {
            SCOPED_TRACE(std::string(action.what) + (smallDisk ? " on a small disk" : " past a file's size"));
            // A disk of four pages: the earlier file takes one.
            std::optional<brivna::test::SmallDisk> disk;
            if (smallDisk && !disk.emplace(4 * 4096).isValid())
                continue;  // mounted by root only
            const QString folder = smallDisk ? disk->path() : dir_.path();
            const QString path = QDir(folder).filePath(action.fileName);
            const QByteArray earlier = "the earlier report";
            {
                QFile file(path);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                ASSERT_EQ(file.write(earlier), earlier.size());
            }
            RecordingResponder responder;
            responder.saveNames = {path};
            responder.print = [&](QPrintDialog* dialog) {
                dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
                dialog->printer()->setOutputFileName(path);
                return true;
            };
            {
                std::optional<brivna::test::FileSizeLimit> limit;
                if (!smallDisk)
                    limit.emplace(4096);
                if (action.print)
                    window.cmdDrukuj_Click();
                else
                    window.cmdZapisz_Click();
            }
            ASSERT_EQ(responder.messages.size(), 1u);
            const QString message = responder.messages[0].text;
            EXPECT_TRUE(message.startsWith(action.startsWith)) << message.toStdString();
            const QString reason = QString::fromLocal8Bit(std::strerror(smallDisk ? ENOSPC : EFBIG));
            EXPECT_TRUE(message.contains(u'(' + reason + u')')) << message.toStdString();
            EXPECT_FALSE(message.contains(QStringLiteral("Unknown error"))) << message.toStdString();
            EXPECT_TRUE(message.contains(QDir::toNativeSeparators(path))) << message.toStdString();
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), earlier);
            EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{action.fileName});
            file.close();
            QFile::remove(path);
        }
    }
}

TEST_F(ReportWindowTest, PrintsTheWholeReportOrTheSelectionAsTheDialogSays)
{
    frmRaportTransakcji window;
    window.BuildOnFirstShow();
    const QString pdf = dir_.filePath(QStringLiteral("report.pdf"));

    // Cancel prints nothing.
    EXPECT_EQ(printToPdf(window, std::nullopt, pdf), QString());
    EXPECT_FALSE(QFile::exists(pdf));

    const QString all = printToPdf(window, QPrinter::AllPages, pdf);
    EXPECT_EQ(printRangeOffered, QPrinter::AllPages);
    EXPECT_TRUE(printToFileOffered);
    EXPECT_TRUE(all.startsWith(QStringLiteral("Period: all time No. Date")));
    EXPECT_TRUE(all.contains(QStringLiteral("June shopping")));
    EXPECT_TRUE(all.endsWith(QStringLiteral("Report made on June 14 2024")));

    // Two lines selected: the dialog offers the selection; kept, only it prints.
    window.rtbRaport->setSelection({5, 0}, {7, 0});
    const QString selection = printToPdf(window, QPrinter::Selection, pdf);
    EXPECT_EQ(printRangeOffered, QPrinter::Selection);
    EXPECT_TRUE(selection.startsWith(QStringLiteral("2 02-May-24 Bread and milk")));
    EXPECT_TRUE(selection.contains(QStringLiteral("Vegetables")));
    EXPECT_FALSE(selection.contains(QStringLiteral("Rent")));
    EXPECT_EQ(printToPdf(window, QPrinter::AllPages, pdf), all);

    // The selection range chosen with nothing selected prints an empty page.
    window.rtbRaport->setSelection({}, {});
    EXPECT_EQ(printToPdf(window, QPrinter::Selection, pdf), QString());
    EXPECT_EQ(brivna::test::ReadPdfLayout(pdf).pages.size(), 1);
}

TEST_F(ReportWindowTest, PrintedPagesKeepTheMarginsFromThePapersEdgeAndCarryNoPageNumbers)
{
    addLongList(150, QDate(2023, 1, 1));
    frmRaportTransakcji window;
    window.BuildOnFirstShow();
    const QString pdf = dir_.filePath(QStringLiteral("long.pdf"));
    printToPdf(window, QPrinter::AllPages, pdf);
    const brivna::test::PdfLayout layout = brivna::test::ReadPdfLayout(pdf);
    ASSERT_GE(layout.pages.size(), 2);

    // Twips to points: 600 left, 400 top, 200 right, 600 bottom.
    const double left = 30, top = 20, right = 10, bottom = 30, slack = 1.5;
    std::vector<QRectF> used(layout.pages.size());
    for (const brivna::test::PdfWord& word : layout.words) {
        const QSizeF page = layout.pages[word.page];
        EXPECT_GE(word.box.left(), left - slack) << word.text.toStdString();
        EXPECT_GE(word.box.top(), top - slack) << word.text.toStdString();
        EXPECT_LE(word.box.right(), page.width() - right + slack) << word.text.toStdString();
        EXPECT_LE(word.box.bottom(), page.height() - bottom + slack) << word.text.toStdString();
        used[word.page] = used[word.page].united(word.box);
    }
    // Every page starts at the top margin and at the left margin, nothing of its own added.
    for (int page = 0; page < layout.pages.size(); ++page) {
        SCOPED_TRACE(page);
        EXPECT_NEAR(used[page].top(), top, 3);
        EXPECT_NEAR(used[page].left(), left, 1);
    }
    // A full page is filled down to the bottom margin, and a line that does
    // not fit goes whole to the next page: each line is printed once.
    EXPECT_GT(used[0].bottom(), layout.pages[0].height() - bottom - 15);
    const QString text = brivna::test::ReadPdfText(pdf);
    for (int i = 1; i <= 150; ++i)
        ASSERT_EQ(text.count(QStringLiteral("Entry %1 ").arg(i)), 1) << i;
}

// A report of many pages is laid out a few pages at a time: each line is
// printed on the page where the whole report laid out at once puts it.
TEST_F(ReportWindowTest, ALongReportPrintsEachLineOnItsPageOfTheWholeReport)
{
    const int entries = 700;
    addLongList(entries, QDate(2020, 1, 1));
    frmRaportTransakcji window;
    window.BuildOnFirstShow();
    const QString pdf = dir_.filePath(QStringLiteral("long.pdf"));
    printToPdf(window, QPrinter::AllPages, pdf);

    // The whole report on pages of the printed body, with the margins of the report windows.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setFullPage(true);
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const QSizeF body(paper.width() - 800 * printer.logicalDpiX() / 1440.0,
                      paper.height() - 1000 * printer.logicalDpiY() / 1440.0);
    QTextDocument whole;
    whole.documentLayout()->setPaintDevice(&printer);
    whole.setDocumentMargin(0);
    whole.setPageSize(body);
    const ReportText& text = *window.rtbRaport->report();
    text.writeInto(whole, {}, text.end());
    std::map<int, int> expected;  // entry number to page
    for (QTextBlock block = whole.begin(); block.isValid(); block = block.next()) {
        const qsizetype at = block.text().indexOf(QStringLiteral("Entry "));
        // A line moved to the next page is moved within its block.
        const qreal top = block.layout()->position().y() + block.layout()->lineAt(0).y();
        if (at >= 0)
            expected[block.text().mid(at + 6).section(u' ', 0, 0).toInt()] = int((top + 0.5) / body.height());
    }
    ASSERT_EQ(expected.size(), std::size_t(entries));
    ASSERT_GE(whole.pageCount(), 6);

    const brivna::test::PdfLayout layout = brivna::test::ReadPdfLayout(pdf);
    std::map<int, int> printed;
    for (std::size_t i = 0; i + 1 < layout.words.size(); ++i) {
        if (layout.words[i].text.endsWith(QLatin1String("Entry")))
            printed[layout.words[i + 1].text.toInt()] = layout.words[i].page;
    }
    EXPECT_EQ(printed, expected);
    EXPECT_EQ(layout.pages.size(), whole.pageCount());
}

// The box shows the lines of the report as they are written.
TEST_F(ReportWindowTest, TheLinesWrittenShowWhileTheRestIsWritten)
{
    frmRaportTransakcji window;
    window.show();
    QStringList shownAtThirdRecord;
    atRecord(window, 3, [&] { shownAtThirdRecord = lines(window); });
    window.BuildOnFirstShow();
    ASSERT_EQ(shownAtThirdRecord.size(), 7);
    EXPECT_TRUE(shownAtThirdRecord[4].startsWith(QStringLiteral("1   28-Apr-24 April salary")));
    EXPECT_TRUE(shownAtThirdRecord[5].startsWith(QStringLiteral("2   02-May-24 Bread and milk")));
    EXPECT_GT(lines(window).size(), 9);
}

TEST_F(ReportWindowTest, CaptionsFollowEachWindowsKeyOrder)
{
    // A window whose texts 4 to 6 go to Save, Close and Print.
    class OtherOrder : public ReportWindow {
    public:
        OtherOrder() :
            ReportWindow(QStringLiteral("frmTestReport"),
                         {.designTitle = "Test",
                          .buttonKeys = {ReportWindowParameters::Save, ReportWindowParameters::Close,
                                         ReportWindowParameters::Print}})
        {}
        void Naglowek() override {}

    protected:
        void BuildReport() override {}
    };
    for (int i = 1; i <= 6; ++i)
        ASSERT_TRUE(
            db().execute({"INSERT INTO jezyki (kontrolka, polski, angielski) VALUES (?, ?, ?)",
                          {QStringLiteral("frmTestReport%1").arg(i), QString(), QStringLiteral("text %1").arg(i)}}));
    OtherOrder other;
    EXPECT_EQ(other.windowTitle(), QStringLiteral("text 1"));
    EXPECT_EQ(other.cmdPrzerwij->text(), QStringLiteral("text 2"));
    EXPECT_EQ(other.lblCzekac->text(), QStringLiteral("text 3"));
    EXPECT_EQ(other.cmdZapisz->text(), QStringLiteral("text 4"));
    EXPECT_EQ(other.cmdAnuluj->text(), QStringLiteral("text 5"));
    EXPECT_EQ(other.cmdDrukuj->text(), QStringLiteral("text 6"));

    frmRaportTransakcji transactions;
    EXPECT_EQ(transactions.windowTitle(), QStringLiteral("Transactions report"));
    EXPECT_EQ(transactions.cmdDrukuj->text(), QStringLiteral("Print"));
    EXPECT_EQ(transactions.cmdAnuluj->text(), QStringLiteral("Close"));
    EXPECT_EQ(transactions.cmdZapisz->text(), QStringLiteral("&Save"));
}

TEST_F(ReportWindowTest, LoadingSetsTheLineWidthOnlyWhereTheWindowDoes)
{
    HandOver.Report.ReportState.LineWidth = 7;
    frmRaportTransakcji transactions;
    EXPECT_EQ(HandOver.Report.ReportState.LineWidth, 7);
    frmRaportKategorii categories;
    EXPECT_EQ(HandOver.Report.ReportState.LineWidth, 85);
    frmRaport accounts;
    EXPECT_EQ(HandOver.Report.ReportState.LineWidth, 96);
}

TEST_F(ReportWindowTest, ResizingKeepsTheMinimumAndTheButtonsAtTheirEdges)
{
    frmRaportTransakcji window;
    window.show();
    window.resize(Pixels(3000), Pixels(1000));
    QApplication::processEvents();
    EXPECT_EQ(window.width(), Pixels(5915));
    EXPECT_EQ(window.height(), Pixels(1625));

    window.resize(Pixels(15000), Pixels(9000));
    QApplication::processEvents();
    const int w = window.width(), h = window.height();
    // Twips become whole pixels: a pixel either way.
    EXPECT_NEAR(w - window.cmdAnuluj->geometry().right() - 1, Pixels(190), 1);
    EXPECT_NEAR(window.cmdDrukuj->x() - window.cmdZapisz->x(), Pixels(1680), 1);
    EXPECT_EQ(window.cmdPomoc->x(), Pixels(90));
    EXPECT_NEAR(h - window.cmdAnuluj->geometry().bottom() - 1, Pixels(90), 1);
    EXPECT_EQ(window.rtbRaport->width(), w - Pixels(105));
    EXPECT_EQ(window.rtbRaport->geometry().bottom() + 1, h - Pixels(840));
    // The wait frame lies over the three buttons.
    EXPECT_TRUE(window.fraCzekac->geometry().contains(window.cmdAnuluj->geometry().center()));
}

TEST_F(ReportWindowTest, HelpPressesF1ForTheWindow)
{
    frmRaportTransakcji window;
    window.show();
    struct F1Watch : QObject {
        int presses = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1)
                ++presses;
            return false;
        }
    } watch;
    qApp->installEventFilter(&watch);
    window.cmdPomoc->click();
    QCoreApplication::sendPostedEvents();
    qApp->removeEventFilter(&watch);
    EXPECT_GE(watch.presses, 1);
}
