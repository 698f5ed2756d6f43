// The category browser: the tree of one kind, the pick, Close, the limit
// summary and details, the breakdown, the context menu by depth, the tree
// commands within the code scheme's limits, the first sub-category move, the
// subtree delete, and the drill-down's hand-over.
#include "categories/CategoryQueries.h"
#include "categories/frmEdycjaKategorii.h"
#include "categories/frmPrzegladKategorii.h"
#include "core/data/Formats.h"
#include "core/data/Texts.h"
#include "core/ui/FormNames.h"
#include "tests/categories/CategoriesFixture.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace brivna::test {
namespace {

// Shared ground for the browser tests: open() writes the hand-over and asks for the window,
// click() selects a node, and keys() reads the whole tree back for comparison. The dialogs that
// the window opens are played by functions in responder.plays, while responder.shown, messages and
// handOvers record what happened.
class CategoryBrowserTest : public CategoriesTest {
protected:
    // The three hand-over values are written before the form is asked for, because the window
    // starts with the kind, selection, mode and panel found there. The defaults give kind 2 in
    // Manage mode with the details open and no category named, which selects Root.
    frmPrzegladKategorii* open(int kind = 2, BrowserModes mode = BrowserModes::Manage, int panel = 1,
                               const QString& code = QString())
    {
        // Name and parent code stay empty, since a code and a kind are enough to find the node. A
        // pick later fills the whole record.
        HandOver.Picked.CurrentCategory = {code, QString(), QString(), kind};
        HandOver.Browser.BrowserMode = mode;
        HandOver.Browser.DetailsPanelOpen = panel;
        return FormAs<frmPrzegladKategorii>(FormNames::frmPrzegladKategorii);
    }
    // Selects a node as a click does.
    static void click(frmPrzegladKategorii* window, const QString& key)
    {
        // A fatal assertion only leaves the function it stands in, so after a missing key the
        // calling test still runs on. The assertion also requires this helper to return void.
        QTreeWidgetItem* node = window->tvwKategorie->nodeByKey(key);
        ASSERT_NE(node, nullptr) << key.toStdString();
        window->tvwKategorie->setCurrentItem(node);
    }
    // Reads the nodes in tree order with Root as the first key, so one comparison covers order,
    // missing nodes and surplus nodes.
    static QStringList keys(frmPrzegladKategorii* window)
    {
        QStringList result;
        // Nodes are numbered from 1, and nodeCount() is itself a valid index, hence the inclusive
        // bound.
        for (int i = 1; i <= window->tvwKategorie->nodeCount(); ++i)
            result << BrowserTree::key(window->tvwKategorie->node(i));
        return result;
    }
    // No parent is passed, as the code itself carries it: "ab" lies under "a" and "abc" under
    // "ab". The name is derived from the code, so "ab" is shown as "Cat ab".
    void addCategories(int kind, std::initializer_list<const char*> codes)
    {
        for (const char* code : codes)
            addCategory(kind, QString::fromLatin1(code), QStringLiteral("Cat ") + QString::fromLatin1(code));
    }
    // A play of the category dialog that types a name and presses OK.
    static std::function<int(QDialog*)> typeName(const QString& name)
    {
        // The name is captured by value because the play runs later, when the browser opens the
        // dialog. Returning form->result() instead of a fixed value lets a save that did not close
        // the dialog come back as 0.
        return [name](QDialog* form) {
            auto* dialog = static_cast<frmEdycjaKategorii*>(form);
            dialog->txtNazwa->setText(name);
            dialog->cmdOk_Click();
            return form->result();
        };
    }
};

// ---- The tree, the pick, Close -----------------------------------------------------------

TEST_F(CategoryBrowserTest, TreeHoldsTheKindInCodeOrderAndSelectsTheCurrentCategory)
{
    // The codes are stored out of order so that the expected list proves the sorting: each parent
    // comes directly before its children. "{" follows "z" in ASCII and therefore ends the list as
    // a top-level node.
    addCategories(2, {"b", "a", "ab", "aa", "ba", "{"});
    // The other kind repeats "a" and adds "c"; a tree that mixed the kinds would show a second "a"
    // or a "c".
    addCategories(1, {"a", "c"});
    frmPrzegladKategorii* window = open(2, BrowserModes::Pick, 0, QStringLiteral("ab"));
    EXPECT_EQ(keys(window), (QStringList{"Root", "a", "aa", "ab", "b", "ba", "{"}));
    EXPECT_EQ(window->tvwKategorie->node(1)->text(0), QStringLiteral("All categories"));
    EXPECT_EQ(window->tvwKategorie->selectedKey(), QStringLiteral("ab"));
    // Only the branch that leads to the selected "ab" has to be open; "b" also has a child but
    // stays closed.
    EXPECT_TRUE(window->tvwKategorie->nodeByKey(QStringLiteral("a"))->isExpanded());
    EXPECT_FALSE(window->tvwKategorie->nodeByKey(QStringLiteral("b"))->isExpanded());
    // The flag names this browser while the window is loaded and must fall back to None on
    // unloading.
    EXPECT_EQ(Flags.OpenBrowser, OpenBrowsers::Categories);
    UnloadForm(FormNames::frmPrzegladKategorii);
    EXPECT_EQ(Flags.OpenBrowser, OpenBrowsers::None);

    // A code that exists only in the other kind selects Root.
    EXPECT_EQ(open(1, BrowserModes::Pick, 0, QStringLiteral("ab"))->tvwKategorie->selectedKey(),
              QStringLiteral("Root"));
}

TEST_F(CategoryBrowserTest, OnlyALeafIsPickedRootSaysSoAndAParentOpens)
{
    addCategories(2, {"a", "aa", "ab"});
    Flags.EditorOpen = true;
    frmPrzegladKategorii* window = open(2, BrowserModes::Pick, 0);
    EXPECT_EQ(window->cmdWybierz->text(), QStringLiteral("Choose"));
    // No node has been clicked and the hand-over named no code, so this acts on Root and must end
    // in a message instead of a pick.
    window->Choose();
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].title, QStringLiteral("Choose a category"));
    EXPECT_EQ(responder.messages[0].icon, 2);

    // The node is closed first so that the check after Choose() cannot pass on an open state left
    // from loading the tree.
    window->tvwKategorie->nodeByKey(QStringLiteral("a"))->setExpanded(false);
    click(window, QStringLiteral("a"));
    window->Choose();
    EXPECT_TRUE(window->tvwKategorie->nodeByKey(QStringLiteral("a"))->isExpanded());
    // A result of 0 means that the dialog has not been closed. The hand-over must still be empty
    // too, as opening a parent is not a pick.
    EXPECT_EQ(window->result(), 0);
    EXPECT_EQ(HandOver.Picked.CurrentCategory.Code, QString());

    click(window, QStringLiteral("ab"));
    EXPECT_TRUE(window->Tree_KeyDown(Qt::Key_Return));
    EXPECT_EQ(window->result(), int(QDialog::Accepted));
    // The record is complete, with code, name, parent code and kind, although the hand-over
    // started with only the kind.
    EXPECT_EQ(HandOver.Picked.CurrentCategory, (CategoryRecord{"ab", "Cat ab", "a", 2}));
    // The one message is still that of Root: neither opening the parent nor picking the leaf adds
    // another.
    EXPECT_EQ(responder.messages.size(), 1u);
}

