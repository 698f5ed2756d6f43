// The menu entries and the command bar: the window each opens and the shared
// variables it hands over, and what the main window does afterwards.
#include "core/data/Formats.h"
#include "core/data/ListQueries.h"
#include "core/platform/HelpWindow.h"
#include "core/state/PeriodFilter.h"
#include "tests/mainwindow/MainWindowFixture.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>

#include <gtest/gtest.h>

namespace brivna {
namespace {

// The tests press a menu entry or button through run(), which records the window asked for and the
// shared variables at that moment. Calling scramble() first makes a value that a command forgot to
// set show up as a wrong one.
class MainMenuTest : public test::MainWindowTest {
protected:
    // The base class sets up first, since load() builds on it. A failed load is fatal here, so the
    // test body never runs with a null window. Clearing the responder drops whatever was recorded
    // while loading.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_NE(load(), nullptr);
        responder.clear();
    }

    // Runs a command and returns what the one window it opened was handed.
    HandOverState run(const std::function<void()>& command, const QString& expectedForm)
    {
        responder.clear();
        command();
        // Comparing the whole list catches a command that opens no window, the wrong one or a
        // second one. The check is not fatal, so the next line must cope with an empty list and
        // returns a default state instead of calling front() on it.
        EXPECT_EQ(responder.shown, std::vector<QString>{expectedForm});
        return responder.handOvers.empty() ? HandOverState{} : responder.handOvers.front();
    }

    // The period a window was handed: its first and last day and its caption.
    static std::tuple<QDate, QDate, QString> period(const PeriodFilterRecord& filter)
    {
        // A tuple lets two periods be compared in one expectation, with all three parts having to
        // match.
        return {filter.First, filter.Last, filter.Text};
    }
    static std::tuple<QDate, QDate, QString> period(const HandOverState& h) { return period(h.Period.PeriodFilter); }

