// Devededu's window: its texts, the start check, and its buttons running the
// same commands as the command line, answered by a scripted conversation.
#include "archive/frmDevededu.h"
#include "core/data/Database.h"
#include "core/data/Environment.h"
#include "core/data/Today.h"
#include "core/platform/HelpWindow.h"
#include "tests/archive/RepairedFile.h"
#include "tests/support/DamagedFile.h"
#include "tests/support/OpenedUrls.h"
#include "tests/support/ScriptedConversation.h"
#include "tests/support/TestDataFile.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLockFile>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

namespace brivna {
namespace {

// What the program's message box showed on a 1366 x 768 screen when
// `button` of `window` was clicked: its text of several lines, what lay
// outside the screen, whether the text scrolled. Enter closes the box.
struct SeenBox {
    QString text;
    QStringList outside;  // what lies outside the screen
    bool scrolls = false;
};

std::optional<SeenBox> boxShownOnClick(QDialog& window, QPushButton* button)
{
    window.show();
    std::optional<SeenBox> seen;
    QTimer watcher;
    watcher.setInterval(20);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!box || box == &window || seen)
            return;
        QApplication::processEvents();
        SeenBox now;
        const QRect screen = box->screen()->availableGeometry();
        const QRect shown = screen.intersected(QRect(0, 0, 1366, 768));
        if (!shown.contains(box->frameGeometry()))
            now.outside << QStringLiteral("the box");
        for (const QPushButton* button : box->findChildren<QPushButton*>()) {
            if (button->isVisible() && !shown.contains(QRect(button->mapToGlobal(QPoint()), button->size())))
                now.outside << button->text();
        }
        for (const QLabel* label : box->findChildren<QLabel*>()) {
            if (!label->isVisible() || label->text().count(u'\n') < 2)
                continue;
            now.text = label->text();
            // The label's text whole in it; the part that shows, where the
            // label scrolls, is its scroll area's, which reaches every line.
            if (label->height() < label->heightForWidth(label->width()))
                now.outside << QStringLiteral("lines cut off the label");
            QRect visible(label->mapToGlobal(QPoint()), label->size());
            if (const auto* area = qobject_cast<const QScrollArea*>(label->parentWidget()->parentWidget())) {
                const QWidget* viewport = area->viewport();
                visible = QRect(viewport->mapToGlobal(QPoint()), viewport->size());
                if (area->verticalScrollBar()->maximum() < label->height() - viewport->height())
                    now.outside << QStringLiteral("lines beyond the scroll bar's reach");
                now.scrolls = area->verticalScrollBar()->maximum() > 0;
            }
            if (!shown.contains(visible))
                now.outside << QStringLiteral("lines below the screen");
        }
        seen = now;
        QTest::keyClick(box, Qt::Key_Return);
    });
    watcher.start();
    button->click();
    watcher.stop();
    return seen;
}

class frmDevededuTest : public test::DataFileTest {
protected:
    void SetUp() override
    {
        test::DataFileTest::SetUp();
        CloseDatabase();  // Devededu opens the file itself, under the lock
        // An archive remembers its folder: each test starts with none.
        lastArchiveFolder_ = QSettings().value(ArchiveFolderSetting);
        QSettings().remove(ArchiveFolderSetting);
    }
    void TearDown() override
    {
        if (lastArchiveFolder_.isValid())
            QSettings().setValue(ArchiveFolderSetting, lastArchiveFolder_);
        else
            QSettings().remove(ArchiveFolderSetting);
        test::DataFileTest::TearDown();
    }
    test::ScriptedConversation conversation;

private:
    QVariant lastArchiveFolder_;
};

