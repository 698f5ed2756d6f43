// The calculators and the date dialogs as the English edition shows them,
// painted active with the default colour profile.
#include "core/dialogs/frmKalkulator.h"
#include "core/dialogs/frmKalkulatorCaly.h"
#include "core/dialogs/frmZakresDat.h"
#include "core/dialogs/frmZmianaDaty.h"
#include "core/state/SharedState.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestDataFile.h"

#include <gtest/gtest.h>

using namespace brivna;

namespace {

// The three steps every picture here goes through are shared by both tests: hand over the values,
// build the window, then call save().
class CalculatorAndDateScreens : public brivna::test::EditionScreensTest {
protected:
    template <typename Window>
    void save(Window* window, const char* name)
    {
        window->Form_Activate();
        brivna::test::ExpectWholeScreen(window, QString::fromLatin1(name));
    }

    // As a member it lasts as long as the test object, so it is in place before the test body
    // builds a window.
    brivna::test::ScopedLocale locale_{QLocale(QLocale::English, QLocale::UnitedStates)};
};

}  // namespace

TEST_P(CalculatorAndDateScreens, Calculators)
{
    // HandOver is shared state, so the value is set before the window is built. The second
    // calculator gets its own value, or it would start with the 1234.50 of the first.
    HandOver.Calculator.Value = QStringLiteral("1234.50");
    frmKalkulator popUp;
    save(&popUp, "frmKalkulator");
    HandOver.Calculator.Value = QStringLiteral("0.00");
    frmKalkulatorCaly standAlone;
    save(&standAlone, "frmKalkulatorCaly");
}

TEST_P(CalculatorAndDateScreens, DateDialogs)
{
    // All three dates are set before either dialog is built, so both pictures stay the same on
    // whatever day the tests run.
    HandOver.Period.DateRangeFrom = QDate(2024, 3, 1);
    HandOver.Period.DateRangeTo = QDate(2024, 3, 31);
    HandOver.Period.WorkingDate = QDate(2024, 5, 15);
    frmZakresDat range;
    save(&range, "frmZakresDat");
    frmZmianaDaty working;
    save(&working, "frmZmianaDaty");
}

INSTANTIATE_TEST_SUITE_P(Editions, CalculatorAndDateScreens, brivna::test::Editions(), brivna::test::EditionName);
