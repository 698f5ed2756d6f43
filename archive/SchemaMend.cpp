#include "archive/SchemaMend.h"

#include "archive/FileHeader.h"
#include "archive/KeptTotalsQueries.h"
#include "archive/PageFormat.h"
#include "archive/PageSalvage.h"
#include "archive/SchemaQueries.h"
#include "core/data/Database.h"
#include "core/data/SchemaUpgrade.h"

#include <QFile>

#include <algorithm>
#include <map>
#include <set>

namespace brivna {

namespace {

// A statement of the program's with a few bytes changed reads as one with
// as many characters changed (a byte the engine cannot read as text becomes
// one character too).
constexpr int MostChangedCharacters = 4;

bool isGarbledCopy(const QString& text, const QString& own)
{
    if (text.size() != own.size())
        return false;
    int changed = 0;
    for (qsizetype i = 0; i < text.size() && changed <= MostChangedCharacters; ++i)
        changed += text[i] != own[i] ? 1 : 0;
    return changed <= MostChangedCharacters;
}

bool hasPages(const SchemaRow& row) { return row.type == QLatin1String("table") || row.type == QLatin1String("index"); }

bool isKeyIndex(const SchemaRow& row) { return row.type == QLatin1String("index") && row.sql.isNull(); }

// Whether the row declares an object as the program writes it: as a new
// file declares it, or as the start's upgrade leaves it.
bool isProgramStatement(const SchemaRow& row)
{
    for (const std::vector<SchemaRow>* schema : {&ProgramSchemaRows(), &ShippedSchemaRows()}) {
        for (const SchemaRow& own : *schema) {
            if (own.type == row.type && own.name == row.name && own.table == row.table
                && own.sql.isNull() == row.sql.isNull() && own.sql.toString() == row.sql.toString())
                return true;
        }
    }
    return false;
}

const SchemaRow* ownObject(const SchemaRow& row);

// Whether the row declares an object of the user's own (a table, view,
// trigger or index), none of the program's nor a garbled copy of one, nor
// what the start makes anew, or the index the engine makes for the key of
// such a table: the program leaves it as it is in a file it takes, and a
// repair that leaves it out names it.
bool isUsersObject(const SchemaRow& row, const std::vector<SchemaRow>& rows)
{
    const auto usersObject = [](const SchemaRow& object) {
        const auto derived = [&](const SchemaObject& own) {
            return own.name.compare(object.name, Qt::CaseInsensitive) == 0;
        };
        return !object.sql.isNull() && !object.name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive)
               && !isProgramStatement(object) && !ownObject(object)
               && std::none_of(DerivedSchema().begin(), DerivedSchema().end(), derived);
    };
    if (isKeyIndex(row))
        return std::any_of(rows.begin(), rows.end(), [&](const SchemaRow& table) {
            return table.type == QLatin1String("table") && table.name == row.table && usersObject(table);
        });
    return usersObject(row);
}

// The program's object a row of the file stands for: the one whose
// statement it holds, or a garbled copy of, or else the one of its kind and
// name; none for an object of the program's that is no longer its own.
const SchemaRow* ownObject(const SchemaRow& row)
{
    const std::vector<SchemaRow>& own = ProgramSchemaRows();
    if (!row.sql.isNull()) {
        const QString text = row.sql.toString();
        for (const SchemaRow& object : own) {
            if (!object.sql.isNull() && isGarbledCopy(text, object.sql.toString()))
                return &object;
        }
    }
    const auto named = std::find_if(own.begin(), own.end(), [&](const SchemaRow& object) {
        return object.type == row.type && object.name.compare(row.name, Qt::CaseInsensitive) == 0;
    });
    return named == own.end() ? nullptr : &*named;
}

// The file's own declaration of one of the program's tables that differs
// from the program's by columns alone: a column dropped from the table or
// added to it by the engine (ALTER TABLE), with the table's key, each column
// both declare of one type. Its records were written under it, so they are
// read under it, and each value goes into the program's column of its name.
// None for a statement the engine does not take, and for a garbled copy of
// one of the program's statements: a byte changed there may give a column
// another name or the rows another layout.
std::optional<TableShape> keptDeclaration(const SchemaRow& row)
{
    if (row.type != QLatin1String("table") || row.sql.isNull() || isProgramStatement(row))
        return std::nullopt;
    const QString text = row.sql.toString();
    bool garbled = false;
    for (const std::vector<SchemaRow>* schema : {&ProgramSchemaRows(), &ShippedSchemaRows()}) {
        garbled = garbled || std::any_of(schema->begin(), schema->end(), [&](const SchemaRow& own) {
                      return !own.sql.isNull() && isGarbledCopy(text, own.sql.toString());
                  });
    }
    const TableShape* own = ShapeOf(ProgramTableShapes(), row.name);
    if (garbled || !own || !text.startsWith(QLatin1String("CREATE TABLE "), Qt::CaseInsensitive))
        return std::nullopt;
    std::optional<TableShape> declared = DeclaredTable(text);
    if (!declared || declared->name != own->name || declared->withoutRowid != own->withoutRowid
        || (declared->rowidColumn < 0) != (own->rowidColumn < 0)
        || (own->rowidColumn >= 0
            && declared->columns[size_t(declared->rowidColumn)].name != own->columns[size_t(own->rowidColumn)].name))
        return std::nullopt;
    for (const ColumnShape& column : declared->columns) {
        const auto same = std::find_if(own->columns.begin(), own->columns.end(),
                                       [&](const ColumnShape& o) { return o.name == column.name; });
        if (same != own->columns.end() && same->affinity != column.affinity)
            return std::nullopt;
    }
    declared->rootPage = row.rootPage;
    return declared;
}

// The order the engine reads a schema in: each table before its indexes and
// triggers, the indexes it makes for a table's key right after the table.
std::vector<SchemaRow> inReadingOrder(const std::vector<SchemaRow>& rows)
{
    std::vector<SchemaRow> ordered;
    for (const SchemaRow& table : rows) {
        if (table.type != QLatin1String("table"))
            continue;
        ordered.push_back(table);
        for (const SchemaRow& key : rows) {
            if (isKeyIndex(key) && key.table.compare(table.name, Qt::CaseInsensitive) == 0)
                ordered.push_back(key);
        }
    }
    for (const char* type : {"index", "view", "trigger"}) {
        for (const SchemaRow& row : rows) {
            if (row.type == QLatin1String(type) && !isKeyIndex(row))
                ordered.push_back(row);
        }
    }
    return ordered;
}

// The rows of the mended schema, from the rows of the file that could be
// read: the program's objects alone, each under the program's statement,
// over the page the file names where that is known (0 where not). The
// file's statement of a table is not trusted even where the engine takes
// it, but where it differs by columns alone (keptDeclaration). An index keeps the file's statement where it is one the
// program writes, as its pages hold that index's entries; under any other
// it is left out, and made anew when the file is rebuilt.
std::vector<SchemaRow> mendedRows(const std::vector<SchemaRow>& file, qint64 pageCount)
{
    // A page number that is no page of the file, or that two rows hold, is
    // known for none of them.
    std::map<qint64, int> holders;
    for (const SchemaRow& row : file) {
        if (hasPages(row))
            ++holders[row.rootPage];
    }
    const auto rootKnown = [&](const SchemaRow& row) {
        return row.rootPage >= 2 && row.rootPage <= pageCount && holders[row.rootPage] == 1;
    };
    std::vector<SchemaRow> rows;
    std::set<const SchemaRow*> found;
    for (const SchemaRow& row : file) {
        const SchemaRow* own = ownObject(row);
        if (!own || !found.insert(own).second)
            continue;  // no object of the program's, or a second row for one
        SchemaRow mended = *own;
        mended.rootPage = hasPages(mended) && rootKnown(row) ? row.rootPage : 0;
        if (keptDeclaration(row))
            mended.sql = row.sql;
        if (mended.type == QLatin1String("index") && !isKeyIndex(mended)) {
            if (isProgramStatement(row))
                mended.sql = row.sql;
            else
                mended.rootPage = 0;
        }
        rows.push_back(mended);
    }
    // The program's tables and the indexes of their keys that no row holds.
    for (const SchemaRow& own : ProgramSchemaRows()) {
        if (!found.count(&own) && (own.type == QLatin1String("table") || isKeyIndex(own))) {
            SchemaRow lost = own;
            lost.rootPage = 0;
            rows.push_back(lost);
        }
    }
    // A lost index is made anew from its definition when the file is rebuilt.
    std::erase_if(rows, [](const SchemaRow& row) {
        return row.rootPage == 0 && row.type == QLatin1String("index") && !isKeyIndex(row);
    });
    return inReadingOrder(rows);
}

// The rows of the schema table as its pages hold them, read cell by cell;
// `whole` when every page of its tree and every cell could be read.
struct SchemaOnPages {
    std::vector<SchemaRow> rows;
    bool whole = true;
};

SchemaOnPages schemaOnPages(const QString& copy, const std::optional<FileHeader>& header)
{
    const PageSalvage pages(copy, header, {});
    SchemaOnPages schema;
    schema.whole = pages.isValid() && pages.damagedRanges(SchemaTable).empty();
    std::map<qint64, SchemaRow> rows;
    pages.forEachLeaf(SchemaTable, [&](const SalvagedLeaf& leaf) {
        schema.whole = schema.whole && leaf.unreadable.empty();
        for (const SalvagedRow& row : leaf.rows) {
            const QVariantList& v = row.values;
            const auto isText = [&](int i) { return v[i].typeId() == QMetaType::QString; };
            if (v.size() == 5 && isText(0) && isText(1) && isText(2) && v[3].typeId() == QMetaType::LongLong
                && (v[4].isNull() || isText(4)))
                rows.try_emplace(row.rowid,
                                 SchemaRow{v[0].toString(), v[1].toString(), v[2].toString(), v[3].toLongLong(), v[4]});
            else
                schema.whole = false;
        }
    });
    for (auto& [rowid, row] : rows)
        schema.rows.push_back(std::move(row));
    return schema;
}

bool sameRows(const std::vector<SchemaRow>& a, const std::vector<SchemaRow>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const SchemaRow& x, const SchemaRow& y) {
        return x.type == y.type && x.name == y.name && x.table == y.table && x.rootPage == y.rootPage
               && x.sql.isNull() == y.sql.isNull() && x.sql.toString() == y.sql.toString();
    });
}