TEST_F(frmDevededuTest, TheWindowShowsTheEnglishTextsWhateverTheEditionWas)
{
    Env.EditionLanguage = 1;
    frmDevededu window(&conversation);
    EXPECT_EQ(Env.EditionLanguage, 2);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Archives"));
    EXPECT_EQ(window.Label3[0]->text(), QStringLiteral("Tallowby"));
    EXPECT_EQ(window.Label3[1]->text(), QStringLiteral("Archives"));
    EXPECT_EQ(window.cmdOdtworz->text().replace(u'\n', u' '), QStringLiteral("&Reproduce from the archives"));
    EXPECT_EQ(window.cmdArchiwuj->toolTip(), QStringLiteral("Archiwuje bazę danych na dyskietkę lub na dysk"));
    EXPECT_TRUE(window.lblCzekac->isHidden());
    EXPECT_EQ(window.findChild<QPushButton*>(QStringLiteral("cmdZamknij")), window.cmdZamknij);
}

TEST_F(frmDevededuTest, TheStartIsRefusedWhileBrivnaHoldsTheDataFile)
{
    {
        QLockFile brivna(DataFolder() + QStringLiteral("/fendro.lock"));
        ASSERT_TRUE(brivna.tryLock(0));
        frmDevededu window(&conversation);
        EXPECT_FALSE(window.Form_Load());
        ASSERT_EQ(conversation.messages.size(), 1);
        // The text, then who holds the data file and its lock file.
        const QStringList lines = conversation.messages[0].text.split(u'\n');
        ASSERT_EQ(lines.size(), 3);
        EXPECT_EQ(lines[0], DevededuTextsFor(2).otherProgramRunning);  // the lock names the test program
        EXPECT_EQ(lines[1], QStringLiteral("%1 (%2)")
                                .arg(QFileInfo(QCoreApplication::applicationFilePath()).fileName())
                                .arg(QCoreApplication::applicationPid()));
        EXPECT_EQ(lines[2], QDir::toNativeSeparators(DataFolder() + QStringLiteral("/fendro.lock")));
        EXPECT_TRUE(conversation.messages[0].title.isEmpty());
    }
    frmDevededu window(&conversation);
    EXPECT_TRUE(window.Form_Load());
}

TEST_F(frmDevededuTest, ArchiveFromTheWindowWritesTheChosenFileAndCancelWritesNothing)
{
    QTemporaryDir elsewhere;
    frmDevededu window(&conversation);
    window.cmdArchiwuj_Click();
    EXPECT_EQ(conversation.fileDialogs, 1);
    EXPECT_TRUE(conversation.messages.isEmpty());
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());

    conversation.chosenFile = elsewhere.filePath(QStringLiteral("monthly"));
    window.cmdArchiwuj_Click();
    EXPECT_TRUE(QFileInfo::exists(elsewhere.filePath(QStringLiteral("monthly.fns"))));
    ASSERT_EQ(conversation.messages.size(), 1);
    EXPECT_EQ(conversation.messages[0].text, DevededuTextsFor(2).archiveDone);
    EXPECT_TRUE(window.lblCzekac->isHidden());
}

// Archive asks where to save, restore which file to open; both start in the
// user's home folder, then where the last archive went, never in the folder
// the program was started from.
TEST_F(frmDevededuTest, ThePickersSaveAndOpenStartingAtHomeThenWhereTheLastArchiveWent)
{
    QTemporaryDir elsewhere;
    const QString name = DefaultArchiveName(DevededuTextsFor(2), Today());
    frmDevededu window(&conversation);
    const auto expectPickers = [&](const QString& folder) {
        conversation.chosenFile.clear();
        window.cmdArchiwuj_Click();
        EXPECT_EQ(conversation.fileChoice, FileChoice::Save);
        EXPECT_EQ(conversation.fileDialogStart, QDir(folder).filePath(name));
        window.cmdOdtworz_Click();
        EXPECT_EQ(conversation.fileChoice, FileChoice::Open);
        EXPECT_EQ(conversation.fileDialogStart, folder);
    };
    {
        SCOPED_TRACE("no archive yet");
        expectPickers(QDir::homePath());
    }
    conversation.chosenFile = elsewhere.filePath(QStringLiteral("monthly"));
    window.cmdArchiwuj_Click();
    {
        SCOPED_TRACE("after an archive");
        expectPickers(elsewhere.path());
    }
    const QString gone = elsewhere.path();
    elsewhere.remove();
    {
        SCOPED_TRACE("that folder gone");
        expectPickers(QDir::homePath());
    }
    EXPECT_NE(QDir::currentPath(), gone);
}

