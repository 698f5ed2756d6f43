// The counterparty browser: the list, the search, new/edit/delete with their
// guards and the row selected afterwards, the pick and Close, the planned
// items with their sums and commands, the period totals, the transaction list
// and the reports.
#include "core/data/Formats.h"
#include "core/state/PeriodFilter.h"
#include "core/ui/FormNames.h"
#include "core/ui/Twips.h"
#include "counterparties/frmPrzegladKontrahentow.h"
#include "tests/counterparties/CounterpartiesFixture.h"
#include "tests/support/ListViewRows.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace brivna::test {
namespace {

// These tests open the browser on the fixture's data file and call its click and key handlers
// directly. HandOver carries the state in and out: the current counterparty, the mode, the details
// panel, the period and the inputs of an editor. When the browser opens another form, the
// responder records the name and a copy of HandOver, then runs the function set in plays for that
// form in the user's place. Questions take their reply from responder.answers. Rows written
// straight to the data file appear in the window only after a reload.
class CounterpartyBrowserTest : public CounterpartiesTest {
protected:
    // Mode and panel must be set before the form is fetched, because the window reads them while
    // opening. The current counterparty is left alone, so a test that wants a certain row selected
    // sets it before calling this.
    frmPrzegladKontrahentow* open(BrowserModes mode = BrowserModes::Manage, int panel = 1)
    {
        HandOver.Browser.BrowserMode = mode;
        HandOver.Browser.DetailsPanelOpen = panel;
        return FormAs<frmPrzegladKontrahentow>(FormNames::frmPrzegladKontrahentow);
    }
    // Builds the key of a row from its id: 5 gives a5. The planned items carry keys of the same
    // form in their Qt::UserRole data.
    static QString a(qint64 id) { return QStringLiteral("a%1").arg(id); }
    // Selects a row as a click does.
    static void click(frmPrzegladKontrahentow* window, qint64 id)
    {
        QTreeWidgetItem* item = window->lvwKontrahenci->nodeByKey(a(id));
        // A failed ASSERT leaves this helper, not the calling test, so the id is printed to tell
        // which row was missing.
        ASSERT_NE(item, nullptr) << id;
        window->lvwKontrahenci->setCurrentItem(item);
    }
    static QString selectedKey(frmPrzegladKontrahentow* window) { return window->lvwKontrahenci->selectedKey(); }
    // Reads one column from top to bottom: 0 is the date, 1 the income amount, 2 the expense
    // amount and 3 the description.
    static QStringList plannedColumn(frmPrzegladKontrahentow* window, int column)
    {
        QStringList texts;
        for (int i = 0; i < window->lvwZaplanowane->topLevelItemCount(); ++i)
            texts << window->lvwZaplanowane->topLevelItem(i)->text(column);
        return texts;
    }
    static void selectPlanned(frmPrzegladKontrahentow* window, int row)
    {
        window->lvwZaplanowane->setCurrentItem(window->lvwZaplanowane->topLevelItem(row));
    }
};

// ---- The list -----------------------------------------------------------------------------

TEST_F(CounterpartyBrowserTest, ListShowsShortNamesAndDescriptionsAndSelectsTheCurrentCounterparty)
{
    CounterpartyDetails described;
    described.shortName = QStringLiteral("Zed ");
    described.description = QStringLiteral("Last");
    const qint64 zed = addCounterparty(described);
    // Added second and in lower case, yet expected first: the list sorts by name without regard to
    // case, where plain character codes would put Z before a. Nodes are counted from 1.
    const qint64 abc = addCounterparty(QStringLiteral("abc"));
    // Only the id is handed in. The browser fills in the short name from the row it selects,
    // including the trailing blank.
    HandOver.Picked.CurrentCounterparty.Id = zed;
    frmPrzegladKontrahentow* window = open();
    ASSERT_EQ(window->lvwKontrahenci->nodeCount(), 2);
    EXPECT_EQ(BrowserTree::key(window->lvwKontrahenci->node(1)), a(abc));
    EXPECT_EQ(window->lvwKontrahenci->node(2)->text(0), QStringLiteral("Zed "));
    EXPECT_EQ(window->lvwKontrahenci->node(2)->text(1), QStringLiteral("Last"));
    EXPECT_EQ(selectedKey(window), a(zed));
    EXPECT_EQ(HandOver.Picked.CurrentCounterparty, (CounterpartyRecord{zed, QStringLiteral("Zed ")}));
    EXPECT_EQ(Flags.OpenBrowser, OpenBrowsers::Counterparties);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Counterparties"));
    EXPECT_EQ(window->cmdWybierz->text(), QStringLiteral("Edit"));
    EXPECT_TRUE(window->optWszyscy[0]->isChecked());
    // The open-browser flag lasts as long as the form is loaded, so unloading must reset it to
    // None.
    UnloadForm(FormNames::frmPrzegladKontrahentow);
    EXPECT_EQ(Flags.OpenBrowser, OpenBrowsers::None);

    // No counterparty, or one that is gone: the first row.
    for (const qint64 id : {qint64(0), qint64(999)}) {
        HandOver.Picked.CurrentCounterparty.Id = id;
        EXPECT_EQ(selectedKey(open()), a(abc));
        UnloadForm(FormNames::frmPrzegladKontrahentow);
    }
}

TEST_F(CounterpartyBrowserTest, TheDescriptionColumnMakesRoomForTheScrollBarAbove20Rows)
{
    // The numbers are padded to two digits, giving C00 to C19, so the list stands exactly at the
    // limit of 20 rows that still uses the wide column.
    for (int i = 0; i < 20; ++i)
        addCounterparty(QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0')));
    frmPrzegladKontrahentow* window = open();
    EXPECT_EQ(window->lvwKontrahenci->header()->sectionSize(1), Pixels(1840));
    addCounterparty(QStringLiteral("C20"));
    // The new row went directly to the data file; the reload brings it into the list and sets the
    // column width again, now for 21 rows.
    window->LoadCounterpartyList();
    EXPECT_EQ(window->lvwKontrahenci->header()->sectionSize(1), Pixels(1575));
}

TEST_F(CounterpartyBrowserTest, SearchWalksTheShortNamesAndNextStartsOver)
{
    const qint64 abc = addCounterparty(QStringLiteral("Abc"));
    const qint64 xab = addCounterparty(QStringLiteral("Xab"));
    addCounterparty(QStringLiteral("Zzz"));
    frmPrzegladKontrahentow* window = open();
    // The search ignores case and finds the key anywhere in the name, so ab matches Abc and Xab
    // but not Zzz. Setting the text already selects the first match and shows the Next button.
    window->txtKlucz->setText(QStringLiteral("ab"));
    EXPECT_EQ(selectedKey(window), a(abc));
    EXPECT_FALSE(window->cmdNastepny->isHidden());
    window->cmdNastepny_Click();
    EXPECT_EQ(selectedKey(window), a(xab));
    EXPECT_EQ(HandOver.Picked.CurrentCounterparty.Id, xab);
    // Xab is the last match. This press finds nothing further and leaves the selection there; the
    // press after it starts again from the first match, Abc.
    window->cmdNastepny_Click();
    EXPECT_EQ(selectedKey(window), a(xab));
    window->cmdNastepny_Click();
    EXPECT_EQ(selectedKey(window), a(abc));

    // Only one name contains this key, so there is nothing to walk to and the Next button
    // disappears.
    window->txtKlucz->setText(QStringLiteral("XAB"));
    EXPECT_EQ(selectedKey(window), a(xab));
    EXPECT_TRUE(window->cmdNastepny->isHidden());
    // A key of blanks is no search: the selection stays where the last one left it.
    window->txtKlucz->setText(QStringLiteral("   "));
    EXPECT_EQ(selectedKey(window), a(xab));
}

// ---- New, edit, delete and the row selected afterwards -------------------------------------

TEST_F(CounterpartyBrowserTest, NewKeepsTheSelectionWithThePanelOpenAndTakesTheFirstRowWithItClosed)
{
    addCounterparty(QStringLiteral("A first"));
    const qint64 second = addCounterparty(QStringLiteral("B second"));
    // Plays the user who saves a new counterparty: the row is written directly and the dialog
    // reports Accepted, which makes the browser read its list again.
    responder.plays[FormNames::frmEdycjaKontrahenta] = [this](QDialog*) {
        addCounterparty(QStringLiteral("0 new one"));
        return int(QDialog::Accepted);
    };
    for (const int panel : {1, 0}) {
        SCOPED_TRACE(panel);
        HandOver.Picked.CurrentCounterparty.Id = second;
        frmPrzegladKontrahentow* window = open(BrowserModes::Manage, panel);
        // Menu item 0 is New, 1 is Edit, 2 is Delete, 3 the transaction list and 4 to 6 the
        // reports.
        window->cmdMenu_Click(0);
        // The copy was taken when the dialog came up. Id 0 is what makes it a new counterparty,
        // although a row was selected in the browser.
        EXPECT_EQ(responder.handOvers.back().Picked.CurrentCounterparty.Id, 0);
        // The new counterparty sorts first and is not selected for being new.
        EXPECT_EQ(window->lvwKontrahenci->node(1)->text(0), QStringLiteral("0 new one"));
        // With the panel open the selection returns to the second counterparty. With it closed the
        // first row is taken, which here happens to be the new one, so its key is read from the
        // list instead of being known beforehand.
        EXPECT_EQ(selectedKey(window), panel == 1 ? a(second) : BrowserTree::key(window->lvwKontrahenci->node(1)));
        UnloadForm(FormNames::frmPrzegladKontrahentow);
    }
    // Two counterparties from the start and one added in each of the two passes.
    EXPECT_EQ(rowCount("kontrahent"), 4);
}

TEST_F(CounterpartyBrowserTest, EditKeepsTheEditedCounterpartySelectedAtItsNewPlace)
{
    addCounterparty(QStringLiteral("Bravo"));
    const qint64 charlie = addCounterparty(QStringLiteral("Charlie"));
    frmPrzegladKontrahentow* window = open(BrowserModes::Manage, 0);
    click(window, charlie);
    responder.plays[FormNames::frmEdycjaKontrahenta] = [this, charlie](QDialog*) {
        // The rename to Alpha moves the row ahead of Bravo, so keeping the old position would
        // select the wrong counterparty. The browser has to find the row again by its id.
        EXPECT_TRUE(db().execute({"UPDATE kontrahent SET skrocona='Alpha' WHERE id=?", {charlie}}));
        return int(QDialog::Accepted);
    };
    // In Manage mode this button edits; in Pick mode the same button chooses.
    window->cmdWybierz_Click();
    ASSERT_EQ(responder.shown, (std::vector<QString>{FormNames::frmEdycjaKontrahenta}));
    EXPECT_EQ(responder.handOvers[0].Picked.CurrentCounterparty.Id, charlie);
    EXPECT_EQ(BrowserTree::key(window->lvwKontrahenci->node(1)), a(charlie));
    EXPECT_EQ(selectedKey(window), a(charlie));
    // The hand-over record must follow the rename too, or later forms would show the old name.
    EXPECT_EQ(HandOver.Picked.CurrentCounterparty.ShortName, QStringLiteral("Alpha"));
}

TEST_F(CounterpartyBrowserTest, ASaveThatFailsInTheDialogLeavesTheListAsItWas)
{
    const qint64 shop = addCounterparty(QStringLiteral("Shop"));
    // The write is blocked in the data file, so the failure comes from the real save in the dialog
    // and not from a prepared result.
    failWritesTo("kontrahent");
    frmPrzegladKontrahentow* window = open();
    // Works the dialog through the object names of its widgets, so this file does not need the
    // dialog's header. The result is read after the click and passed on, which tells the browser
    // that nothing was saved.
    responder.plays[FormNames::frmEdycjaKontrahenta] = [](QDialog* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("txtNazwaSkrocona"));
        edit->setText(QStringLiteral("Renamed"));
        QMetaObject::invokeMethod(dialog->findChild<QPushButton*>(QStringLiteral("cmdOk")), "click");
        return dialog->result();
    };
    window->cmdMenu_Click(1);
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].title, QStringLiteral("Not saved"));
    ASSERT_EQ(window->lvwKontrahenci->nodeCount(), 1);
    EXPECT_EQ(window->lvwKontrahenci->node(1)->text(0), QStringLiteral("Shop"));
    EXPECT_EQ(selectedKey(window), a(shop));
}

