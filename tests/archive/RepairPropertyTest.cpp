// What a repair promises, held against many damaged files. A small household
// (entries, transfers, planned items, templates, counterparties, the
// settings row and a wizard under way) is damaged by one damage drawn from a
// seed, or two at once (an odd seed): pages zeroed or copied over others,
// the file cut short at any length (within page 1 too); a leaf's cell count, a cell pointer or a cell's rowid
// changed; bytes changed in the cells of the schema or of the entries; the
// id counters or one index's leaves destroyed with the rows they witness;
// and the bytes the program reads: an id counter set to an extreme, or
// garbled high, lowered or deleted while an entry names an id no row had, a
// bit of one index entry's rowid or key, a value byte of a column an index
// covers, a category's code, another table's leaf over a table's page, the
// pages of the settings and of the wizard's marker; an amount no number, not
// finite, too large or below zero in any amount column, and one above what
// an amount box takes that the program counts (no damage: the result keeps
// it), a byte of a kept total, the roots of two tables exchanged in the schema, a table's root page
// or every page of its tree above the leaves zeroed, a deleted row's record
// put back on its leaf, a journal beside the file that another household's
// write left, the file's own unfinished write with its journal cut, its
// header changed or a record's page number garbled beyond the file, or as a
// power cut leaves it (its writes and syncs recorded, and a state drawn: a
// prefix, a write torn, or unsynced sectors lost; alone, nothing is lost), or an
// old copy of the file's own journal put back after later commits, with page
// 1 in it or not; the schema-version rows repeated or of another version,
// a row's account made 0 or below, the counterparties' id counter set to 0
// with the cell count of their leaves made two too high, a leaf of the
// entries copied over one of the accounts, a date made a text that is no
// date, a byte of a date or a description made one that is no UTF-8, a
// column dropped from one of the household's tables, a leaf of the name
// days copied over a table of one row, a leaf of the planned entries
// copied over one of the accounts, a table's id counter set to 0 with the
// table's only leaf zeroed, a long text's last overflow page zeroed, the
// file's own unfinished delete beside a page 1 changed since it began (a
// field of its header, or its second half zeroed), which the roll-back puts
// back whole; a table, view, trigger or index of the user's own (no damage:
// a file it alone keeps from the program's is taken, and a repaired file
// that lacks it names it), another program's data base in the file's place
// (said to hold no data base of the program by the repair and by Archive
// alike, and left as it is), an index's statement put in capitals (which
// Brivna's start cannot make anew), the whole file copied into one that
// keeps its texts in UTF-16 (no damage, and alone: the copy's pages are not
// the original's), an index's root in the schema given another index's
// tree, the cell count of an interior page of a table's tree (its root or
// one below it) made smaller, the largest amount the program counts written
// in any amount column, two amounts it counts that together are more than
// its totals hold (the triggers take each: the repair sets the largest to
// 0.00 and names them), an index's statement upper-cased in place together
// with a field of the header that leads the engine's writes garbled (the
// count of free pages, the largest root page of auto-vacuum), and a bit
// flip that turns an indexed value of an entry or a transfer (a date, an
// account, a category code, a counterparty, an amount past its cents) into
// another valid one, which comes back where it is the case's only damage;
// and a leaf's own header and cell pointers zeroed, bytes left over in its
// unused space reading as cells under the rowid of a row on another leaf,
// half of the time with the leaves of one index that hold its rows.
// Each result is repaired with
// Devededu's command and held against the undamaged original (less the rows
// the household deleted, with the amounts it wrote) row by row: the repair
// completes, or says why its result was not handed over and leaves the data
// file as it was, the latter never where Archive refused the damaged file
// with a pointer to Repair; Brivna's start, Devededu's restore and its archive take
// the result, no row is there that the original lacked, every row not as the original
// held it is named in the repair's log (a lost row of the household too,
// unless the id counters that would name it are damaged), "Nothing was lost"
// stands only where every row is, every count the summary gives as exact is
// the true one, in its headline as in its lines; every reference a kept row
// makes resolves, and one code names one category of a kind.
//
// A failure tells the case's seed and damage. The environment sets the run:
// REPAIR_SEED=<seed> runs that case alone, REPAIR_SEEDS=<count> runs that
// many seeds (from 0, twenty to a test), REPAIR_KINDS=<kind,kind...> draws
// from those kinds of damage only (by default from every kind). At its end
// the test prints per kind (or pair of kinds) how many seeds drew it, how
// many failed, and the first that did.
#include "archive/DataFileCommands.h"
#include "archive/DevededuTexts.h"
#include "archive/SoundDataFile.h"
#include "core/data/AccountTotals.h"
#include "core/data/Database.h"
#include "core/data/ShippedRows.h"
#include "core/platform/DataFileJournal.h"
#include "core/state/SetupQueries.h"
#include "data/DataGenerator.h"
#include "tests/archive/PowerCuts.h"
#include "tests/archive/RepairedFile.h"
#include "tests/support/DamagedFile.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/RepairLog.h"
#include "tests/support/RowComparison.h"
#include "tests/support/ScriptedConversation.h"
#include "tests/support/TestDataFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <iostream>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <tuple>

namespace brivna {
namespace {

using Rows = test::RowsByRowid;

// Cases run by default (an even seed one damage, an odd one two at once).
constexpr int DefaultSeeds = 240;
// Cases run one after the other in one test.
constexpr int SeedsInABatch = 20;

// How many seeds the run takes.
int seedCount()
{
    const int set = qEnvironmentVariableIntValue("REPAIR_SEEDS");
    return set > 0 ? set : DefaultSeeds;
}
// Brivna itself starts on the result of every so many cases.
constexpr int BrivnaStartEvery = 12;

const DevededuTexts& texts() { return DevededuTextsFor(2); }

// Where each tree of the undamaged file lies, as dbstat tells.
struct Tree {
    QString table;  // the table it belongs to (itself for a table)
    bool index = false;
    std::vector<qint64> pages;  // in the order of their paths, the root first
    std::vector<qint64> leaves;
};

struct Layout {
    qint64 pageSize = 0;
    qint64 pageCount = 0;
    std::map<QString, Tree> trees;         // tables and indexes, the schema's own tree among them
    std::map<qint64, QString> treeOf;      // each page of a tree, and the tree's name
    std::vector<qint64> treePages;         // every page of every tree
    std::vector<QString> householdTables;  // with rows, and an id counter each
    std::vector<QString> everyTable;       // with rows
    std::vector<QString> tables;           // every table of the program's, with rows or not
    // The columns (by their place in a row) that an index of the table covers.
    std::map<QString, std::set<int>> indexedColumns;
    std::vector<QString> categoryCodes;
    std::map<QString, QByteArray> indexStatements;  // by index, of those the schema declares

