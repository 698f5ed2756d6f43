// The savings window: base of the computer's month, projection rounded half
// to even to the cent, the roll-up, applying a percent to a subtree's leaves,
// the percent box and its steppers, search, and the snapshot for the report.
#include "categories/frmKategorieOszczednosci.h"
#include "core/data/Formats.h"
#include "core/ui/FormNames.h"
#include "tests/categories/CategoriesFixture.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace brivna::test {
namespace {

// Opens the savings window on prepared rows and checks the path from entry to figure. The entries
// of the base month are summed for each expense category, a leaf's stored percent turns its base
// into a projection, and parents add up what lies below them. The tests read the figures behind
// the tree nodes as well as the captions, labels and list built from them. Categories, entries and
// percents are written before the window is opened. Later changes go through the window's own
// handlers, which store in the table and show the result.
class SavingsTest : public CategoriesTest {
protected:
    frmKategorieOszczednosci* open() { return FormAs<frmKategorieOszczednosci>(FormNames::frmKategorieOszczednosci); }
    // Nodes are numbered from 1, hence the inclusive upper bound. 0 means the key is not in the
    // tree.
    static int indexOf(frmKategorieOszczednosci* window, const QString& key)
    {
        for (int i = 1; i <= window->tvwKategorie->nodeCount(); ++i) {
            if (BrowserTree::key(window->tvwKategorie->node(i)) == key)
                return i;
        }
        return 0;
    }
    // Goes through the node's number because FiguresOf takes one. The key has to be in the tree,
    // otherwise 0 is passed on.
    static frmKategorieOszczednosci::Figures figures(frmKategorieOszczednosci* window, const char* key)
    {
        return window->FiguresOf(indexOf(window, QString::fromLatin1(key)));
    }
    // Writes straight to the table, past the window's checks, so it can also set a percent on a
    // parent. A failing ASSERT leaves this helper only, not the test that called it.
    void setPercent(const char* code, double percent)
    {
        ASSERT_TRUE(db().execute({"UPDATE kategorie SET oszczednosc=? WHERE rodzaj=2 AND identyfikator=?",
                                  {percent, QString::fromLatin1(code)}}));
    }
    // A tree: a (aa, ab (aba, abb)), b, and an income "a".
    void addTree()
    {
        for (const char* code : {"a", "aa", "ab", "aba", "abb", "b"})
            addCategory(2, QString::fromLatin1(code), QStringLiteral("Cat ") + QString::fromLatin1(code));
        addCategory(1, QStringLiteral("a"), QStringLiteral("Salary"));
    }
};

TEST_F(SavingsTest, ProjectionRoundsHalfToEvenAndParentsAddUpTheirChildren)
{
    addTree();
    // April is the base month (the previous month of today, 15 May 2024).
    const struct {
        const char* code;
        double base;
        double percent;
        double projection;
    } leaves[] = {
        {"aa", 10.05, -50, 5.02},   // 5.025 goes to the even cent
        {"aba", 10.15, -50, 5.08},  // 5.075 goes to the even cent
        {"abb", 0.10, 25, 0.12},    // 0.125
        {"b", 200, 0, 200},
    };
    for (const auto& l : leaves) {
        addEntry("transakcje", QDate(2024, 4, 20), 2, l.base, 1, QString::fromLatin1(l.code));
        setPercent(l.code, l.percent);
    }
    addEntry("transakcje", QDate(2024, 5, 2), 2, 1000, 1, QStringLiteral("aa"));   // this month
    addEntry("zaplanowane", QDate(2024, 4, 2), 2, 1000, 1, QStringLiteral("aa"));  // planned
    addEntry("transakcje", QDate(2024, 4, 2), 1, 1000, 1, QStringLiteral("a"));    // income
    setPercent("ab", 30);  // a parent's stored percent is shown, never used
    frmKategorieOszczednosci* window = open();
    for (const auto& l : leaves) {
        SCOPED_TRACE(l.code);
        const auto f = figures(window, l.code);
        // The 1000 entries of this month, the planned list and the income side would show here if
        // any of them were counted.
        EXPECT_EQ(f.base, l.base);
        EXPECT_EQ(f.percent, l.percent);
        EXPECT_EQ(f.projection, l.projection);
    }
    // Parents add the rounded cents of their children: "ab" is 5.08 + 0.12 = 5.20, and "a" is 5.02
    // + 5.20 = 10.22. Root adds the 200 of "b".
    const struct {
        const char* key;
        double base, projection;
    } parents[] = {{"ab", 10.25, 5.20}, {"a", 20.30, 10.22}, {"Root", 220.30, 210.22}};
    for (const auto& p : parents) {
        SCOPED_TRACE(p.key);
        const auto f = figures(window, p.key);
        EXPECT_EQ(f.base, p.base);
        EXPECT_EQ(f.projection, p.projection);
        // Also 0 for "ab", whose stored 30 appears in its caption alone.
        EXPECT_EQ(f.percent, 0);
    }
    auto text = [window](const char* key) {
        return window->tvwKategorie->nodeByKey(QString::fromLatin1(key))->text(0);
    };
    EXPECT_EQ(text("aa"), QStringLiteral("Cat aa  (-50 %)"));
    EXPECT_EQ(text("abb"), QStringLiteral("Cat abb  (+25 %)"));
    EXPECT_EQ(text("ab"), QStringLiteral("Cat ab  (+30 %)"));
    EXPECT_EQ(text("b"), QStringLiteral("Cat b (0 %)"));
    // With no percent of its own, a parent shows the change worked out from its sums: (10.22 -
    // 20.30) / 20.30 = -49.66 %.
    EXPECT_EQ(text("a"), QStringLiteral("Cat a (-49.66 %)"));

    // Root's details: base, projection and the saving, per month, quarter and year.
    EXPECT_EQ(window->lblWykonanie[0]->text(), FormatAmount(220.30));
    // 210.22 - 220.30: the change has the sign of the spending, while the saving on the next line
    // has the opposite one and covers a year, 12 * 10.08 = 120.96.
    EXPECT_EQ(window->lblWykonanie[2]->text(), FormatAmount(-10.08));
    EXPECT_EQ(window->lblOszczednosc[2]->text(), FormatAmount(120.96));
    EXPECT_EQ(window->lblOpisZmiany->text(), QStringLiteral("Spending will fall"));
    EXPECT_EQ(window->fraOszczednosc->title(), QStringLiteral("All expenses"));
    ASSERT_EQ(window->lvwPodkategorie->topLevelItemCount(), 2);
    // The saving of "a": 20.30 - 10.22.
    EXPECT_EQ(window->lvwPodkategorie->topLevelItem(0)->text(3), QStringLiteral("10.08"));

    // This month as the base month: the selection stays.
    window->tvwKategorie->setCurrentItem(window->tvwKategorie->nodeByKey(QStringLiteral("aa")));
    window->optBazowy[0]->setChecked(true);
    // setChecked does not emit clicked, so the handler is called by hand.
    window->optBazowy_Click();
    EXPECT_EQ(window->tvwKategorie->selectedKey(), QStringLiteral("aa"));
    EXPECT_EQ(figures(window, "aa").base, 1000);
    // The new base of 1000 less the 50 % stored on "aa".
    EXPECT_EQ(window->lblWykonanie[1]->text(), FormatAmount(500));
}

// Half a cent is a true half however the binary doubles fall: 0.14 less 75 %
// is 0.035, which a double holds as 0.034999...
TEST(SavingsFigures, ProjectionAndChangeAreExactToTheCent)
{
    // Ties go to the even cent in either direction: 0.045 falls to 0.04 and 0.035 rises to 0.04.
    // 0.1125 and 0.3075 are no ties and go to the nearest cent, 0.11 and 0.31. A negative amount
    // mirrors the positive one.
    const struct {
        double base, percent, projection;
    } cases[] = {
        {0.02, -75, 0.00},    // 0.005
        {0.05, -10, 0.04},    // 0.045
        {0.07, 50, 0.10},     // 0.105
        {0.14, -75, 0.04},    // 0.035
        {0.10, 5, 0.10},      // 0.105
        {0.10, 45, 0.14},     // 0.145
        {10.05, -50, 5.02},   // 5.025
        {0.10, 12.5, 0.11},   // 0.1125
        {0.30, 2.5, 0.31},    // 0.3075
        {-0.14, -75, -0.04},  // a refund: -0.035
        {1234.56, 0, 1234.56}, {99.99, -100, 0}, {99.99, 100, 199.98},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.base << " " << c.percent);
        EXPECT_EQ(frmKategorieOszczednosci::ProjectedAmount(c.base, c.percent), c.projection);
    }
    // The change is in percent of the base, rounded the same way: 0.01 of 8.00 is 0.125 % and
    // gives 0.12. In the last case the base is negative and grows further from zero, which counts
    // as a rise.
    const struct {
        double base, projection, change;
    } changes[] = {
        {8.00, 8.01, 0.12},   // 0.125
        {8.00, 7.99, -0.12},  // -0.125
        {2.00, 2.01, 0.5},   {3.00, 3.01, 0.33}, {-8.00, -8.01, 0.12},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(testing::Message() << c.base << " " << c.projection);
        EXPECT_EQ(frmKategorieOszczednosci::ChangePercent(c.base, c.projection), c.change);
    }
}