TEST_F(CounterpartyBrowserTest, DeleteAsksAndTakesTheTemplatesAlongThenSelectsTheFirstRow)
{
    const qint64 first = addCounterparty(QStringLiteral("A"));
    const qint64 shop = addCounterparty(QStringLiteral("Shop"));
    addTemplate(shop, QStringLiteral("Weekly"));
    // A template with counterparty 0 belongs to none. It must outlive the delete, which may take
    // only the templates of Shop.
    addTemplate(0, QStringLiteral("Nobody's"));
    frmPrzegladKontrahentow* window = open(BrowserModes::Pick, 0);
    click(window, shop);
    // Leaves a search key in the box, so that the test can see it cleared when the list is read
    // again after the delete.
    window->txtKlucz->setText(QStringLiteral("Sh"));
    // Answer 3 declines and leaves both rows; answer 2 below confirms.
    responder.answers = {3};
    window->cmdMenu_Click(2);
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0], (MessageCall{QStringLiteral("Delete the counterparty Shop ?"), 2,
                                                  QStringLiteral("Delete counterparty"), 1}));
    EXPECT_EQ(rowCount("kontrahent"), 2);

    // The Delete key deletes in pick mode too.
    responder.answers = {2};
    // The handler returns true to say that it has used the key.
    EXPECT_TRUE(window->Tree_KeyDown(Qt::Key_Delete));
    EXPECT_EQ(rowCount("kontrahent"), 1);
    EXPECT_EQ(rowCount("szablony"), 1);
    EXPECT_EQ(window->lvwKontrahenci->nodeByKey(a(shop)), nullptr);
    EXPECT_EQ(selectedKey(window), a(first));
    EXPECT_TRUE(window->txtKlucz->text().isEmpty());
}

