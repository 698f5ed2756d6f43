// The transaction browser: the rows each opener's condition shows (joins drop
// orphans, entries without a counterparty stay), the period buttons and the
// range, totals to the cent, the sort, edit, delete, the report's hand-over,
// closing, and a list that cannot be read.

#include "core/data/Formats.h"
#include "core/data/ListQueries.h"
#include "core/data/Texts.h"
#include "core/state/PeriodFilter.h"
#include "core/ui/MessageBox.h"
#include "core/ui/Twips.h"
#include "tests/support/DamagedFile.h"
#include "tests/transactions/ListBrowserFixture.h"
#include "transactions/frmPrzegladTransakcji.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

namespace brivna::test {
namespace {

class TransactionBrowserTest : public ListBrowserTest {
protected:
    void SetUp() override
    {
        ListBrowserTest::SetUp();
        bank = addAccount(QStringLiteral("Bank"), 2);
        wallet = addAccount(QStringLiteral("Wallet"), 1);
        addCategory(1, QStringLiteral("a"), QStringLiteral("Salary"));
        addCategory(2, QStringLiteral("a"), QStringLiteral("Food"));
        addCategory(2, QStringLiteral("ab"), QStringLiteral("Bread"));
        addCategory(2, QStringLiteral("b"), QStringLiteral("Fuel"));
        shop = addCounterparty(QStringLiteral("Corner shop"));
        HandOver.Period.WorkingDate = QDate(2004, 5, 14);

        bread = addEntry("transakcje", QDate(2004, 5, 10), 2, 10.5, bank, QStringLiteral("ab"), shop,
                         QStringLiteral("bread"));
        salary = addEntry("transakcje", QDate(2004, 5, 12), 1, 1000, bank, QStringLiteral("a"), 0,
                          QStringLiteral("May salary"));
        fuel = addEntry("transakcje", QDate(2004, 4, 2), 2, 20, wallet, QStringLiteral("b"), 0, QStringLiteral("fuel"));
        // Gone account, a code of no category, a code that exists only among expenses.
        addEntry("transakcje", QDate(2004, 5, 11), 2, 5, 999, QStringLiteral("a"));
        addEntry("transakcje", QDate(2004, 5, 11), 2, 5, bank, QStringLiteral("z"));
        addEntry("transakcje", QDate(2004, 5, 11), 1, 5, bank, QStringLiteral("b"));
        plannedRent = addEntry("zaplanowane", QDate(2004, 5, 20), 2, 700, bank, QStringLiteral("a"), shop,
                               QStringLiteral("rent"));
        plannedBonus = addEntry("zaplanowane", QDate(2004, 6, 1), 1, 300, bank, QStringLiteral("a"));
    }

    frmPrzegladTransakcji* openList(ListSources source, const EntryListFilter& filter,
                                    PeriodKinds period = PeriodKinds::All)
    {
        HandOver.Editor.ListSource = source;
        HandOver.Browser.TransactionFilter = {filter, QStringLiteral("opener's caption")};
        HandOver.Period.PeriodKind = period;
        HandOver.Editor.EditListIndex = 0;
        return open<frmPrzegladTransakcji>(FormNames::frmPrzegladTransakcji);
    }
    // Expenses of 1.00 from the wallet, one a day from 2003-01-01 on,
    // described "n000", "n001" and so on.
    void addDailyExpenses(int added)
    {
        Transaction transaction(db());
        for (int i = 0; i < added; ++i)
            addEntry("transakcje", QDate(2003, 1, 1).addDays(i), 2, 1, wallet, QStringLiteral("b"), 0,
                     QStringLiteral("n%1").arg(i, 3, 10, QLatin1Char('0')));
        ASSERT_TRUE(transaction.commit());
    }
    int countWhere(const char* table, qint64 id)
    {
        return db()
            .scalar({QStringLiteral("SELECT COUNT(*) FROM %1 WHERE id=?").arg(QLatin1String(table)), {id}})
            .toInt();
    }

