#include "archive/Placeholders.h"

#include "archive/ContentWitnesses.h"
#include "archive/IndexQueries.h"
#include "archive/KeptTotalsQueries.h"
#include "archive/PlaceholderQueries.h"
#include "archive/RowQueries.h"
#include "archive/SchemaQueries.h"
#include "archive/WitnessQueries.h"
#include "core/data/Today.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <map>
#include <set>

namespace brivna {

namespace {

// A file whose table was not rebuilt at all gets no placeholders for it.
bool holdsTable(Database& db, const QString& table) { return !db.columnNames(table).isEmpty(); }

// The ids given to values no id can be, by the table they name (see numberUnnamed).
using NumberedIds = std::map<QString, std::set<qint64>>;

// Whether a placeholder of `table` under `id` stands for a value given that
// id rather than for a row the file had.
bool standsForAValue(const NumberedIds& numbered, const QString& table, qint64 id)
{
    const auto ids = numbered.find(table);
    return ids != numbered.end() && ids->second.count(id);
}

bool addAccounts(Database& damaged, Database& rebuilt, const DevededuTexts& texts, const NumberedIds& numbered,
                 std::vector<Placeholder>& made)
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
        // booked before the account existed, but never after today: a day
        // the file cannot tell lies no later than the repair, and the
        // planned items of the future must not date an account the user
        // books on today.
        const QDate created = account.firstDay.isValid() ? std::min(account.firstDay, Today()) : Today();
        if (!InsertPlaceholderAccount(rebuilt, account.id, kind, name, texts.placeholderDescription, created))
            return false;
        made.push_back({Placeholder::Kind::Account, account.id, name, standsForAValue(numbered, table, account.id)});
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

bool addCounterparties(Database& rebuilt, const DevededuTexts& texts, const NumberedIds& numbered,
                       std::vector<Placeholder>& made)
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
        made.push_back({Placeholder::Kind::Counterparty, id, name, standsForAValue(numbered, table, id)});
    }
    return true;
}

// The columns of the referred table that a reference's values name: a
// category's kind and code, otherwise the id.
QStringList referredColumns(const RowReference& reference)
{
    if (reference.referred == QLatin1String("kategorie"))
        return {QStringLiteral("rodzaj"), QStringLiteral("identyfikator")};
    return {QStringLiteral("rowid")};
}

// Whether every value of a reference names a row: an account does, in
// every table; a counterparty or category may be none (0, an empty code).
bool namesOnlyRows(const RowReference& reference) { return reference.referred == QLatin1String("konta"); }

// The program's index of a table that leads with `columns`; null when none does.
const IndexShape* indexLeadingWith(const TableShape& shape, const QStringList& columns)
{
    const auto index = std::find_if(shape.indexes.begin(), shape.indexes.end(),
                                    [&](const IndexShape& i) { return i.columns.mid(0, columns.size()) == columns; });
    return index == shape.indexes.end() ? nullptr : &*index;
}

// What the kept totals by month of the damaged file tell of the done
// entries under `rowids` (in order) whose reference names no row: a group
// of the entry's month, under a value that names a row, that the rows of
// `rebuilt` leave exactly one entry short of, by exactly the entry's
// amounts, where only one group of its month is. By rowid.
std::map<qint64, QVariantList> keptTotalsValues(Database& damaged, Database& rebuilt, const RowReference& reference,
                                                const std::vector<qint64>& rowids, const std::set<QString>& naming)
{
    std::map<qint64, QVariantList> values;
    if (reference.table != QLatin1String("transakcje") || reference.valuesIn.isEmpty() || rowids.empty())
        return values;
    const QStringList figures{QStringLiteral("ile"), QStringLiteral("przychody"), QStringLiteral("wydatki")};
    const auto kept = ReadKeptTotalsRows(damaged, reference.valuesIn,
                                         reference.valueColumns + QStringList{QStringLiteral("miesiac")}, figures);
    if (!kept)
        return values;
    // The groups each month is short of, by their values' key.
    std::map<QString, std::map<QString, std::pair<QVariantList, std::array<qint64, 3>>>> shortOf;
    const auto entries = ReadEntriesAt(rebuilt, rowids);
    for (const auto& [month, entry] : entries) {
        if (shortOf.count(month))
            continue;
        auto& groups = shortOf[month];
        const int keys = int(reference.valueColumns.size());
        for (const KeptTotalsRow& row : *kept) {
            const QVariantList key = row.key.mid(0, keys);
            if (row.key.value(keys).toString() == month && naming.count(ReferenceKey(key)))
                groups[ReferenceKey(key)] = {key, {row.figures[0], row.figures[1], row.figures[2]}};
        }
        for (const KeptTotalsRow& row : CountEntriesOfMonth(rebuilt, reference.columns, month)) {
            const auto group = groups.find(ReferenceKey(row.key));
            if (group == groups.end())
                continue;
            for (size_t i = 0; i < 3; ++i)
                group->second.second[i] -= row.figures[i];
        }
    }
    for (const auto& [month, entry] : entries) {
        const std::array<qint64, 3> one{1, entry.income, entry.expense};
        std::vector<QVariantList> matching;
        for (const auto& [text, group] : shortOf[month]) {
            if (group.second == one)
                matching.push_back(group.first);
        }
        if (matching.size() == 1)
            values[entry.rowid] = matching.front();
    }
    return values;
}