TEST_F(CategoryBrowserTest, CloseRestoresTheRecordOfTheOpeningAfterOpenersWroteIt)
{
    RegisterStandIns({FormNames::frmRaportKategorii, FormNames::frmLimitDlaKategorii});
    addCategories(2, {"a", "b"});
    // The name "Before" differs from the stored "Cat b" on purpose. Only a record kept from the
    // opening can match at the end; one read again from the tree or the table would not.
    const CategoryRecord opening{QStringLiteral("b"), QStringLiteral("Before"), QStringLiteral("Root"), 2};
    HandOver.Picked.CurrentCategory = opening;
    HandOver.Browser.BrowserMode = BrowserModes::Manage;
    HandOver.Browser.DetailsPanelOpen = 1;
    // ShowModal() runs this play in place of the user, so all the clicks happen while the browser
    // is open and Close ends it within the same call.
    responder.plays[FormNames::frmPrzegladKategorii] = [](QDialog* form) {
        auto* window = static_cast<frmPrzegladKategorii*>(form);
        click(window, QStringLiteral("a"));
        window->cmdMenu_Click(4);
        window->cmdZmienLimit_Click();
        window->cmdAnuluj_Click();
        return form->result();
    };
    EXPECT_EQ(ShowModal(FormNames::frmPrzegladKategorii), QDialog::Rejected);
    EXPECT_EQ(HandOver.Picked.CurrentCategory, opening);
    // One hand-over is recorded per opened form: index 0 is the browser itself, 1 the report and 2
    // the limit form.
    ASSERT_EQ(responder.handOvers.size(), 3u);
    EXPECT_EQ(responder.handOvers[1].Picked.CurrentCategory.Code, QStringLiteral("a"));
    EXPECT_TRUE(responder.handOvers[1].Report.ReportState.Detailed);
    EXPECT_EQ(responder.handOvers[2].Picked.CurrentCategory.Name, QStringLiteral("Cat a"));
}

