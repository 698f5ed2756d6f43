#pragma once
// The schema of a data file: what it declares, read and put back row by row
// of its schema table, the schema the program itself makes, the tables with
// their columns and indexes, and the schema-version table's rows.

#include "archive/PageSalvage.h"
#include "core/data/Database.h"
#include "core/data/SchemaUpgrade.h"

#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace brivna {

// One row of the schema-version table: its version number and the data
// file's access verifier.
struct VersionRow {
    QVariant version;
    QString verifier;
    qint64 rowid = 0;
};
// Every row of the schema-version table; none when it cannot be read.
std::optional<std::vector<VersionRow>> ReadVersionRows(Database& db);
// Whether they are one row, of the version this program writes, holding a
// verifier.
bool OneRowOfThisVersion(const std::optional<std::vector<VersionRow>>& rows);
// Makes the schema-version rows one, of this version: the first row whose
// access verifier `password` opens is kept, the version written in it, and
// the others deleted. Where none is under `password`, the rows that hold no
// verifier at all are deleted. Whether it kept a row it changed (none where
// there is none, or none is under `password`); nothing when the rows could
// not be read or written.
std::optional<bool> KeepOneVersionRow(Database& db, const QString& password);
// The tables, indexes, views and triggers of a file as it declares them
// (the engine's own objects left out), in the order they were made.
bool ReadSchema(Database& db, std::vector<SchemaObject>* objects);
// Makes an object in a file from its declaration.
bool MakeObject(Database& db, const SchemaObject& object);
// A row of the file's schema table as it stands, also one whose statement
// the engine cannot take: an index the engine makes for a table's key has
// no statement (null `sql`).
struct SchemaRow {
    QString type;
    QString name;
    QString table;
    qint64 rootPage = 0;
    QVariant sql;
};
// The rows of the schema table that can be read, in their order; nothing
// when the table itself cannot be read.
std::optional<std::vector<SchemaRow>> ReadSchemaRows(Database& db);
// Puts `rows` in place of every row of the schema table, in one transaction.
bool ReplaceSchemaRows(Database& db, const std::vector<SchemaRow>& rows);
// The schema of a data file the program has made and started on: the shipped
// schema built into the program, with the upgrade. The rows come in the order
// the engine made them; their page numbers are those of a file of its own.
const std::vector<SchemaRow>& ProgramSchemaRows();
// The same as a new file declares it, before the start's upgrade.
const std::vector<SchemaRow>& ShippedSchemaRows();
// The tables of that schema with their columns (no page numbers); only the
// columns the upgrade added can be missing from a row.
const std::vector<TableShape>& ProgramTableShapes();
// The table of `shapes` by its name; null for none.
const TableShape* ShapeOf(const std::vector<TableShape>& shapes, const QString& table);
// The same objects but the engine's own, as ReadSchema reads them.
const std::vector<SchemaObject>& ProgramSchema();

// Every table of the file (the engine's own among them) with its columns,
// its rowid column and its indexes; tables whose declaration cannot be read
// are left out.
std::vector<TableShape> ReadTableShapes(Database& db);

// What a row written without the column holds in it, as a statement writes
// it: its declared default, else, where the column takes no empty value,
// the empty value of its type ('' or 0); null where it stays empty.
QVariant ValueForLackingColumn(const ColumnShape& column);

// The table a statement of a schema declares, with its columns, as the
// engine takes it; none where the engine takes it as no one table.
std::optional<TableShape> DeclaredTable(const QString& statement);

}  // namespace brivna