    std::vector<QString> indexesOf(const QString& table) const
    {
        std::vector<QString> indexes;
        for (const auto& [name, tree] : trees) {
            if (tree.index && tree.table == table && !tree.leaves.empty())
                indexes.push_back(name);
        }
        return indexes;
    }
    // "page 37 (kontrahent)", to tell a damage.
    std::string page(qint64 page) const
    {
        const auto tree = treeOf.find(page);
        return QStringLiteral("page %1 (%2)")
            .arg(page)
            .arg(tree == treeOf.end() ? QStringLiteral("no tree") : tree->second)
            .toStdString();
    }
};

Layout layoutOf(const QString& file)
{
    Layout layout;
    std::unique_ptr<Database> db = Database::openExisting(file);
    EXPECT_TRUE(db);
    layout.pageSize = db->scalar("PRAGMA page_size").toLongLong();
    layout.pageCount = db->scalar("PRAGMA page_count").toLongLong();
    for (Recordset rs = db->query("SELECT d.name, d.pageno, d.pagetype, coalesce(m.type, 'table'), "
                                  "coalesce(m.tbl_name, d.name) FROM dbstat AS d "
                                  "LEFT JOIN sqlite_master AS m ON m.name = d.name ORDER BY d.name, d.path");
         !rs.isEof(); rs.moveNext()) {
        Tree& tree = layout.trees[rs.value(0).toString()];
        const qint64 page = rs.value(1).toLongLong();
        tree.table = rs.value(4).toString();
        tree.index = rs.value(3).toString() == QLatin1String("index");
        tree.pages.push_back(page);
        if (rs.value(2).toString() == QLatin1String("leaf"))
            tree.leaves.push_back(page);
        layout.treeOf[page] = rs.value(0).toString();
        layout.treePages.push_back(page);
    }
    std::set<QString> counted;
    for (Recordset rs = db->query("SELECT name FROM sqlite_sequence"); !rs.isEof(); rs.moveNext())
        counted.insert(rs.value(0).toString());
    for (const auto& [name, tree] : layout.trees) {
        if (tree.index) {
            for (Recordset rs = db->query(QStringLiteral("PRAGMA index_info(\"%1\")").arg(name)); !rs.isEof();
                 rs.moveNext())
                layout.indexedColumns[tree.table].insert(rs.value(1).toInt());
            continue;
        }
        if (name.startsWith(QLatin1String("sqlite_")) || name.startsWith(QLatin1String("sumy")))
            continue;
        layout.tables.push_back(name);
        if (db->scalar(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(name)).toLongLong() == 0)
            continue;
        layout.everyTable.push_back(name);
        if (!IsProgramTable(name) && counted.count(name))
            layout.householdTables.push_back(name);
    }
    for (Recordset rs = db->query("SELECT identyfikator FROM kategorie"); !rs.isEof(); rs.moveNext())
        layout.categoryCodes.push_back(rs.value(0).toString());
    for (Recordset rs = db->query("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL");
         !rs.isEof(); rs.moveNext())
        layout.indexStatements[rs.value(0).toString()] = rs.value(1).toString().toUtf8();
    return layout;
}

template <typename T>
const T& anyOf(const std::vector<T>& items, std::mt19937& random)
{
    return items[std::uniform_int_distribution<size_t>(0, items.size() - 1)(random)];
}

int below(int bound, std::mt19937& random) { return std::uniform_int_distribution<int>(0, bound - 1)(random); }

// The first byte of the header of a table's and of an index's leaf, and of
// a table's interior page.
constexpr char TableLeaf = 0x0d;
constexpr char IndexLeaf = 0x0a;
constexpr char TableInterior = 0x05;

// A leaf of a table (or a page of another `type`) among `pages` that is
// still one (an earlier damage may have zeroed or cut it), with at least
// `cells` cells; 0 when none is.
qint64 liveLeaf(const QString& file, const std::vector<qint64>& pages, int cells, std::mt19937& random,
                char type = TableLeaf)
{
    const qint64 fileSize = QFileInfo(file).size();
    std::vector<qint64> live;
    for (const qint64 page : pages) {
        const QByteArray bytes = test::PageBytes(file, page);
        if (page * bytes.size() <= fileSize && bytes.size() > 100 && bytes.at(page == 1 ? 100 : 0) == type
            && test::CellCount(file, page) >= cells)
            live.push_back(page);
    }
    return live.empty() ? 0 : anyOf(live, random);
}

std::vector<qint64> tableLeaves(const Layout& layout, const std::vector<QString>& tables)
{
    std::vector<qint64> leaves;
    for (const QString& table : tables) {
        const std::vector<qint64>& ofTable = layout.trees.at(table).leaves;
        leaves.insert(leaves.end(), ofTable.begin(), ofTable.end());
    }
    return leaves;
}

enum class Damage {
    LeafZeroed,
    PageZeroed,
    PageCopied,
    CutShort,
    CellCount,
    CellPointer,
    Rowid,
    SchemaByte,
    EntryByte,
    CountersWithRows,
    IndexLeavesWithRows,
    EntryByteAndItsIndexLeaves,
    CounterExtreme,
    IndexEntry,
    IndexedValueByte,
    CategoryCode,
    ForeignLeaf,
    SettingsPage,
    WizardPage,
    AmountValue,
    AmountAboveABox,
    KeptTotalsByte,
    SchemaRootsExchanged,
    DeletedRowidRecord,
    JournalForeign,
    JournalCut,
    JournalHeader,
    CounterWithDanglingReference,
    VersionRows,
    AccountNoId,
    TreeAboveLeavesLost,
    JournalPageNumber,
    JournalStaleWithPageOne,
    JournalStaleWithoutPageOne,
    CounterZeroCellCountHigh,
    EntriesLeafOverAccounts,
    DateNoDate,
    TextNoUtf8,
    ColumnDropped,
    NameDaysLeafOverOneRowTable,
    PlannedLeafOverAccounts,
    CounterZeroLeafZeroed,
    TextOverflowEndZeroed,
    JournalPageOneChanged,
    UsersTable,
    UsersView,
    UsersTrigger,
    UsersIndex,
    OtherProgramsDataBase,
    IndexStatementCase,
    Utf16Copy,
    IndexGivenAnothersTree,
    InteriorCellCount,
    AmountAtTheCountBound,
    AmountsPastTheCountBound,
    IndexStatementAndHeaderField,
    ValueFlippedValid,
    LeafHeaderLost,
    PowerCut,
};
constexpr const char* DamageNames[] = {
    "LeafZeroed",
    "PageZeroed",
    "PageCopied",
    "CutShort",
    "CellCount",
    "CellPointer",
    "Rowid",
    "SchemaByte",
    "EntryByte",
    "CountersWithRows",
    "IndexLeavesWithRows",
    "EntryByteAndItsIndexLeaves",
    "CounterExtreme",
    "IndexEntry",
    "IndexedValueByte",
    "CategoryCode",
    "ForeignLeaf",
    "SettingsPage",
    "WizardPage",
    "AmountValue",
    "AmountAboveABox",
    "KeptTotalsByte",
    "SchemaRootsExchanged",
    "DeletedRowidRecord",
    "JournalForeign",
    "JournalCut",
    "JournalHeader",
    "CounterWithDanglingReference",
    "VersionRows",
    "AccountNoId",
    "TreeAboveLeavesLost",
    "JournalPageNumber",
    "JournalStaleWithPageOne",
    "JournalStaleWithoutPageOne",
    "CounterZeroCellCountHigh",
    "EntriesLeafOverAccounts",
    "DateNoDate",
    "TextNoUtf8",
    "ColumnDropped",
    "NameDaysLeafOverOneRowTable",
    "PlannedLeafOverAccounts",
    "CounterZeroLeafZeroed",
    "TextOverflowEndZeroed",
    "JournalPageOneChanged",
    "UsersTable",
    "UsersView",
    "UsersTrigger",
    "UsersIndex",
    "OtherProgramsDataBase",
    "IndexStatementCase",
    "Utf16Copy",
    "IndexGivenAnothersTree",
    "InteriorCellCount",
    "AmountAtTheCountBound",
    "AmountsPastTheCountBound",
    "IndexStatementAndHeaderField",
    "ValueFlippedValid",
    "LeafHeaderLost",
    "PowerCut",
};
constexpr int DamageKinds = int(std::size(DamageNames));
static_assert(DamageKinds == int(Damage::PowerCut) + 1);

// The order damages of one case are done in: those written through the
// engine first, while the engine reads the file (the schema's roots
// exchanged last of them: the engine then reads the wrong trees); then a
// journal left beside the file; the damage to bytes after; a file cut short
// last, the other damage lying within it.
int damageStage(Damage kind)
{
    switch (kind) {
    case Damage::CounterExtreme:
    case Damage::CounterWithDanglingReference:
    case Damage::AmountValue:
    case Damage::AmountAboveABox:
    case Damage::DeletedRowidRecord:
    case Damage::VersionRows:
    case Damage::AccountNoId:
    case Damage::CounterZeroCellCountHigh:
    case Damage::DateNoDate:
    case Damage::ColumnDropped:
    case Damage::CounterZeroLeafZeroed:
    case Damage::TextOverflowEndZeroed:
    case Damage::UsersTable:
    case Damage::UsersView:
    case Damage::UsersTrigger:
    case Damage::UsersIndex:
    case Damage::IndexStatementCase:
    case Damage::Utf16Copy:
    case Damage::AmountAtTheCountBound:
    case Damage::AmountsPastTheCountBound:
        return 0;
    case Damage::SchemaRootsExchanged:
    case Damage::IndexGivenAnothersTree:
        return 1;
    case Damage::JournalForeign:
    case Damage::JournalCut:
    case Damage::JournalHeader:
    case Damage::JournalPageNumber:
    case Damage::JournalStaleWithPageOne:
    case Damage::JournalStaleWithoutPageOne:
    case Damage::JournalPageOneChanged:
    case Damage::PowerCut:
        return 2;
    case Damage::CutShort:
        return 4;
    case Damage::OtherProgramsDataBase:
        return 5;
    default:
        return 3;
    }
}

// The columns that hold amounts, by table, and whether the program's schema
// lets one be empty. A category's savings percent is no amount: the program
// writes it below zero too.
struct AmountColumn {
    const char* table;
    const char* column;
    bool mayBeEmpty = false;
};
constexpr AmountColumn AmountColumns[] = {
    {"transakcje", "przychod"},   {"transakcje", "wydatek"}, {"zaplanowane", "przychod"},
    {"zaplanowane", "wydatek"},   {"wewnetrzne", "kwota"},   {"zaplanowanewewnetrzne", "kwota"},
    {"konta", "bowinien"},        {"konta", "boma"},         {"konta", "limit"},
    {"kategorie", "limit", true},
};

// The amount columns of the tables the file holds.
std::vector<AmountColumn> amountColumnsIn(const Layout& layout)
{
    std::vector<AmountColumn> columns;
    for (const AmountColumn& amount : AmountColumns) {
        if (std::find(layout.everyTable.begin(), layout.everyTable.end(), QLatin1String(amount.table))
            != layout.everyTable.end())
            columns.push_back(amount);
    }
    return columns;
}

// " NAME=value" of an environment variable that is set, to replay a case.
std::string environmentSet(const char* name)
{
    return qEnvironmentVariableIsSet(name)
               ? QStringLiteral(" %1=%2").arg(QLatin1String(name), qEnvironmentVariable(name)).toStdString()
               : std::string();
}

// The kinds of damage the run draws from (a seed draws others from another set).
std::vector<Damage> kindsDrawn()
{
    const QString set = qEnvironmentVariable("REPAIR_KINDS");
    std::vector<Damage> kinds;
    for (int kind = 0; kind < DamageKinds; ++kind) {
        if (set.isEmpty() || set.split(u',').contains(QLatin1String(DamageNames[kind])))
            kinds.push_back(Damage(kind));
    }
    return kinds;
}

// A byte changed: one of its bits flipped, or any other value.
char changedByte(char old, std::mt19937& random)
{
    return below(2, random) ? char(old ^ (1 << below(8, random))) : char(below(256, random));
}

// Changes one byte of the value of a column of a leaf's cell; what it did,
// or nothing where the page holds no byte of it.
std::string changeValueByte(const QString& file, const Layout& layout, qint64 page, int cell, int column,
                            std::mt19937& random, bool signBit = false)
{
    const auto [typeAt, type, at, length] = test::ValueInCell(file, page, cell, column);
    if (length == 0)
        return {};
    const qsizetype offset = signBit ? 0 : below(int(length), random);
    const char old = test::PageBytes(file, page).at(at + offset);
    const char changed = signBit ? char(old ^ 0x80) : changedByte(old, random);
    test::OverwriteInPage(file, page, at + offset, QByteArray(1, changed));
    std::ostringstream done;
    done << "byte " << offset << " of column " << column << " of cell " << cell << " of " << layout.page(page) << " "
         << int(quint8(old)) << " made " << int(quint8(changed));
    return done.str();
}

// The leaves of an index that hold any of the rowids.
std::vector<qint64> leavesHolding(const QString& file, const Layout& layout, const QString& index,
                                  const std::set<qint64>& rowids)
{
    std::vector<qint64> leaves;
    for (const qint64 leaf : layout.trees.at(index).leaves) {
        for (int cell = 0; cell < test::CellCount(file, leaf); ++cell) {
            const QVariantList values = test::CellValues(file, leaf, cell);
            if (!values.isEmpty() && rowids.count(values.back().toLongLong())) {
                leaves.push_back(leaf);
                break;
            }
        }
    }
    return leaves;
}

// A leaf still live of a household table that has indexes, that table and
// the rowids of the leaf's cells; page 0 where the table drawn has none.
struct IndexedLeaf {
    QString table;
    qint64 page = 0;
    std::set<qint64> rowids;
};

IndexedLeaf indexedTableLeaf(const QString& file, const Layout& layout, std::mt19937& random)
{
    std::vector<QString> indexed;
    for (const QString& table : layout.householdTables) {
        if (!layout.indexesOf(table).empty())
            indexed.push_back(table);
    }
    IndexedLeaf leaf;
    leaf.table = anyOf(indexed, random);
    leaf.page = liveLeaf(file, layout.trees.at(leaf.table).leaves, 1, random);
    for (int cell = 0; leaf.page != 0 && cell < test::CellCount(file, leaf.page); ++cell)
        leaf.rowids.insert(test::CellRowid(file, leaf.page, cell));
    return leaf;
}

// Changes one byte of the record of an entry; what it did, and the entry's rowid.
std::string changeEntryByte(const QString& file, const Layout& layout, std::mt19937& random, qint64* rowid)
{
    const qint64 page = liveLeaf(file, layout.trees.at(QStringLiteral("transakcje")).leaves, 1, random);
    if (page == 0)
        return "no leaf of the entries left for a byte";
    const int cell = below(test::CellCount(file, page), random);
    const qsizetype record = test::RecordOffset(file, page, cell);
    const qsizetype cellAt = test::CellOffset(file, page, cell);
    const qsizetype offset = below(int(test::CellLength(file, page, cell) - (record - cellAt)), random);
    const char old = test::PageBytes(file, page).at(record + offset);
    const char changed = changedByte(old, random);
    test::OverwriteInPage(file, page, record + offset, QByteArray(1, changed));
    *rowid = test::CellRowid(file, page, cell);
    std::ostringstream done;
    done << "byte " << offset << " of the record of entry " << *rowid << " on " << layout.page(page) << " "
         << int(quint8(old)) << " made " << int(quint8(changed));
    return done.str();
}

// A double as the engine stores it in a record: eight bytes, big-endian.
QByteArray storedDouble(double value)
{
    QByteArray bytes(8, '\0');
    const auto bits = std::bit_cast<quint64>(value);
    for (int i = 0; i < 8; ++i)
        bytes[i] = char(bits >> (56 - 8 * i));
    return bytes;
}

// A rowid of the table drawn from `random`, 0 where it has no row.
qint64 anyRowid(Database& db, const QString& table, std::mt19937& random)
{
    const qint64 rows = db.scalar(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table)).toLongLong();
    if (rows == 0)
        return 0;
    return db
        .scalar({QStringLiteral("SELECT rowid FROM \"%1\" ORDER BY rowid LIMIT 1 OFFSET ?").arg(table),
                 {below(int(rows), random)}})
        .toLongLong();
}

// A write of the household that crashed, its journal left beside the file.
constexpr const char* UnfinishedWrite =
    "UPDATE transakcje SET wydatek = wydatek + 1.25 WHERE wydatek > 0; "
    "UPDATE transakcje SET przychod = przychod + 2.5 WHERE przychod > 0;";

// Whether an entry holds what the original held but for amounts that
// UnfinishedWrite changed as it changes them; `income` and `expense` are
// the places of its amount columns.
bool changedByTheUnfinishedWrite(const QString& table, const QVariantList& now, const QVariantList& original,
                                 qsizetype income, qsizetype expense)
{
    if (table != QLatin1String("transakcje") || now.size() != original.size())
        return false;
    bool changed = false;
    for (qsizetype column = 0; column < now.size(); ++column) {
        if (now[column] == original[column])
            continue;
        const double was = original[column].toDouble();
        const double step = column == income ? 2.5 : column == expense ? 1.25 : 0;
        if (step == 0 || was <= 0 || std::abs(now[column].toDouble() - (was + step)) > 0.001)
            return false;
        changed = true;
    }
    return changed;
}

// What the household wrote through the engine before the damage: rows it
// deleted, and amounts it gave, which the result is held against.
struct HouseholdWrites {
    std::vector<std::pair<QString, qint64>> deleted;
    struct Amount {
        QString table;
        qint64 rowid = 0;
        QString column;
        QVariant value;
    };
    std::vector<Amount> amounts;
    // A column dropped from a table: every row of it then holds the value a
    // row without the column is given.
    struct Dropped {
        QString table;
        QString column;
        QVariant value;
    };
    std::vector<Dropped> dropped;
    // Objects of the user's own: "table moje" with its rows, "view ...".
    std::vector<std::pair<QString, qint64>> usersObjects;
    // Another program's data base took the file's place.
    bool otherProgramsDataBase = false;
    // Rows every witness holds as the original held them, which come back
    // as they were where nothing else was damaged: one whose indexed value
    // was changed into another valid one, one whole on its leaf under whose
    // rowid bytes of a damaged leaf read as cells.
    std::vector<std::pair<QString, qint64>> comeBack;
    bool oneDamage = false;
    // The household's own write cut by a power cut: alone, it leaves the
    // household whole.
    bool powerCut = false;
};

// Does one damage of the kind to the file, whose undamaged household is
// `original`, drawn from `random`; what it did. What the household wrote
// goes into `writes`.
std::string damage(Damage kind, const QString& file, const QString& original, const Layout& layout,
                   std::mt19937& random, HouseholdWrites* writes)
{
    std::ostringstream done;
    const QString journal = file + QStringLiteral("-journal");
    switch (kind) {
    case Damage::LeafZeroed: {
        const QString table = anyOf(layout.householdTables, random);
        const qint64 page = anyOf(layout.trees.at(table).leaves, random);
        test::ZeroPage(file, page);
        done << layout.page(page) << " zeroed";
        break;
    }
    case Damage::TreeAboveLeavesLost: {
        // The root of a table whose tree is more than a leaf, or every page
        // of its tree above the leaves: its leaves are then found among all
        // the file's pages.
        std::vector<QString> tall;
        for (const QString& table : layout.householdTables) {
            if (layout.trees.at(table).pages.size() > layout.trees.at(table).leaves.size())
                tall.push_back(table);
        }
        if (tall.empty()) {
            done << "no table's tree has a page above its leaves";
            break;
        }
        const Tree& tree = layout.trees.at(anyOf(tall, random));
        const bool everyInterior = below(2, random);
        for (const qint64 page : tree.pages) {
            if (std::find(tree.leaves.begin(), tree.leaves.end(), page) != tree.leaves.end())
                continue;
            test::ZeroPage(file, page);
            done << layout.page(page) << " zeroed ";
            if (!everyInterior)
                break;
        }
        break;
    }
    case Damage::PageZeroed: {
        const qint64 page = anyOf(layout.treePages, random);
        test::ZeroPage(file, page);
        done << layout.page(page) << " zeroed";
        break;
    }
    case Damage::PageCopied: {
        // Half of the time a leaf of the household's rows, which fits
        // another table's layout or none.
        const qint64 from = below(2, random) ? anyOf(tableLeaves(layout, layout.householdTables), random)
                                             : anyOf(layout.treePages, random);
        qint64 to = anyOf(layout.treePages, random);
        while (to == from)
            to = anyOf(layout.treePages, random);
        test::CopyPage(file, from, to);
        done << layout.page(from) << " copied over " << layout.page(to);
        break;
    }
    case Damage::CutShort: {
        // Half of the time the last few pages cut off, else at any length;
        // whole pages or within one, down to within page 1 below the header
        // of the schema's root: the file is the program's however short.
        constexpr qint64 shortest = 100 + 12;
        const qint64 size = QFileInfo(file).size();
        if (size <= shortest) {
            done << "already cut within page 1";
            break;
        }
        const qint64 pages = size / layout.pageSize;
        const qint64 whole = below(2, random) ? std::max<qint64>(pages - 1 - below(8, random), 0)
                                              : below(int(std::max<qint64>(pages, 1)), random);
        const qint64 length = std::clamp<qint64>(
            whole * layout.pageSize + (below(2, random) ? 0 : below(int(layout.pageSize), random)), shortest, size - 1);
        test::CutFile(file, length);
        done << "cut to " << length << " bytes, of " << pages << " pages";
        break;
    }
    case Damage::CellCount: {
        const qint64 page = liveLeaf(file, tableLeaves(layout, layout.everyTable), 1, random);
        if (page == 0)
            return "no leaf left for a cell count";
        const int count = test::CellCount(file, page);
        const int changed = std::vector<int>{count - 1, count + 1, count - 2, count + 2,
                                             below(2 * count + 2, random)}[size_t(below(5, random))];
        test::SetCellCount(file, page, std::max(changed, 0));
        done << "cell count of " << layout.page(page) << " " << count << " made " << std::max(changed, 0);
        break;
    }
    case Damage::CellPointer: {
        const qint64 page = liveLeaf(file, tableLeaves(layout, layout.everyTable), 2, random);
        if (page == 0)
            return "no leaf left for a cell pointer";
        const int count = test::CellCount(file, page);
        const int cell = below(count, random);
        const int other = (cell + 1 + below(count - 1, random)) % count;
        // Into the middle of another cell, or anywhere in the page.
        const qsizetype into = test::CellOffset(file, page, other);
        const qsizetype at =
            below(3, random)
                ? into + 1 + below(int(std::max<qsizetype>(test::CellLength(file, page, other) - 1, 1)), random)
                : 8 + 2 * count + below(std::max(int(layout.pageSize) - 8 - 2 * count - 4, 1), random);
        test::SetCellPointer(file, page, cell, std::min<qsizetype>(at, layout.pageSize - 4));
        done << "pointer to cell " << cell << " of " << layout.page(page) << " made "
             << std::min<qsizetype>(at, layout.pageSize - 4);
        break;
    }
    case Damage::Rowid: {
        const qint64 page = liveLeaf(file, tableLeaves(layout, layout.everyTable), 1, random);
        if (page == 0)
            return "no leaf left for a rowid";
        const int count = test::CellCount(file, page);
        const int cell = below(count, random);
        const qint64 rowid = test::CellRowid(file, page, cell);
        // Within the bytes the rowid takes: the rowid of another cell (two
        // cells of one rowid), a near one, or the highest that fits.
        const qint64 fits = rowid < 0x80 ? 0x7f : 0x3fff;
        const qint64 changed = std::min(fits, std::vector<qint64>{
                                                  test::CellRowid(file, page, below(count, random)),
                                                  rowid + 1 + below(40, random),
                                                  fits,
                                                  qint64(below(int(fits) + 1, random)),
                                              }[size_t(below(4, random))]);
        test::SetCellRowid(file, page, cell, changed);
        done << "rowid of cell " << cell << " of " << layout.page(page) << " " << rowid << " made " << changed;
        break;
    }
    case Damage::SchemaByte: {
        const qint64 page = liveLeaf(file, layout.trees.at(QStringLiteral("sqlite_schema")).leaves, 1, random);
        if (page == 0)
            return "no leaf of the schema left for a byte";
        const int cell = below(test::CellCount(file, page), random);
        const QString object = test::CellValues(file, page, cell).value(1).toString();
        const qsizetype offset = below(int(test::CellLength(file, page, cell)), random);
        const qsizetype at = test::CellOffset(file, page, cell) + offset;
        const char old = test::PageBytes(file, page).at(at);
        // A length byte made long, a bit flipped, or any byte.
        const char changed = std::vector<char>{char(0xc9), char(old ^ (1 << below(8, random))),
                                               char(below(256, random))}[size_t(below(3, random))];
        test::OverwriteInPage(file, page, at, QByteArray(1, changed));
        done << "byte " << offset << " of the schema's cell of " << object.toStdString() << " on " << layout.page(page)
             << " " << int(quint8(old)) << " made " << int(quint8(changed));
        break;
    }
    case Damage::EntryByte: {
        qint64 rowid = 0;
        done << changeEntryByte(file, layout, random, &rowid);
        break;
    }
    case Damage::EntryByteAndItsIndexLeaves: {
        // The witnesses of the entry's content in one index gone with it.
        qint64 rowid = 0;
        done << changeEntryByte(file, layout, random, &rowid);
        // Not the description's index: it is the description's only witness.
        std::vector<QString> indexes = layout.indexesOf(QStringLiteral("transakcje"));
        std::erase(indexes, QStringLiteral("transakcje_opis"));
        const QString index = anyOf(indexes, random);
        done << ", the leaves of " << index.toStdString() << " that hold it zeroed:";
        for (const qint64 leaf : leavesHolding(file, layout, index, {rowid})) {
            test::ZeroPage(file, leaf);
            done << " " << leaf;
        }
        break;
    }
    case Damage::CountersWithRows: {
        const QString table = anyOf(layout.householdTables, random);
        const std::vector<qint64>& leaves = layout.trees.at(table).leaves;
        // The leaf of the highest rowids, which only the counter witnesses
        // where nothing else does, or any.
        const qint64 page = below(2, random) ? leaves.back() : anyOf(leaves, random);
        test::ZeroPage(file, page);
        done << layout.page(page) << " zeroed";
        for (const qint64 counter : layout.trees.at(QStringLiteral("sqlite_sequence")).pages) {
            test::ZeroPage(file, counter);
            done << ", " << layout.page(counter) << " zeroed";
        }
        break;
    }
    case Damage::IndexLeavesWithRows: {
        const auto [table, page, rowids] = indexedTableLeaf(file, layout, random);
        if (page == 0)
            return "no leaf left for an index";
        const QString index = anyOf(layout.indexesOf(table), random);
        const std::vector<qint64> witnesses = leavesHolding(file, layout, index, rowids);
        test::ZeroPage(file, page);
        done << layout.page(page) << " zeroed with the leaves of " << index.toStdString() << " that hold its rows:";
        for (const qint64 leaf : witnesses) {
            test::ZeroPage(file, leaf);
            done << " " << leaf;
        }
        // And, half of the time, the id counters and the totals kept by account.
        if (below(2, random)) {
            for (const char* tree : {"sqlite_sequence", "sumykont"}) {
                for (const qint64 other : layout.trees.at(QLatin1String(tree)).pages)
                    test::ZeroPage(file, other);
            }
            done << ", the id counters and sumykont zeroed";
        }
        break;
    }
    case Damage::CounterExtreme: {
        // Written through the engine, which reads it back as sound.
        const QString table = anyOf(layout.householdTables, random);
        const qint64 value = std::vector<qint64>{0, -1, qint64(1) << 31, qint64(1) << 40,
                                                 std::numeric_limits<qint64>::max()}[size_t(below(5, random))];
        std::unique_ptr<Database> db = Database::openExisting(file);
        if (!db || !db->execute({"UPDATE sqlite_sequence SET seq=? WHERE name=?", {value, table}}))
            return "the id counters could not be written";
        done << "the id counter of " << table.toStdString() << " set to " << value;
        break;
    }
    case Damage::CounterWithDanglingReference: {
        // Through the engine: an entry names an account or a counterparty
        // no row ever had, and that table's id counter is garbled high,
        // lowered below its rows or deleted.
        const bool account = below(2, random);
        const QString table = account ? QStringLiteral("konta") : QStringLiteral("kontrahent");
        const QString column = account ? QStringLiteral("konto") : QStringLiteral("kontrahent");
        constexpr qint64 Dangling = 99999;
        const std::pair<const char*, const char*> counters[] = {
            {"garbled high", "UPDATE sqlite_sequence SET seq=1000000000000 WHERE name=?"},
            {"lowered", "UPDATE sqlite_sequence SET seq=1 WHERE name=?"},
            {"deleted", "DELETE FROM sqlite_sequence WHERE name=?"},
        };
        const auto& [what, statement] = counters[below(3, random)];
        std::unique_ptr<Database> db = Database::openExisting(file);
        const qint64 entry = db ? anyRowid(*db, QStringLiteral("transakcje"), random) : 0;
        if (entry == 0
            || !db->execute(
                {QStringLiteral("UPDATE transakcje SET %1 = ? WHERE id = ?").arg(column), {Dangling, entry}})
            || !db->execute({QLatin1String(statement), {table}}))
            return "no dangling reference could be written";
        done << "entry " << entry << " names " << table.toStdString() << " " << Dangling << ", its id counter " << what;
        break;
    }
    case Damage::IndexEntry: {
        std::vector<qint64> leaves;
        for (const QString& table : layout.householdTables) {
            for (const QString& index : layout.indexesOf(table)) {
                const std::vector<qint64>& ofIndex = layout.trees.at(index).leaves;
                leaves.insert(leaves.end(), ofIndex.begin(), ofIndex.end());
            }
        }
        const qint64 page = liveLeaf(file, leaves, 1, random, IndexLeaf);
        if (page == 0)
            return "no leaf of an index left";
        const int cell = below(test::CellCount(file, page), random);
        const auto columns = int(test::CellValues(file, page, cell).size());
        if (columns == 0)
            return "no value of an index entry on its page";
        // The rowid, its sign half of the time, or a value of the key.
        const bool rowid = below(2, random);
        const int column = rowid || columns == 1 ? columns - 1 : below(columns - 1, random);
        const std::string changed =
            changeValueByte(file, layout, page, cell, column, random, rowid && below(2, random));
        if (changed.empty())
            return "an index entry's value of no bytes";
        done << (column == columns - 1 ? "the rowid of an index entry: " : "the key of an index entry: ") << changed;
        break;
    }
    case Damage::IndexedValueByte: {
        std::vector<QString> indexed;
        for (const QString& table : layout.householdTables) {
            if (layout.indexedColumns.count(table))
                indexed.push_back(table);
        }
        const QString table = anyOf(indexed, random);
        const qint64 page = liveLeaf(file, layout.trees.at(table).leaves, 1, random);
        if (page == 0)
            return "no leaf left for an indexed value";
        const std::set<int>& covered = layout.indexedColumns.at(table);
        const int column = *std::next(covered.begin(), below(int(covered.size()), random));
        const std::string changed =
            changeValueByte(file, layout, page, below(test::CellCount(file, page), random), column, random);
        if (changed.empty())
            return "an indexed value of no bytes";
        done << "an indexed value: " << changed;
        break;
    }
    case Damage::CategoryCode: {
        const qint64 page = liveLeaf(file, layout.trees.at(QStringLiteral("kategorie")).leaves, 1, random);
        if (page == 0)
            return "no leaf of the categories left";
        const int cell = below(test::CellCount(file, page), random);
        constexpr int Code = 1;
        const QString code = test::CellValues(file, page, cell).value(Code).toString();
        std::vector<QString> others;
        for (const QString& other : layout.categoryCodes) {
            if (other.size() == code.size() && other != code)
                others.push_back(other);
        }
        const auto [typeAt, type, at, length] = test::ValueInCell(file, page, cell, Code);
        // Another category's code of the same length, or a bit of its own flipped.
        if (!others.empty() && length == code.toUtf8().size() && below(2, random)) {
            const QString other = anyOf(others, random);
            test::OverwriteInPage(file, page, at, other.toUtf8());
            done << "category code " << code.toStdString() << " on " << layout.page(page) << " made "
                 << other.toStdString();
            break;
        }
        const std::string changed = changeValueByte(file, layout, page, cell, Code, random);
        if (changed.empty())
            return "a category code of no bytes";
        done << "a category code: " << changed;
        break;
    }
    case Damage::ForeignLeaf: {
        const QString onto = anyOf(layout.tables, random);
        const Tree& tree = layout.trees.at(onto);
        const qint64 to = tree.leaves.empty() ? tree.pages.front() : anyOf(tree.leaves, random);
        std::vector<QString> others = layout.everyTable;
        std::erase(others, onto);
        const qint64 from = anyOf(layout.trees.at(anyOf(others, random)).leaves, random);
        test::CopyPage(file, from, to);
        done << layout.page(from) << " copied over " << layout.page(to);
        break;
    }
    case Damage::SettingsPage:
    case Damage::WizardPage: {
        const qint64 page =
            layout.trees.at(kind == Damage::SettingsPage ? QStringLiteral("setup") : QStringLiteral("kreatorwtoku"))
                .pages.front();
        test::DamagePage(file, page, below(2, random) ? test::PageDamage::Zeroed : test::PageDamage::Garbled);
        done << layout.page(page) << " damaged";
        break;
    }
    case Damage::AmountValue: {
        // Through the engine, whose check finds nothing wrong with it: a
        // value no number, not finite, too large to count, below zero.
        const AmountColumn amount = anyOf(amountColumnsIn(layout), random);
        const QString table = QLatin1String(amount.table), column = QLatin1String(amount.column);
        // A value of its own first where its bytes become NaN's after.
        constexpr double Marked = 1234567.875;
        std::vector<std::pair<const char*, QVariant>> values{
            {"infinite", std::numeric_limits<double>::infinity()},
            {"minus infinite", -std::numeric_limits<double>::infinity()},
            {"1e300", 1e300},
            {"1e16", 1e16},
            {"below zero", -12.34},
            {"a text", QStringLiteral("12,50 zl")},
            {"bytes", QByteArray("\x01\x02", 2)},
            {"NaN", Marked},
        };
        // The engine reads a NaN's bytes as an empty value, which a column
        // that may be empty holds rightly: nothing but its page tells.
        if (amount.mayBeEmpty)
            values.pop_back();
        const auto& [what, value] = anyOf(values, random);
        qint64 rowid = 0;
        {
            std::unique_ptr<Database> db = Database::openExisting(file);
            rowid = db ? anyRowid(*db, table, random) : 0;
            if (rowid == 0
                || !db->execute({QStringLiteral("UPDATE \"%1\" SET \"%2\" = ? WHERE rowid = ?").arg(table, column),
                                 {value, rowid}}))
                return "no amount could be written";
        }
        if (value == QVariant(Marked)) {
            for (const qint64 leaf : layout.trees.at(table).leaves) {
                const qsizetype at = test::PageBytes(file, leaf).indexOf(storedDouble(Marked));
                if (at >= 0) {
                    test::OverwriteInPage(file, leaf, at, QByteArray::fromHex("7ff8000000000001"));
                    break;
                }
            }
        }
        done << column.toStdString() << " of " << table.toStdString() << " row " << rowid << " made " << what;
        break;
    }
    case Damage::AmountAboveABox: {
        // No damage: an amount above what an amount box takes, which an
        // older version or the sqlite3 tool wrote and the program counts.
        // The repair keeps it as it is wherever the row is saved.
        const AmountColumn amount = anyOf(amountColumnsIn(layout), random);
        const QString table = QLatin1String(amount.table), column = QLatin1String(amount.column);
        // The first above a box, amounts beyond it and up to the largest the
        // program counts, less the household's own amounts, which add to it.
        const std::vector<double> amounts{
            10000000.00, 10000000.50, 12345678.90,
            double(std::uniform_int_distribution<qint64>(qint64(1e9), qint64(LargestCountedAmount * 100) / 4)(random))
                / 100};
        const double value = anyOf(amounts, random);
        std::unique_ptr<Database> db = Database::openExisting(file);
        const qint64 rowid = db ? anyRowid(*db, table, random) : 0;
        if (rowid == 0
            || !db->execute(
                {QStringLiteral("UPDATE \"%1\" SET \"%2\" = ? WHERE rowid = ?").arg(table, column), {value, rowid}}))
            return "no amount could be written";
        writes->amounts.push_back({table, rowid, column, value});
        done << column.toStdString() << " of " << table.toStdString() << " row " << rowid << " made "
             << QString::number(value, 'f', 2).toStdString();
        break;
    }
    case Damage::AmountAtTheCountBound:
    case Damage::AmountsPastTheCountBound: {
        // No damage the engine or the triggers see: amounts the program
        // counts one by one, as the sqlite3 tool writes them, that together
        // with the household's are more than its totals hold.
        std::vector<double> values{LargestCountedAmount};
        if (kind == Damage::AmountsPastTheCountBound) {
            const qint64 bound = qint64(LargestCountedAmount * 100);
            const qint64 first = std::uniform_int_distribution<qint64>(bound / 2 + 1, bound)(random);
            values = {double(first) / 100,
                      double(std::uniform_int_distribution<qint64>(bound - first + 1, bound / 2)(random)) / 100};
        }
        std::unique_ptr<Database> db = Database::openExisting(file);
        for (const double value : values) {
            const AmountColumn amount = anyOf(amountColumnsIn(layout), random);
            const QString table = QLatin1String(amount.table), column = QLatin1String(amount.column);
            const qint64 rowid = db ? anyRowid(*db, table, random) : 0;
            if (rowid == 0
                || !db->execute({QStringLiteral("UPDATE \"%1\" SET \"%2\" = ? WHERE rowid = ?").arg(table, column),
                                 {value, rowid}}))
                return "no amount could be written";
            writes->amounts.push_back({table, rowid, column, value});
            done << (done.tellp() > 0 ? "; " : "") << column.toStdString() << " of " << table.toStdString() << " row "
                 << rowid << " made " << QString::number(value, 'f', 2).toStdString();
        }
        break;
    }
    case Damage::IndexStatementAndHeaderField: {
        // In place, so that no write of the engine's rolls a journal beside
        // the file in: the statement upper-cased keeps its length.
        std::vector<QString> indexes;
        for (const auto& [name, statement] : layout.indexStatements)
            indexes.push_back(name);
        const QString index = anyOf(indexes, random);
        const QByteArray statement = layout.indexStatements.at(index);
        const qsizetype at = test::FileBytes(file).indexOf(statement);
        if (at < 0)
            return "no statement of " + index.toStdString() + " to change";
        test::OverwriteInPage(file, at / layout.pageSize + 1, at % layout.pageSize, statement.toUpper());
        // The count of free pages beyond the file, or the largest root page
        // of auto-vacuum, which the program's files do not use, made a page
        // of the file or any number.
        const bool freePages = below(2, random);
        const quint32 value = freePages          ? quint32(layout.pageCount + 1 + below(1000, random))
                              : below(2, random) ? quint32(2 + below(int(layout.pageCount) - 1, random))
                                                 : quint32(std::uniform_int_distribution<quint32>(1)(random));
        QByteArray field(4, '\0');
        for (int i = 0; i < 4; ++i)
            field[i] = char(value >> (24 - 8 * i));
        test::OverwriteInPage(file, 1, freePages ? 36 : 52, field);
        done << "statement of " << index.toStdString() << " upper-cased, header bytes " << (freePages ? 36 : 52)
             << " made " << value;
        break;
    }
    case Damage::KeptTotalsByte: {
        std::vector<qint64> leaves;
        for (const auto& [name, tree] : layout.trees) {
            if (!tree.index && name.startsWith(QLatin1String("sumy")))
                leaves.insert(leaves.end(), tree.leaves.begin(), tree.leaves.end());
        }
        const qint64 page = liveLeaf(file, leaves, 1, random);
        if (page == 0)
            return "no leaf of the kept totals left";
        const int cell = below(test::CellCount(file, page), random);
        const int columns = int(test::CellValues(file, page, cell).size());
        if (columns == 0)
            return "a kept total of no values";
        const std::string changed = changeValueByte(file, layout, page, cell, below(columns, random), random);
        if (changed.empty())
            return "a kept total's value of no bytes";
        done << "a kept total: " << changed;
        break;
    }
    case Damage::SchemaRootsExchanged: {
        // Two tables, each with rows half of the time, trade their roots in the schema.
        const std::vector<QString>& from = below(2, random) ? layout.everyTable : layout.tables;
        const QString a = anyOf(from, random);
        QString b = anyOf(layout.tables, random);
        while (b == a)
            b = anyOf(layout.tables, random);
        std::unique_ptr<Database> db = Database::openExisting(file);
        // Both roots read first: a subquery of the update would read the
        // row it changed before.
        const auto rootOf = [&](const QString& table) {
            return db->scalar({"SELECT rootpage FROM sqlite_schema WHERE name = ?", {table}}).toLongLong();
        };
        if (!db
            || !db->executeScript(QStringLiteral("PRAGMA writable_schema=ON; "
                                                 "UPDATE sqlite_schema SET rootpage = CASE name "
                                                 "WHEN '%1' THEN %4 ELSE %3 END "
                                                 "WHERE name IN ('%1', '%2'); PRAGMA writable_schema=OFF;")
                                      .arg(a, b)
                                      .arg(rootOf(a))
                                      .arg(rootOf(b))))
            return "the schema's roots could not be exchanged";
        done << "the roots of " << a.toStdString() << " and " << b.toStdString() << " exchanged in the schema";
        break;
    }
    case Damage::IndexGivenAnothersTree: {
        // An index of the household's tables is given the root of another
        // index, of its own table or another, of its layout or another.
        std::vector<QString> indexes;
        for (const auto& [name, tree] : layout.trees) {
            if (tree.index && !name.startsWith(QLatin1String("sqlite_")) && !tree.leaves.empty())
                indexes.push_back(name);
        }
        const QString index = anyOf(indexes, random);
        QString other = anyOf(indexes, random);
        while (other == index)
            other = anyOf(indexes, random);
        std::unique_ptr<Database> db = Database::openExisting(file);
        if (!db
            || !db->executeScript(QStringLiteral("PRAGMA writable_schema=ON; "
                                                 "UPDATE sqlite_schema SET rootpage = %2 WHERE name = '%1'; "
                                                 "PRAGMA writable_schema=OFF;")
                                      .arg(index)
                                      .arg(layout.trees.at(other).pages.front())))
            return "the index's root could not be changed";
        done << "the root of " << index.toStdString() << " made that of " << other.toStdString() << " in the schema";
        break;
    }
    case Damage::VersionRows: {
        // Through the engine: the schema-version rows two, or of another
        // version (a row deleted comes back anew, with an access verifier
        // of its own: FileForWhatItIsTest holds it).
        static const std::vector<std::pair<const char*, const char*>> changes{
            {"repeated", "INSERT INTO wersjabazy SELECT * FROM wersjabazy"},
            {"of version 2", "UPDATE wersjabazy SET wersja = 2"}};
        const auto& [what, statement] = anyOf(changes, random);
        std::unique_ptr<Database> db = Database::openExisting(file);
        if (!db || !db->execute(statement))
            return "the version row could not be changed";
        done << "the version row " << what;
        break;
    }
    case Damage::AccountNoId: {
        // Through the engine: a row's account a value no id can be.
        static const std::vector<std::pair<const char*, const char*>> columns{{"transakcje", "konto"},
                                                                              {"zaplanowane", "konto"},
                                                                              {"wewnetrzne", "zkonta"},
                                                                              {"wewnetrzne", "nakonto"},
                                                                              {"zaplanowanewewnetrzne", "zkonta"}};
        const auto& [table, column] = anyOf(columns, random);
        const int value = below(2, random) ? 0 : -3;
        std::unique_ptr<Database> db = Database::openExisting(file);
        const qint64 rowid = db ? anyRowid(*db, QLatin1String(table), random) : 0;
        if (rowid == 0
            || !db->execute({QStringLiteral("UPDATE \"%1\" SET \"%2\" = ? WHERE rowid = ?")
                                 .arg(QLatin1String(table), QLatin1String(column)),
                             {value, rowid}}))
            return "no account could be written";
        done << column << " of " << table << " row " << rowid << " made " << value;
        break;
    }
    case Damage::DateNoDate: {
        // Through the engine, which takes any text: a date that is no date
        // in an entry, a transfer or a planned one.
        static const std::vector<const char*> tables{"transakcje", "zaplanowane", "wewnetrzne",
                                                     "zaplanowanewewnetrzne"};
        static const std::vector<const char*> dates{"wczoraj", "2024-13-45", "2024-02-30", "15.06.2024", ""};
        const QString table = QLatin1String(anyOf(tables, random));
        const char* date = anyOf(dates, random);
        std::unique_ptr<Database> db = Database::openExisting(file);
        const qint64 rowid = db ? anyRowid(*db, table, random) : 0;
        if (rowid == 0
            || !db->execute({QStringLiteral("UPDATE \"%1\" SET data = ? WHERE rowid = ?").arg(table),
                             {QString::fromUtf8(date), rowid}}))
            return "no date could be written";
        done << "the date of " << table.toStdString() << " row " << rowid << " made '" << date << "'";
        break;
    }
    case Damage::TextNoUtf8: {
        // On the page: one byte of a date (of an entry, a transfer or a
        // planned one) or of a description (of an entry or a transfer,
        // which an index holds: a planned one's description no witness
        // holds, and the file keeps such bytes as they are) made one that
        // is no UTF-8, its top bit flipped.
        struct Text {
            const char* table;
            int column;  // from 0
        };
        static const std::vector<Text> textColumns{{"transakcje", 1}, {"zaplanowane", 1},
                                                   {"wewnetrzne", 1}, {"zaplanowanewewnetrzne", 1},
                                                   {"transakcje", 5}, {"wewnetrzne", 3}};
        const Text text = anyOf(textColumns, random);
        const qint64 page = liveLeaf(file, layout.trees.at(QLatin1String(text.table)).leaves, 1, random);
        if (page == 0)
            return "no leaf left for a text";
        const int cell = below(test::CellCount(file, page), random);
        const auto [typeAt, type, at, length] = test::ValueInCell(file, page, cell, text.column);
        if (length == 0)
            return "a text of no bytes";
        const qsizetype offset = below(int(length), random);
        const char old = test::PageBytes(file, page).at(at + offset);
        test::OverwriteInPage(file, page, at + offset, QByteArray(1, char(old ^ 0x80)));
        done << "byte " << offset << " of column " << text.column << " of cell " << cell << " of " << layout.page(page)
             << " " << int(quint8(old)) << " made " << int(quint8(old ^ 0x80));
        break;
    }
    case Damage::TextOverflowEndZeroed: {
        // A counterparty's address or description made long enough through
        // the engine to run on over pages of overflow, then the chain's last
        // page zeroed: the chain stays whole (that page's number of a next
        // page is 0 anyway), and the end of the record reads as zero bytes.
        static const std::vector<const char*> columns{"adres", "opis"};
        const char* column = anyOf(columns, random);
        const int words = 300 + below(900, random);
        const QString counterparties = QStringLiteral("kontrahent");
        std::unique_ptr<Database> db = Database::openExisting(file);
        const qint64 rowid = db ? anyRowid(*db, counterparties, random) : 0;
        if (rowid == 0
            || !db->execute({QStringLiteral("UPDATE kontrahent SET %1 = (WITH RECURSIVE w(n) AS (SELECT 1 UNION ALL "
                                            "SELECT n + 1 FROM w WHERE n < ?) SELECT group_concat('street', ' ') "
                                            "FROM w) WHERE rowid = ?")
                                 .arg(QLatin1String(column)),
                             {words, rowid}}))
            return "no long text could be written";
        db.reset();
        for (const qint64 leaf : test::TreePages(file, counterparties, QStringLiteral("leaf"))) {
            for (int cell = 0; cell < test::CellCount(file, leaf); ++cell) {
                if (test::CellRowid(file, leaf, cell) != rowid)
                    continue;
                // The first page of overflow is named at the cell's end; each names the next.
                const qsizetype end = test::CellOffset(file, leaf, cell) + test::CellLength(file, leaf, cell);
                qint64 last = test::PageNumberInPage(file, leaf, end - 4);
                while (const qint64 next = test::PageNumberInPage(file, last, 0))
                    last = next;
                test::ZeroPage(file, last);
                done << "column " << column << " of counterparty " << rowid << " made " << words
                     << " words long, the last page of its overflow (page " << last << ") zeroed";
                return done.str();
            }
        }
        return "the counterparty's cell was not found";
    }
    case Damage::DeletedRowidRecord: {
        // A row deleted through the engine (its index entries and kept
        // totals with it), then its leaf put back as it was: its record
        // stands there again, which no other witness holds.
        static const std::vector<QString> deletable{
            QStringLiteral("transakcje"), QStringLiteral("wewnetrzne"), QStringLiteral("zaplanowane"),
            QStringLiteral("zaplanowanewewnetrzne"), QStringLiteral("szablony")};
        const QString table = anyOf(deletable, random);
        const qint64 page = liveLeaf(file, layout.trees.at(table).leaves, 3, random);
        if (page == 0)
            return "no leaf left for a deleted row";
        const QByteArray before = test::PageBytes(file, page);
        const qint64 rowid = test::CellRowid(file, page, below(test::CellCount(file, page), random));
        {
            std::unique_ptr<Database> db = Database::openExisting(file);
            if (!db || !db->execute({QStringLiteral("DELETE FROM \"%1\" WHERE rowid = ?").arg(table), {rowid}}))
                return "the row could not be deleted";
        }
        test::OverwriteInPage(file, page, 0, before);
        writes->deleted.push_back({table, rowid});
        done << table.toStdString() << " row " << rowid << " deleted, its record put back on " << layout.page(page);
        break;
    }
    case Damage::JournalForeign: {
        // Another household's unfinished write beside the file: a copy of
        // the undamaged one (a write on a damaged page would fail) with a
        // third of its entries gone, made smaller.
        QTemporaryDir other;
        const QString copy = other.filePath(QStringLiteral("other.fns"));
        if (!other.isValid() || !QFile::copy(original, copy))
            return "no other household could be made";
        {
            std::unique_ptr<Database> db = Database::openExisting(copy);
            if (!db || !db->executeScript("DELETE FROM transakcje WHERE id % 3 = 0; VACUUM;"))
                return "no other household could be made";
        }
        test::CrashWrite(copy, QLatin1String(UnfinishedWrite));
        QFile::remove(journal);
        if (!QFile::copy(copy + QStringLiteral("-journal"), journal))
            return "the other household's journal could not be put beside the file";
        done << "another household's journal put beside the file";
        break;
    }
    case Damage::JournalPageNumber: {
        // The household's own unfinished write, a record's page number
        // garbled beyond the file (its checksum, of the image only, holds).
        test::CrashWrite(file, QLatin1String(UnfinishedWrite));
        const quint32 page = quint32(QFileInfo(file).size() / 1024 + 1 + below(1 << 20, random));
        test::SetJournalRecordPage(file, page);
        done << "a record of an unfinished write's journal given page number " << page;
        break;
    }
    case Damage::JournalStaleWithPageOne:
    case Damage::JournalStaleWithoutPageOne: {
        // An old copy of the household's own journal, taken while a write
        // was under way and put back after it was committed: the write
        // changes descriptions and changes them back, so that the rows are
        // the original's while their pages are not. Made longer, they grow
        // the tree (page 1 is journaled) and the write is the only commit;
        // changed in place, later commits follow it.
        const bool pageOne = kind == Damage::JournalStaleWithPageOne;
        const QString changed =
            pageOne ? QStringLiteral("opis || printf('%.200c', 'z')") : QStringLiteral("replace(opis, 'e', char(1))");
        const QString back = pageOne ? QStringLiteral("substr(opis, 1, length(opis) - 200)")
                                     : QStringLiteral("replace(opis, char(1), 'e')");
        QStringList later;
        for (int commits = pageOne ? 0 : 1 + below(10, random); commits > 0; --commits)
            later << QStringLiteral("UPDATE kreatorwtoku SET rozpoczety = rozpoczety;");
        test::PutBackStaleJournal(file, QStringLiteral("UPDATE transakcje SET opis = %1;").arg(changed),
                                  QStringLiteral("UPDATE transakcje SET opis = %1").arg(back), later);
        if (!QFileInfo::exists(journal))
            return "no old journal could be put back";
        done << "an old copy of the household's journal put back, " << later.size() << " commits later, page 1 "
             << (ReadRollbackJournal(file).image(1).isEmpty() ? "not in it" : "in it");
        break;
    }
    case Damage::CounterZeroCellCountHigh: {
        // The counterparties' id counter set to 0 through the engine, then
        // the count of cells of one leaf of theirs, or of every one (the one
        // leaf of a smaller household), made two too high.
        {
            std::unique_ptr<Database> db = Database::openExisting(file);
            if (!db || !db->execute("UPDATE sqlite_sequence SET seq = 0 WHERE name = 'kontrahent'"))
                return "the counterparties' id counter could not be written";
        }
        const std::vector<qint64>& leaves = layout.trees.at(QStringLiteral("kontrahent")).leaves;
        const std::vector<qint64> raised = below(2, random) ? leaves : std::vector<qint64>{anyOf(leaves, random)};
        done << "the counterparties' id counter set to 0, the cell count made two too high of";
        for (const qint64 leaf : raised) {
            test::SetCellCount(file, leaf, test::CellCount(file, leaf) + 2);
            done << " " << layout.page(leaf);
        }
        break;
    }
    case Damage::NameDaysLeafOverOneRowTable: {
        // A leaf of the shipped name days over the version row's page half
        // of the time (a name day of the 1st reads as a version row whose
        // verifier is the month), else over the page of another table of
        // one row or a few.
        static const std::vector<const char*> others{"setup", "pytania", "kreatorwtoku", "sqlite_sequence"};
        const QString onto = QLatin1String(below(2, random) ? "wersjabazy" : anyOf(others, random));
        const qint64 from = anyOf(layout.trees.at(QStringLiteral("imieniny")).leaves, random);
        const qint64 to = layout.trees.at(onto).pages.front();
        test::CopyPage(file, from, to);
        done << layout.page(from) << " copied over " << layout.page(to);
        break;
    }
    case Damage::EntriesLeafOverAccounts:
    case Damage::PlannedLeafOverAccounts: {
        // The entries and the planned entries share a layout.
        const QString copied =
            kind == Damage::EntriesLeafOverAccounts ? QStringLiteral("transakcje") : QStringLiteral("zaplanowane");
        const qint64 from = anyOf(layout.trees.at(copied).leaves, random);
        const Tree& accounts = layout.trees.at(QStringLiteral("konta"));
        const qint64 to = accounts.leaves.empty() ? accounts.pages.front() : anyOf(accounts.leaves, random);
        test::CopyPage(file, from, to);
        done << layout.page(from) << " copied over " << layout.page(to);
        break;
    }
    case Damage::IndexStatementCase: {
        // The statement's length stays, and with it every page of the file.
        std::unique_ptr<Database> db = Database::openExisting(file);
        std::vector<QString> indexes;
        for (Recordset rs = db ? db->query("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL")
                               : Recordset();
             !rs.isEof(); rs.moveNext())
            indexes.push_back(rs.string(0));
        if (indexes.empty())
            return "no index's statement to put in capitals";
        const QString index = anyOf(indexes, random);
        if (!db->execute("PRAGMA writable_schema=ON")
            || !db->execute({"UPDATE sqlite_master SET sql = upper(sql) WHERE type = 'index' AND name = ?", {index}}))
            return "the index's statement could not be changed";
        done << "the statement of " << index.toStdString() << " put in capitals";
        break;
    }
    case Damage::Utf16Copy:
        test::CopyInUtf16(file);
        done << "the file copied into one that keeps its texts in UTF-16";
        break;
    case Damage::ColumnDropped: {
        // Through the engine (ALTER TABLE), which rewrites the table's rows
        // without it: a column with a default of one of the household's
        // tables, one that no index or trigger holds (the engine drops no
        // other).
        const QString table = anyOf(layout.householdTables, random);
        std::unique_ptr<Database> db = Database::openExisting(file);
        if (!db)
            return "the file could not be opened to drop a column";
        std::vector<std::pair<QString, QString>> columns;  // with their defaults, as declared
        for (Recordset rs = db->query({"SELECT name, dflt_value FROM pragma_table_info(?) "
                                       "WHERE dflt_value IS NOT NULL AND pk = 0",
                                       {table}});
             !rs.isEof(); rs.moveNext())
            columns.emplace_back(rs.value(0).toString(), rs.value(1).toString());
        std::shuffle(columns.begin(), columns.end(), random);
        for (const auto& [column, declared] : columns) {
            const QVariant value = db->scalar(QStringLiteral("SELECT ") + declared);
            if (db->execute(QStringLiteral("ALTER TABLE \"%1\" DROP COLUMN \"%2\"").arg(table, column))) {
                writes->dropped.push_back({table, column, value});
                done << "the column " << column.toStdString() << " dropped from " << table.toStdString();
                return done.str();
            }
        }
        return "no column of " + table.toStdString() + " could be dropped";
    }
    case Damage::UsersTable: {
        // Through the engine: a table of the user's own of 1 to 12 columns,
        // texts and numbers, with 0 to 50 rows.
        const int columns = 1 + below(12, random), rows = below(51, random);
        QStringList declared, values;
        for (int i = 0; i < columns; ++i) {
            declared << QStringLiteral("c%1 %2").arg(i).arg(i % 2 ? QStringLiteral("INTEGER") : QStringLiteral("TEXT"));
            values << (i % 2 ? QStringLiteral("i * %1").arg(i) : QStringLiteral("'row ' || i"));
        }
        std::unique_ptr<Database> db = Database::openExisting(file);
        if (!db || !db->execute(QStringLiteral("CREATE TABLE moje (%1)").arg(declared.join(QStringLiteral(", "))))
            || !db->execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                                           "%1) INSERT INTO moje SELECT %2 FROM n WHERE i <= %1")
                                .arg(rows)
                                .arg(values.join(QStringLiteral(", ")))))
            return "the table of the user's own could not be made";
        writes->usersObjects.push_back({QStringLiteral("table moje"), rows});
        done << "a table of the user's own of " << columns << " columns and " << rows << " rows";
        break;
    }
    case Damage::UsersView:
    case Damage::UsersTrigger:
    case Damage::UsersIndex: {
        // Through the engine: an object of the user's own on a table of the
        // household's.
        const QString table = anyOf(layout.householdTables, random);
        const QString object = kind == Damage::UsersView      ? QStringLiteral("view moj_widok")
                               : kind == Damage::UsersTrigger ? QStringLiteral("trigger moj_wyzwalacz")
                                                              : QStringLiteral("index moj_indeks");
        const QString statement =
            kind == Damage::UsersView ? QStringLiteral("CREATE VIEW moj_widok AS SELECT * FROM \"%1\"")
            : kind == Damage::UsersTrigger
                ? QStringLiteral("CREATE TRIGGER moj_wyzwalacz AFTER DELETE ON \"%1\" BEGIN SELECT 1; END")
                : QStringLiteral("CREATE INDEX moj_indeks ON \"%1\" (\"%2\")");
        std::unique_ptr<Database> db = Database::openExisting(file);
        const QString column =
            db ? db->scalar({"SELECT name FROM pragma_table_info(?) WHERE pk = 0 LIMIT 1", {table}}).toString()
               : QString();
        const QString made = kind == Damage::UsersIndex ? statement.arg(table, column) : statement.arg(table);
        if (!db || !db->execute(made))
            return "the object of the user's own could not be made";
        writes->usersObjects.push_back({object, 0});
        done << "a " << object.toStdString() << " of the user's own on " << table.toStdString();
        break;
    }
    case Damage::OtherProgramsDataBase: {
        // Another program's data base written over the file.
        QFile::remove(file);
        std::unique_ptr<Database> db = Database::create(file);
        const int rows = 1 + below(500, random);
        if (!db || !db->execute("CREATE TABLE notes (id INTEGER PRIMARY KEY, title TEXT, body TEXT)")
            || !db->execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                                           "%1) INSERT INTO notes (title, body) SELECT 'Note ' || i, 'Call the bank' "
                                           "FROM n")
                                .arg(rows)))
            return "another program's data base could not be written";
        writes->otherProgramsDataBase = true;
        done << "another program's data base of " << rows << " notes in the file's place";
        break;
    }
    case Damage::CounterZeroLeafZeroed: {
        // A table of one leaf: its id counter set to 0 through the engine,
        // then that leaf zeroed. The counter would say no row was ever
        // given; the rows naming the table and its indexes say otherwise.
        std::vector<QString> oneLeaf;
        for (const QString& table : layout.householdTables) {
            if (layout.trees.at(table).leaves.size() == 1)
                oneLeaf.push_back(table);
        }
        if (oneLeaf.empty())
            return "no table of one leaf";
        const QString table = anyOf(oneLeaf, random);
        {
            std::unique_ptr<Database> db = Database::openExisting(file);
            if (!db || !db->execute({"UPDATE sqlite_sequence SET seq = 0 WHERE name = ?", {table}}))
                return "the id counter could not be written";
        }
        const qint64 leaf = layout.trees.at(table).leaves.front();
        test::ZeroPage(file, leaf);
        done << "the id counter of " << table.toStdString() << " set to 0, its only leaf " << layout.page(leaf)
             << " zeroed";
        break;
    }
    case Damage::JournalPageOneChanged: {
        // The household's own unfinished delete, whose journal holds page 1
        // (the free pages are counted there), then page 1 changed as a hand
        // or a torn write changes it: a field of its header, every bit of it
        // flipped (the number the size is valid for, the library's version,
        // the change counter, the free-list count, the application id), or
        // its second half zeroed.
        const int kept = 50 + below(300, random);
        test::CrashWrite(file, QStringLiteral("DELETE FROM transakcje WHERE id > %1;").arg(kept));
        if (ReadRollbackJournal(file).image(1).isEmpty())
            return "no unfinished delete with page 1 in its journal could be left";
        done << "an unfinished delete of the entries above " << kept << " beside page 1 with ";
        static const std::vector<std::pair<qint64, const char*>> fields{{92, "the number its size is valid for"},
                                                                        {96, "the library's version"},
                                                                        {24, "the change counter"},
                                                                        {36, "the free-list count"},
                                                                        {68, "the application id"}};
        if (below(int(fields.size()) + 1, random) == 0) {
            test::ZeroSecondHalfOfPageOne(file);
            done << "its second half zeroed";
            break;
        }
        const auto& [at, field] = anyOf(fields, random);
        test::FlipFourBytes(file, at);
        done << field << " changed";
        break;
    }
    case Damage::InteriorCellCount: {
        // The tree still reads whole, without the children of the cells
        // past the count, whose leaves no tree reaches then.
        std::vector<qint64> interior;
        for (const QString& table : layout.everyTable) {
            const Tree& tree = layout.trees.at(table);
            std::copy_if(tree.pages.begin(), tree.pages.end(), std::back_inserter(interior), [&](qint64 page) {
                return std::find(tree.leaves.begin(), tree.leaves.end(), page) == tree.leaves.end();
            });
        }
        const qint64 page = liveLeaf(file, interior, 1, random, TableInterior);
        if (page == 0)
            return "no interior page of a table left for a cell count";
        const int count = test::CellCount(file, page);
        const int changed =
            std::max(std::vector<int>{count - 1, count - 2, below(count, random)}[size_t(below(3, random))], 0);
        test::SetCellCount(file, page, changed);
        done << "cell count of interior " << layout.page(page) << " " << count << " made " << changed;
        break;
    }
    case Damage::ValueFlippedValid: {
        // A value of an entry or a transfer that its indexes carry, made on
        // its leaf another value the program takes, stored in as many bytes:
        // another date's year, account, counterparty or category code of the
        // kind, or an amount's last bits. The kept totals still hold the original.
        const QString table = below(2, random) ? QStringLiteral("transakcje") : QStringLiteral("wewnetrzne");
        const bool entries = table == QLatin1String("transakcje");
        const qint64 page = liveLeaf(file, layout.trees.at(table).leaves, 1, random);
        if (page == 0)
            return "no leaf left for a value flipped";
        const int cell = below(test::CellCount(file, page), random);
        const QVariantList values = test::CellValues(file, page, cell);
        std::unique_ptr<Database> db = Database::openExisting(original);
        if (!db)
            return "the original does not open";
        // The columns, from 0: a date; an entry's income, expense, category
        // code, account and counterparty; a transfer's amount and accounts.
        const std::vector<int> columns = entries ? std::vector<int>{1, 3, 4, 6, 7, 8} : std::vector<int>{1, 2, 4, 5};
        const int column = anyOf(columns, random);
        const test::StoredValue stored = test::ValueInCell(file, page, cell, column);
        const QVariant value = values.value(column);
        QByteArray bytes;
        if (column == 1) {
            const QDate date = QDate::fromString(value.toString(), Qt::ISODate);
            bytes = date.addYears(date.month() == 2 && date.day() == 29 ? 4 : 1).toString(Qt::ISODate).toUtf8();
        } else if (stored.type == 7) {
            // A bit of the amount's last digits: the same cents.
            bytes = storedDouble(std::bit_cast<double>(std::bit_cast<quint64>(value.toDouble()) ^ (quint64(1) << 14)));
        } else if (column == 6) {
            Recordset rs =
                db->query({"SELECT identyfikator FROM kategorie WHERE rodzaj = ? AND identyfikator <> ? "
                           "AND length(CAST(identyfikator AS BLOB)) = ? ORDER BY random() LIMIT 1",
                           {values.value(2), value, stored.length}});
            if (!rs.isEof())
                bytes = rs.value(0).toString().toUtf8();
        } else if (stored.type == 1 && (entries ? column >= 7 : column >= 4)) {
            // An id of one byte: another row's of the table named, not the transfer's other account.
            const QString named = entries && column == 8 ? QStringLiteral("kontrahent") : QStringLiteral("konta");
            const QVariant otherAccount = entries ? QVariant(0) : values.value(column == 4 ? 5 : 4);
            Recordset rs =
                db->query({QStringLiteral("SELECT id FROM %1 WHERE id BETWEEN 2 AND 127 AND id NOT IN (?, ?) "
                                          "ORDER BY random() LIMIT 1")
                               .arg(named),
                           {value, otherAccount}});
            if (!rs.isEof())
                bytes = QByteArray(1, char(rs.value(0).toLongLong()));
        }
        if (bytes.isEmpty() || bytes.size() != stored.length)
            return "no value of " + table.toStdString() + " could be flipped into another";
        test::OverwriteInPage(file, page, stored.at, bytes);
        const qint64 rowid = test::CellRowid(file, page, cell);
        writes->comeBack.emplace_back(table, rowid);
        done << "column " << column << " of " << table.toStdString() << " row " << rowid << " on " << layout.page(page)
             << " made another valid value";
        break;
    }
    case Damage::LeafHeaderLost: {
        const auto [table, page, rowids] = indexedTableLeaf(file, layout, random);
        if (page == 0)
            return "no leaf left for a header";
        const int count = test::CellCount(file, page);
        // Bytes left over before the cells: records of no column, or of one
        // small integer, under the rowid of a row on another leaf.
        std::vector<qint64> others = layout.trees.at(table).leaves;
        std::erase(others, page);
        const qint64 other = liveLeaf(file, others, 1, random);
        const qint64 rowid = other == 0 ? 0 : test::CellRowid(file, other, below(test::CellCount(file, other), random));
        const QByteArray bytes = test::PageBytes(file, page);
        const int unusedFrom = 8 + 2 * count;
        const int cellsFrom = (quint8(bytes[5]) << 8) | quint8(bytes[6]);
        const QByteArray record = QByteArray::fromHex(below(2, random) ? "01" : "020105");
        QByteArray cell;
        if (rowid > 0 && rowid < 0x4000) {
            cell = QByteArray(1, char(record.size()))
                   + (rowid < 0x80 ? QByteArray(1, char(rowid))
                                   : QByteArray{char(0x80 | (rowid >> 7)), char(rowid & 0x7f)})
                   + record;
            cell = cell.leftJustified(4, '\0');
        }
        const int copies =
            cell.isEmpty() ? 0 : std::min(1 + below(6, random), (cellsFrom - unusedFrom) / int(cell.size()));
        if (copies > 0) {
            test::OverwriteInPage(file, page, cellsFrom - copies * cell.size(), cell.repeated(copies));
            writes->comeBack.emplace_back(table, rowid);
        }
        test::OverwriteInPage(file, page, 0, QByteArray(unusedFrom, '\0'));
        done << "header and cell pointers of " << layout.page(page) << " zeroed, " << std::max(copies, 0)
             << " cells of record " << record.toHex().toStdString() << " under rowid " << rowid << " left over";
        if (below(2, random)) {
            const QString index = anyOf(layout.indexesOf(table), random);
            done << ", the leaves of " << index.toStdString() << " that hold its rows zeroed:";
            for (const qint64 leaf : leavesHolding(file, layout, index, rowids)) {
                test::ZeroPage(file, leaf);
                done << " " << leaf;
            }
        }
        break;
    }
    case Damage::JournalCut:
    case Damage::JournalHeader: {
        // The household's own unfinished write, its journal damaged.
        test::CrashWrite(file, QLatin1String(UnfinishedWrite));
        const qint64 size = QFileInfo(journal).size();
        if (size <= 28)
            return "no unfinished write could be left";
        if (kind == Damage::JournalCut) {
            const qint64 kept = size * (20 + below(70, random)) / 100;
            test::CutFile(journal, kept);
            done << "an unfinished write's journal cut to " << kept << " of " << size << " bytes";
        } else {
            const qsizetype at = below(28, random);
            const char old = test::FileBytes(journal).at(at);
            test::OverwriteInFile(journal, at, QByteArray(1, changedByte(old, random)));
            done << "byte " << at << " of an unfinished write's journal header changed";
        }
        break;
    }
    case Damage::PowerCut: {
        // The household's own unfinished write, its writes and syncs
        // recorded, and one state a power cut leaves of them drawn.
        const QString folder = QFileInfo(file).absolutePath();
        test::FolderFiles initial;
        std::vector<test::FileOperation> operations;
        {
            test::PowerCutRecorder recorder(folder);
            std::unique_ptr<Database> db = Database::openExisting(file);
            if (!db
                || !db->executeScript(QStringLiteral("PRAGMA cache_size=5; BEGIN; ") + QLatin1String(UnfinishedWrite)))
                return "no unfinished write could be made";
            initial = recorder.initial();
            operations = recorder.operations();
        }
        const test::PowerCutState cut = test::DrawPowerCut(initial, operations, random());
        if (!test::PutDatabaseFiles(folder, test::PowerCutFiles(initial, operations, cut)))
            return "the power cut's state could not be put in place";
        writes->powerCut = true;
        done << "an unfinished write cut by a power cut " << cut.how.toStdString();
        break;
    }
    }
    return done.str();
}