TEST_F(SavingsTest, ALeafEndingInHalfACentGoesToTheEvenCent)
{
    addCategory(2, QStringLiteral("a"), QStringLiteral("Food"));
    addEntry("transakcje", QDate(2024, 4, 20), 2, 0.14, 1, QStringLiteral("a"));
    setPercent("a", -75);
    // The same tie as in the table above, but with the amount and the percent read from the
    // database by the window.
    EXPECT_EQ(figures(open(), "a").projection, 0.04);
}

TEST_F(SavingsTest, PreviousMonthOfJanuaryIsDecemberOfTheYearBefore)
{
    // Has to come before the window opens, because the base month is worked out from today.
    PinToday(QDate(2025, 1, 10));
    addCategory(2, QStringLiteral("a"), QStringLiteral("Food"));
    addEntry("transakcje", QDate(2024, 12, 31), 2, 12.34, 1, QStringLiteral("a"));
    EXPECT_EQ(figures(open(), "a").base, 12.34);
}

TEST_F(SavingsTest, APercentGoesToTheLeavesOfTheSelectedSubtreeOnly)
{
    addTree();
    frmKategorieOszczednosci* window = open();
    window->tvwKategorie->setCurrentItem(window->tvwKategorie->nodeByKey(QStringLiteral("ab")));
    window->txtProcent->setText(QStringLiteral("-7.5"));
    window->cmdUstawOszczednosc_Click();
    auto stored = [this](int kind, const char* code) {
        return categoryValue(kind, QString::fromLatin1(code), "oszczednosc").toDouble();
    };
    // "aba" and "abb" are the leaves below "ab"; "ab" itself has children and is not written.
    EXPECT_EQ(stored(2, "aba"), -7.5);
    EXPECT_EQ(stored(2, "abb"), -7.5);
    for (const char* untouched : {"a", "aa", "ab", "b"})
        EXPECT_EQ(stored(2, untouched), 0) << untouched;
    EXPECT_EQ(stored(1, "a"), 0);
    EXPECT_EQ(window->tvwKategorie->selectedKey(), QStringLiteral("ab"));

    // Text that is no number writes nothing; an empty box writes 0.
    window->txtProcent->setText(QStringLiteral("ten"));
    EXPECT_FALSE(window->cmdUstawOszczednosc->isEnabled());
    // The double-click does not pass through the disabled button, so the text has to be checked on
    // this way too.
    window->tvwKategorie_DblClick();
    EXPECT_EQ(stored(2, "aba"), -7.5);
    // A selected leaf is its own whole subtree, so its sibling "abb" keeps -7.5.
    window->tvwKategorie->setCurrentItem(window->tvwKategorie->nodeByKey(QStringLiteral("aba")));
    window->txtProcent->setText(QString());
    window->ApplySavingsPercent();
    EXPECT_EQ(stored(2, "aba"), 0);
    EXPECT_EQ(stored(2, "abb"), -7.5);

    // Root reaches every expense leaf.
    window->tvwKategorie->setCurrentItem(window->tvwKategorie->nodeByKey(QStringLiteral("Root")));
    window->txtProcent->setText(QStringLiteral("3"));
    window->ApplySavingsPercent();
    for (const char* leaf : {"aa", "aba", "abb", "b"})
        EXPECT_EQ(stored(2, leaf), 3) << leaf;
    EXPECT_EQ(stored(2, "a"), 0);
    EXPECT_EQ(stored(1, "a"), 0);
}

