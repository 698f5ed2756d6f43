#pragma once
// Brings the schema-version row of the data file up to date (the seven date
// patterns and the print-zeros flag) and loads the date patterns into the
// shared variables; makes what the program keeps in the file for speed and
// the first-run wizard's mark.

#include <QString>

#include <functional>
#include <vector>

namespace brivna {

class Database;

// A table, trigger or index by the statement that creates it, written as
// SQLite keeps that text in sqlite_master, so that a file's object is compared
// with it as text.
struct SchemaObject {
    QString type;  // "table", "trigger" or "index"
    QString name;
    QString sql;
};

// The version number of the schema-version row (wersjabazy.wersja) that every
// data file holds: the upgrade adds columns and objects, never a new number.
inline constexpr int DataFileSchemaVersion = 1;

// The objects UpgradeDerivedSchema makes anew wherever a file lacks them or
// holds another definition under their names.
const std::vector<SchemaObject>& DerivedSchema();

// Whether the upgrade makes the file's object `object` (as the file declares
// it) anew: it is of the kind and name of one of DerivedSchema's, and its
// statement declares it under the very name its schema row holds. The engine
// drops an object by the name its statement declares, so one declared under
// another (a letter's case changed by hand) it can neither drop nor make
// anew, its row left behind over freed pages: such a file is damaged, not
// out of date. Brivna's start, the check of a sound data file and the repair
// judge the objects the upgrade makes anew by this alone.
bool UpgradeRenews(const SchemaObject& object);

// Makes the objects the program keeps for speed (the per-account totals with
// their triggers, the category index that carries the amounts) and the table
// of the first-run wizard's mark where a file lacks them or holds another
// definition, and refills the totals when their table or a trigger was made anew. Runs in the caller's transaction; a
// file that is up to date is only read. The data-file builder runs it on a new file.
bool UpgradeDerivedSchema(Database& db);

// The whole upgrade (the columns the schema-version row gained, and
// UpgradeDerivedSchema) on an open file, in one transaction of its own: what
// a file the program has started on declares.
bool UpgradeSchema(Database& db);

// What a window does while an upgrade runs, which on a large file takes
// seconds: `starting` once the upgrade is found needed, before the check of
// every page that precedes its first change; `working` again and again (a few
// dozen times a second) while the check and the upgrade run, to keep the
// window painted. Neither may use the data file.
struct UpgradeProgress {
    std::function<void()> starting;
    std::function<void()> working;
};

// The whole upgrade, UpgradeDerivedSchema included, runs in one transaction; a
// file already up to date is only read.
// Returns false when the data file could not be opened or the upgrade failed
// (the file is then left as it was and the patterns stay empty).
bool UpgradeSchemaAndLoadFormats(const UpgradeProgress& progress = {});

}  // namespace brivna
