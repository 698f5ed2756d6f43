/*
 * Answers whether a data file can be worked on, first from the file system by path alone, then
 * from the schema of a file already opened as a Database. No check reports a failed read as such:
 * the version and object checks then answer false, so a caller has to ask the Database itself
 * whether damage was met. Nothing found is kept between calls.
 */
#include "core/data/DataFileChecks.h"

#include "core/data/Database.h"
#include "core/data/PasswordVerifier.h"
#include "core/data/SchemaUpgrade.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <utility>
#include <vector>

namespace brivna {

namespace {

// The tables of a data file as the installation makes it, with their columns.
const std::vector<std::pair<QString, QStringList>>& requiredTables()
{
    // Built at the first call and kept, as callers get a reference; its order is the order in
    // which gaps are listed.
    static const std::vector<std::pair<QString, QStringList>> tables{
        {QStringLiteral("transakcje"),
         {"id", "data", "rodzaj", "przychod", "wydatek", "opis", "kategoria", "konto", "kontrahent"}},
        {QStringLiteral("zaplanowane"),
         {"id", "data", "rodzaj", "przychod", "wydatek", "opis", "kategoria", "konto", "kontrahent"}},
        {QStringLiteral("wewnetrzne"), {"id", "data", "kwota", "opis", "zkonta", "nakonto"}},
        {QStringLiteral("zaplanowanewewnetrzne"), {"id", "data", "kwota", "opis", "zkonta", "nakonto"}},
        {QStringLiteral("konta"), {"id", "nazwa", "opis", "rodzaj", "bowinien", "boma", "limit", "datautworzenia"}},
        {QStringLiteral("kategorie"),
         {"id", "identyfikator", "kategoria", "nazwa", "opis", "rodzaj", "limit", "oszczednosc"}},
        {QStringLiteral("kontrahent"),
         {"id", "skrocona", "opis", "nazwa", "adres", "miasto", "telefon", "lk", "bank", "konto"}},
        {QStringLiteral("szablony"), {"id", "rodzaj", "nazwa", "konto", "kategoria", "kontrahent", "opis"}},
        {QStringLiteral("szablonywewnetrzne"), {"id", "nazwa", "zkonta", "nakonto", "opis"}},
        {QStringLiteral("setup"),
         {"tloaktywne",
          "napisyaktywne",
          "przyciskiaktywne",
          "etykietyaktywne",
          "napisyetykietaktywne",
          "listajeden",
          "listadwa",
          "tlonieaktywne",
          "napisynieaktywne",
          "autostarttikkel",
          "autostart",
          "haslo",
          "notatnik",
          "userid",
          "hasloaktywacyjne",
          "imie",
          "nazwisko",
          "miasto",
          "ulica",
          "lk",
          "bank",
          "konto"}},
        {QStringLiteral("wersjabazy"), {"wersja", "dostep"}},
        {QStringLiteral("jezyki"), {"kontrolka", "polski", "angielski"}},
        {QStringLiteral("imieniny"), {"dzien", "miesiac", "imiona"}},
        {QStringLiteral("kreatorkategorie"),
         {"id", "typ", "identyfikator", "kategoria", "opis", "polski", "angielski"}},
        {QStringLiteral("pytania"), {"id", "pytanie", "idpytania", "datawyslania", "dataodpowiedzi", "odpowiedz"}},
    };
    return tables;
}

}  // namespace

QString ArchiveProgramPath()
{
#ifdef Q_OS_WIN
    return QDir(DataFolder()).filePath(QStringLiteral("devededu.exe"));
#else
    return QDir(DataFolder()).filePath(QStringLiteral("devededu"));
#endif
}

DataFileAccess CheckDataFileAccess(const QString& path)
{
    const QFileInfo file(path);
    // The first obstacle found is the answer, so the order matters: a missing file is also
    // unreadable and would otherwise pass for a permission problem.
    if (!file.exists())
        return DataFileAccess::Missing;
    if (!file.isReadable())
        return DataFileAccess::Unreadable;
    if (!file.isWritable())
        return DataFileAccess::ReadOnly;
    if (!QFileInfo(file.absolutePath()).isWritable())
        return DataFileAccess::FolderReadOnly;
    return DataFileAccess::Ready;
}

QStringList MissingTablesAndColumns(Database& db)
{
    QStringList missing;
    for (const auto& [table, columns] : requiredTables()) {
        const QStringList present = db.columnNames(table);
        if (present.isEmpty()) {
            missing << table;
            continue;
        }
        for (const QString& column : columns) {
            // SQLite ignores case in column names, so LIMIT satisfies limit; a konta without it
            // adds "konta.limit". Columns beyond the list pass unnoticed.
            if (!present.contains(column, Qt::CaseInsensitive))
                missing << table + u'.' + column;
        }
    }
    return missing;
}

// The aggregate query gives one row even for an empty table, which tells that case apart from a
// failed read. COALESCE is needed because a NULL dostep would come back as an invalid QVariant,
// just as a failed read does.
bool VersionRowsAmiss(Database& db)
{
    // The verifier of the one row of this version; empty where the rows are not that.
    const QVariant verifier =
        db.scalar({"SELECT CASE WHEN COUNT(*) = 1 AND MIN(wersja) IS ? THEN COALESCE(MIN(dostep), '') ELSE '' END "
                   "FROM wersjabazy",
                   {DataFileSchemaVersion}});
    // Invalid means the query failed, for instance because wersjabazy is missing, which
    // MissingTablesAndColumns lists.
    return verifier.isValid() && !IsPasswordVerifier(verifier.toString());
}

bool RenewedObjectsAmiss(Database& db)
{
    // Indexes that SQLite makes itself for UNIQUE and PRIMARY KEY constraints have no sql and are
    // left out.
    Recordset rs = db.query("SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL");
    for (; !rs.isEof(); rs.moveNext()) {
        const SchemaObject object{rs.string(0), rs.string(1), rs.string(2)};
        const bool derivedName = std::any_of(
            DerivedSchema().begin(), DerivedSchema().end(),
            [&](const SchemaObject& own) { return own.name.compare(object.name, Qt::CaseInsensitive) == 0; });
        // Objects of other names are passed over; one match that cannot be renewed settles the
        // answer.
        if (derivedName && !UpgradeRenews(object))
            return true;
    }
    return false;
}

}  // namespace brivna
