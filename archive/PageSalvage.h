#pragma once
// Reads rows straight from the pages of a damaged database file, where the
// engine cannot reach them because a page above them in their table's tree
// (the root or an interior page) is damaged.
//
// The file format is SQLite's (version 3). The reader walks the tree of every
// table with rowids from its root, as far as its pages hold together, and
// notes the rowid ranges below the pages that do not. The leaf pages it
// reaches belong to their table. A table leaf page that no tree reaches and
// that is not on the list of free pages is given to a table only when all
// of these hold: every record on it that can be read has the table's
// layout (column count, the rowid column stored empty, no empty value in a
// column that takes none, values of the stored kind for the column's type),
// its rowids fall inside one damaged range of that table or between the
// rows of two neighbouring leaves its tree reaches (an interior page whose
// count of cells was made smaller leads to fewer children, and the tree
// still reads whole: such a stretch becomes a damaged range where a row of
// the page is kept), and no other table fits it, or the entries of exactly
// one of the tables it fits
// hold a row of it with the same rowid and values (the entries and the
// planned entries have the same layout; their indexes tell them apart). No
// page is given to a table whose id counter is below one of its rowids, nor
// to the entries when the kept totals count no done entry in the account
// and month of one of its rows. Where the list of free pages is whole, two
// pages of one table share no rowid: a page that shares rowids with a page
// given to one table is not that table's, which may decide another. A page
// that fits more than one table otherwise is left out: nothing is ever
// saved into a table it may not belong to.
//
// The indexes of a damaged table are read from their pages as well, as far
// as their trees hold together: an index entry is a record of the indexed
// columns followed by the rowid. They decide which rows of such loose pages
// are kept. Where an index of the table is read whole, it holds every live
// row: a row it does not hold was deleted (its page kept it when it was
// freed, and the list of free pages may be damaged), and a row it holds with
// other values is an old copy. Where only part of an index is read, a leaf
// read whole under pages that hold together holds every entry between the
// entries of those pages on either side of it: a row whose entry would lie
// there, and that the indexes do not hold, was deleted as well. Loose pages
// of one table that hold the same rows are then read row by row, a row kept
// where its copies agree. Where no index leaf covers its place and the list
// of free pages is damaged, whether a row of a loose page was deleted cannot
// be told: it is kept and named. A row whose table page is lost is rebuilt
// from the index entries for its rowid when they hold every column and agree
// with each other.
//
// Every number read from a page is checked before it is used (page numbers
// against the file's length, offsets against the page, sizes against what
// is left), trees are walked to the engine's own depth limit at most and a
// page reached twice is not followed again, so a garbled page can neither
// crash the reader nor make it loop. A row whose text runs on over overflow
// pages is saved only when the whole chain can be followed and gives exactly
// the stored length; otherwise the row is reported as unreadable, never
// saved cut short: its later columns (the account of an entry) would be lost
// with the end of the text.

#include "archive/FileHeader.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace brivna {

class PageFile;

// The affinity a column's declared type gives it, by SQLite's rules.
enum class ColumnAffinity { Text, Numeric, Integer, Real, Blob };
ColumnAffinity AffinityOf(const QString& declaredType);

struct ColumnShape {
    QString name;
    ColumnAffinity affinity = ColumnAffinity::Blob;
    bool notNull = false;
    // Can be missing from rows written before it was added to the table.
    bool addable = true;
    // The default as its declaration writes it ('' or 0); null for none.
    QVariant declaredDefault;
};

// An index over plain columns of its table.
struct IndexShape {
    QString name;
    QStringList columns;
    qint64 rootPage = 0;
};

// A table as the file's schema declares it.
struct TableShape {
    QString name;
    qint64 rootPage = 0;
    bool withoutRowid = false;
    std::vector<ColumnShape> columns;
    int rowidColumn = -1;             // the INTEGER PRIMARY KEY column, stored empty; -1 when none
    std::vector<IndexShape> indexes;  // its indexes over columns that hold every row
};

