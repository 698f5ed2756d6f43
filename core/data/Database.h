#pragma once
// The data file and its one connection.
//
// The program keeps exactly one connection to dane/fendro.fns open for the run
// (ConnectDatabase opens it when it is closed). Every statement is written in
// SQLite's dialect and every value from outside the code is a bound parameter:
// statement text is never built from user text. Windows hand each other typed
// filters (core/data/ListFilters.h), never SQL text.

#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <vector>

class QCollator;
struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

namespace brivna {

// A fragment of SQL with its bound parameters, in the order of their "?" marks.
// Fragments concatenate: the parameters follow their text.
struct SqlCondition {
    QString sql;
    QVariantList params;

    SqlCondition() = default;
    SqlCondition(QString text, QVariantList values = {}) : sql(std::move(text)), params(std::move(values)) {}
    SqlCondition(const char* text) : sql(QString::fromUtf8(text)) {}

    bool isEmpty() const { return sql.trimmed().isEmpty(); }
    SqlCondition& operator+=(const SqlCondition& other);
    friend SqlCondition operator+(SqlCondition a, const SqlCondition& b) { return a += b; }
    bool operator==(const SqlCondition& other) const = default;
};

// The condition " AND column..." that keeps a column of ISO dates within
// first..last (both included); a null date leaves that side open, and two
// null dates give no condition. A range, so an index on the column serves it.
SqlCondition DateRangeCondition(const QString& column, const QDate& first, const QDate& last);

class Database;

// A forward-only cursor over the rows of one query: end test, move next,
// fields by name or index. An empty (failed) recordset is at its end, and so
// is one whose database has closed: it reads as ended and empty.
class Recordset {
public:
    Recordset() = default;
    Recordset(Database& db, const SqlCondition& query);
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) noexcept;
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;
    ~Recordset();

    // The query was prepared and every row stepped to so far came without an
    // error. After a loop to the end, false means the rows read are not all:
    // the query failed part-way, or its database closed before the end.
    bool ok() const { return ok_ && (eof_ || open()); }
    // The query failed because the file is damaged: SQLite met a page it
    // cannot read ("corrupt") or a file that is no database ("not a database").
    bool damaged() const { return damaged_; }
    bool isEof() const { return eof_ || !open(); }
    void moveNext();
    void close();

    int fieldCount() const;
    QString fieldName(int index) const;
    int fieldIndex(const QString& name) const;  // -1 when absent
    QVariant value(int index) const;            // null QVariant for SQL NULL or a bad index
    QVariant value(const QString& name) const;
    QString text(const QString& name) const { return value(name).toString(); }
    qint64 id(const QString& name) const { return value(name).toLongLong(); }
    // A field of a known type read straight from the row, for loops over
    // many rows: text (empty for NULL), a number (0 for NULL), a date kept
    // as ISO text (invalid unless it is one).
    QString string(int index) const;
    qint64 integer(int index) const;
    double real(int index) const;
    QDate isoDate(int index) const;
    // A field as the engine holds it, for keys built in loops over many rows:
    // its type (SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or
    // SQLITE_NULL) and the bytes of a text or a blob. The bytes hold until
    // the row moves on or the field is read another way (as a text they may
    // be moved to end them in a zero byte).
    int type(int index) const;
    QByteArrayView bytes(int index) const;
    // The same at less cost where a loop reads a field more than one way:
    // the field of the current row is looked up once. It holds until the
    // row moves on.
    class Field {
    public:
        int type() const;
        qint64 integer() const;
        double real() const;
        QByteArrayView bytes() const;

    private:
        friend class Recordset;
        Field(sqlite3_value* value, bool textsInUtf8) : value_(value), textsInUtf8_(textsInUtf8) {}
        sqlite3_value* value_;
        bool textsInUtf8_;
    };
    Field field(int index) const;

private:
    bool open() const { return stmt_ && !dbAlive_.expired(); }
    void step();
    Database* db_ = nullptr;
    std::weak_ptr<void> dbAlive_;  // expires when the database closes under an open recordset
    sqlite3_stmt* stmt_ = nullptr;
    bool cached_ = false;
    bool ok_ = false;
    bool eof_ = true;
    bool damaged_ = false;
};