    // Scrambles what the commands write, so that each must set its own values.
    static void scramble()
    {
        // The numbers written here are all non-zero and the enum values are ones the tests never
        // expect, so neither a forgotten reset to 0 nor a forgotten mode can pass by luck. The
        // report state and the period are not touched; tests that depend on those set them
        // themselves.
        HandOver.Editor.ListSource = ListSources(9);
        HandOver.Editor.EditRecordId = HandOver.Editor.EditTransferId = 77;
        HandOver.Editor.EditRecordType = EditRecordTypes(9);
        HandOver.Picked.CurrentTemplate = {55, QStringLiteral("x"), 9, 4};
        HandOver.Picked.CurrentCategory = {QStringLiteral("zz"), QStringLiteral("x"), QStringLiteral("z"), 9};
        HandOver.Picked.CurrentAccount.Id = HandOver.Picked.CurrentCounterparty.Id = 66;
        HandOver.Browser.BrowserMode = BrowserModes(9);
        HandOver.Browser.TemplateListMode = TemplateListModes(9);
        HandOver.Browser.DetailsPanelOpen = 9;
        HandOver.TransferSlip.CounterpartyId = HandOver.TransferSlip.ScheduledId = 44;
    }
};

// Each of the six kinds of entry is reached by a menu entry and by a button, and both ways must
// hand over the same state. Buttons 0 to 2 make done entries, 3 to 5 planned ones, and 22 opens
// its own window for a done expense.
TEST_F(MainMenuTest, NewEntriesOpenTheEditorForADoneOrPlannedEntryOfTheirKind)
{
    struct Case {
        const char* what;
        std::function<void(frmMain*)> command;
        const char* form;
        ListSources listSource;
        EditRecordTypes recordType;
    };
    const Case cases[] = {
        {"menu income", [](frmMain* w) { w->mnuPrzychod_Click(); }, "frmEdycjaTransakcji", ListSources::Done,
         EditRecordTypes::Income},
        {"menu expense", [](frmMain* w) { w->mnuWydatek_Click(); }, "frmEdycjaTransakcji", ListSources::Done,
         EditRecordTypes::Expense},
        {"menu transfer", [](frmMain* w) { w->mnuTransakcjaWewnetrzna_Click(); }, "frmEdycjaTransakcjiWewnetrznej",
         ListSources::Done, EditRecordTypes::Transfer},
        {"menu planned income", [](frmMain* w) { w->mnuPrzychodZaplanowany_Click(); }, "frmEdycjaTransakcji",
         ListSources::Planned, EditRecordTypes::Income},
        {"menu planned expense", [](frmMain* w) { w->mnuWydatekZaplanowany_Click(); }, "frmEdycjaTransakcji",
         ListSources::Planned, EditRecordTypes::Expense},
        {"menu planned transfer", [](frmMain* w) { w->mnuTransakcjaWewnetrznaZaplanowana_Click(); },
         "frmEdycjaTransakcjiWewnetrznej", ListSources::Planned, EditRecordTypes::Transfer},
        {"button 0", [](frmMain* w) { w->cmdMenu_Click(0); }, "frmEdycjaTransakcji", ListSources::Done,
         EditRecordTypes::Income},
        {"button 1", [](frmMain* w) { w->cmdMenu_Click(1); }, "frmEdycjaTransakcji", ListSources::Done,
         EditRecordTypes::Expense},
        {"button 2", [](frmMain* w) { w->cmdMenu_Click(2); }, "frmEdycjaTransakcjiWewnetrznej", ListSources::Done,
         EditRecordTypes::Transfer},
        {"button 3", [](frmMain* w) { w->cmdMenu_Click(3); }, "frmEdycjaTransakcji", ListSources::Planned,
         EditRecordTypes::Income},
        {"button 4", [](frmMain* w) { w->cmdMenu_Click(4); }, "frmEdycjaTransakcji", ListSources::Planned,
         EditRecordTypes::Expense},
        {"button 5", [](frmMain* w) { w->cmdMenu_Click(5); }, "frmEdycjaTransakcjiWewnetrznej", ListSources::Planned,
         EditRecordTypes::Transfer},
        {"button 22", [](frmMain* w) { w->cmdMenu_Click(22); }, "frmParagon", ListSources::Done,
         EditRecordTypes::Expense},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The state is scrambled for every case, since otherwise the values left by the case
        // before could satisfy this one. Button 3, for example, starts with an EditRecordId of 77
        // and must hand over 0, Planned and Income.
        scramble();
        const HandOverState h = run([&] { c.command(window); }, QString::fromLatin1(c.form));
        EXPECT_EQ(h.Editor.ListSource, c.listSource);
        EXPECT_EQ(h.Editor.EditRecordId, 0);
        EXPECT_EQ(h.Editor.EditRecordType, c.recordType);
        // A transfer has an id of its own that must be cleared to mark it as new. Incomes and
        // expenses instead need a template and a category of the matching kind, which KindOf
        // derives from the record type.
        if (c.recordType == EditRecordTypes::Transfer) {
            EXPECT_EQ(h.Editor.EditTransferId, 0);
        } else {
            EXPECT_EQ(h.Picked.CurrentTemplate.Kind, KindOf(c.recordType));
            EXPECT_EQ(h.Picked.CurrentCategory.Kind, KindOf(c.recordType));
        }
    }
}

// Kind 1 stands for incomes and 2 for expenses. Besides the mode, the commands must clear the
// earlier choice of category, account and template, or the list would open with a stale selection.
TEST_F(MainMenuTest, TemplateListsOpenToManageOfTheirKind)
{
    scramble();
    HandOverState h = run([&] { window->cmdMenu_Click(6); }, QStringLiteral("frmSzablonyZewnetrzne"));
    EXPECT_EQ(h.Browser.TemplateListMode, TemplateListModes::Manage);
    EXPECT_EQ(h.Picked.CurrentCategory.Code, QString());
    EXPECT_EQ(h.Picked.CurrentCategory.Kind, 1);
    EXPECT_EQ(h.Picked.CurrentAccount.Id, 0);
    EXPECT_EQ(h.Picked.CurrentCounterparty.Id, 66);  // only the expense templates clear it
    EXPECT_EQ(h.Picked.CurrentTemplate.Kind, 1);
    EXPECT_EQ(h.Picked.CurrentTemplate.Id, 0);

    scramble();
    h = run([&] { window->mnuSzablonyWydatki_Click(); }, QStringLiteral("frmSzablonyZewnetrzne"));
    EXPECT_EQ(h.Picked.CurrentCategory.Kind, 2);
    EXPECT_EQ(h.Picked.CurrentTemplate.Kind, 2);
    EXPECT_EQ(h.Picked.CurrentCounterparty.Id, 0);

    // The commands above have already cleared the template's id, so without scrambling again the
    // check for 0 would prove nothing about button 8.
    scramble();
    h = run([&] { window->cmdMenu_Click(8); }, QStringLiteral("frmSzablonyWewnetrzne"));
    EXPECT_EQ(h.Browser.TemplateListMode, TemplateListModes::Manage);
    EXPECT_EQ(h.Picked.CurrentTemplate.Id, 0);
}

TEST_F(MainMenuTest, BrowsersOpenToManageJustBelowTheTopOfTheMainWindow)
{
    window->move(40, 30);
    // Positions are handed over in twips, 15 to the pixel, and the child opens 300 twips, or 20
    // pixels, below the main window's top. With the frame at (40, 30) that is a left of 600 and a
    // top of 750. The real frame is read back because the window may not land exactly where move()
    // asked.
    const int top = window->frameGeometry().top() * 15 + 300;
    const int left = window->frameGeometry().left() * 15;
    struct Case {
        std::function<void()> command;
        const char* form;
        int categoryKind;
    };
    const Case cases[] = {
        {[&] { window->mnuKategoriePrzychodow_Click(); }, "frmPrzegladKategorii", 1},
        {[&] { window->cmdMenu_Click(10); }, "frmPrzegladKategorii", 2},
        {[&] { window->cmdMenu_Click(11); }, "frmPrzegladKont", 0},
        {[&] { window->mnuKontrahent_Click(); }, "frmPrzegladKontrahentow", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        scramble();
        const HandOverState h = run(c.command, QString::fromLatin1(c.form));
        EXPECT_EQ(h.Browser.BrowserMode, BrowserModes::Manage);
        EXPECT_EQ(h.Browser.DetailsPanelOpen, 1);
        EXPECT_EQ(h.Browser.ChildWindowTop, top);
        EXPECT_EQ(h.Browser.ChildWindowLeft, left);
        // A kind of 0 in the table marks a browser that does not show categories, so nothing is
        // expected of the category there.
        if (c.categoryKind) {
            EXPECT_EQ(h.Picked.CurrentCategory.Kind, c.categoryKind);
            EXPECT_EQ(h.Picked.CurrentCategory.Code, QString());
        }
    }
}

// An account of 70 is added while each browser is open. After the counterparty browser the shown
// total must not move; after the account browser it must take in both accounts, 70 + 70 = 140.
// Both windows are cancelled, so the refresh cannot depend on how the account browser was closed.
TEST_F(MainMenuTest, TheBalancesFollowTheAccountBrowserOnly)
{
    const QString before = window->lblSuma->text();
    auto addAccountWhileOpen = [&] { addAccount(QStringLiteral("New"), 1, 70); };
    responder.plays[QStringLiteral("frmPrzegladKontrahentow")] = test::CancelAfter(addAccountWhileOpen);
    window->mnuKontrahent_Click();
    EXPECT_EQ(window->lblSuma->text(), before);
    responder.plays[QStringLiteral("frmPrzegladKont")] = test::CancelAfter(addAccountWhileOpen);
    window->mnuKonta_Click();
    EXPECT_EQ(window->lblSuma->text(), FormatAmount(140));
}

TEST_F(MainMenuTest, ReportsOfTheMonthAndOverTime)
{
    scramble();
    // scramble() leaves the report state alone, so the flag is set by hand to show that the
    // month's report switches it off.
    HandOver.Report.ReportState.Detailed = true;
    HandOverState h = run([&] { window->mnuKontaBiezace_Click(); }, QStringLiteral("frmRaport"));
    EXPECT_EQ(h.Report.ReportState.AccountsMode, QStringLiteral("R"));
    EXPECT_FALSE(h.Report.ReportState.Detailed);
    EXPECT_EQ(period(h), period(BuildPeriodFilter(PeriodKinds::Month)));
    h = run([&] { window->mnuWydrukKontWCzasie_Click(); }, QStringLiteral("frmRaportKontaWCzasie"));
    EXPECT_EQ(h.Report.ReportState.AccountsMode, QStringLiteral("R"));
    struct Case {
        std::function<void()> command;
        const char* form;
        int kind;
        bool month;
    };
    const Case cases[] = {
        {[&] { window->mnuKategoriePrzychodowBiezace_Click(); }, "frmRaportKategorii", 1, true},
        {[&] { window->mnuKategoriePrzychodowWCzasie_Click(); }, "frmRaportKategorieWCzasie", 1, false},
        {[&] { window->mnuKategorieWydatkowBiezace_Click(); }, "frmRaportKategorii", 2, true},
        {[&] { window->mnuKategorieWydatkowWCzasie_Click(); }, "frmRaportKategorieWCzasie", 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        // The period is emptied before each case because the over-time reports are expected to
        // leave it as it was. A month left by the previous case would otherwise hide whether this
        // command wrote one.
        HandOver.Period.PeriodFilter = {};
        HandOver.Report.ReportState.Detailed = true;  // as a browser's detailed report left it
        h = run(c.command, QString::fromLatin1(c.form));
        EXPECT_EQ(h.Picked.CurrentCategory.Code, QStringLiteral("Root"));
        EXPECT_EQ(h.Picked.CurrentCategory.Kind, c.kind);
        EXPECT_EQ(period(h), period(c.month ? BuildPeriodFilter(PeriodKinds::Month) : PeriodFilterRecord{}));
        // Only the month's reports are held to being summaries; for the over-time ones the flag is
        // not checked.
        if (c.month) {
            EXPECT_FALSE(h.Report.ReportState.Detailed);
        }
    }
    // The counterparty reports cover every counterparty, whatever an editor
    // left chosen; the current month's is a summary.
    HandOver.Picked.CurrentCounterparty.Id = 12;
    HandOver.Report.ReportState.Detailed = true;
    h = run([&] { window->mnuKontrahenciBiezace_Click(); }, QStringLiteral("frmRaportKontrahenta"));
    EXPECT_EQ(h.Picked.CurrentCounterparty.Id, 0);
    EXPECT_FALSE(h.Report.ReportState.Detailed);
    EXPECT_EQ(period(h), period(BuildPeriodFilter(PeriodKinds::Month)));
    // The previous command had to hand over 0, so a counterparty is chosen again to show that this
    // command clears it too.
    HandOver.Picked.CurrentCounterparty.Id = 12;
    h = run([&] { window->mnuKontrahenciWCzasie_Click(); }, QStringLiteral("frmRaportKontrahentaWCzasie"));
    EXPECT_EQ(h.Picked.CurrentCounterparty.Id, 0);
}

// The entries are chosen to separate the cases: one two years old falls outside the day and the
// year, two on the same day test the order of ties, and a planned one must never be listed.
TEST_F(MainMenuTest, ListReportsListThePeriodsEntriesOldestFirst)
{
    const qint64 bank = addAccount(QStringLiteral("Bank"), 2);
    const qint64 cash = addAccount(QStringLiteral("Cash"), 1);
    addCategory(2, QStringLiteral("a"), QStringLiteral("Food"));
    const qint64 old = addEntry("transakcje", today.addYears(-2), 2, 5, bank);
    const qint64 recent = addEntry("transakcje", today, 2, 6, bank);
    const qint64 sameDay = addEntry("transakcje", today, 2, 7, bank);
    addEntry("zaplanowane", today, 2, 8, bank);
    const qint64 oldTransfer = addTransfer("wewnetrzne", today.addYears(-2), 10, bank, cash);
    const qint64 transfer = addTransfer("wewnetrzne", today, 20, bank, cash);

    // The ids of the entries or the transfers handed to the list report, in its order.
    auto ids = [&](const ReportStateRecord& report) {
        // The report is handed a filter and an order, not rows. Running them through the list
        // queries checks what the report would really show, without tying the test to how the
        // filter is built. Whichever of the two filters is absent adds nothing.
        std::vector<qint64> result;
        if (report.ListedEntries) {
            const auto rows = QueryEntryList(db(), *report.ListedEntries, report.ListedOrder);
            for (const EntryListRow& row : rows.value())
                result.push_back(row.id);
        }
        if (report.ListedTransfers) {
            const auto rows = QueryTransferList(db(), *report.ListedTransfers, report.ListedOrder);
            for (const TransferListRow& row : rows.value())
                result.push_back(row.id);
        }
        return result;
    };
    HandOverState h =
        run([&] { window->mnuTransakcjeBiezacy_Click(PeriodKinds::All); }, QStringLiteral("frmRaportTransakcji"));
    // The oldest comes first, and the two entries of today follow in the order they were added.
    EXPECT_EQ(ids(h.Report.ReportState), (std::vector<qint64>{old, recent, sameDay}));
    EXPECT_EQ(h.Browser.TransactionFilter.Caption, QStringLiteral("Incomes and expenses"));
    h = run([&] { window->mnuTransakcjeBiezacy_Click(PeriodKinds::Day); }, QStringLiteral("frmRaportTransakcji"));
    EXPECT_EQ(ids(h.Report.ReportState), (std::vector<qint64>{recent, sameDay}));

    h = run([&] { window->mnuTransferyBiezacy_Click(PeriodKinds::All); },
            QStringLiteral("frmRaportTransakcjiWewnetrznych"));
    EXPECT_EQ(ids(h.Report.ReportState), (std::vector<qint64>{oldTransfer, transfer}));
    EXPECT_EQ(h.Browser.TransferFilter.Caption, QStringLiteral("Transfers"));
    EXPECT_EQ(h.Browser.TransferFilter.Filter.Account, AccountScope::all());
    // The transfer of two years ago drops out of the year, which leaves today's alone.
    h = run([&] { window->mnuTransferyBiezacy_Click(PeriodKinds::Year); },
            QStringLiteral("frmRaportTransakcjiWewnetrznych"));
    EXPECT_EQ(ids(h.Report.ReportState), (std::vector<qint64>{transfer}));
}

// One button serves two purposes. By default it opens the list report for the current week; with
// EditionLanguage at 1 it opens the transfer slip instead, as an empty one, so both ids must go
// from the scrambled 44 to 0.
TEST_F(MainMenuTest, PrintingButtonDependsOnTheEdition)
{
    scramble();
    HandOverState h = run([&] { window->cmdMenu_Click(13); }, QStringLiteral("frmRaportTransakcji"));
    EXPECT_EQ(period(h), period(BuildPeriodFilter(PeriodKinds::Week)));
    Env.EditionLanguage = 1;
    h = run([&] { window->cmdMenu_Click(13); }, QStringLiteral("frmEdycjaPrzelewu"));
    EXPECT_EQ(h.TransferSlip.CounterpartyId, 0);
    EXPECT_EQ(h.TransferSlip.ScheduledId, 0);
}

// These commands must open their window and leave the shared period kind as it was. It is read
// before each command and compared afterwards, so one that changed it would be caught in its own
// case.
TEST_F(MainMenuTest, WindowsOpenedWithoutInputs)
{
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] { window->mnuKalendarz_Click(); }, "frmKalendarz"},
        {[&] { window->cmdMenu_Click(20); }, "frmKalendarz"},
        // The hidden entry's action, as a shortcut or a script would trigger it.
        {[&] { window->mnuOkresowe->trigger(); }, "frmOkresowe"},
        {[&] { window->mnuSymulacjaOszczednosciKategorii_Click(); }, "frmKategorieOszczednosci"},
        {[&] { window->cmdMenu_Click(14); }, "frmZmianaDaty"},
        {[&] { window->cmdMenu_Click(15); }, "frmUstawienia"},
        {[&] { window->mnuKonfiguracja_Click(); }, "frmKonfiguracja"},
        {[&] { window->mnuPomocPodstawowa_Click(); }, "frmKreatorPomoc"},
        {[&] { window->mnuUstawieniaInternetowe_Click(); }, "frmUstawieniaInternetowe"},
        {[&] { window->mnuZadajPytanie_Click(); }, "frmZadajPytanie"},
        {[&] { window->mnuOProgramie_Click(); }, "frmOProgramie"},
        {[&] { window->cmdMenu_Click(16); }, "frmKolory"},
    };
    for (const auto& [command, form] : cases) {
        SCOPED_TRACE(form);
        const PeriodKinds period = HandOver.Period.PeriodKind;
        run(command, QString::fromLatin1(form));
        EXPECT_EQ(HandOver.Period.PeriodKind, period);
    }
}