    qint64 bank = 0, wallet = 0, shop = 0;
    qint64 bread = 0, salary = 0, fuel = 0, plannedRent = 0, plannedBonus = 0;
};

// Each opener's filter shows its rows newest first.
TEST_F(TransactionBrowserTest, EachOpenerShowsItsRows)
{
    struct Case {
        const char* opener;
        ListSources source;
        EntryListFilter filter;
        PeriodKinds period;
        std::vector<qint64> expected;
    };
    const std::vector<Case> cases = {
        {"main window, latest", ListSources::Done, {}, PeriodKinds::All, {salary, bread, fuel}},
        {"main window, month's incomes",
         ListSources::Done,
         {.Side = EntrySide::WithoutExpense},
         PeriodKinds::Month,
         {salary}},
        {"main window, month's expenses",
         ListSources::Done,
         {.Side = EntrySide::WithoutIncome},
         PeriodKinds::Month,
         {bread}},
        {"main window, account kind", ListSources::Done, {.Account = AccountScope::kind(1)}, PeriodKinds::All, {fuel}},
        {"account browser, one account",
         ListSources::Done,
         {.Account = AccountScope::account(bank)},
         PeriodKinds::All,
         {salary, bread}},
        {"category browser, a subtree",
         ListSources::Done,
         {.CategoryKind = 2, .CategoryCode = QStringLiteral("a"), .CategorySubtree = true},
         PeriodKinds::All,
         {bread}},
        {"counterparty browser, one",
         ListSources::Done,
         {.Counterparty = CounterpartyScope::one(shop)},
         PeriodKinds::All,
         {bread}},
        {"counterparty browser, all",
         ListSources::Done,
         {.Counterparty = CounterpartyScope::everyone()},
         PeriodKinds::All,
         {bread}},
        {"main window, planned incomes",
         ListSources::Planned,
         {.Side = EntrySide::Incomes},
         PeriodKinds::All,
         {plannedBonus}},
        {"main window, planned list", ListSources::Planned, {}, PeriodKinds::All, {plannedBonus, plannedRent}},
        {"search with an apostrophe",
         ListSources::Done,
         {.SearchPhrase = QStringLiteral("O'Neil")},
         PeriodKinds::All,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opener);
        auto* window = openList(c.source, c.filter, c.period);
        EXPECT_EQ(ids(window), c.expected);
        EXPECT_TRUE(responder.messages.empty());
        UnloadForm(FormNames::frmPrzegladTransakcji);
    }
}

TEST_F(TransactionBrowserTest, RowsShowTheirCellsAndAnEntryWithoutCounterpartyAnEmptyOne)
{
    auto* window = openList(ListSources::Done, {});
    EXPECT_EQ(column(window, EntryListModel::Category), (QStringList{"Salary", "Bread", "Fuel"}));
    EXPECT_EQ(column(window, EntryListModel::Account), (QStringList{"Bank", "Bank", "Wallet"}));
    EXPECT_EQ(column(window, EntryListModel::Counterparty), (QStringList{"", "Corner shop", ""}));
    EXPECT_EQ(column(window, EntryListModel::Income), (QStringList{"1 000.00", "0.00", "0.00"}));
    EXPECT_EQ(column(window, EntryListModel::Expense), (QStringList{"0.00", "10.50", "20.00"}));
    EXPECT_EQ(window->windowTitle(), text(QStringLiteral("frmPrzegladTransakcji1")));
}

TEST_F(TransactionBrowserTest, TotalsAndCountOfTheListedRowsToTheCent)
{
    // Sums that single precision cannot hold to the cent.
    for (int i = 0; i < 3; ++i)
        addEntry("transakcje", QDate(2003, 1, 1), 1, 100000.01, bank, QStringLiteral("a"));
    auto* window = openList(ListSources::Done, {});
    EXPECT_EQ(window->lblPrzychody->text(), QStringLiteral("301 000.03"));
    EXPECT_EQ(window->lblWydatki->text(), FormatAmount(30.5));
    EXPECT_EQ(window->lblIloscZapisow->text(), text(QStringLiteral("frmPrzegladTransakcji25")) + QStringLiteral(" 6"));

    window->cmdFiltr_Click(PeriodKinds::Day);  // nothing on the working date
    EXPECT_TRUE(ids(window).empty());
    EXPECT_EQ(window->lblPrzychody->text(), FormatAmount(0));
    EXPECT_EQ(window->lblWydatki->text(), FormatAmount(0));
    EXPECT_TRUE(window->lblIloscZapisow->text().endsWith(QStringLiteral(" 0")));
    EXPECT_FALSE(window->StatusPanel(0)->text().isEmpty());
}

TEST_F(TransactionBrowserTest, PeriodButtonMakesOnlyItselfBoldSetsTipsStatusAndSharedPeriod)
{
    auto* window = openList(ListSources::Done, {});
    window->cmdFiltr[int(PeriodKinds::Month)]->click();
    EXPECT_EQ(HandOver.Period.PeriodKind, PeriodKinds::Month);
    EXPECT_EQ(ids(window), (std::vector<qint64>{salary, bread}));
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(window->cmdFiltr[std::size_t(i)]->font().bold(), PeriodKinds(i) == PeriodKinds::Month) << i;
        EXPECT_EQ(window->cmdFiltr[std::size_t(i)]->toolTip(), PeriodToolTip(PeriodKinds(i))) << i;
    }
    EXPECT_EQ(window->StatusPanel(0)->text(),
              text(QStringLiteral("frmPrzegladTransakcji26")) + u' ' + BuildPeriodFilter(PeriodKinds::Month).Text);
    EXPECT_EQ(window->StatusPanel(1)->text(), QStringLiteral("opener's caption"));
    EXPECT_EQ(HandOver.Period.PeriodFilter.Text, BuildPeriodFilter(PeriodKinds::Month).Text);
    window->cmdAnuluj_Click();
    UnloadForm(FormNames::frmPrzegladTransakcji);
    EXPECT_EQ(HandOver.Period.PeriodKind, PeriodKinds::Month);
}

TEST_F(TransactionBrowserTest, RangeButtonSwitchesToTheRangeAlsoWhenTheDialogIsCancelled)
{
    auto* window = openList(ListSources::Done, {});
    HandOver.Period.DateRangeFrom = HandOver.Period.DateRangeTo = QDate(2004, 4, 2);
    window->cmdZakres_Click();  // the stand-in closes without a word, like Cancel
    EXPECT_EQ(HandOver.Period.PeriodKind, PeriodKinds::Range);
    EXPECT_EQ(ids(window), (std::vector<qint64>{fuel}));

    responder.plays[FormNames::frmZakresDat] = [](QDialog* d) {
        HandOver.Period.DateRangeFrom = QDate(2004, 5, 1);
        HandOver.Period.DateRangeTo = QDate(2004, 5, 11);
        d->accept();
        return d->result();
    };
    window->cmdZakres_Click();
    EXPECT_EQ(ids(window), (std::vector<qint64>{bread}));
    EXPECT_TRUE(window->cmdFiltr[int(PeriodKinds::Range)]->font().bold());
}

// Deletion asks first, then removes exactly the selected row from the listed table.
TEST_F(TransactionBrowserTest, DeleteRemovesExactlyTheSelectedRowFromTheListedTable)
{
    struct Case {
        ListSources source;
        const char* table;
        const char* other;
        int answer;
    };
    for (const Case& c : {Case{ListSources::Done, "transakcje", "zaplanowane", 2},
                          Case{ListSources::Planned, "zaplanowane", "transakcje", 2},
                          Case{ListSources::Realise, "zaplanowane", "transakcje", 2},
                          Case{ListSources::Done, "transakcje", "zaplanowane", 3}}) {
        SCOPED_TRACE(QStringLiteral("%1 answer %2").arg(QLatin1String(c.table)).arg(c.answer).toStdString());
        auto* window = openList(c.source, {});
        const std::vector<qint64> before = ids(window);
        const int tableBefore = count(c.table), otherBefore = count(c.other);
        const int last = int(before.size()) - 1;
        select(window, last);
        responder.messages.clear();
        responder.answers = {c.answer};
        QTest::keyClick(window->lvwTransakcje, Qt::Key_Delete);
        ASSERT_EQ(responder.messages.size(), 1u);
        EXPECT_EQ(responder.messages[0].text, text(QStringLiteral("frmPrzegladTransakcji22")));
        EXPECT_EQ(responder.messages[0].buttons, 2);
        EXPECT_EQ(responder.messages[0].icon, 1);
        const bool yes = c.answer == 2;
        EXPECT_EQ(count(c.table), tableBefore - (yes ? 1 : 0));
        EXPECT_EQ(count(c.other), otherBefore);
        EXPECT_EQ(countWhere(c.table, before[std::size_t(last)]), yes ? 0 : 1);
        EXPECT_EQ(ids(window).size(), before.size() - (yes ? 1 : 0));
        EXPECT_TRUE(mainWindow.calls.isEmpty());
        UnloadForm(FormNames::frmPrzegladTransakcji);
    }
}

TEST_F(TransactionBrowserTest, ADeleteThatFailsSaysSoAndKeepsTheRow)
{
    ASSERT_TRUE(
        db().execute("CREATE TRIGGER refuse BEFORE DELETE ON transakcje BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    auto* window = openList(ListSources::Done, {});
    const std::vector<qint64> before = ids(window);
    select(window, 0);
    responder.messages.clear();
    responder.answers = {2};  // Yes, delete
    QTest::keyClick(window->lvwTransakcje, Qt::Key_Delete);
    ASSERT_EQ(responder.messages.size(), 2u);
    EXPECT_EQ(responder.messages[1].text, QStringLiteral("The item could not be deleted; the data file is unchanged."));
    EXPECT_EQ(responder.messages[1].buttons, 1);
    EXPECT_EQ(ids(window), before);
}

TEST_F(TransactionBrowserTest, PopUpMenuSelectsTheRowUnderThePointerAndRunsItsCommand)
{
    auto* window = openList(ListSources::Done, {});
    window->resize(900, 500);
    const QRect second = window->lvwTransakcje->visualRect(window->lvwTransakcje->model()->index(1, 3));
    const QStringList entries = texts(QStringLiteral("frmPrzegladTransakcji"), {20, 21});  // edit, delete
    responder.menuChoices = {entries[1]};
    responder.answers = {2};
    window->lvwTransakcje_MouseDown(Qt::RightButton, second.center());
    EXPECT_EQ(responder.menus, std::vector<QStringList>{entries});
    EXPECT_EQ(countWhere("transakcje", bread), 0);
    EXPECT_EQ(ids(window), (std::vector<qint64>{salary, fuel}));

    // With no choice left the menu closes without one.
    window->lvwTransakcje_MouseDown(Qt::RightButton, second.center());
    EXPECT_EQ(selectedRow(window), 1);
    EXPECT_TRUE(responder.shown.empty());
}

TEST_F(TransactionBrowserTest, NothingSelectedEditsAndDeletesNothing)
{
    auto* window = openList(ListSources::Done, {});
    window->EditSelected();
    window->DeleteSelected();
    EXPECT_TRUE(responder.shown.empty());
    EXPECT_TRUE(responder.messages.empty());
}

// The editor gets the row's id, kind and position; the list is read again
// when it returns and the edited position is selected again.
TEST_F(TransactionBrowserTest, EditHandsTheRowToTheEditorAndReloadsAfter)
{
    auto* window = openList(ListSources::Done, {});
    responder.plays[FormNames::frmEdycjaTransakcji] = [this](QDialog* d) {
        Flags.OpenBrowser = OpenBrowsers::Categories;
        db().execute({"UPDATE transakcje SET opis=? WHERE id=?", {QStringLiteral("rye bread"), bread}});
        d->reject();
        return d->result();
    };
    Flags.OpenBrowser = OpenBrowsers::Accounts;
    select(window, 1);
    window->lvwTransakcje_DblClick();
    ASSERT_EQ(responder.shown, std::vector<QString>{FormNames::frmEdycjaTransakcji});
    const HandOverState& given = responder.handOvers[0];
    EXPECT_EQ(given.Editor.EditRecordId, bread);
    EXPECT_EQ(given.Editor.EditRecordType, EditRecordTypes::Expense);
    EXPECT_EQ(given.Picked.CurrentCategory.Kind, 2);
    EXPECT_EQ(given.Editor.EditListIndex, 2);
    EXPECT_EQ(given.Editor.ListSource, ListSources::Done);
    EXPECT_EQ(Flags.OpenBrowser, OpenBrowsers::Accounts);
    EXPECT_EQ(column(window, EntryListModel::Description)[1], QStringLiteral("rye bread"));
    EXPECT_EQ(selectedRow(window), 1);

    select(window, 0);  // an income
    window->EditSelected();
    EXPECT_EQ(responder.handOvers[1].Editor.EditRecordType, EditRecordTypes::Income);
    EXPECT_EQ(responder.handOvers[1].Editor.EditRecordId, salary);
}

TEST_F(TransactionBrowserTest, EditDoesNothingWhileAnEditorIsOpenBelow)
{
    auto* window = openList(ListSources::Done, {});
    Flags.EditorOpen = true;
    HandOver.Editor.EditRecordId = 77;
    select(window, 1);
    window->EditSelected();
    EXPECT_TRUE(responder.shown.empty());
    EXPECT_EQ(HandOver.Editor.EditRecordId, 77);
}

// Text columns sort by the locale's collation, ignoring case; date and amounts do not sort.
TEST_F(TransactionBrowserTest, SortsTextColumnsByTheLocaleIgnoringCaseAndKeepsTheSortOverReloads)
{
    ScopedLocale polish(QLocale(QLocale::Polish, QLocale::Poland));
    db().execute(SqlCondition("DELETE FROM transakcje"));
    const QStringList names = {"żaba", "Zebra", "łódź", "Lody", "Ćma", "cukier", "ala", "Ala"};
    QDate day(2004, 5, 1);
    for (const QString& name : names)
        addEntry("transakcje", day = day.addDays(1), 2, 1, bank, QStringLiteral("a"), 0, name);
    auto* window = openList(ListSources::Done, {});
    const QStringList queryOrder = column(window, EntryListModel::Description);

    for (int column : {EntryListModel::Date, EntryListModel::Income, EntryListModel::Expense}) {
        window->lvwTransakcje_ColumnClick(column);
        EXPECT_EQ(this->column(window, EntryListModel::Description), queryOrder);
        EXPECT_EQ(headerMark(window, column), 0);
    }

    const QStringList ascending = {"Ala", "ala", "cukier", "Ćma", "Lody", "łódź", "Zebra", "żaba"};
    window->lvwTransakcje_ColumnClick(EntryListModel::Description);
    EXPECT_EQ(column(window, EntryListModel::Description), ascending);  // equal texts keep the newest first
    EXPECT_EQ(headerMark(window, EntryListModel::Description), 2);
    EXPECT_EQ(headerMark(window, EntryListModel::Category), 0);

    window->lvwTransakcje_ColumnClick(EntryListModel::Description);
    QStringList descending = {"żaba", "Zebra", "łódź", "Lody", "Ćma", "cukier", "Ala", "ala"};
    EXPECT_EQ(column(window, EntryListModel::Description), descending);
    EXPECT_EQ(headerMark(window, EntryListModel::Description), 1);

    window->cmdFiltr_Click(PeriodKinds::All);  // a reload keeps the sort
    EXPECT_EQ(column(window, EntryListModel::Description), descending);

    window->lvwTransakcje_ColumnClick(EntryListModel::Account);
    EXPECT_EQ(headerMark(window, EntryListModel::Account), 2);
    EXPECT_EQ(headerMark(window, EntryListModel::Description), 0);
}

// A list longer than its first pages: the count and sums are the whole
// list's; a sort reads its first page in the new order; End goes to the last
// row and Home to the first, whether read or not; an edit near the end
// selects its row again after the reload, which reads the list's end.
TEST_F(TransactionBrowserTest, ALongListSortsAPageAtATimeAndGoesToItsEndsAndToTheEditedRow)
{
    const int added = 8 * ListRowsModel::FirstPageRows;  // past the pages read when the view shows its end
    {
        Transaction transaction(db());
        for (int i = 0; i < added; ++i)
            addEntry("transakcje", QDate(2003, 1, 1).addDays(i % 7), 2, 1, wallet, QStringLiteral("b"), 0,
                     QStringLiteral("n%1").arg(i, 4, 10, QLatin1Char('0')));
        ASSERT_TRUE(transaction.commit());
    }
    const int listed = added + 3;
    const std::vector<EntryListRow> whole = QueryEntryList(db(), {}, ListOrder::NewestFirst).value();
    ASSERT_EQ(whole.size(), std::size_t(listed));
    auto* window = openList(ListSources::Done, {});
    QTreeView* list = window->lvwTransakcje;
    const int shown = window->model()->rowCount();
    EXPECT_LT(shown, listed);
    // Scrolling to the end of what is read reads the next page.
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    QApplication::processEvents();
    EXPECT_GT(window->model()->rowCount(), shown);
    EXPECT_LT(window->model()->rowCount(), listed);
    EXPECT_EQ(window->lblIloscZapisow->text(),
              text(QStringLiteral("frmPrzegladTransakcji25")) + u' ' + QString::number(listed));
    EXPECT_EQ(window->lblWydatki->text(), FormatAmount(added + 30.5));

    window->lvwTransakcje_ColumnClick(EntryListModel::Description);
    EXPECT_EQ(window->model()->rowCount(), ListRowsModel::FirstPageRows);
    QStringList sorted = column(window, EntryListModel::Description);
    EXPECT_EQ(sorted.mid(0, 5), (QStringList{"bread", "fuel", "May salary", "n0000", "n0001"}));
    list->setFocus();
    for (auto key : {Qt::Key_End, Qt::Key_Home, Qt::Key_End}) {
        QTest::keyClick(list, key, key == Qt::Key_Home ? Qt::ControlModifier : Qt::NoModifier);
        EXPECT_EQ(ListCell(list, selectedRow(window), EntryListModel::Description),
                  key == Qt::Key_End ? QStringLiteral("n%1").arg(added - 1, 4, 10, QLatin1Char('0'))
                                     : QStringLiteral("bread"));
        EXPECT_LE(window->model()->rowCount(), 2 * ListRowsModel::FirstPageRows);
    }
    // Scrolling to the top of the last rows read reads the rows before them;
    // the rows in sight stay in sight.
    const qint64 top = window->model()->idAt(0);
    const int before = window->model()->rowCount();
    list->verticalScrollBar()->setValue(0);
    EXPECT_GT(window->model()->rowCount(), before);
    EXPECT_EQ(window->model()->idAt(list->indexAt(QPoint(1, 1)).row()), top);
    // So does Up from the first row read.
    QTest::keyClick(list, Qt::Key_End);
    list->setAutoScroll(false);
    select(window, 0);
    const qint64 first = window->model()->idAt(0);
    const qint64 position = window->model()->positionOf(0);
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(window->model()->positionOf(selectedRow(window)), position - 1);
    EXPECT_EQ(window->model()->idAt(selectedRow(window) + 1), first);
    UnloadForm(FormNames::frmPrzegladTransakcji);

    window = openList(ListSources::Done, {});
    responder.plays[FormNames::frmEdycjaTransakcji] = [](QDialog* d) {
        d->reject();
        return d->result();
    };
    QTest::keyClick(window->lvwTransakcje, Qt::Key_End, Qt::ControlModifier);
    select(window, window->model()->rowCount() - 2);
    window->EditSelected();
    ASSERT_EQ(responder.handOvers.size(), 1u);
    EXPECT_EQ(responder.handOvers[0].Editor.EditRecordId, whole[std::size_t(listed - 2)].id);
    EXPECT_EQ(HandOver.Editor.EditListIndex, listed - 1);
    EXPECT_EQ(window->model()->idAt(selectedRow(window)), whole[std::size_t(listed - 2)].id);
    EXPECT_LT(window->model()->rowCount(), listed);
}

// A click on a text column's header, as the user makes it, from a list
// scrolled down with a row in sight selected: the new order shows from its
// first row, which is current. A click on a header that does not sort leaves
// the list where it was.
TEST_F(TransactionBrowserTest, AClickOnAHeaderShowsTheNewOrderFromItsFirstRow)
{
    ASSERT_NO_FATAL_FAILURE(addDailyExpenses(100));
    auto* window = openList(ListSources::Done, {});
    QTreeView* list = window->lvwTransakcje;
    QHeaderView* header = list->header();
    const auto firstInSight = [list] { return list->indexAt(QPoint(1, 1)).row(); };
    const auto scrollDown = [&] {
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum() / 2);
        select(window, list->indexAt(list->viewport()->rect().center()).row());
    };
    const auto clickHeader = [header](int column) {
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, Qt::NoModifier,
            {header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2});
    };
    const struct {
        int column;
        const char* first;  // the description of the new order's first row
    } clicks[] = {
        {EntryListModel::Description, "bread"},   // ascending
        {EntryListModel::Description, "n099"},    // flipped
        {EntryListModel::Account, "May salary"},  // the Bank's entries first, newest first
    };
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.first);
        scrollDown();
        ASSERT_GT(firstInSight(), 0);
        clickHeader(click.column);
        EXPECT_NE(headerMark(window, click.column), 0);
        EXPECT_EQ(firstInSight(), 0);
        EXPECT_EQ(list->currentIndex().row(), 0);
        EXPECT_EQ(selectedRow(window), 0);
        EXPECT_EQ(ListCell(list, 0, EntryListModel::Description), QLatin1String(click.first));
    }
    scrollDown();
    const int top = firstInSight();
    const int selected = selectedRow(window);
    clickHeader(EntryListModel::Date);
    EXPECT_EQ(firstInSight(), top);
    EXPECT_EQ(selectedRow(window), selected);
}

