// The pages by themselves: the welcome page, the category-set preview, the
// account tree, the counterparty list and the colour sample.

#include "core/ui/Colouring.h"
#include "tests/wizard/WizardFixture.h"
#include "wizard/frmKreatorKategorie.h"
#include "wizard/frmKreatorKolory.h"
#include "wizard/frmKreatorKonta.h"
#include "wizard/frmKreatorKontrahenci.h"
#include "wizard/frmKreatorWitamy.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace brivna::test {
namespace {

using WizardPagesTest = WizardTest;

// The keys of a tree's nodes, depth first, each indented by its depth.
QStringList Outline(QTreeWidget* tree)
{
    // The result holds both shape and order: a root's key stands bare, its children get one space
    // and theirs two, as in "Root", " r1", "  q2". Comparing two outlines therefore also checks
    // the order of siblings.
    QStringList lines;
    std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* node, int depth) {
        lines << QString(depth, u' ') + KeyOf(node);
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i), depth + 1);
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        walk(tree->topLevelItem(i), 0);
    return lines;
}

// The root counts too, so a tree showing n rows has n + 1 nodes.
int NodeCount(QTreeWidget* tree) { return int(Outline(tree).size()); }

TEST_F(WizardPagesTest, TheWelcomePageHidesTheSplashAndGoesOn)
{
    // A plain widget stands in for the start form and is shown first; otherwise the check that the
    // page hides it would pass without the page doing anything.
    RegisterStandIns<QWidget>({FormNames::frmStart});
    Form(FormNames::frmStart)->show();
    frmKreatorWitamy page;
    EXPECT_FALSE(Form(FormNames::frmStart)->isVisible());
    EXPECT_EQ(page.windowTitle(), QStringLiteral("Setup wizard - Tallowby"));
    EXPECT_EQ(page.cmdDalej->text(), QStringLiteral("&Next  >>"));
    EXPECT_EQ(page.Label4[0]->text(), QStringLiteral("Step 1"));
    page.cmdDalej_Click();
    EXPECT_EQ(page.result(), QDialog::Accepted);
}

TEST_F(WizardPagesTest, TheCategoryStepOpensOnTheEmptySetAndPreviewsEachSetWhole)
{
    frmKreatorKategorie page;
    // Merely building the page sets the hand-over to set 6, so Next without a click has a valid
    // set to work with.
    EXPECT_EQ(HandOver.Wizard.WizardCategorySet, 6);
    EXPECT_TRUE(page.optTyp1[5]->isChecked());
    EXPECT_EQ(Outline(page.tvwKategorie), QStringList{QStringLiteral("Root")});
    EXPECT_EQ(page.tvwKategorie->topLevelItem(0)->text(0), QStringLiteral("Expense categories"));
    EXPECT_FALSE(page.cmdWstecz->isEnabled());
    EXPECT_EQ(page.cmdWstecz->text(), QStringLiteral("<<  &Back"));
    EXPECT_EQ(page.cmdDalej->text(), QStringLiteral("&Next  >>"));
    EXPECT_TRUE(page.Label5->text().endsWith(QStringLiteral(" >>")));

    // Ends on set 6 after larger ones: a preview that only adds nodes would still show those of
    // set 5 here.
    for (const int set : {1, 2, 5, 6}) {
        SCOPED_TRACE(set);
        page.optTyp1[set - 1]->click();
        EXPECT_EQ(HandOver.Wizard.WizardCategorySet, set);
        EXPECT_EQ(page.GetSelectedCategorySet(), set);
        // Nothing of the set before remains; every node is in sight.
        EXPECT_EQ(NodeCount(page.tvwKategorie), setSize(set) + 1);
        // A node without children can't hide anything, so only nodes with children must be
        // expanded.
        for (QTreeWidgetItemIterator it(page.tvwKategorie); *it; ++it) {
            EXPECT_TRUE((*it)->childCount() == 0 || (*it)->isExpanded()) << KeyOf(*it).toStdString();
        }
    }
    page.optTyp1[0]->click();
    const QTreeWidgetItem* housing = FindNode(page.tvwKategorie, QStringLiteral("a"));
    ASSERT_NE(housing, nullptr);
    EXPECT_EQ(housing->text(0), QStringLiteral("Housing"));
    EXPECT_EQ(KeyOf(housing->parent()), QStringLiteral("Root"));
    // Parents go by the stored code: "aa" hangs under "a", and "a" under the root.
    EXPECT_EQ(KeyOf(FindNode(page.tvwKategorie, QStringLiteral("aa"))->parent()), QStringLiteral("a"));
}

