// Renders the counterparty browser (managing, details panel open, on a
// counterparty with planned items and transactions in the month) and the
// counterparty dialog (with its bank account in the Polish edition), over a
// small data file, in both editions.
#include "core/state/Setup.h"
#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "counterparties/CounterpartiesForms.h"
#include "counterparties/CounterpartyQueries.h"
#include "counterparties/frmEdycjaKontrahenta.h"
#include "counterparties/frmPrzegladKontrahentow.h"
#include "tests/support/Screenshot.h"

#include <gtest/gtest.h>

namespace brivna {
namespace {

// Builds a small household data file for each test and hands the browser and dialog windows to a
// whole-screen check, once per edition. SetUp stores accounts, categories, counterparties and
// entries, and keeps the id of the one counterparty that owns all the entries. Each test then puts
// its request, including that id, into the global HandOver before it gets the window by name and
// activates it.
class CounterpartiesScreens : public test::EditionScreensTest {
protected:
    // Against this day the May rent planned for the 10th is already past, while the June and July
    // ones lie ahead.
    CounterpartiesScreens() { pinnedDay = QDate(2024, 5, 15); }
    void SetUp() override
    {
        EditionScreensTest::SetUp();
        LoadSetup();
        // The account is dated before the earliest entry below, 10 April 2024.
        const qint64 bank = addAccount(QStringLiteral("Current account"), 2, 5200, 0, 0, QDate(2023, 12, 31));
        // Both categories carry the code "a"; the kind in front tells them apart. An entry of kind
        // 2 on "a" is thus Home, one of kind 1 is Salary.
        addCategory(1, QStringLiteral("a"), QStringLiteral("Salary"));
        addCategory(2, QStringLiteral("a"), QStringLiteral("Home"));
        const struct {
            const char* shortName;
            const char* description;
        } names[] = {{"Acme Ltd", "Employer"},
                     {"City Water", "Water and sewage"},
                     {"Green Market", "Groceries"},
                     {"Northern Power", "Electricity"},
                     {"Dr Kowalski", "Dentist"},
                     {"Landlord", "Flat rent"},
                     {"Phone & Net", "Mobile and internet"},
                     {"Swim club", "Kids' lessons"}};
        for (const auto& n : names) {
            CounterpartyDetails c;
            c.shortName = QString::fromUtf8(n.shortName);
            c.description = QString::fromUtf8(n.description);
            const qint64 id = InsertCounterparty(db(), c);
            // The id is found by name, so the rows may be reordered. Renaming this row alone would
            // leave landlord at 0, and the update and entries below would all use 0.
            if (c.shortName == QStringLiteral("Landlord"))
                landlord = id;
        }
        // The values follow the member order of CounterpartyDetails, so a change of that order
        // must be repeated here. The leading 0 only holds the place of the id set below.
        CounterpartyDetails dialogSample{0,
                                         QStringLiteral("Landlord"),
                                         QStringLiteral("Flat rent, paid by the 10th of each month"),
                                         QStringLiteral("Anna Nowak"),
                                         QStringLiteral("ul. Lipowa 12/4"),
                                         QStringLiteral("00-950 Warszawa"),
                                         QStringLiteral("+48 601 234 567"),
                                         QStringLiteral("1090 1014 0000 0712 1981 2874"),
                                         QStringLiteral("10901014"),
                                         QStringLiteral("61")};
        dialogSample.id = landlord;
        UpdateCounterparty(db(), dialogSample);
        // The first argument names the table: planned items here, booked transactions further
        // down. Kind 2 is money out, kind 1 money in.
        addEntry("zaplanowane", QDate(2024, 5, 10), 2, 1850, bank, QStringLiteral("a"), landlord,
                 QStringLiteral("Rent for May"));
        addEntry("zaplanowane", QDate(2024, 6, 10), 2, 1850, bank, QStringLiteral("a"), landlord,
                 QStringLiteral("Rent for June"));
        addEntry("zaplanowane", QDate(2024, 6, 20), 1, 420.5, bank, QStringLiteral("a"), landlord,
                 QStringLiteral("Deposit returned"));
        addEntry("zaplanowane", QDate(2024, 7, 10), 2, 1850, bank, QStringLiteral("a"), landlord,
                 QStringLiteral("Rent for July"));
        // This one falls outside May 2024. The month's own transactions are 212.37 out and 80 in,
        // a net 132.37 out.
        addEntry("transakcje", QDate(2024, 4, 10), 2, 1850, bank, QStringLiteral("a"), landlord,
                 QStringLiteral("Rent for April"));
        addEntry("transakcje", QDate(2024, 5, 3), 2, 212.37, bank, QStringLiteral("a"), landlord,
                 QStringLiteral("Service charge"));
        addEntry("transakcje", QDate(2024, 5, 8), 1, 80, bank, QStringLiteral("a"), landlord,
                 QStringLiteral("Overpaid gas"));
        // The tests ask for their windows by form name, so the forms are registered before any
        // test body runs.
        RegisterCounterpartiesForms();
    }

    qint64 landlord = 0;
};

TEST_P(CounterpartiesScreens, BrowserWithDetails)
{
    HandOver.Browser.BrowserMode = BrowserModes::Manage;
    HandOver.Browser.DetailsPanelOpen = 1;
    HandOver.Period.PeriodKind = PeriodKinds::Month;
    HandOver.Picked.CurrentCounterparty.Id = landlord;
    auto* window = FormAs<frmPrzegladKontrahentow>(FormNames::frmPrzegladKontrahentow);
    ASSERT_NE(window, nullptr);
    window->Form_Activate();
    test::ExpectWholeScreen(window, QStringLiteral("frmPrzegladKontrahentow"));
}

TEST_P(CounterpartiesScreens, PickerWithoutDetails)
{
    HandOver.Browser.BrowserMode = BrowserModes::Pick;
    HandOver.Browser.DetailsPanelOpen = 0;
    Flags.EditorOpen = true;
    HandOver.Picked.CurrentCounterparty.Id = landlord;
    auto* window = FormAs<frmPrzegladKontrahentow>(FormNames::frmPrzegladKontrahentow);
    ASSERT_NE(window, nullptr);
    window->Form_Activate();
    // The browser's other picture uses the plain form name, so this one needs its own.
    test::ExpectWholeScreen(window, QStringLiteral("frmPrzegladKontrahentow_pick"));
}

// The English edition keeps the bank account out of sight; the Polish one shows it.
TEST_P(CounterpartiesScreens, CounterpartyDialog)
{
    HandOver.Picked.CurrentCounterparty.Id = landlord;
    auto* window = FormAs<frmEdycjaKontrahenta>(FormNames::frmEdycjaKontrahenta);
    ASSERT_NE(window, nullptr);
    window->Form_Activate();
    test::ExpectWholeScreen(window, QStringLiteral("frmEdycjaKontrahenta"));
}

// Without this line the TEST_P bodies above would have no editions to run with.
INSTANTIATE_TEST_SUITE_P(Editions, CounterpartiesScreens, test::Editions(), test::EditionName);

}  // namespace
}  // namespace brivna