TEST_F(TransactionBrowserTest, PlannedListShowsItsTitle)
{
    auto* window = openList(ListSources::Planned, {});
    EXPECT_EQ(window->windowTitle(), text(QStringLiteral("frmPrzegladTransakcji24")));
}

// The report receives the listed filter with the list's ledger, period and order.
TEST_F(TransactionBrowserTest, ReportReceivesTheListedFilterWithItsPeriod)
{
    auto* window = openList(ListSources::Done, {.Account = AccountScope::account(bank)}, PeriodKinds::Month);
    window->cmdRaport_Click();
    ASSERT_EQ(responder.shown, std::vector<QString>{FormNames::frmRaportTransakcji});
    const HandOverState& given = responder.handOvers[0];
    const PeriodFilterRecord month = BuildPeriodFilter(PeriodKinds::Month);
    ASSERT_TRUE(given.Report.ReportState.ListedEntries.has_value());
    EXPECT_EQ(*given.Report.ReportState.ListedEntries,
              WithinPeriod(EntryListFilter{.Account = AccountScope::account(bank)}, month));
    EXPECT_FALSE(given.Report.ReportState.ListedTransfers.has_value());
    EXPECT_EQ(given.Period.PeriodFilter.Text, month.Text);
    const auto rows =
        QueryEntryList(db(), *given.Report.ReportState.ListedEntries, given.Report.ReportState.ListedOrder);
    std::vector<qint64> reported;
    for (const EntryListRow& row : rows.value())
        reported.push_back(row.id);
    EXPECT_EQ(reported, (std::vector<qint64>{salary, bread}));
}