// The pages that may be the roots of tables whose rows in the schema are
// lost: pages of a table's tree that no interior page of a table's tree
// leads to, that are not on the list of free pages and that no row of the
// schema names.
std::vector<qint64> unreachedRoots(const QString& copy, const std::optional<FileHeader>& header,
                                   const std::set<qint64>& named)
{
    QFile file(copy);
    if (!header || !file.open(QIODevice::ReadOnly))
        return {};
    const qint64 count = header->pageCount;
    const int usable = header->pageSize;
    std::vector<bool> tablePage(size_t(count) + 1), reached(size_t(count) + 1);
    const auto reach = [&](quint32 page) {
        if (page >= 1 && page <= count)
            reached[page] = true;
    };
    for (qint64 number = 1; number <= count; ++number) {
        const QByteArray bytes = file.read(header->pageSize);
        if (bytes.size() != header->pageSize)
            return {};
        const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
        const std::optional<TreePageHeader> page = ReadTreePageHeader(p, TreeHeaderAt(number));
        tablePage[size_t(number)] = page && page->isTable();
        if (!page || page->type != TableInteriorPage)
            continue;
        reach(page->rightChild);
        for (int i = 0; i < page->cellCount; ++i) {
            const std::optional<int> cell = CellPointer(p, *page, i, usable);
            if (!cell)
                break;
            if (const std::optional<quint32> child = ChildOfCell(p, *cell, usable))
                reach(*child);
        }
    }
    PageFile pages;
    if (pages.open(copy, header)) {
        for (const qint64 page : ReadFreeList(pages).pages)
            reach(quint32(page));
    }
    std::vector<qint64> roots;
    for (qint64 number = 2; number <= count; ++number) {
        if (tablePage[size_t(number)] && !reached[size_t(number)] && !named.count(number))
            roots.push_back(number);
    }
    return roots;
}

