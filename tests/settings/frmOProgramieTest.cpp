// The About window: its version line, its links and their colours.
#include "settings/frmOProgramie.h"
#include "tests/settings/SettingsFixture.h"
#include "tests/support/OpenedUrls.h"
#include "tests/support/PointerMoves.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

namespace brivna::test {
namespace {

using frmOProgramieTest = SettingsTest;

TEST_F(frmOProgramieTest, VersionLineIsTheCaptionAndMajorDotMinor)
{
    frmOProgramie window;
    // The anchors make the pattern cover the whole caption: a version 3.12 passes, while 3.12.1 or
    // a word after the number fails.
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^Tallowby version \d+\.\d+$)"))
                    .match(window.lblVersion->text())
                    .hasMatch())
        << window.lblVersion->text().toStdString();
}

TEST_F(frmOProgramieTest, EachLinkOpensTheTargetOfItsOwnKey)
{
    OpenedUrls opened;
    // Qt now calls the slot "open" of `opened` for these two schemes, so the clicks are recorded
    // and no browser or mail program starts.
    for (const char* scheme : {"https", "mailto"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &opened, "open");
    frmOProgramie window;
    window.show();
    QTest::mouseClick(window.lblwww, Qt::LeftButton);
    QTest::mouseClick(window.lblEmail, Qt::LeftButton);
    ASSERT_EQ(opened.urls.size(), 2u);
    EXPECT_EQ(opened.urls[0], QUrl(QStringLiteral("https://tallowby.example/")));
    EXPECT_EQ(opened.urls[1], QUrl(QStringLiteral("mailto:info@tallowby.example")));
    EXPECT_NE(window.lblEmail->text(), opened.urls[1].toString());  // not the caption

    // A target of the wrong kind opens nothing.
    ASSERT_TRUE(
        db().execute("UPDATE jezyki SET angielski='mailto:info@brivna.example' WHERE kontrolka='frmOProgramie11'"));
    ASSERT_TRUE(
        db().execute("UPDATE jezyki SET angielski='https://brivna.example/' WHERE kontrolka='frmOProgramie10'"));
    // The window was built before the two updates, so the count also shows that the targets are
    // looked up at the click. Targets kept from construction would still be of the right kind and
    // raise it from 2 to 4.
    window.lblwww_Click();
    window.lblEmail_Click();
    EXPECT_EQ(opened.urls.size(), 2u);
    // URL handlers belong to the whole application, and `opened` lives only as long as this test.
    for (const char* scheme : {"https", "mailto"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

TEST_F(frmOProgramieTest, ALinkIsRedUnderThePointerUntilThePointerCrossesTheWindow)
{
    frmOProgramie window;
    window.show();
    const QColor blue(0, 0, 255), red(255, 0, 0);
    EXPECT_EQ(TextColour(window.lblwww), blue);
    MovePointerOver(window.lblwww);
    EXPECT_EQ(TextColour(window.lblwww), red);
    MovePointerOver(window.lblEmail);  // straight to the other link
    EXPECT_EQ(TextColour(window.lblwww), red);
    EXPECT_EQ(TextColour(window.lblEmail), red);
    // Only the window's own surface turns the links blue again, and it does so for both at once.
    MovePointerOver(&window);
    EXPECT_EQ(TextColour(window.lblwww), blue);
    EXPECT_EQ(TextColour(window.lblEmail), blue);
}

TEST_F(frmOProgramieTest, TheWindowKeepsItsOwnColours)
{
    // Both colours are set, so that activation as well as deactivation would show if it painted
    // the window with them.
    SetupCopy.tloaktywne = QStringLiteral("255");
    SetupCopy.tlonieaktywne = QStringLiteral("255");
    frmOProgramie window;
    const QColor designed = window.palette().color(QPalette::Window);
    window.Form_Activate();
    window.Form_Deactivate();
    EXPECT_EQ(window.palette().color(QPalette::Window), designed);
    EXPECT_FALSE(window.Label1->autoFillBackground());
}

}  // namespace
}  // namespace brivna::test