bool isJournal(Damage kind) { return damageStage(kind) == 2; }

// Whether two damages can be done to one file: one journal at most (a
// second write would roll the first one in), no write of the household's
// own after a deleted row's leaf was put back (the leaf may no longer fit
// its tree, and the write fails), an index was given another's tree (the
// write changes entries the engine then cannot find), amounts lie at the
// bound the triggers hold (the write adds to them, and the triggers refuse
// it) or the roots of two tables were exchanged (the write goes through the
// other table's trees, which the engine may find malformed); and nothing
// with a copy in UTF-16, whose pages are not where the original's lie.
bool together(Damage a, Damage b)
{
    const auto ownWrite = [](Damage kind) { return isJournal(kind) && kind != Damage::JournalForeign; };
    const auto beforeNoWrite = [&](Damage one, Damage other) {
        return (one == Damage::DeletedRowidRecord || one == Damage::IndexGivenAnothersTree
                || one == Damage::AmountAtTheCountBound || one == Damage::AmountsPastTheCountBound
                || one == Damage::SchemaRootsExchanged || one == Damage::IndexStatementAndHeaderField)
               && ownWrite(other);
    };
    // Another program's data base takes the place of every other damage;
    // an object of the user's own is made once.
    const auto usersObject = [](Damage kind) {
        return kind == Damage::UsersTable || kind == Damage::UsersView || kind == Damage::UsersTrigger
               || kind == Damage::UsersIndex;
    };
    return a != Damage::OtherProgramsDataBase && b != Damage::OtherProgramsDataBase && !(a == b && usersObject(a))
           && !(isJournal(a) && isJournal(b)) && !beforeNoWrite(a, b) && !beforeNoWrite(b, a) && a != Damage::Utf16Copy
           && b != Damage::Utf16Copy;
}