// ---- Limit and details ----------------------------------------------------------------------

TEST_F(CategoryBrowserTest, LimitUseOfTheWorkingDatesMonthInSummaryAndDetails)
{
    addCategories(2, {"a"});
    ASSERT_TRUE(UpdateCategoryLimit(db(), 2, QStringLiteral("a"), 100));
    // These 500 fall in April, so they must not count against the limit for May, yet they belong
    // to the sum of the year.
    addEntry("transakcje", QDate(2024, 4, 30), 2, 500, 1, QStringLiteral("a"));  // another month
    // The icon is the index of the picture that shows. Summary and details change at different
    // points: with exactly 100 of 100 used, the summary keeps picture 0 and "Left to spend", while
    // the details already say "Over:" in red. With 120 used, 100 - 120 gives -20.00 and 120 / 100
    // gives 120.00 percent.
    const struct {
        const char* name;
        double used;
        int icon;
        const char* summary;
        const char* remaining;
        const char* left;
        const char* percent;
        bool red;
    } cases[] = {
        {"within", 40, 0, "Left to spend: 60.00", "60.00", "Left:", "40.00", false},
        {"exactly used", 100, 0, "Left to spend: 0.00", "0.00", "Over:", "100.00", true},
        {"over", 120, 1, "Over the limit: -20.00", "-20.00", "Over:", "120.00", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the May entry of the previous case and keeps the April one; otherwise the used
        // amounts would add up from case to case.
        ASSERT_TRUE(db().execute("DELETE FROM transakcje WHERE data>='2024-05-01'"));
        addEntry("transakcje", QDate(2024, 5, 3), 2, c.used, 1, QStringLiteral("a"));
        // The period is set wider than the month so that the test can tell the two sums apart: the
        // limit keeps to the month, while lblRazem follows the period.
        HandOver.Period.PeriodKind = PeriodKinds::Year;
        frmPrzegladKategorii* window = open(2, BrowserModes::Manage, 1, QStringLiteral("a"));
        EXPECT_FALSE(window->fraLimityMain->isHidden());
        EXPECT_FALSE(window->imgLimit[std::size_t(c.icon)]->isHidden());
        // There are two pictures, so 1 - icon is the index of the other one, which must be hidden.
        EXPECT_TRUE(window->imgLimit[std::size_t(1 - c.icon)]->isHidden());
        EXPECT_EQ(window->lblKomentarzLimit->text(), QString::fromLatin1(c.summary));
        EXPECT_EQ(window->lblWykorzystanoMain->text(), QStringLiteral("100.00"));
        EXPECT_FALSE(window->fraLimity->isHidden());
        EXPECT_TRUE(window->lvwPodkategorie->isHidden());
        EXPECT_EQ(window->lblLimit->text(), QStringLiteral("100.00"));
        EXPECT_EQ(window->lblPozostajeDoWykorzystania->text(), QString::fromLatin1(c.remaining));
        EXPECT_EQ(window->lbl4->text(), QString::fromLatin1(c.left));
        EXPECT_EQ(window->lblProcentWykorzystania->text(), QString::fromLatin1(c.percent));
        EXPECT_EQ(window->lblPozostajeDoWykorzystania->palette().color(QPalette::WindowText) == QColor(255, 0, 0),
                  c.red);
        EXPECT_EQ(window->cmdZmienLimit->text(), QStringLiteral("Change the limit"));
        // The year's own sum counts the other month too.
        EXPECT_EQ(window->lblRazem->text(), FormatAmount(500 + c.used));
        // The next case needs a window built from the new entry, so this one is unloaded first.
        UnloadForm(FormNames::frmPrzegladKategorii);
    }
}

TEST_F(CategoryBrowserTest, ALimitThatShowsAsNothingIsNoLimitAndDividesByNothing)
{
    addCategories(2, {"a", "b"});
    // 0.004 rounds to 0.00 on the screen.
    ASSERT_TRUE(db().execute("UPDATE kategorie SET \"limit\"=0.004 WHERE identyfikator='a'"));
    // The entry gives "a" some use. Measured against the stored 0.004 it would come to 12 / 0.004,
    // or 300000 percent, which must not appear.
    addEntry("transakcje", today(), 2, 12, 1, QStringLiteral("a"));
    // "a" has the tiny stored limit and "b" has had none set; both must look the same.
    for (const char* code : {"a", "b"}) {
        SCOPED_TRACE(code);
        frmPrzegladKategorii* window = open(2, BrowserModes::Manage, 1, QString::fromLatin1(code));
        EXPECT_TRUE(window->fraLimit->isHidden());
        EXPECT_TRUE(window->fraLimityMain->isHidden());
        EXPECT_EQ(window->lblLimit->text(), QStringLiteral("none"));
        EXPECT_TRUE(window->lblProcentWykorzystania->isHidden());
        EXPECT_TRUE(window->lbl3->isHidden());
        EXPECT_EQ(window->cmdZmienLimit->text(), QStringLiteral("Set a limit"));
        UnloadForm(FormNames::frmPrzegladKategorii);
    }
}

TEST_F(CategoryBrowserTest, RootShowsOneRowPerTopCategoryWithItsShareAndTheirTotal)
{
    addCategories(2, {"a", "aa", "b", "c"});
    // The entry is booked on the child "aa" but must appear in the row of its top-level category
    // "a".
    addEntry("transakcje", today(), 2, 75, 1, QStringLiteral("aa"));
    addEntry("transakcje", today(), 2, 25, 1, QStringLiteral("b"));
    frmPrzegladKategorii* window = open(2, BrowserModes::Manage, 1);
    EXPECT_EQ(window->frmSzczegoly->title(), QStringLiteral("Details: All categories"));
    QTreeWidget* list = window->lvwPodkategorie;
    // There are three top-level categories but only two rows, because "c" has no entries.
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("Cat a"));
    EXPECT_EQ(list->topLevelItem(0)->text(1), FormatAmount(75));
    // The share is taken of the total of all rows: 75 / (75 + 25) gives 75.00.
    EXPECT_EQ(list->topLevelItem(0)->text(2), QStringLiteral("75.00"));
    EXPECT_EQ(list->topLevelItem(1)->text(2), QStringLiteral("25.00"));
    EXPECT_EQ(window->lblRazem->text(), FormatAmount(100));
    EXPECT_TRUE(window->fraLimityMain->isHidden());

    // With the panel closed only the summary follows the selection.
    window->cmdSzczegoly_Click();
    // The selection moves while the panel is closed, so the old title stays. The second
    // cmdSzczegoly_Click() opens the panel again and must bring title and sum up to date with "c".
    click(window, QStringLiteral("c"));
    EXPECT_EQ(window->frmSzczegoly->title(), QStringLiteral("Details: All categories"));
    window->cmdSzczegoly_Click();
    EXPECT_EQ(window->frmSzczegoly->title(), QStringLiteral("Details: Cat c"));
    EXPECT_EQ(window->lblRazem->text(), FormatAmount(0));
}

