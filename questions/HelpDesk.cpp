/*
 * Builds the address of a help desk request and sorts the body of a reply into one of three kinds;
 * sending the request is left to the caller. The base address is looked up anew for each request,
 * so a changed setting counts from the next one.
 */
#include "questions/HelpDesk.h"

#include "core/platform/CodePage.h"

#include <QSettings>

namespace brivna {

namespace {

const QString DefaultAddress = QStringLiteral("https://pomoc.brivna.example/");

}  // namespace

QString HelpDeskBaseAddress()
{
    QString address = qEnvironmentVariable(HelpDeskAddressVariable).trimmed();
    // A variable holding only blanks is empty after trimming and counts as unset.
    if (address.isEmpty())
        address = QSettings().value(QStringLiteral("HelpDesk/Address"), DefaultAddress).toString().trimmed();
    // The page name is appended directly: a base ending in "/help" would otherwise give
    // "/helpquestion.php".
    if (!address.endsWith(u'/'))
        address += u'/';
    return address;
}

QUrl HelpDeskRequest(const QString& page, const QString& userId, const QString& password, const QString& question)
{
    const QString query = QStringLiteral("userid=") + UrlEncode(userId) + QStringLiteral("&haslo=")
                          + UrlEncode(password) + QStringLiteral("&question=") + UrlEncode(question);
    // The encoded query is kept as it is; only the base address is parsed.
    QUrl address(HelpDeskBaseAddress() + page, QUrl::StrictMode);
    address.setQuery(query, QUrl::StrictMode);
    return address;
}

HelpDeskReply ParseHelpDeskReply(const QString& body)
{
    static const QString ok = QStringLiteral("ok ");
    if (body == QLatin1String("brak"))
        return {HelpDeskReplyKind::Nothing, {}};
    // "ok 17" gives the text "17"; "ok" without the space falls through to Other.
    if (body.startsWith(ok))
        return {HelpDeskReplyKind::Ok, body.mid(ok.size())};
    return {HelpDeskReplyKind::Other, {}};
}

}  // namespace brivna
