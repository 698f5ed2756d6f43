// The settings row loaded into SetupCopy, and today's name-day caption.
#include "core/ui/Forms.h"
#include "core/ui/Setup.h"
#include "core/state/SharedState.h"
#include "tests/support/TestDataFile.h"

#include <QLabel>
#include <QMainWindow>

#include <gtest/gtest.h>

namespace brivna {
namespace {

class SetupRowTest : public test::DataFileTest {
protected:
    qint64 rows() { return db().scalar("SELECT COUNT(*) FROM setup").toLongLong(); }
};

TEST_F(SetupRowTest, AnEmptyTableGetsOneRowWithTheDefaultsAndNeverASecondOne)
{
    LoadSetup();
    LoadSetup();
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(db().scalar("SELECT autostarttikkel FROM setup").toInt(), 1);
    EXPECT_EQ(db().scalar("SELECT listadwa FROM setup").toString(), QStringLiteral("10812380"));
    EXPECT_EQ(SetupCopy.colours(), DefaultColourProfile());
    EXPECT_TRUE(SetupCopy.ProgramPassword.isEmpty());
}

TEST_F(SetupRowTest, ARowWithOnlyColoursIsReadAsItIsAndANullColourLeavesTheFieldAlone)
{
    ASSERT_TRUE(db().execute("INSERT INTO setup (tloaktywne,napisyaktywne,przyciskiaktywne,etykietyaktywne,"
                             "napisyetykietaktywne,listajeden,listadwa,tlonieaktywne) "
                             "VALUES ('1','2','3','4','5','6','7','8')"));
    SetupCopy.napisynieaktywne = QStringLiteral("kept");
    SetupCopy.ChartMode = 3;
    LoadSetup();
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(SetupCopy.tloaktywne, QStringLiteral("1"));
    EXPECT_EQ(SetupCopy.tlonieaktywne, QStringLiteral("8"));
    EXPECT_EQ(SetupCopy.napisynieaktywne, QStringLiteral("kept"));
    EXPECT_TRUE(SetupCopy.ProgramPassword.isEmpty());  // haslo is null: no password is asked
    EXPECT_TRUE(SetupCopy.Notepad.isEmpty());
    EXPECT_EQ(SetupCopy.ChartMode, 0);
}

TEST_F(SetupRowTest, ATableThatCannotBeReadGivesTheDefaultColoursAndNoRow)
{
    ASSERT_TRUE(db().execute("ALTER TABLE setup RENAME TO setup_elsewhere"));
    LoadSetup();
    EXPECT_EQ(SetupCopy.colours(), DefaultColourProfile());
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM setup_elsewhere").toLongLong(), 0);
}

// A stand-in main window with the name-day label.
class NameDaysTest : public test::DataFileTest {
protected:
    void SetUp() override
    {
        DataFileTest::SetUp();
        RegisterForm(QStringLiteral("frmMain"), [] {
            auto* window = new QMainWindow;
            (new QLabel(window))->setObjectName(QStringLiteral("lblImieniny"));
            return window;
        });
    }
    QString caption() { return Form(QStringLiteral("frmMain"))->findChild<QLabel*>(QStringLiteral("lblImieniny"))->text(); }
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
    const Case cases[] = {
        {QDate(2024, 1, 1), 2, "Monday, 1 day of the year"},
        {QDate(2024, 12, 31), 2, "Tuesday, 366 day of the year"},
        {QDate(2024, 12, 31), 1, "Tuesday, 366 dzień roku. Imieniny: Sylwester, Melania"},
        // No row for the day: the names shown last stay, as the field keeps them.
        {QDate(2025, 3, 1), 1, "Saturday, 60 dzień roku. Imieniny: Sylwester, Melania"},
    };
    for (const Case& c : cases) {
        EditionLanguage = c.edition;
        ShowNameDays(c.day);
        EXPECT_EQ(caption(), QString::fromUtf8(c.caption)) << c.day.toString().toStdString();
    }
    SetupCopy.NameDays.clear();
    ShowNameDays(QDate(2025, 3, 1));
    EXPECT_EQ(caption(), QStringLiteral("Saturday, 60 dzień roku. Imieniny: "));
}

}  // namespace
}  // namespace brivna
