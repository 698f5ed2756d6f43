#pragma once
// Captions of account kinds, accounts, categories and counterparties, and the
// record id of a list item's key ("a" followed by the id).

#include "core/state/SharedState.h"

#include <QString>

namespace brivna {

// 1 cash, 2 bank, 3 credit cards, 4 deposits, 5 loans, 6 other.
QString AccountKindName(int kind);
// "Name (kind)" of an account, storing its limit into the record; for an
// account that no longer exists, the not-found text, and the record's id,
// name, balance and limit are cleared.
QString GetAccountCaption(qint64 accountId, AccountRecord& account);
// "Own name (Top / Parent)" of a category; a top-level one gives its name and
// a blank. For "-" or a code without a category, a localised text, and the
// code and CurrentCategory's code and name are emptied.
QString GetCategoryPath(QString& code, int kind);
QString GetCounterpartyShortName(qint64 counterpartyId);
// CurrentCounterparty.ShortName, or (clearing the selection) the not-found text.
QString GetSelectedCounterpartyName(qint64 counterpartyId);

QString StripFirstChar(const QString& text);
QString StripLastChar(const QString& text);
// The id of a list item key such as "a125"; 0 when there is none.
qint64 IdFromKey(const QString& key);

}  // namespace brivna