// Whether a record read from a page can be a row of the table (see the top
// of this file).
bool FitsLayout(const QVariantList& values, const TableShape& shape);

// Whether two records hold one row's values, the rowid column aside: each
// column both hold is the same value (a number stored as an integer or a
// real alike), and neither holds more columns than the other holds but empty.
bool SameRowValues(const QVariantList& a, const QVariantList& b, const TableShape& shape);

// The tables with the indexes named left out.
std::vector<TableShape> WithoutIndexes(std::vector<TableShape> tables, const QStringList& indexes);

// Whether a table's id counter can be one the engine wrote: it writes a
// counter's row with the first id it gives, and the program's ids begin at
// 1. A counter below that (0 over a table that had rows) is damage, which
// tells nothing of the ids given.
constexpr bool CounterTheEngineCanWrite(qint64 counter) { return counter >= 1; }

// Rowids from first to last, both included.
struct RowidRange {
    qint64 first = 0;
    qint64 last = 0;
    bool contains(qint64 rowid) const { return first <= rowid && rowid <= last; }
};

// Rowids below pages that hold together, and how many rows their leaves hold
// (-1 where that cannot be told).
struct SoundStretch {
    RowidRange rowids;
    qint64 rows = 0;
};

struct SalvagedRow {
    qint64 rowid = 0;
    // The stored columns in order (null, qint64, double, QString or
    // QByteArray); the rowid column holds the rowid. A row written before
    // columns were added to its table has fewer.
    QVariantList values;
};

// What one leaf page holds.
struct SalvagedLeaf {
    qint64 page = 0;
    RowidRange rowids;               // of every cell on the page
    std::vector<SalvagedRow> rows;   // the records that could be read whole
    std::vector<qint64> unreadable;  // rowids of cells whose record could not
    // What could be read of those records: their first values, up to one
    // that could not be read or does not fit its column.
    std::vector<SalvagedRow> partlyRead;
    // Rows of `rows` that may have been deleted before the damage: which
    // cannot be told (see the top of this file).
    std::vector<qint64> undecided;
    // The records of a leaf whose cells do not hold together that its cell
    // pointers list out of their place (see readBrokenLeaf), whatever became
    // of them: the engine may have read them as rows of the table. It reads
    // no other cell of the leaf.
    std::vector<SalvagedRow> loose;
    // Those of them that no witness confirms: found in damaged bytes, not kept.
    std::vector<SalvagedRow> found;
};

// Whether a row read from a page can be one of the table's, as far as what
// the file keeps elsewhere of that table's rows tells (the kept totals count
// every done entry by account and month); the row's stored columns in order.
using KeptRowCheck = std::function<bool(const QString& table, const QVariantList& values)>;

// The records of the first leaf of the table tree whose root is `rootPage`
// (`withoutRowid`: the tree of a table without rowids, whose records are
// its rows), reached through the first child of each interior page: as
// much of a table's rows as tells their layout, at the cost of a few pages.
// Records that run on to overflow pages, or cannot be read, are left out;
// nothing where the file or the pages on the way cannot be read.
std::vector<QVariantList> RecordsOfFirstLeaf(const PageFile& file, qint64 rootPage, bool withoutRowid = false);

// The rowid of the last cell of the last leaf of the table tree whose root
// is `rootPage`, reached through the last child of each interior page: the
// highest rowid the tree holds. Nothing where the tree is empty or a page
// on the way cannot be read.
std::optional<qint64> HighestRowid(const PageFile& file, qint64 rootPage);

// How many of the first `most` entries of the first leaf of the index's tree
// (from `index.rootPage`) name a row of the tree whose root is `tableRoot`
// that holds the values the entry holds, each row found down from that root
// by its rowid: whether that tree holds the rows the index lists, where two
// tables have one layout, at the cost of a few pages for each entry.
int IndexEntriesHeldUnder(const PageFile& file, const TableShape& table, const IndexShape& index, qint64 tableRoot,
                          int most);

