/*
 * Reads and changes the category tree, its limits and savings percentages, and the sums and counts
 * of the entries booked on it. A category is known by its kind (rodzaj) together with its code,
 * and a child's code starts with its parent's, so a whole subtree is one range of codes. Changes
 * that take several statements run in one Transaction and reach commit only when each step
 * succeeded. Sums are added up in whole cents and turned into amounts last.
 */
#include "categories/CategoryQueries.h"

#include "categories/CategoryCodes.h"
#include "core/data/Formats.h"
#include "core/data/MonthlyTotals.h"

namespace brivna {

namespace {

// The codes of a subtree in a column, the code itself included: a range, so
// the index on kind and code serves it.
SqlCondition subtreeOf(const char* column, const QString& code)
{
    // For "ab" the range runs from "ab" up to, but not including, "ac", so it takes in "ab", "aba"
    // and "abzz". The text starts with AND and has to follow a WHERE term; the column name goes
    // into the SQL as it is, so pass fixed names only.
    return {QStringLiteral(" AND %1>=? AND %1<? ").arg(QLatin1String(column)), {code, SubtreeEnd(code)}};
}

// Done plus planned entries of the kind that meet a condition on kategoria.
int countEntries(Database& db, int kind, const SqlCondition& condition)
{
    int count = 0;
    // The condition is appended after the kind's term, so its values are bound after the kind.
    for (const char* table : {"transakcje", "zaplanowane"}) {
        count +=
            db.scalar(SqlCondition(QStringLiteral("SELECT COUNT(id) FROM %1 WHERE rodzaj=? ").arg(QLatin1String(table)),
                                   {kind})
                      + condition)
                .toInt();
    }
    return count;
}

// The kind's condition on transakcje over a range of days: the date index
// serves the sums, so the kind is kept from the index choice ("+rodzaj"), as
// is the grouping by code.
constexpr const char* DatedKindTerm = " +rodzaj=? ";
constexpr const char* DatedCodeGroup = " GROUP BY +kategoria";

}  // namespace

// ---- The trees ----------------------------------------------------------------------

std::vector<CategoryTreeRow> QueryCategoryTree(Database& db, int kind)
{
    // Binary order of the codes puts a parent ahead of its children ("a", "aa", "ab", "b"), so the
    // rows can be turned into a tree in one pass.
    std::vector<CategoryTreeRow> rows;
    for (Recordset rs = db.query({"SELECT identyfikator,kategoria,nazwa,oszczednosc FROM kategorie WHERE rodzaj=? "
                                  "ORDER BY identyfikator COLLATE BINARY",
                                  {kind}});
         !rs.isEof(); rs.moveNext()) {
        rows.push_back(
            {rs.value(0).toString(), rs.value(1).toString(), rs.value(2).toString(), NumberFromValue(rs.value(3))});
    }
    return rows;
}

// ---- Counts ----------------------------------------------------------------------------

int CountChildCategories(Database& db, int kind, const QString& parentColumn)
{
    // In kategorie the column kategoria holds the parent's code, so this counts direct children
    // only; the top level is asked for with "-".
    return db.scalar({"SELECT COUNT(id) FROM kategorie WHERE rodzaj=? AND kategoria=?", {kind, parentColumn}}).toInt();
}

int CountEntriesInSubtree(Database& db, int kind, const QString& code)
{
    return countEntries(db, kind, subtreeOf("kategoria", code));
}

// Matches the exact code: entries booked on subcategories are left out, unlike in
// CountEntriesInSubtree.
int CountEntriesInCategory(Database& db, int kind, const QString& code)
{
    return countEntries(db, kind, {" AND kategoria=? ", {code}});
}

// ---- Changing the tree -------------------------------------------------------------------

CategoryDeletion DeleteCategorySubtree(Database& db, int kind, const QString& code)
{
    // The check for entries and both deletes belong to one transaction, so categories and their
    // templates go together or not at all.
    Transaction transaction(db);
    if (!transaction.active())
        return CategoryDeletion::Failed;
    // Done and planned entries anywhere in the subtree block the deletion. Templates do not: they
    // are deleted along with it.
    if (CountEntriesInSubtree(db, kind, code) != 0)
        return CategoryDeletion::Referenced;
    // The same code range is applied to identyfikator for the categories and to kategoria for the
    // templates that point at them.
    const bool deleted =
        db.execute(SqlCondition("DELETE FROM kategorie WHERE rodzaj=? ", {kind}) + subtreeOf("identyfikator", code))
        && db.execute(SqlCondition("DELETE FROM szablony WHERE rodzaj=? ", {kind}) + subtreeOf("kategoria", code));
    return deleted && transaction.commit() ? CategoryDeletion::Deleted : CategoryDeletion::Failed;
}

// Gives a category its first child and hands that child everything booked directly on the
// category: for "ab", rows with kategoria "ab" get "aba".
bool MoveEntriesToFirstSubcategory(Database& db, int kind, const QString& code, const QString& name,
                                   const QString& description)
{
    const QString child = code + u'a';
    Transaction transaction(db);
    if (!transaction.active())
        return false;
    // If the child's code is already there, no row is inserted and its name and description stay
    // as they are; the entries are then moved into it.
    bool moved =
        db.execute({"INSERT INTO kategorie (identyfikator,kategoria,nazwa,opis,rodzaj) SELECT ?,?,?,?,? "
                    "WHERE NOT EXISTS (SELECT 1 FROM kategorie WHERE rodzaj=? AND identyfikator=?)",
                    {child, code, name, description, kind, kind, child}});
    // Only rows with the exact old code change, so those in deeper subcategories keep theirs.
    // After a failed step the remaining updates are skipped and nothing is committed.
    for (const char* table : {"transakcje", "zaplanowane", "szablony"}) {
        moved =
            moved
            && db.execute(
                {QStringLiteral("UPDATE %1 SET kategoria=? WHERE kategoria=? AND rodzaj=?").arg(QLatin1String(table)),
                 {child, code, kind}});
    }
    return moved && transaction.commit();
}

QStringList QueryTemplateNames(Database& db, int kind, const QString& code)
{
    QStringList names;
    for (Recordset rs =
             db.query({"SELECT nazwa FROM szablony WHERE kategoria=? AND rodzaj=? ORDER BY id", {code, kind}});
         !rs.isEof(); rs.moveNext())
        names << rs.value(0).toString();
    return names;
}

bool MoveTemplates(Database& db, int kind, const QString& fromCode, const QString& toCode)
{
    return db.execute({"UPDATE szablony SET kategoria=? WHERE kategoria=? AND rodzaj=?", {toCode, fromCode, kind}});
}

// ---- The category dialog ------------------------------------------------------------------

std::optional<CategoryText> QueryCategoryText(Database& db, int kind, const QString& code)
{
    Recordset rs =
        db.query({"SELECT kategoria,nazwa,opis FROM kategorie WHERE identyfikator=? AND rodzaj=?", {code, kind}});
    // No such category gives nullopt, which the caller can tell from a category whose texts are
    // empty.
    if (rs.isEof())
        return std::nullopt;
    return CategoryText{rs.value(0).toString(), rs.value(1).toString(), rs.value(2).toString()};
}

int CountCategoriesNamed(Database& db, const QString& name)
{
    // The kind is not part of the condition, so a name used under another kind counts too. The
    // ESCAPE clause lets a backslash in the pattern turn % and _ into ordinary characters.
    return db.scalar({"SELECT COUNT(*) FROM kategorie WHERE nazwa LIKE ? ESCAPE '\\'", {ExactPattern(name)}}).toInt();
}

// Returns the code given to the new category, or a null string if any step failed. The siblings
// are read in the same transaction as the insert, because the new code is derived from them.
QString InsertCategory(Database& db, int kind, const QString& parentColumn, const QString& name,
                       const QString& description)
{
    Transaction transaction(db);
    if (!transaction.active())
        return {};
    QStringList siblings;
    Recordset rs =
        db.query({"SELECT identyfikator FROM kategorie WHERE kategoria=? AND rodzaj=?", {parentColumn, kind}});
    // A failed read must not pass for a parent without children, since NextChildCode would then
    // answer with the first child's code.
    if (!rs.ok())
        return {};
    for (; !rs.isEof(); rs.moveNext())
        siblings << rs.value(0).toString();
    rs.close();
    // Siblings "aa" and "ac" under "a" give "ad"; the gap at "ab" is not filled. Should "ad" be
    // held by a row with another parent, the loop goes on to "ae".
    QString code = NextChildCode(parentColumn, siblings);
    // A code is handed out once: one held by a row outside the siblings is passed over.
    while (db.scalar({"SELECT COUNT(id) FROM kategorie WHERE rodzaj=? AND identyfikator=?", {kind, code}}).toInt() > 0)
        code = SubtreeEnd(code);
    if (!db.execute({"INSERT INTO kategorie (identyfikator,kategoria,nazwa,opis,rodzaj) VALUES (?,?,?,?,?)",
                     {code, parentColumn, name, description, kind}})
        || !transaction.commit())
        return {};
    return code;
}

bool UpdateCategoryText(Database& db, int kind, const QString& code, const QString& name, const QString& description)
{
    return db.execute(
        {"UPDATE kategorie SET nazwa=?, opis=? WHERE identyfikator=? AND rodzaj=?", {name, description, code, kind}});
}

// ---- Limits ----------------------------------------------------------------------------------

double QueryCategoryLimit(Database& db, int kind, const QString& code)
{
    // The column name is quoted because LIMIT is an SQL keyword.
    return NumberFromValue(
        db.scalar({"SELECT \"limit\" FROM kategorie WHERE identyfikator=? AND rodzaj=?", {code, kind}}));
}

bool UpdateCategoryLimit(Database& db, int kind, const QString& code, double limit)
{
    return db.execute(
        {"UPDATE kategorie SET \"limit\"=? WHERE identyfikator=? AND rodzaj=?", {RoundToCent(limit), code, kind}});
}

// ---- The details panel ------------------------------------------------------------------------

double QueryCategoryUseInMonth(Database& db, int kind, const QString& code, const QDate& day)
{
    // One row of the monthly totals.
    Recordset rs =
        db.query({"SELECT przychody+wydatki FROM sumymiesiecznekategorii "
                  "WHERE rodzaj=? AND kategoria=? AND miesiac=?",
                  {kind, code, MonthKey(day)}});
    // The code is matched exactly, so sums of subcategories are not included, and any day of a
    // month gives the same result.
    return AmountFromCents(rs, 0);
}

// For a category, own holds what is booked on its exact code; for "Root" it holds the sum of the
// whole kind. The groups hold one total per direct child, with everything below that child added
// in.
NodePeriodSums QueryNodePeriodSums(Database& db, int kind, const QString& key, const QDate& first, const QDate& last)
{
    const bool root = key == RootKey;
    // "Root" is a key and not a code, so it gets no range and all codes of the kind pass. Both
    // parts below name the totals table m, which lets them share this condition.
    const SqlCondition subtree = root ? SqlCondition(" ") : subtreeOf("m.kategoria", key);
    // The period's sums per code in the node's subtree that has entries in
    // it, each marked whether its category exists: the whole months from the
    // monthly totals (a month whose entries are all gone has a row of
    // nothing), the days of the months cut at the period's ends from the
    // entries. Those are summed per code where they are read: the month's
    // rows name the codes it holds, and each code's days are one stretch of
    // the category index, so no entry row is sorted or grouped.
    const MonthlyCut cut = CutAtMonths(first, last);
    SqlCondition parts;
    // For 15 January to 10 March, February comes from the monthly totals, and 15 to 31 January and
    // 1 to 10 March are read from the entries.
    if (cut.months) {
        AddUnionAll(parts, SqlCondition("SELECT m.kategoria, m.przychody+m.wydatki AS suma, m.ile "
                                        "FROM sumymiesiecznekategorii AS m WHERE m.rodzaj=? ",
                                        {kind})
                               + subtree + cut.monthsIn(QStringLiteral("m.miesiac")));
    }
    // In SQLite, CROSS JOIN fixes the order: first the month's codes from m, then the entries of
    // each. Each stretch of days must lie within one month, as its first day picks the month's
    // rows.
    for (const auto& days : cut.days) {
        AddUnionAll(parts,
                    SqlCondition(QStringLiteral("SELECT m.kategoria, SUM(%1) + SUM(%2) AS suma, COUNT(*) AS ile "
                                                "FROM sumymiesiecznekategorii AS m CROSS JOIN transakcje AS t "
                                                "ON t.rodzaj=m.rodzaj AND t.kategoria=m.kategoria "
                                                "WHERE m.rodzaj=? AND m.miesiac=? ")
                                     .arg(CentsOf(QStringLiteral("t.przychod")), CentsOf(QStringLiteral("t.wydatek"))),
                                 {kind, MonthKey(days.first)})
                        + subtree + MonthlyCut::daysIn(QStringLiteral("t.data"), days) + " GROUP BY m.kategoria");
    }
    // A code can come from several parts, so its sums are added again here. HAVING drops codes
    // without entries in the period, and the loop below relies on the binary order. The kind for
    // EXISTS is bound before the values of the parts, as it stands first in the text.
    const SqlCondition perCode =
        SqlCondition(
            "SELECT s.kategoria, SUM(s.suma), "
            "EXISTS (SELECT 1 FROM kategorie AS c WHERE c.rodzaj=? AND c.identyfikator=s.kategoria) "
            "FROM (",
            {kind})
        + parts + ") AS s GROUP BY s.kategoria HAVING SUM(s.ile)>0 ORDER BY s.kategoria COLLATE BINARY";
    // The children's names, by code.
    QHash<QString, QString> names;
    for (Recordset rs = db.query({"SELECT identyfikator, nazwa FROM kategorie WHERE rodzaj=? AND kategoria=?",
                                  {kind, ParentColumnOfKey(key)}});
         !rs.isEof(); rs.moveNext())
        names.insert(rs.value(0).toString(), rs.value(1).toString());

    NodePeriodSums sums;
    Cents ownCents = 0;
    // The length of a direct child's code: 1 under the root, 3 under "ab", so "abc" and "abca"
    // both fall into group "abc".
    const int groupLength = root ? 1 : int(key.size()) + 1;
    for (Recordset rs = db.query(perCode); !rs.isEof(); rs.moveNext()) {
        const QString code = rs.value(0).toString();
        const Cents sum = rs.value(1).toLongLong();
        // Under the root this also takes in codes whose category no longer exists; they count here
        // but get no group below, so the groups can add up to less than own.
        if (root || code == key)
            ownCents += sum;
        if (code == key || code.size() < groupLength || rs.value(2).toInt() == 0)
            continue;
        const QString group = code.left(groupLength);
        // The rows are sorted by code, so a group's codes are adjacent and comparing with the last
        // group is enough. Under the root, "a" with 500 cents and "ab" with 250 make one group "a"
        // of 750.
        if (sums.groups.empty() || sums.groups.back().code != group)
            sums.groups.push_back({group, names.value(group)});
        sums.groups.back().cents += sum;
    }
    sums.own = CentsToAmount(ownCents);
    return sums;
}

// ---- Savings -----------------------------------------------------------------------------------

QHash<QString, double> QuerySumsByCode(Database& db, int kind, const QDate& first, const QDate& last)
{
    // Both end days are included. Sums stand under the exact code, not rolled up to parents, and a
    // code without entries in the period has no item in the hash.
    QHash<QString, double> sums;
    for (Recordset rs =
             db.query(SqlCondition(QStringLiteral("SELECT kategoria, SUM(%3) + SUM(%4) FROM transakcje "
                                                  "WHERE %1 AND data>=? AND data<=? %2")
                                       .arg(QLatin1String(DatedKindTerm), QLatin1String(DatedCodeGroup),
                                            CentsOf(QStringLiteral("przychod")), CentsOf(QStringLiteral("wydatek"))),
                                   {kind, first, last}));
         !rs.isEof(); rs.moveNext())
        sums.insert(rs.value(0).toString(), AmountFromCents(rs, 1));
    return sums;
}

bool StoreSavingsPercent(Database& db, int kind, const QStringList& codes, double percent)
{
    Transaction transaction(db);
    if (!transaction.active())
        return false;
    // The first failed update returns before the commit, so the percentage is stored for all the
    // codes or for none.
    for (const QString& code : codes) {
        if (!db.execute(
                {"UPDATE kategorie SET oszczednosc=? WHERE rodzaj=? AND identyfikator=?", {percent, kind, code}}))
            return false;
    }
    return transaction.commit();
}

}  // namespace brivna
