#include "archive/ValueWitnesses.h"

#include "archive/ContentWitnesses.h"
#include "archive/IndexQueries.h"
#include "archive/KeptTotalsQueries.h"
#include "archive/PageRecords.h"
#include "archive/RowQueries.h"
#include "archive/RuleQueries.h"
#include "archive/SchemaQueries.h"
#include "archive/WitnessQueries.h"

#include <algorithm>
#include <map>
#include <set>

namespace brivna {

namespace {

// A group of the kept totals a row counts in: the table of totals, the
// columns of its key, and the row's columns that give the key (then the
// month of its date, where the totals are kept by month).
struct CountedIn {
    const char* totals;
    QStringList keys;
    QStringList rowColumns;
};

const std::vector<CountedIn>& countedIn(const QString& table)
{
    const QString account = QStringLiteral("konto"), month = QStringLiteral("miesiac");
    const auto inAccount = [&](const char* column) {
        return std::vector<CountedIn>{{"sumykont", {account}, {QLatin1String(column)}},
                                      {"sumymiesiecznekont", {account, month}, {QLatin1String(column)}}};
    };
    static const std::vector<CountedIn> entries = [&] {
        std::vector<CountedIn> groups = inAccount("konto");
        groups.push_back({"sumymiesiecznekategorii",
                          {QStringLiteral("rodzaj"), QStringLiteral("kategoria"), month},
                          {QStringLiteral("rodzaj"), QStringLiteral("kategoria")}});
        groups.push_back(
            {"sumymiesiecznekontrahentow", {QStringLiteral("kontrahent"), month}, {QStringLiteral("kontrahent")}});
        return groups;
    }();
    static const std::vector<CountedIn> transfers = [&] {
        std::vector<CountedIn> groups = inAccount("zkonta");
        for (CountedIn& group : inAccount("nakonto"))
            groups.push_back(std::move(group));
        return groups;
    }();
    static const std::vector<CountedIn> none;
    if (!CountedInKeptTotals(table))
        return none;
    return table == QLatin1String("transakcje") ? entries : transfers;
}

// A group of kept totals: its table and its key's values.
using Group = std::pair<QString, QVariantList>;

struct GroupOrder {
    bool operator()(const Group& a, const Group& b) const
    {
        return std::pair(a.first, ReferenceKey(a.second)) < std::pair(b.first, ReferenceKey(b.second));
    }
};
using Groups = std::set<Group, GroupOrder>;

// The groups a row of `table` with `values` (of `columns`) counts in.
void addGroupsOf(const QString& table, const QStringList& columns, const QVariantList& values, Groups* groups)
{
    const auto value = [&](const QString& column) { return values.value(int(columns.indexOf(column))); };
    for (const CountedIn& group : countedIn(table)) {
        QVariantList key;
        for (const QString& column : group.rowColumns)
            key << value(column);
        if (group.keys.size() > group.rowColumns.size())
            key << value(QStringLiteral("data")).toString().left(7);
        groups->insert({QLatin1String(group.totals), key});
    }
}

// The figures of a group as a file keeps them (zeros where it keeps no
// row of it); nothing when they cannot be read.
std::optional<std::vector<qint64>> keptFigures(Database& db, const Group& group)
{
    const auto counted = [&] {
        for (const QString& table : {QStringLiteral("transakcje"), QStringLiteral("wewnetrzne")}) {
            for (const CountedIn& in : countedIn(table)) {
                if (group.first == QLatin1String(in.totals))
                    return in.keys;
            }
        }
        return QStringList();
    }();
    return ReadKeptGroupFigures(db, group.first, counted, group.second);
}

bool isAmount(const QString& table, const QString& column)
{
    const std::vector<AmountColumn> amounts = AmountColumnsOf(table);
    return std::any_of(amounts.begin(), amounts.end(), [&](const AmountColumn& a) { return a.column == column; });
}

// A value the row may hold: an amount the program counts, a date, or a
// value of the type the other holds (references are asked once written).
bool usable(const QString& table, const QString& column, const QVariant& value, const QVariant& other)
{
    if (isAmount(table, column))
        return IsUsableAmount(value, false);
    if (column == QLatin1String("data"))
        return IsDate(value);
    return !value.isNull() && value.typeId() == other.typeId();
}

// A row whose values the witnesses hold otherwise.
struct Witnessed {
    QString table;
    qint64 rowid = 0;
    QStringList columns;          // the table's
    QVariantList read;            // as read
    QVariantList given;           // with the witnesses' values
    QStringList differing;        // the columns given the witnesses' value
    bool othersDiffer = false;    // another value differs from an index, which tells no more
    bool totalsHeldRead = false;  // its groups agreed with the kept totals as read
    bool givenBack = true;        // still given the witnesses' values
    Groups groups;                // the kept totals it counts in, as read and as given back
};

}  // namespace

std::optional<bool> KeepValuesEveryWitnessHolds(Database& damaged, Database& rebuilt,
                                                std::vector<DoubtfulRows>* doubtful, std::vector<AmountMended>* amounts,
                                                std::vector<ValueMended>* values)
{
    const std::vector<TableShape> shapes = ReadTableShapes(damaged);
    std::map<Group, std::optional<std::vector<qint64>>, GroupOrder> kept;
    const auto agree = [&](const Groups& groups) {
        return std::all_of(groups.begin(), groups.end(), [&](const Group& group) {
            auto held = kept.find(group);
            if (held == kept.end())
                held = kept.emplace(group, keptFigures(damaged, group)).first;
            const std::optional<std::vector<qint64>> now = keptFigures(rebuilt, group);
            return held->second && now && *held->second == *now;
        });
    };
    std::vector<Witnessed> rows;
    for (const DoubtfulRows& doubtfulRows : *doubtful) {
        const TableShape* shape = ShapeOf(shapes, doubtfulRows.table);
        if (!shape || shape->indexes.empty())
            continue;
        const QStringList columns = rebuilt.columnNames(doubtfulRows.table);
        const std::map<qint64, QVariantList> read = ReadRowsByRowid(rebuilt, doubtfulRows.table, doubtfulRows.rowids);
        // By row and column, the values the indexes carrying it hold and how
        // many of them name the row; how many indexes carry each column.
        std::map<std::pair<qint64, QString>, QVariantList> held;
        std::map<QString, int> carrying;
        for (const IndexShape& index : shape->indexes) {
            for (const QString& column : index.columns)
                ++carrying[column];
            for (const auto& [rowid, entry] :
                 ReadIndexedValues(damaged, *shape, index, index.columns, doubtfulRows.rowids)) {
                for (qsizetype i = 0; i < index.columns.size() && i < entry.size(); ++i)
                    held[{rowid, index.columns[i]}] << entry[i];
            }
        }
        for (const auto& [rowid, row] : read) {
            Witnessed witnessed{doubtfulRows.table, rowid, columns, row, row, {}, false, false, true, {}};
            for (const auto& [column, count] : carrying) {
                const qsizetype at = columns.indexOf(column);
                const auto entries = held.find({rowid, column});
                if (at < 0 || entries == held.end())
                    continue;
                const QVariant& own = row.value(int(at));
                const QVariantList& indexed = entries->second;
                const bool oneValue = std::all_of(indexed.begin(), indexed.end(),
                                                  [&](const QVariant& v) { return SameValue(v, indexed.front()); });
                if (SameValue(indexed.front(), own) && oneValue)
                    continue;
                // Every index carrying the column names the row and holds one
                // value the program can use, where the row's may be used too.
                if (!oneValue || indexed.size() != count || !usable(witnessed.table, column, own, indexed.front())
                    || !usable(witnessed.table, column, indexed.front(), own)) {
                    witnessed.othersDiffer = true;
                    continue;
                }
                witnessed.given[int(at)] = indexed.front();
                witnessed.differing << column;
            }
            if (witnessed.differing.isEmpty())
                continue;
            addGroupsOf(witnessed.table, columns, witnessed.read, &witnessed.groups);
            addGroupsOf(witnessed.table, columns, witnessed.given, &witnessed.groups);
            witnessed.totalsHeldRead = agree(witnessed.groups);
            // One index alone against the row tells not which of the two was
            // damaged; the kept totals can be the second witness only where
            // they tell the values apart.
            const bool oneWitnessAlone = std::any_of(witnessed.differing.begin(), witnessed.differing.end(),
                                                     [&](const QString& c) { return carrying[c] < 2; });
            if (oneWitnessAlone && witnessed.totalsHeldRead)
                continue;
            rows.push_back(std::move(witnessed));
        }
    }
    if (rows.empty())
        return false;

    Transaction transaction(rebuilt);
    const auto write = [&](const Witnessed& row, const QVariantList& with) {
        QVariantList written;
        for (const QString& column : row.differing)
            written << with.value(int(row.columns.indexOf(column)));
        return WriteValuesAt(rebuilt, row.table, row.differing, row.rowid, written);
    };
    for (const Witnessed& row : rows) {
        if (!write(row, row.given))
            return std::nullopt;
    }
    // A reference changed names a row of the damaged file as read and as
    // given back, and one of the rebuilt file as given back: a value read
    // that names no row the damaged file holds is no valid one, and where
    // the table it names cannot be read whole no witness tells (the
    // placeholders stand for what the rows name).
    std::map<std::pair<Database*, QString>, std::optional<std::set<QString>>> referred;
    const auto names =
        [&](Database& db, const RowReference& reference, const QStringList& columns, const QVariantList& values) {
        QVariantList key;
        for (const QString& column : reference.columns) {
            const QVariant value = values.value(int(columns.indexOf(column)));
            key << (value.typeId() == QMetaType::QString ? QVariant(value.toString()) : QVariant(value.toLongLong()));
        }
        const bool none = key.back().toString().isEmpty() || key.back() == QVariant(qint64(0));
        if (none && reference.referred != QLatin1String("konta"))
            return true;
        std::optional<std::set<QString>>& keys = referred[{&db, reference.referred}];
        if (!keys)
            keys = ReadReferredKeys(db, reference.referred);
        return keys && keys->count(ReferenceKey(key)) > 0;
    };
    const auto namesRows = [&](const Witnessed& row) {
        for (const RowReference& reference : RowReferences()) {
            const bool changed = std::any_of(reference.columns.begin(), reference.columns.end(),
                                             [&](const QString& column) { return row.differing.contains(column); });
            if (reference.table == row.table && changed
                && !(names(damaged, reference, row.columns, row.read)
                     && names(damaged, reference, row.columns, row.given)
                     && names(rebuilt, reference, row.columns, row.given)))
                return false;
        }
        return true;
    };
    // A row whose kept totals do not agree once given back keeps the values
    // read, which may leave another row's totals out: until none changes.
    for (bool changed = true; changed;) {
        changed = false;
        for (Witnessed& row : rows) {
            if (!row.givenBack || (agree(row.groups) && namesRows(row)))
                continue;
            if (!write(row, row.read))
                return std::nullopt;
            row.givenBack = false;
            changed = true;
        }
    }
    if (!transaction.commit())
        return std::nullopt;

    bool given = false;
    std::map<QString, std::set<qint64>> settled;  // rows that now differ from their indexes in nothing
    for (const Witnessed& row : rows) {
        if (!row.givenBack)
            continue;
        given = true;
        if (!row.othersDiffer)
            settled[row.table].insert(row.rowid);
        const auto at = [&](const QString& column) { return int(row.columns.indexOf(column)); };
        QStringList told;
        for (const QString& column : row.differing) {
            if (isAmount(row.table, column)) {
                amounts->push_back({row.table, row.rowid, column, row.read.value(at(column)),
                                    row.given.value(at(column)).toDouble(), AmountMended::Witness::EveryWitness});
                continue;
            }
            if (told.contains(column))
                continue;
            // A reference is named whole: a category by its kind and code.
            ValueMended value{row.table, row.rowid, {column}, {}, {}, {}, !row.totalsHeldRead};
            for (const RowReference& reference : RowReferences()) {
                if (reference.table == row.table && reference.columns.contains(column)) {
                    value.columns = reference.columns;
                    value.referred = reference.referred;
                }
            }
            for (const QString& c : value.columns) {
                value.read << row.read.value(at(c));
                value.given << row.given.value(at(c));
            }
            told << value.columns;
            values->push_back(std::move(value));
        }
    }
    for (DoubtfulRows& named : *doubtful) {
        const std::set<qint64>& table = settled[named.table];
        std::erase_if(named.rowids, [&](qint64 rowid) { return table.count(rowid) > 0; });
    }
    std::erase_if(*doubtful, [](const DoubtfulRows& named) { return named.rowids.empty(); });
    return given;
}

}  // namespace brivna
