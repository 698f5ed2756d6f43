// The income/expense editor: how each opener finds it, the pickers, the
// order of OK's checks and questions, the overdraft question, what is
// written, realise as one change, and the keyboard.

#include "core/data/Formats.h"
#include "core/ui/FormNames.h"
#include "core/ui/MessageBox.h"
#include "tests/core/AmountLocales.h"
#include "tests/support/DamagedFile.h"
#include "tests/transactions/EditorFixture.h"
#include "transactions/TransactionQueries.h"
#include "transactions/frmEdycjaTransakcji.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace brivna::test {
namespace {

// These tests drive the real editor window through the global hand-over. A test writes HandOver
// and Flags with openNew or openStored, lets load() build the window from them, fills it through
// scripted pickers and presses OK or Realise. The responder plays the windows opened on top and
// answers the questions; an answer of 2 is Yes and 3 is No. The outcome is read from the tables,
// the messages shown and the refresh calls the main window received. The hand-over must be
// complete before load(), and plays and answers must be queued before the click that uses them.
class EntryEditorTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // Bank holds 100 with a limit of 50, so 150 can be spent without the overdraft question;
        // Wallet has no limit and stops at 100. Both were created on 2004-01-01, before the
        // working date below, so a new entry's default date raises no question.
        bank = addAccount(QStringLiteral("Bank"), 2, 100, 0, 50, QDate(2004, 1, 1));
        cash = addAccount(QStringLiteral("Wallet"), 1, 100, 0, 0, QDate(2004, 1, 1));
        // Code a exists for both kinds under different names, so a code means something only
        // together with its kind. Code ab extends a, which makes Bread a child of Food.
        addCategory(1, QStringLiteral("a"), QStringLiteral("Salary"));
        addCategory(2, QStringLiteral("a"), QStringLiteral("Food"));
        addCategory(2, QStringLiteral("ab"), QStringLiteral("Bread"));
        shop = addCounterparty(QStringLiteral("Corner shop"));
        HandOver.Period.WorkingDate = QDate(2004, 5, 14);
    }

    // The hand-over of the main window's "new income / new expense" (Done)
    // and "new planned" (Planned) commands.
    void openNew(ListSources source, EditRecordTypes type)
    {
        HandOver.Editor.ListSource = source;
        // An id of 0 stands for an entry not stored yet. The function leaves the preset date, the
        // fixed counterparty and the picked account and counterparty as they are, so a test may
        // set those before or after it.
        HandOver.Editor.EditRecordId = 0;
        HandOver.Editor.EditRecordType = type;
        HandOver.Picked.CurrentCategory.Kind = KindOf(type);
        HandOver.Picked.CurrentTemplate.Kind = KindOf(type);
    }
    // The hand-over of an edit from a list: the row's kind by its amounts.
    void openStored(ListSources source, qint64 id, EditRecordTypes type)
    {
        HandOver.Editor.ListSource = source;
        HandOver.Editor.EditRecordId = id;
        // This is the kind the opener believes in. The window takes the kind from the stored row
        // and corrects the hand-over if they differ.
        HandOver.Editor.EditRecordType = type;
        HandOver.Picked.CurrentCategory.Kind = KindOf(type);
    }
    // show() returns at once, unlike a modal run, so the test goes on to press the window's
    // buttons itself. Loops end each pass with UnloadForm so that the next load() starts from the
    // new hand-over.
    frmEdycjaTransakcji* load()
    {
        auto* window = FormAs<frmEdycjaTransakcji>(FormNames::frmEdycjaTransakcji);
        window->show();
        return window;
    }
    // Fills amount, account and category as a user would, through the pickers.
    void fill(frmEdycjaTransakcji* window, const QString& amount, qint64 account, const QString& category)
    {
        // The text goes in as it stands, so it has to suit the locale in force. An account of 0 or
        // an empty category skips that pick and leaves the choice open, which the tests of OK's
        // checks rely on.
        window->txtKwota->setText(amount);
        if (account) {
            playAccountPick(pickedAccount(account));
            window->cmdWybierzKonto_Click();
        }
        if (!category.isEmpty()) {
            playCategoryPick(category, QString());
            window->cmdWybierzKategorie_Click();
        }
    }
    // The number is the tail of a text key and is not limited to window titles: labels, message
    // titles and message texts are looked up the same way.
    QString title(int number) { return text(QStringLiteral("frmEdycjaTransakcji%1").arg(number)); }

    qint64 bank = 0;
    qint64 cash = 0;
    qint64 shop = 0;
};

// ---- Opening ----------------------------------------------------------------------

TEST_F(EntryEditorTest, NewExpenseFromTheMainWindow)
{
    // The Polish locale shows in the amount box, which starts as 0,00 with a comma.
    ScopedLocale polish(QLocale(QLocale::Polish, QLocale::Poland));
    HandOver.Picked.CurrentAccount.Id = bank;  // left over from an earlier entry
    HandOver.Picked.CurrentCategory.Code = QStringLiteral("a");
    HandOver.Picked.CurrentCounterparty.Id = shop;
    openNew(ListSources::Done, EditRecordTypes::Expense);
    frmEdycjaTransakcji* window = load();
    EXPECT_TRUE(Flags.EditorOpen);
    EXPECT_EQ(window->windowTitle(), title(51));
    EXPECT_FALSE(window->windowIcon().isNull());
    EXPECT_EQ(window->fraKonto->title(), title(52));
    EXPECT_EQ(window->fraKategoria->title(), title(53));
    EXPECT_EQ(window->txtKwota->text(), QStringLiteral("0,00"));
    EXPECT_EQ(window->dtpData->date(), HandOver.Period.WorkingDate);
    EXPECT_TRUE(window->cmdRealizuj->isHidden());
    EXPECT_FALSE(window->cmdWybierzSzablon->isHidden());
    EXPECT_TRUE(window->cmdOk->isDefault());
    EXPECT_EQ(window->lblKonto->text(), title(13));
    EXPECT_EQ(window->lblKategoria->text(), title(9));
    EXPECT_EQ(window->lblKontrahent->text(), title(5));
    // Loading a new entry must clear the picks left by an earlier one. Otherwise the label would
    // show nothing chosen while OK could still save the old account.
    EXPECT_EQ(HandOver.Picked.CurrentAccount.Id, 0);
    EXPECT_TRUE(HandOver.Picked.CurrentCategory.Code.isEmpty());
    EXPECT_EQ(HandOver.Picked.CurrentCounterparty.Id, 0);
    // EditorOpen follows the window: set once it is loaded, cleared by the unload.
    UnloadForm(FormNames::frmEdycjaTransakcji);
    EXPECT_FALSE(Flags.EditorOpen);
}

