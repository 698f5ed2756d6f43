#pragma once
// The repair's report: what it found and did, part by part in the order the
// user reads it, built from what the repair's steps found (RepairOutcome)
// and nothing else. One writer turns it into both the summary the user is
// shown and the log written beside the data file: the log holds every line
// of every part, the summary each part as its shape says, and where the
// summary shows only the first few items of a part it says how many more
// the log lists.

#include "archive/DevededuTexts.h"
#include "archive/PlaceholderQueries.h"
#include "archive/ProgramRules.h"
#include "archive/Repair.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <vector>

namespace brivna {

class Database;
struct DataFileVerdict;
struct UnusableAmounts;

// One item of a part: a row, a kept total, a placeholder.
struct ReportItem {
    QStringList lines;  // its lines in the log (and in a summary that lists it)
    QString name;       // what a summary that names the items calls it
};

// The items of a part about one table, under its name; a part of one group
// about no table in particular has a group without a title.
struct ReportGroup {
    QString title;
    std::vector<ReportItem> items;
};

struct ReportPart {
    // How the summary shows the part; the log always shows it whole.
    enum class Shown {
        Whole,         // every line
        Heading,       // its heading alone (which says what it counts)
        FirstItems,    // the first ten items, and how many more the log lists
        Names,         // a line for each group: the first ten items' names
        Counts,        // a line for each group: its title and how many items
        InLogOnly,     // nothing
        InSummaryOnly  // every line, and the log leaves the part out
    };
    Shown shown = Shown::Whole;
    QString heading;  // none where empty
    std::vector<ReportGroup> groups;

    bool hasItems() const;
};

using RepairReport = std::vector<ReportPart>;

// How many items of a part the summary shows at most; the log holds them all.
constexpr qsizetype ShownInSummary = 10;

// The summary's lines of `report`; `cut` is set where a part is shown in part.
QStringList ReportSummary(const RepairReport& report, const DevededuTexts& texts, bool* cut);
// Whether a part of `report` has items the summary does not list, showing
// the part by its heading or counts alone or leaving it to the log: the
// log is then where the user reads them.
bool HasItemsOnlyTheLogLists(const RepairReport& report);
// The log's lines of `report`: every part but those the summary alone shows,
// each after an empty line.
QStringList ReportLog(const RepairReport& report);

// The report built from what the repair's steps found, and the words the
// refusals of the data file's verdict share with it.

// What the household calls the accounts, categories and counterparties that
// the summary and the log speak of: the names the repaired file gives them
// (a placeholder's being the one it is shown under until renamed).
struct KnownNames {
    std::map<qint64, QString> accounts;
    std::map<CategoryKey, QString> categories;
    std::map<qint64, QString> counterparties;
};

// The kinds of data damage was found in, in the user's words, each once;
// the engine's lines that name no place (a closing "malformed") count only
// when none does.
QStringList DamagedKinds(const std::vector<DamageFinding>& findings, const DevededuTexts& texts);

// The amounts the program cannot use, a line for each row shown, and how
// many more there are.
QStringList UnusableLines(const UnusableAmounts& amounts, const DevededuTexts& texts);

// Why a file that failed the program's check may not take the data file's
// place, in the user's words (a restore refuses it; a repair never hands it over).
QString WhyRefused(const DataFileVerdict& verdict, const DevededuTexts& texts);

// The names the repaired file gives (none without a file).
KnownNames ReadKnownNames(Database* repaired);

// What a reference or a group of kept totals names, in the user's words:
// an account (by its number and name, as the summary's totals name it), a
// category of a kind, a counterparty (by its name); by its code or number
// alone only where the repaired file gives it no name.
QString NamedWords(const QString& table, const QVariantList& value, const KnownNames& names,
                   const DevededuTexts& texts);

// The parts of the report that say what damage the repair found: the
// header's faults, the kinds of data damage was found in (the summary's
// words) and what the engine found (the log's), and why the repair failed.
RepairReport DamageReport(const RepairOutcome& outcome, const DevededuTexts& texts);

// The repair's report: the damage found, then what became of the rows, the
// kept totals that differ, every doubtful, contradicted, undecided, rebuilt
// and lost row as the user sees it (read from the repaired file `repaired`,
// when there is one), the placeholders made and what the program's rules
// mended.
RepairReport BuildRepairReport(const RepairOutcome& outcome, Database* repaired, const KnownNames& names,
                               const DevededuTexts& texts);

// The repair's log: where it was made, the damaged file kept, and every line
// of the report.
QString RepairLog(const RepairReport& report, const RepairOutcome& outcome, const DevededuTexts& texts);

// The summary of a repair that completed, read from the repaired file at
// `repairedPath`: the report's summary and where the damaged file was kept.
// The summary speaks of kinds of data in the user's words; what the engine
// found and every row to check go to the log, which is written where the
// summary does not say it all: `writeLog` writes the log's text and gives
// the line that ends the summary.
QStringList CompletedRepairSummary(const RepairOutcome& outcome, const QString& repairedPath,
                                   const DevededuTexts& texts,
                                   const std::function<QString(const QString& log)>& writeLog);

// One line of the log for a break of the program's rules, in the words of
// `texts`.
QString RuleBreakText(const RuleBreak& rule, const DevededuTexts& texts);

// The first lines of the summary of a repair that completed: whether rows
// were lost, may have been or are to be checked, and how many of each kind
// could not be saved; `warn` where the user is to look.
struct RepairHeadline {
    QStringList lines;
    bool warn = false;
};
RepairHeadline HeadlineOf(const RepairOutcome& outcome, const DevededuTexts& texts);

}  // namespace brivna