TEST_F(TransactionBrowserTest, CloseButtonRefreshesTheMainWindowAndTheCloseBoxDoesNot)
{
    auto* window = openList(ListSources::Done, {});
    EXPECT_TRUE(Flags.TransactionListOpen);
    window->reject();
    EXPECT_TRUE(mainWindow.calls.isEmpty());
    window->cmdAnuluj_Click();
    // The balances and month totals that the listed rows feed are refreshed too.
    EXPECT_EQ(mainWindow.calls, (QStringList{"OdswiezMain", "OdswiezMainZaplanowane", "StanKont"}));
    UnloadForm(FormNames::frmPrzegladTransakcji);
    EXPECT_FALSE(Flags.TransactionListOpen);
}

// Figures that could not be read stay blank, never 0.
TEST_F(TransactionBrowserTest, ListThatCannotBeReadIsEmptyWithBlankFiguresAndAMessage)
{
    auto* window = openList(ListSources::Done, {});
    ASSERT_FALSE(ids(window).empty());
    // A table the list joins is gone.
    ASSERT_TRUE(db().execute("DROP TABLE kontrahent"));
    window->cmdFiltr_Click(PeriodKinds::All);
    EXPECT_TRUE(ids(window).empty());
    EXPECT_EQ(window->lblPrzychody->text(), QString());
    EXPECT_EQ(window->lblWydatki->text(), QString());
    EXPECT_EQ(window->lblIloscZapisow->text(), QString());
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].text, text(QStringLiteral("frmPrzegladTransakcji34")));
}

