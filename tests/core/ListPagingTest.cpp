// A list read a part at a time equals the list read whole: every opener's
// filter over the small household, read in parts of one to three rows in each
// order and through the browsers' models fetched to their end, and a list
// longer than two pages with many entries on each date. The count and sums,
// read apart from the rows, equal those of the whole list.

#include "core/data/Database.h"
#include "core/data/ListQueries.h"
#include "core/ui/ListRowsModel.h"
#include "tests/core/ListFixture.h"

#include <algorithm>
#include <functional>

namespace brivna::test {
namespace {

// The filter's list read in parts of `limit` rows, each going on from the last.
template <typename Row, typename Filter, typename QueryPart>
std::vector<Row> readInParts(Database& db, const Filter& filter, ListOrder order, int limit, QueryPart queryPart)
{
    std::vector<Row> rows;
    std::optional<ListKey> after;
    for (int part = 0; part < 1000; ++part) {
        const std::optional<ListPartEnd> end = queryPart(db, filter, order, ListPage{limit, after}, rows);
        if (!end) {
            ADD_FAILURE() << "a part could not be read";
            break;
        }
        if (!end->more)
            break;
        after = end->last;
    }
    return rows;
}

// The rows the model shows, fetched to the end as a view scrolling down asks.
std::vector<qint64> fetchedToTheEnd(ListRowsModel& model)
{
    for (int page = 0; page < 1000 && model.canFetchMore({}); ++page)
        model.fetchMore({});
    EXPECT_FALSE(model.canFetchMore({}));
    std::vector<qint64> ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids.push_back(model.idAt(row));
    return ids;
}

EntryListTotals totalsOf(const std::vector<EntryListRow>& rows)
{
    EntryListTotals totals{qint64(rows.size())};
    for (const EntryListRow& row : rows) {
        totals.incomeCents += row.incomeCents;
        totals.expenseCents += row.expenseCents;
    }
    return totals;
}

TransferListTotals totalsOf(const std::vector<TransferListRow>& rows, const AccountScope& scope)
{
    TransferListTotals totals{qint64(rows.size())};
    for (const TransferListRow& row : rows)
        totals.shownCents += TransferShownCents(row, scope);
    return totals;
}

using ListPagingTest = ListFixture;

TEST_F(ListPagingTest, EveryOpenersEntriesReadInPartsAreTheWholeListWithItsTotals)
{
    for (const EntryOpener& c : entryOpeners()) {
        SCOPED_TRACE(c.opener);
        const std::vector<EntryListRow> whole = QueryEntryList(db(), c.filter, c.order).value();
        for (int limit : {1, 2, 3})
            EXPECT_EQ(idsOf(readInParts<EntryListRow>(db(), c.filter, c.order, limit, QueryEntryPart)), idsOf(whole))
                << limit << " a part";
        EXPECT_EQ(QueryEntryTotals(db(), c.filter), totalsOf(whole));

        // The browser lists newest first.
        EntryListModel model;
        ASSERT_TRUE(model.readList(c.filter));
        const std::vector<EntryListRow> newest = QueryEntryList(db(), c.filter, ListOrder::NewestFirst).value();
        EXPECT_EQ(fetchedToTheEnd(model), idsOf(newest));
        EXPECT_EQ(model.listedCount(), qint64(newest.size()));
        EXPECT_EQ(model.listTotals(), totalsOf(newest));
    }
}

TEST_F(ListPagingTest, EveryOpenersTransfersReadInPartsAreTheWholeListWithItsTotals)
{
    for (const TransferOpener& c : transferOpeners()) {
        SCOPED_TRACE(c.opener);
        const std::vector<TransferListRow> whole = QueryTransferList(db(), c.filter, c.order).value();
        for (int limit : {1, 2, 3})
            EXPECT_EQ(idsOf(readInParts<TransferListRow>(db(), c.filter, c.order, limit, QueryTransferPart)),
                      idsOf(whole))
                << limit << " a part";
        EXPECT_EQ(QueryTransferTotals(db(), c.filter), totalsOf(whole, c.filter.Account));

        TransferListModel model;
        ASSERT_TRUE(model.readList(c.filter));
        const std::vector<TransferListRow> newest = QueryTransferList(db(), c.filter, ListOrder::NewestFirst).value();
        EXPECT_EQ(fetchedToTheEnd(model), idsOf(newest));
        EXPECT_EQ(model.listedCount(), qint64(newest.size()));
        EXPECT_EQ(model.listTotals(), totalsOf(newest, c.filter.Account));
    }
}

// The totals of every done entry of an account scope come from the
// per-account totals, which also count what the list leaves out (an entry of
// a gone category) or shows twice (an entry whose code two categories of its
// kind share).
TEST_F(ListPagingTest, TotalsOfEveryDoneEntryOfAScopeAreThoseOfTheListedRows)
{
    const std::vector<AccountScope> scopes = {AccountScope::all(), AccountScope::kind(1), AccountScope::kind(2),
                                              AccountScope::kind(3), AccountScope::account(bank)};
    auto expectListedTotals = [&] {
        for (const AccountScope& scope : scopes) {
            const EntryListFilter filter{.Account = scope};
            EXPECT_EQ(QueryEntryTotals(db(), filter),
                      totalsOf(QueryEntryList(db(), filter, ListOrder::NewestFirst).value()))
                << int(scope.level) << ' ' << scope.id;
        }
    };
    expectListedTotals();
    addCategory(2, QStringLiteral("ab"), QStringLiteral("Chleb razowy"));
    const std::vector<EntryListRow> rows = QueryEntryList(db(), {}, ListOrder::NewestFirst).value();
    ASSERT_EQ(rows.size(), 12u);  // e2 and e11 twice
    expectListedTotals();
}

// More rows than the first two pages, about 85 of them on each of nine dates
// in no order of their ids, so that pages end inside a date.
class LongListTest : public DataFileTest {
protected:
    static constexpr int Rows = ListRowsModel::FirstPageRows * 3 + 1;  // pages of 256, 512 and 1

