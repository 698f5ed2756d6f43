// The settings row's saves: bound values stored as given, and a save that
// reaches no row reported as failed.
#include "settings/SettingsQueries.h"
#include "tests/settings/SettingsFixture.h"

#include <gtest/gtest.h>

namespace brivna::test {
namespace {

// Saves to the single settings row and reads it back, in the normal case and in two failing ones.
// The failures come from a trigger that aborts each update and from a table without a row.
class SettingsQueriesTest : public SettingsTest {};

TEST_F(SettingsQueriesTest, UserSettingsRoundTrip)
{
    // The accents, the apostrophe and the $ signs would show a value that was pasted into the SQL
    // text or converted on its way.
    const UserSettingsRow row{QStringLiteral("Zoë"),         QStringLiteral("O'Brien"),
                              QStringLiteral("00-950 Łódź"), QStringLiteral("ul. Długa 1"),
                              QStringLiteral("12"),          QStringLiteral("10201026"),
                              QStringLiteral("1234567890"),  QStringLiteral("pbkdf2-sha256$1$c2FsdA==$a2V5")};
    ASSERT_TRUE(SaveUserSettings(db(), row));
    EXPECT_EQ(QueryUserSettings(db()), row);
}

TEST_F(SettingsQueriesTest, EverySaveFailsWithoutARowOrWhenTheRowCannotBeWritten)
{
    const auto saveAll = [this] {
        // An UPDATE that matches no row is not an SQL error, so a save has to notice that case by
        // itself.
        return std::vector<bool>{SaveUserSettings(db(), {}), SaveColourProfile(db(), DefaultColourProfile()),
                                 SaveAutoStartFlags(db(), true, false)};
    };
    failSetupWrites();
    EXPECT_EQ(saveAll(), std::vector<bool>(3, false));
    // The trigger goes first, so that the missing row is the only reason left for the second
    // failure.
    ASSERT_TRUE(db().execute("DROP TRIGGER setup_read_only"));
    ASSERT_TRUE(db().execute("DELETE FROM setup"));
    EXPECT_EQ(saveAll(), std::vector<bool>(3, false));
    EXPECT_EQ(QueryUserSettings(db()), std::nullopt);
}

TEST_F(SettingsQueriesTest, AutoStartFlagsAreStoredAsNumbers)
{
    // The two flags differ, so values stored in each other's column would show.
    ASSERT_TRUE(SaveAutoStartFlags(db(), false, true));
    EXPECT_EQ(setupRow().value(QStringLiteral("autostart")), QVariant(0));
    EXPECT_EQ(setupRow().value(QStringLiteral("autostarttikkel")), QVariant(1));
}

}  // namespace
}  // namespace brivna::test