// Whether the program may have written a record into its table: as it
// reads from a page (FitsLayout), and a number in every column of a number
// type, as the program writes them.
bool writtenInto(const QVariantList& values, const TableShape& shape)
{
    for (qsizetype i = 0; i < values.size() && i < qsizetype(shape.columns.size()); ++i) {
        const ColumnAffinity affinity = shape.columns[size_t(i)].affinity;
        if (affinity != ColumnAffinity::Text && affinity != ColumnAffinity::Blob
            && values[i].typeId() == QMetaType::QString)
            return false;
    }
    return FitsLayout(values, shape);
}

// The program's tables whose root, as `rows` declare it, holds rows of
// another of its tables' layout and not of its own, where that other
// table's root holds none of its own either (their roots exchanged in the
// schema), with those other tables: the roots of each are found anew by the
// layout of the rows under them. A leaf of another table copied over a
// table's page leaves that other table's root its own, and is no such case.
// The first leaf under a root tells, so that a sound file costs a few pages
// a table.
std::set<QString> tablesOfOtherLayouts(const PageFile& file, const std::vector<SchemaRow>& rows)
{
    struct Root {
        TableShape own;  // the layout its records were written in
        std::vector<QVariantList> records;
        bool fitsOwn = true;
    };
    std::map<QString, Root> roots;
    for (const SchemaRow& row : rows) {
        const TableShape* own = row.type == QLatin1String("table") ? ShapeOf(ProgramTableShapes(), row.name) : nullptr;
        if (!own || own->withoutRowid || row.rootPage < 2)
            continue;
        Root& root = roots[own->name];
        root.own = keptDeclaration(row).value_or(*own);
        root.records = RecordsOfFirstLeaf(file, row.rootPage);
        root.fitsOwn = std::all_of(root.records.begin(), root.records.end(),
                                   [&](const QVariantList& record) { return FitsLayout(record, root.own); });
    }
    std::set<QString> found;
    for (const auto& [name, root] : roots) {
        if (root.fitsOwn)
            continue;
        for (const auto& [otherName, other] : roots) {
            const bool otherHoldsNoneOfItsOwn = !other.fitsOwn || other.records.empty();
            if (otherName != name && otherHoldsNoneOfItsOwn
                && std::all_of(root.records.begin(), root.records.end(),
                               [&](const QVariantList& record) { return writtenInto(record, other.own); })) {
                found.insert(name);
                found.insert(otherName);
            }
        }
    }
    return found;
}