TEST_F(CounterpartyBrowserTest, DeleteRefusesACounterpartyNamedByADoneOrPlannedEntry)
{
    const qint64 done = addCounterparty(QStringLiteral("Done"));
    const qint64 planned = addCounterparty(QStringLiteral("Planned"));
    // Arguments are counterparty, date, kind (1 income, 2 expense), amount, description and table.
    // Naming transakcje makes this a done entry; the call below leaves the table out and gets a
    // planned one. Either kind has to block the delete.
    addPlanned(done, today(), 2, 1, QString(), "transakcje");
    addPlanned(planned, today().addDays(3), 1, 1);
    addTemplate(done, QStringLiteral("Template"));
    frmPrzegladKontrahentow* window = open();
    for (const qint64 id : {done, planned}) {
        responder.clear();
        click(window, id);
        window->DeleteSelectedCounterparty();
        // One message with a single button and no question: the refusal comes before the user is
        // asked to confirm. No answer is prepared for it.
        ASSERT_EQ(responder.messages.size(), 1u);
        EXPECT_EQ(responder.messages[0].buttons, 1);
        EXPECT_EQ(responder.messages[0].title, QStringLiteral("Delete counterparty"));
        EXPECT_TRUE(responder.messages[0].text.startsWith(QStringLiteral("The counterparty ")
                                                          + window->lvwKontrahenci->selectedNode()->text(0)
                                                          + QStringLiteral(" has transactions")));
    }
    EXPECT_EQ(rowCount("kontrahent"), 2);
    // The refused delete must not have removed the template on its way.
    EXPECT_EQ(rowCount("szablony"), 1);
}

TEST_F(CounterpartyBrowserTest, DeletesThatFailSaySoAndChangeNothing)
{
    const qint64 shop = addCounterparty(QStringLiteral("Shop"));
    addPlanned(shop, today(), 2, 30);
    addTemplate(shop, QStringLiteral("Weekly"));
    // This counterparty has a template but no entries, so it passes the transaction guard and the
    // delete gets as far as the writes.
    const qint64 unused = addCounterparty(QStringLiteral("Unused"));
    addTemplate(unused, QStringLiteral("Unused's"));
    // kontrahent itself stays writable. Deleting the counterparty therefore fails at its
    // templates, and the row in kontrahent must remain although it could have been deleted.
    failWritesTo("szablony");
    failWritesTo("zaplanowane");
    HandOver.Picked.CurrentCounterparty.Id = shop;
    frmPrzegladKontrahentow* window = open();
    const MessageCall plannedNotDeleted{
        QStringLiteral("The planned item could not be deleted; the data file is unchanged."), 1,
        QStringLiteral("Data file error"), 2};
    responder.answers = {2};
    window->cmdUsunZaplanowana_Click();
    // A failing delete leaves two messages, the question and the error. The second delete brings
    // the count to four, with its error at index 3.
    ASSERT_EQ(responder.messages.size(), 2u);
    EXPECT_EQ(responder.messages[1], plannedNotDeleted);
    EXPECT_EQ(window->lvwZaplanowane->topLevelItemCount(), 1);

    // The templates cannot go: the counterparty stays with them.
    click(window, unused);
    responder.answers = {2};
    window->cmdMenu_Click(2);
    ASSERT_EQ(responder.messages.size(), 4u);
    EXPECT_EQ(responder.messages[3].text,
              QStringLiteral("The counterparty could not be deleted; the data file is unchanged."));
    EXPECT_EQ(rowCount("kontrahent"), 2);
    EXPECT_EQ(rowCount("szablony"), 2);
    EXPECT_NE(window->lvwKontrahenci->nodeByKey(a(unused)), nullptr);
}

// Nothing selected never becomes "counterparty 0", which every template
// without a counterparty names.
TEST_F(CounterpartyBrowserTest, DeleteWithNothingSelectedDoesNothing)
{
    // This is the row that would be lost if an empty selection were read as id 0.
    addTemplate(0, QStringLiteral("Nobody's"));
    frmPrzegladKontrahentow* window = open();
    ASSERT_EQ(window->lvwKontrahenci->nodeCount(), 0);
    // Both answers would confirm. If a question did come up, the delete would go through and the
    // checks below would fail.
    responder.answers = {2, 2};
    window->cmdMenu_Click(2);
    // The key counts as used even though there was nothing to delete.
    EXPECT_TRUE(window->Tree_KeyDown(Qt::Key_Delete));
    EXPECT_TRUE(responder.messages.empty());
    EXPECT_EQ(rowCount("szablony"), 1);

    // A row whose key carries no id is not deleted either (nor edited, nor picked).
    const qint64 shop = addCounterparty(QStringLiteral("Shop"));
    window->LoadCounterpartyList();
    window->lvwKontrahenci->selectNode(nullptr);
    window->lvwKontrahenci->clearSelection();
    window->DeleteSelectedCounterparty();
    // The key ax has the right first letter but no number after it, so no id can be read from it.
    // Delete and edit must both stop there, without a message and without opening the dialog.
    window->lvwKontrahenci->selectNode(
        window->lvwKontrahenci->addNode(nullptr, QStringLiteral("ax"), QStringLiteral("Broken")));
    window->DeleteSelectedCounterparty();
    window->EditSelectedCounterparty();
    EXPECT_TRUE(responder.messages.empty());
    EXPECT_TRUE(responder.shown.empty());
    EXPECT_EQ(rowCount("kontrahent"), 1);
    EXPECT_EQ(rowCount("szablony"), 1);
    // IdOfKey accepts the letter a followed by a number above zero. Zero, a negative number and
    // another letter give an empty result, so callers have to check before they use the id.
    EXPECT_FALSE(frmPrzegladKontrahentow::IdOfKey(QStringLiteral("a0")));
    EXPECT_FALSE(frmPrzegladKontrahentow::IdOfKey(QStringLiteral("a-3")));
    EXPECT_FALSE(frmPrzegladKontrahentow::IdOfKey(QStringLiteral("b5")));
    EXPECT_EQ(frmPrzegladKontrahentow::IdOfKey(a(shop)), shop);
    // This is 2^53 + 1, the first whole number a double cannot hold. A conversion by way of a
    // double would return 9007199254740992.
    EXPECT_EQ(frmPrzegladKontrahentow::IdOfKey(QStringLiteral("a9007199254740993")), qint64(9007199254740993));
}

