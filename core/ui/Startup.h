#pragma once
// The program's start: from its command line to its main window.

#include "core/platform/SingleInstance.h"

#include <QStringList>

#include <memory>

namespace brivna {

// What main() does after the start: run the event loop while the main window
// lives, or end at once with the exit code. The running copy's lock and
// channel live as long as the result.
struct StartupResult {
    bool runEventLoop = false;
    int exitCode = 0;
    std::unique_ptr<RunningInstance> instance;
};

// Exactly the one argument "a" starts the reminder mode: write the reminder
// file, start the reminder program and end, showing no window.
bool IsReminderMode(const QStringList& arguments);

// The start-up sequence; arguments are the command line after the program's
// name. In reminder mode it needs no display (a QCoreApplication will do).
StartupResult Main(const QStringList& arguments);

// Runs the first-run wizard when the data file holds no categories, accounts
// and counterparties, or when a run of the wizard was left half way; an
// abandoned wizard leaves no accounts and counterparties.
void RunFirstStartWizard();

// Takes back the accounts and counterparties that a wizard left before its
// end had saved; when that fails, says so (the rows stay in the file).
void DiscardAbandonedWizard();

// True when kategorie, konta and kontrahent all hold no rows. A count that
// cannot be read counts as "not empty".
bool IsDatabaseEmpty();

// The screen test: below 800 pixels the refusal message, and the main window
// maximised on exactly 800.
enum class ScreenFit { TooNarrow, Maximised, Normal };
ScreenFit CheckScreenWidth(int widthPixels);

}  // namespace brivna
