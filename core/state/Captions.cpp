/*
 * Turns ids, codes and list keys into the texts shown for them. The lookups call ConnectDatabase
 * before they ask for SharedDatabase, and take a missing connection like a record that was not
 * found. GetCategoryPath and GetSelectedCounterpartyName also clear the matching selection in
 * HandOver.Picked on a miss, so shared state changes along with the text.
 */
#include "core/state/Captions.h"

#include "core/data/CoreQueries.h"
#include "core/data/Texts.h"

namespace brivna {

QString AccountKindName(int kind)
{
    static const char* const keys[] = {"Module14", "Module15", "Module16", "Module17", "Module18", "Module19"};
    // Kind 1 takes keys[0] and kind 6 keys[5]; any other number gets the caption below.
    if (kind >= 1 && kind <= 6)
        return GetText(QString::fromLatin1(keys[kind - 1]));
    return GetText(QStringLiteral("Module110"));
}

QString GetAccountCaption(qint64 accountId, AccountRecord& account)
{
    Database* db = ConnectDatabase() ? SharedDatabase() : nullptr;
    if (db) {
        if (const auto row = QueryAccountCaption(*db, accountId)) {
            // Only the limit is written here; id, name and balance stay as the caller had them.
            account.Limit = row->limit;
            return row->name + QStringLiteral(" (") + AccountKindName(row->kind) + u')';
        }
    }
    account.Id = 0;
    account.Name.clear();
    account.Balance = 0;
    account.Limit = 0;
    return GetText(QStringLiteral("Module153"));
}

QString GetCategoryPath(QString& code, int kind)
{
    auto notFound = [&](const char* key) {
        code.clear();
        HandOver.Picked.CurrentCategory.Code.clear();
        HandOver.Picked.CurrentCategory.Name.clear();
        return GetText(QString::fromLatin1(key));
    };
    if (code == QLatin1String("-"))
        return notFound("Module143");
    Database* db = ConnectDatabase() ? SharedDatabase() : nullptr;
    if (!db || code.isEmpty())
        return notFound("Module144");
    // The category and its ancestors, top level first.
    QStringList names;
    QString lastCode;
    for (const CategoryNameRow& row : QueryCategoryLine(*db, kind, code)) {
        names << row.name.trimmed();
        lastCode = row.code;
    }
    // An empty result leaves lastCode empty while code is not, so this check also makes sure
    // takeLast has a name to take.
    if (lastCode != code)
        return notFound("Module144");
    const QString own = names.takeLast();
    if (names.isEmpty())
        return own + u' ';
    return own + QStringLiteral(" (") + names.join(QStringLiteral(" / ")) + u')';
}

QString GetCounterpartyShortName(qint64 counterpartyId)
{
    Database* db = ConnectDatabase() ? SharedDatabase() : nullptr;
    if (!db)
        return {};
    return QueryCounterpartyShortName(*db, counterpartyId).trimmed();
}

QString GetSelectedCounterpartyName(qint64 counterpartyId)
{
    Database* db = ConnectDatabase() ? SharedDatabase() : nullptr;
    const bool exists = db && CounterpartyExists(*db, counterpartyId);
    if (!exists) {
        HandOver.Picked.CurrentCounterparty.Id = 0;
        HandOver.Picked.CurrentCounterparty.ShortName.clear();
        return GetText(QStringLiteral("Module154"));
    }
    // The id was only checked for existence: the name comes from the selection, which must already
    // hold that counterparty.
    return HandOver.Picked.CurrentCounterparty.ShortName;
}

QString StripFirstChar(const QString& text) { return text.mid(1); }

QString StripLastChar(const QString& text) { return text.left(text.size() - 1); }

// The prefix is dropped unread, so "a125" and "b125" both give 125.
qint64 IdFromKey(const QString& key) { return StripFirstChar(key).toLongLong(); }

}  // namespace brivna
