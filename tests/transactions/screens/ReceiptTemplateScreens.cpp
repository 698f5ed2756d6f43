// Renders the receipt with five lines filled, the two template lists with a
// few templates, and the two template dialogs as a user fills them.
#include "core/data/Formats.h"
#include "core/state/SharedState.h"
#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "tests/support/RecordingResponder.h"
#include "tests/support/Screenshot.h"
#include "transactions/TemplateQueries.h"
#include "transactions/frmEdycjaSzablonuWewnetrznego.h"
#include "transactions/frmEdycjaSzablonuZewnetrznego.h"
#include "transactions/frmParagon.h"
#include "transactions/frmSzablonyWewnetrzne.h"
#include "transactions/frmSzablonyZewnetrzne.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace brivna::test {
namespace {

const QStringList Pickers = {FormNames::frmPrzegladKont, FormNames::frmPrzegladKategorii,
                             FormNames::frmPrzegladKontrahentow};

// Prepares accounts, nested categories and a shop that receipts and templates can refer to, and
// resets the global HandOver and Flags around each test. The receipt is filled through its own
// handlers, while the template windows read what addTemplates has stored.
class ReceiptTemplateScreens : public EditionScreensTest {
protected:
    void SetUp() override
    {
        EditionScreensTest::SetUp();
        HandOver = FreshHandOver(Today());
        Flags = {};
        HandOver.Period.WorkingDate = QDate(2024, 3, 18);
        bank = addAccount(QStringLiteral("Current account"), 2, 4200, 0, 1000);
        wallet = addAccount(QStringLiteral("Wallet"), 1, 180);
        addCategory(1, QStringLiteral("a"), QStringLiteral("Salary"));
        addCategory(2, QStringLiteral("a"), QStringLiteral("Household"));
        // The codes nest by prefix: "aa" and "ab" lie under "a", Household, and "ba" under "b",
        // Children.
        addCategory(2, QStringLiteral("aa"), QStringLiteral("Groceries"));
        addCategory(2, QStringLiteral("ab"), QStringLiteral("Cleaning"));
        addCategory(2, QStringLiteral("b"), QStringLiteral("Children"));
        addCategory(2, QStringLiteral("ba"), QStringLiteral("School"));
        shop = addCounterparty(QStringLiteral("Green Market"));
        RegisterStandIns(Pickers);
    }
    // The hand-over is global, so the list mode and the picked template must not remain for the
    // tests that follow.
    void TearDown() override
    {
        HandOver = FreshHandOver(Today());
        Flags = {};
        EditionScreensTest::TearDown();
    }
    // Scripts one browser: when it is opened, pick writes the choice into HandOver and the dialog
    // is accepted. A second call for the same name replaces the first, which lets every receipt
    // line pick its own category.
    void play(RecordingResponder& responder, const QString& name, std::function<void()> pick)
    {
        // pick is captured by copy because the action runs after play has returned.
        responder.plays[name] = [pick](QDialog* d) {
            pick();
            d->accept();
            return d->result();
        };
    }
    void addTemplates()
    {
        Database& d = db();
        InsertExternalTemplate(d, {2, QStringLiteral("Weekly shopping"), wallet, QStringLiteral("aa"), shop,
                                   QStringLiteral("Bread, milk, fruit")});
        // A counterparty of 0 leaves the template without one, and the third template has no
        // description, so the list is also drawn with empty cells.
        InsertExternalTemplate(
            d, {2, QStringLiteral("School lunch"), bank, QStringLiteral("ba"), 0, QStringLiteral("Lunch card top-up")});
        InsertExternalTemplate(d,
                               {2, QStringLiteral("Cleaning things"), wallet, QStringLiteral("ab"), shop, QString()});
        InsertInternalTemplate(d, {QStringLiteral("Cash for the week"), bank, wallet, QStringLiteral("From the ATM")});
        InsertInternalTemplate(d, {QStringLiteral("Back to the bank"), wallet, bank, QString()});
    }