// The values that witnesses of the damaged file hold for the rows under
// `rowids` (in order) whose reference names no row, where they name a row:
// the index leading with the reference's columns, else the kept totals.
std::map<qint64, QVariantList> witnessedValues(Database& damaged, Database& rebuilt, const RowReference& reference,
                                               const std::vector<qint64>& rowids, const std::set<QString>& naming)
{
    std::map<qint64, QVariantList> values;
    if (rowids.empty())
        return values;
    const TableShape* shape = ShapeOf(ProgramTableShapes(), reference.table);
    if (const IndexShape* index = shape ? indexLeadingWith(*shape, reference.columns) : nullptr) {
        for (auto& [rowid, indexed] : ReadIndexedValues(damaged, *shape, *index, reference.columns, rowids)) {
            if (naming.count(ReferenceKey(indexed)))
                values[rowid] = std::move(indexed);
        }
    }
    std::vector<qint64> unwitnessed;
    std::copy_if(rowids.begin(), rowids.end(), std::back_inserter(unwitnessed),
                 [&](qint64 rowid) { return !values.count(rowid); });
    values.merge(keptTotalsValues(damaged, rebuilt, reference, unwitnessed, naming));
    return values;
}

// The highest id a table holds, its counter has given or rows name, none
// above `bound`: a value above it is no id.
qint64 highestId(Database& rebuilt, const QString& table, qint64 bound)
{
    const auto rowids = ReadRowidSet(rebuilt, table).value_or(std::set<qint64>{});
    qint64 highest = std::max(ReadIdCounter(rebuilt, table).value_or(0), rowids.empty() ? 0 : *rowids.rbegin());
    std::set<qint64> named;
    if (table == QLatin1String("konta")) {
        for (const NamedAccount& account : ReadNamedAccounts(rebuilt).value_or(std::vector<NamedAccount>{}))
            named.insert(account.id);
    } else {
        named = ReadNamedCounterparties(rebuilt).value_or(std::set<qint64>{});
    }
    if (const auto below = named.upper_bound(bound); below != named.begin())
        highest = std::max(highest, *std::prev(below));
    return highest;
}

// The highest id a table of the damaged file is proven to have given: its
// id counter where that witnesses every id given (IdCounterWitness);
// otherwise, where the reading of the table accounts for every row it held
// (read whole, or an index read whole lists each row not saved), the
// highest id of a row saved or named lost; otherwise, where the pages of its
// tree bound every damaged range from above, the highest id below those
// bounds (TableRecovery::highestHeld). A counter that is no witness decides
// nothing; nothing else proves more.
std::optional<qint64> highestGiven(Database& damaged, Database& rebuilt, const QString& table,
                                   const std::vector<TableRecovery>& recovered)
{
    const auto [count, lowest, highest] = ReadRowidSpan(rebuilt, table);
    if (const std::optional<qint64> counter = IdCounterWitness(damaged, table, count, lowest, highest))
        return counter;
    const auto read = std::find_if(recovered.begin(), recovered.end(),
                                   [&](const TableRecovery& recovery) { return recovery.table == table; });
    if (read == recovered.end() || read->notFound)
        return std::nullopt;
    if (!(read->whole || read->lost))
        return read->highestHeld ? std::optional<qint64>(std::max(highest, *read->highestHeld)) : std::nullopt;
    return read->lostRowids.empty()
               ? highest
               : std::max(highest, *std::max_element(read->lostRowids.begin(), read->lostRowids.end()));
}

// The highest id a value naming a row of `table` can be: the highest the
// file proves given; where nothing proves one, the highest a file of its
// size can have given (HighestIdTheFileFits), so that a garbled value far
// above every row is no id however damaged the table and its counter are.
// Whether the file proves it, beside.
std::pair<qint64, bool> highestIdNamed(Database& damaged, Database& rebuilt, const QString& table,
                                       const std::vector<TableRecovery>& recovered)
{
    if (const std::optional<qint64> proven = highestGiven(damaged, rebuilt, table, recovered))
        return {*proven, true};
    return {HighestIdTheFileFits(damaged, std::get<0>(ReadRowidSpan(rebuilt, table))), false};
}

