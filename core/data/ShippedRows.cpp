/*
 * Reads the program's shipped rows from tab-separated files and inserts them into the open data
 * file. A list of files gives each one's table and columns; a file is parsed whole, then its rows
 * go in one by one with bound values. The first failure ends the run with its text and leaves the
 * rows already inserted in place, so undoing them is up to the caller's transaction. The
 * schema-version row is handled apart, as it is made here rather than read from a file.
 */
#include "core/data/ShippedRows.h"

#include "core/data/Database.h"
#include "core/data/PasswordVerifier.h"
#include "core/data/SchemaUpgrade.h"

#include <QDir>
#include <QFile>

#include <map>
#include <vector>

namespace brivna {

namespace {

QString unescape(const QString& field)
{
    QString out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        // One pass from the left, so an escaped backslash cannot join the letter after it: \\t in
        // the file gives a backslash and a t, not a tab. Any other escaped character stands for
        // itself, and a lone backslash at the end is kept.
        if (field[i] == u'\\' && i + 1 < field.size()) {
            const QChar c = field[++i];
            out += c == u't' ? QChar(u'\t') : c == u'n' ? QChar(u'\n') : c;
        } else {
            out += field[i];
        }
    }
    return out;
}

// A shipped file and the table its rows go to, with the columns its fields fill.
struct ShippedFile {
    QString file;
    QString table;
    QStringList columns;
};

std::vector<ShippedFile> shippedFiles(const QDir& folder)
{
    std::vector<ShippedFile> files;
    const QStringList texts{"kontrolka", "polski", "angielski"};
    for (const QString& name :
         QDir(folder.filePath(QStringLiteral("texts"))).entryList({"*.tsv"}, QDir::Files, QDir::Name))
        files.push_back({QStringLiteral("texts/") + name, QStringLiteral("jezyki"), texts});
    files.push_back({QStringLiteral("imieniny.tsv"), QStringLiteral("imieniny"), {"miesiac", "dzien", "imiona"}});
    files.push_back({QStringLiteral("kreatorkategorie.tsv"),
                     QStringLiteral("kreatorkategorie"),
                     {"typ", "identyfikator", "kategoria", "opis", "polski", "angielski"}});
    return files;
}

}  // namespace

const QStringList& ShippedTables()
{
    static const QStringList tables{QStringLiteral("jezyki"), QStringLiteral("imieniny"),
                                    QStringLiteral("kreatorkategorie")};
    return tables;
}

QList<QStringList> ReadShippedRows(const QString& fileName, QString* error)
{
    QList<QStringList> rows;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("cannot read %1").arg(fileName);
        return rows;
    }
    while (!file.atEnd()) {
        QString line = QString::fromUtf8(file.readLine());
        if (line.endsWith(u'\n'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        QStringList fields;
        // Split before unescaping, so that an escaped tab stays inside its field.
        for (const QString& f : line.split(u'\t'))
            fields << unescape(f);
        rows << fields;
    }
    return rows;
}

QString InsertShippedRows(Database& db, const QString& folder, ShippedRowsWanted wanted)
{
    const QDir source(folder);
    // A row goes in under its place among its table's shipped rows as its
    // rowid, as a new file numbers them; a row the file holds under that
    // rowid or key stays as it is.
    const QString insert =
        wanted == ShippedRowsWanted::Every ? QStringLiteral("INSERT") : QStringLiteral("INSERT OR IGNORE");
    // Counted by table, not by file, as all the files in texts/ fill jezyki: if the first holds 3
    // rows, the second starts at rowid 4. Those files come sorted by name, so the same set is
    // numbered the same way on each run.
    std::map<QString, qint64> placed;
    for (const ShippedFile& shipped : shippedFiles(source)) {
        const QString fileName = source.filePath(shipped.file);
        QString error;
        const QList<QStringList> rows = ReadShippedRows(fileName, &error);
        if (!error.isEmpty())
            return error;
        // Table and column names are fixed texts of ours, never outside input.
        const QString statement =
            QStringLiteral("%1 INTO %2 (rowid, %3) VALUES (?, %4)")
                .arg(insert, shipped.table, shipped.columns.join(QStringLiteral(", ")),
                     QStringList(shipped.columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
        for (const QStringList& row : rows) {
            if (row.size() != shipped.columns.size())
                return QStringLiteral("%1: %2 fields in a row of %3: %4")
                    .arg(fileName)
                    .arg(row.size())
                    .arg(shipped.columns.size())
                    .arg(row.join(u'|'));
            // The number advances even for a row that is then ignored, so the rows after it keep
            // theirs.
            QVariantList params{++placed[shipped.table]};
            for (const QString& field : row)
                params << field;
            if (!db.execute({statement, params}))
                return fileName + QStringLiteral(": ") + db.lastError();
        }
    }
    return {};
}

bool InsertMissingVersionRow(Database& db, const QString& password)
{
    const QVariant rows = db.scalar("SELECT COUNT(*) FROM wersjabazy");
    // A failed count must not pass for a count of zero, which would lead to an insert.
    if (!rows.isValid())
        return false;
    // The slow hash of the verifier is worked out only when the table has no row.
    return rows.toLongLong() > 0
           || db.execute({"INSERT INTO wersjabazy (wersja, dostep) VALUES (?, ?)",
                          {DataFileSchemaVersion, MakeAccessVerifier(password)}});
}

}  // namespace brivna