// Every row of a query, each made by `read` from the recordset standing on it;
// nothing when the query fails, at once or part-way: a list is whole or absent.
template <typename Read>
auto TryReadRows(Recordset rs, Read read) -> std::optional<std::vector<std::invoke_result_t<Read&, const Recordset&>>>
{
    std::vector<std::invoke_result_t<Read&, const Recordset&>> rows;
    for (; !rs.isEof(); rs.moveNext())
        rows.push_back(read(static_cast<const Recordset&>(rs)));
    if (!rs.ok())
        return std::nullopt;
    return rows;
}

// The same, where a list that cannot be read is shown empty.
template <typename Read>
auto ReadRows(Recordset rs, Read read) -> std::vector<std::invoke_result_t<Read&, const Recordset&>>
{
    return TryReadRows(std::move(rs), read).value_or(std::vector<std::invoke_result_t<Read&, const Recordset&>>{});
}

// How a text is bound. The program stores no zero character: an editor
// keeps one pasted into it, yet a zero byte in a stored text is what a
// damaged page reads as, and the check of the data file refuses the file
// for it. The repair writes a record back as it read it, so that it can
// tell what the file proves of such a text.
enum class TextBinding { WithoutZeros, AsRead };

// Binds the values to the statement's marks in order, as every query does;
// SQLITE_RANGE when their counts differ. For a loop that keeps a statement
// of its own prepared.
int BindValues(sqlite3_stmt* stmt, const QVariantList& values, TextBinding texts = TextBinding::WithoutZeros);

// One open SQLite database with the program's functions and collation registered.
class Database {
public:
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens an existing data file. Refuses (returns null, writes nothing) a file
    // that is missing, unreadable, not a database, not a data file of ours, or
    // whose access verifier does not match the password; `damaged` tells a
    // file refused because SQLite found it damaged. A data file opened so stops
    // taking changes once a statement meets damage (see damaged()).
    static std::unique_ptr<Database> open(const QString& path, const QString& password, QString* error = nullptr,
                                          bool* damaged = nullptr);
    // Opens an existing database file as it stands, without the data-file
    // checks: the archive utility reads files that may be damaged or foreign
    // in order to copy, check or mend them.
    static std::unique_ptr<Database> openExisting(const QString& path, QString* error = nullptr);
    // Creates a new, empty database file (used only by the data-file builder).
    static std::unique_ptr<Database> create(const QString& path, QString* error = nullptr);

    bool execute(const SqlCondition& statement);
    bool executeScript(const QString& sql);  // several statements, no parameters
    Recordset query(const SqlCondition& query) { return Recordset(*this, query); }
    // The first column of the first row, or a null QVariant when there is none.
    QVariant scalar(const SqlCondition& query);
    qint64 lastInsertId() const;
    int changes() const;
    QString lastError() const { return lastError_; }
    QStringList columnNames(const QString& table);

    // True once a statement of this connection has met a damaged file (see
    // Recordset::damaged) or checkPages() has found a fault. A data file
    // opened with open() then takes no more changes on this connection: every
    // change fails and no transaction commits, so nothing more is written into
    // a file whose pages cannot be trusted.
    bool damaged() const { return damaged_; }
    // How many times a statement of this connection has met damage: a reader
    // compares it before and after its reads to tell whether they were whole.
    int damageMet() const { return damageMet_; }
    // SQLite's quick check of every page (the pages and cells of each table and
    // index, and the free pages; not the indexes against their tables). Only
    // reads the file; it reads all of it. False when it finds a fault (the
    // connection is then damaged) or cannot run.
    bool checkPages();
    // checkPages() once for this connection: the program's own writes keep
    // sound pages sound, so each later caller (the start's upgrade, then its
    // settings row) takes the first check's finding instead of reading the
    // whole file again.
    bool checkPagesOnce();
    // How many page checks this connection has run.
    int pageChecksRun() const { return pageChecksRun_; }

