#include "core/data/Database.h"

#include "core/data/PasswordVerifier.h"

#include <QCollator>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QSettings>
#include <QTimer>

#include <sqlite3.h>

#include <cstring>
#include <optional>

namespace brivna {

SqlCondition& SqlCondition::operator+=(const SqlCondition& other)
{
    sql += other.sql;
    params += other.params;
    return *this;
}

SqlCondition DateRangeCondition(const QString& column, const QDate& first, const QDate& last)
{
    if (first.isValid() && first == last)
        return {QStringLiteral(" AND %1=? ").arg(column), {first}};
    SqlCondition condition;
    if (first.isValid())
        condition += SqlCondition(QStringLiteral(" AND %1>=? ").arg(column), {first});
    if (last.isValid())
        condition += SqlCondition(QStringLiteral(" AND %1<=? ").arg(column), {last});
    return condition;
}

namespace {

// The program's one connection and what it does when it meets damage.
std::unique_ptr<Database> sharedDatabase;
std::function<void()> damagedFileHandler;
bool damageSaid = false;      // by the handler set last
bool damageJustSaid = false;  // in this turn of the event loop

// SQLite's results for a page it cannot read and for a file that is no
// database (extended codes included).
bool isDamage(int result)
{
    const int primary = result & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

}  // namespace

// ---- SQL functions registered on every connection ---------------------------

namespace {

// LIKE that folds case with Unicode rules (Polish letters included) and
// honours an optional one-character escape.
bool likeMatch(const QString& pattern, const QString& text, QChar escape)
{
    const int pn = int(pattern.size());
    const int tn = int(text.size());
    int p = 0, t = 0;
    int starP = -1, starT = 0;
    while (t < tn) {
        if (p < pn) {
            QChar pc = pattern[p];
            if (pc == u'%') {
                starP = ++p;
                starT = t;
                continue;
            }
            bool literal = false;
            if (!escape.isNull() && pc == escape && p + 1 < pn) {
                pc = pattern[p + 1];
                literal = true;
            }
            if ((!literal && pc == u'_') || pc == text[t]) {
                p += literal ? 2 : 1;
                ++t;
                continue;
            }
        }
        if (starP < 0)
            return false;
        p = starP;
        t = ++starT;
    }
    while (p < pn && pattern[p] == u'%')
        ++p;
    return p == pn;
}

QString argText(sqlite3_value* v)
{
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return bytes ? QString::fromUtf8(bytes, sqlite3_value_bytes(v)) : QString();
}

void sqlLike(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    QChar escape;
    if (argc == 3) {
        const QString e = argText(argv[2]);
        if (e.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = e[0].toCaseFolded();
    }
    // like(X, Y) implements "Y LIKE X".
    const QString pattern = argText(argv[0]).toCaseFolded();
    const QString text = argText(argv[1]).toCaseFolded();
    sqlite3_result_int(ctx, likeMatch(pattern, text, escape) ? 1 : 0);
}

}  // namespace

const QCollator& NamesCollator()
{
    // Follows the default locale, which a test may change.
    static QCollator collator;
    static QString localeName;
    if (localeName.isEmpty() || localeName != QLocale().name()) {
        localeName = QLocale().name();
        collator = QCollator(QLocale());
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        collator.setNumericMode(true);
    }
    return collator;
}

namespace {

int compareNames(void*, int la, const void* a, int lb, const void* b)
{
    const QString sa = QString::fromUtf8(static_cast<const char*>(a), la);
    const QString sb = QString::fromUtf8(static_cast<const char*>(b), lb);
    const int c = NamesCollator().compare(sa, sb);
    if (c != 0)
        return c;
    return QString::compare(sa, sb);  // a total order: equal only when identical
}

int compareListTexts(void*, int la, const void* a, int lb, const void* b)
{
    if (la == lb && std::memcmp(a, b, std::size_t(la)) == 0)
        return 0;
    return NamesCollator().compare(QString::fromUtf8(static_cast<const char*>(a), la),
                                   QString::fromUtf8(static_cast<const char*>(b), lb));
}

void registerFunctions(sqlite3* db)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(db, "like", 2, flags, nullptr, sqlLike, nullptr, nullptr);
    sqlite3_create_function(db, "like", 3, flags, nullptr, sqlLike, nullptr, nullptr);
    sqlite3_create_collation(db, NameCollation, SQLITE_UTF8, nullptr, compareNames);
    sqlite3_create_collation(db, ListSortCollation, SQLITE_UTF8, nullptr, compareListTexts);
}

}  // namespace

int BindValues(sqlite3_stmt* stmt, const QVariantList& params, TextBinding texts)
{
    const int expected = sqlite3_bind_parameter_count(stmt);
    if (expected != params.size())
        return SQLITE_RANGE;
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params[i];
        int rc = SQLITE_OK;
        const int at = i + 1;
        if (v.isNull()) {
            rc = sqlite3_bind_null(stmt, at);
        } else {
            switch (v.typeId()) {
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Long:
            case QMetaType::LongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Char:
            case QMetaType::UChar:
                rc = sqlite3_bind_int64(stmt, at, v.toLongLong());
                break;
            case QMetaType::ULongLong:
                rc = sqlite3_bind_int64(stmt, at, qint64(v.toULongLong()));
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(stmt, at, v.toDouble());
                break;
            case QMetaType::QDate: {
                const QByteArray iso = v.toDate().toString(Qt::ISODate).toUtf8();
                rc = sqlite3_bind_text(stmt, at, iso.constData(), int(iso.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                QString text = v.toString();
                if (texts == TextBinding::WithoutZeros)
                    text.remove(QChar(0));
                const QByteArray utf8 = text.toUtf8();
                rc = sqlite3_bind_text(stmt, at, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
            }
            }
        }
        if (rc != SQLITE_OK)
            return rc;
    }
    return SQLITE_OK;
}

// ---- Recordset --------------------------------------------------------------

Recordset::Recordset(Database& db, const SqlCondition& query)
{
    db_ = &db;
    dbAlive_ = db.alive_;
    int result = SQLITE_OK;
    stmt_ = db.prepare(query, &cached_, &result);
    if (!stmt_) {
        damaged_ = isDamage(result);
        return;
    }
    ok_ = true;
    eof_ = false;
    step();
}

Recordset::Recordset(Recordset&& other) noexcept :
    db_(other.db_), dbAlive_(std::move(other.dbAlive_)), stmt_(other.stmt_), cached_(other.cached_), ok_(other.ok_),
    eof_(other.eof_), damaged_(other.damaged_)
{
    other.stmt_ = nullptr;
    other.ok_ = false;
    other.eof_ = true;
}

Recordset& Recordset::operator=(Recordset&& other) noexcept
{
    if (this != &other) {
        close();
        db_ = other.db_;
        dbAlive_ = std::move(other.dbAlive_);
        stmt_ = other.stmt_;
        cached_ = other.cached_;
        ok_ = other.ok_;
        eof_ = other.eof_;
        damaged_ = other.damaged_;
        other.stmt_ = nullptr;
        other.ok_ = false;
        other.eof_ = true;
    }
    return *this;
}

Recordset::~Recordset() { close(); }

void Recordset::close()
{
    if (stmt_) {
        if (!dbAlive_.expired())
            db_->release(stmt_, cached_);
        else if (!cached_)
            sqlite3_finalize(stmt_);  // the closed database finalized its cached statements itself
    }
    stmt_ = nullptr;
    eof_ = true;
}

void Recordset::step()
{
    // A closed database has finalized its statements: the rows end here, short.
    if (!open()) {
        ok_ = false;
        eof_ = true;
        return;
    }
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return;
    eof_ = true;
    if (rc != SQLITE_DONE) {
        ok_ = false;
        damaged_ = db_->recordError(QStringLiteral("step"), rc);
    }
}

void Recordset::moveNext()
{
    if (!eof_)
        step();
}

int Recordset::fieldCount() const { return open() ? sqlite3_column_count(stmt_) : 0; }

QString Recordset::fieldName(int index) const
{
    if (index < 0 || index >= fieldCount())
        return {};
    return QString::fromUtf8(sqlite3_column_name(stmt_, index));
}

int Recordset::fieldIndex(const QString& name) const
{
    const int n = fieldCount();
    for (int i = 0; i < n; ++i) {
        if (fieldName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant Recordset::value(int index) const
{
    if (isEof() || index < 0 || index >= fieldCount())
        return {};
    switch (sqlite3_column_type(stmt_, index)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(stmt_, index)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt_, index));
    case SQLITE_NULL:
        return {};
    default: {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index));
        return QVariant(QString::fromUtf8(bytes, sqlite3_column_bytes(stmt_, index)));
    }
    }
}

QVariant Recordset::value(const QString& name) const { return value(fieldIndex(name)); }

QString Recordset::string(int index) const
{
    if (isEof())
        return {};
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index));
    return QString::fromUtf8(bytes, sqlite3_column_bytes(stmt_, index));
}

qint64 Recordset::integer(int index) const { return isEof() ? 0 : sqlite3_column_int64(stmt_, index); }

double Recordset::real(int index) const { return isEof() ? 0 : sqlite3_column_double(stmt_, index); }

int Recordset::type(int index) const { return isEof() ? SQLITE_NULL : sqlite3_column_type(stmt_, index); }

QByteArrayView Recordset::bytes(int index) const
{
    const int kind = type(index);
    if (kind != SQLITE_TEXT && kind != SQLITE_BLOB)
        return {};
    // A text's bytes as they lie in the record: asked for as a text, the
    // engine would first copy each into a buffer of its own to end it in a
    // zero byte. A file that keeps its texts in UTF-16 gives them converted.
    const void* data = kind == SQLITE_TEXT && !db_->textsInUtf8() ? sqlite3_column_text(stmt_, index)
                                                                  : sqlite3_column_blob(stmt_, index);
    return {static_cast<const char*>(data), sqlite3_column_bytes(stmt_, index)};
}

Recordset::Field Recordset::field(int index) const
{
    // A row past the end reads as a field that holds nothing.
    return isEof() ? Field(nullptr, true) : Field(sqlite3_column_value(stmt_, index), db_->textsInUtf8());
}

int Recordset::Field::type() const { return value_ ? sqlite3_value_type(value_) : SQLITE_NULL; }

qint64 Recordset::Field::integer() const { return value_ ? sqlite3_value_int64(value_) : 0; }

double Recordset::Field::real() const { return value_ ? sqlite3_value_double(value_) : 0; }

QByteArrayView Recordset::Field::bytes() const
{
    const int kind = type();
    if (kind != SQLITE_TEXT && kind != SQLITE_BLOB)
        return {};
    // As Recordset::bytes reads them.
    const void* data = kind == SQLITE_TEXT && !textsInUtf8_ ? sqlite3_value_text(value_) : sqlite3_value_blob(value_);
    return {static_cast<const char*>(data), sqlite3_value_bytes(value_)};
}

QDate Recordset::isoDate(int index) const
{
    if (isEof())
        return {};
    const auto* text = sqlite3_column_text(stmt_, index);
    const int size = sqlite3_column_bytes(stmt_, index);
    // yyyy-MM-dd read by hand: Qt's parser costs more than the rest of a
    // list row; anything else goes to it.
    const auto digits = [text](int from, int count) {
        int value = 0;
        for (int i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return -1;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    if (size == 10 && text[4] == '-' && text[7] == '-') {
        const int year = digits(0, 4);
        const int month = digits(5, 2);
        const int day = digits(8, 2);
        if (year >= 0 && month >= 0 && day >= 0)
            return QDate(year, month, day);
    }
    return QDate::fromString(QString::fromUtf8(reinterpret_cast<const char*>(text), size), Qt::ISODate);
}

// ---- Database ---------------------------------------------------------------

Database::Database(sqlite3* db, bool guardsDataFile) : db_(db), guardsDataFile_(guardsDataFile)
{
    registerFunctions(db_);
}

Database::~Database()
{
    for (auto& [sql, entry] : cache_)
        sqlite3_finalize(entry.stmt);
    sqlite3_close_v2(db_);
}

namespace {

// A connection is used only by the thread that opened it (the program's one
// thread), so SQLite's per-call locking of the connection is left out: it
// costs a tenth of the time of reading a long list.
sqlite3* openHandle(const QString& path, int flags, QString* error)
{
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        if (error)
            *error = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("cannot open");
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    return db;
}

// A rollback journal keeps the file a single file; FULL sync keeps every
// committed entry on disk. The statement journals that the totals' triggers
// need stay in memory (in temporary files they slow bulk writes down), and a
// REPLACE that overwrites an entry fires its delete trigger.
constexpr const char* ConnectionPragmas =
    "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; PRAGMA temp_store=MEMORY; PRAGMA recursive_triggers=ON;";

}  // namespace

std::unique_ptr<Database> Database::open(const QString& path, const QString& password, QString* error, bool* damaged)
{
    if (damaged)
        *damaged = false;
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile() || !info.isReadable()) {
        if (error)
            *error = QStringLiteral("the data file is missing or unreadable");
        return nullptr;
    }
    sqlite3* handle = openHandle(path, SQLITE_OPEN_READWRITE, error);
    if (!handle)
        return nullptr;
    std::unique_ptr<Database> db(new Database(handle, true));
    // A file opened read-only would take every change and store none.
    if (sqlite3_db_readonly(handle, "main") == 1) {
        if (error)
            *error = QStringLiteral("the data file is read-only");
        return nullptr;
    }
    // Reading the schema is what tells a database from any other file.
    const QVariant verifier = db->scalar("SELECT dostep FROM wersjabazy LIMIT 1");
    if (!verifier.isValid() || !CheckAccessVerifier(verifier.toString(), password)) {
        if (damaged)
            *damaged = db->damaged();
        if (error)
            *error =
                db->lastError().isEmpty() ? QStringLiteral("the data-file password does not match") : db->lastError();
        return nullptr;
    }
    db->executeScript(ConnectionPragmas);
    return db;
}

std::unique_ptr<Database> Database::openExisting(const QString& path, QString* error)
{
    if (!QFileInfo(path).isFile()) {
        if (error)
            *error = QStringLiteral("the file is missing");
        return nullptr;
    }
    sqlite3* handle = openHandle(path, SQLITE_OPEN_READWRITE, error);
    return handle ? std::unique_ptr<Database>(new Database(handle, false)) : nullptr;
}

std::unique_ptr<Database> Database::create(const QString& path, QString* error)
{
    sqlite3* handle = openHandle(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
    if (!handle)
        return nullptr;
    std::unique_ptr<Database> db(new Database(handle, false));
    db->executeScript(ConnectionPragmas);
    return db;
}

bool Database::recordError(const QString& context, int result)
{
    lastError_ = context + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db_));
    if (!isDamage(result))
        return false;
    noteDamage();
    return true;
}

void Database::noteDamage()
{
    ++damageMet_;
    if (damaged_)
        return;
    damaged_ = true;
    // SQLite refuses every change on the connection from here on; a rollback
    // still runs, so a transaction under way is undone, not committed.
    if (guardsDataFile_)
        sqlite3_exec(db_, "PRAGMA query_only=ON", nullptr, nullptr, nullptr);
    if (this == SharedDatabase() && damagedFileHandler && !damageSaid) {
        damageSaid = true;
        damagedFileHandler();
        // Until the program next waits for the user.
        if (QCoreApplication::instance()) {
            damageJustSaid = true;
            QTimer::singleShot(0, QCoreApplication::instance(), [] { damageJustSaid = false; });
        }
    }
}

bool Database::checkPages()
{
    // A sound file gives the one row "ok"; a damaged one a row per fault, or
    // fails on a page the check itself cannot read.
    QStringList rows;
    ++pageChecksRun_;
    Recordset rs(*this, "PRAGMA quick_check");
    for (; !rs.isEof(); rs.moveNext())
        rows << rs.value(0).toString();
    if (rs.ok() && rows == QStringList{QStringLiteral("ok")}) {
        pagesFoundSound_ = true;
        return true;
    }
    if (rs.ok()) {
        lastError_ = QStringLiteral("quick_check: ") + rows.value(0);
        noteDamage();
    }
    return false;
}

bool Database::textsInUtf8()
{
    if (!textsInUtf8_) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, "PRAGMA encoding", -1, &stmt, nullptr) == SQLITE_OK
            && sqlite3_step(stmt) == SQLITE_ROW)
            textsInUtf8_ = qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "UTF-8") == 0;
        sqlite3_finalize(stmt);
    }
    // A file whose encoding cannot be read yields no texts to read either.
    return textsInUtf8_.value_or(true);
}

