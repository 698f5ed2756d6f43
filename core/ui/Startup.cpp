#include "core/ui/Startup.h"
#include "core/ui/FormNames.h"

#include "core/data/CoreQueries.h"
#include "core/data/Database.h"
#include "core/ui/Forms.h"
#include "core/ui/Help.h"
#include "core/ui/MessageBox.h"
#include "core/platform/PrivateFile.h"
#include "core/platform/ReminderFile.h"
#include "core/data/SchemaUpgrade.h"
#include "core/state/Setup.h"
#include "core/ui/MainWindowLink.h"
#include "core/state/SharedState.h"
#include "core/data/Texts.h"
#include "core/platform/Edition.h"
#include "core/platform/SystemProbes.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QProcess>
#include <QScreen>
#include <QWidget>

namespace brivna {

namespace {

using namespace std::chrono_literals;

// How long a start waits for the data folder's lock held by another run.
constexpr auto LockWait = 5s;

// The reminder program, started from the data folder.
#ifdef Q_OS_WIN
const QString ReminderProgram = QStringLiteral("timer.exe");
#else
const QString ReminderProgram = QStringLiteral("timer");
#endif

// Texts for messages shown when the data file, which holds the texts, cannot be read.
QString editionText(const char* polish, const char* english)
{
    return QString::fromUtf8(EditionLanguage == 1 ? polish : english);
}

// Ends the program at once: no window closes, nothing is saved.
StartupResult endWith(int exitCode)
{
    StartupResult ended;
    ended.exitCode = exitCode;
    return ended;
}

// The data file test: a missing file, or one that cannot be opened or is not
// ours, ends the start (with a message outside the reminder mode).
bool dataFileReady(bool reminderMode)
{
    const QString path = DataFilePath();
    const bool exists = QFileInfo(path).isFile();
    if (exists && ConnectDatabase())
        return true;
    if (reminderMode)
        return false;
    const QString where = QDir::toNativeSeparators(path);
    if (!exists) {
        SystemMessage(GetText(QStringLiteral("Module138"),
                              editionText("Nie znaleziono pliku danych programu.",
                                          "The data file of the program could not be found.")) +
                          u'\n' + where,
                      GetText(QStringLiteral("Module139"), editionText("Brak pliku danych", "Data file missing")));
    } else {
        SystemMessage(GetText(QStringLiteral("OgolneBladPlikuDanych"),
                              editionText("Pliku danych nie można otworzyć albo nie jest plikiem danych tego programu.",
                                          "The data file cannot be opened or is not a data file of this program.")) +
                          u'\n' + where,
                      GetText(QStringLiteral("OgolneBladPlikuDanychTytul"),
                              editionText("Błąd pliku danych", "Data file error")));
    }
    return false;
}

// A data file held by another live run: the normal start says so and which
// program holds it; the reminder mode, which shows no window, says it on its
// error output. The texts are not read from the data file, which is not opened.
void reportFileInUse(const QString& holder, bool reminderMode)
{
    const QString text = editionText("Plik danych jest używany przez inny program. Zamknij go i uruchom program ponownie.",
                                     "The data file is in use by another program. Close it and start the program again.") +
                         u'\n' + QDir::toNativeSeparators(DataFilePath()) +
                         (holder.isEmpty() ? QString() : u'\n' + holder);
    if (reminderMode)
        qCritical("%s", qUtf8Printable(text));
    else
        SystemMessage(text, editionText("Plik danych w użyciu", "Data file in use"));
}

// Starts the reminder program when it is an executable file in the data
// folder: by its absolute path, without a shell, from the program folder.
void startReminderProgram()
{
    const QFileInfo program(QDir(DataFolder()).filePath(ReminderProgram));
    if (program.isFile() && program.isExecutable())
        QProcess::startDetached(program.absoluteFilePath(), {}, ProgramFolder());
}

void showSplash()
{
    if (QWidget* splash = Form(FormNames::frmStart)) {
        splash->show();
        splash->repaint();
    }
}

// A second copy's request: the main window comes back from the taskbar and to
// the front; before it is shown, the window the start is waiting on does.
void raiseMainWindow()
{
    QWidget* window = LoadedForm(FormNames::frmMain);
    if (!window || !window->isVisible())
        window = QApplication::activeModalWidget();
    if (!window)
        return;
    window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->raise();
    window->activateWindow();
}

void showIfRegistered(const QString& form)
{
    if (IsFormRegistered(form))
        ShowModal(form);
}

int primaryScreenWidth()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 0;
}

}  // namespace

bool IsReminderMode(const QStringList& arguments) { return arguments == QStringList{QStringLiteral("a")}; }

