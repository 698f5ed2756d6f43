// Renders the category browser (expense tree, details open with the pie),
// the category dialog, the limit dialog and the savings window over a small
// household's expenses.
#include "categories/CategoriesForms.h"
#include "categories/frmEdycjaKategorii.h"
#include "categories/frmKategorieOszczednosci.h"
#include "categories/frmLimitDlaKategorii.h"
#include "categories/frmPrzegladKategorii.h"
#include "core/state/Setup.h"
#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "tests/support/Screenshot.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace brivna {
namespace {

// Each test starts from the same seeded data file: SetUp writes one account, a category tree and
// two months of entries, then registers the forms. A test fills HandOver where its window needs a
// picked category or mode, fetches the form by name, calls Form_Activate and compares the whole
// screen.
class CategoriesScreens : public test::EditionScreensTest {
protected:
    // Set in the constructor because googletest runs that before SetUp, so the day is fixed before
    // any seeding. All the May entries fall on or before the 13th, so none lies after this day.
    CategoriesScreens() { pinnedDay = QDate(2024, 5, 15); }
    void SetUp() override
    {
        EditionScreensTest::SetUp();
        LoadSetup();
        const qint64 bank = addAccount(QStringLiteral("Current account"), 2, 5200);
        const struct {
            const char* code;
            const char* name;
        } categories[] = {{"a", "Food"},      {"aa", "Groceries"}, {"ab", "Restaurants"}, {"b", "Home"},
                          {"ba", "Rent"},     {"bb", "Energy"},    {"bba", "Power"},      {"bbb", "Gas"},
                          {"c", "Transport"}, {"ca", "Fuel"},      {"cb", "Tickets"},     {"d", "Leisure"}};
        // A code carries its place in the tree as a prefix: "bba" (Power) sits under "bb"
        // (Energy), which sits under "b" (Home). Parents are listed ahead of their children.
        for (const auto& c : categories)
            addCategory(2, QString::fromLatin1(c.code), QString::fromLatin1(c.name));
        // Code "a" now exists under kind 1 as well as kind 2, so a code identifies a category only
        // together with its kind.
        addCategory(1, QStringLiteral("a"), QStringLiteral("Salary"));
        const struct {
            int day;
            double amount;
            const char* code;
        } entries[] = {{2, 412.35, "aa"}, {9, 288.10, "aa"}, {11, 96.50, "ab"}, {1, 1850, "ba"},  {6, 164.20, "bba"},
                       {7, 88.75, "bbb"}, {3, 260.00, "ca"}, {13, 45.60, "cb"}, {10, 120.00, "d"}};
        for (const auto& e : entries) {
            addEntry("transakcje", QDate(2024, 5, e.day), 2, e.amount, bank, QString::fromLatin1(e.code));
            // April repeats each May entry at nine tenths, so the months differ: 120.00 in May
            // becomes 108.00.
            addEntry("transakcje", QDate(2024, 4, e.day), 2, e.amount * 0.9, bank, QString::fromLatin1(e.code));
        }
        // The column name is quoted because LIMIT is an SQL keyword. Groceries come to 412.35 +
        // 288.10 = 700.45 in May, which is above this 600.
        db().execute({"UPDATE kategorie SET \"limit\"=600 WHERE rodzaj=2 AND identyfikator='aa'"});
        db().execute({"UPDATE kategorie SET oszczednosc=-10 WHERE rodzaj=2 AND identyfikator IN ('aa','ab')"});
        db().execute({"UPDATE kategorie SET oszczednosc=5 WHERE rodzaj=2 AND identyfikator='ba'"});
        RegisterCategoriesForms();
    }
};

TEST_P(CategoriesScreens, BrowserWithDetails)
{
    HandOver.Browser.BrowserMode = BrowserModes::Manage;
    HandOver.Browser.DetailsPanelOpen = 1;
    HandOver.Period.PeriodKind = PeriodKinds::Month;
    // An empty code with kind 2 means expenses with no single category picked.
    HandOver.Picked.CurrentCategory = {QString(), QString(), QString(), 2};
    auto* window = FormAs<frmPrzegladKategorii>(FormNames::frmPrzegladKategorii);
    ASSERT_NE(window, nullptr);
    window->tvwKategorie->expandAll();
    window->Form_Activate();
    test::ExpectWholeScreen(window, QStringLiteral("frmPrzegladKategorii"));
    // A leaf with its limit.
    window->tvwKategorie->setCurrentItem(window->tvwKategorie->nodeByKey(QStringLiteral("aa")));
    // Form_Activate is not called again, so this picture depends on what the selection change
    // alone updates.
    test::ExpectWholeScreen(window, QStringLiteral("frmPrzegladKategorii_leaf"));
}

TEST_P(CategoriesScreens, CategoryDialog)
{
    // Code, name, parent code and kind repeat the row seeded in SetUp; keep them in step with it.
    HandOver.Picked.CurrentCategory = {QStringLiteral("bba"), QStringLiteral("Power"), QStringLiteral("bb"), 2};
    auto* window = FormAs<frmEdycjaKategorii>(FormNames::frmEdycjaKategorii);
    ASSERT_NE(window, nullptr);
    window->txtOpis->setText(QStringLiteral("Electricity bills"));
    window->Form_Activate();
    test::ExpectWholeScreen(window, QStringLiteral("frmEdycjaKategorii"));
}

TEST_P(CategoriesScreens, LimitDialog)
{
    HandOver.Picked.CurrentCategory = {QStringLiteral("aa"), QStringLiteral("Groceries"), QStringLiteral("a"), 2};
    auto* window = FormAs<frmLimitDlaKategorii>(FormNames::frmLimitDlaKategorii);
    ASSERT_NE(window, nullptr);
    window->Form_Activate();
    test::ExpectWholeScreen(window, QStringLiteral("frmLimitDlaKategorii"));
}

TEST_P(CategoriesScreens, SavingsWindow)
{
    auto* window = FormAs<frmKategorieOszczednosci>(FormNames::frmKategorieOszczednosci);
    ASSERT_NE(window, nullptr);
    window->tvwKategorie->expandAll();
    window->tvwKategorie->setCurrentItem(window->tvwKategorie->nodeByKey(QStringLiteral("a")));
    // Entered after the node is selected, and different from the -10 stored for "aa" and "ab".
    window->txtProcent->setText(QStringLiteral("-15"));
    window->Form_Activate();
    test::ExpectWholeScreen(window, QStringLiteral("frmKategorieOszczednosci"));
}

// Runs every test above once for each value from test::Editions(), with EditionName supplying the
// suffix of the test's name.
INSTANTIATE_TEST_SUITE_P(Editions, CategoriesScreens, test::Editions(), test::EditionName);

}  // namespace
}  // namespace brivna
