// The settings row loaded into SetupCopy.
#include "core/state/Setup.h"
#include "core/state/SharedState.h"
#include "core/ui/Forms.h"
#include "tests/support/TestDataFile.h"

#include <gtest/gtest.h>

namespace brivna {
namespace {

class SetupRowTest : public test::DataFileTest {
protected:
    qint64 rows() { return db().scalar("SELECT COUNT(*) FROM setup").toLongLong(); }
};

TEST_F(SetupRowTest, AnEmptyTableGetsOneRowWithTheDefaultsAndNeverASecondOne)
{
    // The first call adds the row and the second must find it, so the count stays at 1.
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
    ASSERT_TRUE(
        db().execute("INSERT INTO setup (tloaktywne,napisyaktywne,przyciskiaktywne,etykietyaktywne,"
                     "napisyetykietaktywne,listajeden,listadwa,tlonieaktywne) "
                     "VALUES ('1','2','3','4','5','6','7','8')"));
    // The row leaves this colour null, so the value set here has to survive the load.
    SetupCopy.napisynieaktywne = QStringLiteral("kept");
    // A null chart mode acts differently from a null colour: the 3 set here must turn into 0.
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
    // Renaming makes reads of setup fail but keeps the table at hand, so the test can still count
    // its rows and show that the failed load added none.
    ASSERT_TRUE(db().execute("ALTER TABLE setup RENAME TO setup_elsewhere"));
    LoadSetup();
    // The colours come from the defaults in memory, as no row could supply them.
    EXPECT_EQ(SetupCopy.colours(), DefaultColourProfile());
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM setup_elsewhere").toLongLong(), 0);
}

}  // namespace
}  // namespace brivna
