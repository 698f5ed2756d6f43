// The calculators and the date dialogs as the English edition shows them.
#include "Screenshot.h"
#include "SharedState.h"
#include "TestDataFile.h"
#include "frmKalkulator.h"
#include "frmKalkulatorCaly.h"
#include "frmZakresDat.h"
#include "frmZmianaDaty.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace brivna;

namespace {

class CalculatorAndDateScreens : public brivna::test::DataFileTest {
protected:
    void save(QWidget* window, const char* name)
    {
        const QString path = brivna::test::SaveScreenshot(window, QString::fromLatin1(name));
        EXPECT_TRUE(QFileInfo::exists(path)) << name;
    }
};

}  // namespace

TEST_F(CalculatorAndDateScreens, Calculators)
{
    brivna::test::ScopedLocale locale(QLocale(QLocale::English, QLocale::UnitedStates));
    Calculator.Value = QStringLiteral("1234.50");
    frmKalkulator popUp;
    save(&popUp, "frmKalkulator");
    Calculator.Value = QStringLiteral("0.00");
    frmKalkulatorCaly standAlone;
    save(&standAlone, "frmKalkulatorCaly");
}

TEST_F(CalculatorAndDateScreens, DateDialogs)
{
    brivna::test::ScopedLocale locale(QLocale(QLocale::English, QLocale::UnitedStates));
    DateRangeFrom = QDate(2024, 3, 1);
    DateRangeTo = QDate(2024, 3, 31);
    WorkingDate = QDate(2024, 5, 15);
    frmZakresDat range;
    save(&range, "frmZakresDat");
    frmZmianaDaty working;
    save(&working, "frmZmianaDaty");
}