StartupResult Main(const QStringList& arguments)
{
    StartupResult result;
    const bool reminderMode = IsReminderMode(arguments);

    EditionLanguage = 2;
    if (PreviousInstance(EditionTitle()))
        return endWith(0);

    // The data file is touched only under the data folder's lock: a file held
    // by another live run is in use, whatever that run is.
    result.instance = std::make_unique<RunningInstance>();
    switch (result.instance->claim(reminderMode ? QString() : EditionTitle(), LockWait)) {
    case RunningInstance::Claim::HandedOver:
        return endWith(0);
    case RunningInstance::Claim::InUse:
        reportFileInUse(result.instance->lockHolder(), reminderMode);
        return endWith(1);
    case RunningInstance::Claim::Alone:
        break;
    }
    MakeFilePrivate(DataFilePath());  // a file that others could read becomes the user's alone
    UpgradeSchemaAndLoadFormats();

    FixedFontName = IsWin9x() ? QStringLiteral("Courier") : QStringLiteral("Courier New");
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));

    if (!dataFileReady(reminderMode))
        return endWith(1);

    if (const QString separator = GetDecimalSeparator(); !separator.isEmpty())
        DecimalSeparator = separator[0];

    if (reminderMode) {
        // A file that could not be replaced stays whole; the exit status says so.
        QString error;
        const bool written = WriteReminderFile(&error);
        if (!written)
            qCritical("%s: %s", qUtf8Printable(ReminderFilePath()), qUtf8Printable(error));
        startReminderProgram();
        return endWith(written ? 0 : 1);
    }

    result.instance->listen(EditionTitle(), raiseMainWindow);
    InstallHelpKey();
    showSplash();

    CounterpartyFixed = false;
    PresetDate = QDate();
    WorkingDate = DateRangeFrom = DateRangeTo = Today();

    RunFirstStartWizard();
    LoadSetup();
    // Touching the main window loads it; its band shows today's name days.
    Form(FormNames::frmMain);
    if (MainWindowRefresh* main = MainWindow())
        main->ShowNameDays(Today());

    // Without the password window the password cannot be given: the start ends.
    if (!SetupCopy.ProgramPassword.isEmpty())
        showIfRegistered(FormNames::frmHaslo);
    if (!SetupCopy.ProgramPassword.isEmpty())
        return endWith(1);

    const ScreenFit fit = CheckScreenWidth(primaryScreenWidth());
    if (fit == ScreenFit::TooNarrow)
        return endWith(1);

    QWidget* mainWindow = Form(FormNames::frmMain);
    if (!mainWindow)
        return endWith(0);
    mainWindow->setWindowState(fit == ScreenFit::Maximised ? Qt::WindowMaximized : Qt::WindowNoState);
    mainWindow->show();
    if (FirstRunWizardRan)
        showIfRegistered(FormNames::frmKreatorPomoc);
    result.runEventLoop = true;
    return result;
}

void RunFirstStartWizard()
{
    // A run that the program left half way (it stopped mid-wizard) takes back
    // what its pages stored, so that the wizard runs again.
    if (ConnectDatabase() && IsWizardUnderWay(*SharedDatabase()))
        SettleWizardMark(*SharedDatabase());
    if (!IsDatabaseEmpty()) {
        FirstRunWizardRan = false;
        return;
    }
    FirstRunWizardRan = true;
    SetupCopy.colours() = DefaultColourProfile();
    WizardCategorySet = 0;
    WizardColourProfile = 0;
    WizardFinished = false;

    showIfRegistered(FormNames::frmKreatorWitamy);
    showIfRegistered(FormNames::frmKreatorKategorie);
    if (!WizardFinished)
        DiscardAbandonedWizard();
}

void DiscardAbandonedWizard()
{
    if (ConnectDatabase() && DiscardAbandonedWizardRows(*SharedDatabase()))
        return;
    MyMsgBox(GetText(QStringLiteral("OgolneKreatorNieUsuniety"),
                     QStringLiteral("Nie udało się usunąć kont i kontrahentów dodanych w przerwanym kreatorze. "
                                    "Sprawdź je w oknach kont i kontrahentów.")),
             1, GetText(QStringLiteral("OgolneBladPlikuDanychTytul"), QStringLiteral("Błąd pliku danych")), 2);
}

bool IsDatabaseEmpty()
{
    return ConnectDatabase() && IsDataFileEmpty(*SharedDatabase());
}

ScreenFit CheckScreenWidth(int widthPixels)
{
    if (widthPixels < 800) {
        MyMsgBox(GetText(QStringLiteral("Module140"), QStringLiteral("Program wymaga ekranu o szerokości co najmniej 800 punktów.")),
                 1, GetText(QStringLiteral("Module141"), QStringLiteral("Za mała rozdzielczość")), 2);
        return ScreenFit::TooNarrow;
    }
    return widthPixels == 800 ? ScreenFit::Maximised : ScreenFit::Normal;
}

}  // namespace brivna
