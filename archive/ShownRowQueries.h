#pragma once
// The rows of a file and the names of its accounts, categories and
// counterparties as the user knows them from Brivna's windows, for the
// archive utility's reports to show.

#include "core/data/Database.h"

#include <QString>
#include <QVariant>

#include <map>
#include <utility>
#include <vector>

namespace brivna {

// The name of an account; empty when the file has no such account.
QString ReadAccountName(Database& db, qint64 account);
// A row as the user sees it in Brivna's windows: what of it its kind of
// data has (an entry all but `toAccount`, a transfer its two accounts and
// amount, an account, a category, a counterparty or a template its name).
struct ShownRow {
    qint64 rowid = 0;
    QString date;
    QVariant income, expense, amount;
    QString account, toAccount, category, counterparty, name, description;
};
// The rows of a table by their rowids, as the user sees them; the program's
// own tables give none. Rows it cannot read are left out.
std::vector<ShownRow> ReadShownRows(Database& db, const QString& table, const std::vector<qint64>& rowids);

// What the household calls its accounts (by id), categories (by kind and
// code) and counterparties (by id, their short name, else their full name),
// as the file names them; those without a name are left out. Nothing of a
// table that cannot be read.
std::map<qint64, QString> ReadAccountNames(Database& db);
std::map<std::pair<int, QString>, QString> ReadCategoryNames(Database& db);
std::map<qint64, QString> ReadCounterpartyNames(Database& db);

}  // namespace brivna
