#include "DataFileBuilder.h"

#include "Database.h"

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
    QDir().mkpath(QFileInfo(target).absolutePath());

    // Built under a temporary name and renamed at the end: no half-built file.
    const QString partial = target + QStringLiteral(".partial");
    QFile::remove(partial);
    QString error;
    {
        auto db = Database::create(partial, &error);
        if (!db)
            return error;
        Transaction transaction(*db);
        if (!db->executeScript(QString::fromUtf8(schemaFile.readAll())))
            return QStringLiteral("schema: ") + db->lastError();
        if (!db->execute({"INSERT INTO wersjabazy (wersja, dostep) VALUES (1, ?)", {MakeAccessVerifier(password)}}))
            return db->lastError();

        // The interface texts come one file a window or module, from texts/.
        QStringList textFiles;
        for (const QString& name : QDir(source.filePath(QStringLiteral("texts"))).entryList({"*.tsv"}, QDir::Files, QDir::Name))
            textFiles << QStringLiteral("texts/") + name;
        std::vector<std::pair<QString, Table>> tables;
        for (const QString& file : textFiles)
            tables.push_back({file, {"INSERT INTO jezyki (kontrolka, polski, angielski) VALUES (?, ?, ?)", 3}});
        const std::pair<QString, Table> shipped[] = {
            {QStringLiteral("imieniny.tsv"), {"INSERT INTO imieniny (miesiac, dzien, imiona) VALUES (?, ?, ?)", 3}},
            {QStringLiteral("kreatorkategorie.tsv"),
             {"INSERT INTO kreatorkategorie (typ, identyfikator, kategoria, opis, polski, angielski) VALUES (?, ?, ?, ?, ?, ?)",
              6}},
        };
        tables.insert(tables.end(), std::begin(shipped), std::end(shipped));
        for (const auto& [file, table] : tables) {
            const QString fileName = source.filePath(file);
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
    }
    QFile::setPermissions(partial, QFile::ReadOwner | QFile::WriteOwner);
    if (!QFile::rename(partial, target))
        return QStringLiteral("cannot move the new data file into place at %1").arg(target);
    return {};
}

}  // namespace brivna