bool Database::checkPagesOnce() { return (pagesFoundSound_ && !damaged_) || checkPages(); }

sqlite3_stmt* Database::prepare(const SqlCondition& query, bool* cached, int* result)
{
    // Statements are kept prepared: a query that runs in a loop is compiled once.
    // A statement still held by an open recordset is not shared; a second one is made.
    const std::string key = query.sql.toStdString();
    sqlite3_stmt* stmt = nullptr;
    *cached = false;
    auto it = cache_.find(key);
    if (it != cache_.end() && !it->second.inUse) {
        stmt = it->second.stmt;
        it->second.inUse = true;
        *cached = true;
    } else {
        const char* tail = nullptr;
        *result = sqlite3_prepare_v3(db_, key.c_str(), int(key.size()), SQLITE_PREPARE_PERSISTENT, &stmt, &tail);
        if (*result != SQLITE_OK) {
            recordError(QStringLiteral("prepare"), *result);
            sqlite3_finalize(stmt);
            return nullptr;
        }
        if (it == cache_.end()) {
            cache_.emplace(key, CachedStatement{stmt, true});
            *cached = true;
        }
    }
    if (BindValues(stmt, query.params) != SQLITE_OK) {
        lastError_ = QStringLiteral("bind: %1 parameters for %2 marks")
                         .arg(query.params.size())
                         .arg(sqlite3_bind_parameter_count(stmt));
        release(stmt, *cached);
        return nullptr;
    }
    return stmt;
}

