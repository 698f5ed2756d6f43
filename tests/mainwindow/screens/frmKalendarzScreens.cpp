// Renders the calendar with planned items on several days of the current
// month, in the default colours and in the profile of system colours.
#include "core/state/ColourProfiles.h"
#include "core/state/SharedState.h"
#include "mainwindow/frmKalendarz.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestDataFile.h"

#include <gtest/gtest.h>

namespace brivna {
namespace {

// Fills one month with planned entries and transfers, then renders a fresh calendar window for
// each of two colour profiles. The day is pinned before the dates are worked out and before a
// window opens, so the month and the marked day stay the same on whatever day the test runs. The
// suite is repeated for the values of test::Editions().
class KalendarzScreens : public test::EditionScreensTest {};

TEST_P(KalendarzScreens, CurrentMonthWithPlannedItems)
{
    const qint64 wallet = addAccount(QStringLiteral("Wallet"), 1);
    const qint64 bank = addAccount(QStringLiteral("Bank"), 2);
    const QDate today(2024, 5, 17);
    test::PinToday(today);
    // Offsets count from the 1st: addDays(4) is 5 May, and addDays(length - 1) is 31 May.
    const QDate first(today.year(), today.month(), 1);
    const int length = first.daysInMonth();
    addEntry("zaplanowane", first, 1, 4850, bank);
    addEntry("zaplanowane", first.addDays(4), 2, 129.99, wallet);
    addEntry("zaplanowane", first.addDays(4), 2, 45.5, wallet);
    addTransfer("zaplanowanewewnetrzne", first.addDays(4), 300, bank, wallet);
    addEntry("zaplanowane", first.addDays(9), 2, 1250, bank);
    addEntry("zaplanowane", first.addDays(14), 1, 120, wallet);
    addEntry("zaplanowane", first.addDays(14), 2, 18.4, wallet);
    addTransfer("zaplanowanewewnetrzne", first.addDays(19), 1000, bank, wallet);
    // Twelve entries, with amounts from 10 to 21, crowd a single day, 22 May.
    for (int i = 0; i < 12; ++i)
        addEntry("zaplanowane", first.addDays(21), 2, 10 + i, wallet);
    addEntry("zaplanowane", first.addDays(length - 1), 2, 123456.78, bank);

    const std::pair<ColourProfile, const char*> looks[] = {
        {DefaultColourProfile(), "frmKalendarz"},
        {ReadyColourProfile(0), "frmKalendarz_system"},  // today's stripe colour is the background here
    };
    for (const auto& [colours, name] : looks) {
        // The profile is set before the window exists, since activation paints with the shared
        // colours.
        SetupCopy.colours() = colours;
        frmKalendarz window;
        window.Form_Activate();
        test::ExpectWholeScreen(&window, QString::fromLatin1(name));
    }
}

INSTANTIATE_TEST_SUITE_P(Editions, KalendarzScreens, test::Editions(), test::EditionName);

}  // namespace
}  // namespace brivna
