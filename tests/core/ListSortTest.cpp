// A list sorted by one of its texts is read a part at a time in the order a
// sort of the whole list gives: the rows ordered by the locale's collation
// ignoring letter case, numbers by their value, and rows of equal text in the
// list's own order (newest first) in both directions. Every opener's list of
// the small household, with more ties, letter cases, Polish letters and
// numbers, is read in parts of one and of three rows, forwards and backwards
// from its end, in one statement and group by group of equal text, and
// compared with the list read whole and sorted in memory.

#include "core/data/Database.h"
#include "core/data/ListQueries.h"
#include "core/ui/ListRowsModel.h"
#include "tests/core/ListFixture.h"

#include <QCollator>

#include <algorithm>
#include <utility>

namespace brivna::test {
namespace {

// A row as the comparison sees it: its id and the text it is sorted by (an
// entry listed under two categories shows twice, once with each).
using SortedRow = std::pair<qint64, QString>;

QString entryText(const EntryListRow& row, ListText column)
{
    switch (column) {
    case ListText::Category:
        return row.category;
    case ListText::Account:
        return row.account;
    case ListText::Counterparty:
        return row.counterparty;
    default:
        return row.description;
    }
}

QString transferText(const TransferListRow& row, ListText column)
{
    switch (column) {
    case ListText::Source:
        return row.source;
    case ListText::Destination:
        return row.destination;
    default:
        return row.description;
    }
}

// The whole list sorted in memory as people read it: the collator of the
// locale, letter case aside, numbers by value; a stable sort keeps rows of
// equal text in the list's order.
template <typename Row, typename TextOf>
std::vector<SortedRow> sortedWhole(const std::vector<Row>& rows, ListText column, bool descending, TextOf textOf)
{
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    std::vector<SortedRow> sorted;
    for (const Row& row : rows)
        sorted.emplace_back(row.id, textOf(row, column));
    std::stable_sort(sorted.begin(), sorted.end(), [&](const SortedRow& a, const SortedRow& b) {
        const int c = collator.compare(a.second, b.second);
        return descending ? c > 0 : c < 0;
    });
    return sorted;
}

// The list read in parts of `limit` rows, each going on from the last, from
// its start or backwards from its end (then turned round).
template <typename Row, typename Filter, typename QueryPart, typename TextOf>
std::vector<SortedRow> readInParts(Database& db, const Filter& filter, ListSort sort, const TextGroups* groups,
                                   int limit, bool backwards, QueryPart queryPart, TextOf textOf)
{
    std::vector<Row> rows;
    ListPage page;
    page.limit = limit;
    page.sort = sort;
    page.groups = groups;
    page.backwards = backwards;
    for (int part = 0; part < 1000; ++part) {
        const std::optional<ListPartEnd> end = queryPart(db, filter, ListOrder::NewestFirst, page, rows);
        if (!end) {
            ADD_FAILURE() << "a part could not be read";
            break;
        }
        if (!end->more)
            break;
        page.after = end->last;
    }
    std::vector<SortedRow> read;
    for (const Row& row : rows)
        read.emplace_back(row.id, textOf(row, sort.by));
    if (backwards)
        std::reverse(read.begin(), read.end());
    return read;
}

class ListSortTest : public ListFixture {
protected:
    void SetUp() override
    {
        ListFixture::SetUp();
        // Names equal but for their letter case, Polish letters on both sides
        // of their plain ones, a name that is a number apart, and a second
        // category of one code.
        addCategory(2, QStringLiteral("ad"), QStringLiteral("mleko"));
        addCategory(2, QStringLiteral("ae"), QStringLiteral("Ósemka"));
        addCategory(2, QStringLiteral("af"), QStringLiteral("Ąbecadło"));
        addCategory(2, QStringLiteral("ag"), QStringLiteral("rata 10"));
        addCategory(2, QStringLiteral("ah"), QStringLiteral("rata 2"));
        addCategory(2, QStringLiteral("ab"), QStringLiteral("chleb razowy"));
        const qint64 lowerCard = addAccount(QStringLiteral("karta"), 2);
        const qint64 boat = addAccount(QStringLiteral("Łódka"), 1);
        const qint64 lowerShop = addCounterparty(QStringLiteral("żabka"));
        const qint64 moth = addCounterparty(QStringLiteral("Ćma"));
        const qint64 accounts[] = {cash, bank, card, lowerCard, boat};
        const qint64 counterparties[] = {0, shop, lowerShop, moth, station};
        const char* codes[] = {"a", "ab", "ac", "ad", "ae", "af", "ag", "ah", "b"};
        const char* descriptions[] = {"ala",   "Ala",  "ala",    "rata 10", "rata 2", "Łódź",   "Lody",   "łódka",
                                      "Zebra", "żaba", "źdźbło", "",        "Ćma",    "cukier", "Cukier", "ALA"};
        for (int i = 0; i < 48; ++i) {
            // Several on each date, so that ties go on by id.
            const QDate date = day(5, 1).addDays(i % 5);
            addEntry("transakcje", date, 2, 1 + i, accounts[i % 5], QString::fromLatin1(codes[i % 9]),
                     counterparties[i % 5 == 4 ? 4 : (i / 3) % 4], QString::fromUtf8(descriptions[i % 16]));
            if (i % 4 == 0)
                addTransfer("wewnetrzne", date, 1 + i, accounts[i % 5], accounts[(i / 4 + 1) % 5],
                            QString::fromUtf8(descriptions[i % 16]));
        }
    }
};

// Each opener's list sorted by a column, both ways, read in parts (in one
// statement, and group by group for a done list: the groups are those of
// every done row) as the whole list sorted in memory.
template <typename Row, typename Opener, typename QueryList, typename QueryPart, typename TextOf>
void expectEveryOpenersListSorted(Database& db, const std::vector<Opener>& openers, ListText column,
                                  const TextGroups& groups, QueryList queryList, QueryPart queryPart, TextOf textOf)
{
    for (const Opener& c : openers) {
        const std::vector<Row> whole = queryList(db, c.filter, ListOrder::NewestFirst, 0).value();
        for (bool descending : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1, column %2%3")
                             .arg(QString::fromUtf8(c.opener))
                             .arg(int(column))
                             .arg(descending ? ", descending" : "")
                             .toStdString());
            const ListSort sort{column, descending};
            const std::vector<SortedRow> expected = sortedWhole(whole, column, descending, textOf);
            std::vector<const TextGroups*> ways{nullptr};
            if (c.filter.Book == Ledger::Done)
                ways.push_back(&groups);
            for (const TextGroups* way : ways) {
                for (auto [limit, backwards] : {std::pair{1, false}, {3, false}, {2, true}, {0, false}}) {
                    EXPECT_EQ((readInParts<Row>(db, c.filter, sort, way, limit, backwards, queryPart, textOf)),
                              expected)
                        << (way ? "by groups, " : "") << limit << " a part" << (backwards ? ", from the end" : "");
                }
            }
        }
    }
}

TEST_F(ListSortTest, EveryOpenersEntriesSortedByEachTextReadInPartsAsTheWholeListSorted)
{
    ScopedLocale polish(QLocale(QLocale::Polish, QLocale::Poland));
    for (ListText column : {ListText::Category, ListText::Account, ListText::Counterparty, ListText::Description}) {
        const std::optional<TextGroups> groups = QueryEntryTextGroups(db(), column);
        ASSERT_TRUE(groups.has_value());
        expectEveryOpenersListSorted<EntryListRow>(db(), entryOpeners(), column, *groups, QueryEntryList,
                                                   QueryEntryPart, entryText);
    }
}

TEST_F(ListSortTest, EveryOpenersTransfersSortedByEachTextReadInPartsAsTheWholeListSorted)
{
    ScopedLocale polish(QLocale(QLocale::Polish, QLocale::Poland));
    for (ListText column : {ListText::Source, ListText::Destination, ListText::Description}) {
        const std::optional<TextGroups> groups = QueryTransferTextGroups(db(), column);
        ASSERT_TRUE(groups.has_value());
        expectEveryOpenersListSorted<TransferListRow>(db(), transferOpeners(), column, *groups, QueryTransferList,
                                                      QueryTransferPart, transferText);
    }
}

// The browsers' model: a click on a text column sorts ascending, a second
// descending, and the rows it reads are the whole list sorted; a click on
// another column leaves the order.
TEST_F(ListSortTest, TheModelSortsByAClickedTextColumnEitherWay)
{
    ScopedLocale polish(QLocale(QLocale::Polish, QLocale::Poland));
    const std::vector<EntryListRow> whole = QueryEntryList(db(), {}, ListOrder::NewestFirst).value();
    EntryListModel model;
    model.setHeaders(QStringList(7, QString()));
    ASSERT_TRUE(model.readList({}));
    auto shown = [&] {
        std::vector<SortedRow> rows;
        for (int row = 0; row < model.rowCount(); ++row)
            rows.emplace_back(model.idAt(row), model.index(row, EntryListModel::Description).data().toString());
        return rows;
    };
    for (bool descending : {false, true}) {
        SCOPED_TRACE(descending ? "descending" : "ascending");
        model.sortByColumn(EntryListModel::Description);
        EXPECT_EQ(model.sortOrder(), descending ? Qt::DescendingOrder : Qt::AscendingOrder);
        const std::vector<SortedRow> expected = sortedWhole(whole, ListText::Description, descending, entryText);
        while (model.canFetchMore({}))
            model.fetchMore({});
        EXPECT_EQ(shown(), expected);
    }
    model.sortByColumn(EntryListModel::Date);  // no text: the order stays
    EXPECT_EQ(model.sortColumn(), int(EntryListModel::Description));
}

}  // namespace
}  // namespace brivna::test