TEST_F(CounterpartyBrowserTest, ContextMenuRunsItsCommandAtOnce)
{
    const qint64 shop = addCounterparty(QStringLiteral("Shop"));
    frmPrzegladKontrahentow* window = open();
    // The window has to be laid out on the screen before visualItemRect gives a usable place to
    // click.
    window->show();
    QApplication::processEvents();
    const QPoint at = window->lvwKontrahenci->visualItemRect(window->lvwKontrahenci->nodeByKey(a(shop))).center();
    // Names the entry that the responder picks when the menu comes up; the command has run by the
    // time Tree_MouseDown returns.
    responder.menuChoices = {QStringLiteral("Delete counterparty")};
    window->Tree_MouseDown(Qt::RightButton, at);
    ASSERT_EQ(responder.menus.size(), 1u);
    EXPECT_EQ(responder.menus[0], (QStringList{"New counterparty", "Edit counterparty", "Delete counterparty"}));
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].text, QStringLiteral("Delete the counterparty Shop ?"));
    // Empty space: no menu.
    window->Tree_MouseDown(Qt::RightButton, QPoint(5, window->lvwKontrahenci->viewport()->height() - 3));
    EXPECT_EQ(responder.menus.size(), 1u);
}

// ---- Pick, Close, close box ---------------------------------------------------------------

TEST_F(CounterpartyBrowserTest, PickHandsBackTheSelectedCounterpartyAndCloseOrTheCloseBoxRestoreTheOpeningOne)
{
    const qint64 shop = addCounterparty(QStringLiteral("Shop"));
    const qint64 bank = addCounterparty(QStringLiteral("Bank"));
    // Stands for an entry editor that is open below and waits for the counterparty picked here.
    Flags.EditorOpen = true;
    const CounterpartyRecord opening{shop, QStringLiteral("Shop")};
    HandOver.Picked.CurrentCounterparty = opening;
    responder.plays[FormNames::frmPrzegladKontrahentow] = [bank](QDialog* form) {
        auto* window = static_cast<frmPrzegladKontrahentow*>(form);
        EXPECT_EQ(window->cmdWybierz->text(), QStringLiteral("Choose"));
        // Selecting a row already writes it to the hand-over record. That is why Close cannot
        // simply leave: it has to put the opening record back.
        click(window, bank);
        window->cmdWybierz_Click();
        return form->result();
    };
    HandOver.Browser.BrowserMode = BrowserModes::Pick;
    EXPECT_EQ(ShowModal(FormNames::frmPrzegladKontrahentow), QDialog::Accepted);
    EXPECT_EQ(HandOver.Picked.CurrentCounterparty, (CounterpartyRecord{bank, QStringLiteral("Bank")}));

    // The first pick left Bank in the record, so the opening state is set again before Close is
    // tried.
    HandOver.Picked.CurrentCounterparty = opening;
    responder.plays[FormNames::frmPrzegladKontrahentow] = [bank](QDialog* form) {
        auto* window = static_cast<frmPrzegladKontrahentow*>(form);
        click(window, bank);
        window->cmdAnuluj_Click();
        return form->result();
    };
    EXPECT_EQ(ShowModal(FormNames::frmPrzegladKontrahentow), QDialog::Rejected);
    EXPECT_EQ(HandOver.Picked.CurrentCounterparty, opening);

    // The close box closes as Close does: the opening record comes back.
    responder.plays[FormNames::frmPrzegladKontrahentow] = [bank](QDialog* form) {
        auto* window = static_cast<frmPrzegladKontrahentow*>(form);
        window->show();  // the close box acts on a window on the screen
        click(window, bank);
        // Goes through the window's close event instead of the button's handler, and has to end
        // with the same result and the same record.
        window->close();
        return form->result();
    };
    EXPECT_EQ(ShowModal(FormNames::frmPrzegladKontrahentow), QDialog::Rejected);
    EXPECT_EQ(HandOver.Picked.CurrentCounterparty, opening);
}

TEST_F(CounterpartyBrowserTest, PickOnAnEmptyListClosesAndKeepsTheRecord)
{
    // The data file has no counterparty 42 and no other one either, so there is no row that could
    // replace this record.
    const CounterpartyRecord before{42, QStringLiteral("Gone")};
    HandOver.Picked.CurrentCounterparty = before;
    frmPrzegladKontrahentow* window = open(BrowserModes::Pick, 0);
    // Choosing still accepts and closes the window; with no row selected it writes nothing to the
    // hand-over.
    window->Choose();
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_EQ(HandOver.Picked.CurrentCounterparty, before);
}

// ---- Planned items ---------------------------------------------------------------------------

// The largest amount an amount box takes shows whole in both amount columns
// of the planned items, in the real font, and the four columns stay within
// the list.
TEST_F(CounterpartyBrowserTest, TheLargestPlannedAmountShowsWholeInItsColumn)
{
    const qint64 shop = addCounterparty(QStringLiteral("Shop"));
    addPlanned(shop, today(), 1, LargestAmount, QStringLiteral("Income"));
    // Has the same date as the income but is newer, so it comes first. The expense is therefore
    // row 0 and the income row 1 in the checks below.
    addPlanned(shop, today(), 2, LargestAmount, QStringLiteral("Expense"));
    HandOver.Picked.CurrentCounterparty.Id = shop;
    frmPrzegladKontrahentow* window = open();
    // Column and viewport widths mean something only once the window is laid out on the screen.
    window->show();
    const QTreeWidget* list = window->lvwZaplanowane;
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(plannedColumn(window, 1)[1], FormatAmount(LargestAmount));
    EXPECT_EQ(plannedColumn(window, 2)[0], FormatAmount(LargestAmount));
    EXPECT_TRUE(CellShownWhole(list, 1, 1));
    EXPECT_TRUE(CellShownWhole(list, 0, 2));
    // If the columns were wider together than the viewport, the list would have to scroll
    // sideways.
    EXPECT_LE(list->header()->length(), list->viewport()->width());
}

