#include "archive/Placeholders.h"

#include "archive/ArchiveQueries.h"
#include "core/data/Today.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace brivna {

namespace {

// A category's parent column: its code without the last character (one
// character per level), "-" on the top level.
QString parentColumnOf(const QString& code) { return code.size() > 1 ? code.chopped(1) : QStringLiteral("-"); }

// A category as the program makes them: an income (1) or expense (2) one,
// with a code of one character per level, at most four levels, each
// character "a" or one the program handed out after it.
bool isCategoryTheProgramMakes(const CategoryKey& key)
{
    constexpr qsizetype MaxLevels = 4;
    const auto& [kind, code] = key;
    return (kind == 1 || kind == 2) && !code.isEmpty() && code.size() <= MaxLevels
           && std::all_of(code.begin(), code.end(), [](QChar c) { return c >= u'a'; });
}

// Whether a row of the table with this id can have been lost: the table's
// id counter, where it is known, says no higher id was ever given. A value
// above it is one that a row kept as read, though damaged, holds. A counter
// of the damaged file that is damage tells nothing of the ids given.
std::function<bool(qint64)> givenIds(Database& damaged, Database& rebuilt, const QString& table)
{
    const auto [count, lowest, highest] = ReadRowidSpan(rebuilt, table);
    const bool garbled = ReadIdCounter(damaged, table) && !IdCounterWitness(damaged, table, count, lowest, highest);
    const std::optional<qint64> counter = garbled ? std::nullopt : ReadIdCounter(rebuilt, table);
    return [counter](qint64 id) { return !counter || id <= *counter; };
}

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
    // The accounts' index, where it can be read, lists every account the
    // file had; otherwise the id counter tells which ids were given.
    const std::optional<std::map<qint64, int>> kinds = ReadIndexedAccountKinds(damaged);
    const auto given = givenIds(damaged, rebuilt, table);
    const std::set<qint64> contradicted = ContradictedAccounts(damaged, rebuilt);
    for (const NamedAccount& account : *named) {
        if (existing->count(account.id) || contradicted.count(account.id))
            continue;
        int kind = PlaceholderAccountKind;
        if (kinds) {
            const auto indexed = kinds->find(account.id);
            if (indexed == kinds->end())
                continue;
            kind = indexed->second;
        } else if (!given(account.id)) {
            continue;
        }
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
    // The categories' index, where it can be read, lists every category the
    // file had; otherwise a code the program would not make is a damaged value.
    const std::optional<std::map<CategoryKey, qint64>> indexed = ReadIndexedCategoryIds(damaged);
    std::set<CategoryKey> missing;
    for (const CategoryKey& key : *named) {
        if (existing->count(key) || !(indexed ? indexed->count(key) > 0 : isCategoryTheProgramMakes(key)))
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
        if (!InsertPlaceholderCategory(rebuilt, id, key, parentColumnOf(key.second), name,
                                       texts.placeholderDescription))
            return false;
        made.push_back({Placeholder::Kind::Category, id, name});
    }
    return true;
}

bool addCounterparties(Database& damaged, Database& rebuilt, const DevededuTexts& texts, std::vector<Placeholder>& made)
{
    const QString table = QStringLiteral("kontrahent");
    if (!holdsTable(rebuilt, table))
        return true;
    const auto named = ReadNamedCounterparties(rebuilt);
    const auto existing = ReadRowidSet(rebuilt, table);
    if (!named || !existing)
        return false;
    const auto given = givenIds(damaged, rebuilt, table);
    const std::set<qint64> contradicted = ContradictedCounterparties(damaged, rebuilt);
    for (const qint64 id : *named) {
        if (existing->count(id) || !given(id) || contradicted.count(id))
            continue;
        const QString name = texts.recoveredCounterparty.arg(id);
        if (!InsertPlaceholderCounterparty(rebuilt, id, name, texts.placeholderDescription))
            return false;
        made.push_back({Placeholder::Kind::Counterparty, id, name});
    }
    return true;
}

}  // namespace

std::optional<std::vector<Placeholder>> AddPlaceholders(Database& damaged, Database& rebuilt,
                                                        const DevededuTexts& texts)
{
    std::vector<Placeholder> made;
    Transaction transaction(rebuilt);
    if (!addAccounts(damaged, rebuilt, texts, made) || !addCategories(damaged, rebuilt, texts, made)
        || !addCounterparties(damaged, rebuilt, texts, made) || !transaction.commit())
        return std::nullopt;
    return made;
}

}  // namespace brivna
