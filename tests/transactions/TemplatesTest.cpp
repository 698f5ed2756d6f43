// The templates: the lists' rows (kind, vanished rows, search, order), the
// lists in manage and pick mode, the two dialogs' checks and pickers, and a
// template picked into each editor.

#include "core/state/Captions.h"
#include "core/ui/FormNames.h"
#include "tests/support/Failures.h"
#include "tests/transactions/EditorFixture.h"
#include "transactions/TemplateQueries.h"
#include "transactions/frmEdycjaSzablonuWewnetrznego.h"
#include "transactions/frmEdycjaSzablonuZewnetrznego.h"
#include "transactions/frmEdycjaTransakcji.h"
#include "transactions/frmEdycjaTransakcjiWewnetrznej.h"
#include "transactions/frmSzablonyWewnetrzne.h"
#include "transactions/frmSzablonyZewnetrzne.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace brivna::test {
namespace {

// Fills a data file with two accounts, three categories and a counterparty, and runs the real
// template lists and dialogs on it. The account and category browsers stay scripted. Tests talk to
// the windows through HandOver, which has to be set before a form is loaded, and read the outcome
// from the tables, the list items and the responder's records.
class TemplatesTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // The balances matter later: the bank holds 500 and the wallet 20, so a payment of 25.00
        // or 30.00 overdraws only the wallet. The kinds, 2 and 1, are checked as well.
        bank = addAccount(QStringLiteral("Bank"), 2, 500, 0, 0, QDate(2004, 1, 1));
        wallet = addAccount(QStringLiteral("Wallet"), 1, 20, 0, 0, QDate(2004, 1, 1));
        // Code "a" exists under both kinds, so a category is found by kind and code together. "ab"
        // is a child of "a" of kind 2, which makes its caption "Bread (Food)".
        addCategory(1, QStringLiteral("a"), QStringLiteral("Salary"));
        addCategory(2, QStringLiteral("a"), QStringLiteral("Food"));
        addCategory(2, QStringLiteral("ab"), QStringLiteral("Bread"));
        shop = addCounterparty(QStringLiteral("Corner shop"));
        HandOver.Period.WorkingDate = QDate(2004, 5, 14);
        // The real lists and dialogs, over the stand-ins of the fixture.
        RegisterForm(FormNames::frmSzablonyZewnetrzne, [] { return new frmSzablonyZewnetrzne; });
        RegisterForm(FormNames::frmSzablonyWewnetrzne, [] { return new frmSzablonyWewnetrzne; });
    }

    qint64 addTemplate(int kind, const QString& name, qint64 account, const QString& category, qint64 counterparty,
                       const QString& description)
    {
        // Returns the id of the new row. A counterparty of 0 means none, and ids or codes without
        // a row are accepted, which the tests use to make templates whose account or category is
        // gone.
        return InsertExternalTemplate(db(), {kind, name, account, category, counterparty, description});
    }
    qint64 addTransferTemplate(const QString& name, qint64 from, qint64 to, const QString& description)
    {
        return InsertInternalTemplate(db(), {name, from, to, description});
    }
    static QStringList names(const QTreeWidget* list)
    {
        // Reads the first column in the order the items stand in the widget, so a comparison
        // checks sorting as well as content.
        QStringList result;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            result << list->topLevelItem(i)->text(0);
        return result;
    }
    template <typename Window>
    void playDialog(const QString& name, std::function<void(Window&)> play)
    {
        // Only stores the play; it runs when the code under test shows the form. The cast is
        // unchecked, so Window must be the class registered under this name. The play has to close
        // the dialog through its own handlers, because the dialog's result is what the caller gets
        // back.
        responder.plays[name] = [play](QDialog* d) {
            play(*static_cast<Window*>(d));
            return d->result();
        };
    }

    // Row ids filled in by SetUp; 0 stands for no record.
    qint64 bank = 0, wallet = 0, shop = 0;
};

// ---- Rows ---------------------------------------------------------------------------

