// Loading, activation and closing of the main window.
#include "core/data/Formats.h"
#include "core/platform/ReminderFile.h"
#include "core/ui/Colouring.h"
#include "mainwindow/MainWindowForms.h"
#include "mainwindow/StatusBar.h"
#include "tests/mainwindow/MainWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

namespace brivna {
namespace {

// Loads the main window through the fixture, calls its handlers or closes it, and then checks the
// widgets together with the state they share with the rest of the program: Env, SetupCopy,
// HandOver and the form registry. What loading reads, such as the edition or the notepad text, has
// to be in place before load(), which leaves the window in the fixture's window member. Activation
// and deactivation are called directly, so no test depends on the desktop giving the window the
// focus. The closing tests look at what remains afterwards: the stored note, the registry and the
// reminder file.
class MainLoadTest : public test::MainWindowTest {};

TEST_F(MainLoadTest, TitleLogoAndTransferOrderEntryFollowTheEdition)
{
    struct Case {
        int edition;
        const char* title;
        bool transferOrder;
        const char* plannedTransfersDate;
    };
    const Case cases[] = {{1, "Brivna", true, "Data"}, {2, "Tallowby", false, "Date"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The edition is set before load() because the title, the column headings and the menu are
        // checked as loading leaves them.
        Env.EditionLanguage = c.edition;
        ASSERT_NE(load(), nullptr);
        EXPECT_EQ(window->windowTitle(), QString::fromLatin1(c.title));
        EXPECT_EQ(window->lblLogo->text(), QString::fromLatin1(c.title));
        EXPECT_EQ(window->mnuPrzelew->isVisible(), c.transferOrder);
        EXPECT_FALSE(window->mnuOkresowe->isVisible());
        EXPECT_EQ(window->lvwWewnetrzneZaplanowane->model()->headerData(0, Qt::Horizontal).toString(),
                  QString::fromLatin1(c.plannedTransfersDate));
        // The second case needs a window loaded under its own edition, so the first one is
        // unloaded before the loop goes round.
        UnloadForm(QStringLiteral("frmMain"));
    }
}

TEST_F(MainLoadTest, EveryControlAndMenuEntryCarriesItsName)
{
    ASSERT_NE(load(), nullptr);
    // The lookup goes by object name, so a control that exists as a member but was never named
    // comes back as null. A numeric suffix is the position in a control array, as in cmdMenu_18.
    for (const char* name : {"lvwTransakcje", "lblImieniny", "cmdMenu_18", "cmdMenu_22", "lblKonto_6", "fraKolory_7",
                             "picWiecej_3", "lblLupka_3", "imgReklama_2", "cmdPorada_3", "cmdNotatnik_2", "txtSzukaj",
                             "sbrStatus", "chowacz", "tmrPoradaDnia", "tmrBugTransakcje"}) {
        EXPECT_NE(window->findChild<QObject*>(QString::fromLatin1(name)), nullptr) << name;
    }
    // Asking for QAction also checks the class: a widget that happened to have the same name would
    // not be found.
    for (const char* name : {"mnuKreator", "mnuTransakcjeBiezacy_5", "mnuNiewidWewnetrzneOpcje_3", "mnuKoniecPracy"})
        EXPECT_NE(window->findChild<QAction*>(QString::fromLatin1(name)), nullptr) << name;
    // Texts come from the localisation table, with the blank some of them take.
    EXPECT_EQ(window->Label2->text(), QStringLiteral(" Balances"));
    EXPECT_EQ(window->lblZaplanowane->text(), QStringLiteral(" Planned transactions"));
    EXPECT_EQ(window->cmdMenu[0]->toolTip(), QStringLiteral("New income"));
    EXPECT_EQ(window->cmdMenu[20]->toolTip(), QStringLiteral("Calendar"));
    // QAction::text() returns the mnemonic marker as well, hence the ampersand in the expected
    // text.
    EXPECT_EQ(window->mnuKoniecPracy->text(), QStringLiteral("E&xit"));
    EXPECT_EQ(window->lvwWewnetrzne->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("From"));
}

TEST_F(MainLoadTest, LoadingTakesTheNotepadAndSetsTheStartingState)
{
    const QString note = QString(2000, u'n');
    SetupCopy.Notepad = note;
    // Year is set only so that finding Week after the load proves that loading resets the period.
    HandOver.Period.PeriodKind = PeriodKinds::Year;
    ASSERT_NE(load(), nullptr);
    EXPECT_EQ(window->txtNotatnik->toPlainText(), note);
    // The note is moved, not copied: once the text box holds it, the shared copy is empty.
    EXPECT_TRUE(SetupCopy.Notepad.isEmpty());
    EXPECT_EQ(HandOver.Period.PeriodKind, PeriodKinds::Week);
    EXPECT_FALSE(window->tmrBugTransakcje->isActive());
    EXPECT_FALSE(window->tmrBugWewnetrzne->isActive());
    EXPECT_EQ(window->tmrBugTransakcje->interval(), 1);
    EXPECT_EQ(window->tmrBugWewnetrzne->interval(), 1);
    EXPECT_TRUE(window->ReviewScrolling);
    EXPECT_EQ(Env.LayoutOffsetHeight, 0);
    EXPECT_EQ(MainWindow(), window);
}

TEST_F(MainLoadTest, LoadingHidesTheSplashWindow)
{
    test::RegisterStandIns<QWidget>({QStringLiteral("frmStart")});
    QWidget* splash = Form(QStringLiteral("frmStart"));
    // The splash has to be visible first, or finding it hidden after the load would prove nothing.
    splash->show();
    ASSERT_NE(load(), nullptr);
    EXPECT_FALSE(splash->isVisible());
}

TEST_F(MainLoadTest, ActivationRestartsTheReviewOnlyWhenItScrolls)
{
    ASSERT_NE(load(), nullptr);
    window->Form_Deactivate();
    EXPECT_FALSE(window->tmrPoradaDnia->isActive());
    // ReviewScrolling is true after loading, so this activation starts the timer that the
    // deactivation stopped.
    window->Form_Activate();
    EXPECT_TRUE(window->tmrPoradaDnia->isActive());
    EXPECT_EQ(ColourTargetForm, window);

    // With the flag off, the same pair of calls must leave the timer stopped.
    window->ReviewScrolling = false;
    window->Form_Deactivate();
    window->Form_Activate();
    EXPECT_FALSE(window->tmrPoradaDnia->isActive());
    // The logo keeps the system's selection colours.
    EXPECT_EQ(window->lblLogo->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Highlight));
    EXPECT_EQ(window->lblLogo1->palette().color(QPalette::WindowText),
              QApplication::palette().color(QPalette::HighlightedText));
}

TEST_F(MainLoadTest, ActivationPaintsTheWindowAndFillsTheStatusBar)
{
    // Colours are stored as decimal text with red in the lowest byte. So 255 is pure red, 65535 is
    // 255 + 255 * 256, red and green together, which makes yellow, and 8421504 is 128 in each of
    // the three bytes.
    SetupCopy.tloaktywne = QStringLiteral("16777215");         // white
    SetupCopy.etykietyaktywne = QStringLiteral("255");         // red
    SetupCopy.napisyetykietaktywne = QStringLiteral("65535");  // yellow
    SetupCopy.tlonieaktywne = QStringLiteral("8421504");       // grey
    HandOver.Period.WorkingDate = QDate(2024, 2, 29);
    ASSERT_NE(load(), nullptr);
    window->Form_Activate();
    EXPECT_EQ(window->lblSuma->palette().color(QPalette::Window), QColor(Qt::red));
    EXPECT_EQ(window->lblSuma->palette().color(QPalette::WindowText), QColor(Qt::yellow));
    EXPECT_EQ(window->lblStanKont[0]->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_TRUE(StatusPanel(window->sbrStatus, 2)
                    ->text()
                    .contains(FormatDateWithPattern(HandOver.Period.WorkingDate, Env.pubFormatDaty_ddpmmmpyy)));
    EXPECT_EQ(StatusPanel(window->sbrStatus, 1)->text(), QStringLiteral("Press F1 for help"));
    // Deactivation repaints with the inactive background, so the balance label goes from white to
    // the grey set above.
    window->Form_Deactivate();
    EXPECT_EQ(window->lblStanKont[0]->palette().color(QPalette::Window), QColor(128, 128, 128));
}

TEST_F(MainLoadTest, ClosingSavesTheNotepadUnloadsEveryWindowAndWritesTheReminderFile)
{
    ASSERT_NE(load(), nullptr);
    test::RegisterStandIns<QWidget>({QStringLiteral("frmOther")});
    // A second window is opened so that the close has something besides the main window to unload.
    ASSERT_NE(Form(QStringLiteral("frmOther")), nullptr);
    const QString reminder = QDir(folder()).filePath(QStringLiteral("dane/cont.rmd"));
    // Removed beforehand, so that finding the file afterwards shows that this close wrote it.
    QFile::remove(reminder);
    // The apostrophes would end an SQL literal if the note were pasted into a statement, and the
    // dash lies outside Latin-1, so both quoting and encoding are tried.
    window->txtNotatnik->setPlainText(QStringLiteral("Anna's 'birthday' – don't forget"));
    window->close();
    EXPECT_EQ(storedNotepad(), QStringLiteral("Anna's 'birthday' – don't forget"));
    EXPECT_EQ(LoadedForm(QStringLiteral("frmOther")), nullptr);
    EXPECT_EQ(MainWindow(), nullptr);
    EXPECT_TRUE(QFile::exists(reminder));
}

TEST_F(MainLoadTest, AReminderFileThatCannotBeWrittenAtTheCloseIsReported)
{
    ASSERT_NE(load(), nullptr);
    const QString reminder = ReminderFilePath();
    // A directory that is not empty stands where the file belongs, so the path can neither be
    // opened for writing nor removed as a plain file.
    ASSERT_TRUE(QDir().mkpath(reminder + QStringLiteral("/inside")));
    struct SystemMessages : Responder {
        void systemMessage(const QString& text, const QString& title) override { shown << title + u':' + text; }
        QStringList shown;
    } system;
    Responder* const fixtureResponder = CurrentResponder();
    SetResponder(&system);
    window->close();
    // The fixture's responder goes back before the test ends, because system is a local object and
    // the global pointer would otherwise outlive it.
    SetResponder(fixtureResponder);
    // An ASSERT, since the lines below index the first message.
    ASSERT_EQ(system.shown.size(), 1);
    EXPECT_TRUE(system.shown[0].startsWith(QStringLiteral("Data file error:The reminder file could not be written")))
        << system.shown[0].toStdString();
    EXPECT_TRUE(system.shown[0].contains(QDir::toNativeSeparators(reminder)));
    // The obstacle is still there, so the failed write did not clear the directory away.
    EXPECT_TRUE(QFileInfo(reminder + QStringLiteral("/inside")).isDir());
}

TEST_F(MainLoadTest, BannerDoesNothing)
{
    ASSERT_NE(load(), nullptr);
    window->fraReklama_Click();
    window->fraReklama_DblClick();
    window->imgReklama_Click(1);
    window->imgReklama_DblClick(2);
    EXPECT_FALSE(window->fraReklama->isVisible());
    EXPECT_FALSE(window->tmrReklama->isActive());
    EXPECT_TRUE(responder.shown.empty());
}

}  // namespace
}  // namespace brivna