TEST_F(WizardPagesTest, CollapseShowsTheMainCategoriesAndExpandShowsAll)
{
    frmKreatorKategorie page;
    page.optTyp1[0]->click();
    QTreeWidgetItem* root = page.tvwKategorie->topLevelItem(0);
    // Collapsing must leave the root open, or the main categories would vanish along with their
    // children.
    page.cmdZwin_Click();
    EXPECT_TRUE(root->isExpanded());
    for (int i = 0; i < root->childCount(); ++i)
        EXPECT_FALSE(root->child(i)->isExpanded());
    // Both buttons make the root the current item, so the view doesn't stay on a node that has
    // just been folded away.
    EXPECT_EQ(page.tvwKategorie->currentItem(), root);
    page.cmdRozwin_Click();
    for (QTreeWidgetItemIterator it(page.tvwKategorie); *it; ++it)
        EXPECT_TRUE((*it)->childCount() == 0 || (*it)->isExpanded());
    EXPECT_EQ(page.tvwKategorie->currentItem(), root);
}

// A set stored out of code order still previews as a tree; a row whose parent
// the set lacks is left out.
TEST_F(WizardPagesTest, ThePreviewOrdersBySetCodeAndLeavesOutOrphans)
{
    // The child "ab" is stored before its parent "a", and "zq" names a parent "z" that isn't
    // there. A preview built in storage order would find no parent for "ab".
    for (const auto& [code, parent, name] : {std::tuple{"ab", "a", "Child"}, std::tuple{"b", "-", "Second"},
                                             std::tuple{"zq", "z", "Orphan"}, std::tuple{"a", "-", "First"}}) {
        // The rows go into set 6, which the page opens on and which has none of its own, so the
        // outline shows exactly these and no click is needed.
        ASSERT_TRUE(
            db().execute({"INSERT INTO kreatorkategorie (typ, identyfikator, kategoria, opis, polski, angielski) "
                          "VALUES (6, ?, ?, '', ?, ?)",
                          {QString::fromLatin1(code), QString::fromLatin1(parent), QString::fromLatin1(name),
                           QString::fromLatin1(name)}}));
    }
    frmKreatorKategorie page;
    EXPECT_EQ(Outline(page.tvwKategorie), (QStringList{QStringLiteral("Root"), QStringLiteral(" a"),
                                                       QStringLiteral("  ab"), QStringLiteral(" b")}));
}

// The names come from the column of the edition's language, which the texts
// table names; a text naming no known column never reaches a statement.
TEST_F(WizardPagesTest, TheSetNamesFollowTheEditionLanguageThroughKnownColumnsOnly)
{
    struct Case {
        int edition;
        const char* languageText;  // the edition's text of "OgolneJezyk"; null keeps the shipped one
        const char* expected;
    };
    // Edition 2 shows English names and edition 1 Polish ones. A text naming the other known
    // column is followed, so {2, "polski"} gives "Mieszkanie"; "nazwa" is not among the known
    // columns, and the name falls back to the edition's own, "Housing".
    const Case cases[] = {
        {2, nullptr, "Housing"},
        {1, nullptr, "Mieszkanie"},
        {2, "polski", "Mieszkanie"},
        {2, "nazwa", "Housing"},
        {2, "angielski FROM kreatorkategorie; DROP TABLE konta; --", "Housing"},
        {1, "", "Mieszkanie"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.languageText ? c.languageText : "shipped");
        Env.EditionLanguage = c.edition;
        // Puts the shipped texts back, since the round before may have overwritten one of them.
        ASSERT_TRUE(
            db().execute("UPDATE jezyki SET polski='polski', angielski='angielski' WHERE kontrolka='OgolneJezyk'"));
        if (c.languageText) {
            // Only the text of the edition under test is changed. The column is picked from two
            // fixed statements because SQL can bind values with "?", but not column names.
            ASSERT_TRUE(db().execute({c.edition == 1 ? "UPDATE jezyki SET polski=? WHERE kontrolka='OgolneJezyk'"
                                                     : "UPDATE jezyki SET angielski=? WHERE kontrolka='OgolneJezyk'",
                                      {QString::fromUtf8(c.languageText)}}));
        }
        frmKreatorKategorie page;
        page.optTyp1[0]->click();
        ASSERT_NE(FindNode(page.tvwKategorie, QStringLiteral("a")), nullptr);
        EXPECT_EQ(FindNode(page.tvwKategorie, QStringLiteral("a"))->text(0), QString::fromUtf8(c.expected));
    }
    // The count needs the table to exist, so it also shows that the text with a DROP in it was not
    // run.
    EXPECT_EQ(count(QStringLiteral("konta")), 0);
}