TEST_F(TemplatesTest, ListedByKindWhileTheirRowsExistInNameOrder)
{
    addTemplate(2, QStringLiteral("Zakupy"), bank, QStringLiteral("ab"), shop, QStringLiteral("weekly"));
    addTemplate(2, QStringLiteral("ćma"), wallet, QStringLiteral("a"), 0, QString());
    addTemplate(2, QStringLiteral("Apteka"), wallet, QStringLiteral("a"), 0, QString());
    addTemplate(1, QStringLiteral("Pay"), bank, QStringLiteral("a"), 0, QString());
    // No account has the id 999 and no category the code "zz", so this template and the next one
    // must drop out of the list, leaving three of the five expense templates.
    addTemplate(2, QStringLiteral("Gone account"), 999, QStringLiteral("a"), 0, QString());
    addTemplate(2, QStringLiteral("Income category"), bank, QStringLiteral("zz"), 0, QString());
    const auto rows = QueryExternalTemplates(db(), 2, QString());
    QStringList listed;
    for (const auto& row : rows)
        listed << row.name;
    // The order follows the Polish alphabet and ignores case. By character codes "ćma" would come
    // after "Zakupy", since ć lies beyond all the ASCII letters.
    EXPECT_EQ(listed, (QStringList{QStringLiteral("Apteka"), QStringLiteral("ćma"), QStringLiteral("Zakupy")}));
    EXPECT_EQ(rows.back().counterpartyShortName, QStringLiteral("Corner shop"));
    // A missing counterparty does not hide a template as a missing account or category does:
    // Apteka has none and is listed with an empty name.
    EXPECT_EQ(rows.front().counterpartyShortName, QString());
    EXPECT_EQ(QueryExternalTemplates(db(), 1, QString()).size(), 1u);

    addTransferTemplate(QStringLiteral("Savings"), bank, wallet, QString());
    addTransferTemplate(QStringLiteral("Gone"), bank, 999, QString());
    ASSERT_EQ(QueryInternalTemplates(db(), QString()).size(), 1u);
    // The kind belongs to the destination account, here the wallet with kind 1; the source, the
    // bank, has kind 2.
    EXPECT_EQ(QueryInternalTemplates(db(), QString()).front().destinationKind, 1);
}

TEST_F(TemplatesTest, ListsThatFailPartWayAreEmpty)
{
    for (const char* name : {"One", "Two"}) {
        addTemplate(2, QString::fromLatin1(name), bank, QStringLiteral("a"), 0, QString());
        addTransferTemplate(QString::fromLatin1(name), bank, wallet, QString());
    }
    // Shows that both lists are complete before the failure is set up, so that the empty results
    // below can come only from it.
    ASSERT_EQ(QueryExternalTemplates(db(), 2, QString()).size(), 2u);
    ASSERT_EQ(QueryInternalTemplates(db(), QString()).size(), 2u);
    // Each list has two rows and reading breaks after one. A query that kept what it had read so
    // far would return a single template, which would look like a complete list. The object must
    // stay alive during both queries.
    const test::FailAfterRows failing(db(), 1);
    EXPECT_TRUE(QueryExternalTemplates(db(), 2, QString()).empty());
    EXPECT_TRUE(QueryInternalTemplates(db(), QString()).empty());
}

TEST_F(TemplatesTest, SearchIsABoundPatternOverEveryNamedColumnIgnoringCase)
{
    addTemplate(2, QStringLiteral("Bread"), bank, QStringLiteral("a"), 0, QString());
    addTemplate(2, QStringLiteral("Rent"), wallet, QStringLiteral("ab"), shop, QStringLiteral("100% paid"));
    addTemplate(2, QStringLiteral("Łódź trip"), bank, QStringLiteral("a"), 0, QStringLiteral("it's"));
    struct Case {
        const char* search;
        QStringList found;
    };
    // Each search runs over the same three templates. "bread" finds two: one by its own name and
    // Rent through its category "ab", which is called Bread. Blanks alone count as no search and
    // list everything. Used as a raw wildcard, "%" would find all three instead of the one whose
    // description contains it.
    const Case cases[] = {
        {"   ", {"Bread", "Łódź trip", "Rent"}},  // Ł sorts with L
        {"CORNER", {"Rent"}},                     // counterparty
        {"wallet", {"Rent"}},                     // account
        {"bread", {"Bread", "Rent"}},             // name, category
        {"łÓDŹ", {"Łódź trip"}},                  // Polish letters fold too
        {"%", {"Rent"}},                          // a literal percent sign
        {"it's", {"Łódź trip"}},                  // an apostrophe is just a letter
        {"x' OR '1'='1", {}},
    };
    for (const Case& c : cases) {
        QStringList found;
        for (const auto& row : QueryExternalTemplates(db(), 2, QString::fromUtf8(c.search)))
            found << row.name;
        // Joined into one string, so that order and number are compared together and a failure
        // prints readable names next to the search text.
        EXPECT_EQ(found.join(u'|').toStdString(), c.found.join(u'|').toStdString()) << c.search;
    }
    addTransferTemplate(QStringLiteral("Savings"), bank, wallet, QStringLiteral("monthly"));
    EXPECT_EQ(QueryInternalTemplates(db(), QStringLiteral("WALL")).size(), 1u);
    // As a wildcard "_" stands for any single character and would find Savings; taken literally it
    // finds nothing.
    EXPECT_EQ(QueryInternalTemplates(db(), QStringLiteral("_")).size(), 0u);
}

// ---- The lists ----------------------------------------------------------------------

