/*
 * Reads and changes the schema table and the version table of a data file through the engine. The
 * program's own schema is built once in two in-memory databases, one upgraded and one as shipped,
 * and the Program and Shipped functions hand out parts of that one result. ReadTableShapes turns
 * declarations into columns, rowid column and indexes; it serves the program's schema, a file, and
 * a single statement tried out by DeclaredTable. ReadSchemaRows and ReplaceSchemaRows work on the
 * raw schema rows, with writable_schema switched on first.
 */
#include "archive/SchemaQueries.h"

#include "archive/QueryHelpers.h"
#include "core/data/PasswordVerifier.h"

#include <algorithm>
#include <memory>

namespace brivna {

// The version stays a QVariant, so that a value of another type in a damaged row is not turned
// into a number before OneRowOfThisVersion compares it.
std::optional<std::vector<VersionRow>> ReadVersionRows(Database& db)
{
    return TryReadRows(db.query("SELECT wersja, dostep, rowid FROM wersjabazy ORDER BY rowid"),
                       [](const Recordset& rs) {
        return VersionRow{rs.value(0), rs.value(1).toString(), rs.integer(2)};
    });
}

bool OneRowOfThisVersion(const std::optional<std::vector<VersionRow>>& rows)
{
    return rows && rows->size() == 1 && rows->front().version == QVariant(qint64(DataFileSchemaVersion))
           && IsPasswordVerifier(rows->front().verifier);
}

std::optional<bool> KeepOneVersionRow(Database& db, const QString& password)
{
    const std::optional<std::vector<VersionRow>> rows = ReadVersionRows(db);
    if (!rows)
        return std::nullopt;
    // A lone row of this version is left alone without trying `password` on it, so false here does
    // not mean that the password opens the file.
    if (rows->empty() || OneRowOfThisVersion(rows))
        return false;
    // The rows come in rowid order, so the lowest rowid the password opens wins. With rowids 1, 2
    // and 5 where it opens 2 and 5, row 2 is kept, and 1 and 5 are deleted.
    const auto kept = std::find_if(rows->begin(), rows->end(),
                                   [&](const VersionRow& row) { return CheckAccessVerifier(row.verifier, password); });
    if (kept == rows->end()) {
        // Records that hold no verifier (another table's, on a page copied
        // over the table's) are no version rows: they go, and the caller
        // makes one anew where none is left.
        for (const VersionRow& row : *rows) {
            // A row that does hold a verifier stays, since it belongs to some other password.
            if (!IsPasswordVerifier(row.verifier)
                && !db.execute({"DELETE FROM wersjabazy WHERE rowid = ?", {row.rowid}}))
                return std::nullopt;
        }
        return false;
    }
    if (!db.execute({"DELETE FROM wersjabazy WHERE rowid <> ?", {kept->rowid}})
        || !db.execute({"UPDATE wersjabazy SET wersja = ? WHERE rowid = ?", {DataFileSchemaVersion, kept->rowid}}))
        return std::nullopt;
    return true;
}

bool ReadSchema(Database& db, std::vector<SchemaObject>* objects)
{
    // The escape makes the underscore literal; bare, it would match any character and also hide a
    // name such as sqliteX. Rowid order puts a table before the indexes and triggers made on it,
    // so the statements can be run again in this order.
    Recordset rs = db.query(
        "SELECT type, name, sql FROM sqlite_master "
        "WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid");
    for (; !rs.isEof(); rs.moveNext())
        objects->push_back(
            {rs.text(QStringLiteral("type")), rs.text(QStringLiteral("name")), rs.text(QStringLiteral("sql"))});
    // A read that fails midway ends the loop like the last row does, so ok() tells the two apart.
    // On false, `objects` may already hold the rows read before the failure.
    return rs.ok();
}

bool MakeObject(Database& db, const SchemaObject& object) { return db.execute(object.sql); }

// Leaves writable_schema on for this connection; ReplaceSchemaRows is what turns it off again,
// after its commit.
std::optional<std::vector<SchemaRow>> ReadSchemaRows(Database& db)
{
    // The engine reads the rows themselves even where it cannot take a statement.
    if (!db.execute("PRAGMA writable_schema=ON"))
        return std::nullopt;
    return TryReadRows(db.query("SELECT type, name, tbl_name, rootpage, sql FROM sqlite_master ORDER BY rowid"),
                       [](const Recordset& rs) {
        return SchemaRow{rs.value(0).toString(), rs.value(1).toString(), rs.value(2).toString(),
                         rs.value(3).toLongLong(), rs.value(4)};
    });
}

// The page numbers are written as given, so each must already be the root of its object's tree in
// this file. The connection goes on using the schema it parsed before; the new rows count once the
// file is opened anew.
bool ReplaceSchemaRows(Database& db, const std::vector<SchemaRow>& rows)
{
    if (!db.execute("PRAGMA writable_schema=ON"))
        return false;
    Transaction transaction(db);
    if (!transaction.active() || !db.execute("DELETE FROM sqlite_master"))
        return false;
    // The table is empty by now, so new rowids follow the order of `rows`, the order in which
    // ReadSchemaRows gives them back.
    for (const SchemaRow& row : rows) {
        if (!db.execute({"INSERT INTO sqlite_master (type, name, tbl_name, rootpage, sql) VALUES (?, ?, ?, ?, ?)",
                         {row.type, row.name, row.table, row.rootPage, row.sql}}))
            return false;
    }
    return transaction.commit() && db.execute("PRAGMA writable_schema=OFF");
}

namespace {

// What is read of the program's schema, made once in two databases in
// memory: as the upgrade leaves it and as a new file holds it.
struct ProgramSchemaRead {
    std::vector<SchemaRow> upgradedRows;
    std::vector<SchemaRow> shippedRows;
    std::vector<TableShape> shapes;  // the tables' as the upgrade leaves them
};

const ProgramSchemaRead& programSchemaRead()
{
    // Built at the first call and kept for the whole run, so references and pointers into it stay
    // valid. If either database cannot be made, the empty result is kept just the same.
    static const ProgramSchemaRead read = [] {
        ProgramSchemaRead made;
        std::unique_ptr<Database> db = programSchemaDatabase();
        std::unique_ptr<Database> shipped = programSchemaDatabase(false);
        if (!db || !shipped)
            return made;
        made.shapes = ReadTableShapes(*db);
        // Only the columns the upgrade added can be missing from a row.
        for (TableShape& shape : made.shapes) {
            // ALTER TABLE appends columns at the end, so the shipped column count is the index of
            // the first added one: with 5 shipped and 7 upgraded columns, indexes 5 and 6 are
            // addable. A count of 0 means a table the shipped schema lacks, where no column counts
            // as added. This replaces the broader guess ReadTableShapes made.
            const qsizetype first = shipped->columnNames(shape.name).size();
            for (size_t i = 0; i < shape.columns.size(); ++i)
                shape.columns[i].addable = first > 0 && qsizetype(i) >= first;
        }
        made.upgradedRows = ReadSchemaRows(*db).value_or(std::vector<SchemaRow>{});
        made.shippedRows = ReadSchemaRows(*shipped).value_or(std::vector<SchemaRow>{});
        return made;
    }();
    return read;
}

}  // namespace

const std::vector<SchemaRow>& ProgramSchemaRows() { return programSchemaRead().upgradedRows; }

const std::vector<SchemaRow>& ShippedSchemaRows() { return programSchemaRead().shippedRows; }

const TableShape* ShapeOf(const std::vector<TableShape>& shapes, const QString& table)
{
    // The name must match in letter case too. The pointer leads into `shapes` and lasts as long as
    // that vector is left unchanged.
    const auto shape = std::find_if(shapes.begin(), shapes.end(), [&](const TableShape& s) { return s.name == table; });
    return shape == shapes.end() ? nullptr : &*shape;
}

const std::vector<TableShape>& ProgramTableShapes() { return programSchemaRead().shapes; }

const std::vector<SchemaObject>& ProgramSchema()
{
    static const std::vector<SchemaObject> objects = [] {
        std::vector<SchemaObject> own;
        for (const SchemaRow& row : ProgramSchemaRows()) {
            // The same filter as in ReadSchema's query, so that the two lists can be compared
            // object by object.
            if (!row.sql.isNull() && !row.name.startsWith(QLatin1String("sqlite_")))
                own.push_back({row.type, row.name, row.sql.toString()});
        }
        return own;
    }();
    return objects;
}

std::vector<TableShape> ReadTableShapes(Database& db)
{
    std::vector<TableShape> shapes;
    // The join takes the WITHOUT ROWID flag from the engine's parsed schema, so a row whose table
    // the engine does not know drops out here.
    Recordset tables = db.query(
        "SELECT m.name, m.rootpage, l.wr FROM sqlite_master AS m "
        "JOIN pragma_table_list AS l ON l.schema = 'main' AND l.name = m.name "
        "WHERE m.type = 'table' ORDER BY m.rowid");
    for (; !tables.isEof(); tables.moveNext()) {
        TableShape shape;
        shape.name = tables.value(0).toString();
        shape.rootPage = tables.value(1).toLongLong();
        shape.withoutRowid = tables.value(2).toInt() != 0;
        shapes.push_back(shape);
    }
    std::vector<TableShape> readable;
    for (TableShape& shape : shapes) {
        int keyColumns = 0;
        QString keyType;
        // The name notnull is quoted because it is also an SQL keyword. Here pk is 0 outside the
        // key, else the column's place in it, counted from 1.
        Recordset columns = db.query(
            {"SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?) ORDER BY cid", {shape.name}});
        for (; !columns.isEof(); columns.moveNext()) {
            const bool notNull = columns.value(2).toInt() != 0;
            const bool key = columns.value(4).toInt() > 0;
            // A column added later may not be a key, and one that takes no
            // empty value needs a default.
            const bool addable = !key && (!notNull || !columns.value(3).isNull());
            if (key) {
                ++keyColumns;
                keyType = columns.value(1).toString();
                // Taken before the column is appended, so the size is this column's own index. It
                // is provisional: a key of two columns leaves the second one's index here, and the
                // check after the loop resets it to -1.
                shape.rowidColumn = int(shape.columns.size());
            }
            shape.columns.push_back({columns.value(0).toString(), AffinityOf(columns.value(1).toString()), notNull,
                                     addable, columns.value(3)});
        }
        if (!columns.ok() || shape.columns.empty())
            continue;
        // Only a lone key declared INTEGER is the rowid itself.
        if (shape.withoutRowid || keyColumns != 1
            || keyType.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) != 0)
            shape.rowidColumn = -1;
        // Partial indexes are left out because they lack entries for some rows. The left join
        // keeps an index that has no schema row, with root page 0.
        Recordset indexes =
            db.query({"SELECT l.name, m.rootpage FROM pragma_index_list(?) AS l "
                      "LEFT JOIN sqlite_master AS m ON m.type = 'index' AND m.name = l.name WHERE l.partial = 0",
                      {shape.name}});
        for (; !indexes.isEof(); indexes.moveNext())
            shape.indexes.push_back({indexes.value(0).toString(), {}, indexes.value(1).toLongLong()});
        for (IndexShape& index : shape.indexes) {
            // An index over an expression (no column: cid -2) is left without columns.
            Recordset columns =
                db.query({"SELECT name FROM pragma_index_xinfo(?) WHERE key = 1 AND cid >= 0 AND "
                          "NOT EXISTS (SELECT 1 FROM pragma_index_xinfo(?) WHERE cid = -2) ORDER BY seqno",
                          {index.name, index.name}});
            for (; !columns.isEof(); columns.moveNext())
                index.columns << columns.value(0).toString();
        }
        readable.push_back(shape);
    }
    return readable;
}

