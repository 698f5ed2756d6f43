#pragma once
// Every statement of the archive utility: the engine's checks, reindexing,
// compaction, the copy of a whole database through the engine's online
// backup, the reading of a damaged file table by table, and the rows made in
// place of lost accounts, categories and counterparties.

#include "archive/AmountQueries.h"
#include "archive/PageSalvage.h"
#include "archive/RowidSet.h"
#include "core/data/Database.h"
#include "core/data/SchemaUpgrade.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace brivna {

// What went wrong in the engine: its error code and its description.
struct EngineError {
    int code = 0;
    QString description;
    int systemError = 0;  // the system's error number behind it (errno), 0 for none
};

// Has the engine call `tick` every few thousand steps of its work on the
// connection (a long check, a rebuild), for a window to show that the work
// goes on. `tick` must outlive the connection; an empty one calls nothing.
void ReportEngineProgress(Database& db, const std::function<void()>& tick);

// The problems the engine's check finds; empty for a sound file. `quick`
// leaves out the comparison of the indexes with their tables. A file that
// cannot be read at all gives its error as the one problem.
QStringList CheckDatabase(Database& db, bool quick);
// Whether the page is one of a table's or an index's tree, as the engine's
// page statistics walk it (only that tree, past pages it cannot read).
bool TreeHoldsPage(Database& db, const QString& tree, qint64 page);
// Lets the engine roll back the journal beside the file at `path` (it does
// so on its first read, before it looks at the file's header).
void RollBackJournal(const QString& path);
// Rebuilds every index from its table.
bool Reindex(Database& db);
// Writes a compact copy of the database into a new (or empty) file.
bool VacuumInto(Database& db, const QString& path, EngineError* error);
// Copies the whole database, page by page, into a new (or empty) file.
bool BackupInto(Database& source, const QString& path, EngineError* error);

// Begins a write (a table made) and rolls it back, the file's bytes left as
// they were: false, with the engine's error, when the engine refuses to
// write the file (a file format it may only read, a read-only file).
bool TryWrite(Database& db, QString* error);
// An amount of an account, an entry or a transfer (done or planned) that
// the program cannot count: no number, below zero, or beyond what the kept
// totals in whole cents hold exactly; with the row it stands in as the user
// knows it.
struct UncountedAmount {
    QString table;         // konta, transakcje, zaplanowane, wewnetrzne or zaplanowanewewnetrzne
    QString column;        // the amount's column
    QVariant value;        // as stored
    QString account;       // the account's name: the account itself, an entry's, a transfer's from
    QString otherAccount;  // a transfer's to
    QString date;          // an entry's or a transfer's
    QString description;   // an entry's or a transfer's
};
struct UncountedAmounts {
    std::vector<UncountedAmount> shown;  // the first few, table by table
    qint64 count = 0;                    // how many there are
    // Every amount counts on its own, but all of them together are more
    // than the kept totals hold.
    bool tooMuchTogether = false;
};
// The amounts of a file to restore that the program cannot count, at most
// `shown` of them in full; none when they cannot be read.
std::optional<UncountedAmounts> ReadUncountedAmounts(Database& db, int shown);

// One row of the schema-version table: its version number and the data
// file's access verifier.
struct VersionRow {
    QVariant version;
    QString verifier;
};
// Every row of the schema-version table; none when it cannot be read.
std::optional<std::vector<VersionRow>> ReadVersionRows(Database& db);
// Whether they are one row, of the version this program writes.
bool OneRowOfThisVersion(const std::optional<std::vector<VersionRow>>& rows);

// ---- Recovery ---------------------------------------------------------------

// The tables, indexes, views and triggers of a file as it declares them
// (the engine's own objects left out), in the order they were made.
bool ReadSchema(Database& db, std::vector<SchemaObject>* objects);
// Makes an object in a file from its declaration.
bool MakeObject(Database& db, const SchemaObject& object);
// Sets a connection to a file of the program's own, which takes the place of
// another only once it is whole and synced, to write many rows at once: its
// changes keep no journal on disk and are not synced as they go.
void LoadInBulk(Database& db);

