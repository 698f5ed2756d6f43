// The main window's lists, list commands, balances, chart and review, driven
// through its handlers with a scripted responder.
#include "core/data/AccountTotals.h"
#include "core/data/Formats.h"
#include "core/data/Today.h"
#include "core/state/SharedState.h"
#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "core/ui/Twips.h"
#include "mainwindow/CalendarMonth.h"
#include "mainwindow/MainWindowForms.h"
#include "mainwindow/NameDays.h"
#include "mainwindow/StatusBar.h"
#include "mainwindow/frmKalendarz.h"
#include "mainwindow/frmMain.h"
#include "tests/support/Failures.h"
#include "tests/support/ListViewRows.h"
#include "tests/support/RecordingResponder.h"
#include "tests/support/StandIns.h"
#include "tests/support/TestDataFile.h"

#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDialog>
#include <QFontMetrics>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPaintEvent>
#include <QPieSeries>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace brivna {
namespace {

using test::DataFileTest;

// The windows the main window opens, as stand-ins that the responder plays.
const QStringList OpenedForms{"frmEdycjaTransakcji", "frmEdycjaTransakcjiWewnetrznej", "frmPrzegladTransakcji",
                              "frmPrzegladTransakcjiWewnetrznych"};

// Drives the real main window on test data, with the day pinned and a responder that answers
// messages, plays menus and records the windows shown. A test adds records straight to the
// database, so the window knows nothing of them until one of its refresh methods or handlers runs.
class MainContentTest : public DataFileTest {
protected:
    void SetUp() override
    {
        DataFileTest::SetUp();
        test::PinToday(today_);
        test::RegisterStandIns(OpenedForms);
        RegisterMainWindowForms();
        // The lists' date cells use this pattern; 5 March 2024 shows as 05-Mar.
        Env.pubFormatDaty_ddpmmm = QStringLiteral("dd-mmm");
        // The chart buttons write to this shared setting, so every test starts from mode 0.
        SetupCopy.ChartMode = 0;
        // Kinds 1 and 2 are the cash and bank kinds; their balances appear in lblKonto[1] and
        // lblKonto[2].
        cash_ = addAccount(QStringLiteral("Wallet"), 1);
        bank_ = addAccount(QStringLiteral("Current"), 2);
        addCategory(1, QStringLiteral("a"), QStringLiteral("Salary"));
        addCategory(2, QStringLiteral("a"), QStringLiteral("Food"));
    }
    void TearDown() override
    {
        // The window goes before the base takes down the data file it works on.
        UnloadForm(QStringLiteral("frmMain"));
        DataFileTest::TearDown();
    }
    // The window, loaded and laid out at a usual size.
    frmMain& window()
    {
        // Loaded on first use, so a test can put settings, colours or another day in place
        // beforehand. Later calls return the same window and leave its size alone.
        if (!window_) {
            window_ = FormAs<frmMain>(QStringLiteral("frmMain"));
            window_->resize(1024, 768);
            window_->show();
        }
        return *window_;
    }
    void refreshAll()
    {
        // Each list has a refill of its own, and the balances are worked out separately; a test
        // that calls just one of them checks what that one updates.
        window().OdswiezMain();
        window().OdswiezMainZaplanowane();
        window().OdswiezMainWewnetrzne();
        window().OdswiezMainWewnetrzneZaplanowane();
        window().StanKont();
    }
    // The 1-based position of the selected row, 0 for none.
    static int selectedRow(const QTreeView* list) { return test::SelectedListRow(list) + 1; }
    static void select(QTreeView* list, int position) { test::SelectListRow(list, position - 1); }
    // The middle of a row's first cell.
    static QPoint rowMiddle(const QTreeView* list, int row)
    {
        // visualRect() answers in viewport coordinates, which the tests pass on to the MouseDown
        // handlers. It needs a laid-out list, and the row must exist.
        return list->visualRect(list->model()->index(row, 0)).center();
    }
    qint64 count(const char* table)
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toLongLong();
    }

    test::RecordingResponder responder_;
    frmMain* window_ = nullptr;
    qint64 cash_ = 0;
    qint64 bank_ = 0;
    const QDate today_{2024, 5, 17};
    // A member is constructed before SetUp() runs, so the amounts and month names of the whole
    // test follow this locale.
    test::ScopedLocale locale_{QLocale(QLocale::English, QLocale::UnitedStates)};
};

// ---- The lists ------------------------------------------------------------------

TEST_F(MainContentTest, ListsShowFormattedCellsKeyedByRecord)
{
    const qint64 shop = addCounterparty(QStringLiteral("Grocer"));
    const qint64 expense = addEntry("transakcje", QDate(2024, 3, 5), 2, 1234.5, cash_, QStringLiteral("a"), shop,
                                    QStringLiteral("weekly"));
    // A planned transfer in 2030 next to a done expense in 2024: the two other lists have to stay
    // empty, which shows that each refill reads its own table.
    const qint64 transfer =
        addTransfer("zaplanowanewewnetrzne", QDate(2030, 1, 2), 50, cash_, bank_, QStringLiteral("save"));
    refreshAll();

    QTreeView* list = window().lvwTransakcje;
    ASSERT_EQ(test::ListRowCount(list), 1);
    // An entry has separate income and expense columns. This one is an expense, so column 1 shows
    // a formatted zero and column 2 the amount.
    const QStringList expected = {FormatDateWithPattern(QDate(2024, 3, 5), QStringLiteral("dd-mmm")),
                                  FormatAmount(0),
                                  FormatAmount(1234.5),
                                  QStringLiteral("Food"),
                                  QStringLiteral("Wallet"),
                                  QStringLiteral("Grocer"),
                                  QStringLiteral("weekly")};
    for (int column = 0; column < expected.size(); ++column)
        EXPECT_EQ(test::ListCell(list, 0, column), expected[column]) << column;
    // The edit and delete handlers find the record through this id, not through the cell texts.
    EXPECT_EQ(test::ListRowId(list, 0), expense);
    EXPECT_TRUE(list->model()->index(0, 2).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight);

    QTreeView* planned = window().lvwWewnetrzneZaplanowane;
    ASSERT_EQ(test::ListRowCount(planned), 1);
    EXPECT_EQ(test::ListCell(planned, 0, 1), FormatAmount(50));
    EXPECT_EQ(test::ListCell(planned, 0, 2), QStringLiteral("Wallet"));
    EXPECT_EQ(test::ListCell(planned, 0, 3), QStringLiteral("Current"));
    EXPECT_EQ(test::ListRowId(planned, 0), transfer);
    EXPECT_EQ(test::ListRowCount(window().lvwZaplanowane), 0);
    EXPECT_EQ(test::ListRowCount(window().lvwWewnetrzne), 0);
}

TEST_F(MainContentTest, EveryRefillStripesItsListInTheProfileColours)
{
    // The colours are stored as decimal text with red in the lowest byte: 255 is 0x0000FF, full
    // red, and 65280 is 0x00FF00, full green.
    SetupCopy.listajeden = QStringLiteral("255");  // red
    SetupCopy.listadwa = QStringLiteral("65280");  // green
    refreshAll();
    for (QTreeView* list :
         {window().lvwTransakcje, window().lvwZaplanowane, window().lvwWewnetrzne, window().lvwWewnetrzneZaplanowane}) {
        // The stripes are a texture in the list's Base brush. Its first pixel row has the first
        // colour and its last pixel row the second, so these two pixels are enough to tell the
        // order.
        const QImage bands = list->palette().brush(QPalette::Base).texture().toImage();
        ASSERT_FALSE(bands.isNull()) << list->objectName().toStdString();
        EXPECT_EQ(bands.pixelColor(0, 0), QColor(Qt::red));
        EXPECT_EQ(bands.pixelColor(0, bands.height() - 1), QColor(Qt::green));
    }
}