// The roots of the program's tables without rowids (the monthly totals),
// as `rows` declare them, given anew where they were exchanged in the
// schema: a root whose rows are not of its table's layout goes to the one
// other such table whose layout they all fit and whose own root holds rows
// not of its own either. Nothing where the roots are each their own
// table's, or where two roots would go to one table.
// Their rows tell by their columns: a month where a category's code
// stands, a number where a month does.
std::map<QString, qint64> keyedTablesRootsExchanged(const PageFile& file, const std::vector<SchemaRow>& rows)
{
    struct Root {
        const TableShape* own = nullptr;
        qint64 page = 0;
        std::vector<QVariantList> records;
        bool holdsOthers = false;  // rows, none of its own table's layout
    };
    const auto allFit = [](const std::vector<QVariantList>& records, const TableShape& shape) {
        return std::all_of(records.begin(), records.end(),
                           [&](const QVariantList& record) { return writtenInto(record, shape); });
    };
    std::vector<Root> roots;
    for (const SchemaRow& row : rows) {
        const TableShape* own = row.type == QLatin1String("table") ? ShapeOf(ProgramTableShapes(), row.name) : nullptr;
        if (!own || !own->withoutRowid || row.rootPage < 2)
            continue;
        Root root{own, row.rootPage, RecordsOfFirstLeaf(file, row.rootPage, true)};
        root.holdsOthers = !root.records.empty() && !allFit(root.records, *own);
        roots.push_back(std::move(root));
    }
    std::map<QString, qint64> given;
    for (const Root& root : roots) {
        if (!root.holdsOthers)
            continue;
        std::vector<const Root*> takers;
        for (const Root& other : roots) {
            if (&other != &root && other.holdsOthers && allFit(root.records, *other.own))
                takers.push_back(&other);
        }
        if (takers.size() != 1 || given.count(takers.front()->own->name))
            return {};
        given[takers.front()->own->name] = root.page;
    }
    return given;
}

// The columns an index of the program's lists, from its statement: the
// program's own text, "CREATE INDEX name ON table (column, ...)".
QStringList indexedColumns(const QString& statement)
{
    const qsizetype open = statement.indexOf(u'('), close = statement.lastIndexOf(u')');
    if (open < 0 || close < open)
        return {};
    QStringList columns = statement.mid(open + 1, close - open - 1).split(u',');
    for (QString& column : columns)
        column = column.trimmed();
    return columns;
}

bool sameColumns(const TableShape& a, const TableShape& b)
{
    return std::equal(a.columns.begin(), a.columns.end(), b.columns.begin(), b.columns.end(),
                      [](const ColumnShape& x, const ColumnShape& y) {
        return x.name == y.name && x.affinity == y.affinity && x.notNull == y.notNull;
    });
}

