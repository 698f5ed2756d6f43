#include "archive/ArchiveQueries.h"

#include <sqlite3.h>

namespace brivna {

namespace {

// A name read from the file, quoted as an identifier: it never becomes part
// of a statement as anything but a name.
QString quoted(const QString& name)
{
    QString doubled = name;
    doubled.replace(u'"', QStringLiteral("\"\""));
    return u'"' + doubled + u'"';
}

EngineError engineError(sqlite3* db, int code)
{
    return {code, QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(code)), db ? sqlite3_system_errno(db) : 0};
}

// Copies rows from a query into the table; stops at the first row that
// cannot be read. Rows already there (by their key) are skipped.
qint64 copyRows(Database& source, Database& target, const QString& table, const QString& order, bool* whole)
{
    Recordset rows = source.query(QStringLiteral("SELECT * FROM %1%2").arg(quoted(table), order));
    QString insert;
    qint64 copied = 0;
    for (; !rows.isEof(); rows.moveNext()) {
        if (insert.isEmpty()) {
            QStringList columns, marks;
            for (int i = 0; i < rows.fieldCount(); ++i) {
                columns << quoted(rows.fieldName(i));
                marks << QStringLiteral("?");
            }
            insert = QStringLiteral("INSERT OR IGNORE INTO %1 (%2) VALUES (%3)")
                         .arg(quoted(table), columns.join(u','), marks.join(u','));
        }
        QVariantList values;
        for (int i = 0; i < rows.fieldCount(); ++i)
            values << rows.value(i);
        if (target.execute({insert, values}))
            copied += target.changes();
    }
    *whole = rows.ok();
    return copied;
}

}  // namespace

QStringList CheckDatabase(Database& db, bool quick)
{
    QStringList problems;
    Recordset rs = db.query(quick ? "PRAGMA quick_check" : "PRAGMA integrity_check");
    for (; !rs.isEof(); rs.moveNext()) {
        const QString line = rs.value(0).toString();
        if (line != QLatin1String("ok"))
            problems << line;
    }
    if (!rs.ok())
        problems << db.lastError();
    return problems;
}

bool Reindex(Database& db) { return db.execute("REINDEX"); }

bool VacuumInto(Database& db, const QString& path, EngineError* error)
{
    if (db.execute({"VACUUM INTO ?", {path}}))
        return true;
    *error = engineError(db.handle(), sqlite3_extended_errcode(db.handle()));
    return false;
}

bool BackupInto(Database& source, const QString& path, EngineError* error)
{
    QString openError;
    std::unique_ptr<Database> target = Database::create(path, &openError);
    if (!target) {
        *error = {SQLITE_CANTOPEN, openError};
        return false;
    }
    sqlite3_backup* backup = sqlite3_backup_init(target->handle(), "main", source.handle(), "main");
    if (!backup) {
        *error = engineError(target->handle(), sqlite3_extended_errcode(target->handle()));
        return false;
    }
    const int stepped = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE || finished != SQLITE_OK) {
        // The step's own result tells what failed; the target's connection
        // holds the system's error behind it.
        *error = engineError(nullptr, stepped != SQLITE_DONE ? stepped : finished);
        error->systemError = sqlite3_system_errno(target->handle());
        return false;
    }
    return true;
}

std::optional<std::vector<VersionRow>> ReadVersionRows(Database& db)
{
    return TryReadRows(db.query("SELECT wersja, dostep FROM wersjabazy"), [](const Recordset& rs) {
        return VersionRow{rs.value(0), rs.value(1).toString()};
    });
}

bool ReadSchema(Database& db, std::vector<SchemaObject>* objects)
{
    Recordset rs = db.query(
        "SELECT type, name, sql FROM sqlite_master "
        "WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid");
    for (; !rs.isEof(); rs.moveNext())
        objects->push_back(
            {rs.text(QStringLiteral("type")), rs.text(QStringLiteral("name")), rs.text(QStringLiteral("sql"))});
    return rs.ok();
}

bool MakeObject(Database& db, const SchemaObject& object) { return db.execute(object.sql); }

TableRecovery CopyReadableRows(Database& source, Database& target, const QString& table)
{
    TableRecovery recovery{table};
    recovery.rows = copyRows(source, target, table, QString(), &recovery.whole);
    if (!recovery.whole) {
        bool unused = false;
        recovery.rows += copyRows(source, target, table, QStringLiteral(" ORDER BY rowid DESC"), &unused);
    }
    return recovery;
}

bool CopyIdCounters(Database& source, Database& target)
{
    // A file without a table of its own counter holds no counters.
    if (!source.scalar("SELECT 1 FROM sqlite_master WHERE name='sqlite_sequence'").isValid())
        return true;
    Recordset rs = source.query("SELECT name, seq FROM sqlite_sequence");
    for (; !rs.isEof(); rs.moveNext()) {
        const QVariant name = rs.value(QStringLiteral("name"));
        const QVariant seq = rs.value(QStringLiteral("seq"));
        if (!target.execute({"UPDATE sqlite_sequence SET seq=MAX(seq, ?) WHERE name=?", {seq, name}}))
            return false;
        if (target.changes() == 0
            && !target.execute({"INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)", {name, seq}}))
            return false;
    }
    return rs.ok();
}

}  // namespace brivna