// Gives the rows that name an account or counterparty by a value no id can
// be (0 or below where a row must be named, no number, above the highest id
// it can be: highestIdNamed) a new id for each such value, the next one
// after the highest the file proves given, else after the highest id the
// table holds or rows name, for a placeholder to be made under. The ids
// given, by table.
std::optional<NumberedIds> numberUnnamed(Database& damaged, Database& rebuilt,
                                         const std::vector<TableRecovery>& recovered,
                                         std::vector<ReferenceMended>* numbered)
{
    std::map<QString, std::map<QString, qint64>> given;  // by table referred to, the id each value was given
    std::map<QString, std::pair<qint64, bool>> bounds;
    std::map<QString, qint64> highest;
    NumberedIds ids;
    for (const RowReference& reference : RowReferences()) {
        if (reference.referred == QLatin1String("kategorie") || !holdsTable(rebuilt, reference.table)
            || !holdsTable(rebuilt, reference.referred))
            continue;
        if (!bounds.count(reference.referred))
            bounds[reference.referred] = highestIdNamed(damaged, rebuilt, reference.referred, recovered);
        const auto [bound, proven] = bounds[reference.referred];
        const auto rows =
            ReadRowsNamingNoId(rebuilt, reference.table, reference.columns.front(), !namesOnlyRows(reference), bound);
        if (!rows)
            return std::nullopt;
        for (const auto& [rowid, value] : *rows) {
            if (!highest.count(reference.referred))
                highest[reference.referred] = proven ? bound : highestId(rebuilt, reference.referred, bound);
            const auto id =
                given[reference.referred].try_emplace(ReferenceKey({value}), highest[reference.referred] + 1);
            if (id.second) {
                ++highest[reference.referred];
                ids[reference.referred].insert(id.first->second);
            }
            if (!WriteValuesAt(rebuilt, reference.table, reference.columns, rowid, {id.first->second}))
                return std::nullopt;
            numbered->push_back({reference.table, rowid, reference.referred, {value}});
        }
    }
    return ids;
}

}  // namespace

QString PlaceholderTable(Placeholder::Kind kind)
{
    switch (kind) {
    case Placeholder::Kind::Account:
        return QStringLiteral("konta");
    case Placeholder::Kind::Category:
        return QStringLiteral("kategorie");
    case Placeholder::Kind::Counterparty:
        break;
    }
    return QStringLiteral("kontrahent");
}

QString ParentColumnOf(const QString& code) { return code.size() > 1 ? code.chopped(1) : QStringLiteral("-"); }

std::optional<std::vector<Placeholder>> AddPlaceholders(Database& damaged, Database& rebuilt,
                                                        const std::vector<TableRecovery>& recovered,
                                                        const DevededuTexts& texts,
                                                        std::vector<ReferenceMended>* numbered)
{
    std::vector<Placeholder> made;
    Transaction transaction(rebuilt);
    const std::optional<NumberedIds> given = numberUnnamed(damaged, rebuilt, recovered, numbered);
    if (!given || !addAccounts(damaged, rebuilt, texts, *given, made) || !addCategories(damaged, rebuilt, texts, made)
        || !addCounterparties(rebuilt, texts, *given, made) || !transaction.commit())
        return std::nullopt;
    return made;
}

std::optional<std::vector<ReferenceMended>> GiveBackReferences(Database& damaged, Database& rebuilt)
{
    std::vector<ReferenceMended> givenBack;
    Transaction transaction(rebuilt);
    std::map<QString, std::optional<std::set<QString>>> named;
    for (const RowReference& reference : RowReferences()) {
        if (!holdsTable(rebuilt, reference.table) || !holdsTable(rebuilt, reference.referred))
            continue;
        auto& naming = named[reference.referred];
        if (!naming)
            naming = ReadReferredKeys(rebuilt, reference.referred);
        const auto unresolved = ReadRowsNamingNoRow(rebuilt, reference.table, reference.columns, reference.referred,
                                                    referredColumns(reference), !namesOnlyRows(reference));
        if (!naming || !unresolved)
            return std::nullopt;
        const QStringList columns = rebuilt.columnNames(reference.table);
        for (const auto& [rowid, value] : witnessedValues(damaged, rebuilt, reference, *unresolved, *naming)) {
            QVariantList read;
            for (const auto& [unused, values] : ReadRowsByRowid(rebuilt, reference.table, {rowid})) {
                for (const QString& column : reference.columns)
                    read << values.value(columns.indexOf(column));
            }
            if (!WriteValuesAt(rebuilt, reference.table, reference.columns, rowid, value))
                return std::nullopt;
            givenBack.push_back({reference.table, rowid, reference.referred, read});
        }
    }
    if (!transaction.commit())
        return std::nullopt;
    return givenBack;
}

}  // namespace brivna