TEST_F(WizardPagesTest, TheAccountTreeShowsTheSixKindsAndTheAccountsUnderTheirOwn)
{
    frmKreatorKonta page;
    // All six kinds have a node even with no account stored, so the user sees where each kind
    // belongs.
    EXPECT_EQ(Outline(page.tvwKonta),
              (QStringList{QStringLiteral("Root"), QStringLiteral(" r1"), QStringLiteral(" r2"), QStringLiteral(" r3"),
                           QStringLiteral(" r4"), QStringLiteral(" r5"), QStringLiteral(" r6")}));
    EXPECT_TRUE(page.tvwKonta->topLevelItem(0)->isExpanded());
    EXPECT_EQ(FindNode(page.tvwKonta, QStringLiteral("r3"))->text(0), QStringLiteral("Credit cards"));
    EXPECT_EQ(page.cmdDodajKonto[1]->toolTip(), QStringLiteral("Add a bank account"));

    // The bank button, but the user picks loans in the dialog.
    kindChosen = 5;
    page.cmdDodajKonto_Click(1);
    ASSERT_EQ(responder.handOvers.size(), 1u);
    // Button 1 hands over kind 2: the buttons count from 0 and the kinds from 1. The id 0 below
    // asks the dialog for a new account.
    EXPECT_EQ(responder.handOvers[0].Picked.CurrentAccount.Kind, 2);
    EXPECT_EQ(responder.handOvers[0].Picked.CurrentAccount.Id, 0);
    // Back to 0, so that the next two accounts take the kind of the button pressed, kind 1.
    kindChosen = 0;
    page.cmdDodajKonto_Click(0);
    page.cmdDodajKonto_Click(0);
    // Kind 9 has no node in the tree. The account is stored but left out, and filling the tree
    // must cope with it.
    addAccount(QStringLiteral("Strange"), 9);
    // Called by hand because addAccount() writes straight to the table, without the dialog that
    // would lead the page to refill.
    page.FillWizardAccountTree();
    // q1 came from the bank button but stands under r5, the kind picked in the dialog; q2 and q3
    // stand under r1.
    EXPECT_EQ(Outline(page.tvwKonta),
              (QStringList{QStringLiteral("Root"), QStringLiteral(" r1"), QStringLiteral("  q2"),
                           QStringLiteral("  q3"), QStringLiteral(" r2"), QStringLiteral(" r3"), QStringLiteral(" r4"),
                           QStringLiteral(" r5"), QStringLiteral("  q1"), QStringLiteral(" r6")}));
    EXPECT_EQ(FindNode(page.tvwKonta, QStringLiteral("q2"))->text(0), QStringLiteral("Account 2"));
    EXPECT_TRUE(FindNode(page.tvwKonta, QStringLiteral("r1"))->isExpanded());
    EXPECT_FALSE(FindNode(page.tvwKonta, QStringLiteral("r2"))->isExpanded());

    // A cancelled dialog stores nothing and the tree stays as it was.
    responder.plays.erase(FormNames::frmEdycjaKonta);
    page.cmdDodajKonto_Click(3);
    // The root, six kinds and three accounts make 10. The account of kind 9 isn't among them.
    EXPECT_EQ(NodeCount(page.tvwKonta), 10);
}

TEST_F(WizardPagesTest, TheCounterpartyListIsByShortName)
{
    // The locale must be in place before the page sorts. By Polish rules "ćma" comes between
    // "Apteka" and "Zeta"; by plain character codes it would come last.
    const ScopedLocale polish(QLocale(QLocale::Polish, QLocale::Poland));
    const qint64 zeta = addCounterparty(QStringLiteral("Zeta"));
    addCounterparty(QStringLiteral("ćma"));
    addCounterparty(QStringLiteral("Apteka"));
    ASSERT_TRUE(db().execute({"UPDATE kontrahent SET opis='Corner shop' WHERE id=?", {zeta}}));
    frmKreatorKontrahenci page;
    QStringList names;
    for (int i = 0; i < page.lvwKontrahenci->topLevelItemCount(); ++i)
        names << page.lvwKontrahenci->topLevelItem(i)->text(0);
    EXPECT_EQ(names, (QStringList{QStringLiteral("Apteka"), QStringLiteral("ćma"), QStringLiteral("Zeta")}));
    EXPECT_EQ(page.lvwKontrahenci->topLevelItem(0)->text(1), QString());
    EXPECT_EQ(page.lvwKontrahenci->topLevelItem(2)->text(1), QStringLiteral("Corner shop"));
    // The key is the letter "a" followed by the row's id.
    EXPECT_EQ(KeyOf(page.lvwKontrahenci->topLevelItem(2)), QStringLiteral("a%1").arg(zeta));
    EXPECT_EQ(page.lvwKontrahenci->headerItem()->text(0), QStringLiteral("Short name"));

    // Simulates a counterparty picked earlier. The add button must reset the id to 0, or the
    // dialog would be handed an existing row instead of a new one.
    HandOver.Picked.CurrentCounterparty.Id = zeta;
    page.cmdDodajKontrahenta_Click();
    ASSERT_EQ(responder.handOvers.size(), 1u);
    EXPECT_EQ(responder.handOvers[0].Picked.CurrentCounterparty.Id, 0);
    EXPECT_EQ(page.lvwKontrahenci->topLevelItemCount(), 4);
    // Without a scripted answer the dialog adds nothing, so the list must stay at 4 rows.
    responder.plays.erase(FormNames::frmEdycjaKontrahenta);
    page.cmdDodajKontrahenta_Click();
    EXPECT_EQ(page.lvwKontrahenci->topLevelItemCount(), 4);
}

