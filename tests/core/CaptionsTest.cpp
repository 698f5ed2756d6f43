/*
 * Checks the functions that turn stored ids, codes and kinds into captions, and the helpers that
 * cut list keys apart. Several of them change more than they return: the account caption rewrites
 * the record passed in, and the category and counterparty lookups can clear the shared selection
 * in HandOver. The tests therefore compare that state after the call as well as the text.
 */
#include "core/state/Captions.h"
#include "core/state/SharedState.h"
#include "tests/support/TestDataFile.h"

#include <gtest/gtest.h>

using namespace brivna;
using brivna::test::DataFileTest;

class CaptionsTest : public DataFileTest {};

TEST_F(CaptionsTest, AccountKindNames)
{
    EXPECT_EQ(AccountKindName(1), QStringLiteral("Cash"));
    EXPECT_EQ(AccountKindName(6), QStringLiteral("Other"));
    // Kinds run from 1 to 6, so 0 and 7 are the nearest values outside on each side.
    EXPECT_EQ(AccountKindName(0), QStringLiteral("Unknown kind"));
    EXPECT_EQ(AccountKindName(7), QStringLiteral("Unknown kind"));
}

TEST_F(CaptionsTest, AccountCaptionStoresLimitOrClearsAMissingAccount)
{
    const qint64 id = addAccount(QStringLiteral("Main's"), 2, 0, 0, 1500.25);
    AccountRecord account{id, QStringLiteral("kept"), 2, 0, 42, QDate(2001, 2, 3)};
    EXPECT_EQ(GetAccountCaption(id, account), QStringLiteral("Main's (Bank accounts)"));
    // Only the fourth field changes, from 0 to the stored 1500.25; the record keeps "kept"
    // although the caption shows the name from the file.
    EXPECT_EQ(account, (AccountRecord{id, QStringLiteral("kept"), 2, 1500.25, 42, QDate(2001, 2, 3)}));

    AccountRecord gone{id + 100, QStringLiteral("x"), 3, 10, 20, QDate(2001, 2, 3)};
    EXPECT_EQ(GetAccountCaption(id + 100, gone), QStringLiteral("(no account chosen)"));
    // The kind and the date outlive the reset.
    EXPECT_EQ(gone, (AccountRecord{0, QString(), 3, 0, 0, QDate(2001, 2, 3)}));
}

TEST_F(CaptionsTest, CategoryPathNamesTheAncestors)
{
    addCategory(2, QStringLiteral("a"), QStringLiteral("Transport"));
    addCategory(2, QStringLiteral("ab"), QStringLiteral("Car"));
    addCategory(2, QStringLiteral("abc"), QStringLiteral("Fuel"));
    addCategory(2, QStringLiteral("abcd"), QStringLiteral("Diesel"));
    // The same code under another kind: a lookup by code alone could return Transport for Salary.
    addCategory(1, QStringLiteral("a"), QStringLiteral("Salary"));
    const std::pair<const char*, const char*> cases[] = {
        {"abcd", "Diesel (Transport / Car / Fuel)"},
        {"abc", "Fuel (Transport / Car)"},
        {"ab", "Car (Transport)"},
        {"a", "Transport "},
    };
    for (const auto& [code, path] : cases) {
        QString c = QString::fromLatin1(code);
        EXPECT_EQ(GetCategoryPath(c, 2).toStdString(), path);
        // The code is passed as a changeable string, and one that is found must come back
        // unaltered.
        EXPECT_EQ(c, QString::fromLatin1(code));
    }
    QString income = QStringLiteral("a");
    EXPECT_EQ(GetCategoryPath(income, 1), QStringLiteral("Salary "));
}

TEST_F(CaptionsTest, CategoryPathOfNoCategoryClearsTheSelection)
{
    addCategory(2, QStringLiteral("a"), QStringLiteral("Food"));
    // "ab" has an existing parent "a", but that must not count as a match.
    for (const char* code : {"-", "z", "ab"}) {
        // Set afresh in each pass, because the call under test clears it.
        HandOver.Picked.CurrentCategory = {QStringLiteral("a"), QStringLiteral("Food"), QStringLiteral("Root"), 2};
        QString c = QString::fromLatin1(code);
        const QString expected =
            c == QLatin1String("-") ? QStringLiteral("(top level)") : QStringLiteral("(no category chosen)");
        EXPECT_EQ(GetCategoryPath(c, 2), expected);
        EXPECT_TRUE(c.isEmpty());
        EXPECT_TRUE(HandOver.Picked.CurrentCategory.Code.isEmpty());
        EXPECT_TRUE(HandOver.Picked.CurrentCategory.Name.isEmpty());
        EXPECT_EQ(HandOver.Picked.CurrentCategory.Kind, 2);
    }
}

TEST_F(CaptionsTest, CounterpartyNames)
{
    const qint64 id = addCounterparty(QStringLiteral(" Shop "));
    EXPECT_EQ(GetCounterpartyShortName(id), QStringLiteral("Shop"));
    EXPECT_EQ(GetCounterpartyShortName(id + 1), QString());

    // Differs from the stored " Shop ", which shows that the name comes from the selection and not
    // from the file.
    HandOver.Picked.CurrentCounterparty = {id, QStringLiteral("Chosen")};
    EXPECT_EQ(GetSelectedCounterpartyName(id), QStringLiteral("Chosen"));
    EXPECT_EQ(GetSelectedCounterpartyName(0), QStringLiteral("(no counterparty chosen)"));
    EXPECT_EQ(HandOver.Picked.CurrentCounterparty, CounterpartyRecord{});
}

TEST(ListKeys, StripCharacters)
{
    EXPECT_EQ(StripFirstChar(QStringLiteral("a125")), QStringLiteral("125"));
    EXPECT_EQ(StripFirstChar(QString()), QString());
    EXPECT_EQ(StripLastChar(QStringLiteral("abc")), QStringLiteral("ab"));
    EXPECT_EQ(StripLastChar(QString()), QString());
    // 9000000000 does not fit in 32 bits, so the id has to be read as a 64-bit number.
    EXPECT_EQ(IdFromKey(QStringLiteral("a9000000000")), 9000000000LL);
}
