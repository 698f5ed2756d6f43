// F1 opens the help topic of the window it is pressed in, also when a help
// button sends the key; a window without a topic of its own opens the topic
// of the window it stands over, else the contents.
#include "core/ui/Help.h"
#include "core/ui/HelpKey.h"
#include "tests/support/OpenedUrls.h"
#include "tests/support/TestDataFile.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

class HelpTest : public brivna::test::DataFileTest {
protected:
    void SetUp() override
    {
        DataFileTest::SetUp();
        ASSERT_TRUE(QDir(folder()).mkpath(QStringLiteral("HELP")));
        for (const char* name : {"index", "frmOwner"})
            ASSERT_TRUE(install(QString::fromLatin1(name)));
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
        brivna::InstallHelpKey();
    }
    void TearDown() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        DataFileTest::TearDown();
    }

    bool install(const QString& name)
    {
        QFile topic(topicPath(name));
        return topic.open(QIODevice::WriteOnly);
    }
    QUrl topic(const QString& name) const { return QUrl::fromLocalFile(topicPath(name)); }
    QString topicPath(const QString& name) const
    {
        return QDir(folder()).filePath(QStringLiteral("HELP/%1.html").arg(name));
    }

    // Presses F1 on a widget and returns the address opened.
    QUrl pressF1(QWidget* widget)
    {
        recorder.urls.clear();
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(widget, &f1);
        return recorder.urls.size() == 1 ? recorder.urls[0] : QUrl();
    }

    brivna::test::OpenedUrls recorder;
};

TEST_F(HelpTest, F1OpensTheTopicOfTheWindowItIsPressedIn)
{
    QDialog owner;
    owner.setObjectName(QStringLiteral("frmOwner"));
    auto* field = new QLineEdit(&owner);
    EXPECT_EQ(pressF1(field), topic(QStringLiteral("frmOwner")));
    EXPECT_EQ(pressF1(&owner), topic(QStringLiteral("frmOwner")));

    // A box over the window, without a topic of its own.
    QDialog box(&owner);
    box.setObjectName(QStringLiteral("frmMsgBox"));
    EXPECT_EQ(pressF1(&box), topic(QStringLiteral("frmOwner")));

    QDialog stranger;
    stranger.setObjectName(QStringLiteral("frmStranger"));
    EXPECT_EQ(pressF1(&stranger), topic(QStringLiteral("index")));
}

TEST_F(HelpTest, HelpKeySentByAHelpButtonOpensTheWindowsTopic)
{
    QDialog owner;
    owner.setObjectName(QStringLiteral("frmOwner"));
    brivna::SendHelpKey(&owner);
    QApplication::processEvents();
    ASSERT_EQ(recorder.urls.size(), 1u);
    EXPECT_EQ(recorder.urls[0], topic(QStringLiteral("frmOwner")));
}

TEST_F(HelpTest, ContentsOpenForNoWindow)
{
    brivna::OpenHelp();
    ASSERT_EQ(recorder.urls.size(), 1u);
    EXPECT_EQ(recorder.urls[0], topic(QStringLiteral("index")));
    EXPECT_EQ(brivna::HelpFile(QStringLiteral("frmOwner")), topicPath(QStringLiteral("frmOwner")));
    EXPECT_EQ(brivna::HelpFile(QStringLiteral("frmStranger")), topicPath(QStringLiteral("index")));
}

}  // namespace
