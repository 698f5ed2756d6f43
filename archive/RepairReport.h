#pragma once
// The repair's report: what it found and did, part by part in the order the
// user reads it. One writer turns it into both the summary the user is shown
// and the log written beside the data file: the log holds every line of every
// part, the summary each part as its shape says, and where the summary shows
// only the first few items of a part it says how many more the log lists.

#include "archive/DevededuTexts.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace brivna {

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

}  // namespace brivna