// Whether the kinds ("A" or "A+B") change what Brivna's start judges of the
// schema's statements or of the texts' encoding, or leave the schema's
// leaves cut off: it is asked of every such result, not only of every so
// many.
bool startJudges(const std::string& kinds)
{
    for (const Damage kind :
         {Damage::IndexStatementCase, Damage::Utf16Copy, Damage::IndexStatementAndHeaderField, Damage::CutShort}) {
        if (kinds.find(DamageNames[int(kind)]) != std::string::npos)
            return true;
    }
    return false;
}

// The references kept rows make that resolve to no row of the result: an
// account, a category of a kind and code, a counterparty (none is 0 or an
// empty code).
const char* const UnresolvedReferences =
    "SELECT 'transakcje', id FROM transakcje WHERE konto <> 0 AND konto NOT IN (SELECT id FROM konta) "
    "OR kontrahent <> 0 AND kontrahent NOT IN (SELECT id FROM kontrahent) "
    "OR kategoria <> '' AND NOT EXISTS (SELECT 1 FROM kategorie c "
    "  WHERE c.rodzaj = transakcje.rodzaj AND c.identyfikator = transakcje.kategoria) "
    "UNION ALL SELECT 'zaplanowane', id FROM zaplanowane WHERE konto <> 0 AND konto NOT IN (SELECT id FROM konta) "
    "OR kontrahent <> 0 AND kontrahent NOT IN (SELECT id FROM kontrahent) "
    "OR kategoria <> '' AND NOT EXISTS (SELECT 1 FROM kategorie c "
    "  WHERE c.rodzaj = zaplanowane.rodzaj AND c.identyfikator = zaplanowane.kategoria) "
    "UNION ALL SELECT 'szablony', id FROM szablony WHERE konto <> 0 AND konto NOT IN (SELECT id FROM konta) "
    "OR kontrahent <> 0 AND kontrahent NOT IN (SELECT id FROM kontrahent) "
    "OR kategoria <> '' AND NOT EXISTS (SELECT 1 FROM kategorie c "
    "  WHERE c.rodzaj = szablony.rodzaj AND c.identyfikator = szablony.kategoria) "
    "UNION ALL SELECT 'wewnetrzne', id FROM wewnetrzne "
    "WHERE zkonta NOT IN (SELECT id FROM konta) OR nakonto NOT IN (SELECT id FROM konta) "
    "UNION ALL SELECT 'zaplanowanewewnetrzne', id FROM zaplanowanewewnetrzne "
    "WHERE zkonta NOT IN (SELECT id FROM konta) OR nakonto NOT IN (SELECT id FROM konta) "
    "UNION ALL SELECT 'szablonywewnetrzne', id FROM szablonywewnetrzne "
    "WHERE zkonta <> 0 AND zkonta NOT IN (SELECT id FROM konta) OR nakonto <> 0 AND nakonto NOT IN (SELECT id FROM "
    "konta)";

