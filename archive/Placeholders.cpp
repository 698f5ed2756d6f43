#include "archive/Placeholders.h"

#include "archive/ArchiveQueries.h"
#include "core/data/Today.h"

#include <algorithm>
#include <map>
#include <set>

namespace brivna {

namespace {

// A file whose table was not rebuilt at all gets no placeholders for it.
bool holdsTable(Database& db, const QString& table) { return !db.columnNames(table).isEmpty(); }

bool addAccounts(Database& damaged, Database& rebuilt, const DevededuTexts& texts, std::vector<Placeholder>& made)
{
    const QString table = QStringLiteral("konta");
    if (!holdsTable(rebuilt, table))
        return true;
    const auto named = ReadNamedAccounts(rebuilt);
    const auto existing = ReadRowidSet(rebuilt, table);
    if (!named || !existing)
        return false;
    // The accounts' index, where it can be read, still holds the kind.
    const std::map<qint64, int> kinds = ReadIndexedAccountKinds(damaged).value_or(std::map<qint64, int>{});
    for (const NamedAccount& account : *named) {
        if (existing->count(account.id))
            continue;
        const auto indexed = kinds.find(account.id);
        const int kind = indexed != kinds.end() ? indexed->second : PlaceholderAccountKind;
        const QString name = texts.recoveredAccount.arg(account.id);
        // Created on the day of its first row, so that none of them reads as
        // booked before the account existed.
        if (!InsertPlaceholderAccount(rebuilt, account.id, kind, name, texts.placeholderDescription,
                                      account.firstDay.isValid() ? account.firstDay : Today()))
            return false;
        made.push_back({Placeholder::Kind::Account, account.id, name});
    }
    return true;
}

bool addCategories(Database& damaged, Database& rebuilt, const DevededuTexts& texts, std::vector<Placeholder>& made)
{
    const QString table = QStringLiteral("kategorie");
    if (!holdsTable(rebuilt, table))
        return true;
    const auto named = ReadNamedCategories(rebuilt);
    const auto existing = ReadCategoryIds(rebuilt);
    const auto rowids = ReadRowidSet(rebuilt, table);
    if (!named || !existing || !rowids)
        return false;
    const std::optional<std::map<CategoryKey, qint64>> indexed = ReadIndexedCategoryIds(damaged);
    std::set<CategoryKey> missing;
    for (const CategoryKey& key : *named) {
        if (existing->count(key))
            continue;
        for (qsizetype length = 1; length <= key.second.size(); ++length) {
            const CategoryKey level{key.first, key.second.left(length)};
            if (!existing->count(level))
                missing.insert(level);
        }
    }
    if (missing.empty())
        return true;
    // The id the damaged file's index gives the code, unless another row has
    // it; otherwise one above every id the file has given or its index holds.
    // Every kept row's id is taken, also where a garbled code made two kept
    // rows hold one code.
    const std::map<CategoryKey, qint64> ids = indexed.value_or(std::map<CategoryKey, qint64>{});
    std::set<qint64> taken = *rowids;
    qint64 next = std::max(ReadIdCounter(rebuilt, table).value_or(0), taken.empty() ? 0 : *taken.rbegin());
    for (const auto& [key, id] : ids)
        next = std::max(next, id);
    for (const CategoryKey& key : missing) {
        const auto known = ids.find(key);
        const qint64 id = known != ids.end() && !taken.count(known->second) ? known->second : ++next;
        taken.insert(id);
        const QString name = texts.recoveredCategory.arg(id);
        if (!InsertPlaceholderCategory(rebuilt, id, key, ParentColumnOf(key.second), name,
                                       texts.placeholderDescription))
            return false;
        made.push_back({Placeholder::Kind::Category, id, name});
    }
    return true;
}

bool addCounterparties(Database& rebuilt, const DevededuTexts& texts, std::vector<Placeholder>& made)
{
    const QString table = QStringLiteral("kontrahent");
    if (!holdsTable(rebuilt, table))
        return true;
    const auto named = ReadNamedCounterparties(rebuilt);
    const auto existing = ReadRowidSet(rebuilt, table);
    if (!named || !existing)
        return false;
    for (const qint64 id : *named) {
        if (existing->count(id))
            continue;
        const QString name = texts.recoveredCounterparty.arg(id);
        if (!InsertPlaceholderCounterparty(rebuilt, id, name, texts.placeholderDescription))
            return false;
        made.push_back({Placeholder::Kind::Counterparty, id, name});
    }
    return true;
}

}  // namespace

QString ParentColumnOf(const QString& code) { return code.size() > 1 ? code.chopped(1) : QStringLiteral("-"); }

std::optional<std::vector<Placeholder>> AddPlaceholders(Database& damaged, Database& rebuilt,
                                                        const DevededuTexts& texts)
{
    std::vector<Placeholder> made;
    Transaction transaction(rebuilt);
    if (!addAccounts(damaged, rebuilt, texts, made) || !addCategories(damaged, rebuilt, texts, made)
        || !addCounterparties(rebuilt, texts, made) || !transaction.commit())
        return std::nullopt;
    return made;
}

}  // namespace brivna
