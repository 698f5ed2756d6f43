#pragma once
// The generated data files the benchmarks share, connected in turn as the
// program's data file.

#include "core/data/Database.h"
#include "core/state/SharedState.h"

#include <QApplication>

#include <tuple>
#include <utility>

namespace brivna::bench {

// Five years of done entries: 100 000 (with 10 000 transfers) or 1 000 000
// (with 100 000 transfers); the other rows are the same in both.
enum class DataSize { Entries100k, Entries1M };

// The processor time this process has spent so far, of all its threads,
// in seconds.
double ProcessorSeconds();

// Connects the file of the given size as the program's data file, through the
// start-up schema upgrade. A file is generated once a day and kept under
// build/bench/data for the later runs of that day; false (with a message on
// stderr) when that failed.
bool UseGeneratedDataFile(DataSize size);

// The names of the period kinds, for the benchmarks' labels.
inline constexpr const char* PeriodNames[] = {"all time", "day", "week", "month", "quarter", "year", "range"};

// The range the benchmarks ask for as the Range period: about three years, cut
// inside a month at both ends (from the 15th of today's month three years
// back to the 14th of this month).
inline std::pair<QDate, QDate> BenchRange()
{
    const QDate day = Today();
    return {QDate(day.year() - 3, day.month(), 15), QDate(day.year(), day.month(), 14)};
}

// The kinds of accounts whose lists the benchmarks open, by the share of the
// entries their accounts hold: the cards (48 %), the bank accounts (6 %),
// the deposits (none) and the loans, which hold about 1 % while a
// KindOfOnePercent lives.
enum AccountKindShare { Cards = 3, Banks = 2, Deposits = 4, Loans = 5 };
inline const char* KindShareName(int kind)
{
    switch (kind) {
    case Cards:
        return "cards 48%";
    case Banks:
        return "banks 6%";
    case Deposits:
        return "deposits 0%";
    case Loans:
        return "loans 1%";
    }
    return "";
}

// While it lives, the loans kind holds two more accounts (the store card and
// the online bank, about 1 % of the entries); undone when it goes, so the
// file stays as generated.
class KindOfOnePercent {
public:
    KindOfOnePercent() : moved_(*SharedDatabase())
    {
        SharedDatabase()->execute({"UPDATE konta SET rodzaj=? WHERE nazwa IN ('Store card', 'Online bank')", {Loans}});
    }

private:
    Transaction moved_;
};

// A browser loaded and shown, managing its items with the details panel open,
// on a period; the shared state is cleared before and after.
template <typename Window>
struct ManagingBrowser {
    explicit ManagingBrowser(PeriodKinds periodKind)
    {
        HandOver = FreshHandOver(Today());
        Flags = {};
        HandOver.Browser.BrowserMode = BrowserModes::Manage;
        HandOver.Browser.DetailsPanelOpen = 1;
        HandOver.Period.PeriodKind = periodKind;
        std::tie(HandOver.Period.DateRangeFrom, HandOver.Period.DateRangeTo) = BenchRange();
        window.Form_Load();
        window.show();
        QApplication::processEvents();
    }
    ~ManagingBrowser()
    {
        HandOver = FreshHandOver(Today());
        Flags = {};
    }
    Window window;
};

}  // namespace brivna::bench
