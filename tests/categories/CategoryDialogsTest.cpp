// The category dialog (new and edit, the duplicate question, a failed save)
// and the limit dialog (typed in the locale's notation, stored on one code
// and kind).
#include "categories/CategoryQueries.h"
#include "categories/frmEdycjaKategorii.h"
#include "categories/frmLimitDlaKategorii.h"
#include "core/ui/FormNames.h"
#include "tests/categories/CategoriesFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace brivna::test {
namespace {

// Opens the two category dialogs as a window would: a CategoryRecord goes into
// HandOver.Picked.CurrentCategory, FormAs then creates the form, and the tests fill its boxes and
// call cmdOk_Click directly. What happened is read back from four places: the dialog's result, the
// handed-over record, the messages the responder caught, and the columns of the kategorie row.
// Kind 1 is income and kind 2 is expense, and both may hold the same code, so the tests often seed
// the same code in both and look at each.
class CategoryDialogsTest : public CategoriesTest {
protected:
    // The record is set before the form is asked for, because the dialog takes its starting state
    // from it. An empty Code opens a new category whose parent is the third field; a filled Code
    // opens that category for editing.
    frmEdycjaKategorii* openDialog(const CategoryRecord& record)
    {
        HandOver.Picked.CurrentCategory = record;
        return FormAs<frmEdycjaKategorii>(FormNames::frmEdycjaKategorii);
    }
};

TEST_F(CategoryDialogsTest, NewCategoryShowsTheParentsPathAndStoresTheNextCode)
{
    addCategory(2, QStringLiteral("a"), QStringLiteral("Food"));
    addCategory(2, QStringLiteral("ab"), QStringLiteral("Meals"));
    // The code carries the path: "ab" lies under "a", so the parent label reads "Meals (Food)".
    frmEdycjaKategorii* dialog = openDialog({QString(), QString(), QStringLiteral("ab"), 2});
    EXPECT_TRUE(dialog->IsNewCategory());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("New category"));
    EXPECT_EQ(dialog->lblNadKategoria->text(), QStringLiteral("Meals (Food)"));
    dialog->txtNazwa->setText(QStringLiteral("Lunch"));
    dialog->txtOpis->setText(QString());
    dialog->cmdOk_Click();
    EXPECT_EQ(dialog->result(), int(QDialog::Accepted));
    // Nothing lies below "ab" yet, so its first child takes the parent's code plus "a". The opener
    // learns the new code from the same record it handed in.
    EXPECT_EQ(HandOver.Picked.CurrentCategory.Code, QStringLiteral("aba"));
    EXPECT_EQ(HandOver.Picked.CurrentCategory.Name, QStringLiteral("Lunch"));
    EXPECT_EQ(categoryValue(2, QStringLiteral("aba"), "kategoria").toString(), QStringLiteral("ab"));
    // A null and an empty QString compare equal, so this holds whether the column is NULL or empty
    // text.
    EXPECT_EQ(categoryValue(2, QStringLiteral("aba"), "opis").toString(), QString());
    UnloadForm(FormNames::frmEdycjaKategorii);

    // A new top-level category under Root.
    dialog = openDialog({QString(), QString(), QStringLiteral("Root"), 1});
    EXPECT_EQ(dialog->lblNadKategoria->text(), QStringLiteral("(no category chosen)"));
    dialog->txtNazwa->setText(QStringLiteral("Salary"));
    dialog->cmdOk_Click();
    EXPECT_EQ(HandOver.Picked.CurrentCategory.Code, QStringLiteral("a"));
    // "Root" is the key of the tree's top node; in the table a top-level category has "-" as its
    // parent.
    EXPECT_EQ(categoryValue(1, QStringLiteral("a"), "kategoria").toString(), QStringLiteral("-"));
}