TEST_F(MainContentTest, OverdueAlarmsFollowTheComputersDate)
{
    window();
    struct Case {
        QDate date;
        int kind;
        double amount;
        bool incomeAlarm, expenseAlarm;
    };
    // The entries pile up from case to case, so the income alarm raised by the third stays on in
    // the fourth. The sums below follow: planned income 10 + 5.5 = 15.5, of which 5.5 is overdue,
    // and expenses 0 + 2 = 2, all overdue.
    const Case cases[] = {
        {today_, 1, 10, false, false},             // due today is not overdue
        {today_.addDays(-1), 2, 0, false, false},  // an overdue zero raises no alarm
        {today_.addDays(-1), 1, 5.5, true, false},
        {today_.addDays(-400), 2, 2, true, true},
    };
    HandOver.Period.WorkingDate = today_.addDays(-1000);  // the working date plays no part
    for (const Case& c : cases) {
        addEntry("zaplanowane", c.date, c.kind, c.amount, cash_);
        window().OdswiezMainZaplanowane();
        // isHidden() tells the icon's own state; isVisible() would also depend on the widgets
        // around it.
        EXPECT_EQ(!window().imgAlarmy[0]->isHidden(), c.incomeAlarm) << c.date.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(!window().imgAlarmy[1]->isHidden(), c.expenseAlarm) << c.date.toString(Qt::ISODate).toStdString();
    }
    EXPECT_EQ(window().lblZaplanowanePrzychody->text(), QStringLiteral("15.5"));
    EXPECT_EQ(window().lblZaleglePrzychody->text(), QStringLiteral("5.5"));
    EXPECT_EQ(window().lblZaplanowaneWydatki->text(), QStringLiteral("2"));
    EXPECT_EQ(window().lblZalegleWydatki->text(), QStringLiteral("2"));
}

// ---- Editing, deleting and the context menus ---------------------------------------

TEST_F(MainContentTest, EditingHandsTheRowToTheEditorAndReselectsItsPosition)
{
    // The list shows the newest first, so position 2 is the income of 2 March, between the
    // expenses of 3 March and 1 March.
    addEntry("transakcje", QDate(2024, 3, 1), 2, 10, cash_);
    const qint64 income = addEntry("transakcje", QDate(2024, 3, 2), 1, 20, cash_);
    addEntry("transakcje", QDate(2024, 3, 3), 2, 30, cash_);
    refreshAll();
    QTreeView* list = window().lvwTransakcje;

    // Nothing selected: nothing opens, and no earlier id is used.
    list->clearSelection();
    window().lvwTransakcje_DblClick();
    EXPECT_TRUE(responder_.shown.empty());

    select(list, 2);
    // The editor moves the row to the top: the position is reselected anyway.
    responder_.plays[QStringLiteral("frmEdycjaTransakcji")] = test::CancelAfter([&] {
        // Moves the income to position 1 and refills the list while the editor is open. Afterwards
        // the handler selects position 2 again, where the expense of 3 March now stands.
        ASSERT_TRUE(db().execute({"UPDATE transakcje SET data='2025-01-01' WHERE id=?", {income}}));
        window().OdswiezMain();
    });
    window().lvwTransakcje_DblClick();
    ASSERT_EQ(responder_.shown.size(), 1u);
    const HandOverState& call = responder_.handOvers[0];
    EXPECT_EQ(responder_.shown[0], QStringLiteral("frmEdycjaTransakcji"));
    EXPECT_EQ(call.Editor.EditRecordId, income);
    EXPECT_EQ(call.Editor.EditListIndex, 2);
    EXPECT_EQ(call.Editor.EditRecordType, EditRecordTypes::Income);
    // The editor learns twice that this is an income: through the record type and through the kind
    // of the current category.
    EXPECT_EQ(call.Picked.CurrentCategory.Kind, 1);
    EXPECT_EQ(call.Editor.ListSource, ListSources::Done);
    EXPECT_EQ(selectedRow(list), 2);
    EXPECT_NE(test::ListRowId(list, 1), income);
}

TEST_F(MainContentTest, RealisingAPlannedRowReselectsNothing)
{
    addEntry("zaplanowane", today_.addDays(3), 2, 10, cash_);
    const qint64 id = addEntry("zaplanowane", today_.addDays(4), 2, 10, cash_);
    refreshAll();
    select(window().lvwZaplanowane, 2);
    responder_.plays[QStringLiteral("frmEdycjaTransakcji")] = test::CancelAfter([&] {
        // The editor reports through the shared ListSource that the planned entry has become a
        // done one. Its row has left the list, so reselecting position 2 would point at a record
        // the user had not chosen or at none.
        HandOver.Editor.ListSource = ListSources::Realise;
        ASSERT_TRUE(db().execute({"DELETE FROM zaplanowane WHERE id=?", {id}}));
        window().OdswiezMainZaplanowane();
    });
    window().lvwZaplanowane_DblClick();
    ASSERT_EQ(responder_.shown.size(), 1u);
    EXPECT_EQ(responder_.handOvers[0].Editor.EditRecordType, EditRecordTypes::Expense);
    EXPECT_EQ(responder_.handOvers[0].Editor.ListSource, ListSources::Planned);
    EXPECT_EQ(selectedRow(window().lvwZaplanowane), 0);
}

TEST_F(MainContentTest, EditingATransferHandsItsIdAndPosition)
{
    addTransfer("wewnetrzne", QDate(2024, 3, 1), 10, cash_, bank_);
    const qint64 id = addTransfer("zaplanowanewewnetrzne", QDate(2024, 3, 2), 10, cash_, bank_);
    refreshAll();
    select(window().lvwWewnetrzneZaplanowane, 1);
    window().lvwWewnetrzneZaplanowane_DblClick();
    ASSERT_EQ(responder_.shown.size(), 1u);
    EXPECT_EQ(responder_.shown[0], QStringLiteral("frmEdycjaTransakcjiWewnetrznej"));
    // Transfers travel in fields of their own, EditTransferId and TransferListIndex, apart from
    // the ones used for entries.
    EXPECT_EQ(responder_.handOvers[0].Editor.EditTransferId, id);
    EXPECT_EQ(responder_.handOvers[0].Editor.TransferListIndex, 1);
    EXPECT_EQ(responder_.handOvers[0].Editor.ListSource, ListSources::Planned);
    EXPECT_EQ(selectedRow(window().lvwWewnetrzneZaplanowane), 1);
}

TEST_F(MainContentTest, DeleteAsksAndDeletesTheSelectedRowOnYesOnly)
{
    addEntry("transakcje", today_, 2, 40, cash_, QStringLiteral("a"), 0, QStringLiteral("  lunch "));
    const qint64 id = addEntry("transakcje", today_, 2, 60, cash_, QStringLiteral("a"), 0, QStringLiteral("dinner"));
    refreshAll();
    EXPECT_EQ(window().lblWydatki->text(), FormatAmount(100));
    // Both entries have the same day and the later one comes first, so position 2 is lunch and
    // position 1 dinner. The question shows lunch without the blanks stored around it.
    select(window().lvwTransakcje, 2);

    responder_.answers = {3};  // No
    // 46 is the key code of Delete. The handler asks first, and a No leaves table and list as they
    // were.
    window().lvwTransakcje_KeyDown(46, 0);
    ASSERT_EQ(responder_.messages.size(), 1u);
    EXPECT_EQ(responder_.messages[0].text, QStringLiteral("Do you really want to delete the transaction \"lunch\" ?"));
    EXPECT_EQ(responder_.messages[0].title, QStringLiteral("Delete transaction"));
    EXPECT_EQ(responder_.messages[0].buttons, 2);
    EXPECT_EQ(responder_.messages[0].icon, 1);
    EXPECT_EQ(count("transakcje"), 2);
    EXPECT_EQ(test::ListRowCount(window().lvwTransakcje), 2);

    window().lvwTransakcje_KeyDown(45, 0);  // not the Delete key
    EXPECT_EQ(responder_.messages.size(), 1u);

    responder_.answers = {2};  // Yes
    select(window().lvwTransakcje, 1);
    window().lvwTransakcje_KeyDown(46, 0);
    EXPECT_EQ(HandOver.Editor.EditRecordId, id);
    EXPECT_EQ(count("transakcje"), 1);
    EXPECT_EQ(test::ListRowCount(window().lvwTransakcje), 1);
    // The balances and the month's totals follow.
    EXPECT_EQ(window().lblWydatki->text(), FormatAmount(40));
    // The cash account opened at 0, so after dinner is gone the remaining 40 spent leaves -40.
    EXPECT_EQ(window().lblKonto[1]->text(), FormatAmount(-40));
}

