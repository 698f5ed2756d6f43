#pragma once
// Every statement of the categories folder: the category trees, the counts
// behind the tree commands, the subtree delete and the first sub-category
// move, the category and limit dialogs' rows, the figures of the browser's
// details panel, the savings simulation's sums and percentages, and the
// filter handed to the transaction list.
//
// A category is named by its kind together with its code; a subtree is bound
// as a code range (code <= x < SubtreeEnd(code)), so the index on kind and
// code serves it. Amounts come back rounded to the cent.

#include "core/data/AccountTotals.h"
#include "core/data/Database.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace brivna {

// ---- The trees ----------------------------------------------------------------------

struct CategoryTreeRow {
    QString code;    // identyfikator
    QString parent;  // kategoria: "-" on the top level
    QString name;
    double percent = 0;  // oszczednosc
};
// The categories of a kind in ascending code order (by code point), so each
// parent comes before its children.
std::vector<CategoryTreeRow> QueryCategoryTree(Database& db, int kind);

// ---- Counts ----------------------------------------------------------------------------

// Categories of the kind whose parent column is parentColumn ("-": the top level).
int CountChildCategories(Database& db, int kind, const QString& parentColumn);
// Done plus planned entries of the kind in the code's subtree.
int CountEntriesInSubtree(Database& db, int kind, const QString& code);
// Done plus planned entries of the kind booked on exactly the code.
int CountEntriesInCategory(Database& db, int kind, const QString& code);

// ---- Changing the tree -------------------------------------------------------------------

enum class CategoryDeletion { Deleted, Referenced, Failed };
// Deletes the code's subtree of the kind with the templates that name it, in
// one transaction, unless a done or planned entry of the kind lies in it.
CategoryDeletion DeleteCategorySubtree(Database& db, int kind, const QString& code);

// Gives a category its first sub-category code + "a" (named and described as
// given) and moves the category's done and planned entries and its templates
// into it, all in one transaction. The row is added only when the code is
// still free. False when nothing changed.
bool MoveEntriesToFirstSubcategory(Database& db, int kind, const QString& code, const QString& name,
                                   const QString& description);
// The names of the templates of the kind that name exactly the code, in stored order.
QStringList QueryTemplateNames(Database& db, int kind, const QString& code);
// Moves the templates of the kind from one code to another.
bool MoveTemplates(Database& db, int kind, const QString& fromCode, const QString& toCode);

// ---- The category dialog ------------------------------------------------------------------

struct CategoryText {
    QString parent;  // kategoria
    QString name;
    QString description;
};
std::optional<CategoryText> QueryCategoryText(Database& db, int kind, const QString& code);
// Categories of either kind with the name, letter case ignored in every alphabet.
int CountCategoriesNamed(Database& db, const QString& name);
// Stores a new category under parentColumn ("-": the top level) with the next
// free code of its siblings, found and used in one transaction; returns the
// code, empty when nothing was stored.
QString InsertCategory(Database& db, int kind, const QString& parentColumn, const QString& name,
                       const QString& description);
// Changes the name and the description of one category; false when the statement failed.
bool UpdateCategoryText(Database& db, int kind, const QString& code, const QString& name, const QString& description);

// ---- Limits ----------------------------------------------------------------------------------

// The monthly limit of a category; 0 when there is none or no such category.
double QueryCategoryLimit(Database& db, int kind, const QString& code);
bool UpdateCategoryLimit(Database& db, int kind, const QString& code, double limit);

// ---- The details panel ------------------------------------------------------------------------

// Incomes plus expenses booked on exactly the code in the calendar month of a day.
double QueryCategoryUseInMonth(Database& db, int kind, const QString& code, const QDate& day);
// One child subtree of a node: the entries whose category lies in it.
struct BreakdownGroup {
    QString code;     // the child's code
    QString name;     // the child's name; empty when the child has no row
    Cents cents = 0;  // incomes plus expenses
    double total() const { return CentsToAmount(cents); }
};

// A node's figures for the days from first to last (both included; two null
// days make all time): the whole months read from the monthly totals, only
// the days of the months cut at the period's ends from the entries.
struct NodePeriodSums {
    // Incomes plus expenses booked on exactly the node's code; for "Root"
    // every entry of the kind.
    double own = 0;
    // The entries below the node (its own left out) whose category exists,
    // grouped by the child subtree they lie in, in code order.
    std::vector<BreakdownGroup> groups;
};
NodePeriodSums QueryNodePeriodSums(Database& db, int kind, const QString& key, const QDate& first, const QDate& last);

// ---- Savings -----------------------------------------------------------------------------------

// Incomes plus expenses of the kind per code, from first to last (both included).
QHash<QString, double> QuerySumsByCode(Database& db, int kind, const QDate& first, const QDate& last);
// Stores one planned percent on each of the codes, in one transaction.
bool StoreSavingsPercent(Database& db, int kind, const QStringList& codes, double percent);

}  // namespace brivna