// The title depends on new or stored and on income or expense, and planned entries add a blank and
// text 60. The Realise button belongs to stored planned rows, the template button to new entries.
// The date is the working date for a new entry, the preset date if one is given, and the row's own
// date for a stored one.
TEST_F(EntryEditorTest, TitleButtonsAndDateByOpener)
{
    const qint64 plannedIncome = addEntry("zaplanowane", QDate(2004, 6, 1), 1, 20, bank, QStringLiteral("a"));
    const qint64 doneExpense = addEntry("transakcje", QDate(2004, 6, 2), 2, 30, bank, QStringLiteral("a"));
    struct Case {
        const char* opener;
        std::function<void()> open;
        int titleKey;
        bool planned;
        bool realiseShown;
        bool templateShown;
        QDate date;
    };
    const Case cases[] =
        {
            {"new income", [&] { openNew(ListSources::Done, EditRecordTypes::Income); }, 48, false, false, true,
             QDate(2004, 5, 14)},
            {"new planned expense", [&] { openNew(ListSources::Planned, EditRecordTypes::Expense); }, 51, true, false,
             true, QDate(2004, 5, 14)},
            {"calendar day",
             [&] {
        openNew(ListSources::Planned, EditRecordTypes::Income);
        HandOver.Editor.PresetDate = QDate(2004, 7, 9);
             },
             48, true, false, true, QDate(2004, 7, 9)},
            {"edit done expense", [&] { openStored(ListSources::Done, doneExpense, EditRecordTypes::Expense); }, 57,
             false, false, false, QDate(2004, 6, 2)},
            {"edit planned income", [&] { openStored(ListSources::Planned, plannedIncome, EditRecordTypes::Income); },
             54, true, true, false, QDate(2004, 6, 1)},
            {"realise planned income",
             [&] { openStored(ListSources::Realise, plannedIncome, EditRecordTypes::Income); }, 54, true, true, false,
             QDate(2004, 6, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opener);
        // Starting each case afresh drops what the previous one left behind, such as the preset
        // date of the calendar case. The working date has to be set again because the reset loses
        // it.
        HandOver = FreshHandOver(Today());
        HandOver.Period.WorkingDate = QDate(2004, 5, 14);
        c.open();
        frmEdycjaTransakcji* window = load();
        // The calendar case, for example, expects title 48, a blank and title 60.
        const QString expected = title(c.titleKey) + (c.planned ? u' ' + title(60) : QString());
        EXPECT_EQ(window->windowTitle(), expected);
        EXPECT_EQ(!window->cmdRealizuj->isHidden(), c.realiseShown);
        EXPECT_EQ(!window->cmdWybierzSzablon->isHidden(), c.templateShown);
        EXPECT_EQ(window->dtpData->date(), c.date);
        UnloadForm(FormNames::frmEdycjaTransakcji);
    }
}

TEST_F(EntryEditorTest, StoredEntryFillsTheWindowAndTheRecords)
{
    const QString description = QStringLiteral("Bread 'n' butter  ");
    const qint64 id =
        addEntry("transakcje", QDate(2004, 6, 2), 2, 1234.5, bank, QStringLiteral("ab"), shop, description);
    openStored(ListSources::Done, id, EditRecordTypes::Income);  // the kind comes from the row
    frmEdycjaTransakcji* window = load();
    EXPECT_EQ(HandOver.Editor.EditRecordType, EditRecordTypes::Expense);
    EXPECT_EQ(HandOver.Picked.CurrentCategory.Kind, 2);
    EXPECT_EQ(window->txtOpis->text(), description);
    // The amount is shown without a group separator, in the form the box itself reads back at OK.
    EXPECT_EQ(window->txtKwota->text(), QStringLiteral("1234.50"));
    EXPECT_EQ(window->dtpData->date(), QDate(2004, 6, 2));
    EXPECT_EQ(window->lblKonto->text(), QStringLiteral("Bank (Bank accounts)"));
    // The label names the category first and its parent in brackets, found here through the code
    // ab and its parent a.
    EXPECT_EQ(window->lblKategoria->text(), QStringLiteral("Bread (Food)"));
    EXPECT_EQ(window->lblKontrahent->text(), QStringLiteral("Corner shop"));
    EXPECT_EQ(HandOver.Picked.CurrentAccount.Id, bank);
    EXPECT_EQ(HandOver.Picked.CurrentAccount.Kind, 2);
    EXPECT_DOUBLE_EQ(HandOver.Picked.CurrentAccount.Limit, 50);
    // The balance read for the account already includes this stored expense, so it stands at
    // -1134.5.
    EXPECT_DOUBLE_EQ(HandOver.Picked.CurrentAccount.Balance, 100 - 1234.5);
    EXPECT_EQ(HandOver.Picked.CurrentAccount.CreationDate, QDate(2004, 1, 1));
    EXPECT_EQ(HandOver.Picked.CurrentCategory.Code, QStringLiteral("ab"));
    EXPECT_EQ(HandOver.Picked.CurrentCounterparty.Id, shop);
}

TEST_F(EntryEditorTest, DescriptionOfTheLongestTypedTextKeepsItsTrailingBlanks)
{
    // With its two blanks the text has 152 characters, and the box must show them all. Cutting the
    // text at 150 on loading would lose the blanks, and the save would store the shorter text.
    const QString description = QString(150, u'x') + QStringLiteral("  ");
    const qint64 id = addEntry("transakcje", QDate(2004, 6, 2), 2, 10, bank, QStringLiteral("a"), 0, description);
    openStored(ListSources::Done, id, EditRecordTypes::Expense);
    responder.answers = {2};
    frmEdycjaTransakcji* window = load();
    EXPECT_EQ(window->txtOpis->text(), description);
    window->cmdOk_Click();
    // Saving adds one more blank to a text that already ends in blanks, so 153 characters are
    // stored.
    EXPECT_EQ(QueryEntry(db(), Ledger::Done, id)->description, description + u' ');
}

TEST_F(EntryEditorTest, FromTheCounterpartyBrowserTheCounterpartyIsFixed)
{
    // The fixed counterparty and its record are set before openNew, which leaves them alone. They
    // must survive loading, unlike the leftover picks of an ordinary new entry.
    HandOver.Editor.CounterpartyFixed = true;
    HandOver.Picked.CurrentCounterparty = {shop, QStringLiteral("Corner shop")};
    Flags.OpenBrowser = OpenBrowsers::Counterparties;
    openNew(ListSources::Planned, EditRecordTypes::Expense);
    frmEdycjaTransakcji* window = load();
    EXPECT_FALSE(window->cmdWybierzKontrahenta->isEnabled());
    // The template button stays hidden although the entry is new.
    EXPECT_TRUE(window->cmdWybierzSzablon->isHidden());
    EXPECT_EQ(window->lblKontrahent->text(), QStringLiteral("Corner shop"));
    fill(window, QStringLiteral("12.00"), cash, QStringLiteral("a"));
    window->cmdOk_Click();
    // The user could not pick the counterparty, so the stored id proves that the one handed over
    // reaches the row.
    EXPECT_EQ(db().scalar("SELECT kontrahent FROM zaplanowane").toLongLong(), shop);
}

TEST_F(EntryEditorTest, ABrowserOpenBelowIsNotOfferedAgain)
{
    // Each pass finds one picker disabled, the one whose browser is already open, and the other
    // two enabled.
    for (OpenBrowsers browser : {OpenBrowsers::Accounts, OpenBrowsers::Categories, OpenBrowsers::Counterparties}) {
        Flags.OpenBrowser = browser;
        openNew(ListSources::Done, EditRecordTypes::Expense);
        frmEdycjaTransakcji* window = load();
        EXPECT_EQ(window->cmdWybierzKonto->isEnabled(), browser != OpenBrowsers::Accounts);
        EXPECT_EQ(window->cmdWybierzKategorie->isEnabled(), browser != OpenBrowsers::Categories);
        EXPECT_EQ(window->cmdWybierzKontrahenta->isEnabled(), browser != OpenBrowsers::Counterparties);
        UnloadForm(FormNames::frmEdycjaTransakcji);
    }
}

TEST_F(EntryEditorTest, AnEntryThatIsGoneIsReportedAndTheWindowCloses)
{
    openStored(ListSources::Done, 999, EditRecordTypes::Expense);
    // The modal run ends by itself as Rejected after one message. Nothing was saved, so the main
    // window is not asked to refresh, and EditorOpen is back to false.
    EXPECT_EQ(ShowModal(FormNames::frmEdycjaTransakcji), QDialog::Rejected);
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].title, title(64));
    EXPECT_TRUE(mainWindow.calls.isEmpty());
    EXPECT_FALSE(Flags.EditorOpen);

    // The second part builds the window directly. The missing entry is noticed during
    // construction, so closesOnShow() is true before exec() is called.
    openStored(ListSources::Done, 999, EditRecordTypes::Expense);
    frmEdycjaTransakcji window;
    EXPECT_TRUE(window.closesOnShow());
    EXPECT_EQ(window.exec(), QDialog::Rejected);  // returns at once, never shown
}