TEST_F(MainContentTest, ADeleteThatFailsSaysSoAndKeepsTheRow)
{
    addEntry("transakcje", today_, 2, 40, cash_, QStringLiteral("a"), 0, QStringLiteral("lunch"));
    // The trigger refuses the delete inside the database after the user has said Yes. The row must
    // stay in the list too, and a second message tells the user that the file is unchanged.
    ASSERT_TRUE(
        db().execute("CREATE TRIGGER refuse BEFORE DELETE ON transakcje BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    refreshAll();
    select(window().lvwTransakcje, 1);
    responder_.answers = {2};  // Yes, delete
    window().lvwTransakcje_KeyDown(46, 0);
    ASSERT_EQ(responder_.messages.size(), 2u);
    EXPECT_EQ(responder_.messages[1].text,
              QStringLiteral("The item could not be deleted; the data file is unchanged."));
    EXPECT_EQ(responder_.messages[1].buttons, 1);
    EXPECT_EQ(count("transakcje"), 1);
    EXPECT_EQ(test::ListRowCount(window().lvwTransakcje), 1);
}

TEST_F(MainContentTest, DeletingTransfersAndPlannedRowsRefreshesTheirPanels)
{
    addTransfer("wewnetrzne", today_, 25, cash_, bank_);
    // A description of blanks counts as none, so the question has no quoted name and two blanks
    // stand before its question mark, as for the transfer without any description.
    addTransfer("zaplanowanewewnetrzne", today_, 5, cash_, bank_, QStringLiteral("   "));
    // Two days overdue, so it lights the expense alarm that deleting it has to put out.
    addEntry("zaplanowane", today_.addDays(-2), 2, 9, cash_, QStringLiteral("a"), 0, QStringLiteral("gas"));
    refreshAll();
    ASSERT_FALSE(window().imgAlarmy[1]->isHidden());
    ASSERT_EQ(window().lblKonto[2]->text(), FormatAmount(25));

    for (QTreeView* list : {window().lvwWewnetrzne, window().lvwWewnetrzneZaplanowane, window().lvwZaplanowane})
        select(list, 1);
    // The answers are used up in order, one per deletion. Each command works on the selected row
    // of its own list and refreshes the figures that depended on it: the bank balance falls from
    // 25 to 0, and the alarm is hidden.
    responder_.answers = {2, 2, 2};  // Yes to each
    window().MainDeleteTransfer();
    window().MainDeleteScheduledTransfer();
    window().MainDeleteScheduled();

    ASSERT_EQ(responder_.messages.size(), 3u);
    EXPECT_EQ(responder_.messages[0].text, QStringLiteral("Do you really want to delete the transfer  ?"));
    EXPECT_EQ(responder_.messages[1].text, QStringLiteral("Do you really want to delete the planned transfer  ?"));
    EXPECT_EQ(responder_.messages[2].text,
              QStringLiteral("Do you really want to delete the planned transaction \"gas\" ?"));
    EXPECT_EQ(count("wewnetrzne") + count("zaplanowanewewnetrzne") + count("zaplanowane"), 0);
    EXPECT_EQ(window().lblKonto[2]->text(), FormatAmount(0));
    EXPECT_TRUE(window().imgAlarmy[1]->isHidden());
    EXPECT_EQ(test::ListRowCount(window().lvwWewnetrzneZaplanowane), 0);
}

TEST_F(MainContentTest, EmptyListsAskNothing)
{
    window();
    window().lvwTransakcje_DblClick();
    window().lvwZaplanowane_KeyDown(46, 0);
    window().MainDeleteTransfer();
    // Button 2 is the right button. The point lies in an empty list, so there is no row to offer a
    // menu for.
    window().lvwWewnetrzneZaplanowane_MouseDown(2, 0, 5, 5);
    EXPECT_TRUE(responder_.messages.empty());
    EXPECT_TRUE(responder_.shown.empty());
    EXPECT_TRUE(responder_.menus.empty());
}

TEST_F(MainContentTest, ContextCommandRunsFromTheTimerWithTheListsSource)
{
    addEntry("zaplanowane", today_.addDays(5), 1, 10, cash_);
    addEntry("transakcje", today_, 1, 10, cash_);
    refreshAll();
    QTreeView* planned = window().lvwZaplanowane;
    const QPoint onRow = rowMiddle(planned, 0);

    // Below the last row: no menu.
    window().lvwZaplanowane_MouseDown(2, 0, onRow.x(), planned->viewport()->height() - 2);
    EXPECT_TRUE(responder_.menus.empty());

    // Stale values set on purpose: the press must replace the source by Planned, and browsing must
    // drop the Incomes side so that all transactions are listed.
    HandOver.Editor.ListSource = ListSources::Done;
    HandOver.Browser.TransactionFilter.Filter.Side = EntrySide::Incomes;
    responder_.menuChoices = {QStringLiteral("Browse transactions")};
    window().lvwZaplanowane_MouseDown(2, 0, onRow.x(), onRow.y());
    EXPECT_EQ(responder_.menus.size(), 1u);
    EXPECT_EQ(selectedRow(planned), 1);
    EXPECT_EQ(HandOver.Editor.ListSource, ListSources::Planned);
    // The browser opens only at the timer's tick, after the menu has closed.
    EXPECT_TRUE(responder_.shown.empty());
    EXPECT_TRUE(window().tmrBugTransakcje->isActive());
    // Stands in for the timer's tick. The chosen command is carried from the press to the tick,
    // and the timer is stopped so that it runs once.
    window().tmrBugTransakcje_Timer();
    EXPECT_FALSE(window().tmrBugTransakcje->isActive());
    ASSERT_EQ(responder_.shown.size(), 1u);
    EXPECT_EQ(responder_.shown[0], QStringLiteral("frmPrzegladTransakcji"));
    EXPECT_EQ(responder_.handOvers[0].Editor.ListSource, ListSources::Planned);
    EXPECT_EQ(responder_.handOvers[0].Browser.TransactionFilter.Filter, EntryListFilter{});
    EXPECT_EQ(responder_.handOvers[0].Browser.TransactionFilter.Caption, QStringLiteral("All transactions"));
    EXPECT_EQ(responder_.handOvers[0].Editor.EditListIndex, 0);

    // Edit from the done list's menu.
    QTreeView* done = window().lvwTransakcje;
    const QPoint onDone = rowMiddle(done, 0);
    responder_.menuChoices = {QStringLiteral("Edit transaction")};
    // Both entry lists share tmrBugTransakcje, so the source recorded at the press decides which
    // list the command is for.
    window().lvwTransakcje_MouseDown(2, 0, onDone.x(), onDone.y());
    window().tmrBugTransakcje_Timer();
    ASSERT_EQ(responder_.shown.size(), 2u);
    EXPECT_EQ(responder_.shown[1], QStringLiteral("frmEdycjaTransakcji"));
    EXPECT_EQ(responder_.handOvers[1].Editor.ListSource, ListSources::Done);

    // A left press only selects.
    done->clearSelection();
    window().lvwTransakcje_MouseDown(1, 0, onDone.x(), onDone.y());
    EXPECT_EQ(selectedRow(done), 1);
    EXPECT_EQ(responder_.menus.size(), 2u);
}

TEST_F(MainContentTest, NewEntriesFromAContextMenuArePlannedOrDoneAsTheList)
{
    addEntry("zaplanowane", today_.addDays(5), 1, 10, cash_);
    addEntry("transakcje", today_, 1, 10, cash_);
    addTransfer("zaplanowanewewnetrzne", today_.addDays(5), 10, cash_, bank_);
    refreshAll();
    // A case pairs a list's press handler with the timer handler that carries out its menu choice,
    // as pointers to members, since entries and transfers use different timers.
    struct Case {
        QTreeView* list;
        void (frmMain::*mouseDown)(int, int, int, int);
        void (frmMain::*tick)();
        const char* choice;
        const char* form;
        ListSources listSource;
        EditRecordTypes recordType;
    };
    frmMain& w = window();
    const Case cases[] = {
        {w.lvwZaplanowane, &frmMain::lvwZaplanowane_MouseDown, &frmMain::tmrBugTransakcje_Timer, "New income",
         "frmEdycjaTransakcji", ListSources::Planned, EditRecordTypes::Income},
        {w.lvwTransakcje, &frmMain::lvwTransakcje_MouseDown, &frmMain::tmrBugTransakcje_Timer, "New expense",
         "frmEdycjaTransakcji", ListSources::Done, EditRecordTypes::Expense},
        {w.lvwWewnetrzneZaplanowane, &frmMain::lvwWewnetrzneZaplanowane_MouseDown, &frmMain::tmrBugWewnetrzne_Timer,
         "New transfer", "frmEdycjaTransakcjiWewnetrznej", ListSources::Planned, EditRecordTypes::Transfer},
    };
    for (const Case& c : cases) {
        const QPoint onRow = rowMiddle(c.list, 0);
        responder_.menuChoices = {QString::fromLatin1(c.choice)};
        (w.*c.mouseDown)(2, 0, onRow.x(), onRow.y());
        (w.*c.tick)();
        // Stops here if no window was shown, because back() on an empty vector is undefined.
        ASSERT_FALSE(responder_.shown.empty());
        const HandOverState& call = responder_.handOvers.back();
        EXPECT_EQ(responder_.shown.back(), QString::fromLatin1(c.form));
        EXPECT_EQ(call.Editor.ListSource, c.listSource) << c.form;
        // An id of 0 tells the editor to make a new record; the row under the menu must not be
        // taken for editing.
        EXPECT_EQ(call.Editor.EditRecordId, 0) << c.form;
        EXPECT_EQ(call.Editor.EditRecordType, c.recordType) << c.form;
    }
    EXPECT_EQ(responder_.shown.size(), 3u);
}

TEST_F(MainContentTest, TransferContextMenuDeletesFromTheRightTable)
{
    // One transfer in each table, so counting both afterwards shows which of them the command
    // touched.
    addTransfer("zaplanowanewewnetrzne", today_.addDays(5), 10, cash_, bank_);
    addTransfer("wewnetrzne", today_, 10, cash_, bank_);
    refreshAll();
    QTreeView* planned = window().lvwWewnetrzneZaplanowane;
    const QPoint onRow = rowMiddle(planned, 0);
    responder_.menuChoices = {QStringLiteral("Delete transfer")};
    responder_.answers = {2};  // Yes
    window().lvwWewnetrzneZaplanowane_MouseDown(2, 0, onRow.x(), onRow.y());
    window().tmrBugWewnetrzne_Timer();
    EXPECT_EQ(count("zaplanowanewewnetrzne"), 0);
    EXPECT_EQ(count("wewnetrzne"), 1);
}

// ---- Browsers and drill-downs ------------------------------------------------------

TEST_F(MainContentTest, MoreButtonsAndHeadingsOpenTheBrowsersOnTheirSource)
{
    window();
    HandOver.Browser.TransferFilter.Filter.Account = AccountScope::kind(4);
    window().picWiecej_Click(0);
    window().lblZaplanowane_Click();
    window().lblWewnetrzne_Click();
    window().picWiecej_Click(3);
    // Index 4 opens nothing: five calls, four windows.
    window().picWiecej_Click(4);
    ASSERT_EQ(responder_.shown.size(), 4u);
    const std::pair<const char*, ListSources> expected[] = {
        {"frmPrzegladTransakcji", ListSources::Done},
        {"frmPrzegladTransakcji", ListSources::Planned},
        {"frmPrzegladTransakcjiWewnetrznych", ListSources::Done},
        {"frmPrzegladTransakcjiWewnetrznych", ListSources::Planned}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(responder_.shown[i], QString::fromLatin1(expected[i].first));
        EXPECT_EQ(responder_.handOvers[i].Editor.ListSource, expected[i].second);
    }
    EXPECT_EQ(responder_.handOvers[2].Browser.TransferFilter.Caption, QStringLiteral("All transfers"));
    // Every transfer, whatever scope an earlier opener left.
    EXPECT_EQ(responder_.handOvers[2].Browser.TransferFilter.Filter, TransferListFilter{});
    EXPECT_EQ(responder_.handOvers[3].Editor.TransferListIndex, 0);
}

TEST_F(MainContentTest, OverdueDrillDownRestoresThePeriodAfterwards)
{
    window();
    // Distinct values for the fields the drill-down borrows, so that one not put back shows up at
    // the end.
    HandOver.Period.PeriodKind = PeriodKinds::Week;
    HandOver.Period.DateRangeFrom = QDate(2010, 1, 1);
    HandOver.Period.DateRangeTo = QDate(2010, 2, 1);
    const EntryListFilter before{.Account = AccountScope::account(1)};
    HandOver.Browser.TransactionFilter = {before, QStringLiteral("before")};
    // The browser changes the period; the drill-down puts it back.
    responder_.plays[QStringLiteral("frmPrzegladTransakcji")] = test::CancelAfter([] {
        HandOver.Period.PeriodKind = PeriodKinds::Year;
        HandOver.Period.DateRangeTo = QDate(2011, 1, 1);
        HandOver.Browser.TransactionFilter.Caption = QStringLiteral("changed");
    });
    window().lblLupka_Click(1);
    window().picZaplanowane_Click(2);

    ASSERT_EQ(responder_.shown.size(), 2u);
    const HandOverState& overdue = responder_.handOvers[0];
    EXPECT_EQ(overdue.Editor.ListSource, ListSources::Planned);
    EXPECT_EQ(overdue.Period.PeriodKind, PeriodKinds::Range);
    EXPECT_EQ(overdue.Period.DateRangeFrom, QDate(2001, 1, 1));
    // The range ends yesterday, 16 May 2024, as an item due today is not overdue.
    EXPECT_EQ(overdue.Period.DateRangeTo, today_.addDays(-1));
    EXPECT_EQ(overdue.Browser.TransactionFilter.Filter, EntryListFilter{.Side = EntrySide::Incomes});
    EXPECT_EQ(overdue.Browser.TransactionFilter.Caption, QStringLiteral("Overdue planned incomes"));
    const HandOverState& all = responder_.handOvers[1];
    EXPECT_EQ(all.Period.PeriodKind, PeriodKinds::All);
    // The first drill-down had set this start to 2001-01-01. Finding 2010-01-01 at the second
    // opening shows that the period was already put back in between, not just at the end.
    EXPECT_EQ(all.Period.DateRangeFrom, QDate(2010, 1, 1));
    EXPECT_EQ(all.Browser.TransactionFilter.Filter, EntryListFilter{.Side = EntrySide::Expenses});
    EXPECT_EQ(all.Browser.TransactionFilter.Caption, QStringLiteral("Planned expenses"));

    EXPECT_EQ(HandOver.Period.PeriodKind, PeriodKinds::Week);
    EXPECT_EQ(HandOver.Period.DateRangeFrom, QDate(2010, 1, 1));
    EXPECT_EQ(HandOver.Period.DateRangeTo, QDate(2010, 2, 1));
    EXPECT_EQ(HandOver.Browser.TransactionFilter.Filter, before);
    EXPECT_EQ(HandOver.Browser.TransactionFilter.Caption, QStringLiteral("before"));
}

TEST_F(MainContentTest, BalancePanelDrillDownsOpenTheMonthsDoneEntries)
{
    window();
    HandOver.Period.PeriodKind = PeriodKinds::All;
    // The label index counts from 0 and the account kinds from 1, so label 2 stands for kind 3,
    // the credit cards.
    window().lblStanKont_Click(2);
    window().lblStanObrotow_Click(0);
    window().lblStanObrotow_Click(1);
    ASSERT_EQ(responder_.shown.size(), 3u);
    const TransactionFilterRecord& kind = responder_.handOvers[0].Browser.TransactionFilter;
    EXPECT_EQ(kind.Filter, EntryListFilter{.Account = AccountScope::kind(3)});
    EXPECT_EQ(kind.Caption, QStringLiteral("Transactions on accounts of the kind: Credit cards"));
    for (size_t i = 0; i < responder_.shown.size(); ++i) {
        const HandOverState& call = responder_.handOvers[i];
        EXPECT_EQ(responder_.shown[i], QStringLiteral("frmPrzegladTransakcji"));
        EXPECT_EQ(call.Period.PeriodKind, PeriodKinds::Month);
        EXPECT_EQ(call.Editor.ListSource, ListSources::Done);
        EXPECT_EQ(call.Editor.EditListIndex, 0);
    }
    const TransactionFilterRecord& incomes = responder_.handOvers[1].Browser.TransactionFilter;
    const TransactionFilterRecord& expenses = responder_.handOvers[2].Browser.TransactionFilter;
    // The month's figures use the WithoutExpense and WithoutIncome sides, where the planned
    // drill-downs use Incomes and Expenses.
    EXPECT_EQ(incomes.Filter, EntryListFilter{.Side = EntrySide::WithoutExpense});
    EXPECT_EQ(expenses.Filter, EntryListFilter{.Side = EntrySide::WithoutIncome});
    EXPECT_EQ(expenses.Caption, QStringLiteral("This month's transactions"));
    EXPECT_EQ(HandOver.Period.PeriodKind, PeriodKinds::Month);  // left for the next browser
}

// ---- Balances, month totals, chart --------------------------------------------------

TEST_F(MainContentTest, BalancesByKindCountTransfersAcrossKindsOnly)
{
    // The card starts at 100 - 30 = 70 before any entry is counted.
    const qint64 card = addAccount(QStringLiteral("Card"), 3, 100, 30);
    const qint64 savings = addAccount(QStringLiteral("Savings"), 2, 1000);
    addAccount(QStringLiteral("Big"), 6, 200000.01);
    addEntry("transakcje", today_.addYears(2), 1, 10, cash_);  // future entries count
    addEntry("transakcje", QDate(1990, 1, 1), 2, 4.5, card);   // so do those before the account's creation
    addEntry("transakcje", today_, 1, 999, card + 100);        // an account that is gone does not
    addEntry("zaplanowane", today_, 1, 999, cash_);            // planned items do not
    addTransfer("wewnetrzne", today_, 50, cash_, bank_);       // cash to bank
    addTransfer("wewnetrzne", today_, 70, bank_, savings);     // inside the bank kind
    addTransfer("wewnetrzne", today_, 5, card + 100, cash_);   // from an account that is gone
    window().StanKont();

    // Index 0 is unused. Cash: 10 income, 50 sent, 5 received from the missing account, so -35.
    // Bank: 50 received plus the opening 1000; the 70 moved between two bank accounts cancels out.
    // Cards: 70 less the 4.5 spent, 65.5. The sum of the six kinds is 201080.51.
    const double expected[7] = {0, 10 - 50 + 5, 50 + 1000, 100 - 30 - 4.5, 0, 0, 200000.01};
    for (int kind = 1; kind <= 6; ++kind) {
        EXPECT_EQ(window().lblKonto[kind]->text(), FormatAmount(expected[kind])) << kind;
        EXPECT_EQ(window().ChartValues[kind], expected[kind]) << kind;
    }
    // Thousands are set off by a blank, although the English locale in force would group them with
    // a comma.
    EXPECT_EQ(window().lblKonto[6]->text(), QStringLiteral("200 000.01"));
    EXPECT_EQ(window().lblSuma->text(), FormatAmount(-35 + 1050 + 65.5 + 200000.01));
}

// Balances made of part of the figures would be wrong, and 0.00 would be
// wrong too: they show none.
TEST_F(MainContentTest, BalancesThatCannotBeReadWholeShowNone)
{
    addAccount(QStringLiteral("Pocket"), 1, 100);
    addAccount(QStringLiteral("Card"), 3, 50);
    window().StanKont();
    ASSERT_EQ(window().lblKonto[1]->text(), FormatAmount(100));
    {
        // Makes reading break off after one row; more accounts than one exist, so part of the
        // figures is missing. The failure ends with the block, and the StanKont() after it has to
        // bring the balances back.
        const test::FailAfterRows failing(db(), 1);
        window().StanKont();
    }
    for (int kind = 1; kind <= 6; ++kind)
        EXPECT_EQ(window().lblKonto[kind]->text(), QString()) << kind;
    EXPECT_EQ(window().lblSuma->text(), QString());
    EXPECT_TRUE(window().chartMain->chart()->series().isEmpty());
    window().StanKont();
    EXPECT_EQ(window().lblKonto[1]->text(), FormatAmount(100));
}

// The largest balances that entries can make (a million entries of
// 9 999 999.99 on an account) and their sum over the six kinds, of either
// sign, in the labels of the laid-out window. The figures are given to the
// kept totals directly. Each label shows the sign and the leading digits,
// its text fits its width in the font it is drawn in, and a figure it cannot
// show whole is in its tool tip. Small figures afterwards show whole in the
// window's own type again.
TEST_F(MainContentTest, LargestBalancesKeepTheirSignAndLeadingDigits)
{
    // 1,000,000 x 999,999,999 cents is 9,999,999,990,000.00 in whole units. The LL suffix keeps
    // the product in 64 bits, as it would overflow an int.
    constexpr qint64 Largest = 1'000'000LL * 999'999'999;  // in cents
    qint64 accounts[7] = {};
    for (int kind = 1; kind <= 6; ++kind)
        accounts[kind] = addAccount(QStringLiteral("Kind %1").arg(kind), kind);
    // Every account has these sums over all time; the first one has them this month.
    const auto giveSums = [&](qint64 incomes, qint64 expenses) {
        // OR REPLACE lets the second case overwrite the sums of the first.
        for (int kind = 1; kind <= 6; ++kind)
            ASSERT_TRUE(db().execute({"INSERT OR REPLACE INTO sumykont (konto, przychody, wydatki) VALUES (?, ?, ?)",
                                      {accounts[kind], incomes, expenses}}));
        // The month's totals come from this table. With one account in it, lblPrzychody,
        // lblWydatki and lblBilans show a single account's figures, while lblSuma shows six times
        // the balance.
        ASSERT_TRUE(
            db().execute({"INSERT OR REPLACE INTO sumymiesiecznekont (konto, miesiac, przychody, wydatki) "
                          "VALUES (?, ?, ?, ?)",
                          {accounts[1], today_.toString(QStringLiteral("yyyy-MM")), incomes, expenses}}));
        window().StanKont();
    };
    frmMain& w = window();
    // Each figure label with the figure it is to show.
    const auto figures = [&](double balance, double income, double expense) {
        std::vector<std::pair<QLabel*, double>> all{
            {w.lblSuma, 6 * balance}, {w.lblPrzychody, income}, {w.lblWydatki, expense}, {w.lblBilans, balance}};
        for (int kind = 1; kind <= 6; ++kind)
            all.emplace_back(w.lblKonto[kind], balance);
        return all;
    };

    const struct {
        qint64 incomes, expenses;
    } cases[] = {{Largest, 0}, {0, Largest}};
    // One case gives the largest positive balances, the other the largest negative ones, where
    // losing the sign would turn a debt into wealth.
    for (const auto& c : cases) {
        const double income = CentsToAmount(c.incomes);
        const double expense = CentsToAmount(c.expenses);
        SCOPED_TRACE(income - expense);
        giveSums(c.incomes, c.expenses);
        for (const auto& [label, value] : figures(income - expense, income, expense)) {
            const QString figure = FormatAmount(value);
            SCOPED_TRACE(label->objectName().toStdString() + " " + figure.toStdString());
            const QString shown = label->text();
            // Measured in the label's own font, which may have been made smaller than the window's
            // to fit more digits.
            const QFontMetrics metrics(label->font());
            EXPECT_LE(metrics.horizontalAdvance(shown), label->contentsRect().width()) << shown.toStdString();
            // Shown whole, so a tool tip would add nothing and must be empty.
            if (shown == figure) {
                EXPECT_TRUE(label->toolTip().isEmpty());
                continue;
            }
            // U+2026 is the one-character ellipsis, which is why chopped(1) removes it entirely
            // and leaves the part of the figure that was kept.
            ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
            const QString kept = shown.chopped(1);
            EXPECT_TRUE(figure.startsWith(kept)) << shown.toStdString();
            // The sign and the leading digits, a good part of the figure.
            EXPECT_GE(kept.size(), figure.size() / 2) << shown.toStdString();
            EXPECT_EQ(label->toolTip(), figure);
        }
        // The largest balance cannot be shown whole in these labels.
        EXPECT_EQ(w.lblKonto[1]->toolTip(), FormatAmount(income - expense));
    }

    // 12345 cents is 123.45, and the six accounts add up to 740.70. Text, tool tip and font size
    // must all come back, so nothing of the shortened state sticks to a label.
    giveSums(12345, 0);
    for (const auto& [label, value] : figures(123.45, 123.45, 0)) {
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_EQ(label->text(), FormatAmount(value));
        EXPECT_TRUE(label->toolTip().isEmpty());
        EXPECT_EQ(label->font().pixelSize(), w.font().pixelSize());
    }
}

TEST_F(MainContentTest, EmptyDataFileShowsZeros)
{
    // No entries exist and the two accounts open at 0. A true zero shows as a formatted 0, unlike
    // a failed read, which leaves the labels empty.
    window().StanKont();
    for (int kind = 1; kind <= 6; ++kind)
        EXPECT_EQ(window().lblKonto[kind]->text(), FormatAmount(0));
    for (QLabel* label : {window().lblSuma, window().lblPrzychody, window().lblWydatki, window().lblBilans})
        EXPECT_EQ(label->text(), FormatAmount(0));
}

TEST_F(MainContentTest, MonthTotalsFollowTheComputersMonth)
{
    // The entry of May 2023 has the right month but the wrong year and must not count. The
    // transfer is neither income nor expense, so the month shows 500 - 120.25 = 379.75.
    const QDate first(today_.year(), today_.month(), 1);
    addEntry("transakcje", first, 1, 500, cash_);
    addEntry("transakcje", first.addYears(-1), 1, 77, cash_);
    addEntry("transakcje", today_, 2, 120.25, bank_);
    addTransfer("wewnetrzne", today_, 33, cash_, bank_);
    // December 2023 as the working date: the month shown stays that of the pinned day.
    HandOver.Period.WorkingDate = today_.addMonths(-5);
    window().StanKont();

    EXPECT_EQ(window().lblPrzychody->text(), FormatAmount(500));
    EXPECT_EQ(window().lblWydatki->text(), FormatAmount(120.25));
    EXPECT_EQ(window().lblBilans->text(), FormatAmount(379.75));
    const QString month = QLocale().standaloneMonthName(today_.month());
    EXPECT_EQ(window().lblMiesiac->text(), u' ' + month);
    EXPECT_EQ(window().lblStanObrotow[1]->toolTip(),
              QStringLiteral("This month's expenses (click to list them: ") + month + QStringLiteral(" )"));
    EXPECT_TRUE(window().lblStanKont[5]->toolTip().endsWith(u' ' + month + QStringLiteral(" )")));
}

// Past midnight the window moves to the new day without a restart: the
// status bar, the overdue figures, the review of due items, the month's
// totals, and a working date that stood on the day before; a working date the
// user chose stays. The minute timer's handler is driven directly.
TEST_F(MainContentTest, PastMidnightTheFiguresAndTheWorkingDateMoveToTheNewDay)
{
    const QDate lastOfMay(2024, 5, 31), firstOfJune(2024, 6, 1);
    Env.pubFormatDaty_ddpmmmpyy = QStringLiteral("dd-mmm-yy");
    Env.pubFormatDaty_ddpmmmmpyyyy = QStringLiteral("dd-mmmm-yyyy");
    // Replaces the day SetUp() pinned, before the window is loaded. The working date is put on the
    // same day because only then may midnight move it.
    test::PinToday(lastOfMay);
    HandOver.Period.WorkingDate = lastOfMay;
    addEntry("zaplanowane", lastOfMay, 1, 40, cash_);  // due today, overdue tomorrow
    addEntry("transakcje", lastOfMay, 2, 7.5, cash_);
    addEntry("transakcje", firstOfJune, 2, 3.25, cash_);
    frmMain& w = window();
    const auto* timer = w.findChild<QTimer*>(QStringLiteral("tmrDzien"));
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    const QLabel* todayPanel = StatusPanel(w.sbrStatus, 4);
    const QLabel* workingPanel = StatusPanel(w.sbrStatus, 2);
    ASSERT_TRUE(todayPanel && workingPanel);
    w.Form_Activate();
    EXPECT_TRUE(todayPanel->text().endsWith(QStringLiteral("31-May-24")));
    EXPECT_EQ(w.lblZaleglePrzychody->text(), QStringLiteral("0"));
    // The expense of 1 June is stored already but belongs to the next month, so May shows 7.5 and
    // June, after the change of day, 3.25.
    EXPECT_EQ(w.lblWydatki->text(), FormatAmount(7.5));

    SetToday(firstOfJune);  // the clock alone moves on
    // SetToday() alone refreshes nothing on the screen; this handler notices that the day is
    // another one and updates what depends on it.
    w.tmrDzien_Timer();
    EXPECT_EQ(HandOver.Period.WorkingDate, firstOfJune);
    EXPECT_TRUE(todayPanel->text().endsWith(QStringLiteral("01-Jun-24")));
    EXPECT_TRUE(workingPanel->text().endsWith(QStringLiteral("01-Jun-24")));
    EXPECT_EQ(w.lblZaleglePrzychody->text(), QStringLiteral("40"));
    EXPECT_FALSE(w.imgAlarmy[0]->isHidden());
    EXPECT_TRUE(w.lblPoradaDnia->text().contains(QStringLiteral("01-June-2024")));
    EXPECT_EQ(w.lblWydatki->text(), FormatAmount(3.25));
    EXPECT_EQ(w.lblMiesiac->text(), QStringLiteral(" June"));

    // A working date the user chose stays at the next midnight.
    const QDate chosen(2024, 5, 20);
    HandOver.Period.WorkingDate = chosen;
    SetToday(firstOfJune.addDays(1));
    w.tmrDzien_Timer();
    // 20 May is not the day just ended, 1 June, so the handler takes it for the user's choice and
    // leaves it.
    EXPECT_EQ(HandOver.Period.WorkingDate, chosen);
    EXPECT_TRUE(todayPanel->text().endsWith(QStringLiteral("02-Jun-24")));
    EXPECT_TRUE(workingPanel->text().endsWith(QStringLiteral("20-May-24")));
}

// Past midnight the day's caption and the day an open calendar marks follow
// the clock through the same handler: the day before loses its mark, within
// its month and at the month's end, where the month shown keeps no mark.
TEST_F(MainContentTest, PastMidnightTheDayCaptionAndAnOpenCalendarsMarkMoveToTheNewDay)
{
    const QDate thirtieth(2024, 5, 30), thirtyFirst(2024, 5, 31), firstOfJune(2024, 6, 1);
    SetupCopy.colours() = DefaultColourProfile();
    test::PinToday(thirtieth);
    frmMain& w = window();
    w.ShowNameDays(Today());  // as the start-up does
    // If both days had the same caption, the checks below would pass without the label changing.
    ASSERT_NE(NameDaysCaption(thirtieth), NameDaysCaption(thirtyFirst));
    EXPECT_EQ(w.lblImieniny->text(), NameDaysCaption(thirtieth));
    auto* calendar = FormAs<frmKalendarz>(FormNames::frmKalendarz);
    ASSERT_NE(calendar, nullptr);
    calendar->show();
    calendar->Form_Activate();
    // CellOfDay() turns a day into a cell index and needs the weekday on which May 2024 begins.
    // The calendar shows May throughout, so the offset stays valid after the clock reaches June.
    const int first = FirstWeekdayOfMonth(2024, 5);
    const auto background = [&](int day) {
        return calendar->picDzien[CellOfDay(day, first)]->palette().color(QPalette::Window);
    };
    const auto dayLabel = [&](int day) {
        return calendar->lblDzien[CellOfDay(day, first)]->palette().color(QPalette::Window);
    };
    // The 29th gives the colour of an unmarked day and the 30th, today, the marked one; they must
    // differ for the comparisons to mean something.
    const QColor plain = background(29);
    const QColor marked = background(30);
    ASSERT_NE(marked, plain);

    SetToday(thirtyFirst);  // the clock alone moves on
    w.tmrDzien_Timer();
    EXPECT_EQ(w.lblImieniny->text(), NameDaysCaption(thirtyFirst));
    EXPECT_EQ(background(31), marked);
    EXPECT_EQ(dayLabel(31), marked);
    EXPECT_EQ(background(30), plain);
    EXPECT_EQ(dayLabel(30), plain);

    // 1 June has no cell in the May shown, so the mark is taken off the 31st and put nowhere.
    SetToday(firstOfJune);
    w.tmrDzien_Timer();
    EXPECT_EQ(w.lblImieniny->text(), NameDaysCaption(firstOfJune));
    EXPECT_EQ(background(31), plain);
    EXPECT_EQ(background(30), plain);
}

// The largest amount an amount box takes shows whole in the amount columns
// of all four lists on a 1366x768 screen, in the real font, at the window's
// own size and at its smallest, and each list's columns stay within it.
TEST_F(MainContentTest, TheLargestAmountShowsWholeInEveryList)
{
    // Income and expense in each entry list, so both amount columns hold the widest figure.
    addEntry("transakcje", today_, 1, LargestAmount, cash_);
    addEntry("transakcje", today_, 2, LargestAmount, cash_);
    addEntry("zaplanowane", today_, 1, LargestAmount, cash_);
    addEntry("zaplanowane", today_, 2, LargestAmount, cash_);
    addTransfer("wewnetrzne", today_, LargestAmount, cash_, bank_);
    addTransfer("zaplanowanewewnetrzne", today_, LargestAmount, cash_, bank_);
    // Loaded here and not through window(), which would force 1024x768 and hide the window's own
    // size. Calls to window() afterwards find the pointer set and do not resize.
    window_ = FormAs<frmMain>(QStringLiteral("frmMain"));
    window_->show();
    refreshAll();
    const QString largest = FormatAmount(LargestAmount);
    const QSize ownSize = window_->size();
    // MainMinimumWidth is in twips and Pixels() converts it; the height stays as it is.
    for (const QSize& size : {ownSize, QSize(Pixels(frmMain::MainMinimumWidth), ownSize.height())}) {
        window_->resize(size);
        for (const QTreeView* list : {window_->lvwTransakcje, window_->lvwZaplanowane, window_->lvwWewnetrzne,
                                      window_->lvwWewnetrzneZaplanowane}) {
            SCOPED_TRACE(QStringLiteral("%1 at %2").arg(list->objectName()).arg(size.width()).toStdString());
            // Counts the cells compared. Without it a list that showed no such amount at all would
            // pass.
            int shown = 0;
            for (int row = 0; row < test::ListRowCount(list); ++row) {
                for (int column = 0; column < list->model()->columnCount(); ++column) {
                    if (test::ListCell(list, row, column) != largest)
                        continue;
                    ++shown;
                    EXPECT_TRUE(test::CellShownWhole(list, row, column)) << "column " << column;
                }
            }
            EXPECT_GT(shown, 0);
            // Columns wider than the viewport would need sideways scrolling to be seen.
            EXPECT_LE(list->header()->length(), list->viewport()->width());
        }
    }
}

TEST_F(MainContentTest, ChartModesStepAndKeepTheWorkingDate)
{
    addEntry("transakcje", today_, 1, 10, cash_);
    // Far from the pinned day. The chart reaches back over months, and drawing it must leave the
    // shared working date alone.
    const QDate chosen(2015, 6, 7);
    HandOver.Period.WorkingDate = chosen;
    window().StanKont();
    QChart* chart = window().chartMain->chart();
    auto seriesCount = [&] { return chart->series().size(); };
    ASSERT_EQ(seriesCount(), 1);
    EXPECT_NE(qobject_cast<QBarSeries*>(chart->series()[0]), nullptr);
    EXPECT_EQ(window().lblWykres->text(), QStringLiteral(" Current balances"));

    window().cmdWykres_Click(1);
    EXPECT_NE(qobject_cast<QPieSeries*>(chart->series()[0]), nullptr);
    EXPECT_EQ(window().lblWykres->text(), QStringLiteral(" Shares of the current balances"));

    window().cmdWykres_Click(4);
    EXPECT_EQ(SetupCopy.ChartMode, 4);
    // Mode 4 has two bar sets with a value per month. Index 5 is the last of the six months, the
    // current one, and set 0 holds its income of 10.
    auto* both = qobject_cast<QBarSeries*>(chart->series()[0]);
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(both->count(), 2);
    EXPECT_EQ(both->barSets()[0]->at(5), 10);
    // The button of the mode shown draws nothing anew.
    window().cmdWykres_Click(4);
    // The same pointer means that the series was kept and not rebuilt.
    EXPECT_EQ(chart->series()[0], both);

    // Clicking the chart goes on to the next mode, and from 4, the last, back to 0.
    window().chartMain_Click();
    EXPECT_EQ(SetupCopy.ChartMode, 0);
    EXPECT_EQ(window().lblWykres->text(), QStringLiteral(" Current balances"));
    // A double click steps on like a click, so the two calls lead from 0 to 2.
    window().chartMain_DblClick();
    window().chartMain_Click();
    EXPECT_EQ(SetupCopy.ChartMode, 2);
    EXPECT_EQ(window().lblWykres->text(), QStringLiteral(" Income over the last 6 months"));
    EXPECT_EQ(HandOver.Period.WorkingDate, chosen);
}

TEST_F(MainContentTest, PieLeavesNegativeBalancesOutAndSaysWhich)
{
    // A balance of 0 - 8050 gives the loan kind a negative value, and a pie has no slice for it;
    // the caption and the tool tip say so instead.
    const qint64 loan = addAccount(QStringLiteral("Car loan"), 5, 0, 8050);
    addAccount(QStringLiteral("Savings"), 4, 1200);
    window().StanKont();
    window().cmdWykres_Click(1);
    EXPECT_EQ(window().lblWykres->text(), QStringLiteral(" Shares of the current balances (debts left out)"));
    EXPECT_EQ(window().chartMain->toolTip(), QStringLiteral("Click to change the chart\n"
                                                            "Negative balances have no share and are left out: Loans (")
                                                 + FormatAmount(-8050).trimmed() + u')');

    // Once the loan is paid off, nothing is left out.
    addTransfer("wewnetrzne", today_, 8050, bank_, loan);
    // The income covers what the bank account paid out: 8050 - 8050 = 0. Without it the debt would
    // have moved to the bank kind, which would be left out in turn.
    addEntry("transakcje", today_, 1, 8050, bank_);
    window().StanKont();
    EXPECT_EQ(window().lblWykres->text(), QStringLiteral(" Shares of the current balances"));
    EXPECT_EQ(window().chartMain->toolTip(), QStringLiteral("Click to change the chart"));
}

// ---- The review of due items ---------------------------------------------------------

TEST_F(MainContentTest, ReviewTextFollowsBothPlannedRefreshes)
{
    Env.pubFormatDaty_ddpmmmmpyyyy = QStringLiteral("dd-mmmm-yyyy");
    window().OdswiezMainZaplanowane();
    EXPECT_TRUE(window().lblPoradaDnia->text().startsWith(QStringLiteral("Today is ")));
    // Due today, so the review has to name it. The text is built anew after this refresh as well
    // as after the one for planned entries, because it draws on both lists.
    addTransfer("zaplanowanewewnetrzne", today_, 12, cash_, bank_, QStringLiteral("rent"));
    window().OdswiezMainWewnetrzneZaplanowane();
    EXPECT_TRUE(
        window().lblPoradaDnia->text().endsWith(FormatAmount(12) + QStringLiteral(" from Wallet to Current rent\n")));
    // The label has grown with its text: it is higher than a single line.
    EXPECT_GT(window().lblPoradaDnia->height(), window().lblPoradaDnia->fontMetrics().height());
}

TEST_F(MainContentTest, ReviewScrollsUpAndComesBackFromTheBottom)
{
    QLabel* label = window().lblPoradaDnia;
    // Fixed sizes make the ticks countable. The label starts at the frame's lower edge, 134, and
    // rises one pixel a tick, so 147 ticks bring it to 134 - 147 = -13. The 148th sends it back to
    // 134 instead of on to -14.
    window().fraBottom->resize(window().fraBottom->width(), 134);  // 2010 twips
    label->setGeometry(label->x(), 134, label->width(), 13);       // 195 twips high
    for (int tick = 0; tick < 147; ++tick)
        window().tmrPoradaDnia_Timer();
    EXPECT_EQ(label->y(), -13);  // exactly its height above the frame: not yet
    window().tmrPoradaDnia_Timer();
    EXPECT_EQ(label->y(), 134);
}

// Each step of the review scrolls what is on the screen and paints only the
// one-pixel row it uncovers: of the label where the frame cut it off, of what
// lies beneath where the label's old bottom edge was; nothing else.
TEST_F(MainContentTest, AReviewStepPaintsOnlyTheRowItUncovers)
{
    // The paint events the widgets get: who and the rectangle they ask for.
    struct PaintLog : QObject {
        std::vector<std::pair<QString, QRect>> paints;
        // Installed on the application, so it sees the events of every widget. Returning false
        // lets the events through, since a paint that was swallowed would change what is measured.
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                paints.emplace_back(watched->objectName(), static_cast<QPaintEvent*>(event)->region().boundingRect());
            return false;
        }
    };
    window().OdswiezMainZaplanowane();
    window().cmdPorada_Click(1);  // stopped: the steps below are the only ones
    QLabel* label = window().lblPoradaDnia;
    const int frameHeight = window().fraBottom->height();
    // Without these sizes the first case would not lie wholly inside the frame, and the cut-off
    // cases would not leave a part of the label showing.
    ASSERT_GT(label->height(), 2);
    ASSERT_GT(frameHeight, label->height() + 2);
    const struct {
        const char* where;
        int top;
    } cases[] = {
        {"inside the frame", 1},
        {"cut off at the bottom", frameHeight - label->height() / 2},
        {"cut off at the top", -label->height() / 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        // One step settles what the move and the refresh left to paint.
        label->move(label->x(), c.top + 1);
        QApplication::processEvents();
        window().tmrPoradaDnia_Timer();
        // Paints are delivered from the event loop. This lets the ones still waiting go by before
        // the log is installed, or they would be counted as part of the measured step.
        QApplication::processEvents();
        PaintLog log;
        qApp->installEventFilter(&log);
        window().tmrPoradaDnia_Timer();
        QApplication::processEvents();
        qApp->removeEventFilter(&log);
        // Placed at top + 1 and stepped twice, once to settle and once under the log.
        EXPECT_EQ(label->y(), c.top - 1);
        // With nothing painted the loop below would have nothing to check and would pass.
        ASSERT_FALSE(log.paints.empty());
        for (const auto& [name, rect] : log.paints) {
            EXPECT_EQ(rect.height(), 1) << name.toStdString();
            EXPECT_LE(rect.width(), label->width()) << name.toStdString();
        }
    }
}

// The review's label paints its text from a picture it takes once; after any
// change it shows exactly what a plain label shows.
TEST_F(MainContentTest, TheReviewLabelShowsWhatAPlainLabelShowsAfterEveryChange)
{
    // Both labels get the same changes in the same order, and the changes build on each other, so
    // the last comparison is of a narrow, bold, centred and disabled label with colours of its
    // own.
    ReviewLabel review;
    QLabel plain;
    const std::pair<const char*, std::function<void(QLabel&)>> changes[] =
        {
            {"first text",
             [](QLabel& l) {
        l.setWordWrap(true);
        l.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l.resize(240, 90);
        l.setText(QStringLiteral("Due for booking:\n\nExpenses: 2, total 117.53 :\n 117.53 Water and sewage bill"));
             }},
            {"another text", [](QLabel& l) { l.setText(QStringLiteral("Nothing is due today.\n\nEnjoy the day.")); }},
            {"filled background",
             [](QLabel& l) {
        QPalette palette = l.palette();
        palette.setColor(QPalette::Window, QColor(255, 187, 187));
        l.setPalette(palette);
        l.setAutoFillBackground(true);
             }},
                                                               {"text colour",
                                                                [](QLabel& l) {
        QPalette palette = l.palette();
        palette.setColor(QPalette::WindowText, QColor(0, 0, 128));
        l.setPalette(palette);
                                                                }},
        {"bold font",
         [](QLabel& l) {
        QFont font = l.font();
        font.setBold(true);
        l.setFont(font);
         }},
        {"narrower, so the text wraps anew", [](QLabel& l) { l.resize(120, 140); }},
        {"centred", [](QLabel& l) { l.setAlignment(Qt::AlignCenter); }},
        {"disabled", [](QLabel& l) { l.setEnabled(false); }},
        };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        change(review);
        change(plain);
        // Drawn from the text until the next step takes a picture, from the picture after.
        EXPECT_EQ(review.grab().toImage(), plain.grab().toImage());
        // After each change the label is compared twice, since the picture from the step before is
        // out of date until this call takes a new one.
        review.takePicture();
        EXPECT_EQ(review.grab().toImage(), plain.grab().toImage());
    }
}

TEST_F(MainContentTest, ReviewButtonsStartStopHideAndShow)
{
    // Button 0 starts the scrolling, 1 stops it, 2 hides the review and 3 shows it again.
    // ReviewScrolling and the timer have to agree after every click.
    frmMain& w = window();
    w.cmdPorada_Click(1);
    EXPECT_FALSE(w.ReviewScrolling);
    EXPECT_FALSE(w.tmrPoradaDnia->isActive());
    w.cmdPorada_Click(0);
    EXPECT_TRUE(w.ReviewScrolling);
    EXPECT_TRUE(w.tmrPoradaDnia->isActive());

    // No events are processed between here and the comparison, so the running timer cannot move
    // the label in the meantime.
    const int top = w.lblPoradaDnia->y();
    w.cmdPorada_Click(2);
    EXPECT_FALSE(w.ReviewScrolling);
    EXPECT_FALSE(w.tmrPoradaDnia->isActive());
    EXPECT_TRUE(w.lblPoradaDnia->isHidden());
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(w.cmdPorada[i]->isHidden()) << i;
    // The one button left is the way back.
    EXPECT_FALSE(w.cmdPorada[3]->isHidden());

    w.cmdPorada_Click(3);
    EXPECT_TRUE(w.ReviewScrolling);
    EXPECT_TRUE(w.tmrPoradaDnia->isActive());
    EXPECT_FALSE(w.lblPoradaDnia->isHidden());
    EXPECT_EQ(w.lblPoradaDnia->y(), top);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(w.cmdPorada[i]->isHidden()) << i;
    EXPECT_TRUE(w.cmdPorada[3]->isHidden());
}

TEST(MainQuoteIfNotEmpty, TrimsBlanksAndQuotes)
{
    // Blanks are trimmed but tabs are not, so the tabs in the last case stay inside the quotes. A
    // text of blanks gives an empty string without quotes, which keeps an empty pair of quotes out
    // of the delete questions.
    EXPECT_EQ(frmMain::MainQuoteIfNotEmpty(QStringLiteral("  Rent  ")), QStringLiteral("\"Rent\""));
    EXPECT_EQ(frmMain::MainQuoteIfNotEmpty(QStringLiteral("   ")), QString());
    EXPECT_EQ(frmMain::MainQuoteIfNotEmpty(QString()), QString());
    EXPECT_EQ(frmMain::MainQuoteIfNotEmpty(QStringLiteral("\ta b\t")), QStringLiteral("\"\ta b\t\""));
}

}  // namespace
}  // namespace brivna
