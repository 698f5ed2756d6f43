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
//   other, and lie in a damaged range of it or between the rows of two
//   neighbouring leaves its tree reaches.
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
//
// Where each kind of damage is found, mended and told: the kinds the
// property test draws (Damage in tests/archive/RepairPropertyTest.cpp), a
// line for each; a new kind adds its own. "Found" names what sees it,
// "mended" what makes the result whole, "told" the outcome's fields that
// carry it into the report (built in RepairReport.cpp, BuildRepairReport).
// "Rebuilt" is RebuildFromPages and recoverInto (RepairTables.cpp); the
// page survey's parts are PageWalks.cpp, PageLooseLeaves.cpp and
// PageProbes.cpp; "counted" is Reconcile (Reconciliation.cpp), which gives
// each table's rows saved, rebuilt, undecided and lost.
// - LeafZeroed, PageZeroed (a table's page): found by the engine's check
//   (AwaitEngineCheck, RepairSurvey.cpp) and the survey's walks (a damaged
//   range); mended: rebuilt, the leaves read (RowRecovery), those under a
//   lost interior page given to their table (giveUnreachedLeaves), the rows
//   of a lost leaf rebuilt from the indexes (forEachRowFromIndexes); told:
//   recovered, counted.
// - PageZeroed (an index's page): found by the engine's check; mended: the
//   indexes made anew (reindex, RepairTables.cpp) where every row agrees
//   with them, else rebuilt; told: reindexed.
// - PageCopied, ForeignLeaf: found by the survey (a page two trees reach is
//   no one's; a leaf of another layout: otherLayoutRecords) and the
//   program's rules (FindRuleBreaks, OtherTablesRecords); mended: rebuilt,
//   the records taken out (TakeOutRowsBreakingRules,
//   TakeOutOtherTablesRecords, ProgramRules.cpp), the table's own rows
//   rebuilt from the indexes, an index leaf copied over another denying no
//   entry (holding, PageLooseLeaves.cpp); told: findings, recovered (found,
//   lost).
// - CutShort (at any length, within page 1 too): found by ReadFileHeader
//   (FileHeader.cpp, a page count above the file) in ReadHeader
//   (RepairHeader.cpp); a file whose page 1 is a data base's is the
//   program's however short (HoldsNoDataBase); mended: the header mended
//   in a copy (WriteMendedCopy), page 1 made an empty leaf where the
//   schema's leaves are cut off and the program's schema standing in
//   (MendSchema: roots by their rows' layout, twins by the program's own
//   root pages, findLostRoots), the pages past the end read as damaged
//   ranges; told: header, recovered, pagesLost (the tables whose trees
//   lead past the end, tablesLeadingPastTheEnd, or whose roots lay there,
//   MendSchema).
// - CellCount, CellPointer, Rowid, LeafHeaderLost: found by the survey's
//   walk (ReadLeafCells, CellAreaAccounted in PageFormat.cpp: a leaf whose
//   cells do not hold together; a rowid above its counter:
//   refuseLeavesAboveCounters); mended: the leaf read cell by cell
//   (readBrokenLeaf, ReadCellsOneByOne; a leaf whose header is lost:
//   FindCellsByTheirBytes, records of the table's layout alone), a cell out
//   of its place kept only where the index entries hold it
//   (confirmedByIndexes), only what the engine read of the leaf taken out
//   of the new file (SalvagedLeaf::loose); told:
//   recovered (found: records no witness confirms), doubtful.
// - SchemaByte, SchemaRootsExchanged: found by SchemaNeedsMending
//   (SchemaMend.cpp) in ReadHeader; mended: MendSchema, a root sought by the
//   layout of its rows, two tables of one layout told apart by their
//   indexes (IndexEntriesHeldUnder), counters and kept totals, the monthly
//   totals (without rowids) by the columns of their rows
//   (keyedTablesRootsExchanged); told: header, tablesNotFound.
// - EntryByte, IndexedValueByte, EntryByteAndItsIndexLeaves: found by the
//   engine's check and the comparison of rows with their indexes
//   (FindDoubtfulRows, RowRecovery.cpp); mended: rebuilt, a row kept as read
//   or rebuilt from the indexes, a garbled reference given back from its
//   index or the kept totals (GiveBackReferences, Placeholders.cpp), a
//   value every index and the kept totals of its month hold otherwise
//   given theirs (KeepValuesEveryWitnessHolds, ValueWitnesses.cpp); told:
//   doubtful, contradicted (AskContentWitnesses, ContentWitnesses.cpp),
//   groupsDiffer, rules.referencesGivenBack, rules.amounts, rules.values, recovered
//   (partlyRead of a row lost).
// - IndexEntry: found by the engine's check; mended: the indexes made anew,
//   or rebuilt where a row disagrees with them; told: reindexed, doubtful.
// - CountersWithRows, IndexLeavesWithRows: found by the engine's check;
//   mended: rebuilt, a counter carried over only where it is a witness
//   (CopyIdCounters, RowQueries.cpp); told: counted from the witnesses left
//   (lost exactly, at least and at most; perhapsLost).
// - CounterExtreme: found by the program's rules (AboveCounter) and the
//   survey (a counter below more than one row is no witness); mended:
//   rebuilt, CopyIdCounters; told: findings (RuleBreakText), counted.
// - CounterWithDanglingReference: found by the program's rules (References,
//   AboveCounter); mended: rebuilt, the reference given the next id after
//   the highest the file proves given (numberUnnamed, Placeholders.cpp: a
//   witness counter, a table read whole, or its tree bounding every damaged
//   range, TableRecovery::highestHeld; else the highest a file of its size
//   fits) and a placeholder under it that stands for the value; told:
//   rules.referencesNumbered, placeholders, counted (no row lost for it).
// - CategoryCode: found by the program's rules (Codes, References) and the
//   engine's check (a code the index holds otherwise); mended:
//   MendCodesAndNamedRows (ProgramRules.cpp), placeholders (AddPlaceholders);
//   told: rules.codes (codesMendedLines), rules.keptFromPastCount,
//   placeholders; a code garbled into bytes that are no UTF-8 is made
//   whole as every text is (MendTexts), told: rules.textsMadeWhole.
// - SettingsPage, WizardPage: found by the engine's check and the program's
//   rules (SettingsRows, ShippedRows); mended: rebuilt, the shipped rows put
//   back as shipped (recoverInto); told: rules.settingsRowLost,
//   rules.wizardMarkLost (TakeOutRowsBreakingRules), rules.shippedRowsPutBack
//   (ReadTables).
// - AmountValue: found by ReadUnusableAmounts (AmountQueries.h), which the
//   verdict runs and the repair names by table (ReadTables); mended:
//   rebuilt, the amount taken in as 0 and given back from the indexes or
//   the kept totals of its account, category or counterparty
//   (AmountWitnesses.cpp); told: rules.amounts.
// - AmountAboveABox: no damage (up to LargestCountedAmount, AccountTotals.h,
//   the bound of the triggers, the verdict and the repair alike): kept as
//   it is by every rebuild.
// - KeptTotalsByte: found by the verdict beside the engine's check
//   (CheckBesideTheEngine, SoundDataFile.cpp); mended: rebuilt, the kept
//   totals counted anew (RecountKeptTotals); told: totalsDiffer
//   (CompareKeptTotals), groupsDiffer (AskKeptTotals).
// - DeletedRowidRecord: found by FindDoubtfulRows (no index holds the row);
//   mended: taken out (TakeOutRowsEveryWitnessDenies, ProgramRules.cpp);
//   told: recovered (found).
// - TreeAboveLeavesLost: found by the engine's check and the survey's walk
//   (the table's whole range, or the ranges below the lost pages, damaged);
//   mended: rebuilt, every leaf found among all the file's pages and given
//   to its table where its rows fit it and the indexes confirm them
//   (giveUnreachedLeaves); told: recovered, counted.
// - InteriorCellCount: found by the engine's check (pages never used) and
//   the survey (findLooseLeaves: a loose leaf between the rows of two
//   neighbouring leaves of a tree that reads whole); mended: rebuilt, the
//   leaf given to its table where its rows fit it and the indexes confirm
//   them, the stretch it lies in made a damaged range
//   (giveUnreachedLeaves); told: recovered, counted.
// - JournalForeign: found by JudgeJournal (core/platform/DataFileJournal.h)
//   as every command takes the data file (DataFileCommands::lockDataFile);
//   mended: set aside, never rolled in (setAsideForeignJournal); told: in
//   the command's own message (journalForeignSetAside).
// - JournalPageOneChanged (the file's own whole journal beside a page 1
//   rotted or torn since the write began): no damage where the journal
//   fits the file but for page 1 (FitsTheFileButForPageOne) and its
//   roll-back passes the verdict, or beside other damage adds none and is
//   witnessed the file's own by the kept totals or by a page the write had
//   not yet written (HoldsAPageTheWriteHadNotWritten), which needs no totals
//   (JudgeJournalByItsRollBack): rolled back by the engine as the file is
//   first read; else set aside as JournalForeign.
// - JournalStaleWithPageOne, JournalStaleWithoutPageOne: found by
//   JudgeJournal where page 1 tells, else by JudgeJournalByItsRollBack
//   (JournalRollBack.h): its roll-back is refused while the file as it
//   stands is sound, or is damaged while the file's pages and indexes hold
//   together; mended and told as JournalForeign.
// - JournalCut, JournalHeader (its first sector lost too, which the engine
//   ignores; a record or a block of it damaged): found by
//   ReadRollbackJournal in ReadHeader, never set aside by the rule for old
//   copies (JudgeJournalByItsRollBack, whose journals prove every record);
//   mended: the pages the journal proves put back (PutBackProvenPages), the
//   rest rebuilt, where the change is not bounded a record one index holds
//   kept (confirmedByIndexes); told: header (journalPutBack,
//   journalPagesUnproven, journalUnbounded), journalRows (the rows on pages
//   it does not prove, Repair.cpp), counted with no count exact
//   (changeUnbounded, Reconcile).
// - VersionRows (repeated, of another version): found by the verdict
//   beside the engine's check (CheckProgramsNeeds, WrongVersionRow); mended:
//   rebuilt, one row of this version kept under the password
//   (KeepOneVersionRow, SchemaQueries.cpp, in recoverInto); told:
//   rules.versionRowMended.
// - AccountNoId (a row's account 0 or below): found by the program's rules
//   (References, CountUnresolvedReferences in RuleQueries.cpp, an account's
//   0 naming no row); mended: rebuilt, the value given the next id and a
//   placeholder (AddPlaceholders); told: rules.referencesNumbered,
//   placeholders.
// - CounterZeroCellCountHigh: found by the engine's check and the survey's
//   walk (leaves whose cells do not hold together); the counter decided no
//   witness by the rows in their place above it, on sound leaves and broken
//   ones alike (refuseLeavesAboveCounters, readBrokenCells); mended: rebuilt,
//   the leaves read cell by cell, a pointer outside the cell area leading to
//   no cell (ReadCellsOneByOne); told: recovered, counted.
// - EntriesLeafOverAccounts: found by the survey (a leaf of another layout:
//   otherLayoutRecords) and the program's rules; mended: rebuilt, the engine
//   not asked for the rows below such a leaf (copyThroughEngine,
//   otherLayoutRanges), its records left to the reading of the pages, which
//   finds them no accounts; the accounts rows name made placeholders under
//   their ids, of the kind the accounts' index holds (AddPlaceholders);
//   told: recovered (found, lost), placeholders.
// - DateNoDate (a date's byte made no UTF-8, or no day): found by the
//   program's rules (Dates, ReadRowidsWithNoDate in RuleQueries.cpp) and,
//   on the page, the engine's check (the indexes carry the date); mended:
//   rebuilt, a date given back from the indexes or set to the earliest
//   (GiveBackDates, DateWitnesses.cpp); told: rules.dates.
// - TextNoUtf8 (a byte of any text made no UTF-8: a counterparty's name or
//   address on a page of overflow, an account's note, the settings row, a
//   description, a shipped text): found by the program's rules
//   (TextNoUtf8, ReadFlawedTexts in WitnessQueries.cpp, the one read of
//   each table that also finds ZeroInText), which the verdict runs, the
//   refusal naming the row and the column; where an index carries it, the
//   engine's check too; mended: rebuilt, the text made whole as Brivna
//   shows it, each such byte U+FFFD (MendTexts, ProgramRules.cpp, in
//   recoverInto), a shipped text put back as shipped; told:
//   rules.textsMadeWhole with the bytes read, rules.shippedRowsPutBack.
// - ColumnDropped (a column of a table dropped by ALTER TABLE): found by
//   the verdict (CheckProgramsNeeds: a column the program needs); the
//   table's own statement kept as sound (keptDeclaration, SchemaMend.cpp);
//   mended: rebuilt, the records read under that statement and put into
//   the program's columns by name, a column lacked given its default and
//   one the program does not know left behind (RowWriter, RowQueries.cpp);
//   told: columnsOtherwise (columnsDeclaredOtherwise, RepairTables.cpp).
// - NameDaysLeafOverOneRowTable (a name days' leaf over the page of the
//   version row, the settings, the questions, the wizard's mark or the id
//   counters): found by the program's rules (OtherTablesRecords, WrongTypes;
//   CountCountersOfNoTable in RuleQueries.cpp) and the survey
//   (otherLayoutRecords); in the version table rows whose verifier is none
//   (IsPasswordVerifier) are no version rows, so the verdict says
//   WrongVersionRow, not another password (CheckProgramsNeeds); mended:
//   rebuilt, the records taken out (TakeOutRowsBreakingRules, and
//   KeepOneVersionRow for rows of no verifier), the version row made anew
//   (InsertMissingVersionRow); told: findings, recovered (found),
//   rules.versionRowMadeAnew, rules.settingsRowLost, rules.wizardMarkLost.
// - PlannedLeafOverAccounts: as EntriesLeafOverAccounts; the planned
//   entries share the entries' layout, whose nine columns the accounts'
//   eight refuse (recordsFitLayout, FitsLayout).
// - CounterZeroLeafZeroed: found by the engine's check and the survey's walk
//   (the table's only leaf lost); the counter of 0 decided no witness, as
//   the engine never writes one below 1 (CounterTheEngineCanWrite, in
//   IdCounterWitness and readCounters); mended: rebuilt, the rows naming the
//   table keep their ids, placeholders under them (AddPlaceholders, no value
//   taken for one above the highest id given: numberUnnamed); told: counted
//   from the indexes and the references (lost exactly, or at least),
//   placeholders.
// - TextOverflowEndZeroed (a long text's last overflow page zeroed, the
//   chain whole): found by the program's rules (ZeroInText,
//   ReadFlawedTexts in WitnessQueries.cpp); mended: rebuilt, each such
//   text kept up to its first zero byte (MendTexts, ProgramRules.cpp, in
//   recoverInto); told: rules.textsCut.
// - IndexStatementCase (an index's statement put in capitals, so that it
//   declares another name than its row holds): found by UpgradeRenews
//   (core/data/SchemaUpgrade.h) in the verdict (schemaDifferences,
//   SoundDataFile.cpp), Brivna's start (RenewedObjectsAmiss) and
//   SchemaNeedsMending; mended: MendSchema, the index made anew from the
//   program's definition; told: header (schemaMended).
// - Utf16Copy (the file copied into one that keeps its texts in UTF-16): no
//   damage; texts read through the engine's conversion (Database's
//   textsInUtf8, read by Recordset::bytes and textFlaws in
//   WitnessQueries.cpp), the pages decoded by the file's encoding
//   (PageFormat.cpp): the verdict takes the file and the repair leaves it.
// - IndexGivenAnothersTree (an index's root in the schema made another
//   index's): found by the engine's check and the survey, which knows a tree
//   by the entries it holds (markIndexesUnderOthersRoots, PageWalks.cpp): an
//   index whose entries do not fit the tree, or that shares it with another
//   that fits as well, is no witness (misshapenIndexes); mended: the
//   indexes made anew or rebuilt; told: counted from the other witnesses.
// - AmountAtTheCountBound, AmountsPastTheCountBound (amounts the triggers
//   take one by one that together are more than the totals hold): found by
//   ReadUnusableAmounts (tooMuchTogether, from the recount's sum), which
//   the verdict runs and ReadTables names; mended: rebuilt, the largest set
//   to 0 until the rest fit (ZeroAmountsPastTheTotals, AmountQueries.h, in
//   recoverInto, after every witness gave its amounts back); told:
//   rules.amounts (PastTheTotals), totalsDiffer.
// - IndexStatementAndHeaderField: found by SchemaNeedsMending and the
//   engine's check (the free list's count, the pointer map); mended: the
//   schema written into a copy whose header leads the engine's writes by
//   the pages (LeadWritesByThePages, FileHeader.h, in MendSchema and
//   reindex), then reindexed or rebuilt; told: header, reindexed.
// - ValueFlippedValid (an indexed value of an entry or transfer made
//   another valid one on its leaf): found by the engine's check and the
//   comparison of rows with their indexes (FindDoubtfulRows); mended:
//   rebuilt, the value every index carrying it holds given back where two
//   witnesses at least hold it and the kept totals agree with it
//   (KeepValuesEveryWitnessHolds, ValueWitnesses.cpp); told: rules.values,
//   rules.amounts, doubtful (a description, which one index alone carries).