TEST_F(TemplatesTest, PickModeReturnsTheChosenIdAndClosingChoosesNothing)
{
    addTemplate(2, QStringLiteral("A"), bank, QStringLiteral("a"), 0, QString());
    const qint64 b = addTemplate(2, QStringLiteral("B"), bank, QStringLiteral("a"), 0, QString());
    // The mode and the kind are the list's input, so they are set before it is loaded. FormAs does
    // not show the window, which is why the test calls Form_Activate itself to fill the list.
    HandOver.Browser.TemplateListMode = TemplateListModes::Pick;
    HandOver.Picked.CurrentTemplate.Kind = 2;
    auto* list = FormAs<frmSzablonyZewnetrzne>(FormNames::frmSzablonyZewnetrzne);
    list->Form_Activate();
    EXPECT_FALSE(list->cmdWybierz->isHidden());
    EXPECT_EQ(list->windowTitle(), text(QStringLiteral("frmSzablonyZewnetrzne18")));
    EXPECT_EQ(names(list->lvwSzablonyTransakcji), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    list->lvwSzablonyTransakcji->setCurrentItem(list->lvwSzablonyTransakcji->topLevelItem(1));
    list->cmdWybierz_Click();
    EXPECT_EQ(list->result(), QDialog::Accepted);
    EXPECT_EQ(HandOver.Picked.CurrentTemplate.Id, b);
    // The index handed over counts from 1: the item at position 1 in the widget gives 2.
    EXPECT_EQ(HandOver.Picked.CurrentTemplate.ListIndex, 2);
    UnloadForm(FormNames::frmSzablonyZewnetrzne);

    // Esc or the close box after a Delete left an id behind: nothing chosen.
    list = FormAs<frmSzablonyZewnetrzne>(FormNames::frmSzablonyZewnetrzne);
    list->Form_Activate();
    // Set after activation, so only the reject below can turn it back to 0. Otherwise the opener
    // would take the leftover id for a choice.
    HandOver.Picked.CurrentTemplate.Id = b;
    list->reject();
    EXPECT_EQ(HandOver.Picked.CurrentTemplate.Id, 0);
}

TEST_F(TemplatesTest, AnEmptyListIgnoresEditDeleteAndChooseButOffersNew)
{
    HandOver.Browser.TemplateListMode = TemplateListModes::Manage;
    HandOver.Picked.CurrentTemplate.Kind = 1;
    auto* list = FormAs<frmSzablonyZewnetrzne>(FormNames::frmSzablonyZewnetrzne);
    list->Form_Activate();
    EXPECT_TRUE(list->cmdWybierz->isHidden());
    EXPECT_EQ(list->windowTitle(), text(QStringLiteral("frmSzablonyZewnetrzne16")));
    // The handlers are called directly, with no row to act on. Each must return before it opens a
    // dialog or asks a question, hence the two empty records below.
    list->cmdEdytuj_Click();
    list->cmdKasuj_Click();
    list->lvwSzablonyTransakcji_DblClick();
    EXPECT_TRUE(responder.shown.empty());
    EXPECT_TRUE(responder.messages.empty());
    // Leftovers from earlier work. New has to clear them before its dialog opens, or the dialog
    // would start with a foreign account, category and counterparty, or edit template 5 instead of
    // adding one.
    HandOver.Picked.CurrentAccount.Id = bank;
    HandOver.Picked.CurrentCounterparty.Id = shop;
    HandOver.Picked.CurrentCategory.Code = QStringLiteral("a");
    HandOver.Picked.CurrentTemplate.Id = 5;
    list->cmdNowySzablon_Click();
    ASSERT_EQ(responder.shown, std::vector<QString>{FormNames::frmEdycjaSzablonuZewnetrznego});
    // The recorded copy shows the hand-over at the moment the dialog was shown, whatever happened
    // to the live one afterwards.
    const PickedRecords& atNew = responder.handOvers.back().Picked;
    EXPECT_EQ(atNew.CurrentTemplate.Id, 0);
    EXPECT_EQ(atNew.CurrentAccount.Id, 0);
    EXPECT_EQ(atNew.CurrentCounterparty.Id, 0);
    EXPECT_TRUE(atNew.CurrentCategory.Code.isEmpty());
}

TEST_F(TemplatesTest, DeleteAsksWithTheNameAndNoKeepsTheTemplate)
{
    addTemplate(2, QStringLiteral("Milk"), bank, QStringLiteral("a"), 0, QString());
    HandOver.Picked.CurrentTemplate.Kind = 2;
    auto* list = FormAs<frmSzablonyZewnetrzne>(FormNames::frmSzablonyZewnetrzne);
    list->Form_Activate();
    // No answer is scripted, so the responder falls back to No. No row is selected by the test
    // either: activation has already made the first one current.
    list->cmdKasuj_Click();  // No
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].text,
              text(QStringLiteral("frmSzablonyZewnetrzne20")) + QStringLiteral(" \"Milk\" ?"));
    EXPECT_EQ(responder.messages[0].buttons, 2);
    EXPECT_EQ(count("szablony"), 1);
    // Answer 2 confirms the question. The row must then vanish from both the table and the widget,
    // which shows that the list is refilled after a delete.
    responder.answers = {2};
    list->cmdKasuj_Click();
    EXPECT_EQ(count("szablony"), 0);
    EXPECT_EQ(list->lvwSzablonyTransakcji->topLevelItemCount(), 0);
}

