#include "archive/SchemaMend.h"

#include "archive/ArchiveQueries.h"
#include "archive/FileHeader.h"
#include "core/data/Database.h"

#include <QFileInfo>

#include <algorithm>
#include <map>
#include <set>

namespace brivna {

namespace {

// A statement of the program's with a few bytes changed reads as one with
// as many characters changed (a byte the engine cannot read as text becomes
// one character too).
constexpr int MostChangedCharacters = 4;

bool isGarbledCopy(const QString& text, const QString& own)
{
    if (text.size() != own.size())
        return false;
    int changed = 0;
    for (qsizetype i = 0; i < text.size() && changed <= MostChangedCharacters; ++i)
        changed += text[i] != own[i] ? 1 : 0;
    return changed <= MostChangedCharacters;
}

bool hasPages(const SchemaRow& row)
{
    return row.type == QLatin1String("table") || row.type == QLatin1String("index");
}

bool isKeyIndex(const SchemaRow& row) { return row.type == QLatin1String("index") && row.sql.isNull(); }

// The program's object a row of the file stands for: the one whose
// statement it holds, or a garbled copy of, or else the one of its kind and
// name; none for an object of the user's.
const SchemaRow* ownObject(const SchemaRow& row)
{
    const std::vector<SchemaRow>& own = ProgramSchemaRows();
    if (!row.sql.isNull()) {
        const QString text = row.sql.toString();
        for (const SchemaRow& object : own) {
            if (!object.sql.isNull() && isGarbledCopy(text, object.sql.toString()))
                return &object;
        }
    }
    const auto named = std::find_if(own.begin(), own.end(), [&](const SchemaRow& object) {
        return object.type == row.type && object.name.compare(row.name, Qt::CaseInsensitive) == 0;
    });
    return named == own.end() ? nullptr : &*named;
}

// The order the engine reads a schema in: each table before its indexes and
// triggers, the indexes it makes for a table's key right after the table.
std::vector<SchemaRow> inReadingOrder(const std::vector<SchemaRow>& rows)
{
    std::vector<SchemaRow> ordered;
    for (const SchemaRow& table : rows) {
        if (table.type != QLatin1String("table"))
            continue;
        ordered.push_back(table);
        for (const SchemaRow& key : rows) {
            if (isKeyIndex(key) && key.table.compare(table.name, Qt::CaseInsensitive) == 0)
                ordered.push_back(key);
        }
    }
    for (const char* type : {"index", "view", "trigger"}) {
        for (const SchemaRow& row : rows) {
            if (row.type == QLatin1String(type) && !isKeyIndex(row))
                ordered.push_back(row);
        }
    }
    return ordered;
}

// The rows of the mended schema, from the rows of the file that could be
// read; `emptyPage` is where a table of the program's whose pages are not
// known is declared (0 until one is).
std::vector<SchemaRow> mendedRows(const std::vector<SchemaRow>& file, qint64 pageCount, bool* needsEmptyPage)
{
    // A page number that is no page of the file, or that two rows hold, is
    // known for none of them.
    std::map<qint64, int> holders;
    for (const SchemaRow& row : file) {
        if (hasPages(row))
            ++holders[row.rootPage];
    }
    const auto rootKnown = [&](const SchemaRow& row) {
        return row.rootPage >= 2 && row.rootPage <= pageCount && holders[row.rootPage] == 1;
    };
    std::vector<SchemaRow> rows;
    std::set<const SchemaRow*> found;
    std::set<QString> names;
    for (const SchemaRow& row : file) {
        const SchemaRow* own = ownObject(row);
        if (own && !found.insert(own).second)
            continue;  // a second row for one object
        SchemaRow mended = own ? *own : row;
        mended.rootPage = hasPages(mended) ? (rootKnown(row) ? row.rootPage : 0) : 0;
        // The file's own statement of an object of the program's stands
        // where it is no garbled copy of the program's (an older declaration).
        if (own && row.sql != own->sql && !row.sql.isNull() && !isGarbledCopy(row.sql.toString(), own->sql.toString()))
            mended.sql = row.sql;
        rows.push_back(mended);
    }
    // The program's tables and the indexes of their keys that no row holds.
    for (const SchemaRow& own : ProgramSchemaRows()) {
        if (!found.count(&own) && (own.type == QLatin1String("table") || isKeyIndex(own))
            && own.name != QLatin1String("sqlite_sequence")) {
            SchemaRow lost = own;
            lost.rootPage = 0;
            rows.push_back(lost);
        }
    }
    rows = inReadingOrder(rows);

    // Each statement the engine takes, in reading order; one it refuses is
    // the program's where the object is the program's, and is left out where
    // not (an object of the user's, garbled, holds nothing of the program's).
    QStringList statements;
    for (const SchemaRow& row : rows)
        statements << row.sql.toString();
    const std::vector<bool> taken = StatementsTaken(statements);
    std::vector<SchemaRow> kept;
    for (size_t i = 0; i < rows.size(); ++i) {
        SchemaRow row = rows[i];
        if (!isKeyIndex(row) && !taken[i]) {
            const SchemaRow* own = ownObject(row);
            if (!own || own->type != row.type)
                continue;
            row.sql = own->sql;
        }
        // A lost index is made anew from its definition when the file is rebuilt.
        if (hasPages(row) && row.rootPage == 0) {
            if (row.type == QLatin1String("index") && !isKeyIndex(row))
                continue;
            *needsEmptyPage = true;
        }
        kept.push_back(row);
    }
    return kept;
}

}  // namespace

bool MendSchema(const QString& copy, FileStepError* error)
{
    const auto failed = [&](const QString& why) {
        *error = {FileStepError::Kind::Other, copy + QStringLiteral(": ") + why};
        return false;
    };
    QString openError;
    std::vector<SchemaRow> rows;
    qint64 pageCount = 0;
    {
        std::unique_ptr<Database> db = Database::openExisting(copy, &openError);
        if (!db)
            return failed(openError);
        std::optional<std::vector<SchemaRow>> read = ReadSchemaRows(*db);
        if (!read)
            return failed(db->lastError());
        pageCount = db->scalar("PRAGMA page_count").toLongLong();
        bool needsEmptyPage = false;
        rows = mendedRows(*read, pageCount, &needsEmptyPage);
        if (!needsEmptyPage)
            pageCount = 0;
    }
    if (pageCount > 0) {
        const std::optional<qint64> empty = AppendEmptyPage(copy, error);
        if (!empty)
            return false;
        for (SchemaRow& row : rows) {
            if (hasPages(row) && row.rootPage == 0)
                row.rootPage = *empty;
        }
    }
    std::unique_ptr<Database> db = Database::openExisting(copy, &openError);
    if (!db)
        return failed(openError);
    return ReplaceSchemaRows(*db, rows) || failed(db->lastError());
}

}  // namespace brivna