TEST_F(CategoryBrowserTest, AKindWithoutCategoriesHasRootAlone)
{
    // Nothing has been added for kind 1, so the tree is built from an empty result.
    frmPrzegladKategorii* window = open(1, BrowserModes::Pick, 1);
    EXPECT_EQ(keys(window), QStringList{"Root"});
    EXPECT_TRUE(window->fraLimityMain->isHidden());
    EXPECT_FALSE(window->fraLimity->isHidden());
    // "All" matches the start of Root's own text, "All categories". With no other node present,
    // the selection stays on Root and cmdNastepny is hidden.
    window->txtKlucz->setText(QStringLiteral("All"));
    EXPECT_EQ(window->tvwKategorie->selectedKey(), QStringLiteral("Root"));
    EXPECT_TRUE(window->cmdNastepny->isHidden());
}

// ---- Context menu ---------------------------------------------------------------------------

TEST_F(CategoryBrowserTest, ContextMenuFollowsTheDepthOfTheNode)
{
    // A single chain with one node on each of the four levels; the length of the code equals the
    // depth.
    addCategories(2, {"a", "ab", "abc", "abcd"});
    frmPrzegladKategorii* window = open();
    // The nodes must be expanded, shown and laid out before their positions are asked for, because
    // a node inside a closed branch has no visible rectangle to press on.
    window->tvwKategorie->expandAll();
    window->show();
    QApplication::processEvents();
    auto at = [window](const char* key) {
        return window->tvwKategorie->visualItemRect(window->tvwKategorie->nodeByKey(QString::fromLatin1(key))).center();
    };
    // Root comes a second time after the deepest node, to prove that the longer menu leaves no
    // entries behind.
    for (const char* key : {"Root", "a", "ab", "abcd", "Root"})
        window->Tree_MouseDown(Qt::RightButton, at(key));
    ASSERT_EQ(responder.menus.size(), 5u);
    EXPECT_EQ(responder.menus[0], QStringList{"New top-level category"});
    EXPECT_EQ(responder.menus[1],
              (QStringList{"New top-level category", "New sub-category in Cat a", "Edit Cat a", "Delete Cat a"}));
    EXPECT_EQ(responder.menus[2],
              (QStringList{"New category in Cat a", "New sub-category in Cat ab", "Edit Cat ab", "Delete Cat ab"}));
    // On level 4 the first entry still works, as it adds beside the node. The second names the
    // limit in its text in place of a parent.
    EXPECT_EQ(responder.menus[3], (QStringList{"New category in Cat abc", "New sub-category (4 levels at most)",
                                               "Edit Cat abcd", "Delete Cat abcd"}));
    EXPECT_EQ(responder.menus[4], QStringList{"New top-level category"});
    // A left press updates the action as well: it is disabled on level 4 and must be enabled again
    // on level 3.
    window->Tree_MouseDown(Qt::LeftButton, at("abcd"));
    EXPECT_FALSE(window->mnuNowaPodKategoria->isEnabled());
    window->Tree_MouseDown(Qt::LeftButton, at("abc"));
    EXPECT_TRUE(window->mnuNowaPodKategoria->isEnabled());

    // The chosen entry runs its command at once: the second entry is the new sub-category.
    window->Tree_MouseDown(Qt::RightButton, at("ab"));
    // The right press before this had no choice queued and therefore ran nothing. Only the next
    // one opens the dialog, so shown holds exactly one form.
    responder.menuChoices = {QStringLiteral("New sub-category in Cat ab")};
    window->Tree_MouseDown(Qt::RightButton, at("ab"));
    ASSERT_EQ(responder.shown, (std::vector<QString>{FormNames::frmEdycjaKategorii}));
    // A new category is handed over with its parent's code and an empty code of its own.
    EXPECT_EQ(responder.handOvers[0].Picked.CurrentCategory.ParentCode, QStringLiteral("ab"));
    EXPECT_EQ(responder.handOvers[0].Picked.CurrentCategory.Code, QString());
}