// The pairs of the program's tables of one layout (the entries and the
// planned entries, the transfers and the planned transfers) whose roots, as
// `rows` declare them, are exchanged: their rows fit either table, but each
// table's indexes (whose roots are their own) list the rows under the other
// table's root more often than those under its own. A few entries of each
// index are looked up, so that a sound file costs a few pages an index.
// Where the indexes tell neither way (lost, or their first leaves damaged),
// the id counters may: a tree holding an id above a table's counter is not
// that table's; and where those neither, the kept totals, which count done
// entries by account and month and never planned ones.
std::vector<std::pair<QString, QString>> exchangedTwins(const PageFile& file, const std::vector<SchemaRow>& rows)
{
    constexpr int EntriesLookedUp = 16;
    const auto rootOf = [&](const QString& name) {
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const SchemaRow& r) {
            return r.type == QLatin1String("table") && r.name == name;
        });
        return row == rows.end() ? 0 : row->rootPage;
    };
    // How many entries of the table's indexes name rows the tree under `root` holds.
    const auto listedUnder = [&](const TableShape& table, qint64 root) {
        int held = 0;
        for (const SchemaRow& row : rows) {
            if (row.type == QLatin1String("index") && !row.sql.isNull() && row.rootPage >= 2
                && row.table.compare(table.name, Qt::CaseInsensitive) == 0)
                held += IndexEntriesHeldUnder(file, table,
                                              IndexShape{row.name, indexedColumns(row.sql.toString()), row.rootPage},
                                              root, EntriesLookedUp);
        }
        return held;
    };
    std::map<QString, qint64> counters;
    if (const qint64 countersRoot = rootOf(QStringLiteral("sqlite_sequence")); countersRoot >= 2) {
        for (const QVariantList& record : RecordsOfFirstLeaf(file, countersRoot)) {
            if (record.size() == 2 && record[0].typeId() == QMetaType::QString
                && record[1].typeId() == QMetaType::LongLong)
                counters[record[0].toString()] = record[1].toLongLong();
        }
    }
    // Whether no id of the tree under `root` is above the table's counter, as far as that is known.
    const auto withinCounter = [&](qint64 root, const QString& table) {
        const std::optional<qint64> highest = HighestRowid(file, root);
        return !highest || !counters.count(table) || *highest <= counters[table];
    };
    // The kept totals, read only where neither the indexes nor the counters tell.
    std::optional<KeptRowCheck> kept;
    const auto totalsTellExchanged = [&](const TableShape& a, qint64 rootA, const TableShape& b, qint64 rootB) {
        const std::vector<QVariantList> underA = RecordsOfFirstLeaf(file, rootA),
                                        underB = RecordsOfFirstLeaf(file, rootB);
        if (underA.empty() && underB.empty())
            return false;
        if (!kept) {
            const std::unique_ptr<Database> db = Database::openExisting(file.path());
            kept = db ? CountedEntries(*db, ProgramTableShapes()) : KeptRowCheck();
        }
        if (!*kept)
            return false;
        // A row the kept totals deny under one table's root, and rows under
        // the other's root that they all count for it.
        const auto deniedAndHeld =
            [&](const QString& table, const std::vector<QVariantList>& own, const std::vector<QVariantList>& other) {
            const auto counted = [&](const QVariantList& record) { return (*kept)(table, record); };
            return !std::all_of(own.begin(), own.end(), counted) && !other.empty()
                   && std::all_of(other.begin(), other.end(), counted);
        };
        return deniedAndHeld(a.name, underA, underB) || deniedAndHeld(b.name, underB, underA);
    };
    std::vector<std::pair<QString, QString>> exchanged;
    const std::vector<TableShape>& shapes = ProgramTableShapes();
    for (auto a = shapes.begin(); a != shapes.end(); ++a) {
        for (auto b = std::next(a); b != shapes.end(); ++b) {
            const qint64 rootA = rootOf(a->name), rootB = rootOf(b->name);
            if (a->withoutRowid || !sameColumns(*a, *b) || rootA < 2 || rootB < 2)
                continue;
            const int own = listedUnder(*a, rootA) + listedUnder(*b, rootB);
            const int other = listedUnder(*a, rootB) + listedUnder(*b, rootA);
            const bool withinOwn = withinCounter(rootA, a->name) && withinCounter(rootB, b->name);
            const bool withinOther = withinCounter(rootA, b->name) && withinCounter(rootB, a->name);
            if (other > own || (own == other && !withinOwn && withinOther)
                || (own == other && withinOwn == withinOther && totalsTellExchanged(*a, rootA, *b, rootB)))
                exchanged.emplace_back(a->name, b->name);
        }
    }
    return exchanged;
}