    // Whether the file keeps its texts in UTF-8, as the program writes them
    // (asked of the file once). A file may keep them in UTF-16: the engine
    // converts each text read as a text, but a text read as a blob gives
    // its bytes as stored.
    bool textsInUtf8();

    sqlite3* handle() const { return db_; }

private:
    friend class Recordset;
    friend class Transaction;
    Database(sqlite3* db, bool guardsDataFile);
    sqlite3_stmt* prepare(const SqlCondition& query, bool* cached, int* result);
    void release(sqlite3_stmt* stmt, bool cached);
    // Keeps the message of a failed call; true when its result code says the
    // file is damaged, which the connection then notes.
    bool recordError(const QString& context, int result);
    void noteDamage();
    bool refusesChanges() const { return damaged_ && guardsDataFile_; }

    struct CachedStatement {
        sqlite3_stmt* stmt = nullptr;
        bool inUse = false;
    };
    sqlite3* db_ = nullptr;
    std::shared_ptr<void> alive_ = std::make_shared<int>(0);
    bool guardsDataFile_ = false;  // opened as a data file in use: damage stops its changes
    bool damaged_ = false;
    int damageMet_ = 0;
    int pageChecksRun_ = 0;
    bool pagesFoundSound_ = false;
    std::optional<bool> textsInUtf8_;
    QString lastError_;
    std::unordered_map<std::string, CachedStatement> cache_;
};

// Changes that belong together: everything between construction and commit()
// is undone when the object goes out of scope without a commit.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    bool active() const { return active_; }
    bool commit();

private:
    Database& db_;
    bool active_ = false;
};

// ---- The program's one connection ------------------------------------------

// The program folder (the executable's folder unless a test sets another).
QString ProgramFolder();
void SetProgramFolder(const QString& folder);
QString DataFolder();    // <program folder>/dane
QString DataFilePath();  // <program folder>/dane/fendro.fns

// The data-file password: a setting whose default is the installation's password.
QString DataFilePassword();
void SetDataFilePassword(const QString& password);

// Opens the data file when the connection is closed; true when it is open.
// `damaged` tells a file refused because SQLite found it damaged.
bool ConnectDatabase(bool* damaged = nullptr);
void CloseDatabase();
// The open connection, or null when the data file could not be opened.
Database* SharedDatabase();
// What the program does the first time its connection meets a damaged file,
// after the connection has stopped taking changes: the window layer says so
// (this layer shows nothing). It is called once from its setting on, so once
// a run, however many statements or connections meet the damage after.
void SetDataFileDamagedHandler(std::function<void()> handler);
// True from the handler's call until the event loop's next turn, so that a
// message about a change refused in the step that met the damage need not
// tell of the damage again.
bool DataFileDamageJustSaid();

// ---- Text matching ---------------------------------------------------------

// The user's search text as a LIKE pattern for "... LIKE ? ESCAPE '\'":
// "*" and "?" keep their wildcard meaning, "%", "_" and "\" match themselves.
QString LikePattern(const QString& userText);
// The same, matching the text anywhere ("*text*").
QString ContainsPattern(const QString& userText);
// A pattern that matches exactly the text (every character literal), for a
// comparison that ignores letter case: "... LIKE ? ESCAPE '\'".
QString ExactPattern(const QString& text);
// Collation name for people's names and other captions: ORDER BY x COLLATE nazwa.
inline constexpr const char* NameCollation = "nazwa";
// Collation the lists sort a column by: the names' collation without its
// tie-break, so that texts that differ in letter case alone compare equal and
// their rows keep the list's own order.
inline constexpr const char* ListSortCollation = "lista";
// The collator of both: the default locale's, letter case set aside, numbers
// by their value.
const QCollator& NamesCollator();

}  // namespace brivna
