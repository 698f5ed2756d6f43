// The transfer browser: the rows of each opener (a transfer of a gone account
// is left out), the amount counted relative to the opener's kind or account,
// the sort, edit, delete from the listed table, the report and closing.

#include "core/data/Formats.h"
#include "core/data/ListQueries.h"
#include "core/state/PeriodFilter.h"
#include "core/ui/MessageBox.h"
#include "tests/transactions/ListBrowserFixture.h"
#include "transactions/frmPrzegladTransakcjiWewnetrznych.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace brivna::test {
namespace {

// Stocks the done table with four transfers, one of them unlisted, and the planned table with one.
// Each test writes the opener's choice into the shared HandOver through openList, calls the
// window's handlers directly, then compares its model with the database, the responder's records
// or the main window's calls. Tests that open the window repeatedly unload it between rounds.
class TransferBrowserTest : public ListBrowserTest {
protected:
    void SetUp() override
    {
        ListBrowserTest::SetUp();
        bank = addAccount(QStringLiteral("Bank"), 2);
        savings = addAccount(QStringLiteral("Savings"), 2);
        wallet = addAccount(QStringLiteral("Wallet"), 1);
        HandOver.Period.WorkingDate = QDate(2004, 5, 14);
        // The transfers are not added in date order, so the expected newest-first list (12 May, 10
        // May, 1 April) cannot come from insertion order by accident.
        withdrawal = addTransfer("wewnetrzne", QDate(2004, 5, 10), 200, bank, wallet, QStringLiteral("cash"));
        saving = addTransfer("wewnetrzne", QDate(2004, 5, 12), 500.25, bank, savings, QStringLiteral("to savings"));
        deposit = addTransfer("wewnetrzne", QDate(2004, 4, 1), 50, wallet, bank, QStringLiteral("back"));
        // The id is not kept because no list may show it. Its date falls between the two other May
        // transfers, so a row shown by mistake would split them and break the comparison of ids.
        addTransfer("wewnetrzne", QDate(2004, 5, 11), 9, bank, 999);  // its destination is gone
        planned = addTransfer("zaplanowanewewnetrzne", QDate(2004, 6, 1), 80, bank, wallet, QStringLiteral("next"));
    }

    // The hand-over is filled before the window opens, because the window takes its table, filter,
    // caption and period from there.
    frmPrzegladTransakcjiWewnetrznych* openList(ListSources source, const TransferListFilter& filter)
    {
        HandOver.Editor.ListSource = source;
        HandOver.Browser.TransferFilter = {filter, QStringLiteral("opener's caption")};
        // No period limit, so the April deposit and the June planned transfer are listed although
        // the working date is in May.
        HandOver.Period.PeriodKind = PeriodKinds::All;
        // The index counts from 1 (row 2 is handed over as 3 in the edit test), so 0 names no row
        // and no selection is carried over from an earlier opening.
        HandOver.Editor.TransferListIndex = 0;
        return open<frmPrzegladTransakcjiWewnetrznych>(FormNames::frmPrzegladTransakcjiWewnetrznych);
    }