TEST_F(CounterpartyBrowserTest, PlannedItemsRunByDateThenNewestWithTheirSumsAsPlainNumbers)
{
    const qint64 shop = addCounterparty(QStringLiteral("Shop"));
    // This item is dated today and counts in the planned sum but not as overdue; overdue starts
    // the day before.
    addPlanned(shop, today(), 1, 1234.5, QStringLiteral("On the day"));
    addPlanned(shop, today().addDays(-1), 1, 0.25, QStringLiteral("Day before"));
    // Has the same date as the item above and was added later, so it is listed before it.
    addPlanned(shop, today().addDays(-1), 2, 0.1, QStringLiteral("Same day, newer"));
    addPlanned(shop, today().addDays(9), 2, 1000000.2);
    HandOver.Picked.CurrentCounterparty.Id = shop;
    frmPrzegladKontrahentow* window = open();
    EXPECT_EQ(plannedColumn(window, 3), (QStringList{"Same day, newer", "Day before", "On the day", ""}));
    EXPECT_EQ(plannedColumn(window, 1)[2], FormatAmount(1234.5));
    EXPECT_EQ(plannedColumn(window, 2)[3], FormatAmount(1000000.2));
    EXPECT_EQ(plannedColumn(window, 0)[2], FormatDateWithPattern(today(), Env.pubFormatDaty_ddpmmmpyy));
    // The sums are plain numbers, unlike the formatted amounts in the list: 1234.5 + 0.25 =
    // 1234.75 and 0.1 + 1000000.2 = 1000000.3, without grouping. The overdue sums take only the
    // two items of yesterday, 0.25 and 0.1.
    EXPECT_EQ(window->lblSumaZaplanowanychPrzychodow->text(), QStringLiteral("1234.75"));
    EXPECT_EQ(window->lblSumaZaplanowanychWydatkow->text(), QStringLiteral("1000000.3"));
    EXPECT_EQ(window->lblSumaZaleglychPrzychodow->text(), QStringLiteral("0.25"));
    EXPECT_EQ(window->lblSumaZaleglychWydatkow->text(), QStringLiteral("0.1"));
    // Taken with four rows in the list, to be compared with the width at five.
    const int fewRowsWidth = window->lvwZaplanowane->header()->sectionSize(3);
    EXPECT_EQ(window->lvwZaplanowane->currentItem(), window->lvwZaplanowane->topLevelItem(0));

    // Five rows: the description gives the scroll bar room.
    addPlanned(shop, today().addDays(20), 2, 1);
    window->LoadCounterpartyScheduled();
    // The column gives up the difference between two pixel widths, 2895 and 2700 twips.
    EXPECT_EQ(window->lvwZaplanowane->header()->sectionSize(3), fewRowsWidth - (Pixels(2895) - Pixels(2700)));

    // The sums take the locale's decimal separator; a counterparty without planned items shows zeros.
    ScopedLocale polish{QLocale(QLocale::Polish, QLocale::Poland)};
    window->LoadCounterpartyScheduled();
    EXPECT_EQ(window->lblSumaZaplanowanychPrzychodow->text(), QStringLiteral("1234,75"));
    const qint64 empty = addCounterparty(QStringLiteral("Empty"));
    // The new counterparty has to be in the list before click can find its row.
    window->LoadCounterpartyList();
    click(window, empty);
    EXPECT_EQ(window->lvwZaplanowane->topLevelItemCount(), 0);
    for (QLabel* sum : {window->lblSumaZaplanowanychPrzychodow, window->lblSumaZaplanowanychWydatkow,
                        window->lblSumaZaleglychPrzychodow, window->lblSumaZaleglychWydatkow})
        EXPECT_EQ(sum->text(), QStringLiteral("0"));
}

TEST_F(CounterpartyBrowserTest, AddingAPlannedItemOpensTheEditorWithTheCounterpartyFixed)
{
    const qint64 shop = addCounterparty(QStringLiteral("Shop"));
    HandOver.Picked.CurrentCounterparty.Id = shop;
    frmPrzegladKontrahentow* window = open();
    // Adds one planned item per call, so the two passes below leave two rows in the list.
    responder.plays[FormNames::frmEdycjaTransakcji] = [this, shop](QDialog*) {
        HandOver.Browser.DetailsPanelOpen = 0;  // as the editor's pickers leave it
        addPlanned(shop, today().addDays(2), 2, 40);
        return int(QDialog::Accepted);
    };
    for (const EditRecordTypes type : {EditRecordTypes::Income, EditRecordTypes::Expense}) {
        if (type == EditRecordTypes::Income)
            window->cmdDodajZaplanowanyPrzychod_Click();
        else
            window->cmdDodajZaplanowanyWydatek_Click();
        // Taken anew in each pass, because the vector of copies grows with every form shown. This
        // copy shows what the editor found when it opened; HandOver itself shows what is left
        // after it closed.
        const HandOverState& atEditor = responder.handOvers.back();
        EXPECT_EQ(atEditor.Editor.ListSource, ListSources::Planned);
        EXPECT_EQ(atEditor.Editor.EditRecordId, 0);
        EXPECT_EQ(atEditor.Editor.EditRecordType, type);
        EXPECT_TRUE(atEditor.Editor.CounterpartyFixed);
        // The template and category records are set to the kind of the new entry, so their pickers
        // match an income or an expense.
        EXPECT_EQ(atEditor.Picked.CurrentTemplate.Kind, KindOf(type));
        EXPECT_EQ(atEditor.Picked.CurrentCategory.Kind, KindOf(type));
        EXPECT_EQ(atEditor.Picked.CurrentCounterparty, (CounterpartyRecord{shop, QStringLiteral("Shop")}));
        // The counterparty is fixed only while this editor is open. A flag left on would carry
        // over to the next editor.
        EXPECT_FALSE(HandOver.Editor.CounterpartyFixed);
        // The panel setting was overwritten while the editor was open, and the browser has to
        // restore its own.
        EXPECT_EQ(HandOver.Browser.DetailsPanelOpen, 1);
    }
    EXPECT_EQ(window->lvwZaplanowane->topLevelItemCount(), 2);
}