// The English edition has no transfer orders: no page of its wizard offers them.
TEST_F(WizardPagesTest, TheEnglishPagesSayNothingOfTransferOrders)
{
    frmKreatorWitamy welcome;
    frmKreatorKategorie categories;
    frmKreatorKonta accounts;
    frmKreatorKontrahenci counterparties;
    frmKreatorKolory colours;
    for (QWidget* page : std::initializer_list<QWidget*>{&welcome, &categories, &accounts, &counterparties, &colours}) {
        for (const QLabel* label : page->findChildren<QLabel*>()) {
            // A plain search for the letters in any case: a label with a word such as "border"
            // would fail as well. Only labels are searched, not buttons or tooltips.
            EXPECT_FALSE(label->text().contains(QStringLiteral("order"), Qt::CaseInsensitive))
                << page->objectName().toStdString() << "." << label->objectName().toStdString() << ": "
                << label->text().toStdString();
        }
    }
}

TEST_F(WizardPagesTest, TheColourStepShowsTheChosenProfileOnItsSample)
{
    // Set before the page is built, which is when it picks up the profile chosen on an earlier
    // visit.
    HandOver.Wizard.WizardColourProfile = 3;
    frmKreatorKolory page;
    EXPECT_TRUE(page.optProfil[3]->isChecked());
    EXPECT_EQ(page.WorkingCopy, ReadyColourProfile(3));
    EXPECT_EQ(page.cmdDalej->text(), QStringLiteral("&Finish"));
    EXPECT_EQ(page.lblEtykieta->text(), QStringLiteral(" Sample label"));
    // Each click must reach both the hand-over, which the finish uses, and the sample. The sample
    // is compared with the profile's own texts, turned into colours.
    for (int profile = 0; profile < ColourProfileCount; ++profile) {
        SCOPED_TRACE(profile);
        page.optProfil[profile]->click();
        EXPECT_EQ(HandOver.Wizard.WizardColourProfile, profile);
        const ColourProfile colours = ReadyColourProfile(profile);
        // Asks the widget which role paints its background, so the check holds whichever palette
        // role that is.
        EXPECT_EQ(page.picTloAktywne->palette().color(page.picTloAktywne->backgroundRole()),
                  *ColourFromText(colours.tloaktywne));
        EXPECT_EQ(page.lblEtykieta->palette().color(page.lblEtykieta->backgroundRole()),
                  *ColourFromText(colours.etykietyaktywne));
        EXPECT_EQ(page.lblEtykieta->palette().color(page.lblEtykieta->foregroundRole()),
                  *ColourFromText(colours.napisyetykietaktywne));
    }
    EXPECT_EQ(page.lvwLista->topLevelItemCount(), 0);
}

// The pages keep the system's colours, whatever the profile.
TEST_F(WizardPagesTest, ThePagesAreNotPaintedWithTheProfile)
{
    // Profile 5 is made the program's current one, so a page that painted itself with it would
    // change colour on activation.
    SetupCopy.colours() = ReadyColourProfile(5);
    frmKreatorKonta page;
    const QColor before = page.palette().color(QPalette::Window);
    page.Form_Activate();
    page.Form_Deactivate();
    EXPECT_EQ(page.palette().color(QPalette::Window), before);
    // Guards the check above: if the system's colour happened to equal the profile's, an unchanged
    // colour would prove nothing.
    EXPECT_NE(before, *ColourFromText(ReadyColourProfile(5).tloaktywne));
}

}  // namespace
}  // namespace brivna::test