// The page a file of the program's own has the root of its table `table` on.
qint64 programsRootPage(const QString& table)
{
    const std::vector<SchemaRow>& own = ProgramSchemaRows();
    const auto row = std::find_if(own.begin(), own.end(), [&](const SchemaRow& r) {
        return r.type == QLatin1String("table") && r.name == table;
    });
    return row == own.end() ? 0 : row->rootPage;
}

// Finds the roots of the program's tables whose rows in the schema are lost
// among the pages no tree reaches, by the layout of the rows under each: a
// root whose rows fit one such table alone is that table's, and that table
// fits no other; one after another, so that a table found leaves the others
// fewer to fit. Once the id counters are found, a root holding an id above
// a table's counter is not that table's (the entries and the planned entries
// share a layout). Roots whose rows fit several tables alike go to the one
// whose root a file of the program's own has on that page; others stay
// unknown: those tables are read from their pages by their layout and
// their indexes.
// Empty roots go to the lost tables no root with rows fits: each to the
// table whose root the program's own file has there, the rest in order
// where there are as many of each.
void findLostRoots(const QString& copy, const std::optional<FileHeader>& header, std::vector<SchemaRow>& rows)
{
    const QString counters = QStringLiteral("sqlite_sequence");
    std::map<QString, const TableShape*> lost;
    std::set<qint64> named;
    qint64 countersRoot = 0;
    for (const SchemaRow& row : rows) {
        if (row.rootPage != 0) {
            named.insert(row.rootPage);
            if (row.name == counters)
                countersRoot = row.rootPage;
            continue;
        }
        for (const TableShape& shape : ProgramTableShapes()) {
            if (row.type == QLatin1String("table") && shape.name == row.name && !shape.withoutRowid)
                lost[row.name] = &shape;
        }
    }
    if (lost.empty())
        return;
    // Each root read as a table of its own, with room for any row; the id
    // counters' too where their row is known.
    std::vector<TableShape> roots;
    std::vector<qint64> pagesToRead = unreachedRoots(copy, header, named);
    if (countersRoot)
        pagesToRead.push_back(countersRoot);
    for (const qint64 page : pagesToRead) {
        TableShape root;
        root.name = QString::number(page);
        root.rootPage = page;
        root.columns.resize(64);
        roots.push_back(root);
    }
    const PageSalvage pages(copy, header, roots);
    struct Root {
        bool empty = true;
        qint64 highestId = 0;
        std::set<QString> fitting;           // the lost tables all its rows fit
        std::vector<QVariantList> counters;  // its rows, while it may hold the id counters
    };
    std::map<qint64, Root> withRows;
    std::vector<qint64> empty;  // the roots of empty tables
    for (const TableShape& shape : roots) {
        Root root;
        for (const auto& [name, table] : lost)
            root.fitting.insert(name);
        bool unreadable = false;
        pages.forEachLeaf(shape.name, [&](const SalvagedLeaf& leaf) {
            for (const SalvagedRow& row : leaf.rows) {
                root.empty = false;
                root.highestId = std::max(root.highestId, row.rowid);
                std::erase_if(root.fitting, [&](const QString& name) { return !writtenInto(row.values, *lost[name]); });
                if (shape.rootPage == countersRoot || root.fitting.count(counters))
                    root.counters.push_back(row.values);
            }
            unreadable = unreadable || !leaf.unreadable.empty();
        });
        if (root.empty && !unreadable && pages.damagedRanges(shape.name).empty() && shape.rootPage != countersRoot)
            empty.push_back(shape.rootPage);
        if (!root.empty)
            withRows[shape.rootPage] = std::move(root);
    }
    std::map<QString, qint64> found;
    if (countersRoot)
        found[counters] = countersRoot;
    bool countersRead = false;
    for (bool more = true; more;) {
        more = false;
        if (!countersRead && found.count(counters)) {
            // Each table's counter: no id of it is above.
            countersRead = true;
            std::map<QString, qint64> highest;
            for (const QVariantList& record : withRows[found[counters]].counters) {
                if (record.size() >= 2 && record[1].typeId() == QMetaType::LongLong)
                    highest[record[0].toString()] = record[1].toLongLong();
            }
            for (auto& [page, root] : withRows) {
                std::erase_if(root.fitting, [&](const QString& table) {
                    return highest.count(table) && root.highestId > highest[table];
                });
            }
            more = true;
        }
        for (auto& [page, root] : withRows) {
            std::erase_if(root.fitting, [&](const QString& table) { return found.count(table) > 0; });
            if (root.fitting.size() != 1)
                continue;
            const QString table = *root.fitting.begin();
            // Two roots that fit one table alone: which is its own cannot be told.
            const bool alone =
                std::count_if(withRows.begin(), withRows.end(),
                              [&](const auto& other) { return other.second.fitting == std::set<QString>{table}; })
                == 1;
            if (alone) {
                found[table] = page;
                root.fitting.clear();
                more = true;
            }
        }
        // Roots whose rows fit several tables alike, where nothing else tells
        // (a file cut short before the indexes): a file the program made keeps
        // each table's root where the program's own file has it, as its tables
        // are made in one order and a table's root never moves.
        for (auto& [page, root] : withRows) {
            if (more || root.fitting.size() < 2)
                continue;
            for (const QString& table : root.fitting) {
                if (programsRootPage(table) == page) {
                    found[table] = page;
                    root.fitting.clear();
                    more = true;
                    break;
                }
            }
        }
    }
    std::vector<QString> unfitted;
    for (const auto& [name, shape] : lost) {
        if (!found.count(name) && std::none_of(withRows.begin(), withRows.end(), [&](const auto& root) {
                return root.second.fitting.count(name) > 0;
            }))
            unfitted.push_back(name);
    }
    // An empty root where the program's own file has the root of a table
    // none fits is that table's.
    for (auto name = unfitted.begin(); name != unfitted.end();) {
        const auto at = std::find(empty.begin(), empty.end(), programsRootPage(*name));
        if (at == empty.end()) {
            ++name;
            continue;
        }
        found[*name] = *at;
        empty.erase(at);
        name = unfitted.erase(name);
    }
    if (unfitted.size() == empty.size()) {
        for (size_t i = 0; i < unfitted.size(); ++i)
            found[unfitted[i]] = empty[i];
    }
    for (SchemaRow& row : rows) {
        if (row.rootPage == 0 && row.type == QLatin1String("table") && found.count(row.name))
            row.rootPage = found[row.name];
    }
}

}  // namespace

