#pragma once
// The one verdict of a sound data file: the check a file passes before
// Archive copies it, Compact rewrites it or Restore puts it in the data
// file's place, and that a repair asks of the file it reads (a file the
// verdict takes needs no repair) and of the file it hands over. It is what
// Brivna's start checks of its data file (the tables and columns it reads,
// the schema-version row and the access verifier), the engine's full
// integrity check (every index against its table, so a changed value of a
// row is found), the faults of the file's header that a repair mends, the
// schema's own triggers, indexes and views and nothing else, amounts the
// program can count, the kept totals against a recount of the entries, and
// the program's rules of its data (ProgramRules.h). A file that takes the
// data file's place also takes a write begun and rolled back.
//
// A file of an older schema version passes where the start's upgrade brings
// it up to date: the objects the upgrade makes anew may be missing or hold an
// older definition, and totals that the upgrade counts afresh are not compared.
// The kept totals come as one set, though: a file that keeps them has every
// trigger that keeps them (only a file from before them has none).

#include "archive/AmountQueries.h"
#include "archive/FileHeader.h"
#include "archive/KeptTotalsQueries.h"
#include "archive/ProgramRules.h"
#include "archive/RowRecovery.h"
#include "core/data/AccountTotals.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace brivna {

// What keeps a file from taking the data file's place; the first found.
enum class DataFileFlaw {
    None,
    NotADatabase,            // the engine cannot open it
    NoDataBase,              // not one page of a data base: empty, or other data
    Damaged,                 // the integrity check's findings or the header's faults are the details,
                             // and in `damage` by table
    MissingTablesOrColumns,  // "table" or "table.column" in the details
    WrongVersionRow,         // no schema-version row, several, or another version
    OtherPassword,           // the access verifier does not match the password
    ForeignSchemaObjects,    // see `schema`
    UnusableAmounts,         // see `unusable`
    KeptTotalsDiffer,        // see `totals`
    RulesBroken,             // see `rules`
    NotWritable,             // the engine refuses a write (the engine's error in the details)
};

// A group of kept totals that differs from a recount of the entries, with
// the name the file gives its account, category or counterparty (empty
// where it gives none).
struct DifferingTotals {
    KeptTotalsGroup group;
    QString name;
};

// A trigger, index or view that differs from the schema's own.
struct SchemaDifference {
    enum class How {
        NotOurs,  // no object of the schema has its name and kind
        Changed,  // the schema's object under another definition
        Missing,  // the schema's object is not there
    };
    QString type;
    QString name;
    How how = How::NotOurs;
};

struct DataFileVerdict {
    DataFileFlaw flaw = DataFileFlaw::None;
    QStringList details;
    std::vector<SchemaDifference> schema;
    UnusableAmounts unusable;
    std::vector<DamageFinding> damage;
    std::vector<DifferingTotals> totals;  // the first few; `totalsCount` of them in all
    qint64 totalsCount = 0;
    std::vector<RuleBreak> rules;
    bool sound() const { return flaw == DataFileFlaw::None; }
};

// Whether a repair mends what keeps the file from passing: damage, what the
// schema lacks or holds besides its own, amounts, kept totals, the program's
// rules. Another data-file password, a version row of another program's
// making and a file the engine will not write are no damage.
bool RepairMends(const DataFileVerdict& verdict);

// What Brivna needs of its data file beyond pages the engine reads: the
// tables and columns it reads (the start's own check), the one
// schema-version row with an access verifier that matches `password` (the
// connection's), and the schema's own triggers, indexes and views. Only
// reads the file.
DataFileVerdict CheckProgramsNeeds(Database& db, const QString& password);

// The verdict but the engine's integrity check, of the file at `path` open
// as `db`, whose header ReadFileHeader read as `header`: the header's
// faults, what the program needs, the amounts, the
// kept totals and the program's rules; the first flaw found in that order.
// `rulesFound` skips the rules where the caller has found them kept
// already. Only reads the file.
enum class ProgramRulesChecked { No, KeptAlready };
DataFileVerdict CheckBesideTheEngine(Database& db, const QString& path, const std::optional<FileHeader>& header,
                                     const QString& password, ProgramRulesChecked rulesFound = ProgramRulesChecked::No);

// Reads the file at `path` and tells whether Archive may copy it, Compact
// rewrite it and Restore take it, under the data-file password `password`.
// It writes nothing into the file but the engine's roll-back of a journal a
// crashed write left beside it. The engine's integrity check, the longest
// part, runs on a thread of its own beside the rest. `tick` is called now
// and then meanwhile, on the caller's thread. Another password is said
// before damage the engine finds: a repair mends the damage, not that.
DataFileVerdict CheckDataFileContent(const QString& path, const QString& password,
                                     const std::function<void()>& tick = {});

// The same, and whether the file at `path` may take the data file's place:
// its one write is rolled back, the file's bytes stay as they were.
DataFileVerdict CheckSoundDataFile(const QString& path, const QString& password,
                                   const std::function<void()>& tick = {});

}  // namespace brivna