// ---- Commands --------------------------------------------------------------------------------

TEST_F(CategoryBrowserTest, TheTwentySeventhChildAndTheFifthLevelAreRefused)
{
    // Root holds 26 top-level categories; "a" holds 26 children; "abcd" is on level 4.
    QStringList top;
    for (char c = 'a'; c <= 'z'; ++c) {
        addCategory(2, QString(QChar(c)), QStringLiteral("Top %1").arg(c));
        // "ab" is left out here because it is added below with its own descendants. The loop thus
        // makes 25 children of "a", and "ab" is the 26th.
        if (c != 'b')
            addCategory(2, QStringLiteral("a") + QChar(c), QStringLiteral("Child %1").arg(c));
    }
    addCategories(2, {"ab", "abc", "abcd"});
    frmPrzegladKategorii* window = open();
    // Command 1 adds beside the selected node and command 4 adds below it; on Root both lead to
    // the top level. The first five rows meet a full set of 26 siblings, and the last meets the
    // depth limit.
    const struct {
        const char* key;
        int command;
        const char* title;
    } refused[] = {
        {"Root", 1, "New category"}, {"c", 1, "New category"},     {"Root", 4, "New sub-category"},
        {"ac", 1, "New category"},   {"a", 4, "New sub-category"}, {"abcd", 4, "New sub-category"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(std::string(r.key) + " " + std::to_string(r.command));
        // Clearing at the start of each round makes the counts apply to one command only, and
        // leaves the message of the last row, "abcd", for the text check after the loop.
        responder.clear();
        click(window, QString::fromLatin1(r.key));
        window->CategoryCommand(r.command);
        EXPECT_TRUE(responder.shown.empty());
        ASSERT_EQ(responder.messages.size(), 1u);
        EXPECT_EQ(responder.messages[0].title, QString::fromLatin1(r.title));
    }
    EXPECT_EQ(responder.messages[0].text, QStringLiteral("Categories can be at most 4 levels deep."));

    // With 25 children the 26th is made: the dialog opens.
    ASSERT_TRUE(db().execute("DELETE FROM kategorie WHERE identyfikator='az'"));
    // "az" was removed directly from the table while the window was open, so the command has to go
    // by the stored rows and not only by the nodes it loaded earlier.
    responder.clear();
    click(window, QStringLiteral("ac"));
    window->CategoryCommand(1);
    EXPECT_EQ(responder.shown, (std::vector<QString>{FormNames::frmEdycjaKategorii}));
    EXPECT_EQ(responder.handOvers[0].Picked.CurrentCategory.ParentCode, QStringLiteral("a"));
}

TEST_F(CategoryBrowserTest, ANewCategoryFromTheDialogIsAddedBesideAndSelectedWithItsCode)
{
    addCategories(2, {"a", "aa", "ab", "b"});
    // Deleting "ab" before adding "ac" leaves a gap among the children of "a". The new category
    // must become "ad", one after the highest code, and must not fill the gap with "ab".
    ASSERT_TRUE(db().execute("DELETE FROM kategorie WHERE identyfikator='ab'"));
    addCategories(2, {"ac"});
    frmPrzegladKategorii* window = open();
    click(window, QStringLiteral("aa"));
    responder.plays[FormNames::frmEdycjaKategorii] = typeName(QStringLiteral("Sweets"));
    // "Beside" means under the same parent: with "aa" selected, the new node becomes a child of
    // "a".
    window->CategoryCommand(1);
    EXPECT_EQ(window->tvwKategorie->selectedKey(), QStringLiteral("ad"));
    EXPECT_EQ(window->tvwKategorie->selectedNode()->text(0), QStringLiteral("Sweets"));
    EXPECT_EQ(window->tvwKategorie->selectedNode()->parent(), window->tvwKategorie->nodeByKey(QStringLiteral("a")));
    EXPECT_EQ(categoryValue(2, QStringLiteral("ad"), "nazwa").toString(), QStringLiteral("Sweets"));
    EXPECT_EQ(window->frmSzczegoly->title(), QStringLiteral("Details: Sweets"));

    // Edit renames the node from what the dialog stored.
    responder.plays[FormNames::frmEdycjaKategorii] = typeName(QStringLiteral("Candy"));
    window->cmdMenu_Click(1);
    EXPECT_EQ(window->tvwKategorie->selectedNode()->text(0), QStringLiteral("Candy"));
    EXPECT_EQ(categoryValue(2, QStringLiteral("ad"), "nazwa").toString(), QStringLiteral("Candy"));
}

TEST_F(CategoryBrowserTest, ADialogThatCouldNotSaveStaysOpenAndTheTreeGetsNoNode)
{
    addCategories(2, {"a"});
    // The trigger makes SQLite abort every later insert into kategorie, so it has to be created
    // after "a" has been stored.
    ASSERT_TRUE(db().execute("CREATE TRIGGER refuse BEFORE INSERT ON kategorie BEGIN SELECT RAISE(ABORT, 'no'); END"));
    frmPrzegladKategorii* window = open();
    const QStringList before = keys(window);
    bool stillOpen = false;
    responder.plays[FormNames::frmEdycjaKategorii] = [&stillOpen](QDialog* form) {
        auto* dialog = static_cast<frmEdycjaKategorii*>(form);
        dialog->txtNazwa->setText(QStringLiteral("Books"));
        dialog->cmdOk_Click();
        // The result is read inside the play, straight after OK: 0 shows that the failed save did
        // not close the dialog. The text typed must also survive.
        stillOpen = form->result() == 0;
        EXPECT_EQ(dialog->txtNazwa->text(), QStringLiteral("Books"));
        return form->result();
    };
    click(window, QStringLiteral("a"));
    window->CategoryCommand(4);
    EXPECT_TRUE(stillOpen);
    // "a" has no entries, so no question about moving them comes first, and the only message is
    // the failed save.
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].title, QStringLiteral("Not saved"));
    EXPECT_EQ(keys(window), before);
    EXPECT_EQ(window->tvwKategorie->selectedKey(), QStringLiteral("a"));
}

