#pragma once
// What can still be read of each table of a damaged data file, copied into
// a new one. First every row the engine reads: in rowid order, and past a
// damaged stretch it tries again further on, each try twice as far as the
// last, then reads back down to the damage. Where the engine met damage,
// then the rows of the table's leaf pages that hold together, read from the
// file itself (PageSalvage): those under a damaged root or interior page
// that the engine cannot reach, and those its tries skipped. Last, the rows
// whose table page is lost, rebuilt from the entries of the table's indexes
// where those hold every column and agree.

#include "archive/FileHeader.h"
#include "archive/PageSalvage.h"
#include "archive/RowQueries.h"
#include "core/data/Database.h"

#include <QString>

#include <array>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace brivna {

// What could be read of one table.
struct TableRecovery {
    QString table;
    qint64 saved = 0;    // rows in the new file
    bool whole = false;  // the engine read every row without an error
    // The rows that could not be read or were refused as damaged, where the
    // file tells: those refused for a table read whole; otherwise the rows an
    // index of the table lists that were not saved, when an index can be read
    // whole and lists every row saved.
    std::optional<qint64> lost;
    // Otherwise at least this many: each cell whose record could not be read
    // or was refused, and one for each damaged stretch of which nothing was saved.
    qint64 lostAtLeast = 0;
    // And, for a table whose ids are never given twice, at most the ids up
    // to its counter that were not saved. Where the two meet, `lost` is set.
    std::optional<qint64> lostAtMost;
    // The rowids of the rows lost, as far as the file tells them.
    std::vector<qint64> lostRowids;
    // For a table not read whole, the highest rowid it can have held, where
    // its tree's pages bound every damaged range from above.
    std::optional<qint64> highestHeld;
    // Rows rebuilt from the index entries, their table page lost.
    std::vector<qint64> rebuilt;
    // Rows saved from pages that may have been freed, where no index tells
    // whether they were deleted before the damage.
    std::vector<qint64> undecided;
    // Records found in damaged bytes of the table's pages that no witness
    // confirms (see PageSalvage.h): not kept, as what the bytes say. None
    // that is a row rebuilt from the indexes under its own rowid.
    std::vector<SalvagedRow> found;
    // Rows made in place of lost ones that kept rows name: not saved.
    std::vector<qint64> placeholders;
    // Ids the table's counter had given that no row holds, in a damaged
    // table no whole index accounts for: lost or deleted before the damage.
    std::vector<qint64> perhapsLost;
    // A table of the program's whose pages could not be found: made empty.
    bool notFound = false;
    // Amounts the program cannot use, set to 0 as their rows went in.
    std::vector<AmountMended> amountsZeroed;
    // What could be read of the records of rows not saved that could not be
    // read whole (see SalvagedLeaf::partlyRead): the household may tell by
    // it which row it was.
    std::vector<SalvagedRow> partlyRead;
};

// Rows kept as they were read although an index of their table in the
// damaged file holds other values for them, or none: the row or the index
// entry was damaged, and which of the two cannot be told.
struct DoubtfulRows {
    QString table;
    std::vector<qint64> rowids;
};
// Compares the rows of each table in the file at `rowsFile` with every index
// of it in the file at `indexFile` (the same file or another) that can be
// read whole, side by side on threads with connections of their own. Where
// the files are two, each index is read beside the same index of the rows'
// file, in their order; otherwise, or where that cannot tell, each row is
// looked up, a part of the rows at a time: a million rows take as long for
// each index as the rest of a repair. Only reads the files; neither may be
// in the middle of a write.
std::vector<DoubtfulRows> FindDoubtfulRows(const QString& rowsFile, const QString& indexFile,
                                           const std::vector<TableShape>& tables);

// An account's totals, over a month or over all months (`month` empty),
// that the damaged file kept otherwise than the rows saved add up to: a row
// rebuilt from an old index page or kept though deleted, or rows lost.
struct TotalsDifference {
    qint64 account = 0;
    QString accountName;  // empty when the repaired file has no such account
    QString month;
    std::array<qint64, 5> kept{};  // as in KeptAccountTotals
    std::array<qint64, 5> now{};
    // What the difference does to the balance, in cents.
    qint64 balanceChange() const;
};
// Compares the kept totals of the damaged file, wherever they can be read
// (month by month, else over all months), with those of the repaired file.
std::vector<TotalsDifference> CompareKeptTotals(Database& damaged, Database& repaired);
// The rebuilt rows (of `recovered`) that count in the totals that differ,
// added to `doubtful`: they may hold old values, or have been deleted.
void AddRebuiltRowsOfDifferingTotals(Database& repaired, const std::vector<TotalsDifference>& differences,
                                     const std::vector<TableRecovery>& recovered, std::vector<DoubtfulRows>* doubtful);

// One line of what the engine's check found, with the table it concerns
// where the file tells: through the index it names, or the page it names
// lying in the table's tree or one of its indexes' trees.
struct DamageFinding {
    QString table;           // empty when none is known
    bool freePages = false;  // it concerns the file's list of free pages or unused pages
    QString text;            // the engine's own words
    // The row a line names by its place among the table's rows ("row 3831
    // missing from index ..."), by its rowid; none where a line names none.
    std::optional<qint64> rowid;
    // The fault of the file's header a line names, where it names one.
    std::optional<HeaderFault> headerFault{};
};
// `findings` as the check gave them for the file at `path` (a row may hold
// many lines); the engine's headings are left out.
std::vector<DamageFinding> AttributeDamage(const QStringList& findings, const QString& path,
                                           const std::vector<TableShape>& tables);