// A percent from -100 (spending cut to nothing) to +1000 is applied; one
// beyond is refused with a message and nothing is stored.
TEST_F(SavingsTest, APercentOutsideItsRangeIsRefused)
{
    addTree();
    frmKategorieOszczednosci* window = open();
    window->tvwKategorie->setCurrentItem(window->tvwKategorie->nodeByKey(QStringLiteral("aba")));
    // The cases build on each other: "1000" is stored second, and each refused value after it must
    // leave that 1000 in place.
    const struct {
        const char* typed;
        double stored;  // what aba holds afterwards
        bool refused;
    } cases[] = {{"-100", -100, false},   {"1000", 1000, false}, {"-100.5", 1000, true},
                 {"1000.01", 1000, true}, {"1e12", 1000, true},  {"-1e12", 1000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        responder.messages.clear();
        window->txtProcent->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(window->cmdUstawOszczednosc->isEnabled(), !c.refused);
        // Called although the button is disabled for a refused value, as this is where the message
        // comes from.
        window->ApplySavingsPercent();
        EXPECT_EQ(categoryValue(2, QStringLiteral("aba"), "oszczednosc").toDouble(), c.stored);
        EXPECT_EQ(responder.messages.size(), c.refused ? 1u : 0u);
    }
}

TEST_F(SavingsTest, SteppersStepFirstAndThenKeepTheirBound)
{
    frmKategorieOszczednosci* window = open();
    EXPECT_EQ(window->cmdUstawOszczednosc->text(), QStringLiteral("Apply"));
    // A step is taken first and then held at the bound on its own side: 95 + 10 = 105 becomes 100,
    // and -100 - 1 stays at -100. Stepping down from 150 gives 140, because the upper bound is not
    // applied on the way down. Text that is no number counts as 0, so "x" steps up to 1.
    const struct {
        const char* start;
        void (frmKategorieOszczednosci::*click)();
        const char* box;
        const char* caption;
        const char* tip;
    } cases[] = {
        {"95", &frmKategorieOszczednosci::updDziesiatki_UpClick, "100", "Raise by 100 %",
         "Double-click a category to raise its spending by 100 %"},
        {"-100", &frmKategorieOszczednosci::updJednostki_DownClick, "-100", "Cut by 100 %",
         "Double-click a category to cut its spending by -100 %"},
        {"3", &frmKategorieOszczednosci::updDziesiatki_DownClick, "-7", "Cut by 7 %",
         "Double-click a category to cut its spending by -7 %"},
        {"2.5", &frmKategorieOszczednosci::updJednostki_DownClick, "1.5", "Raise by 1.5 %",
         "Double-click a category to raise its spending by 1.5 %"},
        {"150", &frmKategorieOszczednosci::updDziesiatki_DownClick, "140", "Raise by 140 %",
         "Double-click a category to raise its spending by 140 %"},
        {"1", &frmKategorieOszczednosci::updJednostki_DownClick, "0", "No change",
         "Set a percent, then double-click a category"},
        {"x", &frmKategorieOszczednosci::updJednostki_UpClick, "1", "Raise by 1 %",
         "Double-click a category to raise its spending by 1 %"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        window->txtProcent->setText(QString::fromLatin1(c.start));
        (window->*c.click)();
        EXPECT_EQ(window->txtProcent->text(), QString::fromLatin1(c.box));
        EXPECT_EQ(window->cmdUstawOszczednosc->text(), QString::fromLatin1(c.caption));
        EXPECT_EQ(window->tvwKategorie->toolTip(), QString::fromLatin1(c.tip));
    }
}

TEST_F(SavingsTest, SearchStartsUnderRootAndShowsTheFiguresOfTheHit)
{
    addTree();
    addEntry("transakcje", QDate(2024, 4, 3), 2, 40, 1, QStringLiteral("abb"));
    frmKategorieOszczednosci* window = open();
    // Setting the text starts the search, and letter case does not matter. The first match in tree
    // order is "ab".
    window->txtKlucz->setText(QStringLiteral("CAT AB"));
    EXPECT_EQ(window->tvwKategorie->selectedKey(), QStringLiteral("ab"));
    // isHidden reads the button's own state, whereas isVisible would also depend on the window
    // being on screen.
    EXPECT_FALSE(window->cmdNastepny->isHidden());
    EXPECT_EQ(window->lblWykonanie[0]->text(), FormatAmount(40));
    // Two presses go on through "aba" to "abb".
    window->cmdNastepny_Click();
    window->cmdNastepny_Click();
    EXPECT_EQ(window->tvwKategorie->selectedKey(), QStringLiteral("abb"));
    // "Cat b" follows the last match: one press finds nothing, the next starts over.
    window->cmdNastepny_Click();
    EXPECT_EQ(window->tvwKategorie->selectedKey(), QStringLiteral("abb"));
    window->cmdNastepny_Click();
    EXPECT_EQ(window->tvwKategorie->selectedKey(), QStringLiteral("ab"));
    // Root is never found; the empty text finds the first category.
    window->txtKlucz->setText(QStringLiteral("All expenses"));
    EXPECT_EQ(window->tvwKategorie->selectedKey(), QStringLiteral("ab"));
    window->txtKlucz->setText(QString());
    EXPECT_EQ(window->tvwKategorie->selectedKey(), QStringLiteral("a"));

    window->tvwKategorie->setCurrentItem(window->tvwKategorie->nodeByKey(QStringLiteral("abb")));
    window->cmdZwin_Click();
    // Collapsing hides "abb", and the selection moves up to its top-level ancestor "a". Root stays
    // open, so the first level remains in view.
    EXPECT_EQ(window->tvwKategorie->selectedKey(), QStringLiteral("a"));
    EXPECT_TRUE(window->tvwKategorie->nodeByKey(QStringLiteral("Root"))->isExpanded());
    window->cmdRozwin_Click();
    EXPECT_EQ(window->tvwKategorie->selectedKey(), QStringLiteral("Root"));
    EXPECT_EQ(window->fraOszczednosc->title(), QStringLiteral("All expenses"));
}

TEST_F(SavingsTest, TheSnapshotHoldsTheRowsAsShownAndThePrintShowsTheReport)
{
    // Has to be done before cmdDrukuj_Click, which shows this form by name.
    RegisterStandIns({FormNames::frmRaportOszczednosciKategorie});
    addTree();
    addEntry("transakcje", QDate(2024, 4, 3), 2, 40, 1, QStringLiteral("aa"));
    setPercent("aa", 10);
    HandOver.Picked.CurrentCategory.Kind = 1;
    frmKategorieOszczednosci* window = open();
    // The window deals with expenses, so it replaces the income kind handed to it.
    EXPECT_EQ(HandOver.Picked.CurrentCategory.Kind, 2);
    window->tvwKategorie->setCurrentItem(window->tvwKategorie->nodeByKey(QStringLiteral("a")));
    window->cmdDrukuj_Click();
    EXPECT_EQ(responder.shown, (std::vector<QString>{FormNames::frmRaportOszczednosciKategorie}));
    // Read from what the responder kept when the report was shown, which is what the report would
    // receive.
    const SavingsSnapshotRecord& shown = responder.handOvers[0].Savings;
    EXPECT_EQ(shown.SelectedKey, QStringLiteral("a"));
    // Root and the six expense categories; the income "a" is no part of it.
    ASSERT_EQ(shown.Rows.size(), 7u);
    // The percent field is 0 as for other parents, while the caption shows the worked-out change:
    // 40 to 44 is 10 %, without the plus sign a leaf's caption has.
    EXPECT_EQ(shown.Rows[0], (SavingsRow{"Root", "All expenses (10 %)", 0, 40, 44}));
    // Rows follow the tree from the top down, children right after their parent: Root, "a", "aa",
    // and "b" last.
    EXPECT_EQ(shown.Rows[2], (SavingsRow{"aa", "Cat aa  (+10 %)", 10, 40, 44}));
    EXPECT_EQ(shown.Rows[6].Key, QStringLiteral("b"));
}

TEST_F(SavingsTest, NoCategoriesLeaveRootAloneWithNothingToShow)
{
    frmKategorieOszczednosci* window = open();
    EXPECT_EQ(window->tvwKategorie->nodeCount(), 1);
    EXPECT_EQ(window->lblWykonanie[0]->text(), FormatAmount(0));
    EXPECT_EQ(window->lblOpisZmiany->text(), QStringLiteral("Spending stays the same"));
    EXPECT_EQ(window->lvwPodkategorie->topLevelItemCount(), 0);
    window->txtProcent->setText(QStringLiteral("5"));
    // Root is no category itself, so with nothing below it there is no leaf to write to.
    window->ApplySavingsPercent();
    EXPECT_EQ(window->tvwKategorie->nodeCount(), 1);
}

}  // namespace
}  // namespace brivna::test