// What the seeds of a kind (or a pair of kinds) of damage gave.
struct KindFigures {
    int drawn = 0;
    int refused = 0;  // the repair said why it did not hand its result over
    int failed = 0;
    int firstFailed = -1;
    std::set<std::string> faults;  // the "[...]" of each failure
};

class RepairPropertyTest : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite()
    {
        GeneratorOptions options;
        options.lastDay = QDate(2024, 6, 30);
        options.years = 2;
        options.counterparties = 40;
        options.entries = 400;
        options.transfers = 120;
        originalHousehold_ = new test::SmallPageHousehold(options, [](Database& db) {
            // Templates of entries and transfers, which name accounts, categories and counterparties.
            for (int i = 1; i <= 12; ++i)
                ASSERT_TRUE(
                    db.execute({"INSERT INTO szablony (rodzaj, nazwa, konto, kategoria, kontrahent, opis) "
                                "SELECT rodzaj, ?, konto, kategoria, kontrahent, opis FROM transakcje WHERE id = ?",
                                {QStringLiteral("Template %1").arg(i), i * 7}}));
            for (int i = 1; i <= 5; ++i)
                ASSERT_TRUE(
                    db.execute({"INSERT INTO szablonywewnetrzne (nazwa, zkonta, nakonto, opis) "
                                "SELECT ?, zkonta, nakonto, opis FROM wewnetrzne WHERE id = ?",
                                {QStringLiteral("Transfer template %1").arg(i), i * 5}}));
            // The settings the bank forms print, and a wizard under way.
            if (db.scalar("SELECT count(*) FROM setup").toLongLong() == 0) {
                ASSERT_TRUE(InsertDefaultSetupRow(db));
            }
            ASSERT_TRUE(
                db.execute("UPDATE setup SET imie='Anna', nazwisko='Nowak', miasto='Lublin', "
                           "bank='First Bank', konto='12 3456 7890'"));
            ASSERT_TRUE(db.execute("INSERT INTO kreatorwtoku (rozpoczety) VALUES ('2024-06-30 10:00:00')"));
        });
        original_ = originalHousehold_->path();
        ASSERT_EQ(originalHousehold_->error(), QString());
        originalRows_ = &originalHousehold_->rows();
        std::unique_ptr<Database> db = Database::openExisting(original_);
        ASSERT_TRUE(db);
        for (Recordset rs = db->query("SELECT cid, name FROM pragma_table_info('transakcje')"); !rs.isEof();
             rs.moveNext()) {
            if (rs.value(1).toString() == QLatin1String("przychod"))
                incomeColumn_ = rs.value(0).toLongLong();
            else if (rs.value(1).toString() == QLatin1String("wydatek"))
                expenseColumn_ = rs.value(0).toLongLong();
        }
        ASSERT_TRUE(incomeColumn_ >= 0 && expenseColumn_ >= 0);
        ASSERT_EQ(originalRows_->at(QStringLiteral("szablony")).size(), 12u);
        ASSERT_EQ(originalRows_->at(QStringLiteral("setup")).size(), 1u);
        ASSERT_EQ(originalRows_->at(QStringLiteral("kreatorwtoku")).size(), 1u);
        db.reset();
        layout_ = new Layout(layoutOf(original_));
    }
    static void TearDownTestSuite()
    {
        printFigures();
        delete layout_;
        delete originalHousehold_;
    }
    void SetUp() override { ASSERT_TRUE(layout_ && originalRows_); }

    // One case: the file of the fixture damaged as the seed draws, repaired
    // and held against the original; its figures counted.
    void repairAndCheck(int seed);
    // `refused` is set where the repair's last check refused its result.
    // `startAlways`: Brivna's start is asked of this result, whatever the seed.
    void repairDamaged(int seed, const std::string& damage, int partsBefore, const HouseholdWrites& writes,
                       bool startAlways, bool* refused);

    // The damages of the case, drawn from its seed: their kinds ("A" or
    // "A+B") and what they did; what the household wrote goes into `writes`.
    static std::pair<std::string, std::string> damageFile(int seed, HouseholdWrites* writes)
    {
        std::mt19937 random(seed);
        const std::vector<Damage> drawn = kindsDrawn();
        std::vector<Damage> kinds{anyOf(drawn, random)};
        if (const Damage second = anyOf(drawn, random); seed % 2 && together(kinds[0], second))
            kinds.push_back(second);
        writes->oneDamage = kinds.size() == 1;
        std::stable_sort(kinds.begin(), kinds.end(),
                         [](Damage a, Damage b) { return damageStage(a) < damageStage(b); });
        std::string names, done;
        for (const Damage kind : kinds) {
            names.append(names.empty() ? "" : "+").append(DamageNames[int(kind)]);
            done.append(done.empty() ? "" : "; ")
                .append(damage(kind, DataFilePath(), original_, *layout_, random, writes));
        }
        return {names, done};
    }

    // What Archive says of the damaged file, which is then put back byte
    // for byte as it lay in the data folder beside what else lay there (a
    // journal Archive set aside or rolled back), for the repair to meet.
    static QString archiveOnTheDamagedFile()
    {
        const QDir folder(DataFolder());
        std::map<QString, QByteArray> before;
        for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden))
            before[name] = test::FileBytes(folder.filePath(name));
        const QString refusal = test::ArchiveRefusal();
        for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) {
            if (!before.count(name))
                QFile::remove(folder.filePath(name));
        }
        for (const auto& [name, bytes] : before) {
            if (QFile::exists(folder.filePath(name)) && test::FileBytes(folder.filePath(name)) == bytes)
                continue;
            QFile file(folder.filePath(name));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size())
                << "[the damaged file could not be put back after Archive] " << name.toStdString();
        }
        return refusal;
    }

    // Whether the pages of the id counters are as the original holds them.
    static bool countersWhole(const QByteArray& damaged)
    {
        const QByteArray original = test::FileBytes(original_);
        for (const qint64 page : layout_->trees.at(QStringLiteral("sqlite_sequence")).pages) {
            const qint64 at = (page - 1) * layout_->pageSize;
            if (damaged.mid(at, layout_->pageSize) != original.mid(at, layout_->pageSize))
                return false;
        }
        return true;
    }

    // The figures of the seeds run in this process, per kind of damage.
    static void printFigures()
    {
        int seeds = 0;
        for (const auto& [kinds, figures] : figures_)
            seeds += figures.drawn;
        std::cout << "Repair property figures: " << seeds << " seeds\n";
        for (const auto& [kinds, figures] : figures_) {
            std::cout << "  " << kinds << ": drawn " << figures.drawn << ", failed " << figures.failed;
            if (figures.refused > 0)
                std::cout << ", not handed over (said why) " << figures.refused;
            if (figures.failed > 0) {
                std::cout << " (first seed " << figures.firstFailed << ";";
                for (const std::string& fault : figures.faults)
                    std::cout << " " << fault;
                std::cout << ")";
            }
            std::cout << "\n";
        }
    }

    static const std::map<QString, Rows>& originalRows() { return *originalRows_; }

    static inline QString original_;

