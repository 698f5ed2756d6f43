#pragma once
// Copying and counting the rows of a table: the rows of a damaged file
// copied into a new one run by run, rows read and counted by rowid, and the
// id counters of the tables whose ids are never given twice.

#include "archive/AmountQueries.h"
#include "archive/PageSalvage.h"
#include "archive/RowidSet.h"
#include "core/data/Database.h"

#include <QString>

#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace brivna {

// Puts rows into one table of `target`, each through a statement it keeps
// prepared: a repair puts in a million rows.
class RowWriter {
public:
    RowWriter(Database& target, const TableShape& shape);
    ~RowWriter();
    RowWriter(const RowWriter&) = delete;
    RowWriter& operator=(const RowWriter&) = delete;
    // Puts in one row under its rowid (none for a table without rowids),
    // unless a row with that rowid or key is there already; `values` are its
    // first columns, texts as read, zero bytes and all. True when the row was
    // put in. A row the file refuses (a trigger of its own rules, a value its
    // column cannot take) is noted.
    bool insert(std::optional<qint64> rowid, QVariantList values);
    // The same for the row a query of another connection stands on, whose
    // columns from `first` on are the table's first columns: its values go
    // over as the engine holds them.
    bool insertRow(sqlite3_stmt* row, int first, qint64 rowid);
    // Sets each amount of the rows put in that the program cannot use (see
    // AmountQueries.h) to 0, noting what it was read as: a witness may give
    // it back. Then takes out again the rows that break the rules of the
    // kept totals (an account that is no number), noting them as refused.
    // Checked once for many rows, as a check on each row would cost more
    // than the rest of its insert: the first call checks every row of the
    // table, later ones the rows put in since. Returns the rowids refused.
    std::set<qint64> refuseRowsBreakingRules();
    // The amounts set to 0 so far, also of rows taken out since.
    const std::vector<AmountMended>& amountsMended() const { return amountsMended_; }

    Database& target() const { return target_; }
    const TableShape& shape() const { return shape_; }
    // Whether a column of the shape goes into the target, which declares it.
    bool keeps(size_t column) const { return kept_[column]; }
    // The target's columns the shape lacks that take no empty value and have
    // no default, with the value each row is given (as a statement writes it).
    const std::vector<std::pair<QString, QString>>& filled() const { return filled_; }
    // The rowids of the rows refused, and how many rows without rowids were.
    const std::set<qint64>& refusedRowids() const { return refusedRowids_; }
    qint64 refusedWithoutRowid() const { return refusedWithoutRowid_; }

private:
    // The statement that puts in `count` first columns, after the rowid where it leads.
    sqlite3_stmt* statement(qsizetype count, bool leadingRowid);
    // Runs a statement whose values are bound; notes the row as refused when it fails.
    bool put(sqlite3_stmt* statement, std::optional<qint64> rowid);
    // Notes a row put in as one whose rules are still to be checked.
    void noteUnchecked(std::optional<qint64> rowid);
    // Whether the value of a column goes in as 0: an amount the engine would
    // store empty, which its column refuses (the bytes of a NaN read so).
    bool goesInAsZero(int column, bool empty) const;
    // Notes the amounts that went in as 0 (`zeroed` columns) of a row `put` in.
    bool noteZeroed(bool put, std::optional<qint64> rowid, const std::vector<int>& zeroed);

    Database& target_;
    const TableShape& shape_;
    std::vector<bool> kept_;  // by column of the shape: the target declares it
    std::vector<std::pair<QString, QString>> filled_;
    std::map<std::pair<qsizetype, bool>, sqlite3_stmt*> statements_;
    std::set<qint64> refusedRowids_;
    qint64 refusedWithoutRowid_ = 0;
    // The rows put in since the rules were last checked; every row of the
    // table until they first were, or when one went in under a rowid the
    // engine chose.
    std::vector<qint64> unchecked_;
    bool allUnchecked_ = true;
    std::vector<bool> amountColumns_;  // by column: an amount that must hold a number
    std::vector<AmountMended> amountsMended_;
};