TEST_F(frmDevededuTest, ARestoreAnsweredNoAtEitherQuestionDoesNothing)
{
    frmDevededu window(&conversation);
    for (const QList<bool>& answers : {QList<bool>{false}, QList<bool>{true, false}}) {
        conversation.answers = answers;
        conversation.chosenFile = DataFilePath();
        window.cmdOdtworz_Click();
        EXPECT_EQ(conversation.fileDialogs, 0);
        EXPECT_TRUE(conversation.messages.isEmpty());
    }
    EXPECT_EQ(conversation.questions.size(), 3);
}

TEST_F(frmDevededuTest, ARestoreOfAFileThatDoesNotExistIsRefusedInOneMessageThatSaysSo)
{
    QTemporaryDir elsewhere;
    frmDevededu window(&conversation);
    conversation.chosenFile = elsewhere.filePath(QStringLiteral("gone.fns"));
    window.cmdOdtworz_Click();
    ASSERT_EQ(conversation.messages.size(), 1);
    const test::ScriptedConversation::Message& message = conversation.messages[0];
    EXPECT_TRUE(message.failure);
    EXPECT_EQ(message.icon, MessageIcon::Exclamation);
    EXPECT_EQ(message.text, DevededuTextsFor(2).restoreRefused + u'\n'
                                + QDir::toNativeSeparators(conversation.chosenFile) + u'\n'
                                + DevededuTextsFor(2).fileMissing);
    EXPECT_TRUE(window.lblCzekac->isHidden());
}

// The work runs on the window's thread: a timer queued before the click
// fires during it only when the window takes in events, and sees each step
// named on the wait label, the bar shown and every button off.
TEST_F(frmDevededuTest, TheWindowTakesInEventsAndNamesEachStepWhileItRestores)
{
    QTemporaryDir elsewhere;
    const QString archive = elsewhere.filePath(QStringLiteral("sound.fns"));
    ASSERT_TRUE(QFile::copy(DataFilePath(), archive));
    frmDevededu window(&conversation);
    window.show();
    conversation.chosenFile = archive;
    struct Seen {
        QString label;
        bool bar;
        bool buttons;
    };
    QList<Seen> seen;
    QTimer watcher;
    watcher.setInterval(0);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        const bool buttons = window.cmdArchiwuj->isEnabled() || window.cmdOdtworz->isEnabled()
                             || window.cmdKompaktuj->isEnabled() || window.cmdNaprawBazeDanych->isEnabled()
                             || window.cmdZamknij->isEnabled();
        if (seen.isEmpty() || seen.last().label != window.lblCzekac->text())
            seen.append({window.lblCzekac->text(), !window.prgPraca->isHidden(), buttons});
    });
    watcher.start();
    window.cmdOdtworz->click();
    watcher.stop();

    ASSERT_EQ(conversation.messages.size(), 1);
    EXPECT_FALSE(conversation.messages[0].failure) << conversation.messages[0].text.toStdString();
    const DevededuTexts& texts = DevededuTextsFor(2);
    QStringList labels;
    for (const Seen& s : seen) {
        labels << s.label;
        EXPECT_TRUE(s.bar) << s.label.toStdString();
        EXPECT_FALSE(s.buttons) << s.label.toStdString();
    }
    EXPECT_EQ(labels,
              (QStringList{texts.pleaseWait + u' ' + texts.stepCopying, texts.pleaseWait + u' ' + texts.stepChecking,
                           texts.pleaseWait + u' ' + texts.stepKeeping}));
    // Afterwards the window is as it was.
    EXPECT_TRUE(window.lblCzekac->isHidden());
    EXPECT_TRUE(window.prgPraca->isHidden());
    EXPECT_TRUE(window.cmdOdtworz->isEnabled() && window.cmdZamknij->isEnabled());
}