private:
    static inline test::SmallPageHousehold* originalHousehold_ = nullptr;
    static inline const std::map<QString, Rows>* originalRows_ = nullptr;
    static inline Layout* layout_ = nullptr;
    // Where the entries' income and expense lie in a row.
    static inline qsizetype incomeColumn_ = -1;
    static inline qsizetype expenseColumn_ = -1;
    static inline std::map<std::string, KindFigures> figures_;
};

void RepairPropertyTest::repairAndCheck(int seed)
{
    const ::testing::TestResult& parts = *::testing::UnitTest::GetInstance()->current_test_info()->result();
    const int partsBefore = parts.total_part_count();
    std::string kinds, damage;
    HouseholdWrites writes;
    bool refused = false;
    try {
        std::tie(kinds, damage) = damageFile(seed, &writes);
        repairDamaged(seed, damage, partsBefore, writes, startJudges(kinds), &refused);
    } catch (const std::exception& e) {
        // A case that throws (memory that ran out) is a failure, not the end of the batch.
        ADD_FAILURE() << "[" << e.what() << " thrown] seed " << seed << ": " << damage;
    }
    // What the seed gave, per kind.
    KindFigures& figures = figures_[kinds];
    ++figures.drawn;
    figures.refused += refused;
    bool failed = false;
    for (int part = partsBefore; part < parts.total_part_count(); ++part) {
        const ::testing::TestPartResult& said = parts.GetTestPartResult(part);
        if (!said.failed())
            continue;
        failed = true;
        // The fault's words open the test's own message, on a line of its own.
        const std::string text = said.message();
        const size_t open = text.starts_with('[') ? 0 : text.find("\n[");
        const size_t close = text.find(']', open);
        figures.faults.insert(open == std::string::npos || close == std::string::npos
                                  ? std::string("[other]")
                                  : text.substr(open + (text[open] == '\n'), close - open + 1 - (text[open] == '\n')));
    }
    figures.failed += failed;
    if (failed && figures.firstFailed < 0)
        figures.firstFailed = seed;
}