TEST_F(CategoryBrowserTest, FirstSubcategoryOfALeafWithEntriesMovesThemAfterYesAndNothingAfterNo)
{
    addCategories(2, {"a", "b"});
    // The same code in the other kind, with an entry of its own below, shows whether the move
    // keeps to one kind.
    addCategories(1, {"b"});
    addEntry("transakcje", today(), 2, 10, 1, QStringLiteral("b"));
    addEntry("transakcje", today(), 2, 20, 1, QStringLiteral("b"));
    addEntry("zaplanowane", today(), 2, 30, 1, QStringLiteral("b"));
    addEntry("transakcje", today(), 1, 40, 1, QStringLiteral("b"));
    ASSERT_TRUE(db().execute({"INSERT INTO szablony (rodzaj,nazwa,kategoria) VALUES (2,'Rent','b')"}));
    frmPrzegladKategorii* window = open();
    click(window, QStringLiteral("b"));

    // No: nothing changes and no dialog opens.
    responder.answers = {3};
    // Answer 3 stands for No and answer 2, used further down, for Yes. No must stop the command
    // before any row is written or the dialog opens.
    window->CategoryCommand(4);
    EXPECT_TRUE(responder.shown.empty());
    EXPECT_EQ(codes(2), (QStringList{"a", "b"}));
    EXPECT_EQ(entryCodes("transakcje"), (QStringList{"b", "b", "b"}));
    EXPECT_EQ(window->tvwKategorie->nodeByKey(QStringLiteral("ba")), nullptr);
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].buttons, 2);

    // Yes: "ba" takes the entries and the templates; the dialog then makes "bb".
    responder.clear();
    responder.answers = {2};
    responder.plays[FormNames::frmEdycjaKategorii] = typeName(QStringLiteral("Water"));
    window->CategoryCommand(4);
    EXPECT_EQ(codes(2), (QStringList{"a", "b", "ba", "bb"}));
    EXPECT_EQ(categoryValue(2, QStringLiteral("ba"), "nazwa").toString(), QStringLiteral("Other"));
    // The first two entries belong to kind 2 and move to "ba". The third is the entry of kind 1,
    // which must keep "b".
    EXPECT_EQ(entryCodes("transakcje"), (QStringList{"ba", "ba", "b"}));
    EXPECT_EQ(entryCodes("zaplanowane"), QStringList{"ba"});
    EXPECT_EQ(db().scalar("SELECT kategoria FROM szablony").toString(), QStringLiteral("ba"));
    // The question is among these three messages; the last one lists the moved templates by name.
    ASSERT_EQ(responder.messages.size(), 3u);
    EXPECT_TRUE(responder.messages[2].text.endsWith(QStringLiteral(" Rent\n")));
    EXPECT_EQ(responder.handOvers[0].Picked.CurrentCategory.ParentCode, QStringLiteral("b"));
    EXPECT_EQ(window->tvwKategorie->nodeByKey(QStringLiteral("ba"))->parent(),
              window->tvwKategorie->nodeByKey(QStringLiteral("b")));
    // The selection goes to "bb", the category the user has just named, and not to "ba", which was
    // made to take the entries.
    EXPECT_EQ(window->tvwKategorie->selectedKey(), QStringLiteral("bb"));
}

