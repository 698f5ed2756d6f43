// Renders the account browser (managing, details panel open, on an account
// with figures for the month), the account picker (details panel closed) and
// the account dialog, over a small data file.
#include "accounts/AccountsForms.h"
#include "accounts/frmEdycjaKonta.h"
#include "accounts/frmPrzegladKont.h"
#include "core/state/Setup.h"
#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "tests/support/Screenshot.h"

#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace brivna {
namespace {

// Fills a data file with accounts, entries and transfers, then checks how the account windows look
// over it, once for each edition. SetUp writes the rows and registers the forms. Each test then
// sets the shared HandOver state, asks for its window by name, runs Form_Activate and passes the
// window to ExpectWholeScreen. The hand-over is filled in before the window is requested, so both
// loading and activation see it.
class AccountsScreens : public test::EditionScreensTest {
protected:
    // GoogleTest constructs the fixture before calling SetUp, so the day is already set when the
    // base SetUp runs. Every dated row below falls on or before it.
    AccountsScreens() { pinnedDay = QDate(2024, 5, 15); }
    void SetUp() override
    {
        EditionScreensTest::SetUp();
        LoadSetup();
        const QDate start(2023, 12, 31);
        wallet = addAccount(QStringLiteral("Wallet"), 1, 350, 0, 0, start);
        bank = addAccount(QStringLiteral("Current account"), 2, 5200, 0, 1000, start);
        const qint64 savings = addAccount(QStringLiteral("Savings"), 2, 12000, 0, 0, start);
        const qint64 card = addAccount(QStringLiteral("Visa card"), 3, 0, 0, 2000, start);
        addAccount(QStringLiteral("Term deposit"), 4, 10000, 0, 0, start);
        const qint64 loan = addAccount(QStringLiteral("Car loan"), 5, 0, 8400, 0, start);
        addAccount(QStringLiteral("Meal vouchers"), 6, 150, 0, 0, start);
        addCategory(1, QStringLiteral("a"), QStringLiteral("Salary"));
        addCategory(2, QStringLiteral("a"), QStringLiteral("Food"));
        addEntry("transakcje", QDate(2024, 4, 10), 1, 4850, bank);
        addEntry("transakcje", QDate(2024, 4, 20), 2, 1250, bank);
        // For May the bank account gets 4850 in and 1312.40 out, and the transfers below take 400
        // + 1000 + 350 = 1750 more. The April rows lie outside that month.
        addEntry("transakcje", QDate(2024, 5, 2), 1, 4850, bank);
        addEntry("transakcje", QDate(2024, 5, 6), 2, 1312.4, bank);
        addEntry("transakcje", QDate(2024, 5, 9), 2, 86.4, wallet);
        addEntry("transakcje", QDate(2024, 5, 12), 2, 264.2, card);
        addTransfer("wewnetrzne", QDate(2024, 5, 3), 400, bank, wallet);
        addTransfer("wewnetrzne", QDate(2024, 5, 4), 1000, bank, savings);
        addTransfer("wewnetrzne", QDate(2024, 5, 8), 350, bank, loan);
        RegisterAccountsForms();
    }

    // Kept as fields because the tests select these two accounts; the other ids matter only inside
    // SetUp.
    qint64 wallet = 0;
    qint64 bank = 0;
};

TEST_P(AccountsScreens, BrowserWithDetails)
{
    HandOver.Browser.BrowserMode = BrowserModes::Manage;
    HandOver.Browser.DetailsPanelOpen = 1;
    HandOver.Period.PeriodKind = PeriodKinds::Month;
    HandOver.Picked.CurrentAccount.Id = bank;
    auto* window = FormAs<frmPrzegladKont>(FormNames::frmPrzegladKont);
    // A fatal check, because the next line dereferences the pointer.
    ASSERT_NE(window, nullptr);
    window->Form_Activate();
    test::ExpectWholeScreen(window, QStringLiteral("frmPrzegladKont"));
}

TEST_P(AccountsScreens, PickerWithoutDetails)
{
    HandOver.Browser.BrowserMode = BrowserModes::Pick;
    HandOver.Browser.DetailsPanelOpen = 0;
    Flags.EditorOpen = true;
    HandOver.Picked.CurrentAccount.Id = wallet;
    auto* window = FormAs<frmPrzegladKont>(FormNames::frmPrzegladKont);
    ASSERT_NE(window, nullptr);
    window->Form_Activate();
    test::ExpectWholeScreen(window, QStringLiteral("frmPrzegladKont_pick"));
}

TEST_P(AccountsScreens, AccountDialog)
{
    HandOver.Picked.CurrentAccount.Id = bank;
    auto* window = FormAs<frmEdycjaKonta>(FormNames::frmEdycjaKonta);
    ASSERT_NE(window, nullptr);
    // Typed in before activation, so Form_Activate runs with the text already in the field.
    window->txtOpisKonta->setText(QStringLiteral("Salary and bills"));
    window->Form_Activate();
    test::ExpectWholeScreen(window, QStringLiteral("frmEdycjaKonta"));
}

// Without this line the TEST_P bodies above would have no parameter values to run with.
INSTANTIATE_TEST_SUITE_P(Editions, AccountsScreens, test::Editions(), test::EditionName);

}  // namespace
}  // namespace brivna