// A data file damaged where the browser reads it: the newest entries' page of
// the table, which the first page of the list reads, or the per-account
// totals, which the count and sums of every done entry are read from. The
// program says the file is damaged; the count and sums stay blank, never 0
// nor the figures of the rows read.
TEST_F(TransactionBrowserTest, OverADamagedFileTheCountAndSumsStayBlank)
{
    const int added = 2 * ListRowsModel::FirstPageRows;  // a count that the rows of the first page cannot give
    ASSERT_NO_FATAL_FAILURE(addDailyExpenses(added));
    CloseDatabase();
    const QByteArray sound = FileBytes(DataFilePath());
    const struct {
        const char* damaged;
        const char* tree;
        bool lastLeaf;  // else the tree's root
        bool rowsShown;
    } cases[] = {
        {"the table's page of the newest entries", "transakcje", true, false},
        {"the per-account totals", "sumykont", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damaged);
        CloseDatabase();
        {
            QFile file(DataFilePath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(sound), sound.size());
        }
        const std::vector<qint64> pages =
            TreePages(DataFilePath(), QLatin1String(c.tree), c.lastLeaf ? QStringLiteral("leaf") : QString());
        ASSERT_FALSE(pages.empty());
        ZeroPage(DataFilePath(), c.lastLeaf ? pages.back() : pages.front());
        SetDataFileDamagedHandler(SayDataFileDamaged);  // said once a run: this case's run starts here
        responder.messages.clear();

        auto* window = openList(ListSources::Done, {});
        ASSERT_FALSE(responder.messages.empty());
        EXPECT_EQ(responder.messages[0].text, DataFileDamagedText());
        EXPECT_EQ(ids(window).empty(), !c.rowsShown);
        EXPECT_EQ(window->lblPrzychody->text(), QString());
        EXPECT_EQ(window->lblWydatki->text(), QString());
        EXPECT_EQ(window->lblIloscZapisow->text(), QString());
        UnloadForm(FormNames::frmPrzegladTransakcji);
    }
}

