#include "core/ui/Links.h"

#include <QDesktopServices>
#include <QLabel>
#include <QMouseEvent>
#include <QUrl>

namespace brivna {

namespace {

QUrl Parse(const QString& text) { return QUrl(text.trimmed(), QUrl::StrictMode); }

bool Open(const QUrl& address)
{
    QDesktopServices::openUrl(address);
    return true;
}

const QColor LinkColour(0, 0, 255);
const QColor LinkUnderPointerColour(255, 0, 0);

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

void StyleAsLink(QLabel* link)
{
    link->setWordWrap(false);
    link->setCursor(Qt::PointingHandCursor);
    link->setMouseTracking(true);
    QFont underlined = link->font();
    underlined.setUnderline(true);
    link->setFont(underlined);
    ShowLinkUnderPointer(link, false);
}

void ShowLinkUnderPointer(QLabel* link, bool underPointer)
{
    QPalette palette = link->palette();
    palette.setColor(QPalette::WindowText, underPointer ? LinkUnderPointerColour : LinkColour);
    link->setPalette(palette);
}

bool IsLinkClick(const QLabel* link, const QEvent* event)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto* release = static_cast<const QMouseEvent*>(event);
    return release->button() == Qt::LeftButton && link->rect().contains(release->position().toPoint());
}

}  // namespace brivna
