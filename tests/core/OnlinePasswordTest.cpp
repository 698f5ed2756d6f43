// Where the help desk's password is kept: the desktop's secret store when it
// answers, the settings row otherwise, and the move from the row into the
// store, through the store's seam (no desktop store answers in the tests).
#include "core/state/OnlinePassword.h"
#include "core/state/Setup.h"
#include "core/state/SetupQueries.h"
#include "core/state/SharedState.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/TestDataFile.h"

#include <gtest/gtest.h>

namespace brivna::test {
namespace {

// Fixture whose tests start from a data file holding the default setup row, with the fake store
// standing in as the desktop's secret store. Tests steer it through answers and takesWrites.
class OnlinePasswordTest : public DataFileTest {
protected:
    void SetUp() override
    {
        DataFileTest::SetUp();
        ASSERT_TRUE(InsertDefaultSetupRow(db()));
    }
    // Writes the password straight into the row, past the store, which is the starting state the
    // move begins from.
    void setRow(const QString& userId, const QString& password)
    {
        ASSERT_TRUE(SaveOnlineAccount(db(), userId, password));
    }
    QString rowPassword() { return db().scalar("SELECT hasloaktywacyjne FROM setup").toString(); }
    QString rowUserId() { return db().scalar("SELECT userid FROM setup").toString(); }
    // The trigger aborts every UPDATE of setup but leaves SELECT alone, so the row can still be
    // read back after a refused write.
    void failSetupWrites()
    {
        ASSERT_TRUE(db().executeScript(QStringLiteral(
            "CREATE TRIGGER setup_read_only BEFORE UPDATE ON setup BEGIN SELECT RAISE(ABORT, 'read-only'); END;")));
    }
    // A missing entry gives a null string, which compares equal to an empty one. To tell removal
    // from an empty entry, look at store.entries itself.
    QString stored() const
    {
        const auto it = store.entries.find(OnlinePasswordKey);
        return it == store.entries.end() ? QString() : it->second;
    }

    // Must be declared before installed, which refers to it: members are destroyed in reverse
    // order, so the store outlives its installation.
    FakeSecretStore store;
    ScopedSecretStore installed{store};
};

TEST_F(OnlinePasswordTest, APasswordInTheRowMovesIntoAnAnsweringStoreAtStart)
{
    setRow(QStringLiteral("abc123"), QStringLiteral("Tajne'1"));
    LoadSetup();
    EXPECT_EQ(SetupCopy.UserId, QStringLiteral("abc123"));
    EXPECT_EQ(SetupCopy.OnlinePassword, QStringLiteral("Tajne'1"));
    EXPECT_EQ(stored(), QStringLiteral("Tajne'1"));
    EXPECT_EQ(rowPassword(), QString());

    // The next start reads it from the store.
    SetupCopy = SetupRecord{};
    // The record was reset first, so a text left over from the first load cannot satisfy the check
    // below.
    LoadSetup();
    EXPECT_EQ(SetupCopy.OnlinePassword, QStringLiteral("Tajne'1"));
}

TEST_F(OnlinePasswordTest, WithoutAStoreThePasswordStaysInTheRow)
{
    store.answers = false;
    setRow(QStringLiteral("abc123"), QStringLiteral("Tajne1"));
    LoadSetup();
    EXPECT_EQ(SetupCopy.OnlinePassword, QStringLiteral("Tajne1"));
    EXPECT_EQ(rowPassword(), QStringLiteral("Tajne1"));
    EXPECT_EQ(TakeOnlinePassword(db(), rowPassword()).place, PasswordPlace::SettingsRow);

    // A store that answers but keeps nothing leaves it there too.
    store.answers = true;
    // The row may be emptied only once the store has really kept the password; otherwise the one
    // copy would be lost.
    store.takesWrites = false;
    const OnlinePassword password = TakeOnlinePassword(db(), rowPassword());
    EXPECT_EQ(password.text, QStringLiteral("Tajne1"));
    EXPECT_EQ(password.place, PasswordPlace::SettingsRow);
    EXPECT_EQ(rowPassword(), QStringLiteral("Tajne1"));
}

TEST_F(OnlinePasswordTest, ARowThatCannotBeEmptiedKeepsThePasswordWhereItIs)
{
    setRow(QStringLiteral("abc123"), QStringLiteral("Tajne1"));
    // Called after setRow, so the password is already in the row when updates start to fail.
    failSetupWrites();
    const OnlinePassword password = TakeOnlinePassword(db(), QStringLiteral("Tajne1"));
    EXPECT_EQ(password.text, QStringLiteral("Tajne1"));
    // The store accepts writes here, yet the row still holds the password, so the row is reported
    // as its place.
    EXPECT_EQ(password.place, PasswordPlace::SettingsRow);
    EXPECT_EQ(rowPassword(), QStringLiteral("Tajne1"));
}

TEST_F(OnlinePasswordTest, WithoutAnAccountTheStoreIsNotAskedAtStart)
{
    LoadSetup();
    // Both counters must be zero: the default row names no account, so start has no reason to
    // touch the store.
    EXPECT_EQ(store.reads + store.writes, 0);
    EXPECT_TRUE(SetupCopy.OnlinePassword.isEmpty());
}

TEST_F(OnlinePasswordTest, SavingPutsThePasswordWhereItCanBeKept)
{
    EXPECT_EQ(SaveOnlineAccountWithPassword(db(), QStringLiteral("abc123"), QStringLiteral("Nowe1")),
              PasswordPlace::SecretStore);
    EXPECT_EQ(rowUserId(), QStringLiteral("abc123"));
    EXPECT_EQ(rowPassword(), QString());
    EXPECT_EQ(stored(), QStringLiteral("Nowe1"));

    // An empty password removes the store's entry.
    EXPECT_EQ(SaveOnlineAccountWithPassword(db(), QStringLiteral("abc123"), QString()), PasswordPlace::SecretStore);
    // Checks the map, since stored() could not tell an empty entry from none.
    EXPECT_TRUE(store.entries.empty());

    store.answers = false;
    EXPECT_EQ(SaveOnlineAccountWithPassword(db(), QStringLiteral("xyz789"), QStringLiteral("Inne2")),
              PasswordPlace::SettingsRow);
    EXPECT_EQ(rowUserId(), QStringLiteral("xyz789"));
    EXPECT_EQ(rowPassword(), QStringLiteral("Inne2"));
}

TEST_F(OnlinePasswordTest, ARowThatCannotBeWrittenLeavesTheAccountAndTheStoreAsTheyWere)
{
    setRow(QStringLiteral("abc123"), QString());
    store.entries[OnlinePasswordKey] = QStringLiteral("Stare1");
    failSetupWrites();
    // No place is returned when the row cannot be written, and the store keeps Stare1: user id and
    // password change together or not at all.
    EXPECT_EQ(SaveOnlineAccountWithPassword(db(), QStringLiteral("xyz789"), QStringLiteral("Nowe1")), std::nullopt);
    EXPECT_EQ(rowUserId(), QStringLiteral("abc123"));
    EXPECT_EQ(stored(), QStringLiteral("Stare1"));

    // Without a store the password itself would go to the row, so the same trigger stops this save
    // too.
    store.answers = false;
    EXPECT_EQ(SaveOnlineAccountWithPassword(db(), QStringLiteral("xyz789"), QStringLiteral("Nowe1")), std::nullopt);
    EXPECT_EQ(rowPassword(), QString());
}

}  // namespace
}  // namespace brivna::test