void Database::release(sqlite3_stmt* stmt, bool cached)
{
    if (!cached) {
        sqlite3_finalize(stmt);
        return;
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    auto it = cache_.find(sqlite3_sql(stmt));
    if (it != cache_.end() && it->second.stmt == stmt)
        it->second.inUse = false;
}

bool Database::execute(const SqlCondition& statement)
{
    Recordset rs(*this, statement);
    return rs.ok();
}

bool Database::executeScript(const QString& sql)
{
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        lastError_ = QString::fromUtf8(message ? message : "exec failed");
        sqlite3_free(message);
        if (isDamage(rc))
            noteDamage();
        return false;
    }
    return true;
}

QVariant Database::scalar(const SqlCondition& query)
{
    Recordset rs(*this, query);
    return rs.isEof() ? QVariant() : rs.value(0);
}

qint64 Database::lastInsertId() const { return sqlite3_last_insert_rowid(db_); }

int Database::changes() const { return sqlite3_changes(db_); }

QStringList Database::columnNames(const QString& table)
{
    QStringList names;
    for (Recordset rs = query({"SELECT name FROM pragma_table_info(?)", {table}}); !rs.isEof(); rs.moveNext())
        names << rs.value(0).toString();
    return names;
}

// ---- Transaction ------------------------------------------------------------

