#pragma once
// The repair of a damaged data file, in its steps (RepairDataFile lists them
// in order, each step has a file of its own):
//   1. read the header: the file is copied, a journal a crashed write left
//      beside it rolled back, and its header and schema mended where the
//      engine cannot read past them (RepairHeader.cpp);
//   2. survey the pages: the program reads the file's pages itself while
//      the engine checks the file on a thread (RepairSurvey.cpp);
//   3. read each table: indexes that alone are damaged are made anew, any
//      other file is rebuilt from what can be read of each table
//      (RepairTables.cpp);
//   4. check the program's rules: a file Brivna's start or the restore would
//      refuse is never handed over (RepairRules.cpp);
//   5. ask the witnesses: what the result holds is checked against every
//      witness of the damaged file, which gives the account of the repair
//      (RepairWitnesses.cpp);
//   6. write and swap in: the damaged file is kept beside the data file and
//      the result takes its place (RepairSwap.cpp).
// Every step works on copies of the program's own: the data file and its
// journal are only read until the result takes their place.
//
// The words the repair's code uses:
// - page survey: the program's own reading of the file's pages
//   (PageSalvage), which finds each table's tree and leaves as far as they
//   hold together, and rows the engine cannot reach.
// - stretch: a run of keys between two that are known. Of a table's
//   rowids: those between damaged ones (all of them where none is); a sound
//   stretch, whose leaves hold together, goes over into the new file in one
//   statement. Of an index: the entries between those of the interior pages
//   on either side of one of its leaves.
// - damaged range: the rowids of a table below a page of its tree that
//   could not be read.
// - loose page: a table's leaf page that no tree reaches and that is not on
//   the list of free pages; given to a table only where its rows fit no
//   other.
// - covering leaf: an index leaf read whole under pages that hold together:
//   it holds every entry of its stretch of the index, so a row whose entry
//   would lie there and that it does not hold was deleted.
// - witness: anything of the damaged file that tells which rows it held and
//   what they held: the rowids its indexes name, the cells its pages hold,
//   the id counters, the kept totals, the tables other rows refer to, the
//   program's own schema. A row a witness names is saved, rebuilt, decided
//   deleted, or named lost.
// - kept totals: the totals the data file keeps of its entries (per
//   account, month, category, counterparty); counted afresh in the result,
//   and a witness of the damaged file's entries.
// - rebuilt row: a row whose table page is lost, made again from the
//   entries of its table's indexes where they hold every column and agree.
// - doubtful row: a row kept as it was read although an index of its table
//   holds other values for it, or none: the row or the index entry was
//   damaged, and which cannot be told; named for checking.
// - undecided row: a row saved from a page that may have been freed, where
//   no index tells whether it was deleted before the damage; kept and named.
// - found record: a record read from damaged bytes of a table's pages that
//   no witness confirms; not kept, written to the log.
// - perhaps lost: ids a table's counter had given that no row holds, where
//   no whole index tells whether they were lost or deleted before.
// - contradicted row: a row kept that a witness holds otherwise; named with
//   what the witness holds.
// - placeholder: an account, category or counterparty made in place of a
//   lost one that kept rows still name, under the id (or code) they name.
// - shipped rows: the rows the program ships in every new data file
//   (interface texts, name days, the wizard's sets); put back as shipped
//   where the file lost them.
// - program's rules: what Brivna's start and the restore ask of a file
//   beyond pages the engine reads (CheckProgramsNeeds), and the rules of
//   its data the engine does not know (ProgramRules.h): checked of the
//   damaged file, where one broken makes it rebuilt, and of the result.

#include "archive/ContentWitnesses.h"
#include "archive/DataFileCommands.h"
#include "archive/DevededuTexts.h"
#include "archive/EngineQueries.h"
#include "archive/Placeholders.h"
#include "archive/ProgramRules.h"
#include "archive/RowRecovery.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace brivna {

struct RepairOutcome {
    bool done = false;
    QStringList header;  // the header's faults, a schema mended and a damaged journal, in plain words
    // Pages a damaged journal counts whose images it does not prove.
    quint32 journalPagesUnproven = 0;
    // The rows on those pages, kept as they were read.
    std::vector<DoubtfulRows> journalRows;
    // The damaged journal does not tell every page the unfinished change wrote.
    bool journalUnbounded = false;
    std::vector<DamageFinding> findings;  // what the check found line by line, with the table each concerns
    bool reindexed = false;
    std::vector<TableRecovery> recovered;        // each table as the witnesses account for it
    std::vector<DoubtfulRows> doubtful;          // kept as read, though the indexes held otherwise
    std::vector<Placeholder> placeholders;       // made in place of lost rows that kept rows name
    std::vector<TotalsDifference> totalsDiffer;  // kept totals that the rows saved do not add up to
    // Kept totals per category or counterparty and month that differ.
    std::vector<KeptGroupDifference> groupsDiffer;
    std::vector<Contradiction> contradicted;  // rows other witnesses of the damaged file contradict
    QStringList tablesNotFound;               // the program's tables whose pages were not found
    QString keptAs;                           // where the damaged file was kept
    QString notTaken;                         // why Brivna or the restore would refuse the file the repair made
    QString refused;                          // why the file is no damage a repair mends: it is left alone
    RulesMended rules;                        // what the program's own rules of its data mended
    EngineError error;
    // What the way taken wrote beside the data file, each file counted at
    // the largest it can grow to: the room the repair needed there.
    qint64 roomNeeded = 0;
};

// Writes the log of a repair that is about to take the data file's place:
// given the outcome as the swap will leave it and the repaired file, still
// under its temporary name. The path of the log written, or empty.
using RepairLogWriter = std::function<QString(const RepairOutcome& outcome, const QString& repaired)>;

// Repairs the data file at `dataFile`: integrity check, reindex, check
// again; a file still damaged then is rebuilt from what can be read, and the
// damaged one kept beside it. A sound file is left as it is. `writeLog`
// writes the log of the change before the repaired file takes the data
// file's place, so that a run killed in between never leaves the change
// without its log; a log whose change did not come about is removed again.
RepairOutcome RepairDataFile(const QString& dataFile, const DevededuTexts& texts, const WorkProgress& progress,
                             const RepairLogWriter& writeLog = {});

}  // namespace brivna
