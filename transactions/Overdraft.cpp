/*
 * Decides whether an expense would overdraw an account and builds the question that asks about it.
 * Both functions are pure: they work from their arguments alone and keep no state.
 */
#include "transactions/Overdraft.h"

#include "core/data/Formats.h"

#include <cmath>

namespace brivna {

namespace {

// Rounds to the cent first, then to a whole number: 0.29 * 100 is 28.999999999999996 as a double,
// which a plain cast would cut to 28.
qint64 cents(double amount) { return std::llround(RoundToCent(amount) * 100); }

}  // namespace

bool IsOverdrawn(int accountKind, double amount, double balance, double limit)
{
    switch (accountKind) {
    case 1:
    case 4:
        return cents(amount) > cents(balance);
    case 2:
    case 3:
        // With a balance of 50 and a limit of 100, 150.00 passes (15000 > 15000 is false) and
        // 150.01 does not.
        return cents(amount) > cents(balance) + cents(limit);
    case 5:
    case 6:
        return cents(limit) != 0 && cents(amount) > cents(balance) + cents(limit);
    default:
        return false;
    }
}

QString OverdraftQuestion(const std::array<QString, 5>& texts, const QString& separator, const QString& accountName,
                          double limit, double balance, double amount)
{
    const QString lineBreak = QStringLiteral("\r\n");
    // The sum is negative when the amount exceeds limit and balance together, so the sign is
    // dropped: 100 + 50 - 180 is shown as 30.
    const double shortfall = std::fabs(limit + balance - amount);
    return texts[0] + QStringLiteral(" '") + accountName + u'\'' + lineBreak + texts[1] + u' '
           + FormatCurrencyValue(limit) + u' ' + texts[2] + lineBreak + texts[3] + u' ' + FormatCurrencyValue(shortfall)
           + separator + lineBreak + texts[4];
}

}  // namespace brivna