TEST_F(CounterpartyBrowserTest, EditAndRealiseTakeTheKindFromTheAmountsAndReselect)
{
    addCounterparty(QStringLiteral("A first"));
    const qint64 shop = addCounterparty(QStringLiteral("Shop"));
    const qint64 expense = addPlanned(shop, today(), 2, 30);
    const qint64 income = addPlanned(shop, today().addDays(1), 1, 50);
    const qint64 last = addPlanned(shop, today().addDays(2), 2, 70);
    HandOver.Picked.CurrentCounterparty.Id = shop;
    frmPrzegladKontrahentow* window = open();

    // Edit the second: the editor moves it to the end; it stays selected.
    selectPlanned(window, 1);
    responder.plays[FormNames::frmEdycjaTransakcji] = [this, income](QDialog*) {
        // Moves the income from the day after today to five days ahead, behind the last item. The
        // order becomes expense, last, income, so the selection must follow the id to row 2.
        EXPECT_TRUE(db().execute({"UPDATE zaplanowane SET data=? WHERE id=?", {today().addDays(5), income}}));
        return int(QDialog::Accepted);
    };
    window->cmdEdytuj_Click();
    const HandOverState& atEdit = responder.handOvers.back();
    EXPECT_EQ(atEdit.Editor.ListSource, ListSources::Planned);
    EXPECT_EQ(atEdit.Editor.EditRecordId, income);
    // The index handed over counts from 1, so row 1 of the list arrives as 2.
    EXPECT_EQ(atEdit.Editor.EditListIndex, 2);
    EXPECT_EQ(atEdit.Editor.EditRecordType, EditRecordTypes::Income);
    EXPECT_TRUE(atEdit.Editor.CounterpartyFixed);
    EXPECT_EQ(window->lvwZaplanowane->currentItem(), window->lvwZaplanowane->topLevelItem(2));

    // Realise the first (an expense): the list is read again, the counterparty
    // stays selected and the first remaining item is selected.
    selectPlanned(window, 0);
    responder.plays[FormNames::frmEdycjaTransakcji] = [this, expense](QDialog*) {
        HandOver.Browser.DetailsPanelOpen = 0;  // as the editor's pickers leave it
        EXPECT_TRUE(db().execute({"DELETE FROM zaplanowane WHERE id=?", {expense}}));
        // Realising turns a planned item into a done one: the row leaves zaplanowane and a
        // matching entry appears in transakcje.
        addPlanned(HandOver.Picked.CurrentCounterparty.Id, today(), 2, 30, QString(), "transakcje");
        return int(QDialog::Accepted);
    };
    window->cmdRealizujZaplanowana_Click();
    const HandOverState& atRealise = responder.handOvers.back();
    EXPECT_EQ(atRealise.Editor.ListSource, ListSources::Realise);
    EXPECT_EQ(atRealise.Editor.EditRecordId, expense);
    EXPECT_EQ(atRealise.Editor.EditRecordType, EditRecordTypes::Expense);
    EXPECT_EQ(atRealise.Picked.CurrentCategory.Kind, 2);
    // Shop is the second counterparty, so a reload that fell back to the first row would be
    // noticed here.
    EXPECT_EQ(selectedKey(window), a(shop));
    ASSERT_EQ(window->lvwZaplanowane->topLevelItemCount(), 2);
    // Last and the moved income remain, in that order, so the first remaining item is last.
    EXPECT_EQ(window->lvwZaplanowane->currentItem()->data(0, Qt::UserRole).toString(), a(last));
    // The entry just written to transakcje is counted, so the period totals were read again as
    // well.
    EXPECT_EQ(window->lblIlosc->text(), QStringLiteral("1"));
    // The reload keeps the panel open.
    EXPECT_EQ(window->width(), Pixels(10000 - BrowserFrame::BorderTwips));
    EXPECT_EQ(HandOver.Browser.DetailsPanelOpen, 1);

    // Realising the only item left leaves the list empty.
    ASSERT_TRUE(db().execute({"DELETE FROM zaplanowane WHERE id=?", {last}}));
    // Brings the list in line with the delete above, leaving the income as its only item before it
    // is realised.
    window->LoadCounterpartyScheduled();
    responder.plays[FormNames::frmEdycjaTransakcji] = [this, income](QDialog*) {
        EXPECT_TRUE(db().execute({"DELETE FROM zaplanowane WHERE id=?", {income}}));
        return int(QDialog::Accepted);
    };
    window->cmdRealizujZaplanowana_Click();
    EXPECT_EQ(window->lvwZaplanowane->topLevelItemCount(), 0);
    EXPECT_EQ(selectedKey(window), a(shop));
}

TEST_F(CounterpartyBrowserTest, PlannedDeleteAsksAndLeavesTheEditorInputsBelowAlone)
{
    const qint64 shop = addCounterparty(QStringLiteral("Shop"));
    addPlanned(shop, today(), 2, 30);
    const qint64 second = addPlanned(shop, today().addDays(1), 2, 40);
    // An editor below is editing entry 17.
    Flags.EditorOpen = true;
    // The editor below keeps its entry id in the same hand-over that the browser uses. A delete
    // that put its own id there would make the editor save to another entry.
    HandOver.Editor.EditRecordId = 17;
    HandOver.Picked.CurrentCounterparty.Id = shop;
    frmPrzegladKontrahentow* window = open(BrowserModes::Pick, 1);
    selectPlanned(window, 1);
    responder.answers = {3};
    window->cmdUsunZaplanowana_Click();
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0], (MessageCall{QStringLiteral("Delete the selected planned item?"), 2,
                                                  QStringLiteral("Delete planned item"), 1}));
    EXPECT_EQ(rowCount("zaplanowane"), 2);
    responder.answers = {2};
    // Sets the row again before the second try, so that the Delete key acts on the same item
    // whatever the declined question left selected.
    selectPlanned(window, 1);
    ASSERT_TRUE(window->lvwZaplanowane_KeyDown(Qt::Key_Delete));
    EXPECT_EQ(rowCount("zaplanowane"), 1);
    // The count alone would not show which of the two items went; this checks that it was the
    // selected one.
    EXPECT_EQ(db().scalar({"SELECT COUNT(*) FROM zaplanowane WHERE id=?", {second}}).toInt(), 0);
    EXPECT_EQ(window->lvwZaplanowane->topLevelItemCount(), 1);
    EXPECT_EQ(HandOver.Editor.EditRecordId, 17);

    // An empty planned list: nothing to ask.
    responder.clear();
    ASSERT_TRUE(db().execute("DELETE FROM zaplanowane"));
    // Empties the list in the window too, so neither command below has a row to work on.
    window->LoadCounterpartyScheduled();
    responder.answers = {2};
    window->DeleteSelectedScheduled();
    window->cmdPrzelew_Click();
    EXPECT_TRUE(responder.messages.empty());
    EXPECT_TRUE(responder.shown.empty());
}

