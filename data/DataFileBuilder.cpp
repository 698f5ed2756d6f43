#include "data/DataFileBuilder.h"

#include "core/data/Database.h"
#include "core/data/SchemaUpgrade.h"
#include "core/data/ShippedRows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace brivna {

namespace {

// Creates the tables in a new database file and fills the shipped rows, all in
// one transaction. Returns an error text, empty on success.
QString fillDataFile(const QString& file, const QDir& source, const QByteArray& schema, const QString& password)
{
    QString error;
    auto db = Database::create(file, &error);
    if (!db)
        return error;
    Transaction transaction(*db);
    if (!db->executeScript(QString::fromUtf8(schema)) || !UpgradeDerivedSchema(*db))
        return QStringLiteral("schema: ") + db->lastError();
    if (!InsertMissingVersionRow(*db, password))
        return db->lastError();

    error = InsertShippedRows(*db, source.path(), ShippedRowsWanted::Every);
    if (!error.isEmpty())
        return error;
    if (!transaction.commit())
        return db->lastError();
    return {};
}

}  // namespace

QString BuildDataFile(const QString& sourceDir, const QString& target, const QString& password)
{
    if (QFileInfo::exists(target))
        return QStringLiteral("%1 exists already").arg(target);
    const QDir source(sourceDir);
    QFile schemaFile(source.filePath(QStringLiteral("schema.sql")));
    if (!schemaFile.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read %1").arg(schemaFile.fileName());
    const QString folder = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(folder))
        return QStringLiteral("cannot make the folder %1").arg(folder);
    // The program's data folder and its data file are the user's alone. A file
    // built anywhere else (a copy, a test) leaves its folder as it was.
    if (QFileInfo(folder).fileName() == QLatin1String("dane")
        && !QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return QStringLiteral("cannot make the data folder %1 private").arg(folder);

    // Built under a temporary name and renamed at the end: no half-built file.
    const QString partial = target + QStringLiteral(".partial");
    QFile::remove(partial);
    const QString error = fillDataFile(partial, source, schemaFile.readAll(), password);
    if (!error.isEmpty()) {
        QFile::remove(partial);
        return error;
    }
    QFile::setPermissions(partial, QFile::ReadOwner | QFile::WriteOwner);
    if (!QFile::rename(partial, target)) {
        QFile::remove(partial);
        return QStringLiteral("cannot move the new data file into place at %1").arg(target);
    }
    return {};
}

}  // namespace brivna
