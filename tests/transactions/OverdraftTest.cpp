// When the overdraft question is due, by account kind, at exactly what is
// available and one cent over.

#include "tests/support/TestDataFile.h"
#include "transactions/Overdraft.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace brivna::test {
namespace {

struct OverdraftCase {
    int kind;
    double balance;
    double limit;
    double amount;
    bool overdrawn;
};

TEST(Overdraft, ByKindAtTheBoundAndOneCentOver)
{
    const OverdraftCase cases[] = {
        // Cash and deposits: the balance alone, whatever the limit.
        {1, 100, 0, 100, false},
        {1, 100, 0, 100.01, true},
        {1, 100, 500, 100.01, true},
        {4, 100, 0, 100, false},
        {4, 100, 0, 100.01, true},
        // Bank accounts and credit cards: balance and limit; a limit of 0 is no allowance.
        {2, 100, 50, 150, false},
        {2, 100, 50, 150.01, true},
        {2, 100, 0, 100.01, true},
        {3, -20, 100, 80, false},
        {3, -20, 100, 80.01, true},
        // Loans and other accounts: only with a limit.
        {5, 0, 0, 1e9, false},
        {6, -500, 0, 1e9, false},
        {5, 100, 50, 150, false},
        {5, 100, 50, 150.01, true},
        {6, 100, 50, 150.01, true},
        // Any other kind: never.
        {0, 0, 0, 1000, false},
        {7, 0, 0, 1000, false},
        // Large sums keep their cents.
        {1, 1234567.89, 0, 1234567.89, false},
        {1, 1234567.89, 0, 1234567.90, true},
        {2, 9999999.99, 0.01, 10000000.00, false},
        // Sums that binary fractions round badly: 0.1 + 0.2 is exactly 0.30 here.
        {2, 0.1, 0.2, 0.3, false},
        // Whole cents at the cent's edge, where 0.28 and 0.29 lie off their binary neighbours.
        {1, 0.28, 0, 0.29, true},
        {1, 0.28, 0, 0.28, false},
        {2, 0.28, 0, 0.29, true},
        {2, 0.14, 0.14, 0.28, false},
        {2, 0.14, 0.14, 0.29, true},
    };
    for (const OverdraftCase& c : cases) {
        EXPECT_EQ(IsOverdrawn(c.kind, c.amount, c.balance, c.limit), c.overdrawn)
            << "kind " << c.kind << ", balance " << c.balance << ", limit " << c.limit << ", amount " << c.amount;
    }
}

TEST(Overdraft, QuestionShowsLimitAndShortfallInTheLocalesCurrency)
{
    ScopedLocale locale(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString question =
        OverdraftQuestion({"A", "B", "C", "D", "E"}, QStringLiteral(", "), QStringLiteral("Bank"), 50, 100, 170.25);
    EXPECT_EQ(question, QStringLiteral("A 'Bank'\r\nB $50.00 C\r\nD $20.25, \r\nE"));
}

}  // namespace
}  // namespace brivna::test