// A delete that the data file refuses says so, in both lists, and the
// template stays listed.
TEST_F(TemplatesTest, ADeleteTheDataFileRefusesSaysSoAndTheTemplateStays)
{
    addTemplate(2, QStringLiteral("Milk"), bank, QStringLiteral("a"), 0, QString());
    addTransferTemplate(QStringLiteral("Savings"), bank, wallet, QString());
    HandOver.Picked.CurrentTemplate.Kind = 2;
    const struct {
        const char* list;
        const char* table;
    } cases[] = {{"frmSzablonyZewnetrzne", "szablony"}, {"frmSzablonyWewnetrzne", "szablonywewnetrzne"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        // The trigger aborts each delete on this table but leaves reading alone, so the list can
        // still be filled and the refusal comes only when the row is to be removed.
        ASSERT_TRUE(db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON %1 "
                                                "BEGIN SELECT RAISE(ABORT, 'no'); END")
                                     .arg(QLatin1String(c.table))));
        // TemplateListWindow is the common base of both lists, so one loop body can drive either
        // of them.
        auto* list = FormAs<TemplateListWindow>(QLatin1String(c.list));
        list->Form_Activate();
        list->lvwSzablonyTransakcji->setCurrentItem(list->lvwSzablonyTransakcji->topLevelItem(0));
        // Clearing keeps the first pass's boxes out of the count of two. The single answer goes to
        // the question; the failure box that follows gets the default.
        responder.messages.clear();
        responder.answers = {2};
        list->cmdKasuj_Click();
        ASSERT_EQ(responder.messages.size(), 2u);  // the question, then the failure
        EXPECT_EQ(responder.messages[1].text, text(QStringLiteral("OgolneBladUsuwania")));
        EXPECT_EQ(count(c.table), 1);
        EXPECT_EQ(list->lvwSzablonyTransakcji->topLevelItemCount(), 1);
        UnloadForm(QLatin1String(c.list));
        // Both passes use the same trigger name, so it must be gone before the next one creates it
        // again.
        ASSERT_TRUE(db().execute("DROP TRIGGER refuse"));
    }
}

TEST_F(TemplatesTest, EditReselectsThePositionEvenWhenTheNameMoves)
{
    addTemplate(2, QStringLiteral("A"), bank, QStringLiteral("a"), 0, QString());
    const qint64 b = addTemplate(2, QStringLiteral("B"), bank, QStringLiteral("a"), 0, QString());
    addTemplate(2, QStringLiteral("C"), bank, QStringLiteral("a"), 0, QString());
    HandOver.Picked.CurrentTemplate.Kind = 2;
    auto* list = FormAs<frmSzablonyZewnetrzne>(FormNames::frmSzablonyZewnetrzne);
    list->Form_Activate();
    // B at position 1 is opened and renamed to Z, which moves it to position 2. The selection
    // stays at position 1, where C now stands, so it does not follow the edited template.
    list->lvwSzablonyTransakcji->setCurrentItem(list->lvwSzablonyTransakcji->topLevelItem(1));
    playDialog<frmEdycjaSzablonuZewnetrznego>(FormNames::frmEdycjaSzablonuZewnetrznego,
                                              [](frmEdycjaSzablonuZewnetrznego& d) {
        d.txtNazwa->setText(QStringLiteral("Z"));
        d.cmdOk_Click();
    });
    list->cmdEdytuj_Click();
    // Taken when the dialog was shown, so it proves that Edit passed on the selected row's id.
    EXPECT_EQ(responder.handOvers.back().Picked.CurrentTemplate.Id, b);
    EXPECT_EQ(names(list->lvwSzablonyTransakcji),
              (QStringList{QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("Z")}));
    EXPECT_EQ(list->lvwSzablonyTransakcji->currentItem()->text(0), QStringLiteral("C"));
    EXPECT_EQ(list->result(), 0) << "Edit returns to the list in pick mode too";
}