// The case's damaged file repaired and held against the original.
void RepairPropertyTest::repairDamaged(int seed, const std::string& damage, int partsBefore,
                                       const HouseholdWrites& writes, bool startAlways, bool* refused)
{
    const ::testing::TestResult& parts = *::testing::UnitTest::GetInstance()->current_test_info()->result();
    // A damage that could not be done ends the case.
    for (int part = partsBefore; part < parts.total_part_count(); ++part) {
        if (parts.GetTestPartResult(part).fatally_failed())
            return;
    }
    SCOPED_TRACE("seed " + std::to_string(seed) + ": " + damage + " (alone: REPAIR_SEED=" + std::to_string(seed)
                 + " REPAIR_SEEDS=" + std::to_string(seedCount()) + environmentSet("REPAIR_KINDS")
                 + " archive_tests --gtest_filter='*RepairPropertyTest*')");
    const bool archivePointsToRepair = archiveOnTheDamagedFile().contains(texts().repairFirst);
    const QByteArray damaged = test::FileBytes(DataFilePath());
    const bool counterWitnesses = countersWhole(damaged);

    test::ScriptedConversation conversation;
    DataFileCommands commands(conversation, texts());
    const bool repaired = commands.Repair();
    // A foreign journal set aside is said first; the summary comes last.
    ASSERT_FALSE(conversation.messages.isEmpty());
    const QString message = conversation.messages.back().text;
    const QStringList summary = message.split(u'\n');
    // Another program's data base is no household a repair could mend: the
    // repair and Archive say alike that it holds none, and leave it as it is.
    if (writes.otherProgramsDataBase) {
        EXPECT_FALSE(repaired) << "[another program's data base was repaired]\n" << message.toStdString();
        EXPECT_TRUE(message.contains(texts().noDataBase))
            << "[the repair sends another program's data base to Repair]\n"
            << message.toStdString();
        EXPECT_EQ(test::FileBytes(DataFilePath()), damaged) << "[another program's data base was changed]";
        const QString refusal = test::ArchiveRefusal();
        EXPECT_TRUE(refusal.contains(texts().noDataBase) && !refusal.contains(texts().repairFirst))
            << "[Archive and the repair differ on another program's data base]\n"
            << refusal.toStdString();
        return;
    }
    // A repaired file the repair's last check refuses is not handed over:
    // the repair then says why, and leaves the data file as it was.
    if (!repaired && message.contains(texts().repairNotTaken)) {
        EXPECT_EQ(test::FileBytes(DataFilePath()), damaged) << "[a refused repair changed the data file]";
        EXPECT_FALSE(archivePointsToRepair) << "[Archive pointed to Repair, whose result was not handed over]\n"
                                            << message.toStdString();
        *refused = true;
        return;
    }
    ASSERT_TRUE(repaired) << "[the repair gave up]\n"
                          << message.toStdString() << "\n"
                          << test::RepairLogText(summary).toStdString();
    const QStringList kept = QDir(DataFolder()).entryList({QStringLiteral("fendro-damaged-*.fns")}, QDir::Files);
    if (!kept.isEmpty()) {
        EXPECT_EQ(test::FileBytes(QDir(DataFolder()).filePath(kept[0])), damaged)
            << "[the kept copy is not the given file]";
    }

    const DataFileVerdict verdict = CheckSoundDataFile(DataFilePath(), QStringLiteral("qeh"));
    EXPECT_TRUE(verdict.sound()) << "[the start or the restore refuses the result] flaw " << int(verdict.flaw) << ": "
                                 << verdict.details.join(u'\n').toStdString() << "\n"
                                 << message.toStdString();
    if (startAlways || seed % BrivnaStartEvery == 0)
        test::ExpectBrivnaStartsOn(QStringLiteral(BRIVNA_BIN_DIR "/brivna"), DataFilePath());
    const QString refusal = test::ArchiveRefusal();
    EXPECT_EQ(refusal, QString()) << "[Archive refuses the result]\n" << message.toStdString();

    std::unique_ptr<Database> result = Database::openExisting(DataFilePath());
    ASSERT_TRUE(result);
    // An object of the user's own stays in the file the repair leaves as it
    // is; one the repaired file lacks is named, and nothing was lost is not said.
    for (const auto& [object, rows] : writes.usersObjects) {
        const bool table = object.startsWith(QLatin1String("table "));
        const QString name = object.section(u' ', 1);
        if (result->scalar({"SELECT COUNT(*) FROM sqlite_master WHERE type || ' ' || name = ?", {object}}).toLongLong()
            > 0) {
            if (table && message == texts().repairDone) {
                EXPECT_EQ(result->scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(name)).toLongLong(), rows)
                    << "[a table of the user's own lost rows]";
            }
            continue;
        }
        const qsizetype heading = summary.indexOf(texts().usersObjectsNotKept);
        const bool named =
            heading >= 0 && std::any_of(summary.begin() + heading, summary.end(), [&](const QString& line) {
                return table ? line.startsWith(name + QStringLiteral(": ")) : line == object;
            });
        EXPECT_TRUE(named) << "[an object of the user's own left out unnamed] " << object.toStdString() << "\n"
                           << message.toStdString();
        EXPECT_FALSE(summary.contains(texts().nothingLost))
            << "[\"Nothing was lost\" beside an object of the user's own left out]\n"
            << message.toStdString();
    }
    for (Recordset rs = result->query(UnresolvedReferences); !rs.isEof(); rs.moveNext())
        ADD_FAILURE() << "[a reference resolves to no row] " << rs.value(0).toString().toStdString() << " row "
                      << rs.value(1).toLongLong() << "\n"
                      << message.toStdString();
    for (Recordset rs = result->query(
             "SELECT rodzaj, identyfikator FROM kategorie GROUP BY rodzaj, identyfikator HAVING count(*) > 1");
         !rs.isEof(); rs.moveNext())
        ADD_FAILURE() << "[one code names two categories] kind " << rs.value(0).toLongLong() << " code "
                      << rs.value(1).toString().toStdString() << "\n"
                      << message.toStdString();
    // The rows the result is held against: every table's, but those the
    // household deleted. A deleted row's record put back on a leaf of a
    // table without an index (the templates) has no witness that denies it:
    // the file then holds it as it holds a live row, and a repair cannot
    // tell the two apart, so it is held against the result as live.
    std::map<QString, Rows> compared = originalRows();
    for (const auto& [table, rowid] : writes.deleted) {
        if (!layout_->indexesOf(table).empty())
            compared[table].erase(rowid);
    }
    for (const HouseholdWrites::Amount& amount : writes.amounts) {
        const auto row = compared[amount.table].find(amount.rowid);
        if (row != compared[amount.table].end())
            row->second[result->columnNames(amount.table).indexOf(amount.column)] = amount.value;
    }
    for (const HouseholdWrites::Dropped& dropped : writes.dropped) {
        const qsizetype at = result->columnNames(dropped.table).indexOf(dropped.column);
        for (auto& [rowid, values] : compared[dropped.table])
            values[at] = dropped.value;
    }
    const test::RowComparison comparison = test::CompareRows(*result, compared);
    result.reset();
    if (writes.oneDamage) {
        for (const auto& [table, rowid] : writes.comeBack)
            EXPECT_TRUE(comparison.count(table) && comparison.at(table).equal(rowid))
                << "[a row every witness holds did not come back] " << table.toStdString() << " row " << rowid << "\n"
                << message.toStdString();
    }

    std::vector<QString> tables;
    for (const auto& [table, rows] : compared)
        tables.push_back(table);
    const test::RowsNamed named = test::RowsNamedInRepairLog(summary, tables);
    const auto isNamed = [&](const QString& table, qint64 rowid, const QString& heading = QString()) {
        return test::IsNamed(named, table, rowid, heading);
    };
    const QString& placeholders = texts().placeholdersMade;
    // A row made in place of a lost one is not saved: a placeholder, or a
    // row the log names lost that the program cannot do without (the version row).
    const auto madeAnew = [&](const QString& table, qint64 rowid) {
        return isNamed(table, rowid, placeholders) || isNamed(table, rowid, texts().listLost);
    };
    const std::map<QString, test::CountLine> counts = test::CountLines(summary);
    // How many rows of each kind are not in the result as they were, a
    // placeholder counting as one not saved; the rows the summary counts as saved.
    std::map<QString, qint64> notSaved, savedRows;
    std::set<QString> kindsOfRows;
    for (const auto& [table, compared] : comparison) {
        const Rows& rows = originalRows().at(table);
        // The summary counts the household's rows; the rows the program
        // ships are only compared.
        const QString words = ShippedTables().contains(table) ? QString() : TableInUserWords(texts(), table);
        kindsOfRows.insert(words);
        for (const auto& [rowid, values] : compared.saved)
            savedRows[words] += !madeAnew(table, rowid);
        // A category's placeholder stands for the category of its kind and
        // code, under a new id where the file no longer tells the old one.
        std::set<qint64> standIns;
        for (const qint64 rowid : compared.added) {
            const QVariantList& values = compared.saved.at(rowid);
            const auto original = std::find_if(rows.begin(), rows.end(), [&](const auto& row) {
                return table == QLatin1String("kategorie") && !compared.saved.count(row.first) && row.second.size() > 5
                       && row.second.at(1) == values.value(1) && row.second.at(5) == values.value(5);
            });
            if (isNamed(table, rowid, placeholders) && original != rows.end()) {
                standIns.insert(original->first);
                continue;
            }
            // Every value rows kept name resolves: a named placeholder
            // stands for one that a garbled byte made.
            if (isNamed(table, rowid, placeholders))
                continue;
            ADD_FAILURE() << "[a row the original lacked] " << test::DescribeRow(table, rowid, compared, rows) << "\n"
                          << message.toStdString();
        }
        // A row lost with every witness of it cannot be named; the summary
        // then gives no exact count of its kind. The id counters name every
        // id of the household's they gave where they are whole, and a row of
        // the program's own is known to be there.
        const auto count = counts.find(words);
        const bool countExact = count == counts.end() || count->second.lost.has_value();
        const bool household = std::find(layout_->householdTables.begin(), layout_->householdTables.end(), table)
                               != layout_->householdTables.end();
        const bool mayGoUnnamed = !countExact && household && !counterWitnesses;
        for (const std::set<qint64>* notEqual : {&compared.missing, &compared.differing}) {
            for (const qint64 rowid : *notEqual) {
                const bool missing = notEqual == &compared.missing;
                notSaved[words] += missing || madeAnew(table, rowid);
                // A journal that no longer tells which pages its unfinished
                // change wrote leaves the change unbounded, as the summary
                // then says: a row may keep that change's amounts unnamed,
                // and nothing else.
                const bool keptTheUnfinishedWrite =
                    !missing && summary.contains(texts().journalUnbounded)
                    && changedByTheUnfinishedWrite(table, compared.saved.at(rowid), rows.at(rowid), incomeColumn_,
                                                   expenseColumn_);
                EXPECT_TRUE(isNamed(table, rowid) || standIns.count(rowid) || (missing && mayGoUnnamed)
                            || keptTheUnfinishedWrite)
                    << "[a row not as the original held it is not named in the log] "
                    << test::DescribeRow(table, rowid, compared, rows) << "\n"
                    << message.toStdString();
            }
        }
    }

    if (writes.oneDamage && writes.powerCut) {
        EXPECT_TRUE(message == texts().repairDone || summary.contains(texts().nothingLost))
            << "[a power cut alone, and the repair does not say that nothing was lost]\n"
            << message.toStdString();
        EXPECT_EQ(test::RowsNotEqual(comparison), 0) << "[a power cut alone, and rows are not as they were]";
    }
    if (summary.contains(texts().nothingLost)) {
        EXPECT_EQ(test::RowsNotEqual(comparison), 0)
            << "[\"Nothing was lost\" beside rows not as the original held them]\n"
            << message.toStdString();
    }
    for (const auto& [words, count] : counts) {
        if (count.lost) {
            EXPECT_EQ(*count.lost, notSaved[words]) << "[a count given as exact is wrong] " << count.line << "\n"
                                                    << message.toStdString();
        }
        EXPECT_LE(count.lostAtLeast, notSaved[words])
            << "[a least count is above the rows not saved] " << count.line << "\n"
            << message.toStdString();
        if (count.lostAtMost) {
            EXPECT_GE(*count.lostAtMost, notSaved[words])
                << "[a most count is below the rows not saved] " << count.line << "\n"
                << message.toStdString();
        }
        EXPECT_EQ(count.saved, savedRows[words]) << "[a count of rows saved is wrong] " << count.line << "\n"
                                                 << message.toStdString();
    }
    kindsOfRows.erase(QString());
    for (const auto& [words, count] : test::HeadlineCounts(summary, kindsOfRows)) {
        if (count.lost) {
            EXPECT_EQ(*count.lost, notSaved[words])
                << "[the headline's exact count is wrong] " << words.toStdString() << "\n"
                << message.toStdString();
        }
        EXPECT_LE(count.lostAtLeast, notSaved[words])
            << "[the headline's least count is above the rows not saved] " << words.toStdString() << "\n"
            << message.toStdString();
    }
}

// The seeds in batches, each a test of its own, which ctest runs side by
// side; each case on a fresh copy of the original.
TEST_P(RepairPropertyTest, TheRepairCompletesOnAFileBothProgramsTakeAndSaysOnlyWhatTheFileProves)
{
    const bool replaying = qEnvironmentVariableIsSet("REPAIR_SEED");
    const int replayed = qEnvironmentVariableIntValue("REPAIR_SEED");
    for (int seed = GetParam() * SeedsInABatch; seed < std::min((GetParam() + 1) * SeedsInABatch, seedCount());
         ++seed) {
        if (replaying && seed != replayed)
            continue;
        test::ProgramFolderWithCopy program(original_);
        ASSERT_TRUE(program.isValid());
        repairAndCheck(seed);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeded, RepairPropertyTest,
                         ::testing::Range(0, (seedCount() + SeedsInABatch - 1) / SeedsInABatch),
                         [](const ::testing::TestParamInfo<int>& info) {
    return "Seeds" + std::to_string(info.param * SeedsInABatch) + "To"
           + std::to_string((info.param + 1) * SeedsInABatch - 1);
});

}  // namespace
}  // namespace brivna