// ---- Pickers ----------------------------------------------------------------------

TEST_F(EntryEditorTest, PickersWriteTheRecordsAndKeepTheInputsOfTheWindowsBelow)
{
    openNew(ListSources::Done, EditRecordTypes::Expense);
    HandOver.Browser.BrowserMode = BrowserModes::Manage;  // a browser in manage mode below, its own inputs
    HandOver.Browser.DetailsPanelOpen = 1;
    Flags.OpenBrowser = OpenBrowsers::None;
    frmEdycjaTransakcji* window = load();
    playAccountPick(pickedAccount(bank));
    // The new play wraps the one queued above. It captures a copy, because the assignment replaces
    // the map entry it was read from. The wrapper overwrites shared flags as a running browser
    // does, so the checks below can tell whether the editor puts them back.
    responder.plays[FormNames::frmPrzegladKont] = [inner = responder.plays[FormNames::frmPrzegladKont]](QDialog* d) {
        Flags.OpenBrowser = OpenBrowsers::Accounts;  // what a browser does for its own run
        HandOver.Editor.ListSource = ListSources::Planned;
        return inner(d);
    };
    window->cmdWybierzKonto_Click();
    ASSERT_EQ(responder.shown.size(), 1u);
    const HandOverState& seen = responder.handOvers[0];
    // The picker must be opened in pick mode with its details panel closed, even though the
    // browser below was in manage mode with its panel open.
    EXPECT_EQ(seen.Browser.BrowserMode, BrowserModes::Pick);
    EXPECT_EQ(seen.Browser.DetailsPanelOpen, 0);
    const QPoint at = window->lblKonto->mapToGlobal(QPoint(0, 0));
    // The label's screen position is handed over multiplied by 15: a label 200 pixels down gives
    // 3000.
    EXPECT_EQ(seen.Browser.ChildWindowTop, at.y() * 15);
    EXPECT_EQ(seen.Browser.ChildWindowLeft, at.x() * 15);
    // After the pick the earlier browser settings are back, while the picked account stays.
    // Keeping the picker's values instead would change how the window below behaves.
    EXPECT_EQ(HandOver.Browser.BrowserMode, BrowserModes::Manage);
    EXPECT_EQ(HandOver.Browser.DetailsPanelOpen, 1);
    EXPECT_EQ(Flags.OpenBrowser, OpenBrowsers::None);
    EXPECT_EQ(HandOver.Editor.ListSource, ListSources::Done);
    EXPECT_EQ(HandOver.Picked.CurrentAccount.Id, bank);
    EXPECT_EQ(window->lblKonto->text(), QStringLiteral("Bank (Bank accounts)"));
    EXPECT_DOUBLE_EQ(HandOver.Picked.CurrentAccount.Limit, 50);

    playCounterpartyPick(shop, QStringLiteral("Corner shop"));
    window->cmdWybierzKontrahenta_Click();
    EXPECT_EQ(window->lblKontrahent->text(), QStringLiteral("Corner shop"));
    // Cancel keeps the record; a counterparty that no longer exists clears it.
    db().execute({"DELETE FROM kontrahent WHERE id=?", {shop}});
    // Without a play the picker closes with nothing chosen. The editor then looks up the
    // counterparty it already holds, finds the row deleted and resets the id to 0, so OK cannot
    // store a dead reference.
    responder.plays.erase(FormNames::frmPrzegladKontrahentow);
    window->cmdWybierzKontrahenta_Click();
    EXPECT_EQ(HandOver.Picked.CurrentCounterparty.Id, 0);
    EXPECT_EQ(window->lblKontrahent->text(), text(QStringLiteral("Module154")));
}