// A row of the file's schema table as it stands, also one whose statement
// the engine cannot take: an index the engine makes for a table's key has
// no statement (null `sql`).
struct SchemaRow {
    QString type;
    QString name;
    QString table;
    qint64 rootPage = 0;
    QVariant sql;
};
// The rows of the schema table that can be read, in their order; nothing
// when the table itself cannot be read.
std::optional<std::vector<SchemaRow>> ReadSchemaRows(Database& db);
// Puts `rows` in place of every row of the schema table, in one transaction.
bool ReplaceSchemaRows(Database& db, const std::vector<SchemaRow>& rows);
// The schema of a data file the program has made and started on: the shipped
// schema built into the program, with the upgrade. The rows come in the order
// the engine made them; their page numbers are those of a file of its own.
const std::vector<SchemaRow>& ProgramSchemaRows();
// The same as a new file declares it, before the start's upgrade.
const std::vector<SchemaRow>& ShippedSchemaRows();
// The tables of that schema with their columns (no page numbers); only the
// columns the upgrade added can be missing from a row.
const std::vector<TableShape>& ProgramTableShapes();
// The table of `shapes` by its name; null for none.
const TableShape* ShapeOf(const std::vector<TableShape>& shapes, const QString& table);
// The same objects but the engine's own, as ReadSchema reads them.
const std::vector<SchemaObject>& ProgramSchema();

// Every table of the file (the engine's own among them) with its columns,
// its rowid column and its indexes; tables whose declaration cannot be read
// are left out.
std::vector<TableShape> ReadTableShapes(Database& db);
// Has the engine check each cell of a page before it reads it, so that a
// damaged page gives an error, not garbled rows.
bool CheckCellsOnRead(Database& db);
// The engine checks a page's cells only when it loads the page: one it
// refused stays loaded in the connection's cache, and a later read takes
// its cells unchecked (a cell pointer of zero reads as a row made of the
// page's header). After a read that met damage, the pages go from the
// cache, so that the next read checks them again.
void ForgetLoadedPages(Database& db);
// Gives each file the connection has open (`schemas`) a small page cache:
// reading indexes in their order needs no more than the pages on the way
// down each, where the engine's usual cache on every thread of a job would
// take tens of megabytes for nothing.
bool CacheForReadingInOrder(Database& db, const QStringList& schemas);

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
    // first columns. True when the row was put in. A row the file refuses (a
    // trigger of its own rules, a value its column cannot take) is noted.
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
// stretch's count, so never the damaged page beyond. False when the
// statement fails or puts in another count of rows: an error of the engine
// spoils the transaction it ran in, which must then be rolled back.
bool CopyRowsAtOnce(const QString& schema, RowWriter& target, const SoundStretch& stretch);
// Copies the rows of a table without rowids until the first that cannot be
// read; true when none failed.
bool CopyRowsInKeyOrder(Database& source, RowWriter& target);

// Takes out the table's row under `rowid` where the columns it holds and
// `values` both hold are the same (a number and the text the table stored
// it as alike): a row the engine read from bytes that are no row of the
// table. True when one was taken out.
bool DeleteRowHolding(Database& db, const TableShape& shape, qint64 rowid, const QVariantList& values);

qint64 CountRows(Database& db, const QString& table);
qint64 CountRows(Database& db, const QString& table, RowidRange rowids);
// The rows of `rowids` of the table, each with its columns in order.
std::map<qint64, QVariantList> ReadRowsByRowid(Database& db, const QString& table, const std::vector<qint64>& rowids);
// The rowids of the table, held in about a bit each.
RowidSet ReadRowidsCompactly(Database& db, const QString& table);
// Visits the rowids the table's first index that can be read whole lists,
// read from the index alone in its order; `begin` is called before each
// index is read from its start. False when no index can be read whole.
bool VisitWholeIndexRowids(Database& db, const TableShape& shape, const std::function<void()>& begin,
                           const std::function<void(qint64)>& visit);

// The rows of `rowids` of the table in schema `rowsSchema` whose values
// differ from what the index in schema `indexSchema` holds for their rowid
// (or that it lacks); nothing when the index covers no plain columns or
// cannot be read where those rows lie.
std::optional<std::vector<qint64>> RowsDifferingFromIndex(Database& db, const TableShape& shape,
                                                          const IndexShape& index, RowidRange rowids,
                                                          const QString& rowsSchema, const QString& indexSchema);
// The same for every row of the table in schema `rowsSchema`, an index the
// engine made from them, read beside the index in schema `indexSchema`, both
// in the index's order: each row is looked up only where the two differ.
// Nothing when the index in `indexSchema` cannot be read whole or holds its
// entries out of order, where only looking up each row (RowsDifferingFromIndex)
// tells what a lookup finds.
std::optional<std::vector<qint64>> RowsDifferingFromIndexInOrder(Database& db, const TableShape& shape,
                                                                 const IndexShape& index, const QString& rowsSchema,
                                                                 const QString& indexSchema);