#include "archive/ContentWitnesses.h"
#include "archive/DevededuTexts.h"
#include "archive/EngineQueries.h"
#include "archive/Placeholders.h"
#include "archive/ProgramRules.h"
#include "archive/RowRecovery.h"
#include "archive/WorkProgress.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <utility>
#include <vector>

namespace brivna {

// One of the program's tables whose declaration in the damaged file differs
// from the program's by columns (one dropped or added by hand): its rows are
// read under that declaration and go into the program's columns by name.
struct ColumnsDeclaredOtherwise {
    QString table;
    // The program's columns it lacked, each with the value its rows were
    // given (ValueForLackingColumn).
    std::vector<std::pair<QString, QVariant>> lacking;
    // Its columns the program does not know: their values are not carried
    // over, and stay in the damaged file kept beside the new one.
    QStringList notKept;
};

// An object of the user's own in the damaged file: its kind as the engine
// names it ("table", "view", "trigger", "index"), its name and, for a
// table, its rows.
struct UsersObject {
    QString type;
    QString name;
    qint64 rows = 0;
};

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
    // Of a file cut short, the tables that lost pages with its end.
    QStringList pagesLost;
    // Objects of the user's own beside the program's (tables with their rows
    // as far as they read, views, triggers, indexes) that the repaired file
    // does not hold: they stay in the damaged file kept beside it.
    std::vector<UsersObject> usersObjectsNotKept;
    std::vector<ColumnsDeclaredOtherwise> columnsOtherwise;
    QString keptAs;           // where the damaged file was kept
    QString notTaken;         // why Brivna or the restore would refuse the file the repair made
    QString refused;          // why the file is no damage a repair mends: it is left alone
    bool noDataBase = false;  // refused as it holds no page of a data base
    RulesMended rules;        // what the program's own rules of its data mended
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