TEST_F(TemplatesTest, RightClickOnARowSelectsItAndOffersItsCommands)
{
    addTemplate(2, QStringLiteral("A"), bank, QStringLiteral("a"), 0, QString());
    addTemplate(2, QStringLiteral("B"), bank, QStringLiteral("a"), 0, QString());
    HandOver.Picked.CurrentTemplate.Kind = 2;
    auto* list = FormAs<frmSzablonyZewnetrzne>(FormNames::frmSzablonyZewnetrzne);
    list->resize(list->size());
    list->Form_Activate();
    QTreeWidget* rows = list->lvwSzablonyTransakcji;
    rows->resize(rows->size());
    // The window has not been shown, so the layout is done by hand; visualItemRect needs it to
    // give the rows' places.
    rows->doItemsLayout();
    // Two pixels above the lower edge of the viewport, well below the two rows, so no item lies
    // under the point.
    list->lvwSzablonyTransakcji_ContextMenu(QPoint(5, rows->viewport()->height() - 2));
    EXPECT_TRUE(responder.menus.empty()) << "no menu over empty space";
    // The menu choice is scripted by its caption and the answer confirms the question that Delete
    // asks. Both must be in place before the click, because the handler runs through menu,
    // question and delete in one call.
    responder.menuChoices = {text(QStringLiteral("frmSzablonyZewnetrzne14"))};  // Delete
    responder.answers = {2};
    const QRect second = rows->visualItemRect(rows->topLevelItem(1));
    list->lvwSzablonyTransakcji_ContextMenu(second.center());
    EXPECT_EQ(responder.menus.size(), 1u);
    ASSERT_EQ(responder.messages.size(), 1u);
    // Activation leaves A, the first row, current. The question names B only if the right click
    // moved the selection before the command ran.
    EXPECT_TRUE(responder.messages[0].text.contains(QStringLiteral("\"B\"")));
    EXPECT_EQ(names(rows), QStringList{QStringLiteral("A")});
}

// ---- The dialogs --------------------------------------------------------------------

TEST_F(TemplatesTest, IncomeExpenseDialogChecksInOrderAndStoresTheNameAsTyped)
{
    // Id 0 asks for a new template and the 2 is its kind. The category kind is set too, because
    // playCategoryPick fills in only code, name and parent.
    HandOver.Picked.CurrentTemplate = {0, {}, 2, 0};
    HandOver.Picked.CurrentCategory.Kind = 2;
    auto* d = FormAs<frmEdycjaSzablonuZewnetrznego>(FormNames::frmEdycjaSzablonuZewnetrznego);
    EXPECT_TRUE(Flags.EditorOpen);
    EXPECT_EQ(d->windowTitle(), text(QStringLiteral("frmEdycjaSzablonuZewnetrznego20")));
    EXPECT_EQ(d->fraKonto->title(), text(QStringLiteral("frmEdycjaSzablonuZewnetrznego22")));
    // Every OK stops at the first thing missing, so each round supplies one more: a blank name
    // gives title 15, a name without an account 17, and an account without a category 19.
    d->txtNazwa->setText(QStringLiteral("   "));
    d->cmdOk_Click();
    d->txtNazwa->setText(QStringLiteral(" Milk "));
    d->cmdOk_Click();
    playAccountPick(pickedAccount(bank));
    d->cmdKonto_Click();
    d->cmdOk_Click();
    EXPECT_EQ(messageTitles(), texts(QStringLiteral("frmEdycjaSzablonuZewnetrznego"), {15, 17, 19}));
    playCategoryPick(QStringLiteral("ab"), QStringLiteral("Bread"));
    d->cmdKategoria_Click();
    EXPECT_EQ(d->lblKategoria->text(), QStringLiteral("Bread (Food)"));
    d->cmdOk_Click();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    const auto rows = QueryExternalTemplates(db(), 2, QString());
    ASSERT_EQ(rows.size(), 1u);
    // A name of blanks alone is refused, but blanks around a real name are stored untrimmed.
    EXPECT_EQ(rows[0].name, QStringLiteral(" Milk "));
    EXPECT_EQ(rows[0].counterpartyShortName, QString());
    UnloadForm(FormNames::frmEdycjaSzablonuZewnetrznego);
    // The flag is raised by loading the dialog and must fall when it is unloaded, not already when
    // OK accepts it.
    EXPECT_FALSE(Flags.EditorOpen);
}