// The overdraft and creation-day checks rest on the data file, whatever
// figures the browser handed back.
TEST_F(EntryEditorTest, ThePickedAccountsFiguresAreReadFromTheFile)
{
    openNew(ListSources::Done, EditRecordTypes::Expense);
    frmEdycjaTransakcji* window = load();
    AccountRecord handed = pickedAccount(cash);
    // With a balance of 1e9 the overdraft question would not come for ordinary amounts, and a
    // creation date of 1990 would let through days before the account existed. The values expected
    // below are those of the file.
    handed.Balance = 1e9;
    handed.CreationDate = QDate(1990, 1, 1);
    playAccountPick(handed);
    window->cmdWybierzKonto_Click();
    EXPECT_DOUBLE_EQ(HandOver.Picked.CurrentAccount.Balance, 100);
    EXPECT_EQ(HandOver.Picked.CurrentAccount.CreationDate, QDate(2004, 1, 1));
}

// The cut keeps 47 units, one fewer where the 47th is the first half of a
// character of two (an emoji): the character goes whole.
TEST_F(EntryEditorTest, ALongCategoryPathIsCutAfterAPickButShownWholeOnLoading)
{
    // The name and the opening bracket take 20 units. The first path is 51 units long and keeps
    // 47, which with the three dots makes 50. In the second, 26 units precede the emoji inside the
    // parent's name, so it fills units 47 and 48 and the cut falls back to 46.
    const struct {
        const char* parentCode;
        QString parent;
        qsizetype kept;
    } cases[] = {{"b", QStringLiteral("Household and garden, all year"), 47},
                 {"c", QStringLiteral("Household and garden, all \U0001F600 year"), 46}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parentCode);
        const QString code = QLatin1String(c.parentCode) + u'a';
        addCategory(2, QLatin1String(c.parentCode), c.parent);
        addCategory(2, code, QStringLiteral("Tools and machines"));
        const QString whole = QStringLiteral("Tools and machines (") + c.parent + u')';
        // The paths have 51 and 54 units. Shortening the names could bring one down to 50 or less,
        // and the test would no longer show the cut it is about.
        ASSERT_GT(whole.size(), 50);
        openNew(ListSources::Done, EditRecordTypes::Expense);
        frmEdycjaTransakcji* window = load();
        playCategoryPick(code, QStringLiteral("Tools and machines"));
        window->cmdWybierzKategorie_Click();
        EXPECT_EQ(responder.handOvers.back().Picked.CurrentCategory.Kind, 2);
        EXPECT_EQ(window->lblKategoria->text(), whole.left(c.kept) + QStringLiteral("..."));
        UnloadForm(FormNames::frmEdycjaTransakcji);

        // The same category on a stored entry is shown uncut, so the cut belongs to the pick and
        // not to the label.
        openStored(ListSources::Done, addEntry("transakcje", QDate(2004, 6, 2), 2, 10, bank, code),
                   EditRecordTypes::Expense);
        EXPECT_EQ(load()->lblKategoria->text(), whole);
        UnloadForm(FormNames::frmEdycjaTransakcji);
    }
}

TEST_F(EntryEditorTest, TheCalculatorStartsFromTheAmountAndPutsItsResultBack)
{
    openNew(ListSources::Done, EditRecordTypes::Expense);
    frmEdycjaTransakcji* window = load();
    window->txtKwota->setText(QStringLiteral("12.00"));
    QString handed;
    // The play acts as the calculator: it notes the value it was given, leaves its result in the
    // same hand-over field and accepts. The value travels as text both ways.
    responder.plays[FormNames::frmKalkulator] = [&handed](QDialog* dialog) {
        handed = HandOver.Calculator.Value;
        HandOver.Calculator.Value = QStringLiteral("30.50");
        dialog->accept();
        return dialog->result();
    };
    window->cmdKalkulator_Click();
    EXPECT_EQ(handed, QStringLiteral("12.00"));
    EXPECT_EQ(window->txtKwota->text(), QStringLiteral("30.50"));
}

// ---- OK: the checks and questions in their order --------------------------------

