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

// The screen test: below 800 pixels the refusal message, and the main window
// maximised on exactly 800.
enum class ScreenFit { TooNarrow, Maximised, Normal };
ScreenFit CheckScreenWidth(int widthPixels);

}  // namespace brivna