TEST_F(MainMenuTest, CalculatorOpensInTheMiddleOfTheWindow)
{
    // 901 pixels are 13515 twips: the middle, 6757.5, rounds to the even 6758.
    window->setGeometry(100, 80, 901, 703);
    const QRect frame = window->frameGeometry();
    // The worked numbers hold only if the frame adds nothing to the 901 pixels asked for, so this
    // is checked before the position is. Halves go to the even neighbour: 6757.5 goes up to 6758,
    // while 5272.5 in the height goes down to 5272.
    ASSERT_EQ(frame.width(), 901);
    const HandOverState h = run([&] { window->cmdMenu_Click(17); }, QStringLiteral("frmKalkulatorCaly"));
    EXPECT_EQ(h.Calculator.Left, frame.left() * 15 + 6758);
    EXPECT_EQ(h.Calculator.Top, frame.top() * 15 + 5272);  // 10545 / 2 = 5272.5
    QString value = h.Calculator.Value;
    EXPECT_EQ(ParseAmount(value), 0.0);
}

// Answer 3 declines and answer 2 agrees. Declining must leave the window open and the notepad
// unsaved; agreeing closes the window and stores the notepad on the way out.
TEST_F(MainMenuTest, ExitButtonAsksFirstAndTheMenuEntryDoesNot)
{
    window->txtNotatnik->setPlainText(QStringLiteral("kept"));
    responder.answers = {3};
    window->cmdMenu_Click(18);
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].text, QStringLiteral("Do you want to close Tallowby?"));
    EXPECT_EQ(responder.messages[0].buttons, 2);
    EXPECT_EQ(responder.messages[0].icon, 1);
    EXPECT_EQ(MainWindow(), window);  // still running: nothing was closed
    EXPECT_NE(storedNotepad(), QStringLiteral("kept"));

    responder.answers = {2};
    window->cmdMenu_Click(18);
    // From here the main window is gone, so the test asks MainWindow() and does not touch the
    // window pointer again.
    EXPECT_EQ(MainWindow(), nullptr);
    EXPECT_EQ(storedNotepad(), QStringLiteral("kept"));
}