TEST_F(CategoryBrowserTest, TemplatesOfALeafWithoutEntriesFollowOnlyAStoredFirstSubcategory)
{
    addCategories(2, {"c"});
    ASSERT_TRUE(db().execute({"INSERT INTO szablony (rodzaj,nazwa,kategoria) VALUES (2,'Bus','c')"}));
    frmPrzegladKategorii* window = open();
    click(window, QStringLiteral("c"));
    window->CategoryCommand(4);  // the dialog is cancelled
    EXPECT_EQ(db().scalar("SELECT kategoria FROM szablony").toString(), QStringLiteral("c"));
    // Without entries there is nothing to ask about, and a cancelled dialog stores no
    // sub-category, so the template keeps "c" in silence.
    EXPECT_TRUE(responder.messages.empty());

    responder.plays[FormNames::frmEdycjaKategorii] = typeName(QStringLiteral("Tram"));
    window->CategoryCommand(4);
    // Once the dialog has stored "ca", the first code under "c", the template moves to it. The
    // only message is the one about templates.
    EXPECT_EQ(db().scalar("SELECT kategoria FROM szablony").toString(), QStringLiteral("ca"));
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].title, QStringLiteral("Templates"));
}

TEST_F(CategoryBrowserTest, DeleteRefusesAUsedSubtreeAndOtherwiseSelectsTheParent)
{
    addCategories(2, {"a", "ab", "aba", "ac"});
    // The planned entry sits one level below the category to be deleted, so the check must cover
    // the whole subtree and the table of planned entries.
    addEntry("zaplanowane", today(), 2, 5, 1, QStringLiteral("aba"));
    frmPrzegladKategorii* window = open(2, BrowserModes::Pick, 0);
    click(window, QStringLiteral("ab"));
    // The Delete key deletes in pick mode too.
    EXPECT_TRUE(window->Tree_KeyDown(Qt::Key_Delete));
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].text,
              QStringLiteral("The category Cat ab or one of its sub-categories has transactions (planned ones too).\n"
                             "It cannot be deleted."));
    EXPECT_EQ(codes(2).size(), 4);

    ASSERT_TRUE(db().execute("DELETE FROM zaplanowane"));
    // The search text is filled in so that the test can see a successful delete empty it.
    window->txtKlucz->setText(QStringLiteral("Cat ab"));
    // No comes first and must leave all four rows; the same command with Yes then removes "ab"
    // together with its child "aba".
    responder.answers = {3};
    window->cmdMenu_Click(2);
    EXPECT_EQ(codes(2).size(), 4);
    responder.answers = {2};
    window->cmdMenu_Click(2);
    EXPECT_EQ(codes(2), (QStringList{"a", "ac"}));
    EXPECT_EQ(keys(window), (QStringList{"Root", "a", "ac"}));
    EXPECT_EQ(window->tvwKategorie->selectedKey(), QStringLiteral("a"));
    EXPECT_TRUE(window->txtKlucz->text().isEmpty());

    // Root is never deleted.
    click(window, QStringLiteral("Root"));
    window->DeleteSelectedCategory();
    // The three messages are the refusal and the two questions. For Root there is not even a
    // question.
    EXPECT_EQ(responder.messages.size(), 3u);
}