    void SetUp() override
    {
        DataFileTest::SetUp();
        cash = addAccount(QStringLiteral("Cash"), 1);
        bank = addAccount(QStringLiteral("Bank"), 2);
        card = addAccount(QStringLiteral("Card"), 2);
        addCategory(1, QStringLiteral("a"), QStringLiteral("Salary"));
        addCategory(2, QStringLiteral("a"), QStringLiteral("Food"));
        const qint64 accounts[] = {cash, bank, card};
        Transaction transaction(db());
        for (int i = 0; i < Rows; ++i) {
            const QDate date = QDate(2024, 3, 1).addDays(i * 4 % 9);
            addEntry("transakcje", date, 1 + i % 2, 0.01 * (i + 1) + i, accounts[i % 3], QStringLiteral("a"), 0,
                     QStringLiteral("entry %1").arg(i, 3, 10, QLatin1Char('0')));
            addTransfer("wewnetrzne", date, 0.5 + i, accounts[i % 3], accounts[(i + 1 + i / 3) % 3]);
        }
        ASSERT_TRUE(transaction.commit());
    }

    qint64 cash = 0, bank = 0, card = 0;
};

TEST_F(LongListTest, PagesOf256And512AndTheLastRowAreTheWholeList)
{
    for (const EntryListFilter& filter : {EntryListFilter{}, EntryListFilter{.Account = AccountScope::kind(2)}}) {
        const std::vector<EntryListRow> whole = QueryEntryList(db(), filter, ListOrder::NewestFirst).value();
        EntryListModel model;
        ASSERT_TRUE(model.readList(filter));
        EXPECT_EQ(model.rowCount(), 256);
        EXPECT_EQ(model.listedCount(), qint64(whole.size()));
        model.fetchMore({});
        EXPECT_EQ(model.rowCount(), std::min<int>(768, int(whole.size())));
        EXPECT_EQ(fetchedToTheEnd(model), RowIds(whole));
        EXPECT_EQ(model.listTotals(), totalsOf(whole));
    }
    for (const TransferListFilter& filter :
         {TransferListFilter{}, TransferListFilter{.Account = AccountScope::kind(2)}}) {
        const std::vector<TransferListRow> whole = QueryTransferList(db(), filter, ListOrder::NewestFirst).value();
        TransferListModel model;
        ASSERT_TRUE(model.readList(filter));
        EXPECT_EQ(fetchedToTheEnd(model), RowIds(whole));
        EXPECT_EQ(model.listedCount(), qint64(whole.size()));
        EXPECT_EQ(model.listTotals(), totalsOf(whole, filter.Account));
    }
}

// A position far down is read from the list's nearer end: the rows read are
// then the list's end, and the rows before them are read page by page going up.
TEST_F(LongListTest, APositionIsReadFromTheNearerEndOfTheList)
{
    const std::vector<EntryListRow> whole = QueryEntryList(db(), {}, ListOrder::NewestFirst).value();
    EntryListModel model;
    ASSERT_TRUE(model.readList({}));
    const int row = model.revealPosition(Rows - 2);
    ASSERT_EQ(model.rowCount(), ListRowsModel::FirstPageRows);  // the last page, read from the end
    EXPECT_EQ(model.idAt(row), whole[Rows - 2].id);
    EXPECT_EQ(model.positionOf(row), Rows - 2);
    EXPECT_FALSE(model.canFetchMore({}));
    ASSERT_TRUE(model.rowsPrecede());
    EXPECT_EQ(model.fetchPrevious(), 512);
    EXPECT_EQ(model.fetchPrevious(), 1);
    EXPECT_FALSE(model.rowsPrecede());
    std::vector<qint64> ids;
    for (int i = 0; i < model.rowCount(); ++i)
        ids.push_back(model.idAt(i));
    EXPECT_EQ(ids, RowIds(whole));

    ASSERT_TRUE(model.readList({}));
    model.showEnd();
    EXPECT_EQ(model.revealPosition(299), 299);
    EXPECT_EQ(model.rowCount(), 768);  // from the start again, down to the page that holds row 300
    EXPECT_EQ(model.idAt(299), whole[299].id);
    EXPECT_FALSE(model.rowsPrecede());
    EXPECT_EQ(model.revealPosition(Rows), -1);
    EXPECT_EQ(model.revealPosition(-1), -1);

    // A sorted list's end is read backwards in the sorted order.
    model.setHeaders(QStringList(7, QString()));
    model.sortByColumn(EntryListModel::Description);
    model.sortByColumn(EntryListModel::Description);  // descending: the oldest entries last
    model.showEnd();
    EXPECT_EQ(model.rowCount(), ListRowsModel::FirstPageRows);
    while (model.rowsPrecede())
        model.fetchPrevious();
    ids.clear();
    for (int i = 0; i < model.rowCount(); ++i)
        ids.push_back(model.idAt(i));
    std::vector<qint64> byDescriptionDown = RowIds(whole);
    std::sort(byDescriptionDown.begin(), byDescriptionDown.end(), std::greater<>());  // "entry 768" first
    EXPECT_EQ(ids, byDescriptionDown);
}

}  // namespace
}  // namespace brivna::test
