// Links from the texts open only as what they claim to be.
#include "core/ui/Links.h"
#include "tests/support/OpenedUrls.h"

#include <QDesktopServices>

#include <gtest/gtest.h>

namespace brivna {
namespace {

// Each text goes to both openers, and the handler record shows what was really passed on, apart
// from what the functions return.
TEST(LinksTest, WebLinksOpenOnlyHttpAndMailLinksOnlyMailto)
{
    // Includes the schemes that must be refused, so a wrongly accepted link lands in the record
    // instead of starting a program on the desktop.
    const char* const schemes[] = {"http", "https", "file", "mailto", "javascript", "ftp"};
    test::OpenedUrls opened;
    for (const char* scheme : schemes)
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &opened, "open");
    const struct {
        const char* text;
        bool web;
        bool mail;
    } cases[] = {
        {"https://brivna.example/", true, false},
        {" http://brivna.example/start ", true, false},
        {"HTTPS://brivna.example", true, false},
        {"mailto:info@brivna.example", false, true},
        {"https:///no-host", false, false},
        {"mailto:", false, false},
        {"mailto://brivna.example/x", false, false},
        {"file:///etc/passwd", false, false},
        {"javascript:alert(1)", false, false},
        {"ftp://brivna.example/", false, false},
        {"/usr/bin/xterm", false, false},
        {"", false, false},
    };
    // At most one opener accepts a text, so the two calls together leave one address or none. The
    // address is compared with the trimmed text: the spaces around the http case must not reach
    // the handler.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        opened.urls.clear();
        EXPECT_EQ(OpenWebLink(text), c.web);
        EXPECT_EQ(OpenMailLink(text), c.mail);
        ASSERT_EQ(opened.urls.size(), c.web || c.mail ? 1u : 0u);
        if (!opened.urls.empty()) {
            EXPECT_EQ(opened.urls[0], QUrl(text.trimmed()));
        }
    }
    // The handlers point at the local record, so they are removed before it goes out of scope.
    for (const char* scheme : schemes)
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

}  // namespace
}  // namespace brivna
