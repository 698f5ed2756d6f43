#pragma once
// What can still be read of each table of a damaged data file, copied into
// a new one. First every row the engine reads: in rowid order, and past a
// damaged stretch it tries again further on, each try twice as far as the
// last, then reads back down to the damage. Where the engine met damage,
// then the rows of the table's leaf pages that hold together, read from the
// file itself (PageSalvage): those under a damaged root or interior page
// that the engine cannot reach, and those its tries skipped.

#include "archive/PageSalvage.h"
#include "core/data/Database.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace brivna {

// What could be read of one table.
struct TableRecovery {
    QString table;
    qint64 saved = 0;    // rows in the new file
    bool whole = false;  // the engine read every row without an error
    // The rows that could not be read, where the file tells: none for a
    // table read whole; otherwise the rows an index of the table lists that
    // were not saved, when an index can be read whole and lists every row
    // saved.
    std::optional<qint64> lost;
    // Otherwise at least this many: each cell whose record could not be read,
    // and one for each damaged stretch of which nothing was saved.
    qint64 lostAtLeast = 0;
    // And, for a table whose ids are never given twice, at most the ids up
    // to its counter that were not saved.
    std::optional<qint64> lostAtMost;
};

class RowRecovery {
public:
    // `source` is the damaged file at `sourcePath`, open.
    RowRecovery(Database& source, QString sourcePath);
    ~RowRecovery();
    RowRecovery(const RowRecovery&) = delete;
    RowRecovery& operator=(const RowRecovery&) = delete;

    // Copies what can be read of the table into the same (empty) table of `target`.
    TableRecovery recover(Database& target, const QString& table);

private:
    bool copyThroughEngine(Database& target, const TableShape& shape);
    qint64 copyFromPages(Database& target, const TableShape& shape);
    std::optional<qint64> lostByIndex(Database& target, const TableShape& shape);
    std::optional<qint64> lostAtMost(Database& target, const TableShape& shape);
    // The reader of the file's pages, made when first needed.
    const PageSalvage& pages();

    Database& source_;
    QString sourcePath_;
    std::vector<TableShape> shapes_;
    std::unique_ptr<PageSalvage> pages_;
};

}  // namespace brivna
