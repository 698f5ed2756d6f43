#include "archive/ProgramRules.h"

#include "archive/ContentWitnesses.h"
#include "archive/IndexQueries.h"
#include "archive/KeptTotalsQueries.h"
#include "archive/PlaceholderQueries.h"
#include "archive/RowQueries.h"
#include "archive/RuleQueries.h"
#include "archive/SchemaQueries.h"
#include "archive/WitnessQueries.h"
#include "core/data/AccountTotals.h"
#include "core/data/ShippedRows.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <optional>
#include <set>

namespace brivna {

namespace {

const QString Settings = QStringLiteral("setup");
const QString WizardMark = QStringLiteral("kreatorwtoku");
const QString Version = QStringLiteral("wersjabazy");
const QString Categories = QStringLiteral("kategorie");

// The tables whose rows the rules are about: the program's own, but the
// engine's and the kept totals, which a repair counts anew from the rows. A
// table of the user's own keeps rules of the user's: its rows are not
// judged against the program's tables, however much a row looks like one
// of theirs.
std::vector<TableShape> ruledTables(Database& db)
{
    std::vector<TableShape> shapes = ReadTableShapes(db);
    std::erase_if(shapes, [](const TableShape& shape) {
        const auto& totals = AccountTotalsSchema();
        return shape.name.startsWith(QLatin1String("sqlite_")) || !ShapeOf(ProgramTableShapes(), shape.name)
               || std::any_of(totals.begin(), totals.end(),
                              [&](const SchemaObject& object) { return object.name == shape.name; });
    });
    return shapes;
}

// The tables of the program's schema that it indexes: the engine's
// integrity check compares each index with the table's rows, so that a
// record put there from another table, or a value changed in place, is
// found. Read from the program's own declarations, so that a file whose
// indexes are not made yet is judged as the file it will be.
bool indexedByProgram(const QString& table)
{
    const TableShape* shape = ShapeOf(ProgramTableShapes(), table);
    if (!shape)
        return false;
    if (!shape->indexes.empty())
        return true;
    // A key of another type than INTEGER is held by an index of the engine's.
    return std::any_of(ProgramSchemaRows().begin(), ProgramSchemaRows().end(),
                       [&](const SchemaRow& row) { return row.type == QLatin1String("index") && row.table == table; });
}

// Whether an index of the program's holds every column of the table: then
// the integrity check compares each of its values.
bool everyColumnIndexed(const QString& table)
{
    const TableShape* shape = ShapeOf(ProgramTableShapes(), table);
    if (!shape)
        return false;
    for (int i = 0; i < int(shape->columns.size()); ++i) {
        const bool held = i == shape->rowidColumn
                          || std::any_of(shape->indexes.begin(), shape->indexes.end(), [&](const IndexShape& index) {
                                 return index.columns.contains(shape->columns[size_t(i)].name);
                             });
        if (!held)
            return false;
    }
    return true;
}

// The rows of the table that break a rule of each row: a value its column
// does not take (read only where no index holds every column), or the
// record of a table the engine vouches for through its indexes, where no
// index vouches for this one.
std::set<qint64> rowsBreakingRules(Database& db, const TableShape& shape, const std::vector<TableShape>& tables,
                                   std::set<qint64>* otherTables)
{
    std::set<qint64> breaking;
    if (shape.withoutRowid)
        return breaking;
    if (!everyColumnIndexed(shape.name)) {
        for (const qint64 rowid : ReadRowidsOfWrongTypes(db, shape))
            breaking.insert(rowid);
    }
    if (!indexedByProgram(shape.name)) {
        for (const TableShape& other : tables) {
            if (other.name == shape.name || other.withoutRowid || !indexedByProgram(other.name))
                continue;
            for (const qint64 rowid : ReadRowidsHoldingOthersRecords(db, shape, other)) {
                breaking.insert(rowid);
                otherTables->insert(rowid);
            }
        }
    }
    return breaking;
}

// Takes the rows of `rowids` out of the rebuilt file into the records found
// in damaged bytes of their table, whose count of rows lost is then no more exact.
bool takeOutIntoFound(Database& target, const std::vector<qint64>& rowids, TableRecovery* recovery)
{
    for (const auto& [rowid, values] : ReadRowsByRowid(target, recovery->table, rowids))
        recovery->found.push_back({rowid, values});
    recovery->lost.reset();
    return DeleteRows(target, recovery->table, rowids);
}

// Takes out of the rebuilt file rows that stood on the table's pages in
// place of its own: the table is then not read whole.
bool takeOut(Database& target, const std::vector<qint64>& rowids, TableRecovery& recovery)
{
    if (rowids.empty())
        return true;
    if (!takeOutIntoFound(target, rowids, &recovery))
        return false;
    recovery.whole = false;
    if (CountRows(target, recovery.table) == 0)
        recovery.lostAtLeast = std::max<qint64>(recovery.lostAtLeast, 1);
    return true;
}

// The bytes of a text as read: each character of UTF-8 as itself, each
// byte of none as \xHH, so that what the file held shows in the log.
QString textWithBytesShown(QByteArrayView bytes)
{
    QString shown;
    for (qsizetype i = 0; i < bytes.size();) {
        const auto lead = uchar(bytes[i]);
        const qsizetype length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (i + length <= bytes.size() && QUtf8StringView(bytes.sliced(i, length)).isValidUtf8()) {
            shown += QString::fromUtf8(bytes.sliced(i, length));
            i += length;
        } else {
            shown += QStringLiteral("\\x%1").arg(lead, 2, 16, QLatin1Char('0'));
            ++i;
        }
    }
    return shown;
}

// How many texts that are no UTF-8 a refusal names one by one.
constexpr size_t TextsNamed = 10;

// The break of TextNoUtf8 by `rows` rows of `table`, whose first texts
// that are no UTF-8 (of `flawed`) it names by their rows as the user sees
// them and their columns. A text that holds a zero byte breaks ZeroInText
// alone: the repair cuts it there.
RuleBreak textsNoUtf8(Database& db, const QString& table, const std::vector<FlawedText>& flawed, qint64 rows)
{
    RuleBreak broken{table, RuleBreak::Rule::TextNoUtf8, rows, {}};
    std::vector<qint64> rowids;
    for (const FlawedText& text : flawed) {
        if (text.noUtf8 && !text.zeroByte && broken.texts.size() < TextsNamed) {
            ShownRow row;
            row.rowid = text.rowid;
            broken.texts.push_back({row, text.column});
            rowids.push_back(text.rowid);
        }
    }
    for (const ShownRow& row : ReadShownRows(db, table, rowids)) {
        for (RuleBreak::Text& text : broken.texts) {
            if (text.row.rowid == row.rowid)
                text.row = row;
        }
    }
    for (RuleBreak::Text& text : broken.texts) {
        const QByteArray bytes = ReadTextBytes(db, table, text.column, text.row.rowid).value_or(QByteArray());
        text.read = textWithBytesShown(bytes);
        text.shown = QString::fromUtf8(bytes);
    }
    return broken;
}

}  // namespace

std::vector<RuleBreak> FindRuleBreaks(Database& db, const QString& shippedData)
{
    std::vector<RuleBreak> breaks;
    const std::vector<TableShape> tables = ruledTables(db);
    for (const TableShape& shape : tables) {
        std::set<qint64> otherTables;
        const std::set<qint64> breaking = rowsBreakingRules(db, shape, tables, &otherTables);
        if (!otherTables.empty())
            breaks.push_back({shape.name, RuleBreak::Rule::OtherTablesRecords, qint64(otherTables.size())});
        if (breaking.size() > otherTables.size())
            breaks.push_back({shape.name, RuleBreak::Rule::WrongTypes, qint64(breaking.size() - otherTables.size())});
        constexpr qint64 HighestRowid = std::numeric_limits<qint64>::max();
        if (const std::optional<qint64> counter = ReadIdCounter(db, shape.name); counter && *counter < HighestRowid) {
            if (const qint64 above = CountRows(db, shape.name, {*counter + 1, HighestRowid}); above > 0)
                breaks.push_back({shape.name, RuleBreak::Rule::AboveCounter, above});
        }
    }
    if (const qint64 settings = CountRows(db, Settings); settings > 1)
        breaks.push_back({Settings, RuleBreak::Rule::SettingsRows, settings});
    // The id counters are the engine's table, left out above: a row there
    // that counts for no table is damage the rebuilding leaves behind.
    if (const qint64 counters = CountCountersOfNoTable(db); counters > 0)
        breaks.push_back({QStringLiteral("sqlite_sequence"), RuleBreak::Rule::WrongTypes, counters});
    // Brivna writes the shipped rows into a file only when it is made, and
    // its start leaves them as they are: a file of this program's version
    // holds its name days and the wizard's sets as shipped, so a row garbled
    // in place breaks the rule. Texts keep the wording of the build that made
    // the file, and a file of another version all it shipped otherwise: of
    // those only the keys are compared.
    const bool thisVersion = OneRowOfThisVersion(ReadVersionRows(db));
    for (const QString& table : ShippedTablesDiffering(db, shippedData, thisVersion))
        breaks.push_back({table, RuleBreak::Rule::ShippedRows, 0});
    for (const auto& [table, count] : CountUnresolvedReferences(db))
        breaks.push_back({table, RuleBreak::Rule::References, count});
    if (const auto shared = qint64(ReadCategoriesSharingCodes(db).size()); shared > 0)
        breaks.push_back({Categories, RuleBreak::Rule::Codes, shared});
    for (const QString& table : DatedTables()) {
        // Unreadable, they are not counted here: the engine's check says so.
        if (const auto rows = ReadRowidsWithNoDate(db, table); rows && !rows->empty())
            breaks.push_back({table, RuleBreak::Rule::Dates, qint64(rows->size())});
    }
    for (const auto& [table, flawed] : ReadFlawedTexts(db, tables)) {
        std::set<qint64> zeroByte, noUtf8;
        for (const FlawedText& text : flawed)
            (text.zeroByte ? zeroByte : noUtf8).insert(text.rowid);
        if (!zeroByte.empty())
            breaks.push_back({table, RuleBreak::Rule::ZeroInText, qint64(zeroByte.size())});
        if (!noUtf8.empty())
            breaks.push_back(textsNoUtf8(db, table, flawed, qint64(noUtf8.size())));
    }
    return breaks;
}

bool TakeOutRowsBreakingRules(Database& target, std::vector<TableRecovery>& recovered, RulesMended* mended)
{
    const std::vector<TableShape> tables = ruledTables(target);
    for (const TableShape& shape : tables) {
        const auto recovery = std::find_if(recovered.begin(), recovered.end(),
                                           [&](const TableRecovery& table) { return table.table == shape.name; });
        if (recovery == recovered.end())
            continue;
        std::set<qint64> otherTables;
        std::set<qint64> breaking = rowsBreakingRules(target, shape, tables, &otherTables);
        // One settings row: the first that keeps the rules.
        if (shape.name == Settings) {
            bool first = true;
            for (const qint64 rowid : ReadRowidSet(target, Settings).value_or(std::set<qint64>{})) {
                if (!breaking.count(rowid) && !std::exchange(first, false))
                    breaking.insert(rowid);
            }
        }
        if (!takeOut(target, std::vector<qint64>(breaking.begin(), breaking.end()), *recovery))
            return false;
        // The settings row, the version row and the wizard's mark are each
        // the one row of their table, and the program writes it into the
        // table empty: it is row 1, whatever rowid a damaged cell gives it.
        constexpr qint64 OnlyRow = 1;
        if (shape.name != Settings && shape.name != Version && shape.name != WizardMark)
            continue;
        if (!NumberOnlyRow(target, shape.name, OnlyRow))
            return false;
        const bool lost = !recovery->whole && CountRows(target, shape.name) == 0;
        if (shape.name != WizardMark && lost) {
            // Brivna's start puts the default settings row in its place; the
            // rebuilding makes the version row anew.
            mended->settingsRowLost |= shape.name == Settings;
            recovery->lostAtLeast = std::max<qint64>(recovery->lostAtLeast, 1);
            recovery->lostRowids = {OnlyRow};
        }
        if (shape.name == WizardMark && lost) {
            mended->wizardMarkLost = true;
            recovery->perhapsLost = {OnlyRow};
        }
    }
    // The shipped rows come back as the program ships them, whatever the
    // damaged file held of them.
    for (const QString& table : ShippedTables()) {
        if (!target.columnNames(table).isEmpty() && !DeleteEveryRow(target, table))
            return false;
    }
    return true;
}

bool TakeOutOtherTablesRecords(Database& target, std::vector<DoubtfulRows>& doubtful,
                               std::vector<TableRecovery>& recovered)
{
    const std::vector<TableShape> tables = ruledTables(target);
    const auto doubtfulOf = [&](const QString& table) {
        const auto rows =
            std::find_if(doubtful.begin(), doubtful.end(), [&](const DoubtfulRows& d) { return d.table == table; });
        return rows == doubtful.end() ? std::set<qint64>() : std::set<qint64>(rows->rowids.begin(), rows->rowids.end());
    };
    Transaction transaction(target);
    for (DoubtfulRows& rows : doubtful) {
        const TableShape* shape = ShapeOf(tables, rows.table);
        const auto recovery = std::find_if(recovered.begin(), recovered.end(),
                                           [&](const TableRecovery& table) { return table.table == rows.table; });
        if (!shape || shape->withoutRowid || recovery == recovered.end())
            continue;
        const std::set<qint64> own(rows.rowids.begin(), rows.rowids.end());
        std::set<qint64> others;
        for (const TableShape& other : tables) {
            if (other.name == shape->name || other.withoutRowid)
                continue;
            const std::set<qint64> vouched = doubtfulOf(other.name);
            for (const qint64 rowid : ReadRowidsHoldingOthersRecords(target, *shape, other)) {
                if (own.count(rowid) && !vouched.count(rowid))
                    others.insert(rowid);
            }
        }
        if (!takeOut(target, std::vector<qint64>(others.begin(), others.end()), *recovery))
            return false;
        std::erase_if(rows.rowids, [&](qint64 rowid) { return others.count(rowid) > 0; });
    }
    std::erase_if(doubtful, [](const DoubtfulRows& rows) { return rows.rowids.empty(); });
    return transaction.commit();
}

namespace {

// Of `rowids`, those no index of the table in the damaged file holds, where
// one index at least reads whole; none where none does.
std::set<qint64> heldByNoIndex(Database& damaged, const QString& table, const std::set<qint64>& rowids)
{
    const std::vector<TableShape> shapes = ReadTableShapes(damaged);
    const TableShape* shape = ShapeOf(shapes, table);
    std::set<qint64> unheld = rowids;
    bool whole = false;
    for (const IndexShape& index : shape ? shape->indexes : std::vector<IndexShape>{})
        whole = VisitIndexedRowids(damaged, *shape, index, [&](qint64 rowid) { unheld.erase(rowid); }) || whole;
    return whole ? unheld : std::set<qint64>{};
}

using KeptFigures = std::array<qint64, 5>;

// The one set of the `rows` whose figures add up to exactly `sum`; none
// where no set does, or more than one.
std::optional<std::set<qint64>> onlySetAddingUpTo(const std::map<qint64, KeptFigures>& rows, const KeptFigures& sum)
{
    const std::vector<std::pair<qint64, KeptFigures>> candidates(rows.begin(), rows.end());
    std::optional<std::set<qint64>> found;
    for (size_t subset = 1; subset < (size_t(1) << candidates.size()); ++subset) {
        KeptFigures added{};
        std::set<qint64> set;
        for (size_t c = 0; c < candidates.size(); ++c) {
            if (!((subset >> c) & 1))
                continue;
            set.insert(candidates[c].first);
            for (size_t i = 0; i < added.size(); ++i)
                added[i] += candidates[c].second[i];
        }
        if (added != sum)
            continue;
        if (found)
            return std::nullopt;
        found = std::move(set);
    }
    return found;
}

// Of the `unheld` rows of a table the kept totals count (the done entries
// or transfers in the rebuilt file `target`), those the kept monthly totals
// of the damaged file deny: in each account and month a row counts in, the
// rows kept add up to more than the kept totals by exactly the figures of
// one set of the unheld rows there, and of no other set, and the row is in
// it. None where the kept totals cannot be read.
std::set<qint64> deniedByKeptTotals(Database& damaged, Database& target, const QString& table,
                                    const std::set<qint64>& unheld)
{
    // What each unheld row adds to each account and month it counts in.
    std::map<std::pair<qint64, QString>, std::map<qint64, KeptFigures>> added;
    for (const auto& [rowid, counted] :
         ReadCountedFigures(target, table, std::vector<qint64>(unheld.begin(), unheld.end()))) {
        KeptFigures& figures = added[{counted.account, counted.month}][rowid];
        for (size_t i = 0; i < figures.size(); ++i)
            figures[i] += counted.figures[i];
    }
    // Each subset of a month's unheld rows is tried, so only of a few: more
    // of them than this in one month are denied by none.
    constexpr size_t MostTried = 12;
    std::map<qint64, std::optional<std::vector<KeptAccountTotals>>> keptMonths;
    std::set<qint64> denied, notDenied;
    for (const auto& [group, rows] : added) {
        const auto& [account, month] = group;
        if (!keptMonths.count(account))
            keptMonths[account] = ReadKeptMonths(damaged, account);
        const std::optional<std::vector<KeptAccountTotals>>& kept = keptMonths[account];
        std::optional<std::set<qint64>> deniedHere;
        if (kept && rows.size() <= MostTried) {
            KeptFigures beyond = CountAccountMonth(target, account, month);
            for (const KeptAccountTotals& keptMonth : *kept) {
                for (size_t i = 0; keptMonth.month == month && i < beyond.size(); ++i)
                    beyond[i] -= keptMonth.figures[i];
            }
            deniedHere = onlySetAddingUpTo(rows, beyond);
        }
        for (const auto& [rowid, figures] : rows)
            (deniedHere && deniedHere->count(rowid) ? denied : notDenied).insert(rowid);
    }
    // A transfer counts in two accounts: both must deny it.
    for (const qint64 rowid : notDenied)
        denied.erase(rowid);
    return denied;
}

}  // namespace

bool TakeOutRowsEveryWitnessDenies(Database& damaged, Database& target, std::vector<DoubtfulRows>& doubtful,
                                   std::vector<TableRecovery>& recovered)
{
    Transaction transaction(target);
    for (DoubtfulRows& rows : doubtful) {
        const auto recovery = std::find_if(recovered.begin(), recovered.end(),
                                           [&](const TableRecovery& table) { return table.table == rows.table; });
        // The rows other rows name (accounts, categories, counterparties)
        // have those rows for witnesses too, which the indexes do not ask.
        const bool named = std::any_of(RowReferences().begin(), RowReferences().end(),
                                       [&](const RowReference& reference) { return reference.referred == rows.table; });
        if (recovery == recovered.end() || named)
            continue;
        std::set<qint64> denied =
            heldByNoIndex(damaged, rows.table, std::set<qint64>(rows.rowids.begin(), rows.rowids.end()));
        if (!denied.empty() && CountedInKeptTotals(rows.table))
            denied = deniedByKeptTotals(damaged, target, rows.table, denied);
        if (!takeOut(target, std::vector<qint64>(denied.begin(), denied.end()), *recovery))
            return false;
        std::erase_if(rows.rowids, [&](qint64 rowid) { return denied.count(rowid) > 0; });
    }
    std::erase_if(doubtful, [](const DoubtfulRows& d) { return d.rowids.empty(); });
    return transaction.commit();
}

namespace {

// The codes that rows kept name, and every code above them, that no
// category of the file holds.
std::set<CategoryKey> missingCodes(Database& db)
{
    std::set<CategoryKey> missing;
    const auto named = ReadNamedCategories(db);
    const auto held = ReadCategoryIds(db);
    if (!named || !held)
        return missing;
    std::set<CategoryKey> wanted = *named;
    // A category's parent is named by it.
    wanted.merge(ReadParentCodes(db));
    for (const auto& [kind, code] : wanted) {
        for (qsizetype length = 1; length <= code.size(); ++length) {
            if (!held->count({kind, code.left(length)}))
                missing.insert({kind, code.left(length)});
        }
    }
    return missing;
}

// Whether a category's code is one the program gives under its parent
// column: one letter "a" to "z" per level, at most four, the code of its
// parent ("-" above the top level) and one letter more.
bool codeInPlace(const QString& code, const QString& parent)
{
    static const QRegularExpression letters(QStringLiteral("^[a-z]{1,4}$"));
    return letters.match(code).hasMatch() && ParentColumnOf(code) == parent;
}

// Gives the categories that share a code with another of their kind back
// the code the damaged file's index holds for them, or the one code missing
// in their place that rows kept name; takes out one that neither tells. A
// category read with a code the index holds for no row, where the index
// holds for it a code of its place that no category holds and rows kept
// name (a letter flipped on the table's page alone), is given that code. A
// category whose code is not of its place (a garbled letter) is given the
// one missing code of its place too, or kept as read; each is named.
bool settleCodes(Database& damaged, Database& target, TableRecovery* recovery, RulesMended* mended)
{
    struct Category {
        CategoryKey key;
        QString parent;
    };
    std::map<qint64, Category> categories;
    std::map<CategoryKey, std::vector<qint64>> sharing;
    for (const auto& [id, place] : ReadCategoryPlaces(target)) {
        categories[id] = {place.first, place.second};
        sharing[place.first].push_back(id);
    }
    std::erase_if(sharing, [](const auto& key) { return key.second.size() < 2; });
    const auto inPlace = [&](qint64 id) { return codeInPlace(categories[id].key.second, categories[id].parent); };
    std::set<qint64> outOfPlace;
    for (const auto& [id, category] : categories) {
        if (!inPlace(id))
            outOfPlace.insert(id);
    }
    // What the damaged file's index holds for each id, where it reads whole;
    // an id it holds under two codes it tells none of.
    std::map<qint64, CategoryKey> indexed;
    std::set<qint64> indexedTwice;
    const std::map<CategoryKey, qint64> indexEntries =
        ReadIndexedCategoryIds(damaged).value_or(std::map<CategoryKey, qint64>{});
    for (const auto& [key, id] : indexEntries) {
        if (!indexed.emplace(id, key).second)
            indexedTwice.insert(id);
    }
    for (const qint64 id : indexedTwice)
        indexed.erase(id);
    // The categories of a code no other holds that the index holds another
    // code of their kind and place for (those sharing one are settled
    // below). A code read that the index holds too, for any row, is kept:
    // the two agree on it, as after a change.
    std::vector<qint64> contradicted;
    for (const auto& [id, category] : categories) {
        const auto entry = indexed.find(id);
        if (entry != indexed.end() && entry->second != category.key && !sharing.count(category.key)
            && !indexEntries.count(category.key) && entry->second.first == category.key.first
            && codeInPlace(entry->second.second, category.parent))
            contradicted.push_back(id);
    }
    if (sharing.empty() && outOfPlace.empty() && contradicted.empty())
        return true;
    std::set<CategoryKey> missing = missingCodes(target);
    const auto give = [&](qint64 id, const QString& code, bool byIndex) {
        const CategoryKey& key = categories[id].key;
        mended->codes.push_back({id, key.second, code, byIndex, !inPlace(id)});
        missing.erase({key.first, code});
        outOfPlace.erase(id);
        return code == key.second || SetCategoryCode(target, id, code);
    };
    // The one code missing in the place of the category's parent column.
    const auto missingInPlace = [&](qint64 id) {
        std::vector<QString> place;
        for (const auto& [kind, code] : missing) {
            if (kind == categories[id].key.first && ParentColumnOf(code) == categories[id].parent)
                place.push_back(code);
        }
        return place.size() == 1 ? place.front() : QString();
    };
    // Where no category holds the code the index holds and rows kept name
    // it, the two witnesses agree against the row; otherwise the row is
    // kept as read.
    for (const qint64 id : contradicted) {
        const CategoryKey& own = indexed[id];
        if (missing.count(own) && !give(id, own.second, true))
            return false;
    }
    for (auto& [key, ids] : sharing) {
        // The row whose own code the index holds keeps it; the others are
        // given back theirs.
        std::vector<qint64> others;
        for (const qint64 id : ids) {
            const auto entry = indexed.find(id);
            if (entry == indexed.end() || entry->second == key) {
                others.push_back(id);
                continue;
            }
            const CategoryKey& own = entry->second;
            const bool free =
                ReadRowidsHolding(target, Categories, {"rodzaj", "identyfikator"}, {own.first, own.second}).empty();
            if (own.first != key.first || !free) {
                others.push_back(id);
                continue;
            }
            if (!give(id, own.second, true))
                return false;
        }
        // Of those no index tells, the eldest whose code is of its place
        // keeps the code: codes are handed out in turn, so the first row to
        // hold one is its holder.
        const bool indexKeeps = std::any_of(others.begin(), others.end(), [&](qint64 id) {
            const auto entry = indexed.find(id);
            return entry != indexed.end() && entry->second == key;
        });
        if (!indexKeeps && !others.empty()) {
            const auto holder = std::find_if(others.begin(), others.end(), inPlace);
            others.erase(holder == others.end() ? others.begin() : holder);
        } else {
            std::erase_if(others, [&](qint64 id) {
                const auto entry = indexed.find(id);
                return entry != indexed.end() && entry->second == key;
            });
        }
        for (const qint64 id : others) {
            if (const QString code = missingInPlace(id); !code.isEmpty()) {
                if (!give(id, code, false))
                    return false;
                continue;
            }
            mended->codes.push_back({id, key.second, QString(), false, !inPlace(id)});
            outOfPlace.erase(id);
            if (!takeOutIntoFound(target, {id}, recovery))
                return false;
        }
    }
    // A code the index holds for the row is kept as read.
    for (const qint64 id : std::set<qint64>(outOfPlace)) {
        const QString code = indexed.count(id) ? QString() : missingInPlace(id);
        if (!give(id, code.isEmpty() ? categories[id].key.second : code, false))
            return false;
    }
    return true;
}

// The column of a table's shape by its name; -1 when it has none.
int columnOf(const TableShape& shape, const char* name)
{
    const auto column = std::find_if(shape.columns.begin(), shape.columns.end(),
                                     [&](const ColumnShape& c) { return c.name == QLatin1String(name); });
    return column == shape.columns.end() ? -1 : int(column - shape.columns.begin());
}

// What rows kept name of a table: the ids of accounts or counterparties,
// or the kinds and codes of the categories the file lacks.
struct NamedByRows {
    std::set<qint64> ids;
    std::set<CategoryKey> codes;
};
NamedByRows namedByRowsKept(Database& target, const QString& table)
{
    NamedByRows named;
    if (table == Categories) {
        named.codes = missingCodes(target);
    } else if (table == QLatin1String("konta")) {
        for (const NamedAccount& account : ReadNamedAccounts(target).value_or(std::vector<NamedAccount>{}))
            named.ids.insert(account.id);
    } else {
        named.ids = ReadNamedCounterparties(target).value_or(std::set<qint64>{});
    }
    return named;
}

bool isNamed(const NamedByRows& named, const SalvagedRow& row, const TableShape& shape)
{
    if (shape.name != Categories)
        return named.ids.count(row.rowid) > 0;
    const int kind = columnOf(shape, "rodzaj"), code = columnOf(shape, "identyfikator");
    if (kind < 0 || code < 0 || code >= row.values.size() || kind >= row.values.size())
        return false;
    return named.codes.count({row.values[kind].toInt(), row.values[code].toString()}) > 0;
}

// Keeps the records found of the accounts, categories and counterparties
// that fit their table, lie within its id counter and that rows kept name:
// read past their page's count of cells, they are what the rows name, where
// a placeholder would be a guess.
bool keepNamedFoundRows(Database& damaged, Database& target, std::vector<TableRecovery>& recovered, RulesMended* mended)
{
    for (TableRecovery& recovery : recovered) {
        const QString& table = recovery.table;
        if (recovery.found.empty()
            || (table != QLatin1String("konta") && table != Categories && table != QLatin1String("kontrahent")))
            continue;
        const std::vector<TableShape> shapes = ReadTableShapes(target);
        const TableShape* shape = ShapeOf(shapes, table);
        if (!shape)
            continue;
        const NamedByRows named = namedByRowsKept(target, table);
        // A rowid above the id counter is itself damage; a counter the
        // engine cannot have written decides nothing.
        const std::optional<qint64> counter = ReadIdCounter(damaged, table);
        std::vector<SalvagedRow> stillFound;
        RowWriter writer(target, *shape);
        for (const SalvagedRow& row : recovery.found) {
            const bool free = CountRows(target, table, {row.rowid, row.rowid}) == 0;
            const bool given =
                !counter || !CounterTheEngineCanWrite(*counter) || (row.rowid > 0 && row.rowid <= *counter);
            if (!free || !given || !FitsLayout(row.values, *shape) || !isNamed(named, row, *shape)
                || !writer.insert(row.rowid, row.values)) {
                stillFound.push_back(row);
                continue;
            }
            mended->keptFromPastCount.push_back({table, row.rowid});
        }
        recovery.found = std::move(stillFound);
    }
    return true;
}

}  // namespace

bool MendTexts(Database& target, RulesMended* mended)
{
    Transaction transaction(target);
    for (const auto& [table, flawed] : ReadFlawedTexts(target, ReadTableShapes(target))) {
        if (ShippedTables().contains(table))
            continue;
        for (const FlawedText& text : flawed) {
            const std::optional<QByteArray> bytes = ReadTextBytes(target, table, text.column, text.rowid);
            if (!bytes)
                return false;
            const QString read = QString::fromUtf8(*bytes);
            const qsizetype zero = text.zeroByte ? read.indexOf(QChar(0)) : -1;
            TextMended mendedText{table, text.rowid, text.column, zero >= 0 ? read : textWithBytesShown(*bytes),
                                  zero >= 0 ? read.left(zero) : read};
            if (!WriteValuesAt(target, table, {text.column}, text.rowid, {mendedText.kept}))
                return false;
            (zero >= 0 ? mended->textsCut : mended->textsMadeWhole).push_back(std::move(mendedText));
        }
    }
    return transaction.commit();
}

bool MendCodesAndNamedRows(Database& damaged, Database& target, std::vector<DoubtfulRows>& doubtful,
                           std::vector<TableRecovery>& recovered, RulesMended* mended)
{
    Transaction transaction(target);
    const auto categories = std::find_if(recovered.begin(), recovered.end(),
                                         [&](const TableRecovery& table) { return table.table == Categories; });
    if (categories != recovered.end() && !settleCodes(damaged, target, &*categories, mended))
        return false;
    // A category given back the code its index holds differs from its one
    // index in nothing, and one taken out is not kept: neither is kept as read.
    std::set<qint64> settled;
    for (const CodeMended& code : mended->codes) {
        if (code.byIndex || code.given.isEmpty())
            settled.insert(code.rowid);
    }
    for (DoubtfulRows& rows : doubtful) {
        if (rows.table == Categories)
            std::erase_if(rows.rowids, [&](qint64 rowid) { return settled.count(rowid) > 0; });
    }
    std::erase_if(doubtful, [](const DoubtfulRows& rows) { return rows.rowids.empty(); });
    return keepNamedFoundRows(damaged, target, recovered, mended) && transaction.commit();
}

}  // namespace brivna