TEST_F(TemplatesTest, EditingAnExpenseTemplateKeepsItsKindAndLoadsTheRecords)
{
    const qint64 id = addTemplate(2, QStringLiteral("Milk"), bank, QStringLiteral("ab"), shop, QStringLiteral("daily"));
    HandOver.Picked.CurrentTemplate = {id, {}, 1, 0};  // even a wrong kind from the list keeps the row's kind
    auto* d = FormAs<frmEdycjaSzablonuZewnetrznego>(FormNames::frmEdycjaSzablonuZewnetrznego);
    EXPECT_EQ(d->windowTitle(), text(QStringLiteral("frmEdycjaSzablonuZewnetrznego21")));
    EXPECT_EQ(d->txtNazwa->text(), QStringLiteral("Milk"));
    EXPECT_EQ(d->lblKonto->text(), QStringLiteral("Bank"));
    EXPECT_EQ(d->lblKontrahent->text(), QStringLiteral("Corner shop"));
    // This dialog keeps its records in the shared HandOver, so loading a template has to write all
    // three there; OK then saves from them.
    EXPECT_EQ(HandOver.Picked.CurrentAccount.Id, bank);
    EXPECT_EQ(HandOver.Picked.CurrentCategory.Code, QStringLiteral("ab"));
    EXPECT_EQ(HandOver.Picked.CurrentCounterparty.Id, shop);
    d->txtOpis->setText(QStringLiteral("weekly"));
    d->cmdOk_Click();
    const auto stored = QueryExternalTemplate(db(), id);
    ASSERT_TRUE(stored);
    // The row was stored with kind 2 and the hand-over said 1. The row wins, otherwise saving
    // would turn an expense template into an income one.
    EXPECT_EQ(stored->kind, 2);
    EXPECT_EQ(stored->description, QStringLiteral("weekly"));
    EXPECT_EQ(stored->counterpartyId, shop);
}

TEST_F(TemplatesTest, TransferDialogChecksInOrderAndACancelledPickClearsItsSide)
{
    HandOver.Picked.CurrentTemplate.Id = 0;
    auto* d = FormAs<frmEdycjaSzablonuWewnetrznego>(FormNames::frmEdycjaSzablonuWewnetrznego);
    // Four OKs, four titles: no name 12, no source 14, no destination 16, the same account on both
    // sides 18. The account play stays installed, so the second browser picks the bank again.
    d->cmdOk_Click();
    d->txtNazwa->setText(QStringLiteral("Savings"));
    d->cmdOk_Click();
    playAccountPick(pickedAccount(bank));
    d->cmdZKonta_Click();
    d->cmdOk_Click();
    d->cmdNaKonto_Click();  // the same account
    d->cmdOk_Click();
    EXPECT_EQ(messageTitles(), texts(QStringLiteral("frmEdycjaSzablonuWewnetrznego"), {12, 14, 16, 18}));
    EXPECT_EQ(count("szablonywewnetrzne"), 0);

    // Cancelling the browser leaves that side without an account.
    responder.plays[FormNames::frmPrzegladKont] = [](QDialog* dialog) {
        dialog->reject();
        return dialog->result();
    };
    d->cmdZKonta_Click();
    // The shared account is emptied before the browser opens. The scripted cancel writes nothing,
    // so an account left there would be taken for a new pick.
    EXPECT_EQ(responder.handOvers.back().Picked.CurrentAccount.Id, 0);
    EXPECT_EQ(d->SourceAccount.Id, 0);
    EXPECT_EQ(d->lblZKonta->text(), GetAccountCaption(0, HandOver.Picked.CurrentAccount));
    d->cmdOk_Click();
    // With the source gone, OK stops at the same check as an unfilled source did before, although
    // the destination is still the bank.
    EXPECT_EQ(responder.messages.back().title, text(QStringLiteral("frmEdycjaSzablonuWewnetrznego14")));

    playAccountPick(pickedAccount(wallet));
    d->cmdZKonta_Click();
    d->cmdOk_Click();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    const auto rows = QueryInternalTemplates(db(), QString());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].sourceName, QStringLiteral("Wallet"));
    // The destination was picked before the cancel and never again, so the cancelled pick cleared
    // only the source side.
    EXPECT_EQ(rows[0].destinationName, QStringLiteral("Bank"));
}

TEST_F(TemplatesTest, EditingATransferTemplateNameKeepsBothAccounts)
{
    const qint64 id = addTransferTemplate(QStringLiteral("Savings"), bank, wallet, QStringLiteral("monthly"));
    HandOver.Picked.CurrentTemplate.Id = id;
    // An id that belongs to no account here, so any write to the shared account would show. The
    // transfer dialog keeps its two accounts in fields of its own.
    HandOver.Picked.CurrentAccount.Id = 77;
    auto* d = FormAs<frmEdycjaSzablonuWewnetrznego>(FormNames::frmEdycjaSzablonuWewnetrznego);
    EXPECT_EQ(HandOver.Picked.CurrentAccount.Id, 77) << "the shared account is not touched";
    EXPECT_EQ(d->lblZKonta->text(), QStringLiteral("Bank"));
    d->txtNazwa->setText(QStringLiteral("Pocket money"));
    d->cmdOk_Click();
    const auto stored = QueryInternalTemplate(db(), id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->name, QStringLiteral("Pocket money"));
    EXPECT_EQ(stored->sourceAccountId, bank);
    EXPECT_EQ(stored->destinationAccountId, wallet);
}

