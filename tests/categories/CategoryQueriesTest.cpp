// The categories folder's statements on small files: code allocation, the
// subtree delete, the first sub-category move, limits, the breakdown and the
// savings sums, and the prefix filter handed to the transaction list.
#include "categories/CategoryQueries.h"
#include "core/data/Formats.h"
#include "core/state/PeriodFilter.h"
#include "tests/categories/CategoriesFixture.h"
#include "tests/support/PeriodCases.h"

#include <gtest/gtest.h>

namespace brivna::test {
namespace {

// Calls the category statements directly on the fixture's database and compares what they return
// and what they leave in the tables. They rest on one coding rule: a child's code is its parent's
// code plus one character, so a subtree is the set of codes sharing a prefix, and siblings differ
// in the last character. The kind is part of the identity as well, so most cases plant a row of
// the other kind on the same code that has to stay out of the result. Entries sit in transakcje
// (done) and zaplanowane (planned); whether a statement reads one table or both is part of what is
// checked.
class CategoryQueriesTest : public CategoriesTest {
protected:
    qint64 addTemplate(int kind, const QString& name, const QString& code)
    {
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that returns one.
        EXPECT_TRUE(
            db().execute({"INSERT INTO szablony (rodzaj, nazwa, kategoria) VALUES (?,?,?)", {kind, name, code}}));
        return db().lastInsertId();
    }
    QStringList templateCodes(int kind)
    {
        // Ordered by id, so the codes come back in the order the templates were added and can be
        // compared as a list.
        QStringList result;
        for (Recordset rs = db().query({"SELECT kategoria FROM szablony WHERE rodzaj=? ORDER BY id", {kind}});
             !rs.isEof(); rs.moveNext())
            result << rs.value(0).toString();
        return result;
    }
};

TEST_F(CategoryQueriesTest, NewCodesFollowTheHighestSiblingOfTheSameKind)
{
    // Each case: the codes of the kind before, the parent column, the code handed out.
    const struct {
        const char* name;
        QStringList before;
        const char* parent;
        const char* code;
    } cases[] = {
        {"first top level", {}, "-", "a"},
        {"first child", {"b"}, "b", "ba"},
        {"after a gap", {"a", "aa", "ab", "ad"}, "a", "ae"},
        {"past z", {"x", "y", "z"}, "-", "{"},
        {"after {", {"z", "{"}, "-", "|"},
        {"fourth level", {"a", "ab", "abc", "abca", "abcb"}, "abc", "abcc"},
    };
    // The next code is the highest sibling's last character plus one. "a" with children "aa", "ab"
    // and "ad" gives "ae", so the gap at "ac" stays open. After "z" the count simply goes on in
    // character order to "{" and "|", so a code is not limited to letters.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears both kinds, so no case sees the codes of the one before.
        ASSERT_TRUE(db().execute("DELETE FROM kategorie"));
        for (const QString& code : c.before)
            addCategory(2, code, code);
        // The other kind's codes never count.
        addCategory(1, QStringLiteral("q"), QStringLiteral("income"));
        // Were the income "q" counted, the first case would hand out "r" instead of "a".
        const QString code =
            InsertCategory(db(), 2, QString::fromLatin1(c.parent), QStringLiteral("New"), QStringLiteral("d"));
        EXPECT_EQ(code, QString::fromLatin1(c.code));
        // The parent is stored in its own column as well as in the code's prefix, and the two must
        // agree.
        EXPECT_EQ(categoryValue(2, code, "kategoria").toString(), QString::fromLatin1(c.parent));
        EXPECT_EQ(categoryValue(2, code, "opis").toString(), QStringLiteral("d"));
    }
    // Each kind starts at "a".
    ASSERT_TRUE(db().execute("DELETE FROM kategorie"));
    addCategory(2, QStringLiteral("a"), QStringLiteral("Food"));
    EXPECT_EQ(InsertCategory(db(), 1, QStringLiteral("-"), QStringLiteral("Salary"), QString()), QStringLiteral("a"));
}

TEST_F(CategoryQueriesTest, ACodeHeldOutsideTheSiblingsIsNeverHandedOutTwice)
{
    // A stray row holds "b" under another parent column.
    addCategory(2, QStringLiteral("a"), QStringLiteral("Food"));
    // The highest sibling under "-" is "a", so "b" would come next. A search among the siblings
    // alone misses this row, because its parent column says "x".
    ASSERT_TRUE(
        db().execute({"INSERT INTO kategorie (identyfikator,kategoria,nazwa,rodzaj) VALUES ('b','x','Stray',2)"}));
    // "b" is taken and passed over, so the next free code is "c".
    EXPECT_EQ(InsertCategory(db(), 2, QStringLiteral("-"), QStringLiteral("Home"), QString()), QStringLiteral("c"));
}

TEST_F(CategoryQueriesTest, CodesHeldOutsideTheSiblingsArePassedOverAsOftenAsNeeded)
{
    // Stray rows hold "b" and "c" in a row, and "ab" under "a", under other parent columns.
    addCategory(2, QStringLiteral("a"), QStringLiteral("Food"));
    addCategory(2, QStringLiteral("aa"), QStringLiteral("Bread"));
    // Two taken codes in a row at each level: a single step past the first clash would land on the
    // second.
    for (const char* code : {"b", "c", "ab", "ac"})
        ASSERT_TRUE(
            db().execute({"INSERT INTO kategorie (identyfikator,kategoria,nazwa,rodzaj) VALUES (?,'x','Stray',2)",
                          {QString::fromLatin1(code)}}));
    // Counts from "a" over "b" and "c" to "d"; the next line does the same from "aa" over "ab" and
    // "ac" to "ad".
    EXPECT_EQ(InsertCategory(db(), 2, QStringLiteral("-"), QStringLiteral("Home"), QString()), QStringLiteral("d"));
    EXPECT_EQ(InsertCategory(db(), 2, QStringLiteral("a"), QStringLiteral("Milk"), QString()), QStringLiteral("ad"));
    // Makes sure the codes returned were also written as rows, and not just worked out.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM kategorie WHERE rodzaj=2 AND identyfikator IN ('d','ad')").toInt(), 2);
}

TEST_F(CategoryQueriesTest, CountsChildrenAndEntriesOfTheKind)
{
    for (const char* code : {"a", "ab", "aba", "ac", "b"})
        addCategory(2, QString::fromLatin1(code), QStringLiteral("x"));
    // Would be a third child of "a" if the kind were not compared.
    addCategory(1, QStringLiteral("ad"), QStringLiteral("x"));
    addEntry("transakcje", today(), 2, 10, 1, QStringLiteral("aba"));
    addEntry("zaplanowane", today(), 2, 10, 1, QStringLiteral("ab"));
    addEntry("transakcje", today(), 1, 10, 1, QStringLiteral("ab"));
    addEntry("transakcje", today(), 2, 10, 1, QStringLiteral("b"));
    // Direct children are "ab" and "ac"; the grandchild "aba" does not count.
    EXPECT_EQ(CountChildCategories(db(), 2, QStringLiteral("a")), 2);
    // With "-" as the parent this counts the top level: "a" and "b".
    EXPECT_EQ(CountChildCategories(db(), 2, QStringLiteral("-")), 2);
    // Done and planned entries are added up: one done on "aba" and one planned on "ab". The income
    // entry on "ab" is left out.
    EXPECT_EQ(CountEntriesInSubtree(db(), 2, QStringLiteral("a")), 2);
    // The node's own entry belongs to its subtree: "ab" itself and "aba" below it.
    EXPECT_EQ(CountEntriesInSubtree(db(), 2, QStringLiteral("ab")), 2);
    EXPECT_EQ(CountEntriesInSubtree(db(), 2, QStringLiteral("ac")), 0);
    // Without the subtree only the planned entry on "ab" itself is left; the next line finds the
    // done one of kind 1.
    EXPECT_EQ(CountEntriesInCategory(db(), 2, QStringLiteral("ab")), 1);
    EXPECT_EQ(CountEntriesInCategory(db(), 1, QStringLiteral("ab")), 1);
}

TEST_F(CategoryQueriesTest, SubtreeDeleteTakesTheSubtreeOfTheKindWithItsTemplatesOnly)
{
    for (const char* code : {"a", "ab", "aba", "abc", "ac", "b"})
        addCategory(2, QString::fromLatin1(code), QStringLiteral("x"));
    addCategory(1, QStringLiteral("ab"), QStringLiteral("income ab"));
    // Three templates, one for each case: inside the deleted subtree, on its sibling, and on the
    // deleted code but of the other kind.
    addTemplate(2, QStringLiteral("Lunch"), QStringLiteral("aba"));
    addTemplate(2, QStringLiteral("Bus"), QStringLiteral("ac"));
    addTemplate(1, QStringLiteral("Bonus"), QStringLiteral("ab"));
    // Entries of the other kind on the same codes do not hold the delete back.
    addEntry("transakcje", today(), 1, 10, 1, QStringLiteral("ab"));
    // "ab", "aba" and "abc" go, while "ac" merely shares the parent and stays.
    EXPECT_EQ(DeleteCategorySubtree(db(), 2, QStringLiteral("ab")), CategoryDeletion::Deleted);
    EXPECT_EQ(codes(2), (QStringList{"a", "ac", "b"}));
    EXPECT_EQ(codes(1), QStringList{"ab"});
    EXPECT_EQ(templateCodes(2), QStringList{"ac"});
    EXPECT_EQ(templateCodes(1), QStringList{"ab"});
}

TEST_F(CategoryQueriesTest, SubtreeDeleteIsRefusedByOneEntryDoneOrPlannedAndChangesNothing)
{
    for (const char* table : {"transakcje", "zaplanowane"}) {
        SCOPED_TRACE(table);
        ASSERT_TRUE(db().execute("DELETE FROM kategorie"));
        // Without this the done entry of the first pass would block the second delete by itself,
        // and the planned entry would never be put to the test.
        ASSERT_TRUE(db().execute("DELETE FROM transakcje"));
        ASSERT_TRUE(db().execute("DELETE FROM zaplanowane"));
        for (const char* code : {"a", "ab", "abc"})
            addCategory(2, QString::fromLatin1(code), QStringLiteral("x"));
        // The entry lies two levels below the node being deleted, so looking at the node or its
        // direct children would not find it.
        addEntry(table, today(), 2, 5, 1, QStringLiteral("abc"));
        EXPECT_EQ(DeleteCategorySubtree(db(), 2, QStringLiteral("a")), CategoryDeletion::Referenced);
        // A refusal leaves the whole subtree, including "ab", which carries no entry itself.
        EXPECT_EQ(codes(2), (QStringList{"a", "ab", "abc"}));
    }
}

TEST_F(CategoryQueriesTest, TheFirstSubcategoryMoveRecodesEverythingOfTheKindTogether)
{
    addCategory(2, QStringLiteral("b"), QStringLiteral("Home"));
    addCategory(1, QStringLiteral("b"), QStringLiteral("Salary"));
    addEntry("transakcje", today(), 2, 10, 1, QStringLiteral("b"));
    addEntry("transakcje", today(), 2, 20, 1, QStringLiteral("b"));
    addEntry("zaplanowane", today(), 2, 30, 1, QStringLiteral("b"));
    addEntry("transakcje", today(), 1, 40, 1, QStringLiteral("b"));
    addTemplate(2, QStringLiteral("Rent"), QStringLiteral("b"));
    addTemplate(1, QStringLiteral("Pay"), QStringLiteral("b"));
    // Names the templates on the code that are of this kind; "Pay" has the same code but is
    // income.
    EXPECT_EQ(QueryTemplateNames(db(), 2, QStringLiteral("b")), QStringList{"Rent"});

    // "b" gets its first child "ba", and what was booked on "b" moves down to it. Done entries,
    // planned entries and templates change code in the same call.
    ASSERT_TRUE(
        MoveEntriesToFirstSubcategory(db(), 2, QStringLiteral("b"), QStringLiteral("Other"), QStringLiteral("moved")));
    EXPECT_EQ(codes(2), (QStringList{"b", "ba"}));
    EXPECT_EQ(categoryValue(2, QStringLiteral("ba"), "kategoria").toString(), QStringLiteral("b"));
    EXPECT_EQ(categoryValue(2, QStringLiteral("ba"), "nazwa").toString(), QStringLiteral("Other"));
    // The third entry is the income one; it keeps "b", since the code of another kind is another
    // category.
    EXPECT_EQ(entryCodes("transakcje"), (QStringList{"ba", "ba", "b"}));
    EXPECT_EQ(entryCodes("zaplanowane"), QStringList{"ba"});
    EXPECT_EQ(templateCodes(2), QStringList{"ba"});
    EXPECT_EQ(templateCodes(1), QStringList{"b"});
}

TEST_F(CategoryQueriesTest, AFailingMoveLeavesTheFileAsItWas)
{
    addCategory(2, QStringLiteral("b"), QStringLiteral("Home"));
    addEntry("transakcje", today(), 2, 10, 1, QStringLiteral("b"));
    // The planned entries cannot be recoded: the whole move is undone.
    ASSERT_TRUE(
        db().execute("CREATE TRIGGER refuse BEFORE UPDATE ON zaplanowane BEGIN SELECT RAISE(ABORT, 'no'); END"));
    // SQLite fires a trigger once per affected row. Without this planned entry the update would
    // touch no row, the trigger would stay silent and the move would succeed.
    addEntry("zaplanowane", today(), 2, 10, 1, QStringLiteral("b"));
    EXPECT_FALSE(MoveEntriesToFirstSubcategory(db(), 2, QStringLiteral("b"), QStringLiteral("Other"), QString()));
    // The new child is gone again and the done entry is back on "b", whichever of the steps ran
    // before the failing one.
    EXPECT_EQ(codes(2), QStringList{"b"});
    EXPECT_EQ(entryCodes("transakcje"), QStringList{"b"});
}

TEST_F(CategoryQueriesTest, LimitIsStoredOnThatCodeAndKindOnly)
{
    addCategory(2, QStringLiteral("a"), QStringLiteral("Food"));
    addCategory(1, QStringLiteral("a"), QStringLiteral("Salary"));
    addCategory(2, QStringLiteral("b"), QStringLiteral("Home"));
    ASSERT_TRUE(UpdateCategoryLimit(db(), 2, QStringLiteral("a"), 1234.5));
    EXPECT_EQ(QueryCategoryLimit(db(), 2, QStringLiteral("a")), 1234.5);
    EXPECT_EQ(QueryCategoryLimit(db(), 1, QStringLiteral("a")), 0);
    EXPECT_EQ(QueryCategoryLimit(db(), 2, QStringLiteral("b")), 0);
    // An unknown code reads as 0, the same as a category without a limit.
    EXPECT_EQ(QueryCategoryLimit(db(), 2, QStringLiteral("zz")), 0);
}

TEST_F(CategoryQueriesTest, BreakdownGroupsByChildSubtreeAndNamesEachGroupByItsOwnCode)
{
    // Under "a": "ab" holds entries only on its children; "ac" on itself and
    // deeper; "aa" has none. Names are chosen so that the smallest name of a
    // group belongs to a grandchild.
    const struct {
        const char* code;
        const char* name;
    } categories[] = {{"a", "Food"},     {"aa", "Zero"},   {"ab", "Meals"},   {"aba", "Breakfast"},
                      {"abb", "Dinner"}, {"ac", "Snacks"}, {"aca", "Apples"}, {"b", "Home"}};
    for (const auto& c : categories)
        addCategory(2, QString::fromLatin1(c.code), QString::fromLatin1(c.name));
    addEntry("transakcje", QDate(2024, 5, 2), 2, 10.10, 1, QStringLiteral("aba"));
    addEntry("transakcje", QDate(2024, 5, 3), 2, 20.20, 1, QStringLiteral("abb"));
    addEntry("transakcje", QDate(2024, 5, 4), 2, 1.05, 1, QStringLiteral("ac"));
    addEntry("transakcje", QDate(2024, 5, 5), 2, 2.00, 1, QStringLiteral("aca"));
    addEntry("transakcje", QDate(2024, 5, 6), 2, 100, 1, QStringLiteral("a"));   // the node's own
    addEntry("transakcje", QDate(2024, 5, 7), 2, 7, 1, QStringLiteral("ax"));    // no category row
    addEntry("transakcje", QDate(2024, 4, 7), 2, 50, 1, QStringLiteral("aba"));  // another month
    addEntry("transakcje", QDate(2024, 5, 8), 2, 30, 1, QStringLiteral("b"));
    addEntry("transakcje", QDate(2024, 5, 8), 1, 99, 1, QStringLiteral("ab"));  // the other kind
    // The fixture's today lies in May 2024, so this filter runs over that month and leaves out the
    // April entry.
    const PeriodFilterRecord may = BuildPeriodFilter(PeriodKinds::Month);

    const NodePeriodSums foodSums = QueryNodePeriodSums(db(), 2, QStringLiteral("a"), may.First, may.Last);
    const std::vector<BreakdownGroup>& food = foodSums.groups;
    // "aa" gets no group because it has no entries, and "ax" none because no category has that
    // code.
    ASSERT_EQ(food.size(), 2u);
    EXPECT_EQ(food[0].code, QStringLiteral("ab"));
    EXPECT_EQ(food[0].name, QStringLiteral("Meals"));
    // EXPECT_EQ compares doubles bit for bit in effect, so 10.10 + 20.20 has to come back rounded
    // to the cent and without the drift of adding.
    EXPECT_EQ(food[0].total(), 30.30);
    EXPECT_EQ(food[1].name, QStringLiteral("Snacks"));
    // 1.05 on "ac" itself plus 2.00 on "aca" below it.
    EXPECT_EQ(food[1].total(), 3.05);
    // The node's own entries stand apart from the groups of its children.
    EXPECT_EQ(foodSums.own, 100);

    const NodePeriodSums rootSums = QueryNodePeriodSums(db(), 2, QStringLiteral("Root"), may.First, may.Last);
    const std::vector<BreakdownGroup>& root = rootSums.groups;
    ASSERT_EQ(root.size(), 2u);
    EXPECT_EQ(root[0].name, QStringLiteral("Food"));
    // 10.10 + 20.20 + 1.05 + 2.00 + 100: seen from Root, the own entries of "a" belong to its
    // group. The 7 on "ax" stay out.
    EXPECT_EQ(root[0].total(), 133.35);
    EXPECT_EQ(root[1].name, QStringLiteral("Home"));
    // The own sum of Root is every entry of the kind in the period, categorised or not.
    EXPECT_EQ(rootSums.own, 170.35);
    // Over all time the other month counts too.
    EXPECT_EQ(QueryNodePeriodSums(db(), 2, QStringLiteral("ab"), QDate(), QDate()).groups.front().total(), 60.10);
    // Looks at the one code in the month of the given day: the 50 of April does not count.
    EXPECT_EQ(QueryCategoryUseInMonth(db(), 2, QStringLiteral("aba"), today()), 10.10);
}

TEST_F(CategoryQueriesTest, EveryPeriodAndNodeGivesWhatAFullReadGives)
{
    // Codes with and without a category row, of both kinds, at every depth.
    for (const char* code : {"a", "aa", "ab", "aba", "b", "ba"})
        addCategory(2, QString::fromLatin1(code), QString::fromLatin1(code).toUpper());
    addCategory(1, QStringLiteral("a"), QStringLiteral("Salary"));
    const qint64 account = addAccount(QStringLiteral("Bank"), 2);
    std::vector<QString> codes;
    // "abz", "c" and the empty code have no category row: they count in own sums but must not form
    // or feed a group.
    for (const char* code : {"a", "aa", "ab", "aba", "abz", "b", "ba", "c", ""})
        codes.push_back(QString::fromLatin1(code));
    AddEntriesAcrossMonths(db(), {account}, codes);

    // The node's figures summed over every entry of the period, the plain way.
    auto sum = [&](const SqlCondition& where) {
        // Income and expense have a column each. Adding both sums lets one statement serve either
        // kind, since the rows are already narrowed to one.
        Recordset rs =
            db().query(SqlCondition("SELECT SUM(przychod), SUM(wydatek) FROM transakcje AS t WHERE ") + where);
        return RoundToCent(GetFieldNumber(rs, 0) + GetFieldNumber(rs, 1));
    };
    // Beside the periods the windows ask for, periods open at one end.
    std::vector<PeriodCase> periods = PeriodCasesOfEveryKind();
    // A null QDate leaves that end open. The bounds fall once in the middle of a month and once on
    // its last day, so a sum put together from whole months would show an error at either edge.
    periods.push_back({QStringLiteral("from a day on"), QDate(2024, 2, 10), QDate()});
    periods.push_back({QStringLiteral("up to a day"), QDate(), QDate(2024, 2, 10)});
    periods.push_back({QStringLiteral("up to a month's end"), QDate(), QDate(2024, 2, 29)});
    for (const PeriodCase& period : periods) {
        SCOPED_TRACE(period.name.toStdString());
        // Starts as a blank condition, so that a period with both ends open adds no restriction.
        SqlCondition dates(" ");
        if (!period.first.isNull())
            dates += SqlCondition(" AND t.data>=? ", {period.first});
        if (!period.last.isNull())
            dates += SqlCondition(" AND t.data<=? ", {period.last});
        for (int kind : {1, 2}) {
            for (const QString& key : {QStringLiteral("Root"), QStringLiteral("a"), QStringLiteral("ab"),
                                       QStringLiteral("aba"), QStringLiteral("b"), QStringLiteral("zz")}) {
                SCOPED_TRACE(kind);
                SCOPED_TRACE(key.toStdString());
                const bool root = key == QStringLiteral("Root");
                const NodePeriodSums sums = QueryNodePeriodSums(db(), kind, key, period.first, period.last);
                const SqlCondition ofKind(" t.rodzaj=? ", {kind});
                // For Root the own sum has no condition on the code; for another node the code
                // must match exactly.
                EXPECT_EQ(sums.own, sum(ofKind + (root ? SqlCondition(" ") : SqlCondition(" AND t.kategoria=? ", {key}))
                                        + dates));

                // Each child subtree: the entries below the node whose category exists.
                const int length = root ? 0 : int(key.size());
                std::vector<std::pair<QString, double>> expected, found;
                for (Recordset rs = db().query(
                         SqlCondition(
                             "SELECT substr(t.kategoria, 1, ?), SUM(t.przychod), SUM(t.wydatek) FROM transakcje AS t "
                             "WHERE length(t.kategoria)>? AND substr(t.kategoria, 1, ?)=? AND EXISTS (SELECT 1 "
                             "FROM kategorie AS c WHERE c.rodzaj=t.rodzaj AND c.identyfikator=t.kategoria) AND ",
                             {length + 1, length, length, root ? QString() : key})
                         + ofKind + dates + " GROUP BY 1 ORDER BY 1");
                     !rs.isEof(); rs.moveNext())
                    expected.push_back(
                        {rs.value(0).toString(), RoundToCent(GetFieldNumber(rs, 1) + GetFieldNumber(rs, 2))});
                for (const BreakdownGroup& group : sums.groups)
                    found.push_back({group.code, group.total()});
                // Compares the lists pair by pair, so the groups must also come back in code
                // order, with none missing and none extra.
                EXPECT_EQ(found, expected);
            }
        }
    }
    // First and last days of months, among them 28 February of a year that is not a leap year,
    // where an error in the month's bounds would show.
    for (const QDate& day : {QDate(2023, 11, 30), QDate(2024, 2, 1), QDate(2025, 2, 28), QDate(2022, 1, 1)}) {
        for (const char* code : {"a", "aba", "abz"}) {
            // "abz" has no category row, and the expected sum does not ask for one.
            EXPECT_EQ(QueryCategoryUseInMonth(db(), 2, QString::fromLatin1(code), day),
                      sum({" t.rodzaj=2 AND t.kategoria=? AND t.data>=? AND t.data<=? ",
                           {QString::fromLatin1(code), QDate(day.year(), day.month(), 1),
                            QDate(day.year(), day.month(), day.daysInMonth())}}))
                << code << ' ' << day.toString(Qt::ISODate).toStdString();
        }
    }
}

TEST_F(CategoryQueriesTest, SavingsSumsPerCodeInTheMonthAndPercentsPerCode)
{
    addCategory(2, QStringLiteral("a"), QStringLiteral("Food"));
    addCategory(2, QStringLiteral("b"), QStringLiteral("Home"));
    addCategory(1, QStringLiteral("a"), QStringLiteral("Salary"));
    // The first and the last day of April: both bounds of the period are inclusive.
    addEntry("transakcje", QDate(2024, 4, 1), 2, 10.10, 1, QStringLiteral("a"));
    addEntry("transakcje", QDate(2024, 4, 30), 2, 0.20, 1, QStringLiteral("a"));
    addEntry("transakcje", QDate(2024, 5, 1), 2, 99, 1, QStringLiteral("a"));
    addEntry("zaplanowane", QDate(2024, 4, 2), 2, 99, 1, QStringLiteral("a"));
    const QHash<QString, double> april = QuerySumsByCode(db(), 2, QDate(2024, 4, 1), QDate(2024, 4, 30));
    // "b" has no entries in the month and is absent from the hash, not present with 0.
    EXPECT_EQ(april.size(), 1);
    EXPECT_EQ(april.value(QStringLiteral("a")), 10.30);

    // One call writes the same percent to a list of codes. The income "a" shares a code with the
    // first of them and must keep its 0.
    ASSERT_TRUE(StoreSavingsPercent(db(), 2, {QStringLiteral("a"), QStringLiteral("b")}, -12.5));
    EXPECT_EQ(categoryValue(2, QStringLiteral("a"), "oszczednosc").toDouble(), -12.5);
    EXPECT_EQ(categoryValue(2, QStringLiteral("b"), "oszczednosc").toDouble(), -12.5);
    EXPECT_EQ(categoryValue(1, QStringLiteral("a"), "oszczednosc").toDouble(), 0);
}

}  // namespace
}  // namespace brivna::test