// Archive and Compact name their check and their writing on the wait label
// while the bar moves and the buttons are off, as Restore and Repair do.
TEST_F(frmDevededuTest, ArchiveAndCompactNameTheCheckAndTheWritingWhileTheBarMoves)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const DevededuTexts& texts = DevededuTextsFor(2);
    frmDevededu window(&conversation);
    window.show();
    conversation.chosenFile = elsewhere.filePath(QStringLiteral("copy.fns"));
    const struct {
        QPushButton* button;
        QString writing;
    } commands[] = {{window.cmdArchiwuj, texts.stepCopying}, {window.cmdKompaktuj, texts.stepCompacting}};
    for (const auto& c : commands) {
        SCOPED_TRACE(c.writing.toStdString());
        conversation.messages.clear();
        QStringList labels;
        bool barAndButtonsRight = true;
        QTimer watcher;
        watcher.setInterval(0);
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            if (window.lblCzekac->isHidden() || (!labels.isEmpty() && labels.last() == window.lblCzekac->text()))
                return;
            labels << window.lblCzekac->text();
            barAndButtonsRight = barAndButtonsRight && !window.prgPraca->isHidden() && !window.cmdZamknij->isEnabled()
                                 && !c.button->isEnabled();
        });
        watcher.start();
        c.button->click();
        watcher.stop();
        ASSERT_EQ(conversation.messages.size(), 1);
        EXPECT_FALSE(conversation.messages[0].failure) << conversation.messages[0].text.toStdString();
        EXPECT_EQ(labels,
                  (QStringList{texts.pleaseWait + u' ' + texts.stepChecking, texts.pleaseWait + u' ' + c.writing}));
        EXPECT_TRUE(barAndButtonsRight);
        EXPECT_TRUE(window.prgPraca->isHidden());
        EXPECT_TRUE(c.button->isEnabled());
    }
}

// Closing the window (its close box, Escape) waits for the work's end.
TEST_F(frmDevededuTest, TheWindowCannotBeClosedWhileACommandWorks)
{
    frmDevededu window(&conversation);
    window.show();
    bool closedDuringWork = false;
    QTimer::singleShot(0, &window, [&] {
        window.close();
        window.reject();
        closedDuringWork = !window.isVisible();
    });
    window.cmdNaprawBazeDanych->click();
    EXPECT_FALSE(closedDuringWork);
    EXPECT_TRUE(window.isVisible());
}

// Every step of a repair shows whole on the wait label, in the window's own
// font: the label's wrapped text fits inside it.
TEST_F(frmDevededuTest, TheWaitLabelShowsEachStepOfARepairWhole)
{
    {
        std::unique_ptr<Database> db = Database::openExisting(DataFilePath());
        ASSERT_TRUE(db);
        Transaction household(*db);
        ASSERT_TRUE(db->execute("INSERT INTO konta (nazwa, rodzaj, datautworzenia) VALUES ('Cash', 1, '2020-01-01')"));
        for (int i = 0; i < 300; ++i)
            ASSERT_TRUE(
                db->execute({"INSERT INTO transakcje (data, rodzaj, wydatek, kategoria, konto, opis) "
                             "VALUES (?, 2, ?, 'a', 1, ?)",
                             {QDate(2020, 1, 1).addDays(i).toString(Qt::ISODate), 1 + i,
                              QStringLiteral("entry %1 ").arg(i) + QString(100, u'x')}}));
        ASSERT_TRUE(household.commit());
    }
    const std::vector<qint64> leaves =
        test::TreePages(DataFilePath(), QStringLiteral("transakcje"), QStringLiteral("leaf"));
    ASSERT_GT(leaves.size(), 2u);
    test::DamagePage(DataFilePath(), leaves[1], test::PageDamage::Zeroed);

    frmDevededu window(&conversation);
    window.show();
    QStringList cutOff, shown;
    QTimer watcher;
    watcher.setInterval(0);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        const QLabel* label = window.lblCzekac;
        if (label->isHidden() || shown.contains(label->text()))
            return;
        shown << label->text();
        const QRect room = label->contentsRect();
        const QRect needed =
            label->fontMetrics().boundingRect(room, int(label->alignment()) | Qt::TextWordWrap, label->text());
        const QRect inWindow(label->mapTo(&window, room.topLeft()), room.size());
        if (!room.contains(needed) || !window.rect().contains(inWindow)
            || inWindow.intersects(window.cmdZamknij->geometry()))
            cutOff << label->text();
    });
    watcher.start();
    window.cmdNaprawBazeDanych->click();
    watcher.stop();
    ASSERT_EQ(conversation.messages.size(), 1);
    EXPECT_FALSE(conversation.messages[0].failure) << conversation.messages[0].text.toStdString();
    const DevededuTexts& texts = DevededuTextsFor(2);
    EXPECT_TRUE(shown.contains(texts.pleaseWait + u' ' + texts.stepSaving)) << shown.join(u'|').toStdString();
    EXPECT_TRUE(cutOff.isEmpty()) << cutOff.join(QStringLiteral(" | ")).toStdString();
}

