// Every opener's filter over a small household, against the rows the lists
// showed when the openers still handed each other statement text: the same
// rows in the same order.

#include "core/data/ListQueries.h"
#include "core/state/PeriodFilter.h"
#include "tests/core/ListFixture.h"

#include <QStringList>

namespace brivna::test {
namespace {

using ListQueriesTest = ListFixture;

TEST_F(ListQueriesTest, EveryOpenersEntriesAsBefore)
{
    for (const EntryOpener& c : entryOpeners())
        EXPECT_EQ(idsOf(QueryEntryList(db(), c.filter, c.order)), idsOf(c.expected)) << c.opener;
}

TEST_F(ListQueriesTest, EveryOpenersTransfersAsBefore)
{
    for (const TransferOpener& c : transferOpeners())
        EXPECT_EQ(idsOf(QueryTransferList(db(), c.filter, c.order)), idsOf(c.expected)) << c.opener;
}

// The rows ForEachEntry hands over one at a time, names and all.
std::vector<EntryListRow> handedOver(Database& db, const EntryListFilter& filter, ListOrder order)
{
    std::vector<EntryListRow> rows;
    EXPECT_TRUE(ForEachEntry(db, filter, order, [&](const EntryListRow& row) {
        rows.push_back(row);
        return true;
    }));
    return rows;
}

void ExpectSameRows(const std::vector<EntryListRow>& actual, const std::vector<EntryListRow>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(actual[i].id, expected[i].id);
        EXPECT_EQ(actual[i].date, expected[i].date);
        EXPECT_EQ(actual[i].incomeCents, expected[i].incomeCents);
        EXPECT_EQ(actual[i].expenseCents, expected[i].expenseCents);
        EXPECT_EQ(actual[i].category, expected[i].category);
        EXPECT_EQ(actual[i].account, expected[i].account);
        EXPECT_EQ(actual[i].counterparty, expected[i].counterparty);
        EXPECT_EQ(actual[i].description, expected[i].description);
    }
}

// The whole list handed over row by row (its names read once, apart from the
// entries) is the list the names' join gives: an entry whose account or
// category is gone left out, one whose counterparty is gone with an empty
// name, and one whose code two categories of its kind share under each.
TEST_F(ListQueriesTest, EntriesHandedOverOneAtATimeAreTheJoinedList)
{
    addCategory(2, QStringLiteral("ab"), QStringLiteral("Bułki"));
    std::vector<std::pair<std::string, EntryListFilter>> filters;
    for (const EntryOpener& c : entryOpeners())
        filters.emplace_back(c.opener, c.filter);
    for (const char* phrase : {"chleb", "Bułki", "Żabka", "12,3", "*"})
        filters.emplace_back(std::string("search ") + phrase, EntryListFilter{.SearchPhrase = QString::fromUtf8(phrase),
                                                                              .DecimalSeparator = QStringLiteral(",")});
    filters.emplace_back("one account", EntryListFilter{.Account = AccountScope::account(cash)});
    for (const auto& [name, filter] : filters) {
        for (ListOrder order : {ListOrder::NewestFirst, ListOrder::OldestFirst, ListOrder::SoonestFirst}) {
            SCOPED_TRACE(name + " order " + std::to_string(int(order)));
            ExpectSameRows(handedOver(db(), filter, order), QueryEntryList(db(), filter, order).value());
        }
    }
    // The shared code is listed under both of its categories, and the
    // deleted counterparty's entry (e4) has an empty name.
    const std::vector<EntryListRow> all = handedOver(db(), {}, ListOrder::OldestFirst);
    QStringList categoriesOfE2;
    for (const EntryListRow& row : all) {
        if (row.id == e[2])
            categoriesOfE2 << row.category;
        if (row.id == e[4]) {
            EXPECT_TRUE(row.counterparty.isEmpty());
        }
        EXPECT_NE(row.id, e[7]) << "an entry without a category";
        EXPECT_NE(row.id, e[8]) << "an entry of a deleted account";
    }
    EXPECT_EQ(categoriesOfE2, (QStringList{"Chleb", "Bułki"}));
}

TEST_F(ListQueriesTest, HandingOverStopsWhenTheTakerSaysSo)
{
    int handed = 0;
    EXPECT_TRUE(ForEachEntry(db(), {}, ListOrder::OldestFirst, [&](const EntryListRow&) { return ++handed < 2; }));
    EXPECT_EQ(handed, 2);
}

using ListQueriesCodesTest = DataFileTest;

TEST_F(ListQueriesCodesTest, ASubtreeIsItsCodeAndTheCodesBelowItOfTheKind)
{
    const qint64 account = addAccount(QStringLiteral("Bank"), 2);
    for (const char* code : {"ab", "abc", "abca", "abd", "abcz", "a'"}) {
        addCategory(2, QString::fromLatin1(code), QString::fromLatin1(code));
        addEntry("transakcje", QDate(2024, 5, 1), 2, 1, account, QString::fromLatin1(code));
    }
    addCategory(1, QStringLiteral("abc"), QStringLiteral("income abc"));
    addEntry("transakcje", QDate(2024, 5, 1), 1, 1, account, QStringLiteral("abc"));
    auto categories = [this](const EntryListFilter& filter) {
        QStringList names;
        const auto rows = QueryEntryList(db(), filter, ListOrder::OldestFirst);
        for (const EntryListRow& row : rows.value())
            names << row.category;
        return names;
    };
    EXPECT_EQ(categories({.CategoryKind = 2, .CategoryCode = QStringLiteral("abc"), .CategorySubtree = true}),
              (QStringList{"abc", "abca", "abcz"}));
    EXPECT_EQ(categories({.CategoryKind = 2, .CategoryCode = QStringLiteral("abc")}), (QStringList{"abc"}));
    // A code with a quote in it is only ever a value.
    EXPECT_EQ(categories({.CategoryKind = 2, .CategoryCode = QStringLiteral("a'"), .CategorySubtree = true}),
              (QStringList{"a'"}));
    EXPECT_EQ(categories({.CategoryKind = 2, .CategoryCode = QStringLiteral("a'")}), (QStringList{"a'"}));
}

}  // namespace
}  // namespace brivna::test