// A page of the list that lies on a damaged page of the file: the browser
// says so, as it does for a list it cannot read at all, and marks the list
// incomplete; the rows read before stay, the count is the whole list's.
TEST_F(TransactionBrowserTest, APageOnADamagedPartOfTheFileIsToldAndTheListMarkedIncomplete)
{
    const int added = 3000;
    {
        Transaction transaction(db());
        for (int i = 0; i < added; ++i)
            addEntry("transakcje", QDate(2003, 1, 1).addDays(i / 10), 2, 1, wallet, QStringLiteral("b"), 0,
                     QStringLiteral("an entry of a long list"));
        ASSERT_TRUE(transaction.commit());
    }
    auto* window = openList(ListSources::Done, {});
    EXPECT_FALSE(window->findChild<QLabel*>(QStringLiteral("incompletePanel"))->isVisibleTo(window));
    zeroMiddleLeafOf("transakcje");

    scrollToTheEnd(window);
    // The program says once that its file is damaged, then the browser that its list is short.
    ASSERT_EQ(responder.messages.size(), 2u);
    EXPECT_EQ(responder.messages[0].text, DataFileDamagedText());
    EXPECT_EQ(responder.messages[1].text, text(QStringLiteral("frmPrzegladTransakcji34")));
    const auto* incomplete = window->findChild<QLabel*>(QStringLiteral("incompletePanel"));
    EXPECT_TRUE(incomplete->isVisibleTo(window));
    EXPECT_EQ(incomplete->text(), text(QStringLiteral("frmPrzegladTransakcji35")));
    EXPECT_GE(window->model()->rowCount(), ListRowsModel::FirstPageRows);
    EXPECT_LT(window->model()->rowCount(), added);
    EXPECT_FALSE(window->model()->canFetchMore({}));
    EXPECT_EQ(window->lblIloscZapisow->text(),
              text(QStringLiteral("frmPrzegladTransakcji25")) + u' ' + QString::number(added + 3));
}

