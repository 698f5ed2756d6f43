// Every window of the program has its help topic, the topics link only to
// what is there, and F1 in each window opens that window's topic.

#include "app/AppForms.h"
#include "core/platform/HelpWindow.h"
#include "core/state/SharedState.h"
#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "core/ui/Help.h"
#include "tests/support/TestDataFile.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

namespace brivna::test {
namespace {

const QDir HelpSources(QStringLiteral(BRIVNA_SOURCE_DIR "/help"));

// Windows where F1 is never pressed for a topic of their own.
const QStringList WithoutTopic = {
    // The splash window only shows while the program loads and never takes the focus.
    FormNames::frmStart,
    // The message box answers F1 with the topic of the window it stands over.
    FormNames::frmMsgBox,
};

QStringList WindowsWithTopics()
{
    QStringList names;
    for (const QString& name : FormNames::All()) {
        if (IsFormRegistered(name) && !WithoutTopic.contains(name))
            names << name;
    }
    return names;
}

QString ReadText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The registered program, with the registry emptied again afterwards.
class HelpTopics : public DataFileTest {
protected:
    void SetUp() override
    {
        DataFileTest::SetUp();
        RegisterAllForms();
    }
    void TearDown() override
    {
        for (const QString& name : FormNames::All())
            UnregisterForm(name);
        HandOver = FreshHandOver(Today());
        Flags = {};
        DataFileTest::TearDown();
    }
};

TEST_F(HelpTopics, EveryWindowHasATopicListedInTheContents)
{
    const QString contents = ReadText(HelpSources.filePath(QStringLiteral("index.html")));
    ASSERT_FALSE(contents.isEmpty()) << "help/index.html is missing";
    for (const QString& name : WindowsWithTopics()) {
        EXPECT_TRUE(HelpSources.exists(name + QStringLiteral(".html"))) << "help/" << name.toStdString() << ".html";
        EXPECT_TRUE(contents.contains(QStringLiteral("href=\"%1.html\"").arg(name)))
            << "the contents do not link " << name.toStdString();
    }
}

TEST_F(HelpTopics, TopicsLinkOnlyToFilesThatExist)
{
    static const QRegularExpression reference(QStringLiteral("(?:href|src)=\"([^\"#]*)[^\"]*\""));
    for (QDirIterator it(HelpSources.path(), {QStringLiteral("*.html")}); it.hasNext();) {
        const QString page = it.next();
        for (const QRegularExpressionMatch& m : reference.globalMatch(ReadText(page))) {
            const QString target = m.captured(1);
            if (target.isEmpty() || QUrl(target).scheme().size() > 1)  // a web address
                continue;
            EXPECT_TRUE(QFileInfo(QFileInfo(page).dir().filePath(target)).isFile())
                << QFileInfo(page).fileName().toStdString() << " refers to the missing " << target.toStdString();
        }
    }
}

TEST_F(HelpTopics, F1InEachWindowOpensItsTopic)
{
    // The program folder gets the help as the build installs it.
    const QDir installed(QDir(folder()).filePath(QStringLiteral("HELP")));
    ASSERT_TRUE(installed.mkpath(QStringLiteral(".")));
    for (const QString& file : HelpSources.entryList({QStringLiteral("*.html")}, QDir::Files))
        ASSERT_TRUE(QFile::copy(HelpSources.filePath(file), installed.filePath(file)));
    InstallHelpKey();

    for (const QString& name : WindowsWithTopics()) {
        SCOPED_TRACE(name.toStdString());
        QWidget* window = Form(name);
        ASSERT_NE(window, nullptr);
        CloseHelpWindow();
        // The key goes to a control of the window, as it does when one has the focus.
        QWidget* control = window->findChild<QWidget*>();
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(control ? control : window, &f1);
        ASSERT_NE(ShownHelpWindow(), nullptr);
        EXPECT_EQ(ShownHelpWindow()->txtPomoc->source(),
                  QUrl::fromLocalFile(installed.filePath(name + QStringLiteral(".html"))));
        UnloadForm(name);
    }
}

}  // namespace
}  // namespace brivna::test