// The longest summary a repair gives (a household whose entries lost twelve
// leaves and every page of their five indexes) shows in the program's
// message box on a 1366 x 768 screen: the box and its OK button inside the
// screen, every line of the summary inside it or scrolled into it; Enter
// closes the box.
TEST_F(frmDevededuTest, TheSummaryOfAHeavyRepairShowsEveryLineAndTheButtonOnTheScreen)
{
    const test::OriginalHousehold household(test::TwoThousandEntries());
    ASSERT_EQ(household.error(), QString());
    ASSERT_TRUE(QFile::remove(DataFilePath()));
    ASSERT_TRUE(QFile::copy(household.path(), DataFilePath()));
    QStringList indexes;
    {
        std::unique_ptr<Database> db = Database::openExisting(DataFilePath());
        ASSERT_TRUE(db);
        for (Recordset rs = db->query("SELECT name FROM sqlite_master WHERE type='index' AND tbl_name='transakcje' "
                                      "AND sql IS NOT NULL");
             !rs.isEof(); rs.moveNext())
            indexes << rs.value(0).toString();
    }
    ASSERT_EQ(indexes.size(), 5) << indexes.join(u' ').toStdString();
    std::vector<qint64> zeroed;
    for (const QString& index : indexes) {
        const std::vector<qint64> pages = test::TreePages(DataFilePath(), index);
        zeroed.insert(zeroed.end(), pages.begin(), pages.end());
    }
    const std::vector<qint64> leaves =
        test::TreePages(DataFilePath(), QStringLiteral("transakcje"), QStringLiteral("leaf"));
    ASSERT_GT(leaves.size(), 13u);
    for (size_t i = 0; i < 12; ++i)
        zeroed.push_back(leaves[1 + i * (leaves.size() - 2) / 12]);
    for (const qint64 page : zeroed)
        test::ZeroPage(DataFilePath(), page);

    frmDevededu window;  // its own conversation: the program's message box
    const std::optional<SeenBox> seen = boxShownOnClick(window, window.cmdNaprawBazeDanych);
    ASSERT_TRUE(seen);
    EXPECT_GE(seen->text.count(u'\n'), 20) << seen->text.toStdString();
    EXPECT_TRUE(seen->text.contains(DevededuTextsFor(2).damagedKeptAs)) << seen->text.toStdString();
    EXPECT_TRUE(seen->outside.isEmpty()) << seen->outside.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);  // Enter closed it
}

// The program's message box, with the file to archive into chosen beforehand.
class BoxesWithAChosenFile : public MessageBoxConversation {
public:
    explicit BoxesWithAChosenFile(QString chosen) :
        MessageBoxConversation(nullptr, DevededuTextsFor(2).caption), chosen_(std::move(chosen))
    {}
    QString chooseFile(const QString&, const QString&, FileChoice) override { return chosen_; }

private:
    QString chosen_;
};