bool SchemaNeedsMending(const QString& file, const std::optional<FileHeader>& header)
{
    std::unique_ptr<Database> db = Database::openExisting(file);
    const std::optional<std::vector<SchemaRow>> rows = db ? ReadSchemaRows(*db) : std::nullopt;
    if (!rows)
        return true;
    db.reset();
    // Read anew, the schema as the engine takes it.
    db = Database::openExisting(file);
    if (std::vector<SchemaObject> objects; !db || !ReadSchema(*db, &objects))
        return true;
    if (!std::all_of(rows->begin(), rows->end(), [&](const SchemaRow& row) {
            return isProgramStatement(row) || isUsersObject(row, *rows) || keptDeclaration(row)
                   || (!row.sql.isNull() && UpgradeRenews({row.type, row.name, row.sql.toString()}));
        }))
        return true;
    // The start makes anew what it keeps for speed: every other object of
    // the program's is declared.
    const bool lacksObject =
        std::any_of(ProgramSchemaRows().begin(), ProgramSchemaRows().end(), [&](const SchemaRow& own) {
            const auto derived = std::any_of(DerivedSchema().begin(), DerivedSchema().end(),
                                             [&](const SchemaObject& object) { return object.name == own.name; });
            return !derived && std::none_of(rows->begin(), rows->end(), [&](const SchemaRow& row) {
                return row.type == own.type && row.name == own.name;
            });
        });
    if (lacksObject)
        return true;
    // The probes below read a few pages each, of the file opened once; a
    // file that does not open gives them none.
    PageFile pages;
    pages.open(file, header);
    return !tablesOfOtherLayouts(pages, *rows).empty() || !exchangedTwins(pages, *rows).empty()
           || !keyedTablesRootsExchanged(pages, *rows).empty();
}

std::vector<SchemaRow> UsersObjects(const std::vector<SchemaRow>& rows)
{
    std::vector<SchemaRow> objects;
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(objects),
                 [&](const SchemaRow& row) { return !isKeyIndex(row) && isUsersObject(row, rows); });
    return objects;
}

bool SchemaRowsReadable(const QString& file, const std::optional<FileHeader>& header)
{
    std::unique_ptr<Database> db = Database::openExisting(file);
    return (db && ReadSchemaRows(*db)) || !schemaOnPages(file, header).rows.empty();
}

