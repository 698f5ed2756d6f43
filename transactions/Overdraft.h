#pragma once
// The overdraft question both editors ask before money leaves an account:
// when it is asked, and its text.

#include <QString>

#include <array>

namespace brivna {

// Whether taking the amount from an account of the kind overdraws it. Cash
// (1) and deposits (4) may not go below zero; bank accounts (2) and credit
// cards (3) not below their allowed overdraft; loans (5) and other accounts
// (6) only when they have one (a limit of 0 means no test); any other kind
// never. Taking exactly what is available passes. Compared in whole cents.
bool IsOverdrawn(int accountKind, double amount, double balance, double limit);

// The question, in this order: text 0, " '", the account's name, "'", a line
// break, text 1, a blank, the limit, a blank, text 2, a line break, text 3, a
// blank, the shortfall (|limit + balance − amount|), the separator, a line
// break, text 4. Limit and shortfall are shown in the locale's currency form.
QString OverdraftQuestion(const std::array<QString, 5>& texts, const QString& separator, const QString& accountName,
                          double limit, double balance, double amount);

}  // namespace brivna
