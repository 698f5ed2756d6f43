// The free-text search: the condition it hands to the transaction browser,
// run here the way the browser runs it.
#include "core/data/ListQueries.h"
#include "tests/mainwindow/MainWindowFixture.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace brivna {
namespace {

// SetUp() stores three done entries whose texts, amounts, accounts and dates overlap just enough
// for a search text to tell them apart, and search() turns a text into the ids the browser would
// show. The tests compare ids in order, so the sort order counts as well as the match.
class MainSearchTest : public test::MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        wallet_ = addAccount(QStringLiteral("Wallet"), 1);
        bank_ = addAccount(QStringLiteral("ING O'Neill account"), 2);
        addCategory(1, QStringLiteral("a"), QStringLiteral("Salary"));
        addCategory(2, QStringLiteral("a"), QStringLiteral("Groceries"));
        addCategory(2, QStringLiteral("b"), QStringLiteral("Żywność"));
        shop_ = addCounterparty(QStringLiteral("Corner Shop"));
        const QDate day(2023, 5, 10);
        bread_ =
            addEntry("transakcje", day, 2, 12.5, wallet_, QStringLiteral("a"), shop_, QStringLiteral("Bread 100% rye"));
        salary_ = addEntry("transakcje", day, 1, 1234.5, bank_, QStringLiteral("a"), 0, QStringLiteral("May salary"));
        // Dated 2020-05-10, three years before the other two, so it shows that a search is not
        // bound to a period, and it comes last in the newest-first order.
        fuel_ = addEntry("transakcje", day.addYears(-3), 2, 112, wallet_, QStringLiteral("b"), 0,
                         QStringLiteral("fuel_tank"));
        // A planned twin of the bread entry with the same text, amount and date: a search that
        // also read zaplanowane would list one row too many.
        addEntry("zaplanowane", day, 2, 12.5, wallet_, QStringLiteral("a"), shop_, QStringLiteral("Bread 100% rye"));
        // search() uses window without a check. A fatal failure in SetUp() makes GoogleTest skip
        // the test body, so a window that did not load is not dereferenced.
        ASSERT_NE(load(), nullptr);
    }

    // Searches for the text and returns the ids the browser would list, newest first.
    std::vector<qint64> search(const QString& text)
    {
        responder.clear();
        window->txtSzukaj->setText(text);
        window->cmdSzukaj_Click();
        // An empty result stands both for no window opened and for no match, which is why the
        // blank-text test also looks at responder.shown.
        if (responder.handOvers.empty())
            return {};
        const HandOverState& h = responder.handOvers.front();
        EXPECT_EQ(h.Period.PeriodKind, PeriodKinds::All);
        EXPECT_EQ(h.Editor.EditListIndex, 0);
        EXPECT_EQ(h.Editor.ListSource, ListSources::Done);
        std::vector<qint64> ids;
        const auto rows = QueryEntryList(db(), h.Browser.TransactionFilter.Filter, ListOrder::NewestFirst);
        // Non-fatal, since a GoogleTest ASSERT cannot be used in a function that returns a value;
        // value_or below then lets the loop run over nothing.
        EXPECT_TRUE(rows.has_value()) << db().lastError().toStdString();
        for (const EntryListRow& row : rows.value_or(std::vector<EntryListRow>{}))
            ids.push_back(row.id);
        return ids;
    }

    qint64 wallet_ = 0, bank_ = 0, shop_ = 0, bread_ = 0, salary_ = 0, fuel_ = 0;
};

TEST_F(MainSearchTest, FindsDoneEntriesByEachOfTheirTexts)
{
    using Ids = std::vector<qint64>;
    struct Case {
        const char* text;
        Ids expected;
    };
    // The first underscore case needs its empty result: as a wildcard "_" would let "e_d" match
    // the "ead" of "Bread". For "12" the salary precedes the bread entry although they share a
    // day: the one added later comes first.
    const Case cases[] = {
        {"bread", {bread_}},          // description, any case; the planned one is not listed
        {"corner", {bread_}},         // counterparty
        {"salary", {salary_}},        // description and category of the same entry, listed once
        {"żYWNOŚĆ", {fuel_}},         // category, Polish letters in any case
        {"wallet", {bread_, fuel_}},  // account, every date
        {"o'neill", {salary_}},       // an apostrophe is an ordinary character
        {"100%", {bread_}},           // "%" matches itself
        {"e_d", {}},                  // "_" matches itself ...
        {"l_tank", {fuel_}},
        {"br*rye", {bread_}},              // ... while "*" stands for any text
        {"f?el", {fuel_}},                 // and "?" for one character
        {"12", {salary_, bread_, fuel_}},  // amounts as shown: 1234.50, 12.50, 112.00
        {"12.50", {bread_}},
        {"1 234.5", {salary_}},  // with the blank that groups thousands on the screen
        {"xyz", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(search(QString::fromUtf8(c.text)), c.expected);
    }
}

TEST_F(MainSearchTest, AmountsMatchWithTheLocalesSeparator)
{
    // The window was loaded in SetUp() before this locale took effect, so the separator has to be
    // the one in force when the search runs: 12.5 is compared as "12,50".
    test::ScopedLocale polish(QLocale(QLocale::Polish, QLocale::Poland));
    EXPECT_EQ(search(QStringLiteral("12,5")), std::vector<qint64>{bread_});
    EXPECT_EQ(search(QStringLiteral("12.5")), std::vector<qint64>{});
}

TEST_F(MainSearchTest, BlanksAroundTheTextAreDroppedFromTheSearchAndTheCaption)
{
    EXPECT_EQ(search(QStringLiteral("   bread  ")), std::vector<qint64>{bread_});
    ASSERT_EQ(responder.shown, std::vector<QString>{QStringLiteral("frmPrzegladTransakcji")});
    EXPECT_EQ(responder.handOvers[0].Browser.TransactionFilter.Caption, QStringLiteral("Search results for \"bread\""));
}

TEST_F(MainSearchTest, BlankTextGivesAMessageAndOpensNothing)
{
    // Marker values: a blank search must leave the shared hand-over alone, and a write to it would
    // replace them.
    HandOver.Browser.TransactionFilter.Caption = QStringLiteral("untouched");
    HandOver.Period.PeriodKind = PeriodKinds::Quarter;
    for (const char* text : {"", "    "}) {
        responder.messages.clear();
        EXPECT_TRUE(search(QString::fromLatin1(text)).empty());
        EXPECT_TRUE(responder.shown.empty());
        ASSERT_EQ(responder.messages.size(), 1u);
        EXPECT_EQ(responder.messages[0].text, QStringLiteral("Type the text to search for."));
        EXPECT_EQ(responder.messages[0].buttons, 1);
        EXPECT_EQ(responder.messages[0].icon, 2);
    }
    EXPECT_EQ(HandOver.Browser.TransactionFilter.Caption, QStringLiteral("untouched"));
    EXPECT_EQ(HandOver.Period.PeriodKind, PeriodKinds::Quarter);
}

TEST_F(MainSearchTest, FocusSelectsTheWholeText)
{
    window->txtSzukaj->setText(QStringLiteral("previous"));
    // Leaves nothing selected, so the selection checked below can come from the handler alone.
    window->txtSzukaj->deselect();
    window->txtSzukaj_GotFocus();
    EXPECT_EQ(window->txtSzukaj->selectedText(), QStringLiteral("previous"));
}

}  // namespace
}  // namespace brivna