bool MendSchema(const QString& copy, const std::optional<FileHeader>& header, FileStepError* error,
                QStringList* notFound, QStringList* pastTheEnd)
{
    const auto failed = [&](const QString& why) {
        *error = {FileStepError::Kind::Other, copy + QStringLiteral(": ") + why};
        return false;
    };
    QString openError;
    std::vector<SchemaRow> rows;
    // The engine clears a schema tree only where it reads every row of it
    // as its pages hold them: a cell it reads otherwise (a length garbled)
    // may lead it to pages of other trees. Any other schema is written into
    // a tree made anew, from the rows read cell by cell.
    bool treeSound = false;
    qint64 pageCount = 0;
    {
        std::unique_ptr<Database> db = Database::openExisting(copy, &openError);
        if (!db)
            return failed(openError);
        const std::optional<std::vector<SchemaRow>> read = ReadSchemaRows(*db);
        pageCount = db->scalar("PRAGMA page_count").toLongLong();
        db.reset();
        const SchemaOnPages onPages = schemaOnPages(copy, header);
        treeSound = read && onPages.whole && sameRows(*read, onPages.rows);
        rows = mendedRows(onPages.rows, pageCount);
        // A root the file's own schema gives past its last page was lost with its end.
        for (const SchemaRow& row : onPages.rows) {
            const SchemaRow* own = ownObject(row);
            if (own && hasPages(row) && row.rootPage > pageCount && !pastTheEnd->contains(own->table))
                *pastTheEnd << own->table;
        }
    }
    // The pages are read before the copy is written below.
    PageFile pages;
    pages.open(copy, header);
    for (const auto& [first, second] : exchangedTwins(pages, rows)) {
        const auto rowOf = [&](const QString& name) {
            return std::find_if(rows.begin(), rows.end(), [&](const SchemaRow& row) {
                return row.type == QLatin1String("table") && row.name == name;
            });
        };
        std::swap(rowOf(first)->rootPage, rowOf(second)->rootPage);
    }
    const std::map<QString, qint64> keyedRoots = keyedTablesRootsExchanged(pages, rows);
    for (SchemaRow& row : rows) {
        if (row.type == QLatin1String("table") && keyedRoots.count(row.name))
            row.rootPage = keyedRoots.at(row.name);
    }
    const std::set<QString> otherLayouts = tablesOfOtherLayouts(pages, rows);
    for (SchemaRow& row : rows) {
        if (row.type == QLatin1String("table") && otherLayouts.count(row.name))
            row.rootPage = 0;
    }
    findLostRoots(copy, header, rows);
    // An object whose root is not known, where a file the program makes has
    // it past the copy's last page (its objects are made in one order and a
    // root never moves): lost with the end of the file.
    for (const SchemaRow& own : ProgramSchemaRows()) {
        const auto row = std::find_if(rows.begin(), rows.end(),
                                      [&](const SchemaRow& r) { return r.type == own.type && r.name == own.name; });
        if (hasPages(own) && own.rootPage > pageCount && (row == rows.end() || row->rootPage == 0)
            && !pastTheEnd->contains(own.table))
            *pastTheEnd << own.table;
    }
    // The id counters are kept only where their page was found: declared
    // over an empty page, their table would take the rows of any loose page
    // of two columns. Without them the rebuilt file counts on from the ids saved.
    std::erase_if(
        rows, [](const SchemaRow& row) { return row.name == QLatin1String("sqlite_sequence") && row.rootPage == 0; });
    if (std::any_of(rows.begin(), rows.end(),
                    [](const SchemaRow& row) { return hasPages(row) && row.rootPage == 0; })) {
        const std::optional<qint64> empty = AppendEmptyPage(copy, error);
        if (!empty)
            return false;
        for (SchemaRow& row : rows) {
            if (hasPages(row) && row.rootPage == 0) {
                row.rootPage = *empty;
                if (row.type == QLatin1String("table"))
                    *notFound << row.name;
            }
        }
    }
    if ((!treeSound && !ClearSchemaTree(copy, error)) || !LeadWritesByThePages(copy, error))
        return false;
    std::unique_ptr<Database> db = Database::openExisting(copy, &openError);
    if (!db)
        return failed(openError);
    return ReplaceSchemaRows(*db, rows) || failed(db->lastError());
}

}  // namespace brivna