Transaction::Transaction(Database& db) : db_(db)
{
    active_ = !db_.refusesChanges() && db_.executeScript("BEGIN IMMEDIATE");
}

namespace {

// SQLite itself ends a transaction that a full disk or an I/O error broke
// off; a rollback then would only replace that error with its own.
void rollbackIfOpen(Database& db)
{
    if (!sqlite3_get_autocommit(db.handle()))
        db.executeScript("ROLLBACK");
}

}  // namespace

Transaction::~Transaction()
{
    if (active_)
        rollbackIfOpen(db_);
}

bool Transaction::commit()
{
    if (!active_)
        return false;
    active_ = false;
    // Damage met while the changes were made: none of them goes into the file.
    if (!db_.refusesChanges() && db_.executeScript("COMMIT"))
        return true;
    rollbackIfOpen(db_);
    return false;
}

// ---- Program folder, password, the one connection ------------------------------

namespace {
std::optional<QString> programFolderOverride;
std::optional<QString> passwordOverride;
}  // namespace

QString ProgramFolder()
{
    if (programFolderOverride)
        return *programFolderOverride;
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
}

void SetProgramFolder(const QString& folder) { programFolderOverride = folder; }

QString DataFolder() { return QDir(ProgramFolder()).filePath(QStringLiteral("dane")); }