// Calls `visit` with each rowid that the index names, in the index's order,
// as far as it can be read: from its start up to a page that cannot be read,
// then from its end down to one (a rowid may come twice). True when it was
// read from start to end.
bool VisitIndexedRowids(Database& db, const TableShape& shape, const IndexShape& index,
                        const std::function<void(qint64)>& visit);
// The values of `columns` (of those the index holds) of each entry of the
// index that names one of `rowids` (in order), by rowid; the index alone is
// read, from its start as far as it can be.
std::map<qint64, QVariantList> ReadIndexedValues(Database& db, const TableShape& shape, const IndexShape& index,
                                                 const QStringList& columns, const std::vector<qint64>& rowids);
// How many rows the table has, and its lowest and highest rowids (0 for none).
std::tuple<qint64, qint64, qint64> ReadRowidSpan(Database& db, const QString& table);
// Opens another database file on the connection under a schema name, and closes it.
bool AttachDatabase(Database& db, const QString& path, const QString& schema);
bool DetachDatabase(Database& db, const QString& schema);

// The id counter of a table whose ids are never given twice: no row of it
// has an id above it. Nothing when the table keeps none or it cannot be read.
std::optional<qint64> ReadIdCounter(Database& db, const QString& table);
// The table's id counter in the file `damaged` as a witness of how many ids
// were given: one at or above every rowid of the `count` rows held (from
// `lowest` to `highest`), below which no more ids are missing than rows the
// file's bytes could have held. A counter that breaks either is damage, and
// nothing is returned for it, as for a table that keeps none: a garbled
// counter sizes no work.
std::optional<qint64> IdCounterWitness(Database& damaged, const QString& table, qint64 count, qint64 lowest,
                                       qint64 highest);
// Whether the ids up to `highest`, `count` of them held, leave no more
// missing than rows the bytes of the file `db` could have held.
bool IdsMissingFitTheFile(Database& db, qint64 highest, qint64 count);
// Carries the id counters over, so that no id of a lost row is given again;
// not one that is damage (IdCounterWitness).
bool CopyIdCounters(Database& source, Database& target);
// Counts the per-account and monthly totals afresh from the entries and
// transfers the file holds, making their tables and triggers where it lacks
// them, in one transaction.
bool RecountKeptTotals(Database& db);

// The totals a file keeps of one account: over one month ("YYYY-MM"), or
// over all months when `month` is empty. The figures in whole cents:
// incomes, expenses, transfers in, transfers out, then the count of done
// entries.
struct KeptAccountTotals {
    qint64 account = 0;
    QString month;
    std::array<qint64, 5> figures{};
};
// The accounts the file keeps totals of; nothing when they cannot be read.
std::optional<std::set<qint64>> ReadAccountsWithTotals(Database& db);
// One account's monthly totals in month order, read whole or not at all.
std::optional<std::vector<KeptAccountTotals>> ReadKeptMonths(Database& db, qint64 account);
// One account's totals over all months (zeros when it has no row); nothing
// when they cannot be read.
std::optional<KeptAccountTotals> ReadKeptAccountTotals(Database& db, qint64 account);
// The accounts and months ("YYYY-MM") in which the kept totals count done
// entries; nothing when they cannot be read whole.
std::optional<std::set<std::pair<qint64, QString>>> ReadMonthsWithEntries(Database& db);
// A row of the entries (of `shapes`, the file's tables) is a done entry
// only where the kept totals count done entries in its account and month:
// a planned entry, of the same layout, mostly lies in months without any.
// Rows of other tables pass. Nothing when the kept totals cannot be read.
KeptRowCheck CountedEntries(Database& db, const std::vector<TableShape>& shapes);
// The name of an account; empty when the file has no such account.
QString ReadAccountName(Database& db, qint64 account);
// The rowids of the done entries and transfers that count in one account's
// totals of a month (of every month when `month` is empty), by table.
std::map<QString, std::vector<qint64>> ReadRowsCountingIn(Database& db, qint64 account, const QString& month);
// Whether the kept totals count the rows of the table (the done entries and transfers).
bool CountedInKeptTotals(const QString& table);
// What each of the done entries or transfers (`table`) under `rowids` adds
// to the kept monthly totals: a figures row (as in KeptAccountTotals) for
// each account it counts in, two for a transfer, by rowid.
std::vector<std::pair<qint64, KeptAccountTotals>> ReadCountedFigures(Database& db, const QString& table,
                                                                     const std::vector<qint64>& rowids);