TEST_F(EntryEditorTest, ChecksAndQuestionsComeInTheirOrder)
{
    // The rows break several rules at once, and the single message expected shows which check runs
    // first. The first row has a zero amount, no account, no category and a date before the
    // account's creation, yet only text 34 appears. The order is amount, account, category,
    // creation date, overdraft.
    struct Case {
        const char* what;
        EditRecordTypes kind;
        QString amount;
        qint64 account;
        QString category;
        QDate date;
        std::deque<int> answers;
        std::vector<int> titles;  // the title keys of the messages shown, in order
        bool written;
    };
    // This is one day before both accounts were created; the last row uses the creation day
    // itself, which must pass.
    const QDate early(2003, 12, 31);
    const QDate fine(2004, 5, 14);
    const Case cases[] = {
        {"zero expense first", EditRecordTypes::Expense, "0.00", 0, "", early, {}, {34}, false},
        {"zero income", EditRecordTypes::Income, "0.00", cash, "a", fine, {}, {32}, false},
        {"then the account", EditRecordTypes::Expense, "1.00", 0, "", early, {}, {36}, false},
        {"then the category", EditRecordTypes::Expense, "1.00", cash, "", early, {}, {38}, false},
        {"then the creation date, No", EditRecordTypes::Expense, "1.00", cash, "a", early, {3}, {41}, false},
        {"creation date Yes, then overdraft No",
         EditRecordTypes::Expense,
         "100.01",
         cash,
         "a",
         early,
         {2, 3},
         {41, 47},
         false},
        {"both Yes", EditRecordTypes::Expense, "100.01", cash, "a", early, {2, 2}, {41, 47}, true},
        {"the creation day itself passes",
         EditRecordTypes::Expense,
         "100.00",
         cash,
         "a",
         QDate(2004, 1, 1),
         {},
         {},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case that is written spends 100.01 from the wallet. Emptying the table brings the
        // balance back to 100 for the next case and lets the count be 0 or 1.
        db().execute("DELETE FROM transakcje");
        responder.messages.clear();
        openNew(ListSources::Done, c.kind);
        frmEdycjaTransakcji* window = load();
        window->dtpData->setDate(c.date);
        fill(window, c.amount, c.account, c.category);
        responder.answers = c.answers;
        window->cmdOk_Click();
        EXPECT_EQ(messageTitles(), texts(FormNames::frmEdycjaTransakcji, c.titles));
        EXPECT_EQ(count("transakcje"), c.written ? 1 : 0);
        // A failed check or a No to one of these questions keeps the window open for a correction;
        // it closes once the entry is written.
        EXPECT_EQ(window->isVisible(), !c.written);
        UnloadForm(FormNames::frmEdycjaTransakcji);
    }
}

// An amount box takes only what the locale reads whole, from 0.00 to
// 9 999 999.99; anything else is refused at OK with one message, and nothing
// is stored. The pop-up calculator's result goes through the same door.
TEST_F(EntryEditorTest, AmountsTheLocaleDoesNotReadWholeOrOutOfRangeAreRefused)
{
    const QLocale polish(QLocale::Polish, QLocale::Poland), english(QLocale::English, QLocale::UnitedStates);
    struct Case {
        QLocale locale;
        const char* typed;       // pasted into the box
        const char* calculated;  // or handed back by the calculator
        std::optional<double> stored;
    };
    // The refused texts include misplaced separators, trailing letters, a negative amount and
    // values above the range. 10000000.00 is one cent past the largest amount allowed and
    // 9999999.99 is that amount itself, so the bound is tried from both sides.
    const Case cases[] = {
        {polish, "12.345,67", nullptr, std::nullopt},
        {polish, "12abc", nullptr, std::nullopt},
        {polish, "1,2,3", nullptr, std::nullopt},
        {english, "1,2,3", nullptr, std::nullopt},
        {english, "12abc", nullptr, std::nullopt},
        {english, "-5.00", nullptr, std::nullopt},
        {english, "1e308", nullptr, std::nullopt},
        {english, "12 345 678.00", nullptr, std::nullopt},
        {english, "10000000.00", nullptr, std::nullopt},
        {english, nullptr, "-5.00", std::nullopt},
        {english, nullptr, "99999980000001.00", std::nullopt},
        {english, "9999999.99", nullptr, 9999999.99},
        {polish, "9999999,99", nullptr, 9999999.99},
        {english, nullptr, "0.01", 0.01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString() + " " + (c.typed ? c.typed : c.calculated));
        ScopedLocale locale(c.locale);
        db().execute("DELETE FROM transakcje");
        responder.messages.clear();
        openNew(ListSources::Done, EditRecordTypes::Income);
        frmEdycjaTransakcji* window = load();
        // Account and category are valid and the entry is an income, so neither a missing choice
        // nor the overdraft question can get in the way of the amount's message.
        fill(window, QStringLiteral("0"), bank, QStringLiteral("a"));
        if (c.typed) {
            window->txtKwota->setText(QString::fromLatin1(c.typed));
        } else {
            const QString result = QString::fromLatin1(c.calculated);
            // The play returns Accepted without touching the dialog, since the editor needs just
            // the result code and the handed-over text. The text is captured by value, so the play
            // does not depend on a variable of this block.
            responder.plays[FormNames::frmKalkulator] = [result](QDialog*) {
                HandOver.Calculator.Value = result;
                return int(QDialog::Accepted);
            };
            window->cmdKalkulator_Click();
        }
        window->cmdOk_Click();
        if (c.stored) {
            EXPECT_TRUE(responder.messages.empty());
            ASSERT_EQ(count("transakcje"), 1);
            EXPECT_DOUBLE_EQ(db().scalar("SELECT przychod FROM transakcje").toDouble(), *c.stored);
        } else {
            // A refused amount has a message of its own, under a general text key, separate from
            // the zero-amount messages 32 and 34 of this window.
            EXPECT_EQ(messageTitles(), QStringList{text(QStringLiteral("OgolneKwotaBlednaTytul"))});
            EXPECT_EQ(count("transakcje"), 0);
            EXPECT_TRUE(window->isVisible());
        }
        UnloadForm(FormNames::frmEdycjaTransakcji);
    }
}

TEST_F(EntryEditorTest, EditConfirmationComesFirstAndNoClosesWithoutWriting)
{
    const qint64 id = addEntry("transakcje", QDate(2004, 6, 2), 2, 30, bank, QStringLiteral("a"));
    openStored(ListSources::Done, id, EditRecordTypes::Expense);
    frmEdycjaTransakcji* window = load();
    window->txtKwota->setText(QStringLiteral("0.00"));
    // A single Yes is queued. It answers the edit question, and the zero amount is reported only
    // after that.
    responder.answers = {2};
    window->cmdOk_Click();
    EXPECT_EQ(messageTitles(), (QStringList{title(30), title(34)}));
    EXPECT_EQ(responder.messages[0].text, title(29));
    EXPECT_EQ(responder.messages[0].buttons, 2);
    EXPECT_TRUE(window->isVisible());

    window->txtKwota->setText(QStringLiteral("45.00"));
    // No to the edit question discards the edit: the window closes as Rejected, the row keeps 30
    // instead of 45 and nothing is refreshed. No to the creation-date or overdraft question, in
    // contrast, leaves the window open.
    responder.answers = {3};
    window->cmdOk_Click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Rejected);
    EXPECT_DOUBLE_EQ(QueryEntry(db(), Ledger::Done, id)->expense, 30);
    EXPECT_TRUE(mainWindow.calls.isEmpty());
}

// ---- The overdraft question -------------------------------------------------------