TEST_F(CategoryDialogsTest, EmptyNameAndADuplicateAnsweredNoStoreNothing)
{
    addCategory(1, QStringLiteral("a"), QStringLiteral("Żywność"));
    // The existing name belongs to kind 1 while this dialog adds to kind 2, so the duplicate
    // question has to look across both kinds.
    frmEdycjaKategorii* dialog = openDialog({QString(), QString(), QStringLiteral("Root"), 2});
    dialog->cmdOk_Click();
    // An ASSERT, because the next line indexes the list and must not run on an empty one.
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].title, QStringLiteral("No name"));

    // The name of an income category in other letter case asks; No keeps the dialog open.
    dialog->txtNazwa->setText(QStringLiteral("żYWNOŚĆ"));
    // The answers are used up in order: 3 at the first press, which leaves the dialog open, and 2
    // at the second, which stores. The names differ in the case of Polish letters too, which
    // SQLite's own NOCASE would not fold.
    responder.answers = {3, 2};
    dialog->cmdOk_Click();
    // 0 is both QDialog::Rejected and the result of a dialog not yet finished.
    EXPECT_EQ(dialog->result(), 0);
    EXPECT_TRUE(codes(2).isEmpty());
    EXPECT_EQ(responder.messages[1].text,
              QStringLiteral("There is already a category named żYWNOŚĆ. Add another one?"));
    dialog->cmdOk_Click();
    // The codes of kind 2 start at "a" although kind 1 already holds an "a".
    EXPECT_EQ(codes(2), QStringList{"a"});
}

TEST_F(CategoryDialogsTest, EditChangesNameAndDescriptionOfThatKindOnlyAndAsksNothing)
{
    addCategory(2, QStringLiteral("a"), QStringLiteral("Food"));
    addCategory(1, QStringLiteral("a"), QStringLiteral("Salary"));
    addCategory(2, QStringLiteral("b"), QStringLiteral("Home"));
    frmEdycjaKategorii* dialog = openDialog({QStringLiteral("a"), QStringLiteral("Food"), QStringLiteral("Root"), 2});
    EXPECT_FALSE(dialog->IsNewCategory());
    EXPECT_EQ(dialog->txtNazwa->text(), QStringLiteral("Food"));
    EXPECT_EQ(dialog->lblNadKategoria->text(), QStringLiteral("(top level)"));
    // "Home" is already the name of "b", yet an edit stores it without the duplicate question.
    dialog->txtNazwa->setText(QStringLiteral("Home"));
    dialog->txtOpis->setText(QStringLiteral("Groceries and more"));
    dialog->cmdOk_Click();
    EXPECT_TRUE(responder.messages.empty());
    EXPECT_EQ(categoryValue(2, QStringLiteral("a"), "nazwa").toString(), QStringLiteral("Home"));
    EXPECT_EQ(categoryValue(2, QStringLiteral("a"), "opis").toString(), QStringLiteral("Groceries and more"));
    EXPECT_EQ(categoryValue(1, QStringLiteral("a"), "nazwa").toString(), QStringLiteral("Salary"));
    EXPECT_EQ(HandOver.Picked.CurrentCategory.Name, QStringLiteral("Home"));
}

TEST_F(CategoryDialogsTest, TheNameBoxTakesSixteenCharacters)
{
    frmEdycjaKategorii* dialog = openDialog({QString(), QString(), QStringLiteral("Root"), 2});
    // Seventeen keys go in as typing would send them; the last one, "7", finds the box full.
    QTest::keyClicks(dialog->txtNazwa, QStringLiteral("12345678901234567"));
    EXPECT_EQ(dialog->txtNazwa->text(), QStringLiteral("1234567890123456"));
}

