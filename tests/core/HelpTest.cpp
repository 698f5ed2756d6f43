// F1 opens the help topic of the window it is pressed in, also when a help
// button sends the key; a window without a topic of its own opens the topic
// of the window it stands over, else the contents. The help shows in the
// program's own window, without a web browser: the pages with their links and
// pictures, the contents, back and forward.
#include "core/platform/HelpWindow.h"
#include "core/ui/Help.h"
#include "core/ui/HelpKey.h"
#include "tests/support/OpenedUrls.h"
#include "tests/support/RecordingResponder.h"
#include "tests/support/TestDataFile.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using brivna::HelpWindow;
using brivna::ShownHelpWindow;

// Gives each test a small help folder inside the data folder, with a contents page, one topic with
// a picture, and a recorder in place of the desktop's link handler.
class HelpTest : public brivna::test::DataFileTest {
protected:
    void SetUp() override
    {
        // The base class goes first, because the help files are written below the folder it
        // provides.
        DataFileTest::SetUp();
        ASSERT_TRUE(QDir(folder()).mkpath(QStringLiteral("HELP/images")));
        // The contents page holds one link of each kind the window has to tell apart: a page, a
        // place in a page, a web address, a mail address and a file outside the help folder.
        ASSERT_TRUE(install(QStringLiteral("index"),
                            "<html><head><title>Contents</title></head><body>"
                            "<a href=\"frmOwner.html\">Owner</a> <a href=\"frmOwner.html#keys\">Keys</a>"
                            " <a href=\"https://example.org/help\">Web</a> <a href=\"mailto:help@example.org\">Mail</a>"
                            " <a href=\"../dane/fendro.fns\">Data</a></body></html>"));
        ASSERT_TRUE(install(QStringLiteral("frmOwner"),
                            "<html><head><title>The owner</title></head><body><p>Owner's topic</p>"
                            "<img src=\"images/frmOwner.png\"><h2><a name=\"keys\">Keys</a></h2></body></html>"));
        // The picture's size serves as its mark: a later test knows the loaded picture by its 40
        // by 30 pixels.
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        ASSERT_TRUE(picture.save(QDir(folder()).filePath(QStringLiteral("HELP/images/frmOwner.png"))));
        // Nothing may go to a browser: the desktop's handler only records.
        for (const char* scheme : {"file", "http", "https", "mailto"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), &desktop, "open");
        // Runs before every test in the same process, so it has to bear being called repeatedly.
        brivna::InstallHelpKey();
    }
    void TearDown() override
    {
        // The handlers are registered for the whole process, while desktop belongs to this
        // fixture, so they are taken back while it still exists.
        for (const char* scheme : {"file", "http", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
        DataFileTest::TearDown();
    }

    bool install(const QString& name, const char* html = "")
    {
        QFile topic(topicPath(name));
        // Writing the default empty text returns 0 bytes and still counts as success; only -1
        // means failure. The file is closed when topic goes out of scope, so its content is on
        // disk before a page is loaded.
        return topic.open(QIODevice::WriteOnly) && topic.write(html) >= 0;
    }
    QUrl topic(const QString& name) const { return QUrl::fromLocalFile(topicPath(name)); }
    QString topicPath(const QString& name) const
    {
        return QDir(folder()).filePath(QStringLiteral("HELP/%1.html").arg(name));
    }
    // The page the help window shows, or an empty address without one.
    static QUrl shownPage()
    {
        // A help window that exists but is hidden counts as showing no page.
        HelpWindow* window = ShownHelpWindow();
        return window && window->isVisible() ? window->txtPomoc->source() : QUrl();
    }

    // Presses F1 on a widget and returns the page shown.
    QUrl pressF1(QWidget* widget)
    {
        // Closing first makes sure the page comes from this key press. Otherwise a press that did
        // nothing could pass with the page left by the one before.
        brivna::CloseHelpWindow();
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        // sendEvent delivers the key directly and returns after it is handled, so the widget needs
        // neither focus nor a visible window, and the page can be read at once.
        QApplication::sendEvent(widget, &f1);
        return shownPage();
    }

    brivna::test::OpenedUrls desktop;
};

TEST_F(HelpTest, F1OpensTheTopicOfTheWindowItIsPressedIn)
{
    QDialog owner;
    // The object name selects the topic: frmOwner leads to HELP/frmOwner.html.
    owner.setObjectName(QStringLiteral("frmOwner"));
    auto* field = new QLineEdit(&owner);
    EXPECT_EQ(pressF1(field), topic(QStringLiteral("frmOwner")));
    EXPECT_EQ(pressF1(&owner), topic(QStringLiteral("frmOwner")));

    // A box over the window, without a topic of its own.
    QDialog box(&owner);
    // There is no page of this name, so the search goes on to the parent window and finds the
    // owner's topic.
    box.setObjectName(QStringLiteral("frmMsgBox"));
    EXPECT_EQ(pressF1(&box), topic(QStringLiteral("frmOwner")));

    // With neither a page nor a parent window, only the contents are left.
    QDialog stranger;
    stranger.setObjectName(QStringLiteral("frmStranger"));
    EXPECT_EQ(pressF1(&stranger), topic(QStringLiteral("index")));
    EXPECT_TRUE(desktop.urls.empty());
}

TEST_F(HelpTest, HelpKeySentByAHelpButtonOpensTheWindowsTopic)
{
    QDialog owner;
    owner.setObjectName(QStringLiteral("frmOwner"));
    brivna::SendHelpKey(&owner);
    // Lets a key that is still waiting in the event queue arrive before the page is read.
    QApplication::processEvents();
    EXPECT_EQ(shownPage(), topic(QStringLiteral("frmOwner")));
}

TEST_F(HelpTest, ContentsOpenForNoWindow)
{
    brivna::OpenHelp();
    EXPECT_EQ(shownPage(), topic(QStringLiteral("index")));
    EXPECT_EQ(brivna::HelpFile(QStringLiteral("frmOwner")), topicPath(QStringLiteral("frmOwner")));
    // HelpFile never hands back the path of a missing topic here; it falls back to the contents
    // page.
    EXPECT_EQ(brivna::HelpFile(QStringLiteral("frmStranger")), topicPath(QStringLiteral("index")));
}

TEST_F(HelpTest, OneWindowShowsEachPageAskedForWithItsTitleAndPictures)
{
    brivna::OpenHelp();
    HelpWindow* window = ShownHelpWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Help - Contents"));
    brivna::OpenHelp(QStringLiteral("frmOwner"));
    // The second request reuses the open window, so the pointer taken earlier stays valid and its
    // title changes with the page.
    EXPECT_EQ(ShownHelpWindow(), window);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Help - The owner"));
    EXPECT_TRUE(window->txtPomoc->toPlainText().contains(QStringLiteral("Owner's topic")));
    // The picture's address is relative to the page, so it is resolved against the topic's address
    // before the document is asked for it.
    const QVariant picture = window->txtPomoc->document()->resource(
        QTextDocument::ImageResource,
        topic(QStringLiteral("frmOwner")).resolved(QUrl(QStringLiteral("images/frmOwner.png"))));
    QImage image = picture.value<QImage>();
    // The document may hold the picture as a decoded image or as the raw bytes of the file; both
    // are accepted.
    if (image.isNull())
        image.loadFromData(picture.toByteArray());
    EXPECT_EQ(image.size(), QSize(40, 30));
}

TEST_F(HelpTest, LinksLeadThroughThePagesWithBackForwardAndTheContents)
{
    brivna::OpenHelp();
    HelpWindow* window = ShownHelpWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->cmdWstecz->isEnabled());
    EXPECT_FALSE(window->cmdNaprzod->isEnabled());

    // Calls the click handler with the relative address just as it stands in the page, so the
    // window has to resolve it against the page it shows.
    window->txtPomoc_AnchorClicked(QUrl(QStringLiteral("frmOwner.html")));
    EXPECT_EQ(shownPage(), topic(QStringLiteral("frmOwner")));
    EXPECT_TRUE(window->cmdWstecz->isEnabled());
    // Back returns to the contents and thereby enables forward, which leads to the owner's topic
    // again. The contents button then opens the index from there.
    window->cmdWstecz->click();
    EXPECT_EQ(shownPage(), topic(QStringLiteral("index")));
    EXPECT_TRUE(window->cmdNaprzod->isEnabled());
    window->cmdNaprzod->click();
    EXPECT_EQ(shownPage(), topic(QStringLiteral("frmOwner")));
    window->cmdSpisTresci->click();
    EXPECT_EQ(shownPage(), topic(QStringLiteral("index")));

    // A place in a page.
    window->txtPomoc_AnchorClicked(QUrl(QStringLiteral("frmOwner.html#keys")));
    // The address now carries the place in the page, so it would not equal topic(), and file name
    // and place are compared separately.
    EXPECT_EQ(shownPage().fileName(), QStringLiteral("frmOwner.html"));
    EXPECT_EQ(shownPage().fragment(), QStringLiteral("keys"));
    EXPECT_TRUE(desktop.urls.empty());
}

TEST_F(HelpTest, WebAndMailLinksGoToTheDesktopAndOtherFilesNowhere)
{
    brivna::OpenHelp();
    HelpWindow* window = ShownHelpWindow();
    ASSERT_NE(window, nullptr);
    window->txtPomoc_AnchorClicked(QUrl(QStringLiteral("https://example.org/help")));
    window->txtPomoc_AnchorClicked(QUrl(QStringLiteral("mailto:help@example.org")));
    window->txtPomoc_AnchorClicked(QUrl(QStringLiteral("../dane/fendro.fns")));
    window->txtPomoc_AnchorClicked(QUrl(QStringLiteral("file:///etc/passwd")));
    // Only the web and the mail address reach the desktop, in the order clicked. The two file
    // links are dropped, and none of the four clicks changes the page shown.
    EXPECT_EQ(desktop.urls, (std::vector<QUrl>{QUrl(QStringLiteral("https://example.org/help")),
                                               QUrl(QStringLiteral("mailto:help@example.org"))}));
    EXPECT_EQ(shownPage(), topic(QStringLiteral("index")));
}

TEST_F(HelpTest, WithoutTheHelpInstalledTheUserIsToldSo)
{
    // Removes what SetUp has just installed, the contents page included, so there is nothing to
    // fall back to.
    ASSERT_TRUE(QDir(QDir(folder()).filePath(QStringLiteral("HELP"))).removeRecursively());
    // Must exist before OpenHelp is called, so that it can record the message.
    brivna::test::RecordingResponder responder;
    brivna::OpenHelp(QStringLiteral("frmOwner"));
    EXPECT_EQ(ShownHelpWindow(), nullptr);
    ASSERT_EQ(responder.messages.size(), 1u);
}

}  // namespace
