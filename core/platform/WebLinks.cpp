/*
 * Parses a text strictly as a URL, checks its parts and hands it to the desktop; a text that fails
 * a check never reaches Open.
 */
#include "core/platform/WebLinks.h"

#include <QDesktopServices>
#include <QUrl>

namespace brivna {

namespace {

QUrl Parse(const QString& text) { return QUrl(text.trimmed(), QUrl::StrictMode); }

bool Open(const QUrl& address)
{
    QDesktopServices::openUrl(address);
    return true;
}

}  // namespace

bool OpenWebLink(const QString& text)
{
    const QUrl address = Parse(text);
    const QString scheme = address.scheme().toLower();
    const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https");
    return address.isValid() && web && !address.host().isEmpty() && Open(address);
}

bool OpenMailLink(const QString& text)
{
    const QUrl address = Parse(text);
    const bool mail = address.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) == 0;
    return address.isValid() && mail && address.host().isEmpty() && address.path().contains(u'@') && Open(address);
}

}  // namespace brivna
