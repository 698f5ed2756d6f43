#include "data/DataFileBuilder.h"

#include "core/data/Database.h"
#include "core/data/PasswordVerifier.h"
#include "core/data/SchemaUpgrade.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace brivna {

namespace {

QString unescape(const QString& field)
{
    QString out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == u'\\' && i + 1 < field.size()) {
            const QChar c = field[++i];
            out += c == u't' ? QChar(u'\t') : c == u'n' ? QChar(u'\n') : c;
        } else {
            out += field[i];
        }
    }
    return out;
}

struct Table {
    const char* insert;
    int fields;
};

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
    if (!db->execute({"INSERT INTO wersjabazy (wersja, dostep) VALUES (?, ?)",
                      {DataFileSchemaVersion, MakeAccessVerifier(password)}}))
        return db->lastError();

    // The interface texts come one file a window or module, from texts/.
    QStringList textFiles;
    for (const QString& name :
         QDir(source.filePath(QStringLiteral("texts"))).entryList({"*.tsv"}, QDir::Files, QDir::Name))
        textFiles << QStringLiteral("texts/") + name;
    std::vector<std::pair<QString, Table>> tables;
    for (const QString& textFile : textFiles)
        tables.push_back({textFile, {"INSERT INTO jezyki (kontrolka, polski, angielski) VALUES (?, ?, ?)", 3}});
    const std::pair<QString, Table> shipped[] = {
        {QStringLiteral("imieniny.tsv"), {"INSERT INTO imieniny (miesiac, dzien, imiona) VALUES (?, ?, ?)", 3}},
        {QStringLiteral("kreatorkategorie.tsv"),
         {"INSERT INTO kreatorkategorie (typ, identyfikator, kategoria, opis, polski, angielski) VALUES (?, ?, ?, ?, "
          "?, ?)",
          6}},
    };
    tables.insert(tables.end(), std::begin(shipped), std::end(shipped));
    for (const auto& [shippedFile, table] : tables) {
        const QString fileName = source.filePath(shippedFile);
        const QList<QStringList> rows = ReadShippedRows(fileName, &error);
        if (!error.isEmpty())
            return error;
        for (const QStringList& row : rows) {
            if (row.size() != table.fields)
                return QStringLiteral("%1: %2 fields in a row of %3: %4")
                    .arg(fileName)
                    .arg(row.size())
                    .arg(table.fields)
                    .arg(row.join(u'|'));
            QVariantList params;
            for (const QString& field : row)
                params << field;
            if (!db->execute({QString::fromLatin1(table.insert), params}))
                return fileName + QStringLiteral(": ") + db->lastError();
        }
    }
    if (!transaction.commit())
        return db->lastError();
    return {};
}

}  // namespace

QList<QStringList> ReadShippedRows(const QString& fileName, QString* error)
{
    QList<QStringList> rows;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("cannot read %1").arg(fileName);
        return rows;
    }
    int lineNumber = 0;
    while (!file.atEnd()) {
        ++lineNumber;
        QString line = QString::fromUtf8(file.readLine());
        if (line.endsWith(u'\n'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        QStringList fields;
        for (const QString& f : line.split(u'\t'))
            fields << unescape(f);
        rows << fields;
    }
    return rows;
}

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
