/*
 * Compares a repaired database with the damaged file it came from, and names the rows of the
 * result that the damaged file contradicts. AskKeptTotals() runs first: it reads both files'
 * tables of totals into groups and lists those whose figures differ. AskContentWitnesses() takes
 * that list, asks about references and then about the differing groups, and gathers both kinds of
 * answer in one Findings, where a row keeps the first witness that named it. Keys from the two
 * files are matched as the text ReferenceKey() makes, so both sides must hold the same types in
 * the same order. A table that is damaged or cannot be read whole is passed over, so its silence
 * never counts against a row.
 */
#include "archive/ContentWitnesses.h"

#include "archive/EngineQueries.h"
#include "archive/KeptTotalsQueries.h"
#include "archive/PlaceholderQueries.h"
#include "archive/WitnessQueries.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

namespace brivna {

namespace {

// totalsTables() and RowReferences() copy these names at their first call. A first call from
// another file's static initialiser could come before these strings are set.
const QString Entries = QStringLiteral("transakcje");
const QString Transfers = QStringLiteral("wewnetrzne");
const QString Accounts = QStringLiteral("konta");
const QString Categories = QStringLiteral("kategorie");
const QString Counterparties = QStringLiteral("kontrahent");
const QString AccountTotals = QStringLiteral("sumykont");
const QString AccountMonths = QStringLiteral("sumymiesiecznekont");

// A table of kept totals: the columns of its key but the month, whether it
// is kept by month, and the columns of the entries that pick its group.
struct TotalsTable {
    QString name;
    QStringList keys;
    bool monthly;
    // Runs parallel to `keys`: askGroup() looks up entries by these columns with the values of a
    // group's key, so the order must be the same.
    QStringList entryColumns;
};
const std::vector<TotalsTable>& totalsTables()
{
    static const std::vector<TotalsTable> tables{
        {AccountTotals, {QStringLiteral("konto")}, false, {QStringLiteral("konto")}},
        {AccountMonths, {QStringLiteral("konto")}, true, {QStringLiteral("konto")}},
        {QStringLiteral("sumymiesiecznekategorii"),
         {QStringLiteral("rodzaj"), QStringLiteral("kategoria")},
         true,
         {QStringLiteral("rodzaj"), QStringLiteral("kategoria")}},
        {QStringLiteral("sumymiesiecznekontrahentow"),
         {QStringLiteral("kontrahent")},
         true,
         {QStringLiteral("kontrahent")}},
    };
    return tables;
}
// The figures compared: the count of done entries, their incomes and expenses.
const QStringList Figures{QStringLiteral("ile"), QStringLiteral("przychody"), QStringLiteral("wydatki")};

// A group's key as one text, to find it among the other file's groups.
QString keyText(const QVariantList& key, const QString& month) { return ReferenceKey(key) + QChar(0x1e) + month; }

struct Group {
    QVariantList key;
    QString month;
    std::array<qint64, 3> figures{};
};

// The groups of a table of totals with some figure, by their key's text;
// nothing when the table cannot be read whole.
std::optional<std::map<QString, Group>> readGroups(Database& db, const TotalsTable& table)
{
    // The month goes last, so the key's own columns keep their places and the month stands at
    // index `keys.size()`. For the category totals that is index 2, after kind and code.
    QStringList keys = table.keys;
    if (table.monthly)
        keys << QStringLiteral("miesiac");
    const std::optional<std::vector<KeptTotalsRow>> rows = ReadKeptTotalsRows(db, table.name, keys, Figures);
    if (!rows)
        return std::nullopt;
    std::map<QString, Group> groups;
    for (const KeptTotalsRow& row : *rows) {
        Group group;
        group.key = row.key.mid(0, table.keys.size());
        group.month = table.monthly ? row.key.value(table.keys.size()).toString() : QString();
        // Takes three figures from the row, in the order of `Figures`; the list and the array must
        // keep the same length.
        std::copy_n(row.figures.begin(), group.figures.size(), group.figures.begin());
        // A row that came down to nothing holds nothing.
        if (group.figures != std::array<qint64, 3>{})
            groups[keyText(group.key, group.month)] = group;
    }
    return groups;
}

// Whether a value names a row at all: none is 0 or an empty code.
bool namesARow(const QVariantList& value)
{
    const QVariant& last = value.back();
    if (last.typeId() == QMetaType::LongLong)
        return last.toLongLong() > 0;
    return last.typeId() == QMetaType::QString && !last.toString().isEmpty();
}

// A kind and category code as the entries hold them, in the form the
// categories' keys are read in.
QVariantList normalised(const QVariantList& value, const RowReference& reference)
{
    // ReferenceKey() tells types apart, so a code held as the number 4 would miss the category "4"
    // unless it were turned into text first. Only the lookup uses this form; the rows are then
    // sought by the value as it was read.
    if (reference.referred != Categories)
        return value;
    return {value.value(0).toLongLong(), value.value(1).toString()};
}

class Findings {
public:
    void add(Contradiction contradiction)
    {
        // The set's insert tells whether the row is new: a second finding for the same table and
        // rowid is dropped, whatever its witness. The order of asking therefore decides which
        // witness is reported.
        if (named_[contradiction.table].insert(contradiction.rowid).second)
            found_.push_back(std::move(contradiction));
    }
    // Callable only on an rvalue, because it moves the list out; nothing should be added
    // afterwards.
    std::vector<Contradiction> sorted() &&
    {
        std::stable_sort(found_.begin(), found_.end(), [](const Contradiction& a, const Contradiction& b) {
            return a.table != b.table ? a.table < b.table : a.rowid < b.rowid;
        });
        return std::move(found_);
    }

private:
    std::map<QString, std::set<qint64>> named_;
    std::vector<Contradiction> found_;
};

void askReferences(Database& damaged, Database& result, const QStringList& noWitness, Findings& findings)
{
    std::map<QString, std::optional<std::set<QString>>> referred;
    for (const QString& table : {Accounts, Categories, Counterparties}) {
        if (!noWitness.contains(table))
            referred[table] = ReadReferredKeys(damaged, table);
    }
    for (const RowReference& reference : RowReferences()) {
        // Two cases end here: the referred table is no witness and was never put in the map, or
        // its keys could not be read. An empty set is neither: it was read, and every value that
        // names a row is then contradicted.
        const auto keys = referred.find(reference.referred);
        if (keys == referred.end() || !keys->second)
            continue;
        // Each value once.
        const std::optional<std::vector<QVariantList>> values =
            reference.valuesIn.isEmpty() ? ReadDistinctValues(result, reference.table, reference.columns)
                                         : ReadDistinctValues(result, reference.valuesIn, reference.valueColumns);
        // Values that cannot be read count as none, so this reference yields no finding and the
        // loop goes on with the next.
        for (const QVariantList& value : values.value_or(std::vector<QVariantList>{})) {
            if (!namesARow(value) || keys->second->count(ReferenceKey(normalised(value, reference))))
                continue;
            for (const qint64 rowid : ReadRowidsHolding(result, reference.table, reference.columns, value))
                findings.add(
                    {reference.table, rowid, Contradiction::Witness::Reference, reference.referred, value, {}});
        }
    }
}

// The rows of a group whose totals differ, singled out where the totals
// tell which; otherwise those of them that came from damaged pages.
void askGroup(Database& result, const KeptGroupDifference& difference, const TableRecovery* entries,
              const TableRecovery* transfers, Findings& findings)
{
    const auto table = std::find_if(totalsTables().begin(), totalsTables().end(),
                                    [&](const TotalsTable& t) { return t.name == difference.totals; });
    // Totals over all months are not followed down to rows; the monthly totals of the same account
    // narrow the search to one month.
    if (table == totalsTables().end() || !table->monthly)
        return;
    const auto fromDamagedPage = [](const TableRecovery* recovery, qint64 rowid) {
        // The binary search needs `rebuilt` in ascending order; `undecided` may be in any order. A
        // table without a recovery has no rows from damaged pages.
        return recovery
               && (std::binary_search(recovery->rebuilt.begin(), recovery->rebuilt.end(), rowid)
                   || std::find(recovery->undecided.begin(), recovery->undecided.end(), rowid)
                          != recovery->undecided.end());
    };
    const auto add = [&](const QString& of, qint64 rowid, Contradiction::Witness witness) {
        findings.add({of, rowid, witness, difference.totals, difference.key, difference.month});
    };
    const std::vector<EntryAmounts> rows =
        ReadEntriesOfGroup(result, table->entryColumns, difference.key, difference.month);
    // What the result has beyond the kept figures, as count, incomes and expenses; negative where
    // the result has less.
    const std::array<qint64, 3> beyond{difference.now[0] - difference.kept[0], difference.now[1] - difference.kept[1],
                                       difference.now[2] - difference.kept[2]};
    if (difference.kept[0] == 0 && difference.now[0] > 0) {
        for (const EntryAmounts& row : rows)
            add(Entries, row.rowid, Contradiction::Witness::TotalsCountNone);
        return;
    }
    // With one entry too many, the surplus amounts should be that entry's own. Kept 3 entries, 500
    // and 200, against 4, 500 and 290 now, leaves {1, 0, 90}: a single row with income 0 and
    // expense 90 is the one. Two such rows cannot be told apart, so the search falls through to
    // the damaged pages.
    if (beyond[0] == 1) {
        std::vector<qint64> matching;
        for (const EntryAmounts& row : rows) {
            if (row.income == beyond[1] && row.expense == beyond[2])
                matching.push_back(row.rowid);
        }
        if (matching.size() == 1) {
            add(Entries, matching.front(), Contradiction::Witness::TotalsOneTooMany);
            return;
        }
    }
    for (const EntryAmounts& row : rows) {
        if (fromDamagedPage(entries, row.rowid))
            add(Entries, row.rowid, Contradiction::Witness::TotalsDamagedPage);
    }
    // Transfers are asked about only for an account's month, whose key holds just the account's
    // id.
    if (difference.totals == AccountMonths) {
        // Held by name: the loop would outlive a map it only indexed.
        std::map<QString, std::vector<qint64>> counting =
            ReadRowsCountingIn(result, difference.key.value(0).toLongLong(), difference.month);
        for (const qint64 rowid : counting[Transfers]) {
            if (fromDamagedPage(transfers, rowid))
                add(Transfers, rowid, Contradiction::Witness::TotalsDamagedPage);
        }
    }
}

}  // namespace

Named NamedBy(const QString& table)
{
    if (table == Categories || table == QLatin1String("sumymiesiecznekategorii"))
        return Named::Category;
    if (table == Counterparties || table == QLatin1String("sumymiesiecznekontrahentow"))
        return Named::Counterparty;
    // Any other table name ends up here, the two tables of account totals included.
    return Named::Account;
}

QString ReferenceKey(const QVariantList& values)
{
    QStringList parts;
    // Each value is written as its type id, a colon and its text: the 64-bit number 4 gives "4:4",
    // the string "4" gives "10:4".
    for (const QVariant& value : values)
        parts << QString::number(value.typeId()) + u':' + value.toString();
    return parts.join(QChar(0x1f));
}

std::optional<std::set<QString>> ReadReferredKeys(Database& db, const QString& table)
{
    std::set<QString> keys;
    if (table == Categories) {
        const std::optional<std::map<CategoryKey, qint64>> ids = ReadCategoryIds(db);
        if (!ids)
            return std::nullopt;
        for (const auto& [key, id] : *ids)
            keys.insert(ReferenceKey({qint64(key.first), key.second}));
        return keys;
    }
    const std::optional<std::set<qint64>> ids = ReadRowidSet(db, table);
    if (!ids)
        return std::nullopt;
    for (const qint64 id : *ids)
        keys.insert(ReferenceKey({id}));
    return keys;
}

const std::vector<RowReference>& RowReferences()
{
    const QString account = QStringLiteral("konto");
    const QStringList category{QStringLiteral("rodzaj"), QStringLiteral("kategoria")};
    const auto one = [](const char* table, const char* column, const QString& referred) {
        return RowReference{QLatin1String(table), {QLatin1String(column)}, referred, {}, {}};
    };
    const auto categoryOf = [&](const char* table) {
        return RowReference{QLatin1String(table), category, Categories, {}, {}};
    };
    const auto accountOf = [&](const char* column) {
        // The values come from the account column of the monthly totals, but the rows are sought
        // by the transfer's own column, so both transfer references go through the same list of
        // accounts.
        return RowReference{Transfers, {QLatin1String(column)}, Accounts, AccountMonths, {account}};
    };
    // The order counts: an entry whose account and category are both missing is reported for its
    // account, which is asked first.
    static const std::vector<RowReference> list{
        {Entries, {account}, Accounts, AccountMonths, {account}},
        {Entries, category, Categories, QStringLiteral("sumymiesiecznekategorii"), category},
        {Entries,
         {QStringLiteral("kontrahent")},
         Counterparties,
         QStringLiteral("sumymiesiecznekontrahentow"),
         {QStringLiteral("kontrahent")}},
        one("zaplanowane", "konto", Accounts),
        categoryOf("zaplanowane"),
        one("zaplanowane", "kontrahent", Counterparties),
        accountOf("zkonta"),
        accountOf("nakonto"),
        one("zaplanowanewewnetrzne", "zkonta", Accounts),
        one("zaplanowanewewnetrzne", "nakonto", Accounts),
        one("szablony", "konto", Accounts),
        categoryOf("szablony"),
        one("szablony", "kontrahent", Counterparties),
        one("szablonywewnetrzne", "zkonta", Accounts),
        one("szablonywewnetrzne", "nakonto", Accounts),
    };
    return list;
}

KeptTotalsWitness AskKeptTotals(const QString& damagedFile, const QString& resultFile, const QStringList& damagedTables)
{
    KeptTotalsWitness witness;
    std::unique_ptr<Database> damaged = Database::openExisting(damagedFile);
    std::unique_ptr<Database> result = Database::openExisting(resultFile);
    // The witness returned here is empty: no differences, no count, nothing proven.
    if (!damaged || !result || !CheckCellsOnRead(*damaged))
        return witness;
    std::vector<qint64> counts;
    bool surplus = false;
    for (const TotalsTable& table : totalsTables()) {
        if (damagedTables.contains(table.name))
            continue;
        const std::optional<std::map<QString, Group>> kept = readGroups(*damaged, table);
        const std::optional<std::map<QString, Group>> now = readGroups(*result, table);
        if (!kept || !now)
            continue;
        qint64 count = 0;
        for (const auto& [text, group] : *kept)
            count += group.figures[0];
        counts.push_back(count);
        // Pairs the groups of both files. A group found on one side only leaves zeros on the
        // other, so it shows up as a difference.
        std::map<QString, std::pair<Group, Group>> both;
        for (const auto& [text, group] : *kept)
            both[text].first = group;
        for (const auto& [text, group] : *now)
            both[text].second = group;
        for (const auto& [text, pair] : both) {
            const auto& [was, is] = pair;
            if (was.figures == is.figures)
                continue;
            const bool keptGroup = was.figures != std::array<qint64, 3>{};
            // The side without the group has an empty key and month, so the names are taken from
            // the side that has figures.
            const Group& named = keptGroup ? was : is;
            witness.differences.push_back({table.name, named.key, named.month, was.figures, is.figures});
            // Equal sums alone prove nothing: kept 10 and 8 against 9 and 9 now both make 18, yet
            // the second group holds an entry the totals do not know.
            surplus = surplus || is.figures[0] > was.figures[0];
        }
    }
    if (!counts.empty()) {
        // Tables counting 120, 120 and 118 give 118, and the count is not proven.
        witness.entriesKept = *std::min_element(counts.begin(), counts.end());
        witness.entriesProven =
            !surplus && std::all_of(counts.begin(), counts.end(), [&](qint64 c) { return c == counts.front(); });
    }
    return witness;
}

std::vector<Contradiction> AskContentWitnesses(const QString& damagedFile, const QString& resultFile,
                                               const std::vector<TableRecovery>& recovered,
                                               const QStringList& damagedTables, const QStringList& tablesNotFound,
                                               const KeptTotalsWitness& totals)
{
    std::unique_ptr<Database> damaged = Database::openExisting(damagedFile);
    std::unique_ptr<Database> result = Database::openExisting(resultFile);
    if (!damaged || !result || !CheckCellsOnRead(*damaged))
        return {};
    Findings findings;
    // References go first, so a row that also stands in a differing group is reported for its
    // reference.
    askReferences(*damaged, *result, damagedTables + tablesNotFound, findings);
    const auto recoveryOf = [&](const QString& table) -> const TableRecovery* {
        const auto found =
            std::find_if(recovered.begin(), recovered.end(), [&](const TableRecovery& r) { return r.table == table; });
        return found == recovered.end() ? nullptr : &*found;
    };
    for (const KeptGroupDifference& difference : totals.differences)
        askGroup(*result, difference, recoveryOf(Entries), recoveryOf(Transfers), findings);
    return std::move(findings).sorted();
}

}  // namespace brivna