TEST_F(TemplatesTest, ADialogThatCannotSaveStaysOpenWithAMessage)
{
    // The insert is refused inside the data file, after all of the dialog's own checks have
    // passed.
    ASSERT_TRUE(
        db().execute("CREATE TRIGGER refuse BEFORE INSERT ON szablonywewnetrzne "
                     "BEGIN SELECT RAISE(ABORT, 'no'); END"));
    HandOver.Picked.CurrentTemplate.Id = 0;
    auto* d = FormAs<frmEdycjaSzablonuWewnetrznego>(FormNames::frmEdycjaSzablonuWewnetrznego);
    d->txtNazwa->setText(QStringLiteral("Savings"));
    // Setting the ids directly skips the browser. The two differ, so the only message expected is
    // the one about the failed save, number 22.
    d->SourceAccount.Id = bank;
    d->DestinationAccount.Id = wallet;
    d->cmdOk_Click();
    EXPECT_NE(d->result(), QDialog::Accepted);
    EXPECT_EQ(messageTitles(), texts(QStringLiteral("frmEdycjaSzablonuWewnetrznego"), {22}));
}

// ---- A template picked into an editor -----------------------------------------------

class TemplatePickTest : public TemplatesTest {
protected:
    frmEdycjaTransakcji& openNewExpense()
    {
        // The editor takes its task from the hand-over while it loads, so all of this comes before
        // FormAs. Record id 0 with type Expense opens it for a new expense.
        HandOver.Editor.ListSource = ListSources::Done;
        HandOver.Editor.EditRecordId = 0;
        HandOver.Editor.EditRecordType = EditRecordTypes::Expense;
        HandOver.Picked.CurrentCategory.Kind = 2;
        return *FormAs<frmEdycjaTransakcji>(FormNames::frmEdycjaTransakcji);
    }
    // The template list chooses the template (id 0: closes without a
    // choice) after working with templates as a user may: a new template
    // through the dialog changes the shared records.
    void playList(const QString& list, qint64 chosen)
    {
        responder.plays[list] = [chosen](QDialog* d) {
            // Everything the editor shares is overwritten with values no test expects, and both
            // flags are changed. The editor must put them back after a cancel, or replace them
            // from the template after a choice.
            HandOver.Picked.CurrentAccount = {};
            HandOver.Picked.CurrentCategory.Code = QStringLiteral("zz");
            HandOver.Picked.CurrentCounterparty = {99, QStringLiteral("other")};
            Flags.EditorOpen = false;
            Flags.OpenBrowser = OpenBrowsers::Counterparties;
            HandOver.Picked.CurrentTemplate.Id = chosen;
            if (chosen)
                d->accept();
            else
                d->reject();
            return d->result();
        };
    }
};

TEST_F(TemplatePickTest, ATemplateFillsDescriptionAndRecordsButNotDateOrAmount)
{
    const qint64 id = addTemplate(2, QStringLiteral("Bread"), wallet, QStringLiteral("ab"), 0, QStringLiteral("rolls"));
    frmEdycjaTransakcji& e = openNewExpense();
    // The template has no counterparty while the editor holds one. Afterwards neither the shop nor
    // the list's 99 may remain, so an empty field in the template also empties the editor's.
    HandOver.Picked.CurrentCounterparty = {shop, QStringLiteral("Corner shop")};
    e.dtpData->setDate(QDate(2004, 5, 2));
    e.txtKwota->setText(QStringLiteral("30.00"));
    playList(FormNames::frmSzablonyZewnetrzne, id);
    e.cmdWybierzSzablon_Click();
    // Recorded before the play ran, so it shows what the editor handed to the list, not what the
    // play wrote.
    const HandOverState& atList = responder.handOvers.back();
    EXPECT_EQ(atList.Picked.CurrentTemplate.Kind, 2);
    EXPECT_EQ(atList.Browser.TemplateListMode, TemplateListModes::Pick);
    EXPECT_EQ(e.txtOpis->text(), QStringLiteral("rolls"));
    EXPECT_EQ(HandOver.Picked.CurrentAccount.Id, wallet);
    EXPECT_EQ(HandOver.Picked.CurrentCategory.Code, QStringLiteral("ab"));
    EXPECT_EQ(HandOver.Picked.CurrentCounterparty.Id, 0);
    EXPECT_EQ(e.lblKontrahent->text(), QString());
    EXPECT_EQ(e.lblKonto->text(), GetAccountCaption(wallet, HandOver.Picked.CurrentAccount));
    // The play blanked the account, so the balance of 20 shows that the whole account was read
    // again and not just its id set.
    EXPECT_EQ(HandOver.Picked.CurrentAccount.Balance, 20);
    EXPECT_EQ(e.dtpData->date(), QDate(2004, 5, 2));
    EXPECT_EQ(e.txtKwota->text(), QStringLiteral("30.00"));
    EXPECT_TRUE(Flags.EditorOpen);
    EXPECT_EQ(Flags.OpenBrowser, OpenBrowsers::None);

    // 30.00 from a wallet holding 20.00 asks the overdraft question.
    e.cmdOk_Click();
    // The wallet is of kind 1, where only the balance counts: 30.00 against 20.00 is 10.00 short.
    // A single title also shows that the filled-in records passed the checks before it.
    EXPECT_EQ(messageTitles(), texts(QStringLiteral("frmEdycjaTransakcji"), {47}));
}

