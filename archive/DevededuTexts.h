#pragma once
// Devededu's texts. It reads no texts from the data file (it may be working
// on a damaged or foreign one): it holds them itself, in both languages, and
// shows those of the edition language it fixes at start.

#include <QString>

#include <map>
#include <utility>

namespace brivna {

// A text that counts something, in the form each count takes it: for one,
// for a few (2 to 4, 22 to 24 and so on, but not 12 to 14) and for many (0,
// 5 to 21, 25...), as Polish says "1 strona", "3 strony", "5 stron". English
// says a few as many: the form for the count is then the same in both.
struct CountedText {
    CountedText() = default;
    CountedText(QString one, QString few, QString many) :
        one(std::move(one)), few(std::move(few)), many(std::move(many))
    {}
    CountedText(QString one, const QString& other) : CountedText(std::move(one), other, other) {}
    QString one;
    QString few;
    QString many;
};

// The form of `text` that `count` takes.
const QString& ForCount(const CountedText& text, qint64 count);

struct DevededuTexts {
    QString caption;  // the window's caption and the lower side-band label
    QString product;  // the side band's product label
    QString archiveButton;
    QString restoreButton;
    QString compactButton;
    QString repairButton;
    QString closeButton;
    QString archiveDescription;
    QString restoreDescription;
    QString compactDescription;
    QString repairDescription;
    QString pleaseWait;
    QString compactDone;
    QString repairDone;
    QString repairFailed;
    QString errorNumber;
    QString restoreFirstQuestion;
    QString restoreFirstTitle;
    QString restoreSecondQuestion;
    QString restoreSecondTitle;
    QString fileFilter;
    QString restoreDone;
    QString archivePrefix;
    QString archiveDone;
    QString mainProgramRunning;
    // In its place when the lock file names another holder of the data file.
    QString reminderRunning;
    QString archiveProgramRunning;
    QString uninstallerRunning;
    QString otherProgramRunning;
    // Reports of a command's failures, and of what it did besides its work.
    QString archiveFailed;
    QString restoreRefused;
    QString restoreFailed;
    QString previousKeptAs;
    QString previousMayGo;  // the kept file can go once the restored data looks right
    QString compactFailed;
    QString indexesRebuilt;
    QString damageFound;
    QString moreLines;      // "... and %1 more" below a list cut short
    CountedText moreInLog;  // "... and %1 more, listed in the repair's log" below a summary's list cut short
    QString rowsRecovered;
    QString rowsSaved;        // "%1: %2 saved" (the table, its rows)
    QString rowsLost;         // then ", %1 could not be saved"
    QString rowsLostAtLeast;  // or ", at least %1 could not be saved"
    QString rowsLostBetween;  // or ", %1 to %2 could not be saved"
    QString rowsLostUnknown;  // or that it is not known how many
    QString repairDoneWithLoss;
    QString rowsNotSaved;     // "%1" how many rows of each kind, below repairDoneWithLoss
    QString notSavedAtLeast;  // "at least %1" rows of a kind
    QString notSavedUnknown;  // how many rows of a kind is not known
    QString tableNotFound;    // "%1" a table whose pages were not found, made empty
    QString repairDoneMaybeWithLoss;
    QString repairDoneToCheck;  // every row saved, but some rebuilt, doubtful or perhaps deleted
    // Above the accounts and months whose kept totals differ from those of
    // the rows saved, one line each: "%1, %2: %3 kept, %4 after the repair,
    // difference %5" (the account, the month, the sums), and entriesDiffer
    // after it where the count of entries differs too.
    QString keptTotalsDiffer;
    QString totalsDifference;
    QString entriesDiffer;
    QString allMonths;        // the month of a difference over all months
    QString accountNumbered;  // "account %1" of an account the file lacks
    QString accountNamed;     // "account %1 \"%2\""
    QString doubtfulRows;     // above the rows whose values differ from the indexes
    // Above the rows that other witnesses of the damaged file contradict,
    // each named in the log with one of the witness lines below: "%1" a
    // row it lacks or a group of totals, "%2" the month.
    QString contradictedRows;
    QString witnessHoldsNo;
    QString witnessCountsNone;
    QString witnessOneTooMany;
    QString witnessFromDamagedPage;
    // Above the categories and counterparties and months whose kept totals
    // differ, one line each: "%1, %2: %3 entries kept, %4 after the repair,
    // difference %5" (the group, the month, the counts, the difference of
    // incomes less expenses).
    QString keptGroupsDiffer;
    CountedText groupTotalsDifference;  // counted by the entries kept
    // A category and a counterparty by the name the repaired file gives
    // them, or by the code and number where it gives none.
    QString categoryNamed;         // "%1 category \"%2\"" (income or expense, the name)
    QString categoryCoded;         // "%1 category of the code \"%2\""
    QString counterpartyNamed;     // "counterparty \"%1\""
    QString counterpartyNumbered;  // "counterparty %1"
    QString noCounterparty;        // the group of the entries that name no counterparty
    CountedText rowsRebuilt;       // " (%1 of them rebuilt from the indexes)" after rowsSaved
    CountedText rowsUndecided;     // ", %1 of them perhaps deleted before the damage" after rowsSaved
    CountedText rowsFound;         // ", %1 found in damaged bytes not kept" after rowsSaved
    QString rowsListedIn;          // "Every doubtful, rebuilt and lost row is listed in: " and the file
    QString rowsListFailed;        // the list could not be written, and why
    // Headings of the list of rows written beside the data file.
    QString listTitle;  // "%1" the data file
    QString listEngineFindings;
    QString foundTimes;  // "%1" a line of what the engine found, "%2" how many times it found it
    QString lostRow;     // "%1" its number: nothing more of it is known
    // A row whose record broke part-way, with its values as far as they
    // could be read ("%2"): lost ("%1" its number), or below its placeholder.
    QString partlyReadRow;
    QString partlyRead;
    // A row as the user sees it, part by part.
    QString shownIncome;
    QString shownExpense;
    QString shownAmount;
    QString shownAccount;
    QString shownTransfer;  // "%1" from, "%2" to
    QString shownCategory;
    QString shownCounterparty;
    QString shownDescription;
    QString shownNumber;
    QString nothingLost;
    QString repairLeftFile;  // a failed repair left the data file as it was
    QString repairNotTaken;  // what the repair made would still be refused, and why
    QString listLost;
    QString listPerhapsLost;  // ids given whose rows are not there: lost, or deleted before the damage
    QString listRebuilt;
    QString listUndecided;
    QString listFound;  // records found in damaged bytes that nothing confirms, not kept
    // The tables in the user's words (see TableInUserWords).
    QString entriesTable;
    QString plannedEntriesTable;
    QString transfersTable;
    QString plannedTransfersTable;
    QString accountsTable;
    QString categoriesTable;
    QString counterpartiesTable;
    QString entryTemplatesTable;
    QString transferTemplatesTable;
    QString programTables;  // the program's own tables together, with what they hold
    QString programTable;   // one of them that has no words of its own below
    // The program's own tables, each alone.
    QString settingsTable;
    QString versionTable;
    QString questionsTable;
    QString wizardMarkTable;
    QString interfaceTextsTable;
    QString nameDaysTable;
    QString wizardCategorySetsTable;
    QString keptTotals;  // the totals kept of the entries and transfers, which a repair counts anew
    QString freePages;   // the file's list of free pages, before what the engine found in it
    QString otherParts;  // damage that lies in no table the program knows
    // The file cut short as the check finds it: fewer pages than its header
    // gives, or a length that ends within a page.
    QString cutShortPages;
    QString cutShortWithinAPage;
    QString damagedKeptAs;
    // Rows made in place of lost accounts, categories and counterparties
    // that kept rows name: their names ("%1" the id), their description and
    // the heading above their names in the repair's summary.
    QString recoveredAccount;
    QString recoveredCategory;
    QString recoveredCounterparty;
    QString placeholderDescription;
    QString placeholdersMade;
    QString archiveOntoDataFile;
    QString repairFirst;             // the data file is damaged: Repair mends it
    QString repairFirstCommandLine;  // the same, naming the command line's repair
    QString diskFull;
    // Why a chosen file was not restored, the line after restoreRefused.
    QString fileMissing;
    QString fileUnreadable;
    QString notARegularFile;
    QString notAnSqliteDatabase;
    QString cannotBeOpened;
    // The file holds no page of a data base: no repair can make one of it,
    // an archive can take its place.
    QString noDataBase;
    QString restoreArchive;
    QString restoreArchiveCommandLine;
    // Then, where no archive is at hand: the data file (its path below) moved
    // aside, "scripts/run" makes a new, empty one.
    QString newDataFile;
    QString fileDamaged;
    QString missingTablesOrColumns;
    QString wrongVersionRow;
    QString otherPassword;
    QString foreignSchemaObjects;
    QString schemaObjectNotOurs;
    QString schemaObjectChanged;
    QString schemaObjectMissing;
    QString totalsDiffer;  // above the groups of kept totals that differ, "  %1, %2" (the group, the month)
    QString rulesBroken;   // above the program's rules its rows break, by kind of data
    // Amounts the program cannot count, named by the rows they stand in.
    QString unusableAmounts;
    QString unusableTogether;  // each counts, but together they are too much
    QString largestTogether;   // the lead-in of those that leave no room for the others
    QString unusableAccount;   // "%1" the account, "%2" which amount, "%3" the amount
    QString unusableCategory;  // "%1" the category, "%2" which amount, "%3" the amount
    QString unusableEntry;     // "%1" the date, "%2" the account, "%3" the description, "%4" which, "%5" the amount
    QString unusablePlannedEntry;
    QString unusableTransfer;  // "%1" the date, "%2" from, "%3" to, "%4" the description, "%5" the amount
    QString unusablePlannedTransfer;
    QString openingBalance;
    QString openingDebt;
    QString income;
    QString expense;
    QString notANumber;
    QString notANumberRead;  // "%1" what was read in its place
    QString notWritable;
    // The steps of the long work, shown as they begin.
    QString stepCopying;
    QString stepChecking;
    QString stepCompacting;
    QString stepKeeping;
    QString stepMending;
    QString stepSaving;
    // A repair's lines on a damaged file header, one a field mended.
    QString headerMended;
    QString headerMagicText;
    QString headerPageSize;
    QString headerFormatVersions;
    QString headerPayloadFractions;
    QString headerPageCount;
    QString headerTextEncoding;
    QString headerSchemaFormat;
    QString headerPageOne;
    QString headerReservedBytes;
    QString headerEndsWithinAPage;
    // A repair's line on a schema the engine could not take.
    QString schemaMended;
    // The journal of an unfinished change beside the data file: one that
    // cannot belong to it, set aside (the path follows) or left where it
    // could not be; one whose damage keeps the engine from undoing that
    // change, which Archive and Compact refuse and a repair puts back as far
    // as it proves ("%1" pages put back, "%2" pages it counts but does not prove),
    // naming the rows on the pages it names but does not prove, or saying
    // that it does not tell every page the change wrote.
    QString journalForeignSetAside;
    QString journalForeignStays;
    QString journalDamaged;
    CountedText journalPutBack;
    CountedText journalPagesUnproven;
    CountedText journalPagesMisplaced;  // "%1" proven images that do not fit the page their record names
    QString journalUnbounded;
    QString journalDamagedAfterRollBack;  // a whole journal rolled back into damage it does not bound
    QString journalRows;                  // above the rows on pages the unfinished change may have written
    // A repair's lines on what breaks the program's own rules of its data
    // (see ProgramRules.h).
    QString settingsRowLost;     // what the settings row held; it comes back with the defaults
    QString wizardMarkLost;      // the mark of a first-run wizard under way
    QString versionRowMended;    // the schema-version rows made one, of this version
    QString versionRowMadeAnew;  // no schema-version row left: one made anew
    // Tables not the program's that a rebuilt file does not hold; a line
    // each ("%1" its name, "%2" its rows).
    QString usersObjectsNotKept;
    CountedText usersTableRows;  // counted by its rows
    // The program's tables the damaged file declared with other columns: a
    // heading, then a line for each column it lacked ("%1" the table, "%2"
    // the column, "%3" the default its values were given, or
    // columnNoDefault) and for each column of its own ("%1", "%2").
    QString columnsOtherwise;
    QString columnLacking;
    QString columnNoDefault;
    QString columnNotKept;
    // Where damage was found: the file's declaration of a table ("%1").
    QString tableDeclaration;
    QString shippedRowsPutBack;
    QString ruleWrongTypes;       // "%1" how many rows hold values their columns cannot hold
    QString ruleUnusableAmounts;  // "%1" how many rows hold an amount the program cannot use
    QString ruleOtherTable;       // "%1" how many rows are another table's records
    QString ruleSettingsRows;
    QString ruleAboveCounter;     // "%1" how many rows lie above the table's id counter
    QString ruleShippedRows;      // rows of a shipped table that are not as shipped
    QString ruleDates;            // "%1" how many rows hold a date that is no date
    QString ruleZeroInText;       // "%1" how many rows hold a text with a zero byte
    QString ruleTextNoUtf8;       // "%1" how many rows hold a text that is no UTF-8
    QString textNoUtf8;           // "%1" the column of a text that is no UTF-8, below its row; "%2" a piece of it
    QString ruleReferences;       // "%1" how many references name no row
    QString ruleCodes;            // "%1" how many categories share a code with another of their kind
    QString codeGivenBack;        // "%1" the code read, "%2" the code the index holds
    QString codeSettled;          // "%1" the code read, "%2" the code given by the codes the rows name
    QString codeNotKept;          // "%1" the code read: another category holds it
    QString codeOutOfPlaceGiven;  // "%1" the code read, none of its place; "%2" the code given
    QString codeOutOfPlaceKept;   // "%1" the code read, none of its place, kept
    QString codesMended;          // "%1" how many categories' codes were settled
    // Headings above rows named for checking: read past their page's count
    // of cells and kept as rows name them; whose category code was bytes
    // that are no text.
    QString keptFromPastCount;
    QString referencesGivenBack;
    QString referencesNumbered;
    QString referenceReadAs;  // "%1" what the value read named
    // Rows whose amount the program cannot use, and what became of it: "%1"
    // which amount, "%2" the value read, "%3" the amount given back.
    QString amountsMended;
    QString amountByIndexes;
    QString amountByKeptTotals;
    QString amountByEveryWitness;  // a usable amount every witness contradicts
    QString amountSetToZero;       // "%1" which amount, "%2" the value read
    QString amountPastTheTotals;   // "%1" which amount, "%2" the value read
    QString datesMended;
    QString dateByIndexes;    // "%1" the date read, "%2" the date given
    QString dateSetEarliest;  // "%1" the date read, "%2" the earliest date
    // Rows with a value every witness contradicts, given back theirs: "%1"
    // the value read, "%2" the value given, each in the user's words (an
    // account, category or counterparty as NamedWords says it, a date, a
    // description).
    QString valuesMended;
    QString valueByIndexes;
    QString valueByIndexesAndTotals;
    QString dateNamed;         // "%1" the date
    QString descriptionNamed;  // "%1" the description
    QString textsCut;
    CountedText textCut;  // "%1" the column, "%2" the text kept, "%3" how many characters were not (counted)
    QString textsMadeWhole;
    QString textMadeWhole;  // "%1" the column, "%2" a piece of the text read (bytes that are no UTF-8 as \xHH), "%3" of
                            // it kept
    // The texts of a row that its window shows, by their column's name in
    // the file, as that window calls them; a column not here goes by its name.
    std::map<QString, QString> textColumns;
    QString amount;
    QString limit;
    // The tool tips of the buttons, the same in both languages.
    QString archiveTip;
    QString restoreTip;
    QString compactTip;
    QString repairTip;
};

// The texts of edition language 1 (Polish) or 2 (English).
const DevededuTexts& DevededuTextsFor(int editionLanguage);

// A table of the data file in the user's words: entries, planned entries,
// transfers, accounts... The tables of the kept totals are `keptTotals`; the
// program's other own tables (settings, texts, name days, wizard sets,
// version, questions) are one `together`: `programTables`; alone, each has
// its own words (`programTable` one the program does not know).
const QString& TableInUserWords(const DevededuTexts& texts, const QString& table, bool together = true);
// A table alone as a list or a line names it: in its own words, followed by
// its name in the file where those words are shared with other tables (the
// kept totals, a table the program does not know).
QString TableInList(const DevededuTexts& texts, const QString& table);
// Whether the table is one of the program's own.
bool IsProgramTable(const QString& table);

}  // namespace brivna