// What one run of reading rows in rowid order gave.
struct RowRun {
    qint64 read = 0;
    qint64 last = 0;     // the rowid of the last row read
    bool clean = false;  // the run ended without an error
};
// Copies the rows of `rowids` from `source` into the same table of `target`,
// upwards or downwards in rowid order, until the first row that cannot be
// read or comes out of order.
RowRun CopyRowRun(Database& source, RowWriter& target, RowidRange rowids, bool downwards);
// Copies the rows of a stretch whose pages are known to hold together from
// the same table of the file attached to `target`'s file as `schema`, in one
// statement, as the engine reads them; it reads no further row than the
// stretch's count, so never the damaged page beyond. The rows go in with a
// transaction of their own, all or none: false, and none put in, when the
// statement fails or puts in another count of rows.
bool CopyRowsAtOnce(const QString& schema, RowWriter& target, const SoundStretch& stretch);
// Copies the rows of a table without rowids until the first that cannot be
// read; true when none failed.
bool CopyRowsInKeyOrder(Database& source, RowWriter& target);

// Takes out the table's row under `rowid` where it holds what the engine
// reads of the record `values`: the same in each column (a number and the
// text the table stored it as alike), the columns the record lacks read as
// their defaults. A row the engine read from bytes that are no row of the
// table. True when one was taken out.
bool DeleteRowHolding(Database& db, const TableShape& shape, qint64 rowid, const QVariantList& values);
// Takes out the table's rows of `rowids` (each it can), or every row; false
// when one fails.
bool DeleteRows(Database& db, const QString& table, const std::vector<qint64>& rowids);
bool DeleteEveryRow(Database& db, const QString& table);

qint64 CountRows(Database& db, const QString& table);
// The rowid of the table's row at `position` (from 1) in rowid order, where
// the engine's check numbers the rows it finds at fault; none past the last.
std::optional<qint64> RowidAtPosition(Database& db, const QString& table, qint64 position);
qint64 CountRows(Database& db, const QString& table, RowidRange rowids);
// The rows of `rowids` of the table, each with its columns in order.
std::map<qint64, QVariantList> ReadRowsByRowid(Database& db, const QString& table, const std::vector<qint64>& rowids);
// The table's rows within `rowids`, the same way.
std::map<qint64, QVariantList> ReadRowsIn(Database& db, const QString& table, RowidRange rowids);
// The rowids of the table, held in about a bit each.
RowidSet ReadRowidsCompactly(Database& db, const QString& table);
// How many rows the table has, and its lowest and highest rowids (0 for none).
std::tuple<qint64, qint64, qint64> ReadRowidSpan(Database& db, const QString& table);
// The id counter of a table whose ids are never given twice: no row of it
// has an id above it. Nothing when the table keeps none or it cannot be read.
std::optional<qint64> ReadIdCounter(Database& db, const QString& table);
// The table's id counter in the file `damaged` as a witness of how many ids
// were given: one the engine can have written (CounterTheEngineCanWrite),
// at or above every rowid of the `count` rows held (from `lowest` to
// `highest`), below which no more ids are missing than rows the file's
// bytes could have held. A counter that breaks any of these is damage, and
// nothing is returned for it, as for a table that keeps none: a garbled
// counter sizes no work.
std::optional<qint64> IdCounterWitness(Database& damaged, const QString& table, qint64 count, qint64 lowest,
                                       qint64 highest);
// The highest id a table of the file `db` can have given while `count` of
// its rows are held: no more ids missing below it than rows the bytes of
// the file could have held.
qint64 HighestIdTheFileFits(Database& db, qint64 count);
// Whether the ids up to `highest`, `count` of them held, leave no more
// missing than rows the bytes of the file `db` could have held.
bool IdsMissingFitTheFile(Database& db, qint64 highest, qint64 count);
// Carries the id counters over, so that no id of a lost row is given again;
// not one that is damage (IdCounterWitness).
bool CopyIdCounters(Database& source, Database& target);

}  // namespace brivna