TEST_F(TransactionBrowserTest, LayoutKeepsTheMinimumSizeAndTheButtonsAboveTheStatusBar)
{
    auto* window = openList(ListSources::Done, {});
    window->resize(100, 100);
    EXPECT_GE(window->width(), Pixels(5300));
    EXPECT_GE(window->height(), Pixels(5000));
    window->resize(900, 600);
    EXPECT_LE(window->cmdAnuluj->geometry().bottom(), window->sbrStatus->y());
    EXPECT_EQ(window->cmdRaport->geometry().bottom() + 1, window->cmdAnuluj->y());
    EXPECT_EQ(window->lblPrzychody->x(), window->lvwTransakcje->x() + window->lvwTransakcje->header()->sectionSize(0));
}

// Totals as wide as a million entries of 9 999 999.99 each, and a count of
// a million: each shows whole in the real font, none runs into another.
TEST_F(TransactionBrowserTest, WideTotalsShowWholeSideBySide)
{
    auto* window = openList(ListSources::Done, {});
    const std::vector<QLabel*> totals = {window->Label2, window->lblPrzychody, window->lblWydatki,
                                         window->lblIloscZapisow};
    for (QSize size : {window->size(), QSize(Pixels(5300), window->height()), QSize(1400, 800)}) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
        window->lblPrzychody->setText(FormatAmount(9999999.99 * 1e6));
        window->lblWydatki->setText(FormatAmount(9999999.99 * 1e6));
        window->lblIloscZapisow->setText(text(QStringLiteral("frmPrzegladTransakcji25")) + QStringLiteral(" 1000000"));
        window->resize(size + QSize(1, 0));
        window->resize(size);
        for (std::size_t i = 0; i < totals.size(); ++i) {
            const QLabel* label = totals[i];
            EXPECT_GE(label->width(), label->sizeHint().width()) << label->objectName().toStdString();
            if (i > 0) {
                EXPECT_LT(totals[i - 1]->x() + totals[i - 1]->sizeHint().width(), label->x())
                    << label->objectName().toStdString();
            }
        }
    }
    // At the window's own size all of them stand above the list, within it.
    window->resize(Pixels(11790), Pixels(5850));
    const int listRight = window->lvwTransakcje->geometry().right();
    EXPECT_LE(window->lblIloscZapisow->geometry().right(), listRight);
}

// The largest amount an amount box takes shows whole in both amount columns
// at the window's own size on a 1366x768 screen, in the real font.
TEST_F(TransactionBrowserTest, TheLargestAmountShowsWholeInItsColumn)
{
    addEntry("transakcje", QDate(2004, 5, 13), 1, LargestAmount, bank, QStringLiteral("a"));
    addEntry("transakcje", QDate(2004, 5, 13), 2, LargestAmount, bank, QStringLiteral("b"));
    auto* window = openList(ListSources::Done, {});
    ASSERT_EQ(window->size(), QSize(Pixels(11790), Pixels(5850)));
    const QTreeView* list = window->lvwTransakcje;
    const QString largest = FormatAmount(LargestAmount);
    int shown = 0;
    for (int row = 0; row < ListRowCount(list); ++row) {
        for (const int column : {1, 2}) {
            if (ListCell(list, row, column) != largest)
                continue;
            ++shown;
            EXPECT_TRUE(CellShownWhole(list, row, column)) << "column " << column;
        }
    }
    EXPECT_EQ(shown, 2);
}

}  // namespace
}  // namespace brivna::test