// The monthly totals of one account as the done entries and transfers the
// file holds add up to, counted afresh as the kept totals count them.
std::array<qint64, 5> CountAccountMonth(Database& db, qint64 account, const QString& month);
// A row as the user sees it in Brivna's windows: what of it its kind of
// data has (an entry all but `toAccount`, a transfer its two accounts and
// amount, an account, a category, a counterparty or a template its name).
struct ShownRow {
    qint64 rowid = 0;
    QString date;
    QVariant income, expense, amount;
    QString account, toAccount, category, counterparty, name, description;
};
// The rows of a table by their rowids, as the user sees them; the program's
// own tables give none. Rows it cannot read are left out.
std::vector<ShownRow> ReadShownRows(Database& db, const QString& table, const std::vector<qint64>& rowids);

// What the household calls its accounts (by id), categories (by kind and
// code) and counterparties (by id, their short name, else their full name),
// as the file names them; those without a name are left out. Nothing of a
// table that cannot be read.
std::map<qint64, QString> ReadAccountNames(Database& db);
std::map<std::pair<int, QString>, QString> ReadCategoryNames(Database& db);
std::map<qint64, QString> ReadCounterpartyNames(Database& db);

// ---- Placeholders -----------------------------------------------------------

// An account that rows name: the first day of its dated rows (done and
// planned entries and transfers), null when only templates name it.
struct NamedAccount {
    qint64 id = 0;
    QDate firstDay;
};
// A category as rows name it: its kind and its code.
using CategoryKey = std::pair<int, QString>;

// What the entries, transfers (done and planned) and templates of a file
// name, read from those of their tables the file holds: the accounts (by
// id), the categories (by kind and code) and the counterparties (by id).
// None (0, an empty code) and values of another type are left out; nothing
// when they cannot be read.
std::optional<std::vector<NamedAccount>> ReadNamedAccounts(Database& db);
std::optional<std::set<CategoryKey>> ReadNamedCategories(Database& db);
std::optional<std::set<qint64>> ReadNamedCounterparties(Database& db);
// The rowids of a table, and the kind and code of each category; nothing
// when they cannot be read (or the file lacks the table).
std::optional<std::set<qint64>> ReadRowidSet(Database& db, const QString& table);
std::optional<std::map<CategoryKey, qint64>> ReadCategoryIds(Database& db);
// The same, read from the accounts' and categories' indexes alone (the
// accounts' kinds, the categories' ids by kind and code): what they still
// hold when the table itself cannot be read. Nothing when an index cannot be
// read whole.
std::optional<std::map<qint64, int>> ReadIndexedAccountKinds(Database& db);
std::optional<std::map<CategoryKey, qint64>> ReadIndexedCategoryIds(Database& db);
// Rows with zero amounts under a given id: an account of a kind created on
// a day, a category of a kind with its code and parent column, a counterparty.
bool InsertPlaceholderAccount(Database& db, qint64 id, int kind, const QString& name, const QString& description,
                              const QDate& created);
bool InsertPlaceholderCategory(Database& db, qint64 id, const CategoryKey& key, const QString& parent,
                               const QString& name, const QString& description);
bool InsertPlaceholderCounterparty(Database& db, qint64 id, const QString& name, const QString& description);

// ---- Content witnesses ------------------------------------------------------

// The values of the columns of a table, each combination once, read from the
// index that leads with them where there is one; nothing when they cannot be
// read whole (or the file lacks the table or a column).
std::optional<std::vector<QVariantList>> ReadDistinctValues(Database& db, const QString& table,
                                                            const QStringList& columns);
// The rowids of the rows of a table whose columns hold `values` (compared as
// the engine stores them), in order.
std::vector<qint64> ReadRowidsHolding(Database& db, const QString& table, const QStringList& columns,
                                      const QVariantList& values);
// The rowids (in order) of the rows of a table whose `columns` hold values
// that no row of `referred` holds in `referredColumns`, compared as the
// engine stores them (a code's bytes stored as a blob name no code). With
// `noneAllowed`, 0 and an empty code name no row on purpose and are left
// out. Nothing when they cannot be read.
std::optional<std::vector<qint64>> ReadRowsNamingNoRow(Database& db, const QString& table, const QStringList& columns,
                                                       const QString& referred, const QStringList& referredColumns,
                                                       bool noneAllowed);
// The rows (in rowid order) of a table whose `column` holds a value no id
// can be (0 or below, no number, or above `highestId` where given), with the
// value; 0 left out where `noneAllowed`. Nothing when they cannot be read.
std::optional<std::vector<std::pair<qint64, QVariant>>> ReadRowsNamingNoId(Database& db, const QString& table,
                                                                           const QString& column, bool noneAllowed,
                                                                           std::optional<qint64> highestId);
