// The main window's band: weekday, day of the year and the day's names.
#include "core/state/SharedState.h"
#include "mainwindow/NameDays.h"
#include "tests/support/TestDataFile.h"

#include <gtest/gtest.h>

namespace brivna {
namespace {

class NameDaysTest : public test::DataFileTest {
protected:
    void TearDown() override
    {
        // The edition and the setup copy are shared by the whole test program. The setup copy also
        // holds the names shown last, so resetting it keeps them out of other tests.
        Env.EditionLanguage = 2;
        SetupCopy = {};
        DataFileTest::TearDown();
    }
    // The C locale gives English weekday names, also in the Polish edition's captions below.
    test::ScopedLocale locale{QLocale::c()};
};

TEST_F(NameDaysTest, WeekdayDayOfTheYearAndInThePolishEditionTheNames)
{
    ASSERT_TRUE(db().execute("DELETE FROM imieniny"));
    ASSERT_TRUE(db().execute("INSERT INTO imieniny (dzien, miesiac, imiona) VALUES (31, 12, 'Sylwester, Melania')"));
    struct Case {
        QDate day;
        int edition;
        const char* caption;
    };
    // The ordinal ending depends on the last two digits: 11, 12, 13 and 111 take "th", while 21
    // takes "st" and 122 "nd". 2024 is a leap year, hence day 366. The order matters, since the
    // final case reuses the names stored by the one before it.
    const Case cases[] = {
        {QDate(2024, 1, 1), 2, "Monday, 1st day of the year"},
        {QDate(2024, 1, 2), 2, "Tuesday, 2nd day of the year"},
        {QDate(2024, 1, 3), 2, "Wednesday, 3rd day of the year"},
        {QDate(2024, 1, 4), 2, "Thursday, 4th day of the year"},
        {QDate(2024, 1, 11), 2, "Thursday, 11th day of the year"},
        {QDate(2024, 1, 12), 2, "Friday, 12th day of the year"},
        {QDate(2024, 1, 13), 2, "Saturday, 13th day of the year"},
        {QDate(2024, 1, 21), 2, "Sunday, 21st day of the year"},
        {QDate(2024, 4, 20), 2, "Saturday, 111th day of the year"},
        {QDate(2024, 5, 1), 2, "Wednesday, 122nd day of the year"},
        {QDate(2024, 12, 13), 2, "Friday, 348th day of the year"},
        {QDate(2024, 12, 31), 2, "Tuesday, 366th day of the year"},
        {QDate(2024, 12, 31), 1, "Tuesday, 366 dzień roku. Imieniny: Sylwester, Melania"},
        // No row for the day: the names shown last stay, as the field keeps them.
        {QDate(2025, 3, 1), 1, "Saturday, 60 dzień roku. Imieniny: Sylwester, Melania"},
    };
    for (const Case& c : cases) {
        Env.EditionLanguage = c.edition;
        EXPECT_EQ(NameDaysCaption(c.day), QString::fromUtf8(c.caption)) << c.day.toString().toStdString();
    }
    // With the remembered names cleared and no row for 1 March, the caption ends after the label.
    SetupCopy.NameDays.clear();
    EXPECT_EQ(NameDaysCaption(QDate(2025, 3, 1)), QStringLiteral("Saturday, 60 dzień roku. Imieniny: "));
}

}  // namespace
}  // namespace brivna