TEST_F(MainMenuTest, ExitMenuEntryClosesAtOnce)
{
    // No answer is prepared, as no question may come up on this path.
    window->mnuKoniecPracy_Click();
    EXPECT_TRUE(responder.messages.empty());
    EXPECT_EQ(MainWindow(), nullptr);
}

TEST_F(MainMenuTest, EscapePressesTheExitButton)
{
    window->show();
    window->activateWindow();
    // Activation can take a while, and a key sent before the window is active might not reach the
    // exit button's shortcut.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // Declining keeps the window alive, so the recorded question can be checked with the window
    // still there.
    responder.answers = {3};
    QTest::keyClick(window, Qt::Key_Escape);
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].title, QStringLiteral("Exit"));
}

// A command-bar button with the keyboard focus shows a ring of the highlight
// colour at least two pixels wide; the others show none.
TEST_F(MainMenuTest, FocusedCommandBarButtonShowsAPlainRing)
{
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QToolButton* focused = window->cmdMenu[3];
    // The Tab reason gives the focus as the keyboard would, which is the case the ring is meant
    // for.
    focused->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(focused->hasFocus());
    // Only pixels of exactly the highlight colour count; blended ones at the edges of the icon or
    // text do not.
    auto highlightPixels = [](QToolButton* button) {
        const QImage image = button->grab().toImage();
        const QRgb ring = button->palette().color(QPalette::Highlight).rgb();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixel(x, y) == ring;
        return count;
    };
    // A ring two pixels wide on a button of 60 by 40 has 4 * 60 + 4 * 36 = 384 pixels, above the
    // limit of 6 * 60 = 360; a ring of one pixel has only 196. The unfocused button may hold a few
    // matching pixels, but fewer than a single full row.
    EXPECT_GE(highlightPixels(focused), 6 * focused->width());
    EXPECT_LT(highlightPixels(window->cmdMenu[4]), window->cmdMenu[4]->width());
}

