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