// The name under which PageSalvage reads the schema's own table, whose tree
// starts on page 1; its rows hold the type, name, table, root page and
// statement of each object.
inline const QString SchemaTable = QStringLiteral("sqlite_schema");

class PageSalvage {
public:
    // Surveys the file at `path`, whose header is `header` as ReadFileHeader
    // read it of that file as it stands: `tables` are its tables with rowids
    // (the schema's own table is walked besides). Reads the file only.
    // `kept`, where given, tells a page that fits more than one table from
    // the tables it is not.
    // `changeUnbounded`: the file may hold part of a change its journal no
    // longer bounds, so an index leaf that lacks a record's entry may be
    // one that change wrote or left behind, and denies no record.
    PageSalvage(const QString& path, const std::optional<FileHeader>& header, const std::vector<TableShape>& tables,
                KeptRowCheck kept = {}, bool changeUnbounded = false);
    ~PageSalvage();
    PageSalvage(const PageSalvage&) = delete;
    PageSalvage& operator=(const PageSalvage&) = delete;

    // False when the file's header cannot be read: nothing can be salvaged.
    bool isValid() const;
    // The table's leaf pages that can be read, one at a time in rowid order:
    // those its tree reaches, then those given to it. A leaf its tree reaches
    // is passed over unread where `held` says, from its rowids and its count
    // of cells, that the caller holds every row of it already.
    using HeldLeaf = std::function<bool(const RowidRange& rowids, qint64 cells)>;
    void forEachLeaf(const QString& table, const std::function<void(const SalvagedLeaf&)>& visit,
                     const HeldLeaf& held = {}) const;
    // The rowid ranges of the table below pages that could not be read (the
    // whole range when its root could not).
    std::vector<RowidRange> damagedRanges(const QString& table) const;
    // The stretches of the table's rowids between the damaged ones (every
    // rowid where none is), each with the count of rows its leaves hold.
    std::vector<SoundStretch> soundStretches(const QString& table) const;
    // The rowids under damaged pages that the table's index pages hold, in
    // order, each with the row rebuilt from them (its columns in order, the
    // rowid column holding the rowid); no row where a column is held by no
    // index entry or two entries disagree. They are read a row at a time
    // from the file the survey kept them in (an index whose entries could
    // not all be kept there counts as one read in part).
    using RowFromIndexes = std::function<void(qint64 rowid, const std::optional<QVariantList>& row)>;
    void forEachRowFromIndexes(const QString& table, const RowFromIndexes& visit) const;
    // The same for the rows of `rowids`, wherever they lie: the pages of the
    // table's indexes are read again for them.
    std::map<qint64, std::optional<QVariantList>> rowsFromIndexes(const QString& table,
                                                                  const std::set<qint64>& rowids) const;
    // The table whose tree, or one of whose indexes' trees, holds the page
    // or leads to it; empty for none (a free page, or the schema's own).
    QString tableOfPage(qint64 page) const;
    // The tables whose tree, or one of whose indexes' trees, leads to a page
    // past the file's last: they lost pages with the end of a file cut short.
    QStringList tablesLeadingPastTheEnd() const;
    // The indexes a page of which holds entries that do not have the index's
    // layout (a value for each indexed column as it can be stored, the rowid
    // last): damage, no witness of their table's rows.
    QStringList misshapenIndexes() const;
    // The tables a leaf of whose tree holds records of another layout than
    // theirs (another table's leaf copied over its page), each with how many
    // records such leaves hold: damage the engine reads as rows of the table.
    std::map<QString, qint64> otherLayoutRecords() const;
    // The rowids below such leaves of the table's tree: the engine would
    // read the records there as rows of the table.
    std::vector<RowidRange> otherLayoutRanges(const QString& table) const;

private:
    struct Survey;
    std::unique_ptr<Survey> survey_;
};

}  // namespace brivna