TEST_F(EntryEditorTest, OverdraftQuestionByKindAmountAndMode)
{
    struct Account {
        int kind;
        double limit;
        // The bound is the balance plus the limit, such as 100 + 50 = 150. A bound of -1 marks
        // accounts that are not asked about at all: kind 5 without a limit, and kind 6.
        double bound;  // what may be spent without the question
    };
    // Every account holds 100.00 at the start.
    const Account accounts[] = {{1, 0, 100}, {2, 50, 150}, {2, 0, 100}, {3, 50, 150},
                                {4, 0, 100}, {5, 50, 150}, {5, 0, -1},  {6, 0, -1}};
    enum Mode { NewDone, NewPlanned, EditDone, Realise, NewIncome };
    const char* modeNames[] = {"new done", "new planned", "edit done", "realise", "new income"};
    for (const Account& a : accounts) {
        for (const bool over : {false, true}) {
            for (const Mode mode : {NewDone, NewPlanned, EditDone, Realise, NewIncome}) {
                // Spending exactly the bound must pass and one cent more must ask: 150 is silent,
                // 150.01 is not. Accounts without a bound get a million, which would raise the
                // question if there were one.
                const double amount = a.bound < 0 ? 1e6 : a.bound + (over ? 0.01 : 0);
                SCOPED_TRACE(QStringLiteral("kind %1 limit %2 amount %3, %4")
                                 .arg(a.kind)
                                 .arg(a.limit)
                                 .arg(amount)
                                 .arg(QLatin1String(modeNames[mode]))
                                 .toStdString());
                // A new account for every run keeps the balance at 100, whatever earlier runs have
                // written for theirs.
                const qint64 account = addAccount(QStringLiteral("Tested"), a.kind, 100, 0, a.limit);
                responder.messages.clear();
                responder.answers.clear();
                switch (mode) {
                case NewDone:
                    openNew(ListSources::Done, EditRecordTypes::Expense);
                    break;
                case NewPlanned:
                    openNew(ListSources::Planned, EditRecordTypes::Expense);
                    break;
                case NewIncome:
                    openNew(ListSources::Done, EditRecordTypes::Income);
                    break;
                case EditDone:
                    // A stored expense of 0.01 already lowered the balance to 99.99.
                    openStored(ListSources::Done, addEntry("transakcje", QDate(2004, 5, 1), 2, 0.01, account),
                               EditRecordTypes::Expense);
                    // The one Yes goes to the edit confirmation. If an overdraft question
                    // followed, it would meet the default No and keep the window open, which the
                    // last check would notice.
                    responder.answers = {2};
                    break;
                case Realise:
                    // The entry is opened as a plain planned one and becomes a realise through the
                    // button. Its stored 5 is not part of the balance, so the full 100 is still
                    // there to spend.
                    openStored(ListSources::Planned, addEntry("zaplanowane", QDate(2004, 5, 1), 2, 5, account),
                               EditRecordTypes::Expense);
                    responder.answers = {2};
                    break;
                }
                frmEdycjaTransakcji* window = load();
                fill(window, FormatAmountPlain(amount), account, QStringLiteral("a"));
                if (mode == Realise)
                    window->cmdRealizuj_Click();
                else
                    window->cmdOk_Click();
                const bool asked = messageTitles().contains(title(47));
                // Just a new done expense and a realise take new money from the account. Planned
                // entries, incomes and edits of done entries do not ask, even when the amount is
                // over the bound.
                const bool expected = over && a.bound >= 0 && (mode == NewDone || mode == Realise);
                EXPECT_EQ(asked, expected);
                EXPECT_EQ(window->isVisible(), expected);  // the default answer is No
                UnloadForm(FormNames::frmEdycjaTransakcji);
            }
        }
    }
}

TEST_F(EntryEditorTest, OverdraftQuestionNamesTheAccountTheLimitAndTheShortfall)
{
    openNew(ListSources::Done, EditRecordTypes::Expense);
    frmEdycjaTransakcji* window = load();
    // Bank can cover 100 + 50 = 150, so an expense of 170.25 falls short by 20.25. The message
    // names that shortfall and the limit of 50.00, not the amount entered.
    fill(window, QStringLiteral("170.25"), bank, QStringLiteral("a"));
    window->cmdOk_Click();
    ASSERT_EQ(responder.messages.size(), 1u);
    const MessageCall& question = responder.messages[0];
    EXPECT_EQ(question.text, title(42) + QStringLiteral(" 'Bank'\r\n") + title(43) + QStringLiteral(" $50.00 ")
                                 + title(44) + QStringLiteral("\r\n") + title(45) + QStringLiteral(" $20.25, \r\n")
                                 + title(46));
    EXPECT_EQ(question.buttons, 2);
    EXPECT_EQ(question.icon, 1);
}

// ---- What is written -----------------------------------------------------------------

TEST_F(EntryEditorTest, NewEntriesAreWrittenWithTwoTrailingBlanksAndTheMainWindowRefreshes)
{
    // Both ledgers get the same input and must store the same values, so the two passes differ in
    // the target table alone.
    for (const ListSources source : {ListSources::Done, ListSources::Planned}) {
        SCOPED_TRACE(int(source));
        mainWindow.calls.clear();
        openNew(source, EditRecordTypes::Income);
        frmEdycjaTransakcji* window = load();
        window->dtpData->setDate(QDate(2004, 5, 20));
        window->txtOpis->setText(QStringLiteral("O'Neill's \"pay\""));
        fill(window, QStringLiteral("2500.75"), bank, QStringLiteral("a"));
        playCounterpartyPick(shop, QStringLiteral("Corner shop"));
        window->cmdWybierzKontrahenta_Click();
        window->cmdOk_Click();
        EXPECT_EQ(window->result(), QDialog::Accepted);
        const Ledger ledger = source == ListSources::Planned ? Ledger::Planned : Ledger::Done;
        // The table holds just the row written by this pass, and its highest id finds that row
        // without help from the window.
        const qint64 id = db().scalar({QStringLiteral("SELECT MAX(id) FROM %1")
                                           .arg(source == ListSources::Planned ? QStringLiteral("zaplanowane")
                                                                               : QStringLiteral("transakcje"))})
                              .toLongLong();
        const std::optional<StoredEntry> entry = QueryEntry(db(), ledger, id);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->kind, 1);
        EXPECT_DOUBLE_EQ(entry->income, 2500.75);
        EXPECT_DOUBLE_EQ(entry->expense, 0);
        EXPECT_EQ(entry->date, QDate(2004, 5, 20));
        // The text was typed without trailing blanks; the save puts two behind it.
        EXPECT_EQ(entry->description, QStringLiteral("O'Neill's \"pay\"  "));
        EXPECT_EQ(entry->accountId, bank);
        EXPECT_EQ(entry->categoryCode, QStringLiteral("a"));
        EXPECT_EQ(entry->counterpartyId, shop);
        // The three refreshes come in this order for a planned entry as well as for a done one.
        EXPECT_EQ(mainWindow.calls, (QStringList{"OdswiezMain", "OdswiezMainZaplanowane", "StanKont"}));
        UnloadForm(FormNames::frmEdycjaTransakcji);
    }
}

TEST_F(EntryEditorTest, ResavingAnUnchangedEntryAddsOneTrailingBlank)
{
    const qint64 id =
        addEntry("transakcje", QDate(2004, 6, 2), 2, 30, bank, QStringLiteral("a"), 0, QStringLiteral("It's  "));
    // The second pass opens what the first one stored. Two blanks become three and then four,
    // because the box shows the stored blanks and each save adds one. A save without changes is
    // therefore still a change of the row.
    for (const char* expected : {"It's   ", "It's    "}) {
        openStored(ListSources::Done, id, EditRecordTypes::Expense);
        responder.answers = {2};
        load()->cmdOk_Click();
        EXPECT_EQ(QueryEntry(db(), Ledger::Done, id)->description, QString::fromLatin1(expected));
        UnloadForm(FormNames::frmEdycjaTransakcji);
    }
}

