// Renders the two list browsers with some twenty rows each, sorted by a column.
#include "core/state/PeriodFilter.h"
#include "core/state/SharedState.h"
#include "core/ui/FormNames.h"
#include "core/ui/ListRowsModel.h"
#include "tests/support/Screenshot.h"
#include "transactions/frmPrzegladTransakcji.h"
#include "transactions/frmPrzegladTransakcjiWewnetrznych.h"

#include <QTreeView>

#include <gtest/gtest.h>

namespace brivna::test {
namespace {

// Stores some rows, hands over a period and a caption, then activates a browser and clicks a
// header before rendering it. The four accounts give the account columns different names to show
// and sort.
class ListBrowserScreens : public EditionScreensTest {
protected:
    void SetUp() override
    {
        EditionScreensTest::SetUp();
        // HandOver and Flags are global and outlive a test, so each one starts from fresh values,
        // and the working date is set after the reset that would overwrite it.
        HandOver = FreshHandOver(Today());
        Flags = {};
        HandOver.Period.WorkingDate = QDate(2024, 3, 18);
        bank = addAccount(QStringLiteral("Current account"), 2, 4200);
        wallet = addAccount(QStringLiteral("Wallet"), 1, 180);
        card = addAccount(QStringLiteral("Credit card"), 3);
        savings = addAccount(QStringLiteral("Savings"), 4);
    }
    void TearDown() override
    {
        // Resetting again keeps the filters, captions and flags of this test from reaching tests
        // of other fixtures in the same process.
        HandOver = FreshHandOver(Today());
        Flags = {};
        EditionScreensTest::TearDown();
    }
    qint64 bank = 0, wallet = 0, card = 0, savings = 0;
};

TEST_P(ListBrowserScreens, TransactionsOfAMonthSortedByCategory)
{
    // A category code is unique only within its kind: "a" is Salary for kind 1 and Groceries for
    // kind 2, so an entry needs both to find its name.
    addCategory(1, QStringLiteral("a"), QStringLiteral("Salary"));
    addCategory(2, QStringLiteral("a"), QStringLiteral("Groceries"));
    addCategory(2, QStringLiteral("b"), QStringLiteral("Fuel"));
    addCategory(2, QStringLiteral("c"), QStringLiteral("Eating out"));
    addCategory(2, QStringLiteral("d"), QStringLiteral("Utilities"));
    const qint64 market = addCounterparty(QStringLiteral("Green Market"));
    const qint64 station = addCounterparty(QStringLiteral("Station 24"));
    // A counterparty of 0 means none.
    struct Entry {
        int day, kind;
        double amount;
        qint64 account;
        const char* category;
        qint64 counterparty;
        const char* description;
    };
    // The days run up to the working date, 18 March, and the last three share that day. All of
    // them lie in March, so the month period lists all twenty.
    const Entry entries[] = {
        {1, 1, 3850, bank, "a", 0, "March salary"},
        {2, 2, 86.40, wallet, "a", market, "Weekly shopping"},
        {3, 2, 212.17, card, "b", station, "Full tank"},
        {4, 2, 38.50, wallet, "c", 0, "Lunch with Anna"},
        {5, 2, 145.00, bank, "d", 0, "Electricity"},
        {6, 2, 64.99, wallet, "a", market, "Fruit and bread"},
        {7, 2, 59.00, bank, "d", 0, "Internet"},
        {8, 2, 120.40, card, "c", 0, "Birthday dinner"},
        {9, 2, 23.10, wallet, "a", market, "Milk, eggs"},
        {10, 2, 180.00, card, "b", station, "Fuel and wash"},
        {11, 1, 420, bank, "a", 0, "Overtime"},
        {12, 2, 97.25, wallet, "a", market, "Weekly shopping"},
        {13, 2, 310.00, bank, "d", 0, "Gas bill"},
        {14, 2, 16.80, wallet, "c", 0, "Coffee and cake"},
        {15, 2, 74.30, wallet, "a", market, "Vegetables"},
        {16, 2, 199.99, card, "b", station, "Full tank"},
        {17, 2, 42.00, wallet, "c", 0, "Pizza"},
        {18, 2, 88.60, wallet, "a", market, "Weekly shopping"},
        {18, 2, 52.00, bank, "d", 0, "Water"},
        {18, 2, 12.50, wallet, "c", 0, "Ice cream"},
    };
    for (const Entry& e : entries)
        addEntry("transakcje", QDate(2024, 3, e.day), e.kind, e.amount, e.account, QString::fromLatin1(e.category),
                 e.counterparty, QString::fromLatin1(e.description));
    HandOver.Editor.ListSource = ListSources::Done;
    HandOver.Period.PeriodKind = PeriodKinds::Month;
    // Only the caption is set; the rest of the filter stays as the reset left it.
    HandOver.Browser.TransactionFilter.Caption = QStringLiteral("Latest transactions");
    frmPrzegladTransakcji window;
    window.resize(900, 520);
    window.Form_Activate();
    // The header is clicked after activation and the row chosen after the sort, so index 3 means
    // the fourth row in category order, not the fourth as queried.
    window.lvwTransakcje_ColumnClick(EntryListModel::Category);
    window.lvwTransakcje->setCurrentIndex(window.lvwTransakcje->model()->index(3, 0));
    ExpectWholeScreen(&window, FormNames::frmPrzegladTransakcji);
}

TEST_P(ListBrowserScreens, TransfersOfAQuarterSortedBySourceAccount)
{
    struct Transfer {
        int month, day;
        double amount;
        qint64 from, to;
        const char* description;
    };
    // The last two transfers are out of date order, so the order of insertion is not that of the
    // dates. January to March is the quarter of the working date, so the period takes in all
    // twenty.
    const Transfer transfers[] = {
        {1, 2, 300, bank, wallet, "Cash for the week"},  {1, 9, 250, bank, wallet, "Cash for the week"},
        {1, 15, 500, bank, savings, "Monthly saving"},   {1, 20, 812.45, bank, card, "Card repayment"},
        {1, 23, 200, bank, wallet, "Cash for the week"}, {1, 30, 60, wallet, bank, "Cash paid in"},
        {2, 6, 300, bank, wallet, "Cash for the week"},  {2, 13, 250, bank, wallet, "Cash for the week"},
        {2, 15, 500, bank, savings, "Monthly saving"},   {2, 20, 640.10, bank, card, "Card repayment"},
        {2, 27, 200, bank, wallet, "Cash for the week"}, {3, 1, 1000, savings, bank, "Holiday money"},
        {3, 5, 300, bank, wallet, "Cash for the week"},  {3, 12, 250, bank, wallet, "Cash for the week"},
        {3, 15, 500, bank, savings, "Monthly saving"},   {3, 16, 45.50, wallet, bank, "Cash paid in"},
        {3, 18, 733.80, bank, card, "Card repayment"},   {3, 18, 150, bank, wallet, "Cash for the weekend"},
        {2, 28, 90, card, bank, "Refund to account"},    {1, 3, 400, savings, wallet, "Winter sale"},
    };
    for (const Transfer& t : transfers)
        addTransfer("wewnetrzne", QDate(2024, t.month, t.day), t.amount, t.from, t.to,
                    QString::fromLatin1(t.description));
    // The done list is named explicitly, since the browser would otherwise follow whatever source
    // the fresh hand-over holds.
    HandOver.Editor.ListSource = ListSources::Done;
    HandOver.Period.PeriodKind = PeriodKinds::Quarter;
    HandOver.Browser.TransferFilter.Caption = QStringLiteral("Transfers");
    frmPrzegladTransakcjiWewnetrznych window;
    window.resize(900, 520);
    window.Form_Activate();
    // One click sorts ascending by account name, not by id: the single transfer from Credit card
    // comes first, then fifteen from Current account, two from Savings and two from Wallet.
    window.lvwTransakcje_ColumnClick(TransferListModel::Source);
    ExpectWholeScreen(&window, FormNames::frmPrzegladTransakcjiWewnetrznych);
}

// Each screen is rendered once per edition, so a layout that fits one edition is also checked in
// the others.
INSTANTIATE_TEST_SUITE_P(Editions, ListBrowserScreens, test::Editions(), test::EditionName);

}  // namespace
}  // namespace brivna::test