// Archive refuses a file whose account holds a note of 8 000 characters
// that is no UTF-8, in the program's message box: the box fits a 1366 x 768
// screen without scrolling, quoting a short piece of the note around its
// bad byte, with the pointer to Repair below it.
TEST_F(frmDevededuTest, ARefusalOfALongNoteThatIsNoUtf8FitsTheScreenWithoutScrolling)
{
    {
        std::unique_ptr<Database> db = Database::openExisting(DataFilePath());
        ASSERT_TRUE(db);
        ASSERT_TRUE(
            db->execute("INSERT INTO konta (nazwa, opis, rodzaj, bowinien, boma, \"limit\", datautworzenia) "
                        "VALUES ('Savings', cast(replace(hex(zeroblob(2000)), '00', 'ab') || x'ff' || "
                        "replace(hex(zeroblob(2000)), '00', 'cd') AS TEXT), 1, 0, 0, 0, '2024-01-01')"));
    }
    QTemporaryDir archives;
    BoxesWithAChosenFile boxes(archives.filePath(QStringLiteral("archive.fns")));
    frmDevededu window(&boxes);
    const std::optional<SeenBox> seen = boxShownOnClick(window, window.cmdArchiwuj);
    ASSERT_TRUE(seen);
    const DevededuTexts& texts = DevededuTextsFor(2);
    const QString quoted = QChar(0x2026) + QStringLiteral("ab").repeated(16) + QStringLiteral("\\xff")
                           + QStringLiteral("cd").repeated(16) + QChar(0x2026);
    for (const QString& said :
         {texts.textNoUtf8.arg(texts.textColumns.at(QStringLiteral("opis")), quoted), texts.repairFirst})
        EXPECT_TRUE(seen->text.contains(said)) << said.toStdString() << "\n" << seen->text.toStdString();
    EXPECT_TRUE(seen->outside.isEmpty()) << seen->outside.join(QStringLiteral(", ")).toStdString();
    EXPECT_FALSE(seen->scrolls);
    EXPECT_TRUE(QDir(archives.path()).isEmpty());
}

TEST_F(frmDevededuTest, TheSuggestedArchiveNameCarriesTheDayWithTheMonthsShortName)
{
    const test::ScopedLocale english(QLocale(QLocale::English, QLocale::UnitedKingdom));
    EXPECT_EQ(DefaultArchiveName(DevededuTextsFor(2), QDate(2024, 3, 5)),
              QStringLiteral("archives_finanses_05_Mar_24"));
    EXPECT_EQ(DefaultArchiveName(DevededuTextsFor(1), QDate(2024, 12, 31)),
              QStringLiteral("devededu_brivna_31_Dec_24"));
}

// F1 pressed in the window shows its help page in the help window, as in
// Brivna's windows: nothing is handed to a browser the desktop may lack.
TEST_F(frmDevededuTest, F1ShowsTheWindowsHelpPageInTheHelpWindow)
{
    const QString help = QDir(ProgramFolder()).filePath(QStringLiteral("HELP"));
    ASSERT_TRUE(QDir().mkpath(help));
    const QString page = QDir(help).filePath(QStringLiteral("frmDevededu.html"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(BRIVNA_SOURCE_DIR "/help/frmDevededu.html"), page));
    test::OpenedUrls desktop;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "open");

    frmDevededu window(&conversation);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(window.cmdArchiwuj, Qt::Key_F1);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));

    const HelpWindow* shown = ShownHelpWindow();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->txtPomoc->source(), QUrl::fromLocalFile(page));
    EXPECT_TRUE(shown->windowTitle().startsWith(QStringLiteral("Help - "))) << shown->windowTitle().toStdString();
    EXPECT_EQ(shown->cmdZamknij->text(), QStringLiteral("Close"));
    EXPECT_TRUE(desktop.urls.empty());
    EXPECT_TRUE(conversation.messages.isEmpty());
}

}  // namespace
}  // namespace brivna