    qint64 bank = 0, wallet = 0, shop = 0;
};

TEST_P(ReceiptTemplateScreens, ReceiptWithFiveLines)
{
    RecordingResponder responder;
    HandOver.Editor.EditRecordType = EditRecordTypes::Expense;
    HandOver.Picked.CurrentCategory.Kind = 2;
    frmParagon window;
    window.txtOpisWspolny->setText(QStringLiteral("Green Market"));
    // The five amounts add up to 12.40 + 8.99 + 23.50 + 4.20 + 15.00 = 64.09.
    const struct {
        const char* amount;
        const char* code;
        const char* description;
    } lines[] = {{"12.40", "aa", "Bread and rolls"},
                 {"8.99", "aa", "Cheese"},
                 {"23.50", "ab", "Washing powder"},
                 {"4.20", "aa", nullptr},
                 {"15.00", "ba", "Exercise books"}};
    for (int i = 0; i < 5; ++i) {
        window.txtKwota[i]->setText(QString::fromLatin1(lines[i].amount));
        // The fourth line has no description of its own; its box is left untouched instead of
        // being set to an empty text.
        if (lines[i].description)
            window.txtOpis[i]->setText(QString::fromLatin1(lines[i].description));
        const QString code = QString::fromLatin1(lines[i].code);
        // The answer has to be installed before the click on the same line, since the handler
        // opens the browser at once and takes the code it leaves.
        play(responder, FormNames::frmPrzegladKategorii, [code] { HandOver.Picked.CurrentCategory.Code = code; });
        window.cmdWybierzKategorie_Click(i);
    }
    play(responder, FormNames::frmPrzegladKont, [this] { HandOver.Picked.CurrentAccount.Id = wallet; });
    window.cmdWybierzKonto_Click();
    play(responder, FormNames::frmPrzegladKontrahentow, [this] {
        HandOver.Picked.CurrentCounterparty = {shop, QStringLiteral("Green Market")};
    });
    window.cmdWybierzKontrahenta_Click();
    window.Form_Activate();
    ExpectWholeScreen(&window, FormNames::frmParagon);
}

// The total of the largest receipts shows whole, its first digit included.
TEST_P(ReceiptTemplateScreens, ReceiptTotalShowsWholeAtTheLargestAmounts)
{
    RecordingResponder responder;
    HandOver.Editor.EditRecordType = EditRecordTypes::Expense;
    HandOver.Picked.CurrentCategory.Kind = 2;
    // The first case carries into an eighth digit before the point: 9999999.99 + 0.03 =
    // 10000000.02. The second fills every line with the largest amount, and ten of them make
    // 99999999.90.
    const struct {
        QStringList amounts;
        double total;
    } cases[] = {
        {{"9999999.99", "0.03"}, 10000000.02},
        {QStringList(frmParagon::LineCount, QStringLiteral("9999999.99")), 99999999.90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        // A new window for each case, so no amount of the previous case is left in the sum.
        frmParagon window;
        for (int i = 0; i < c.amounts.size(); ++i)
            window.txtKwota[i]->setText(c.amounts[i]);
        ExpectWholeScreen(&window, FormNames::frmParagon + QStringLiteral("_largest"));
        // The label is measured after the screen has been rendered, when the layout has given it
        // its final place.
        const QLabel* total = window.lblSuma;
        EXPECT_EQ(total->text(), FormatAmount(c.total));
        // The text must fit inside the label's contents, and the label itself must end before the
        // check box beside it. Either one alone could still hide a digit.
        EXPECT_LE(total->fontMetrics().horizontalAdvance(total->text()), total->contentsRect().width());
        EXPECT_LE(total->geometry().right(), window.chkOpis->geometry().left());
    }
}

TEST_P(ReceiptTemplateScreens, TemplateListsInPickMode)
{
    addTemplates();
    HandOver.Browser.TemplateListMode = TemplateListModes::Pick;
    // The stored external templates are all of kind 2, so this kind lists them.
    HandOver.Picked.CurrentTemplate.Kind = 2;
    {
        // The block closes the first window before the second is built, so the two lists never
        // exist together.
        frmSzablonyZewnetrzne window;
        window.Form_Activate();
        ExpectWholeScreen(&window, FormNames::frmSzablonyZewnetrzne);
    }
    frmSzablonyWewnetrzne window;
    window.Form_Activate();
    ExpectWholeScreen(&window, FormNames::frmSzablonyWewnetrzne);
}

TEST_P(ReceiptTemplateScreens, TemplateDialogsEditingAStoredTemplate)
{
    addTemplates();
    // One hand-over serves both dialogs, and addTemplates has to run first so that there are
    // stored templates to edit.
    HandOver.Picked.CurrentTemplate = {1, {}, 2, 1};
    HandOver.Picked.CurrentCategory.Kind = 2;
    {
        frmEdycjaSzablonuZewnetrznego window;
        window.Form_Activate();
        ExpectWholeScreen(&window, FormNames::frmEdycjaSzablonuZewnetrznego);
    }
    frmEdycjaSzablonuWewnetrznego window;
    window.Form_Activate();
    ExpectWholeScreen(&window, FormNames::frmEdycjaSzablonuWewnetrznego);
}

// Every test of the fixture, the check of the total's width included, runs once for each edition.
INSTANTIATE_TEST_SUITE_P(Editions, ReceiptTemplateScreens, test::Editions(), test::EditionName);

}  // namespace
}  // namespace brivna::test