TEST_F(MainMenuTest, WebPageOpensOnlyWebAddresses)
{
    test::OpenedUrls opened;
    // The handlers catch the addresses before the desktop sees them, so the test starts no browser
    // or other program. The refused schemes are caught too, so that opening one would be recorded
    // and fail the count.
    for (const char* scheme : {"http", "https", "file", "mailto", "javascript"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &opened, "open");
    struct Case {
        const char* text;
        bool opens;
    };
    const Case cases[] = {
        {"https://brivna.example/", true},
        {"http://brivna.example/start", true},
        {"file:///etc/passwd", false},
        {"mailto:someone@brivna.example", false},
        {"javascript:alert(1)", false},
        {"/usr/bin/xterm", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The address comes from a text in the language table and is read at each click, so
        // changing the row is enough to try another one. Only http and https may open; a bare path
        // and an empty text have no scheme and must open nothing.
        db().execute({"UPDATE jezyki SET angielski=? WHERE kontrolka='frmMain235'", {QString::fromLatin1(c.text)}});
        opened.urls.clear();
        window->cmdMenu_Click(21);
        ASSERT_EQ(opened.urls.size(), c.opens ? 1u : 0u);
        if (c.opens) {
            EXPECT_EQ(opened.urls[0], QUrl(QString::fromLatin1(c.text)));
        }
    }
    // URL handlers belong to the whole process, so they are removed to keep later tests from
    // running into them.
    for (const char* scheme : {"http", "https", "file", "mailto", "javascript"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

// The menu entry is tried without the pages and the button with them. In the first case a message
// must replace the window; in the second the window must come without another message, so the
// count stays at 1.
TEST_F(MainMenuTest, HelpShowsTheInstalledContentsOrSaysThereAreNone)
{
    window->mnuPomoc_Click();
    EXPECT_EQ(ShownHelpWindow(), nullptr);
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].text, QStringLiteral("The help pages are not installed."));

    ASSERT_TRUE(QDir(folder()).mkpath(QStringLiteral("HELP")));
    // An empty file is enough, because only its presence and its address are checked, not what it
    // says.
    QFile help(QDir(folder()).filePath(QStringLiteral("HELP/index.html")));
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.close();
    window->cmdMenu_Click(19);
    ASSERT_NE(ShownHelpWindow(), nullptr);
    EXPECT_EQ(ShownHelpWindow()->txtPomoc->source(), QUrl::fromLocalFile(help.fileName()));
    EXPECT_EQ(responder.messages.size(), 1u);
}

TEST_F(MainMenuTest, ColourWindowRestripesTheListsEvenWhenCancelled)
{
    // The colour window changes the list colours and is then cancelled.
    responder.plays[QStringLiteral("frmKolory")] = test::CancelAfter([] {
        SetupCopy.listajeden = QStringLiteral("255");  // red
        SetupCopy.listadwa = QStringLiteral("65280");  // green
    });
    window->mnuUstawieniaKolorow_Click();
    for (QTreeView* list :
         {window->lvwTransakcje, window->lvwZaplanowane, window->lvwWewnetrzne, window->lvwWewnetrzneZaplanowane}) {
        // The stripes are a texture in the list's base brush. Its top pixel belongs to the first
        // band and its bottom pixel to the second, so these two show both colours without the test
        // knowing the row height.
        const QImage bands = list->palette().brush(QPalette::Base).texture().toImage();
        ASSERT_FALSE(bands.isNull()) << list->objectName().toStdString();
        EXPECT_EQ(bands.pixelColor(0, 0), QColor(Qt::red));
        EXPECT_EQ(bands.pixelColor(0, bands.height() - 1), QColor(Qt::green));
    }
}

TEST_F(MainMenuTest, WindowsNotBuiltYetSayPlainlyTheyAreNotAvailable)
{
    // A form name that nothing is registered for must come back as ModalRefused, with exactly one
    // notice to the user.
    EXPECT_EQ(ShowModal(QStringLiteral("frmNotBuiltAtAll")), ModalRefused);
    ASSERT_EQ(responder.systemMessages.size(), 1);
    // A notice, under the edition's one name.
    EXPECT_TRUE(responder.systemMessages[0].startsWith(QStringLiteral("Tallowby: ")));
    // The notice must have words after the name, not the name alone; the wording itself is left
    // open.
    EXPECT_GT(responder.systemMessages[0].size(), QStringLiteral("Tallowby: ").size());
}

}  // namespace
}  // namespace brivna
