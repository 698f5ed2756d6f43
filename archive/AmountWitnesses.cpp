/*
 * Puts values back into a rebuilt file for amounts that went in as 0, in two passes over one
 * shared list. The first collects the zeroed amounts that still stand at 0 and writes those on
 * which the damaged file's indexes agree. Its list then goes to the second pass, which takes up
 * the entries and transfers still marked Witness::None and works each one out from how far the
 * rebuilt file's totals fall short of the damaged file's. An amount no witness settles stays 0 and
 * stays in the list. The second pass identifies amounts by their position in the list, so the list
 * must not be reordered while it runs.
 */
#include "archive/AmountWitnesses.h"

#include "archive/IndexQueries.h"
#include "archive/KeptTotalsQueries.h"
#include "archive/RowQueries.h"
#include "archive/SchemaQueries.h"
#include "archive/WitnessQueries.h"
#include "core/data/Formats.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace brivna {

namespace {

// The done entries and done transfers: the only tables GiveBackAmountsFromKeptTotals takes amounts
// from, as the kept totals count the rows of these two.
const QString Entries = QStringLiteral("transakcje");
const QString Transfers = QStringLiteral("wewnetrzne");

}  // namespace

std::optional<std::vector<AmountMended>> GiveBackAmountsFromIndexes(Database& damaged, Database& rebuilt,
                                                                    const std::vector<TableRecovery>& recovered)
{
    std::vector<AmountMended> mended;
    const std::vector<TableShape> shapes = ReadTableShapes(damaged);
    // One transaction spans every table: a write that fails returns before the commit, and the
    // rebuilt file then keeps none of the amounts written here.
    Transaction transaction(rebuilt);
    for (const TableRecovery& recovery : recovered) {
        // By column, the rows that still hold the 0 they went in with.
        std::map<QString, std::set<qint64>> zeroed;
        // The set gives each rowid once and in rising order, so an amount listed twice is mended
        // once and the list made from it can be searched by halves.
        for (const AmountMended& amount : recovery.amountsZeroed)
            zeroed[amount.column].insert(amount.rowid);
        for (const auto& [column, rowidSet] : zeroed) {
            const std::vector<qint64> rowids(rowidSet.begin(), rowidSet.end());
            // Rows that were taken out of the rebuilt file since they went in are missing from
            // this map, and their amounts drop out of the result with them.
            const std::map<qint64, QVariantList> rows = ReadRowsByRowid(rebuilt, recovery.table, rowids);
            const int at = int(rebuilt.columnNames(recovery.table).indexOf(column));
            const TableShape* shape = ShapeOf(shapes, recovery.table);
            // The amount every index that carries it holds, where they agree
            // on one the program can use.
            const std::map<qint64, QVariant> indexed = shape ? ReadValuesIndexesAgreeOn(
                                                           damaged, *shape, column, rowids,
                                                           [](const QVariant& value) {
                // An index entry that holds nothing, text, or a number the program cannot use is
                // no witness. The rest are compared in whole cents, so that 12.300000001 and 12.3
                // agree.
                return IsUsableAmount(value, false) ? std::optional<QVariant>(RoundToCent(value.toDouble()))
                                                    : std::nullopt;
                                                           })
                : std::map<qint64, QVariant>{};
            for (const auto& [rowid, values] : rows) {
                // Something other than 0 here was written after the row went in; it is left alone
                // and not listed.
                if (values.value(at).toDouble() != 0)
                    continue;
                // This search always finds an amount, because the rowids and the column looked for
                // were gathered from this same list.
                const auto first =
                    std::find_if(recovery.amountsZeroed.begin(), recovery.amountsZeroed.end(),
                                 [&](const AmountMended& a) { return a.rowid == rowid && a.column == column; });
                AmountMended amount = *first;
                if (const auto witness = indexed.find(rowid); witness != indexed.end()) {
                    if (!WriteValuesAt(rebuilt, recovery.table, {column}, rowid, {witness->second}))
                        return std::nullopt;
                    amount.given = witness->second.toDouble();
                    amount.witness = AmountMended::Witness::Indexes;
                }
                // Listed whether or not an index gave it back: one without a witness is what the
                // second pass works on.
                mended.push_back(std::move(amount));
            }
        }
    }
    if (!transaction.commit())
        return std::nullopt;
    return mended;
}