TEST_F(CounterpartyBrowserTest, TransferOrderOpensForAPlannedExpenseOnlyWithItsOwnIds)
{
    const qint64 shop = addCounterparty(QStringLiteral("Shop"));
    const qint64 expense = addPlanned(shop, today(), 2, 30);
    // A planned income in the second row. A transfer order pays money out, so the command must do
    // nothing for this item.
    addPlanned(shop, today().addDays(1), 1, 40);
    Flags.EditorOpen = true;
    HandOver.Editor.EditRecordId = 17;
    HandOver.Picked.CurrentCounterparty.Id = shop;
    // The transfer button exists on the screen in edition 1 only, and the edition has to be set
    // before the window opens.
    Env.EditionLanguage = 1;
    frmPrzegladKontrahentow* window = open(BrowserModes::Pick, 1);
    EXPECT_FALSE(window->cmdPrzelew->isHidden());
    // The button stays usable with an editor open below, unlike the commands that open the editor
    // itself.
    EXPECT_TRUE(window->cmdPrzelew->isEnabled());
    selectPlanned(window, 1);
    window->cmdPrzelew_Click();
    EXPECT_TRUE(responder.shown.empty());
    selectPlanned(window, 0);
    window->cmdPrzelew_Click();
    ASSERT_EQ(responder.shown, (std::vector<QString>{FormNames::frmEdycjaPrzelewu}));
    // The ids travel in a record of their own, TransferSlip, which is why the editor's entry id 17
    // is still there afterwards.
    EXPECT_EQ(responder.handOvers[0].TransferSlip.CounterpartyId, shop);
    EXPECT_EQ(responder.handOvers[0].TransferSlip.ScheduledId, expense);
    EXPECT_EQ(HandOver.Editor.EditRecordId, 17);
}

TEST_F(CounterpartyBrowserTest, AnEditorBelowKeepsItsPlannedItemsAndTheTransferOrderIsPolishOnly)
{
    const qint64 shop = addCounterparty(QStringLiteral("Shop"));
    addPlanned(shop, today(), 2, 30);
    // Set before opening: these four commands would open a second entry editor over the one
    // already waiting.
    Flags.EditorOpen = true;
    frmPrzegladKontrahentow* window = open(BrowserModes::Pick, 1);
    for (QPushButton* off : {window->cmdDodajZaplanowanyPrzychod, window->cmdDodajZaplanowanyWydatek,
                             window->cmdRealizujZaplanowana, window->cmdEdytuj})
        EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
    EXPECT_TRUE(window->cmdUsunZaplanowana->isEnabled());
    EXPECT_TRUE(window->cmdPrzelew->isHidden());  // English edition
    // The commands after it close up: no gap where the hidden button stands.
    const QRect expense = window->cmdDodajZaplanowanyWydatek->geometry();
    // A gap smaller than half a button shows that the next command has moved into the place of the
    // hidden one.
    EXPECT_LT(window->cmdRealizujZaplanowana->x() - expense.right(), expense.width() / 2);
    // Double-click is another way to edit and must obey the same restriction as the disabled
    // button.
    window->lvwZaplanowane_DblClick();
    EXPECT_TRUE(responder.shown.empty());
    UnloadForm(FormNames::frmPrzegladKontrahentow);

    // The same double-click without an editor below does open it, which shows that the flag made
    // the difference above.
    Flags.EditorOpen = false;
    window = open(BrowserModes::Manage, 1);
    EXPECT_TRUE(window->cmdEdytuj->isEnabled());
    window->lvwZaplanowane_DblClick();
    EXPECT_EQ(responder.shown, (std::vector<QString>{FormNames::frmEdycjaTransakcji}));
}

// ---- Period totals, the transaction list and the reports ----------------------------------------

TEST_F(CounterpartyBrowserTest, PeriodTotalsFollowTheOptionAndThePeriodWhileThePanelIsOpen)
{
    const qint64 shop = addCounterparty(QStringLiteral("Shop"));
    const qint64 other = addCounterparty(QStringLiteral("Other"));
    addPlanned(shop, QDate(2024, 5, 2), 2, 12.3, QString(), "transakcje");
    addPlanned(shop, QDate(2024, 3, 2), 1, 100, QString(), "transakcje");
    addPlanned(other, QDate(2024, 5, 9), 1, 7, QString(), "transakcje");
    // An entry without a counterparty. It must stay out of the totals even when they cover all
    // counterparties, where its 1000 would stand out.
    addPlanned(0, QDate(2024, 5, 9), 1, 1000, QString(), "transakcje");
    HandOver.Period.PeriodKind = PeriodKinds::Month;
    HandOver.Picked.CurrentCounterparty.Id = shop;
    frmPrzegladKontrahentow* window = open();
    // Only the May entry of Shop counts: the one from March lies outside the month and the other
    // two are not Shop's.
    EXPECT_EQ(window->lblIlosc->text(), QStringLiteral("1"));
    EXPECT_EQ(window->lblWydatek->text(), FormatAmount(12.3));
    EXPECT_EQ(window->lblPrzychod->text(), FormatAmount(0));
    EXPECT_EQ(window->lblOkres->text(), BuildPeriodFilter(PeriodKinds::Month).Text);
    EXPECT_TRUE(window->cmdFiltr[int(PeriodKinds::Month)]->font().bold());

    // The second option covers all counterparties: Shop's expense of 12.3 and the income of 7 from
    // Other make two entries.
    window->optWszyscy[1]->click();
    EXPECT_EQ(window->lblIlosc->text(), QStringLiteral("2"));
    EXPECT_EQ(window->lblPrzychod->text(), FormatAmount(7));
    // Without a period limit the March entry joins in: three entries and an income of 100 + 7 =
    // 107.
    window->cmdFiltr_Click(PeriodKinds::All);
    EXPECT_EQ(window->lblIlosc->text(), QStringLiteral("3"));
    EXPECT_EQ(window->lblPrzychod->text(), FormatAmount(107));

    // With the panel closed the totals are left as they are.
    window->cmdSzczegoly_Click();
    // The day holds none of these entries, so a recalculation would show 0. The old 3 remains
    // until the panel opens again and brings the totals up to date for the period chosen
    // meanwhile.
    window->cmdFiltr_Click(PeriodKinds::Day);
    EXPECT_EQ(window->lblIlosc->text(), QStringLiteral("3"));
    window->cmdSzczegoly_Click();
    EXPECT_EQ(window->lblIlosc->text(), QStringLiteral("0"));
}