    qint64 bank = 0, savings = 0, wallet = 0;
    qint64 withdrawal = 0, saving = 0, deposit = 0, planned = 0;
};

TEST_F(TransferBrowserTest, EachOpenerShowsItsRowsWithTheirAmounts)
{
    // The amounts stand in the same order as the expected ids, one text for each listed row.
    struct Case {
        const char* opener;
        ListSources source;
        TransferListFilter filter;
        std::vector<qint64> expected;
        QStringList amounts;
    };
    // Wallet is the sole account of kind 1, so kind(1) and account(wallet) both drop the saving,
    // which runs from Bank to Savings, and keep the two transfers that touch Wallet.
    const std::vector<Case> cases = {
        {"main window", ListSources::Done, {}, {saving, withdrawal, deposit}, {"500.25", "200.00", "50.00"}},
        {"account browser, root",
         ListSources::Done,
         {.Account = AccountScope::all()},
         {saving, withdrawal, deposit},
         {"500.25", "200.00", "50.00"}},
        {"account browser, kind",
         ListSources::Done,
         {.Account = AccountScope::kind(1)},
         {withdrawal, deposit},
         {"200.00", "50.00"}},
        {"account browser, one account",
         ListSources::Done,
         {.Account = AccountScope::account(wallet)},
         {withdrawal, deposit},
         {"200.00", "50.00"}},
        {"main window, planned", ListSources::Planned, {}, {planned}, {"80.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opener);
        auto* window = openList(c.source, c.filter);
        EXPECT_EQ(ids(window), c.expected);
        EXPECT_EQ(column(window, TransferListModel::Amount), c.amounts);
        // Without unloading, the next case could meet the window of this one instead of one opened
        // from its own hand-over.
        UnloadForm(FormNames::frmPrzegladTransakcjiWewnetrznych);
    }
}

// The amount counted relative to an account kind or one account.
TEST(TransferListModelTest, AmountCountsOncePerSideInTheOpenersKindOrAccount)
{
    // A kind or account of 0 means that none is chosen. Amounts are in cents.
    struct Case {
        int kind;
        qint64 account;
        int sourceKind, destinationKind;
        qint64 sourceId, destinationId;
        qint64 shown;
    };
    // Two equal kinds give the amount once, whichever kind is chosen: kind 5 over kinds 2 and 2
    // still shows 1000. Otherwise each matching side adds the amount: kind 3 over kinds 1 and 2
    // matches nothing and shows 0, while account 4 on both sides gives 1000 + 1000 = 2000.
    const std::vector<Case> cases = {
        {0, 0, 1, 2, 1, 2, 1000},  // no kind, no account: the amount
        {2, 0, 2, 2, 1, 3, 1000},  // both in one kind
        {5, 0, 2, 2, 1, 3, 1000},  // both in one kind, not the chosen one: still the amount
        {1, 0, 1, 2, 1, 2, 1000},  // source in the kind
        {2, 0, 1, 2, 1, 2, 1000},  // destination in the kind
        {3, 0, 1, 2, 1, 2, 0},     // neither side in the kind
        {0, 2, 1, 2, 1, 2, 1000},  // the account is the destination
        {0, 1, 1, 2, 1, 2, 1000},  // the account is the source
        {0, 7, 1, 2, 1, 2, 0},     // the account is neither
        {0, 4, 1, 2, 4, 4, 2000},  // a transfer onto itself counts twice
    };
    for (const Case& c : cases) {
        TransferListModel model;
        TransferListRow row;
        row.amountCents = 1000;
        row.sourceKind = c.sourceKind;
        row.destinationKind = c.destinationKind;
        row.sourceId = c.sourceId;
        row.destinationId = c.destinationId;
        // A kind would win over an account if both were given; no case sets both.
        const AccountScope scope = c.kind != 0      ? AccountScope::kind(c.kind)
                                   : c.account != 0 ? AccountScope::account(c.account)
                                                    : AccountScope::all();
        // The rows go straight into the model, so the counting is checked without a database or a
        // window.
        model.setRows({row}, scope);
        EXPECT_EQ(model.shownCents(0), c.shown) << c.kind << ' ' << c.account;
    }
}

TEST_F(TransferBrowserTest, DeleteRemovesExactlyTheSelectedTransferFromTheListedTable)
{
    for (ListSources source : {ListSources::Done, ListSources::Planned}) {
        const char* table = source == ListSources::Done ? "wewnetrzne" : "zaplanowanewewnetrzne";
        const char* other = source == ListSources::Done ? "zaplanowanewewnetrzne" : "wewnetrzne";
        auto* window = openList(source, {});
        const std::vector<qint64> before = ids(window);
        // The counts cover whole tables, the unlisted transfer included: the done table goes from
        // 4 to 3 while its list goes from 3 rows to 2.
        const int tableBefore = count(table), otherBefore = count(other);
        select(window, 0);
        // Refusing comes first and must leave the row both stored and selected, because the second
        // call deletes without selecting again.
        responder.answers = {3};  // No
        window->DeleteSelected();
        EXPECT_EQ(count(table), tableBefore);
        responder.answers = {2};  // Yes
        window->DeleteSelected();
        EXPECT_EQ(count(table), tableBefore - 1);
        EXPECT_EQ(count(other), otherBefore);
        // The count alone would also fall if a wrong row went, so the deleted id itself is looked
        // up.
        EXPECT_EQ(
            db().scalar({QStringLiteral("SELECT COUNT(*) FROM %1 WHERE id=?").arg(QLatin1String(table)), {before[0]}})
                .toInt(),
            0);
        // The remaining rows keep their order; just the first id is missing.
        EXPECT_EQ(ids(window), std::vector<qint64>(before.begin() + 1, before.end()));
        EXPECT_EQ(responder.messages.back().text, text(QStringLiteral("frmPrzegladTransakcjiWewnetrznych18")));
        // The single planned transfer is deleted by now, so this is the title over an empty list.
        // The done list still has two rows, and its title is not checked.
        if (source == ListSources::Planned) {
            EXPECT_EQ(window->windowTitle(), text(QStringLiteral("frmPrzegladTransakcjiWewnetrznych20")));
        }
        UnloadForm(FormNames::frmPrzegladTransakcjiWewnetrznych);
    }
}

TEST_F(TransferBrowserTest, SortsByAccountAndDescriptionButNotByDateOrAmount)
{
    auto* window = openList(ListSources::Done, {});
    // The order as queried is the baseline that clicks on the date and amount headers must leave
    // alone.
    const std::vector<qint64> queryOrder = ids(window);
    window->lvwTransakcje_ColumnClick(TransferListModel::Date);
    window->lvwTransakcje_ColumnClick(TransferListModel::Amount);
    EXPECT_EQ(ids(window), queryOrder);
    window->lvwTransakcje_ColumnClick(TransferListModel::Source);
    // Names are compared instead of ids here, since the two Bank rows tie. The first click sorts
    // ascending, marked 2 in the header.
    EXPECT_EQ(column(window, TransferListModel::Source), (QStringList{"Bank", "Bank", "Wallet"}));
    EXPECT_EQ(headerMark(window, TransferListModel::Source), 2);
    window->lvwTransakcje_ColumnClick(TransferListModel::Source);
    // The second click turns the order round, marked 1, and puts Wallet's deposit first. The tied
    // Bank rows still stand newest first, so the sort does not simply reverse the list. A column
    // that is not sorted has mark 0.
    EXPECT_EQ(ids(window), (std::vector<qint64>{deposit, saving, withdrawal}));
    EXPECT_EQ(headerMark(window, TransferListModel::Source), 1);
    EXPECT_EQ(headerMark(window, TransferListModel::Description), 0);
}

TEST_F(TransferBrowserTest, EditHandsTheTransferToTheEditorAndSelectsItsPositionAgain)
{
    auto* window = openList(ListSources::Done, {});
    // Row 2 counts from 0 and is the deposit, the oldest of the three listed transfers.
    select(window, 2);
    window->lvwTransakcje_DblClick();
    ASSERT_EQ(responder.shown, std::vector<QString>{FormNames::frmEdycjaTransakcjiWewnetrznej});
    EXPECT_EQ(responder.handOvers[0].Editor.EditTransferId, deposit);
    EXPECT_EQ(responder.handOvers[0].Editor.TransferListIndex, 3);
    // The same row is selected after the editor has closed.
    EXPECT_EQ(selectedRow(window), 2);

    // While the flag says that a transfer editor is open, a further edit request must show
    // nothing, so the responder's record stays at one form.
    Flags.TransferEditorOpen = true;
    window->EditSelected();
    EXPECT_EQ(responder.shown.size(), 1u);
}

TEST_F(TransferBrowserTest, ReportReceivesTheListedFilterAndCloseRefreshesTheTransferLists)
{
    auto* window = openList(ListSources::Done, {.Account = AccountScope::account(wallet)});
    window->cmdRaport_Click();
    ASSERT_EQ(responder.shown, std::vector<QString>{FormNames::frmRaportTransakcjiWewnetrznych});
    const ReportStateRecord& given = responder.handOvers[0].Report.ReportState;
    ASSERT_TRUE(given.ListedTransfers.has_value());
    EXPECT_EQ(*given.ListedTransfers, TransferListFilter{.Account = AccountScope::account(wallet)});
    EXPECT_FALSE(given.ListedEntries.has_value());
    // Running the query again with just the handed filter and order must give the rows on screen,
    // in the same order; the report needs nothing else from the browser.
    const auto rows = QueryTransferList(db(), *given.ListedTransfers, given.ListedOrder);
    std::vector<qint64> reported;
    for (const TransferListRow& row : rows.value())
        reported.push_back(row.id);
    EXPECT_EQ(reported, ids(window));

    EXPECT_EQ(window->StatusPanel(1)->text(), QStringLiteral("opener's caption"));
    window->cmdAnuluj_Click();
    // The whole list of calls is compared, so closing must refresh both transfer lists and then
    // the account balances, in this order, with no other recorded call before.
    EXPECT_EQ(mainWindow.calls, (QStringList{"OdswiezMainWewnetrzne", "OdswiezMainWewnetrzneZaplanowane", "StanKont"}));
}

TEST_F(TransferBrowserTest, ListThatCannotBeReadIsEmptyWithAMessage)
{
    // The planned transfers' table is gone.
    ASSERT_TRUE(db().execute("DROP TABLE zaplanowanewewnetrzne"));
    auto* window = openList(ListSources::Planned, {});
    EXPECT_TRUE(ids(window).empty());
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].text, text(QStringLiteral("frmPrzegladTransakcjiWewnetrznych22")));
}

TEST_F(TransferBrowserTest, APageOnADamagedPartOfTheFileIsToldAndTheListMarkedIncomplete)
{
    // Enough rows that the list is not read in one go and the table has leaf pages in the middle
    // to damage.
    const int added = 3000;
    {
        Transaction transaction(db());
        // Integer division puts ten transfers on each day, 300 days from 1 January 2003. They are
        // all older than the fixture's transfers and so come after them in the list.
        for (int i = 0; i < added; ++i)
            addTransfer("wewnetrzne", QDate(2003, 1, 1).addDays(i / 10), 1, bank, wallet,
                        QStringLiteral("a transfer of a long list"));
        ASSERT_TRUE(transaction.commit());
    }
    auto* window = openList(ListSources::Done, {});
    // The damage is done after opening, so the first rows are read whole and the failure comes
    // while scrolling fetches further ones.
    zeroMiddleLeafOf("wewnetrzne");

    scrollToTheEnd(window);
    // The program says once that its file is damaged, then the browser that its list is short.
    ASSERT_EQ(responder.messages.size(), 2u);
    EXPECT_EQ(responder.messages[0].text, DataFileDamagedText());
    EXPECT_EQ(responder.messages[1].text, text(QStringLiteral("frmPrzegladTransakcjiWewnetrznych22")));
    const auto* incomplete = window->findChild<QLabel*>(QStringLiteral("incompletePanel"));
    // isVisibleTo asks whether the panel would show along with its window, so the answer does not
    // depend on the window being on screen.
    EXPECT_TRUE(incomplete->isVisibleTo(window));
    EXPECT_EQ(incomplete->text(), text(QStringLiteral("frmPrzegladTransakcjiWewnetrznych23")));
    EXPECT_LT(window->model()->rowCount(), added);
    // The model gives up after the failure; otherwise each further scroll would try the damaged
    // page again.
    EXPECT_FALSE(window->model()->canFetchMore({}));
}

// The largest amount an amount box takes shows whole in the amount column at
// the window's own size on a 1366x768 screen, in the real font.
TEST_F(TransferBrowserTest, TheLargestAmountShowsWholeInItsColumn)
{
    addTransfer("wewnetrzne", QDate(2004, 5, 13), LargestAmount, bank, wallet);
    auto* window = openList(ListSources::Done, {});
    const QTreeView* list = window->lvwTransakcje;
    const QString largest = FormatAmount(LargestAmount);
    // The count proves that the row was found. With no match the loop would check nothing and
    // still pass.
    int shown = 0;
    for (int row = 0; row < ListRowCount(list); ++row) {
        if (ListCell(list, row, 1) == largest) {
            ++shown;
            EXPECT_TRUE(CellShownWhole(list, row, 1));
        }
    }
    EXPECT_EQ(shown, 1);
}

}  // namespace
}  // namespace brivna::test