// The rows of each table (of `tables`, as declared) that hold, in a column
// of text, bytes that are no UTF-8: text the program never writes, a byte
// of it garbled, by table (in rowid order). Tables without such rows are
// left out.
std::map<QString, std::vector<qint64>> ReadRowsWithBrokenText(Database& db, const std::vector<TableShape>& tables);
// Writes `values` into `columns` of the row of a table under `rowid`.
bool WriteValuesAt(Database& db, const QString& table, const QStringList& columns, qint64 rowid,
                   const QVariantList& values);
// One row of a table of kept totals: its key's values, then its figures.
struct KeptTotalsRow {
    QVariantList key;
    std::vector<qint64> figures;
};
// Every row of a table of kept totals; nothing when it cannot be read whole.
std::optional<std::vector<KeptTotalsRow>> ReadKeptTotalsRows(Database& db, const QString& table,
                                                             const QStringList& keys, const QStringList& figures);
// A done entry's rowid and its amounts in whole cents.
struct EntryAmounts {
    qint64 rowid = 0;
    qint64 income = 0;
    qint64 expense = 0;
};
// The done entries whose columns hold `values` and whose date lies in the
// month ("YYYY-MM"), in rowid order.
std::vector<EntryAmounts> ReadEntriesOfGroup(Database& db, const QStringList& columns, const QVariantList& values,
                                             const QString& month);
// The month ("YYYY-MM") and amounts of the done entries under `rowids`.
std::vector<std::pair<QString, EntryAmounts>> ReadEntriesAt(Database& db, const std::vector<qint64>& rowids);
// The done entries of a month counted by the values of `columns`, as the
// kept totals count them: each group's values, then its count, incomes and
// expenses in whole cents.
std::vector<KeptTotalsRow> CountEntriesOfMonth(Database& db, const QStringList& columns, const QString& month);
// The sum of a figure over a table of kept totals, read whole; nothing when
// it cannot be.
std::optional<qint64> ReadKeptSum(Database& db, const QString& table, const QString& figure);

// ---- Program rules ----------------------------------------------------------

// The rowids of the rows holding a value their column's declared type or
// NOT NULL does not take, as far as they read.
std::vector<qint64> ReadRowidsOfWrongTypes(Database& db, const TableShape& shape);
// The rowids of the rows of `table` that hold, under their rowid, the record
// of the row of `other` under it: each value in its place in the record,
// the rowid columns aside, the same, and one of them not empty, as far as
// they read. None where the two have no column in the same place to compare.
std::vector<qint64> ReadRowidsHoldingOthersRecords(Database& db, const TableShape& table, const TableShape& other);
// How many values the rows of each table name that no row of the file holds
// (0 and an empty code name none). The done entries and transfers are read
// through the kept totals that count them: a million rows need not be read.
std::map<QString, qint64> CountUnresolvedReferences(Database& db);
// The shipped tables of the file whose rows are not those of `shippedData`,
// read beside them in a file of the program's own in memory: a row under a
// key the program does not ship, or `byContent` a row it does not ship as
// the file holds it, or one it ships that the file lacks. One query a table.
QStringList ShippedTablesDiffering(Database& db, const QString& shippedData, bool byContent);
// Takes out the table's rows of `rowids` (each it can), or every row; false
// when one fails.
bool DeleteRows(Database& db, const QString& table, const std::vector<qint64>& rowids);
bool DeleteEveryRow(Database& db, const QString& table);
// The rowids of the categories that share their kind and code with
// another, by kind and code, in rowid order; none when they cannot be read whole.
std::map<CategoryKey, std::vector<qint64>> ReadCategoriesSharingCodes(Database& db);
// The kinds and codes the categories name as their parents ("-", the top, left out).
std::set<CategoryKey> ReadParentCodes(Database& db);
bool SetCategoryCode(Database& db, qint64 rowid, const QString& code);
// Each category's kind and code, and its parent column, by rowid.
std::map<qint64, std::pair<CategoryKey, QString>> ReadCategoryPlaces(Database& db);
// Gives the row of a table that holds one row the rowid `rowid`.
bool NumberOnlyRow(Database& db, const QString& table, qint64 rowid);
// Writes each category code that rows of a table hold in bytes that are no
// text (and no category holds) as the text they read as; the rowids of
// those rows, nothing when it fails.
std::optional<std::vector<qint64>> WriteUnreadableCategoryCodesAsRead(Database& db, const QString& table);

}  // namespace brivna