class RowRecovery {
public:
    // `source` is the damaged file at `sourcePath`, open, and `sourceHeader`
    // its header as ReadFileHeader read it. Its pages are read
    // on threads of their own from here on, beside other work (the engine's
    // check of the file, on a connection of its own). `changeUnbounded`: the
    // file may hold part of a change its journal no longer bounds.
    RowRecovery(Database& source, QString sourcePath, const std::optional<FileHeader>& sourceHeader,
                bool changeUnbounded = false);
    ~RowRecovery();
    RowRecovery(const RowRecovery&) = delete;
    RowRecovery& operator=(const RowRecovery&) = delete;

    // AttributeDamage for the damaged file, reading its pages once for this
    // and for the rows.
    std::vector<DamageFinding> attributeDamage(const QStringList& findings);
    const QString& sourcePath() const { return sourcePath_; }
    // Whether the file's pages show the tree of a table itself damaged, not
    // only those of its indexes (reading them, where not read yet).
    bool tableTreeDamaged();
    // Copies the rows of each stretch of the tables that their pages show whole in one
    // statement, from the damaged file attached to `target` as `attached`,
    // and commits each: a million rows go over at once. A stretch the engine
    // does not read as its pages show is rolled back, and recover() reads it
    // row by row. `target` must be outside a transaction.
    void copySoundStretches(Database& target, const QString& attached, const QStringList& tables);
    // Copies what can be read of the table into the same table of `target`,
    // which holds no more than copySoundStretches put in.
    TableRecovery recover(Database& target, const QString& table);
    // The rows copied so far, into the file at `targetFile`, that the
    // damaged file's indexes hold otherwise. The copies must be committed.
    std::vector<DoubtfulRows> doubtfulRows(const QString& targetFile);
    // The indexes whose pages hold entries of another layout than theirs:
    // no witness of their table's rows. Reads the pages where not read yet.
    QStringList misshapenIndexes();
    // PageSalvage::tablesLeadingPastTheEnd, reading the pages where not read yet.
    QStringList tablesLeadingPastTheEnd();
    // PageSalvage::otherLayoutRecords, reading the pages where not read yet.
    std::map<QString, qint64> otherLayoutRecords();
    // The rowids of every cell on those of `pages` that are leaves of a
    // table, and those each page gives as held before (a journal's image
    // of it), table by table, reading the pages where not read yet.
    std::vector<DoubtfulRows> rowsOnPages(const std::map<qint64, std::vector<qint64>>& pages);

private:
    bool copyThroughEngine(RowWriter& target);
    bool copyRowByRow(RowWriter& target, RowidRange span);
    std::optional<qint64> pastDamage(const QString& table, qint64 rowid);
    std::set<qint64> copyFromPages(RowWriter& writer, std::vector<qint64>* undecided, std::vector<SalvagedRow>* found,
                                   std::vector<SalvagedRow>* partlyRead);
    static void dropFoundRebuilt(Database& target, const TableShape& shape, const std::vector<qint64>& rebuilt,
                                 std::vector<SalvagedRow>* found);
    // The rowids the first index of the table that reads whole lists but
    // the rows `saved` lack, in order; each rowid it lists of those saved
    // is marked. Nothing when no index reads whole.
    std::optional<std::vector<qint64>> listedBeyond(const TableShape& shape, RowidSet& saved);
    std::set<qint64> notYetSaved(const RowWriter& writer, const std::optional<std::vector<qint64>>& beyond);
    std::vector<qint64> rebuildFromIndexes(RowWriter& writer,
                                           const std::map<qint64, std::optional<QVariantList>>& listed,
                                           const RowidSet& saved, std::vector<qint64>* indexedNotSaved);
    qint64 lostAtLeast(RowWriter& writer, std::set<qint64> unreadable, const std::set<qint64>& seen);
    std::vector<qint64> lostRowids(RowWriter& writer, const std::set<qint64>& unreadable,
                                   const std::vector<qint64>& indexed, const std::optional<std::vector<qint64>>& beyond,
                                   const RowidSet& saved, const std::vector<qint64>& rebuilt);
    static std::optional<qint64> lostByIndex(const std::optional<std::vector<qint64>>& beyond, const RowidSet& saved,
                                             const std::vector<qint64>& rebuilt);
    std::optional<qint64> lostAtMost(Database& target, const TableShape& shape);
    std::optional<qint64> highestHeld(Database& target, const QString& table);
    // The reader of the file's pages, once it has read them.
    const PageSalvage& pages();

    Database& source_;
    QString sourcePath_;
    std::vector<TableShape> shapes_;
    std::vector<TableShape> recovered_;
    std::future<std::unique_ptr<PageSalvage>> pagesRead_;
    std::unique_ptr<PageSalvage> pages_;
    std::map<QString, std::vector<RowidRange>> copied_;  // by copySoundStretches, in rowid order
};

}  // namespace brivna