std::optional<bool> GiveBackAmountsFromKeptTotals(Database& damaged, Database& rebuilt,
                                                  const std::vector<TotalsDifference>& differences,
                                                  const std::vector<TableRecovery>& recovered,
                                                  std::vector<AmountMended>* mended)
{
    // A group of the kept totals: the table of totals, its key, the month
    // and which figure (0 incomes, 1 expenses, 2 transfers in, 3 out).
    using Group = std::tuple<QString, QVariantList, QString, int>;
    // The key's values are compared as texts, since a list of variants has no order of its own. An
    // account bound as a number and the same account read from a row, 5 and "5", thus fall into
    // one group.
    const auto before = [](const Group& a, const Group& b) {
        const auto key = [](const QVariantList& values) {
            QStringList texts;
            for (const QVariant& value : values)
                texts << value.toString();
            return texts;
        };
        return std::tuple(std::get<0>(a), key(std::get<1>(a)), std::get<2>(a), std::get<3>(a))
               < std::tuple(std::get<0>(b), key(std::get<1>(b)), std::get<2>(b), std::get<3>(b));
    };
    // For each group, the positions in `mended` of the amounts still unknown in it. More than one
    // means the shortfall is a sum that cannot be divided between them.
    std::map<Group, std::vector<size_t>, decltype(before)> counting(before);
    // The groups each amount counts in: an entry's in its account, its
    // category and its counterparty, a transfer's in either account, out of
    // one and into the other.
    std::map<size_t, std::vector<Group>> groupsOf;
    const auto lostNone = [&](const QString& table) {
        return std::any_of(recovered.begin(), recovered.end(),
                           [&](const TableRecovery& r) { return r.table == table && r.lost == 0; });
    };
    const QString accounts = QStringLiteral("sumymiesiecznekont"),
                  categories = QStringLiteral("sumymiesiecznekategorii"),
                  counterparties = QStringLiteral("sumymiesiecznekontrahentow");
    for (size_t i = 0; i < mended->size(); ++i) {
        const AmountMended& amount = (*mended)[i];
        if (amount.witness != AmountMended::Witness::None)
            continue;
        const bool entry = amount.table == Entries;
        // A transfer lost beside it would be counted in its place.
        if (!entry && (amount.table != Transfers || !lostNone(Transfers)))
            continue;
        const std::map<qint64, QVariantList> rows = ReadRowsByRowid(rebuilt, amount.table, {amount.rowid});
        if (rows.empty())
            continue;
        const QStringList columns = rebuilt.columnNames(amount.table);
        const QVariantList& row = rows.begin()->second;
        const auto value = [&](const char* name) { return row.value(int(columns.indexOf(QLatin1String(name)))); };
        // The kept totals key a month by the first seven characters of the date: 2024-03-17 counts
        // in 2024-03.
        const QString month = value("data").toString().left(7);
        if (entry) {
            const int figure = amount.column == QLatin1String("przychod") ? 0 : 1;
            groupsOf[i] = {{accounts, {value("konto")}, month, figure},
                           {categories, {value("rodzaj"), value("kategoria")}, month, figure},
                           {counterparties, {value("kontrahent")}, month, figure}};
        } else {
            groupsOf[i] = {{accounts, {value("nakonto")}, month, 2}, {accounts, {value("zkonta")}, month, 3}};
        }
        for (const Group& group : groupsOf[i])
            counting[group].push_back(i);
    }
    // What each group is short of, where it counts as many entries as it did.
    std::map<Group, qint64, decltype(before)> shortBy(before);
    // Figure 4 is the number of entries. Where it differs, a lost or added entry is part of the
    // difference too, and the shortfall is no longer one amount. Otherwise kept expenses of 12500
    // against 10000 now leave 2500 cents to explain. Transfers do not count in that figure, which
    // is why they needed the check of lost rows above.
    for (const TotalsDifference& difference : differences) {
        if (difference.month.isEmpty() || difference.kept[4] != difference.now[4])
            continue;
        for (int figure = 0; figure < 4; ++figure)
            shortBy[{accounts, {difference.account}, difference.month, figure}] =
                difference.kept[size_t(figure)] - difference.now[size_t(figure)];
    }
    const QStringList categoryKeys{QStringLiteral("rodzaj"), QStringLiteral("kategoria")},
        counterpartyKeys{QStringLiteral("kontrahent")};
    // The accounts' groups were filled from `differences`; those of categories and counterparties
    // are read from both files here, and only where one unknown amount stands in the group, as no
    // other could be used.
    for (const auto& [group, amounts] : counting) {
        const auto& [table, key, month, figure] = group;
        if (table == accounts || amounts.size() != 1)
            continue;
        const QStringList& keys = table == categories ? categoryKeys : counterpartyKeys;
        const std::optional<std::array<qint64, 3>> kept = ReadKeptEntriesGroup(damaged, table, keys, key, month);
        const std::optional<std::array<qint64, 3>> now = ReadKeptEntriesGroup(rebuilt, table, keys, key, month);
        // The first number of such a group is its count of entries, so figure 0 or 1 stands one
        // place further on.
        if (kept && now && (*kept)[0] == (*now)[0])
            shortBy[group] = (*kept)[size_t(figure) + 1] - (*now)[size_t(figure) + 1];
    }
    bool given = false;
    for (const auto& [i, groups] : groupsOf) {
        // Every group that counts it alone and tells holds it alike: both
        // accounts of a transfer; an entry's account, category and counterparty.
        std::set<qint64> witnessed;
        // Equal shortfalls collapse to one value in the set. Two different ones, say 2500 from the
        // account and 2700 from the category, leave two, and the amount stays 0.
        for (const Group& group : groups) {
            const auto by = shortBy.find(group);
            if (by != shortBy.end() && counting.at(group).size() == 1)
                witnessed.insert(by->second);
        }
        // A group short by nothing tells nothing of the amount.
        if (witnessed.size() != 1 || *witnessed.begin() == 0 || !IsCountedAmount(CentsToAmount(*witnessed.begin())))
            continue;
        AmountMended& amount = (*mended)[i];
        amount.given = double(*witnessed.begin()) / 100;
        amount.witness = AmountMended::Witness::KeptTotals;
        // No transaction is opened here: after a failure the amounts written before it stay,
        // unless the caller holds a transaction of its own to roll back.
        if (!WriteValuesAt(rebuilt, amount.table, {amount.column}, amount.rowid, {amount.given}))
            return std::nullopt;
        given = true;
    }
    return given;
}

}  // namespace brivna