TEST_F(EntryEditorTest, RealiseReplacesThePlannedEntryAndStaysARealise)
{
    const qint64 planned =
        addEntry("zaplanowane", QDate(2004, 6, 1), 2, 20, bank, QStringLiteral("a"), shop, QStringLiteral("Gas"));
    openStored(ListSources::Planned, planned, EditRecordTypes::Expense);
    frmEdycjaTransakcji* window = load();
    // The date is moved from 1 June to 3 June so that the question and the stored row can show
    // which of the two is used.
    window->dtpData->setDate(QDate(2004, 6, 3));
    responder.answers = {2};
    window->cmdRealizuj_Click();
    // Pressing the button switches the hand-over from Planned to Realise, and the mode is not
    // switched back afterwards.
    EXPECT_EQ(HandOver.Editor.ListSource, ListSources::Realise);
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].text, title(28) + u' '
                                              + FormatDateWithPattern(QDate(2004, 6, 3), Env.pubFormatDaty_ddpmmmmpyy)
                                              + QStringLiteral(" ?"));
    EXPECT_EQ(count("zaplanowane"), 0);
    const qint64 done = db().scalar("SELECT id FROM transakcje").toLongLong();
    const std::optional<StoredEntry> entry = QueryEntry(db(), Ledger::Done, done);
    ASSERT_TRUE(entry);
    // The planned text Gas had no trailing blanks, so the done entry gets two, as a newly typed
    // text does.
    EXPECT_EQ(entry->description, QStringLiteral("Gas  "));
    EXPECT_EQ(entry->date, QDate(2004, 6, 3));
    EXPECT_EQ(entry->counterpartyId, shop);
    EXPECT_EQ(mainWindow.calls, (QStringList{"OdswiezMain", "OdswiezMainZaplanowane", "StanKont"}));
    UnloadForm(FormNames::frmEdycjaTransakcji);
    EXPECT_EQ(HandOver.Editor.ListSource, ListSources::Realise);  // the opener reads it afterwards
}

TEST_F(EntryEditorTest, OpenedToRealiseOkRealisesAfterTheDatedQuestion)
{
    const qint64 planned = addEntry("zaplanowane", QDate(2004, 6, 1), 1, 20, bank, QStringLiteral("a"));
    // When the opener asks for a realise, OK does what the Realise button does: it asks the
    // question with the date in it, then moves the entry. One Yes is enough, since an income
    // raises no overdraft question.
    openStored(ListSources::Realise, planned, EditRecordTypes::Income);
    responder.answers = {2};
    load()->cmdOk_Click();
    EXPECT_TRUE(responder.messages[0].text.startsWith(title(28)));
    EXPECT_EQ(count("zaplanowane"), 0);
    EXPECT_EQ(count("transakcje"), 1);
}

