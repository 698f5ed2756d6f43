#pragma once
// The rows every data file holds as the program ships them: the interface
// texts (a file a window or module, in texts/), the name days and the
// first-run wizard's category sets. They are kept as tab-separated text files
// in a folder: data/ of the source tree for the data-file builder, the same
// files built into a program that puts lost ones back.

#include <QList>
#include <QString>
#include <QStringList>

namespace brivna {

class Database;

// The tables whose rows the program ships.
const QStringList& ShippedTables();

// The rows of a shipped text file, each as its tab-separated fields ("\t",
// "\n" and "\\" escaped); lines starting with "#" are comments.
QList<QStringList> ReadShippedRows(const QString& file, QString* error);

// Which shipped rows go into a file: every one (a new file, where a key met
// twice is an error), or those whose key the file does not hold (the rows a
// damaged file lost).
enum class ShippedRowsWanted { Every, Missing };

// Puts the shipped rows of the files in `folder` into the open file, in the
// caller's transaction, each under its place among its table's shipped rows
// as its rowid (a wizard's set row's id), as a new file numbers them. An
// error text, empty on success.
QString InsertShippedRows(Database& db, const QString& folder, ShippedRowsWanted wanted);

// Puts the schema-version row every data file holds (the version, an access
// verifier made for `password`) into the open file where it holds none.
// False when the file cannot be read or written.
bool InsertMissingVersionRow(Database& db, const QString& password);

}  // namespace brivna