TEST_F(CategoryDialogsTest, LimitTypedWithADecimalCommaIsStoredOnThatCodeAndKindOnly)
{
    // Must be in force before the dialog opens, since the stored 250 is written into the box as
    // "250,00" at that point.
    ScopedLocale polish{QLocale(QLocale::Polish, QLocale::Poland)};
    addCategory(2, QStringLiteral("a"), QStringLiteral("Food"));
    addCategory(1, QStringLiteral("a"), QStringLiteral("Salary"));
    addCategory(2, QStringLiteral("b"), QStringLiteral("Home"));
    ASSERT_TRUE(UpdateCategoryLimit(db(), 2, QStringLiteral("a"), 250));
    HandOver.Picked.CurrentCategory = {QStringLiteral("a"), QStringLiteral("Food"), QStringLiteral("Root"), 2};
    auto* dialog = FormAs<frmLimitDlaKategorii>(FormNames::frmLimitDlaKategorii);
    EXPECT_EQ(dialog->txtLimit->text(), QStringLiteral("250,00"));
    EXPECT_EQ(dialog->lblNazwaKategorii->text(), QStringLiteral("Food"));
    dialog->txtLimit->setText(QStringLiteral("1234,50"));
    dialog->cmdOk_Click();
    EXPECT_EQ(dialog->result(), int(QDialog::Accepted));
    EXPECT_EQ(categoryValue(2, QStringLiteral("a"), "limit").toDouble(), 1234.5);
    // The two neighbours differ from the target in one part each: this one in kind, the next in
    // code.
    EXPECT_EQ(categoryValue(1, QStringLiteral("a"), "limit").toDouble(), 0);
    EXPECT_EQ(categoryValue(2, QStringLiteral("b"), "limit").toDouble(), 0);
}

// The limit box takes only what the locale reads whole, from 0.00 to
// 9 999 999.99; anything else is refused at OK and the stored limit stays.
TEST_F(CategoryDialogsTest, ALimitTheLocaleDoesNotReadWholeOrOutOfRangeIsRefused)
{
    ScopedLocale polish{QLocale(QLocale::Polish, QLocale::Poland)};
    addCategory(2, QStringLiteral("a"), QStringLiteral("Food"));
    ASSERT_TRUE(UpdateCategoryLimit(db(), 2, QStringLiteral("a"), 250));
    // In Polish notation the dot does not group digits, so "12.345,67" is no number. 10000000,00
    // lies one cent above the upper bound. The accepted case stands last because it replaces the
    // 250 that the refused cases must find unchanged.
    const struct {
        const char* typed;
        double stored;
    } cases[] = {{"12.345,67", 250}, {"12abc", 250}, {"-5,00", 250}, {"10000000,00", 250}, {"9999999,99", 9999999.99}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        responder.messages.clear();
        HandOver.Picked.CurrentCategory = {QStringLiteral("a"), QStringLiteral("Food"), QStringLiteral("Root"), 2};
        auto* dialog = FormAs<frmLimitDlaKategorii>(FormNames::frmLimitDlaKategorii);
        dialog->txtLimit->setText(QString::fromUtf8(c.typed));
        dialog->cmdOk_Click();
        // Works because 250 is the value seeded above and no accepted case stores it.
        const bool refused = c.stored == 250;
        EXPECT_EQ(dialog->result(), refused ? 0 : int(QDialog::Accepted));
        EXPECT_EQ(responder.messages.size(), refused ? 1u : 0u);
        EXPECT_EQ(categoryValue(2, QStringLiteral("a"), "limit").toDouble(), c.stored);
        UnloadForm(FormNames::frmLimitDlaKategorii);
    }
}

TEST_F(CategoryDialogsTest, ALimitThatCannotBeStoredKeepsTheDialogOpen)
{
    addCategory(2, QStringLiteral("a"), QStringLiteral("Food"));
    // The trigger lets the category be inserted but aborts any update of it, so the dialog fails
    // at the write and not at reading the box.
    ASSERT_TRUE(db().execute("CREATE TRIGGER refuse BEFORE UPDATE ON kategorie BEGIN SELECT RAISE(ABORT, 'no'); END"));
    HandOver.Picked.CurrentCategory = {QStringLiteral("a"), QStringLiteral("Food"), QStringLiteral("Root"), 2};
    auto* dialog = FormAs<frmLimitDlaKategorii>(FormNames::frmLimitDlaKategorii);
    dialog->txtLimit->setText(QStringLiteral("99.00"));
    dialog->cmdOk_Click();
    EXPECT_EQ(dialog->result(), 0);
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].title, QStringLiteral("Not saved"));
}

}  // namespace
}  // namespace brivna::test