TEST_F(TemplatePickTest, ClosingTheListWithoutAChoiceKeepsTheEditorsRecordsAndFlags)
{
    frmEdycjaTransakcji& e = openNewExpense();
    playAccountPick(pickedAccount(bank));
    e.cmdWybierzKonto_Click();
    playCategoryPick(QStringLiteral("a"), QStringLiteral("Food"));
    e.cmdWybierzKategorie_Click();
    HandOver.Picked.CurrentCounterparty = {shop, QStringLiteral("Corner shop")};
    e.txtOpis->setText(QStringLiteral("mine"));
    // A copy taken after the editor's own picks and before the list opens; a reference would
    // change along with the play.
    const PickedRecords before = HandOver.Picked;
    playList(FormNames::frmSzablonyZewnetrzne, 0);
    e.cmdWybierzSzablon_Click();
    // Whole records are compared, because putting back only the id would leave the account that
    // the play had blanked.
    EXPECT_EQ(HandOver.Picked.CurrentAccount, before.CurrentAccount);
    EXPECT_EQ(HandOver.Picked.CurrentCategory, before.CurrentCategory);
    EXPECT_EQ(HandOver.Picked.CurrentCounterparty, before.CurrentCounterparty);
    EXPECT_TRUE(Flags.EditorOpen);
    EXPECT_EQ(Flags.OpenBrowser, OpenBrowsers::None);
    EXPECT_EQ(e.txtOpis->text(), QStringLiteral("mine"));
}

TEST_F(TemplatePickTest, ATransferTemplateFillsBothAccountsAndLeavesDateAndAmount)
{
    const qint64 id = addTransferTemplate(QStringLiteral("Savings"), wallet, bank, QStringLiteral("to the bank"));
    HandOver.Editor.ListSource = ListSources::Done;
    HandOver.Editor.EditTransferId = 0;
    HandOver.Editor.EditRecordType = EditRecordTypes::Transfer;
    auto& e = *FormAs<frmEdycjaTransakcjiWewnetrznej>(FormNames::frmEdycjaTransakcjiWewnetrznej);
    e.txtKwota->setText(QStringLiteral("25.00"));
    e.dtpData->setDate(QDate(2004, 5, 3));
    // The first visit ends without a choice and must leave the source empty; the second visit,
    // from the same open editor, picks the template.
    playList(FormNames::frmSzablonyWewnetrzne, 0);
    e.cmdSzablon_Click();
    EXPECT_EQ(e.SourceAccount.Id, 0);
    EXPECT_TRUE(Flags.TransferEditorOpen);

    playList(FormNames::frmSzablonyWewnetrzne, id);
    e.cmdSzablon_Click();
    EXPECT_EQ(e.txtOpis->text(), QStringLiteral("to the bank"));
    // The transfer editor holds both accounts in its own fields, like the transfer template
    // dialog, so the checks read them from the window and not from HandOver.
    EXPECT_EQ(e.SourceAccount.Id, wallet);
    EXPECT_EQ(e.DestinationAccount.Id, bank);
    EXPECT_EQ(e.SourceAccount.Balance, 20);
    EXPECT_EQ(e.lblZKonta->text(), GetAccountCaption(wallet, e.SourceAccount));
    EXPECT_EQ(e.txtKwota->text(), QStringLiteral("25.00"));
    EXPECT_EQ(e.dtpData->date(), QDate(2004, 5, 3));
    e.cmdOk_Click();  // 25.00 from 20.00: the overdraft question
    // The wallet is the source and is 5.00 short. Had the template filled the sides the wrong way
    // round, the bank's 500 would cover the sum and no question would come.
    EXPECT_EQ(messageTitles(), texts(QStringLiteral("frmEdycjaTransakcjiWewnetrznej"), {42}));
}

}  // namespace
}  // namespace brivna::test
