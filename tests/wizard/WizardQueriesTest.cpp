// The wizard's statements over a fresh data file.

#include "core/data/CoreQueries.h"
#include "tests/wizard/WizardFixture.h"
#include "wizard/WizardQueries.h"

#include <gtest/gtest.h>

namespace brivna::test {
namespace {

using WizardQueriesTest = WizardTest;

// A name counts only when the whole of it, apart from outer blanks and letter case, is a known
// word. Anything else gives nullopt instead of a default column, so a caller has to deal with an
// unknown name.
TEST(SetNameColumn, OnlyTheKnownColumnsAreNamed)
{
    EXPECT_EQ(SetNameColumnNamed(QStringLiteral("polski")), SetNameColumn::Polish);
    EXPECT_EQ(SetNameColumnNamed(QStringLiteral(" Angielski ")), SetNameColumn::English);
    for (const char* other : {"", "nazwa", "opis", "polski;", "angielski FROM x --", "polski\n"}) {
        // Of the list above only "polski\n" is skipped here, because trimmed() also strips a
        // newline. "polski;" stays in the test, a semicolon being no blank.
        if (QString::fromLatin1(other).trimmed() == QStringLiteral("polski"))
            continue;  // blanks around a known name are only blanks
        EXPECT_EQ(SetNameColumnNamed(QString::fromLatin1(other)), std::nullopt) << other;
    }
}

TEST_F(WizardQueriesTest, ASetIsReadByCodeInEitherLanguage)
{
    const auto english = QueryCategorySet(db(), 1, SetNameColumn::English);
    const auto polish = QueryCategorySet(db(), 1, SetNameColumn::Polish);
    ASSERT_EQ(qint64(english.size()), setSize(1));
    ASSERT_EQ(polish.size(), english.size());
    // Strictly less means two things at once: the rows come sorted by code, and no code occurs
    // twice in the set.
    for (std::size_t i = 1; i < english.size(); ++i)
        EXPECT_LT(english[i - 1].code, english[i].code);
    EXPECT_EQ(english[0].code, QStringLiteral("a"));
    EXPECT_EQ(english[0].parentCode, QStringLiteral("-"));
    EXPECT_EQ(english[0].name, QStringLiteral("Housing"));
    EXPECT_EQ(polish[0].name, QStringLiteral("Mieszkanie"));
    // A set number without rows gives an empty list.
    EXPECT_TRUE(QueryCategorySet(db(), 6, SetNameColumn::English).empty());
}

TEST_F(WizardQueriesTest, TheMarkIsOneRowAndTheDiscardTakesItWithTheRows)
{
    EXPECT_FALSE(IsWizardUnderWay(db()));
    ASSERT_TRUE(MarkWizardUnderWay(db(), QDate(2024, 5, 17)));
    // Marking again with another date succeeds and still leaves one row, as the count below shows.
    ASSERT_TRUE(MarkWizardUnderWay(db(), QDate(2024, 5, 18)));
    EXPECT_EQ(count(QStringLiteral("kreatorwtoku")), 1);
    EXPECT_TRUE(IsWizardUnderWay(db()));
    addAccount(QStringLiteral("Cash"), 1);
    addCounterparty(QStringLiteral("Shop"));
    ASSERT_TRUE(DiscardAbandonedWizardRows(db()));
    EXPECT_FALSE(IsWizardUnderWay(db()));
    // Neither count can be negative, so a sum of 0 means that both tables are empty.
    EXPECT_EQ(count(QStringLiteral("konta")) + count(QStringLiteral("kontrahent")), 0);
}

// The finish cannot run inside a change of another's, which could still be undone.
TEST_F(WizardQueriesTest, TheFinishIsAChangeOfItsOwn)
{
    // The mark is made before BEGIN, so the ROLLBACK below does not take it away; the last check
    // of this test therefore shows that the successful finish removed it.
    ASSERT_TRUE(MarkWizardUnderWay(db(), QDate(2024, 5, 17)));
    ASSERT_TRUE(db().executeScript("BEGIN"));
    EXPECT_FALSE(FinishWizard(db(), 1, SetNameColumn::English, ReadyColourProfile(2)));
    ASSERT_TRUE(db().executeScript("ROLLBACK"));
    // Zero rows after the rollback show that the refused finish committed nothing on its own.
    EXPECT_EQ(count(QStringLiteral("kategorie")), 0);
    EXPECT_EQ(count(QStringLiteral("setup")), 0);

    ASSERT_TRUE(FinishWizard(db(), 1, SetNameColumn::Polish, ReadyColourProfile(2)));
    EXPECT_EQ(count(QStringLiteral("kategorie")), setSize(1));
    // Code 'a' is Housing or Mieszkanie depending on the column, so the stored name proves that
    // the chosen language reached the table.
    EXPECT_EQ(db().scalar("SELECT nazwa FROM kategorie WHERE identyfikator='a'").toString(),
              QStringLiteral("Mieszkanie"));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM kategorie WHERE rodzaj<>2").toLongLong(), 0);
    EXPECT_EQ(storedColours(), ReadyColourProfile(2));
    EXPECT_FALSE(IsWizardUnderWay(db()));
}

}  // namespace
}  // namespace brivna::test