QString DataFilePath() { return QDir(DataFolder()).filePath(QStringLiteral("fendro.fns")); }

QString DataFilePassword()
{
    if (passwordOverride)
        return *passwordOverride;
    return QSettings().value(QStringLiteral("DataFile/Password"), QStringLiteral("qeh")).toString();
}

void SetDataFilePassword(const QString& password) { passwordOverride = password; }

bool ConnectDatabase(bool* damaged)
{
    if (!sharedDatabase)
        sharedDatabase = Database::open(DataFilePath(), DataFilePassword(), nullptr, damaged);
    return sharedDatabase != nullptr;
}

void CloseDatabase() { sharedDatabase.reset(); }

Database* SharedDatabase() { return sharedDatabase.get(); }

void SetDataFileDamagedHandler(std::function<void()> handler)
{
    damagedFileHandler = std::move(handler);
    damageSaid = false;
    damageJustSaid = false;
}

bool DataFileDamageJustSaid() { return damageJustSaid; }

// ---- Text matching ------------------------------------------------------------

QString LikePattern(const QString& userText)
{
    QString pattern;
    pattern.reserve(userText.size());
    for (QChar c : userText) {
        if (c == u'*')
            pattern += u'%';
        else if (c == u'?')
            pattern += u'_';
        else if (c == u'%' || c == u'_' || c == u'\\')
            pattern += u'\\', pattern += c;
        else
            pattern += c;
    }
    return pattern;
}

QString ContainsPattern(const QString& userText)
{
    return QStringLiteral("%") + LikePattern(userText) + QStringLiteral("%");
}

QString ExactPattern(const QString& text)
{
    QString pattern;
    for (QChar c : text) {
        if (c == u'%' || c == u'_' || c == u'\\')
            pattern += u'\\';
        pattern += c;
    }
    return pattern;
}

}  // namespace brivna