// A subtree delete that the data file refuses says so; the tree, the
// selection and the search box stay as they were.
TEST_F(CategoryBrowserTest, ADeleteTheDataFileRefusesSaysSoAndKeepsTheTree)
{
    addCategories(2, {"a", "ab", "aba"});
    // The trigger makes SQLite refuse the delete itself, so the failure comes only after the user
    // has said Yes.
    ASSERT_TRUE(db().execute("CREATE TRIGGER refuse BEFORE DELETE ON kategorie BEGIN SELECT RAISE(ABORT, 'no'); END"));
    frmPrzegladKategorii* window = open(2);
    click(window, QStringLiteral("ab"));
    window->txtKlucz->setText(QStringLiteral("Cat ab"));
    responder.messages.clear();
    responder.answers = {2};
    window->cmdMenu_Click(2);
    ASSERT_EQ(responder.messages.size(), 2u);  // the question, then the failure
    EXPECT_EQ(responder.messages[1].text, GetText(QStringLiteral("OgolneBladUsuwania")));
    EXPECT_EQ(responder.messages[1].title, GetText(QStringLiteral("OgolneBladPlikuDanychTytul")));
    // All rows must still be there, "aba" included: a refused delete may not remove part of the
    // subtree.
    EXPECT_EQ(codes(2), (QStringList{"a", "ab", "aba"}));
    EXPECT_EQ(keys(window), (QStringList{"Root", "a", "ab", "aba"}));
    EXPECT_EQ(window->tvwKategorie->selectedKey(), QStringLiteral("ab"));
    EXPECT_EQ(window->txtKlucz->text(), QStringLiteral("Cat ab"));
}

// ---- Drill-down --------------------------------------------------------------------------------

TEST_F(CategoryBrowserTest, TransactionListGetsTheSubtreeAndTheEditorBelowKeepsItsInputs)
{
    RegisterStandIns({FormNames::frmPrzegladTransakcji});
    addCategories(2, {"a", "ab"});
    // These two values stand for an editor already open below the browser. They differ from what
    // the list receives and from what the play writes, so each check can tell whose values it
    // sees.
    HandOver.Editor.ListSource = ListSources::Realise;
    HandOver.Editor.EditListIndex = 4;
    frmPrzegladKategorii* window = open(2, BrowserModes::Pick, 0);
    click(window, QStringLiteral("ab"));
    // The list overwrites the editor's inputs and the period. The browser must put the editor's
    // values back, but the new period is kept and shows as the bold cmdFiltr[4].
    responder.plays[FormNames::frmPrzegladTransakcji] = [](QDialog*) {
        HandOver.Editor.ListSource = ListSources::Planned;
        HandOver.Editor.EditListIndex = 9;
        HandOver.Period.PeriodKind = PeriodKinds::Quarter;
        return int(QDialog::Rejected);
    };
    window->cmdPrzeglad_Click();
    ASSERT_EQ(responder.handOvers.size(), 1u);
    // This refers to an element of responder.handOvers, so it must not be used after the
    // responder.clear() further down.
    const HandOverState& atList = responder.handOvers[0];
    // The list starts with its own source and index 0, not with the editor's Realise and 4.
    EXPECT_EQ(atList.Editor.ListSource, ListSources::Done);
    EXPECT_EQ(atList.Editor.EditListIndex, 0);
    EXPECT_EQ(atList.Browser.TransactionFilter.Filter,
              (EntryListFilter{.CategoryKind = 2, .CategoryCode = QStringLiteral("ab"), .CategorySubtree = true}));
    EXPECT_EQ(atList.Browser.TransactionFilter.Caption, QStringLiteral("Transactions of the category: Cat ab"));
    EXPECT_EQ(HandOver.Editor.ListSource, ListSources::Realise);
    EXPECT_EQ(HandOver.Editor.EditListIndex, 4);
    EXPECT_TRUE(window->cmdFiltr[4]->font().bold());

    // With a list open below, neither the button nor the toolbar opens another.
    UnloadForm(FormNames::frmPrzegladKategorii);
    responder.clear();
    // The flag is set before the window is opened again, because the button must already be
    // disabled when it appears. The toolbar command is then tried separately, as it does not go
    // through the button.
    Flags.TransactionListOpen = true;
    window = open();
    EXPECT_FALSE(window->cmdPrzeglad->isEnabled());
    window->cmdMenu_Click(3);
    EXPECT_TRUE(responder.shown.empty());
}

}  // namespace
}  // namespace brivna::test