QVariant ValueForLackingColumn(const ColumnShape& column)
{
    // The declared default is SQL text as the engine reports it, quotes included, which is why the
    // empty text below is a pair of quotes. A column that may be null and has no default returns
    // its null default here.
    if (!column.declaredDefault.isNull() || !column.notNull)
        return column.declaredDefault;
    const bool text = column.affinity == ColumnAffinity::Text || column.affinity == ColumnAffinity::Blob;
    return text ? QStringLiteral("''") : QStringLiteral("0");
}

// Runs the statement in an empty in-memory database, so the root page in the result belongs to
// that database and not to any file.
std::optional<TableShape> DeclaredTable(const QString& statement)
{
    std::unique_ptr<Database> db = Database::create(QStringLiteral(":memory:"));
    if (!db || !db->execute(statement))
        return std::nullopt;
    std::vector<TableShape> shapes = ReadTableShapes(*db);
    // An AUTOINCREMENT key makes the engine add sqlite_sequence, which would otherwise count as a
    // second table. A statement that makes a view leaves no table and gives none.
    std::erase_if(shapes, [](const TableShape& shape) { return shape.name.startsWith(QLatin1String("sqlite_")); });
    if (shapes.size() != 1)
        return std::nullopt;
    return shapes.front();
}

}  // namespace brivna
