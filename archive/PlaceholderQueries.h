#pragma once
// What the rows of a file name (accounts, categories, counterparties), what
// the file still holds of them, and the rows a repair makes in place of
// those it lost.

#include "core/data/Database.h"

#include <QDate>
#include <QString>

#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace brivna {

// An account that rows name: the first day of its dated rows (done and
// planned entries and transfers), null when only templates name it.
struct NamedAccount {
    qint64 id = 0;
    QDate firstDay;
};
// A category as rows name it: its kind and its code.
using CategoryKey = std::pair<int, QString>;

// What the entries, transfers (done and planned) and templates of a file
// name, read from those of their tables the file holds: the accounts (by
// id), the categories (by kind and code) and the counterparties (by id).
// None (0, an empty code) and values of another type are left out; nothing
// when they cannot be read.
std::optional<std::vector<NamedAccount>> ReadNamedAccounts(Database& db);
std::optional<std::set<CategoryKey>> ReadNamedCategories(Database& db);
std::optional<std::set<qint64>> ReadNamedCounterparties(Database& db);
// The rowids of a table, and the kind and code of each category; nothing
// when they cannot be read (or the file lacks the table).
std::optional<std::set<qint64>> ReadRowidSet(Database& db, const QString& table);
std::optional<std::map<CategoryKey, qint64>> ReadCategoryIds(Database& db);
// The same, read from the accounts' and categories' indexes alone (the
// accounts' kinds, the categories' ids by kind and code): what they still
// hold when the table itself cannot be read. Nothing when an index cannot be
// read whole.
std::optional<std::map<qint64, int>> ReadIndexedAccountKinds(Database& db);
std::optional<std::map<CategoryKey, qint64>> ReadIndexedCategoryIds(Database& db);
// Rows with zero amounts under a given id: an account of a kind created on
// a day, a category of a kind with its code and parent column, a counterparty.
bool InsertPlaceholderAccount(Database& db, qint64 id, int kind, const QString& name, const QString& description,
                              const QDate& created);
bool InsertPlaceholderCategory(Database& db, qint64 id, const CategoryKey& key, const QString& parent,
                               const QString& name, const QString& description);
bool InsertPlaceholderCounterparty(Database& db, qint64 id, const QString& name, const QString& description);

}  // namespace brivna
