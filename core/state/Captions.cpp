#include "core/state/Captions.h"

#include "core/data/Database.h"
#include "core/data/Formats.h"
#include "core/data/Texts.h"

namespace brivna {

QString AccountKindName(int kind)
{
    static const char* const keys[] = {"Module14", "Module15", "Module16", "Module17", "Module18", "Module19"};
    if (kind >= 1 && kind <= 6)
        return GetText(QString::fromLatin1(keys[kind - 1]));
    return GetText(QStringLiteral("Module110"));
}

QString GetAccountCaption(qint64 accountId, AccountRecord& account)
{
    Database* db = ConnectDatabase() ? SharedDatabase() : nullptr;
    if (db) {
        Recordset rs = db->query({"SELECT nazwa, rodzaj, id, \"limit\" FROM konta WHERE id=?", {accountId}});
        if (!rs.isEof()) {
            account.Limit = GetFieldNumber(rs, QStringLiteral("limit"));
            return rs.text(QStringLiteral("nazwa")) + QStringLiteral(" (") + AccountKindName(int(rs.id(QStringLiteral("rodzaj"))))
                   + u')';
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
        CurrentCategory.Code.clear();
        CurrentCategory.Name.clear();
        return GetText(QString::fromLatin1(key));
    };
    if (code == QLatin1String("-"))
        return notFound("Module143");
    Database* db = ConnectDatabase() ? SharedDatabase() : nullptr;
    if (!db || code.isEmpty())
        return notFound("Module144");
    // The category and its ancestors: every prefix of the code, top level first.
    QStringList marks;
    QVariantList params{kind};
    for (qsizetype n = 1; n <= code.size(); ++n) {
        marks << QStringLiteral("?");
        params << code.left(n);
    }
    QStringList names;
    const QString sql = QStringLiteral("SELECT nazwa, identyfikator FROM kategorie WHERE rodzaj=? AND identyfikator IN (%1) "
                                       "ORDER BY identyfikator COLLATE BINARY ASC")
                            .arg(marks.join(u','));
    QString lastCode;
    for (Recordset rs = db->query({sql, params}); !rs.isEof(); rs.moveNext()) {
        names << rs.text(QStringLiteral("nazwa")).trimmed();
        lastCode = rs.text(QStringLiteral("identyfikator"));
    }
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
    return db->scalar({"SELECT skrocona FROM kontrahent WHERE id=?", {counterpartyId}}).toString().trimmed();
}

QString GetSelectedCounterpartyName(qint64 counterpartyId)
{
    Database* db = ConnectDatabase() ? SharedDatabase() : nullptr;
    const bool exists = db && db->scalar({"SELECT COUNT(*) FROM kontrahent WHERE id=?", {counterpartyId}}).toLongLong() > 0;
    if (!exists) {
        CurrentCounterparty.Id = 0;
        CurrentCounterparty.ShortName.clear();
        return GetText(QStringLiteral("Module154"));
    }
    return CurrentCounterparty.ShortName;
}

QString StripFirstChar(const QString& text) { return text.mid(1); }

QString StripLastChar(const QString& text) { return text.left(text.size() - 1); }

qint64 IdFromKey(const QString& key) { return StripFirstChar(key).toLongLong(); }

}  // namespace brivna