// A realise whose insert the file refuses keeps the planned entry: the user
// is told, and the window stays open with everything entered.
TEST_F(EntryEditorTest, RealiseThatFailsKeepsThePlannedEntryAndTheWindow)
{
    const qint64 planned = addEntry("zaplanowane", QDate(2004, 6, 1), 2, 20, bank, QStringLiteral("a"));
    // The trigger refuses the done row, so the planned row may go only if the two statements are
    // not treated as one change.
    ASSERT_TRUE(db().executeScript(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON transakcje BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    openStored(ListSources::Planned, planned, EditRecordTypes::Expense);
    frmEdycjaTransakcji* window = load();
    window->txtOpis->setText(QStringLiteral("Changed"));
    responder.answers = {2};
    window->cmdRealizuj_Click();
    // The confirmation comes first and the failure second. The expense of 20 is well within Bank's
    // 150, so no overdraft question stands between them.
    EXPECT_EQ(messageTitles(), (QStringList{title(30), title(62)}));
    EXPECT_EQ(count("zaplanowane"), 1);
    EXPECT_EQ(count("transakcje"), 0);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->txtOpis->text(), QStringLiteral("Changed"));
    // The mode stays Realise after the failure, so OK in the still open window would try the
    // realise again instead of saving a planned entry.
    EXPECT_EQ(HandOver.Editor.ListSource, ListSources::Realise);
    EXPECT_TRUE(mainWindow.calls.isEmpty());
}

TEST_F(EntryEditorTest, ANewEntryTheFileRefusesIsReportedAndNothingRefreshes)
{
    ASSERT_TRUE(db().executeScript(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE INSERT ON zaplanowane BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    openNew(ListSources::Planned, EditRecordTypes::Expense);
    frmEdycjaTransakcji* window = load();
    fill(window, QStringLiteral("10.00"), bank, QStringLiteral("a"));
    window->cmdOk_Click();
    // A new entry has no edit confirmation, so the refusal is the one message shown.
    EXPECT_EQ(messageTitles(), QStringList{title(62)});
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(mainWindow.calls.isEmpty());
}

// Once the program has said that the data file is damaged (a list met a
// page it cannot read), a save the file then refuses says so again and
// sends the user to Devededu's repair, as the first message did: a user
// who closed that message learns why the entry was not saved.
TEST_F(EntryEditorTest, ASaveRefusedAfterTheDamageWasToldSaysTheFileIsDamagedAndHowItIsRepaired)
{
    {
        // The inner block ends the transaction before the file is closed further down. Four
        // hundred rows with long texts spread the table over several leaf pages, which the damage
        // below needs.
        Transaction transfers(db());
        for (int i = 0; i < 400; ++i)
            addTransfer("wewnetrzne", QDate(2004, 1, 1).addDays(i), 1 + i, cash, bank,
                        QStringLiteral("a transfer of a long list ") + QString(60, u'x'));
        ASSERT_TRUE(transfers.commit());
    }
    const std::vector<qint64> leaves = TreePages(DataFilePath(), QStringLiteral("wewnetrzne"), QStringLiteral("leaf"));
    // With at least three leaves the middle one is neither the first nor the last.
    ASSERT_GT(leaves.size(), 2u);
    openNew(ListSources::Done, EditRecordTypes::Expense);
    frmEdycjaTransakcji* window = load();
    // The account is picked while the file is still whole. Reading its balance sums the transfers,
    // so a later pick would meet the broken page before the test wants it to.
    fill(window, QStringLiteral("10.00"), bank, QStringLiteral("a"));
    // The page is changed with the file closed, so the new connection has to read it from disk
    // instead of using a page it already holds in memory.
    CloseDatabase();
    ZeroPage(DataFilePath(), leaves[leaves.size() / 2]);
    ASSERT_TRUE(ConnectDatabase());
    // The table itself, past the indexes that hold its columns too.
    EXPECT_FALSE(db().query("SELECT sum(length(opis)) FROM wewnetrzne NOT INDEXED").ok());
    // The failed read itself puts up the damage message, before anything is saved.
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].text, DataFileDamagedText());

    QCoreApplication::processEvents();  // the program waits for the user's next step
    window->cmdOk_Click();
    ASSERT_EQ(responder.messages.size(), 2u);
    EXPECT_EQ(responder.messages[1].title, title(62));
    // The refusal starts with its ordinary text 61 and adds the damage paragraph after an empty
    // line.
    EXPECT_EQ(responder.messages[1].text, title(61) + QStringLiteral("\n\n") + DataFileDamagedText());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(mainWindow.calls.isEmpty());
}

// A save that itself meets the damage (the table's page the new entry goes
// to cannot be read): the message of the damage tells why and how the file
// is repaired, and the refusal that follows it says only that the entry was
// not saved, so the user reads the paragraph once.
TEST_F(EntryEditorTest, ASaveThatMeetsTheDamageTellsOfItOnce)
{
    {
        Transaction entries(db());
        for (int i = 0; i < 400; ++i)
            addEntry("transakcje", QDate(2004, 1, 1).addDays(i), 2, 1 + i, cash, QStringLiteral("a"), 0,
                     QStringLiteral("an entry of a long list ") + QString(60, u'x'));
        ASSERT_TRUE(entries.commit());
    }
    const std::vector<qint64> leaves = TreePages(DataFilePath(), QStringLiteral("transakcje"), QStringLiteral("leaf"));
    ASSERT_GT(leaves.size(), 2u);
    openNew(ListSources::Done, EditRecordTypes::Expense);
    frmEdycjaTransakcji* window = load();
    fill(window, QStringLiteral("10.00"), bank, QStringLiteral("a"));
    CloseDatabase();
    // A new row takes the highest id and so belongs at the end of the table, which makes the last
    // leaf the page the insert has to read.
    ZeroPage(DataFilePath(), leaves.back());
    ASSERT_TRUE(ConnectDatabase());
    // Connecting and the steps before it have not met the broken page, so the messages counted
    // below come from the save.
    ASSERT_TRUE(responder.messages.empty());

    QTest::keyClick(window->txtKwota, Qt::Key_Return);
    ASSERT_EQ(responder.messages.size(), 2u);
    EXPECT_EQ(responder.messages[0].text, DataFileDamagedText());
    EXPECT_EQ(responder.messages[1].title, title(62));
    // The second message is text 61 alone, because the paragraph about the damage was shown a
    // moment earlier in the same step.
    EXPECT_EQ(responder.messages[1].text, title(61));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(mainWindow.calls.isEmpty());

    // A later save, in a step of its own, is told why again.
    QCoreApplication::processEvents();
    QTest::keyClick(window->txtKwota, Qt::Key_Return);
    // Just one message is added this time: the refusal carries the damage paragraph itself, with
    // no separate damage message before it.
    ASSERT_EQ(responder.messages.size(), 3u);
    EXPECT_EQ(responder.messages[2].text, title(61) + QStringLiteral("\n\n") + DataFileDamagedText());
}

// ---- The keyboard -----------------------------------------------------------------

// Ctrl+A and an amount typed over it replace the amount, as in any text box:
// the overdraft question shows the shortfall of the amount typed (over an
// empty cash account, the amount itself) and the amount typed is stored.
TEST_F(EntryEditorTest, AnAmountTypedOverTheWholeSelectedAmountReplacesIt)
{
    // The account has a balance of 0 and no limit, so any expense raises the question and its
    // shortfall equals the amount entered.
    const qint64 empty = addAccount(QStringLiteral("Empty"), 1, 0, 0, 0, QDate(2004, 1, 1));
    for (const QLocale& locale : pointAndCommaLocales) {
        SCOPED_TRACE(locale.name().toStdString());
        ScopedLocale scoped(locale);
        // Emptying the table returns the balance to 0 for each locale. With the previous 9.50
        // still stored, the shortfall would be 19.00.
        db().execute("DELETE FROM transakcje");
        responder.clear();
        openNew(ListSources::Done, EditRecordTypes::Expense);
        frmEdycjaTransakcji* window = load();
        fill(window, QStringLiteral("0"), empty, QStringLiteral("a"));
        window->txtKwota->setFocus();
        // The keys are typed with the locale's own decimal separator, so both forms of the amount
        // pass through the box's handling of keys.
        QTest::keyClicks(window->txtKwota, inLocale("8,50"));
        EXPECT_EQ(window->txtKwota->text(), inLocale("8,50"));
        QTest::keyClick(window->txtKwota, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(window->txtKwota, inLocale("9,50"));
        EXPECT_EQ(window->txtKwota->text(), inLocale("9,50"));

        // Yes to the overdraft question lets the entry be written, so the stored amount can be
        // checked along with the one shown.
        responder.answers = {2};
        QTest::keyClick(window->txtKwota, Qt::Key_Return);
        ASSERT_EQ(messageTitles(), QStringList{title(47)});
        // The blank before the amount and the comma after it pin the whole figure, so a longer
        // number ending in the same digits does not match.
        EXPECT_TRUE(responder.messages[0].text.contains(u' ' + FormatCurrencyValue(9.5) + u','))
            << responder.messages[0].text.toStdString();
        ASSERT_EQ(count("transakcje"), 1);
        EXPECT_DOUBLE_EQ(db().scalar("SELECT wydatek FROM transakcje").toDouble(), 9.5);
        EXPECT_EQ(window->result(), QDialog::Accepted);
        UnloadForm(FormNames::frmEdycjaTransakcji);
    }
}

TEST_F(EntryEditorTest, EnterPressesOkAndEscCancels)
{
    openNew(ListSources::Done, EditRecordTypes::Expense);
    frmEdycjaTransakcji* window = load();
    fill(window, QStringLiteral("10.00"), bank, QStringLiteral("a"));
    // Esc is tried from the description and from the amount box, since a text box could keep the
    // key for itself.
    for (QWidget* box : {static_cast<QWidget*>(window->txtOpis), static_cast<QWidget*>(window->txtKwota)}) {
        QTest::keyClick(box, Qt::Key_Escape);
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(count("transakcje"), 0);
        // The cancelled window is shown again without being unloaded. It still holds the amount,
        // account and category filled in above, which the Return below then saves.
        window->show();
    }
    QTest::keyClick(window->txtOpis, Qt::Key_Return);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_EQ(count("transakcje"), 1);
}

}  // namespace
}  // namespace brivna::test