TEST_F(CounterpartyBrowserTest, DetailsToggleWidensAndShiftsTheWindow)
{
    // Positions and widths are handed over in twips and compared in pixels after conversion.
    HandOver.Browser.ChildWindowLeft = 3000;
    HandOver.Browser.ChildWindowTop = 900;
    addCounterparty(QStringLiteral("Shop"));
    frmPrzegladKontrahentow* window = open(BrowserModes::Manage, 0);
    EXPECT_EQ(window->width(), Pixels(3500 - BrowserFrame::BorderTwips));
    EXPECT_EQ(window->cmdSzczegoly->text(), QStringLiteral("Details >>"));
    window->cmdSzczegoly_Click();
    // Opening widens the window by 10000 - 3500 = 6500 twips and moves it left by half of that,
    // 3250. From 3000 this would be -250, so the window stops at the edge of the screen.
    EXPECT_EQ(window->pos().x(), 0);
    EXPECT_EQ(window->width(), Pixels(10000 - BrowserFrame::BorderTwips));
    EXPECT_EQ(window->cmdSzczegoly->text(), QStringLiteral("<<  Hide details"));
    window->cmdSzczegoly_Click();
    // Closing moves it right by the same 3250, counted from 0. The stop at the edge is not undone,
    // so the window ends up at 3250 and not at its former 3000.
    EXPECT_EQ(window->pos().x(), Pixels(3250));
    // A reload puts the window back where its opener placed it.
    window->LoadCounterpartyList();
    EXPECT_EQ(window->pos(), QPoint(Pixels(3000), Pixels(900)));
}

TEST_F(CounterpartyBrowserTest, TransactionListGetsTheScopeAndTheEditorBelowKeepsItsInputs)
{
    const qint64 shop = addCounterparty(QStringLiteral("Shop"));
    // These three values stand for the inputs of an editor below. They differ from what the
    // transaction list needs, so a missing restore would show.
    HandOver.Editor.ListSource = ListSources::Realise;
    HandOver.Editor.EditListIndex = 4;
    HandOver.Editor.EditRecordId = 17;
    HandOver.Picked.CurrentCounterparty.Id = shop;
    frmPrzegladKontrahentow* window = open(BrowserModes::Pick, 1);
    // Overwrites the shared values the way a list in use could. The editor inputs and the panel
    // setting have to be put back afterwards, but the period chosen there is meant to stay.
    responder.plays[FormNames::frmPrzegladTransakcji] = [](QDialog*) {
        HandOver.Editor.ListSource = ListSources::Planned;
        HandOver.Editor.EditListIndex = 9;
        HandOver.Browser.DetailsPanelOpen = 0;
        HandOver.Period.PeriodKind = PeriodKinds::Year;
        return int(QDialog::Rejected);
    };
    window->cmdPrzegladDokonanych_Click();
    window->optWszyscy[1]->click();
    // The menu item runs the same command as the button, now with all counterparties chosen, so
    // the two copies of HandOver differ in scope and caption.
    window->cmdMenu_Click(3);
    ASSERT_EQ(responder.handOvers.size(), 2u);
    EXPECT_EQ(responder.handOvers[0].Editor.ListSource, ListSources::Done);
    EXPECT_EQ(responder.handOvers[0].Editor.EditListIndex, 0);
    EXPECT_EQ(responder.handOvers[0].Browser.TransactionFilter.Filter,
              EntryListFilter{.Counterparty = CounterpartyScope::one(shop)});
    EXPECT_EQ(responder.handOvers[0].Browser.TransactionFilter.Caption,
              QStringLiteral("Transactions of the counterparty: Shop"));
    EXPECT_EQ(responder.handOvers[1].Browser.TransactionFilter.Filter,
              EntryListFilter{.Counterparty = CounterpartyScope::everyone()});
    // The caption still names the selected counterparty, although the filter covers all of them.
    EXPECT_EQ(responder.handOvers[1].Browser.TransactionFilter.Caption,
              QStringLiteral("Transactions of all counterparties; selected: Shop"));
    EXPECT_EQ(HandOver.Editor.ListSource, ListSources::Realise);
    EXPECT_EQ(HandOver.Editor.EditListIndex, 4);
    EXPECT_EQ(HandOver.Editor.EditRecordId, 17);
    EXPECT_EQ(HandOver.Browser.DetailsPanelOpen, 1);
    EXPECT_EQ(HandOver.Period.PeriodKind, PeriodKinds::Year);
    // The browser takes over the period changed in the list and marks its button.
    EXPECT_TRUE(window->cmdFiltr[int(PeriodKinds::Year)]->font().bold());
}

TEST_F(CounterpartyBrowserTest, WithAListOpenBelowTheBrowseCommandIsOff)
{
    addCounterparty(QStringLiteral("Shop"));
    // Has to be set before the window opens, since the button is checked right afterwards.
    Flags.TransactionListOpen = true;
    frmPrzegladKontrahentow* window = open();
    EXPECT_FALSE(window->cmdPrzegladDokonanych->isEnabled());
    // The menu item reaches the command without the button, so it must refuse on its own.
    window->cmdMenu_Click(3);
    EXPECT_TRUE(responder.shown.empty());
}

TEST_F(CounterpartyBrowserTest, ReportsPrintThePeriodShownEvenWithThePanelClosed)
{
    const qint64 shop = addCounterparty(QStringLiteral("Shop"));
    HandOver.Picked.CurrentCounterparty.Id = shop;
    HandOver.Period.PeriodKind = PeriodKinds::Quarter;
    // The period is emptied on purpose: the browser has to build it from the kind itself, even
    // though the closed panel shows no totals.
    HandOver.Period.PeriodFilter = {};
    frmPrzegladKontrahentow* window = open(BrowserModes::Manage, 0);
    // Prints the selected counterparty in detail. The two reports after it are called with all
    // counterparties chosen, and the last one uses a form of its own.
    window->cmdMenu_Click(4);
    window->optWszyscy[1]->click();
    window->cmdMenu_Click(5);
    window->cmdMenu_Click(6);
    EXPECT_EQ(responder.shown, (std::vector<QString>{FormNames::frmRaportKontrahenta, FormNames::frmRaportKontrahenta,
                                                     FormNames::frmRaportKontrahentaWCzasie}));
    const PeriodFilterRecord quarter = BuildPeriodFilter(PeriodKinds::Quarter);
    // The three reports must all receive the same quarter, first day, last day and text.
    for (const HandOverState& atReport : responder.handOvers) {
        EXPECT_EQ(atReport.Period.PeriodFilter.First, quarter.First);
        EXPECT_EQ(atReport.Period.PeriodFilter.Last, quarter.Last);
        EXPECT_EQ(atReport.Period.PeriodFilter.Text, quarter.Text);
    }
    EXPECT_TRUE(responder.handOvers[0].Report.ReportState.Detailed);
    EXPECT_EQ(responder.handOvers[0].Picked.CurrentCounterparty.Id, shop);
    EXPECT_FALSE(responder.handOvers[1].Report.ReportState.Detailed);
    // Id 0 tells the report that no single counterparty is meant.
    EXPECT_EQ(responder.handOvers[1].Picked.CurrentCounterparty.Id, 0);
    // The id is not put back after the last report: HandOver still says 0, although Shop was
    // selected when the window opened.
    EXPECT_EQ(HandOver.Picked.CurrentCounterparty.Id, 0);
}

}  // namespace
}  // namespace brivna::test
