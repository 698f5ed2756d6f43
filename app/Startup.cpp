#include "app/Startup.h"

#include "archive/FileHeader.h"
#include "archive/JournalRollBack.h"
#include "core/data/CoreQueries.h"
#include "core/data/DataFileChecks.h"
#include "core/data/Database.h"
#include "core/data/SchemaUpgrade.h"
#include "core/data/Texts.h"
#include "core/dialogs/frmStart.h"
#include "core/platform/Edition.h"
#include "core/platform/PrivateFile.h"
#include "core/platform/ReminderFile.h"
#include "core/platform/SystemProbes.h"
#include "core/platform/TemporaryNames.h"
#include "core/state/Setup.h"
#include "core/state/SharedState.h"
#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "core/ui/Help.h"
#include "core/ui/MainWindowLink.h"
#include "core/ui/MessageBox.h"
#include "wizard/WizardFlow.h"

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

// Ends the program at once: no window closes, nothing is saved.
StartupResult endWith(int exitCode)
{
    StartupResult ended;
    ended.exitCode = exitCode;
    return ended;
}

// A data file that the start will not work on: the message names the file
// or folder and the reason, and where it sends the user to the archive
// program, that program's path (%1 in the text). The texts have fallbacks,
// as the file that holds them may be the one that cannot be read.
void reportDataFileProblem(const char* key, const char* polish, const char* english, const QString& where,
                           bool namesArchiveProgram = false)
{
    QString text = GetText(QLatin1String(key), EditionText(polish, english));
    if (namesArchiveProgram)
        text = text.arg(QDir::toNativeSeparators(ArchiveProgramPath()));
    SystemMessage(
        text + u'\n' + QDir::toNativeSeparators(where),
        GetText(QStringLiteral("OgolneBladPlikuDanychTytul"), EditionText("Błąd pliku danych", "Data file error")));
}

// A data file in which SQLite met a page it cannot read, or which is no
// database at all: the start ends without writing to it.
void reportDamagedDataFile()
{
    reportDataFileProblem("OgolneUszkodzoneStrony",
                          "Plik danych jest uszkodzony: części jego zawartości nie można odczytać. Nic w nim nie "
                          "zostało zapisane. Napraw go programem archiwizującym Devededu (%1): w jego oknie "
                          "„Archives” naciśnij przycisk „Repair” (napisy programu Devededu są po angielsku), a potem "
                          "uruchom ten program ponownie.",
                          "The data file is damaged: part of it cannot be read. Nothing has been written to it. "
                          "Repair it with the archive program Devededu (%1): in its window \"Archives\" press the "
                          "\"Repair\" button, then start this program again.",
                          DataFilePath(), true);
}

// A journal of an unfinished write beside the data file, decided before the
// engine opens the file (its first read would roll the journal back). One
// that cannot belong to the file, or whose whole roll-back would damage a
// sound file (an old copy of its own journal), is set aside, kept and said,
// and the start goes on with the file as its last whole write left it. The
// file's own that the engine would not roll back whole (its header damaged
// or its first sector lost, a record damaged, cut short) ends the start: the
// engine would ignore or delete it and open the file with that write half in
// it, while Devededu's repair puts back every page it proves. Nothing is
// written to the file; the texts are not read from it.
bool journalSettled(bool reminderMode)
{
    const QString path = DataFilePath();
    const JournalStanding standing = JudgeJournalByItsRollBack(path, DataFilePassword());
    if (standing == JournalStanding::Foreign) {
        QString error;
        const QString setAside = SetAsideForeignJournal(path, &error);
        if (setAside.isEmpty()) {
            if (!reminderMode)
                reportDataFileProblem("OgolneDziennikObcyZostal",
                                      "Obok pliku danych leży dziennik niedokończonej zmiany, który nie należy do "
                                      "niego, a nie udało się go odłożyć. Przenieś ten plik w inne miejsce i uruchom "
                                      "program ponownie.",
                                      "Beside the data file lies the journal of an unfinished change that does not "
                                      "belong to it, and it could not be put aside. Move that file elsewhere and "
                                      "start the program again.",
                                      FinalPath(path) + QStringLiteral("-journal\n") + error);
            return false;
        }
        const QString text =
            GetText(QStringLiteral("OgolneDziennikObcy"),
                    EditionText("Obok pliku danych leżał dziennik niedokończonej zmiany, który nie może należeć do "
                                "niego (może to kopia dziennika innego pliku danych). Nie został zastosowany: "
                                "odłożono go bez zmian jako",
                                "Beside the data file lay the journal of an unfinished change that cannot belong to "
                                "it (it may be a copy of another data file's journal). It has not been applied: it "
                                "has been put aside unchanged as"))
            + u'\n' + QDir::toNativeSeparators(setAside);
        if (reminderMode)
            qWarning("%s", qUtf8Printable(text));
        else
            SystemMessage(text, GetText(QStringLiteral("OgolneDziennikObcyTytul"),
                                        EditionText("Dziennik odłożony", "Journal put aside")));
        return true;
    }
    if (standing != JournalStanding::Damaged)
        return true;
    if (!reminderMode)
        reportDataFileProblem("OgolneDziennikUszkodzony",
                              "Zapis zmiany w pliku danych nie został dokończony, a dziennik potrzebny do jej "
                              "cofnięcia jest uszkodzony. Nic w pliku nie zostało zapisane. Napraw go programem "
                              "archiwizującym Devededu (%1): w jego oknie „Archives” naciśnij przycisk „Repair” "
                              "(napisy programu Devededu są po angielsku), a potem uruchom ten program ponownie.",
                              "A change to the data file was not finished, and the journal needed to undo it is "
                              "damaged. Nothing has been written to the file. Repair it with the archive program "
                              "Devededu (%1): in its window \"Archives\" press the \"Repair\" button, then start "
                              "this program again.",
                              path, true);
    return false;
}

// The data file test: a missing file, one the user may not read or change,
// one that is damaged or not ours and one that lacks tables or columns end
// the start (with a message outside the reminder mode). Nothing is written
// to the file.
bool dataFileReady(bool reminderMode)
{
    const QString path = DataFilePath();
    const DataFileAccess access = CheckDataFileAccess(path);
    QStringList missing;
    bool damaged = false;
    bool versionRowsAmiss = false;
    if (access == DataFileAccess::Ready && ConnectDatabase(&damaged)) {
        missing = MissingTablesAndColumns(*SharedDatabase());
        versionRowsAmiss = missing.isEmpty() && VersionRowsAmiss(*SharedDatabase());
        // The tables could not all be read, or the upgrade could not make
        // anew an object the file declares amiss.
        damaged = SharedDatabase()->damaged() || (missing.isEmpty() && RenewedObjectsAmiss(*SharedDatabase()));
        if (missing.isEmpty() && !damaged && !versionRowsAmiss)
            return true;
        CloseDatabase();
    } else if (access == DataFileAccess::Ready && !damaged) {
        // A file without a version row holds no access verifier to open it
        // by: what it lacks is told as of a file that opens.
        if (const std::unique_ptr<Database> db = Database::openExisting(path)) {
            missing = MissingTablesAndColumns(*db);
            versionRowsAmiss = missing.isEmpty() && VersionRowsAmiss(*db);
        }
    }
    if (reminderMode)
        return false;
    switch (access) {
    case DataFileAccess::Missing:
        SystemMessage(
            GetText(QStringLiteral("Module138"), EditionText("Nie znaleziono pliku danych programu.",
                                                             "The data file of the program could not be found."))
                + u'\n' + QDir::toNativeSeparators(path),
            GetText(QStringLiteral("Module139"), EditionText("Brak pliku danych", "Data file missing")));
        break;
    case DataFileAccess::Unreadable:
        reportDataFileProblem("OgolneBladOdczytu",
                              "Nie masz prawa odczytu pliku danych. Nadaj sobie prawo odczytu i zapisu tego pliku "
                              "i uruchom program ponownie.",
                              "You may not read the data file. Give yourself the right to read and write it and "
                              "start the program again.",
                              path);
        break;
    case DataFileAccess::ReadOnly:
        reportDataFileProblem("OgolneTylkoDoOdczytu",
                              "Plik danych jest tylko do odczytu: program nie mógłby zapisać w nim żadnej zmiany. "
                              "Zezwól na zapis pliku i uruchom program ponownie.",
                              "The data file is read-only: the program could not store any change in it. Allow "
                              "writing to the file and start the program again.",
                              path);
        break;
    case DataFileAccess::FolderReadOnly:
        reportDataFileProblem("OgolneFolderTylkoDoOdczytu",
                              "W folderze pliku danych nie można zapisywać: program nie mógłby zapisać żadnej zmiany "
                              "w pliku danych. Zezwól na zapis w folderze i uruchom program ponownie.",
                              "The data file's folder cannot be written to: the program could not store any change "
                              "in the data file. Allow writing to the folder and start the program again.",
                              QFileInfo(path).absolutePath());
        break;
    case DataFileAccess::Ready:
        // Said as Devededu says it: the one test its commands and its repair use.
        if (HoldsNoDataBase(path)) {
            reportDataFileProblem(
                "OgolneBrakBazy",
                "Plik danych nie zawiera bazy danych tego programu: jest pusty albo zawiera inne dane (nie ma w nim "
                "ani jednej strony bazy danych albo jest w nim baza danych innego programu). Nic w nim nie zostało "
                "zapisane. Żadna naprawa nie zrobi z niego bazy danych tego programu: odtwórz plik danych z archiwum "
                "programem archiwizującym Devededu (%1): w jego oknie "
                "„Archives” naciśnij przycisk „Reproduce from the archives” (napisy programu Devededu są po "
                "angielsku). Jeśli nie masz archiwum, przenieś poniższy plik danych w inne miejsce, a „scripts/run” "
                "utworzy w jego miejscu nowy, pusty plik danych.",
                "The data file holds no data base of this program: it is empty or holds other data (not one page of a "
                "data base, or another program's data base). Nothing has been written to it. No repair can make a "
                "data base of this program of it: restore the data "
                "file from an archive with the archive program Devededu (%1): in its window \"Archives\" press the "
                "\"Reproduce from the archives\" button. With no archive at hand, move the data file below "
                "elsewhere, and \"scripts/run\" makes a new, empty data file in its place.",
                path, true);
        } else if (damaged) {
            reportDamagedDataFile();
        } else if (versionRowsAmiss) {
            reportDataFileProblem("OgolneWierszWersji",
                                  "Plik danych jest uszkodzony: brakuje w nim wiersza wersji bazy danych, wiersz ten "
                                  "jest powtórzony albo podaje inną wersję. Nic w nim nie zostało zapisane. Napraw go "
                                  "programem archiwizującym Devededu (%1): w jego oknie „Archives” naciśnij przycisk "
                                  "„Repair” (napisy programu Devededu są po angielsku), a potem uruchom ten program "
                                  "ponownie.",
                                  "The data file is damaged: its schema-version row is missing, repeated or of "
                                  "another version. Nothing has been written to it. Repair it with the archive "
                                  "program Devededu (%1): in its window \"Archives\" press the \"Repair\" button, "
                                  "then start this program again.",
                                  path, true);
        } else if (!missing.isEmpty()) {
            reportDataFileProblem(
                "OgolneUszkodzony",
                "Plik danych jest uszkodzony: brakuje w nim tabel lub kolumn potrzebnych programowi. Nic w nim nie "
                "zostało zapisane. Napraw go programem archiwizującym Devededu (%1): w jego oknie „Archives” naciśnij "
                "przycisk „Repair” (napisy programu Devededu są po angielsku), a potem uruchom ten program ponownie. "
                "Wierszy brakującej tabeli naprawa nie przywróci; przywróci je archiwum („Reproduce from the "
                "archives”).",
                "The data file is damaged: it lacks tables or columns the program needs. Nothing has been written to "
                "it. Repair it with the archive program Devededu (%1): in its window \"Archives\" press the "
                "\"Repair\" button, then start this program again. A repair cannot bring back the rows of a missing "
                "table; an archive can (\"Reproduce from the archives\").",
                path + QStringLiteral("\n") + missing.join(QStringLiteral(", ")), true);
        } else {
            reportDataFileProblem("OgolneBladPlikuDanych",
                                  "Pliku danych nie można otworzyć albo nie jest plikiem danych tego programu.",
                                  "The data file cannot be opened or is not a data file of this program.", path);
        }
        break;
    }
    return false;
}

// The splash, shown at once and repainted; while the data file is being
// brought up to date it says so.
void showSplash(bool upgrading = false)
{
    QWidget* splash = Form(FormNames::frmStart);
    if (!splash)
        return;
    if (auto* own = qobject_cast<frmStart*>(splash))
        own->SayUpgrading(upgrading);
    splash->show();
    splash->repaint();
}

// An upgrade that has work to do (seconds on a large file) shows the splash
// first and keeps it painted: the windows are painted between its steps, and
// no key or click reaches any window meanwhile.
UpgradeProgress splashWhileUpgrading()
{
    return {[] { showSplash(true); }, [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }};
}

// The schema upgrade runs in one transaction: when it fails the file is as
// it was, and the start ends rather than show figures of a file half read.
bool schemaUpToDate(bool reminderMode)
{
    if (UpgradeSchemaAndLoadFormats(reminderMode ? UpgradeProgress{} : splashWhileUpgrading()))
        return true;
    if (QWidget* splash = LoadedForm(FormNames::frmStart))
        splash->hide();
    if (!reminderMode && SharedDatabase() && SharedDatabase()->damaged()) {
        reportDamagedDataFile();
    } else if (!reminderMode) {
        const QString reason = SharedDatabase() ? SharedDatabase()->lastError() : QString();
        reportDataFileProblem(
            "OgolneBladAktualizacji",
            "Nie udało się uaktualnić pliku danych do tej wersji programu. Nic w nim nie zostało "
            "zmienione. Zwolnij miejsce na dysku lub zezwól na zapis pliku i uruchom program ponownie.",
            "The data file could not be brought up to date for this version of the program. Nothing "
            "in it has been changed. Free some disk space or allow writing to the file and start "
            "the program again.",
            DataFilePath() + (reason.isEmpty() ? QString() : u'\n' + reason));
    }
    CloseDatabase();
    return false;
}

// A data file held by another live run: the normal start says so, which
// program holds it and the lock file; the reminder mode, which shows no
// window, says it on its error output. The texts are not read from the data
// file, which is not opened.
void reportFileInUse(const QString& holder, bool reminderMode)
{
    const QString text =
        EditionText("Plik danych jest używany przez inny program. Zamknij go i uruchom program ponownie.",
                    "The data file is in use by another program. Close it and start the program again.")
        + u'\n' + QDir::toNativeSeparators(DataFilePath()) + u'\n' + holder;
    if (reminderMode)
        qCritical("%s", qUtf8Printable(text));
    else
        SystemMessage(text, EditionText("Plik danych w użyciu", "Data file in use"));
}

// Starts the reminder program when it is an executable file in the data
// folder: by its absolute path, without a shell, from the program folder.
void startReminderProgram()
{
    const QFileInfo program(QDir(DataFolder()).filePath(ReminderProgram));
    if (program.isFile() && program.isExecutable())
        QProcess::startDetached(program.absoluteFilePath(), {}, ProgramFolder());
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

    Env.EditionLanguage = 2;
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
    // What a Devededu command killed in the middle left goes, as its next run
    // removes it: its temporary files (each as large as the data file), a
    // journal it set aside while it put a new file in place (back beside the
    // file it belongs to or, the file replaced, gone), and a copy it was
    // keeping of a file it was stopped before replacing, which is that file.
    RemoveLeftoversOfKilledRuns(DataFilePath());
    MakeFilePrivate(DataFilePath());  // a file that others could read becomes the user's alone
    if (!journalSettled(reminderMode) || !dataFileReady(reminderMode) || !schemaUpToDate(reminderMode))
        return endWith(1);

    Env.FixedFontName = IsWin9x() ? QStringLiteral("Courier") : QStringLiteral("Courier New");
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));

    if (const QString separator = GetDecimalSeparator(); !separator.isEmpty())
        Env.DecimalSeparator = separator[0];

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

    HandOver = FreshHandOver(Today());

    RunFirstStartWizard();
    LoadSetup();
    // Touching the main window loads it; its band shows today's name days.
    Form(FormNames::frmMain);
    if (MainWindowRefresh* main = MainWindow())
        main->ShowNameDays(Today());

    // A damaged page met by what the start has read (the settings, the texts,
    // everything the main window shows) ends the start: nothing has been
    // written, as the connection stopped taking changes at the damage. Damage
    // met later, where the start did not read, is said once when it is met.
    if (SharedDatabase() && SharedDatabase()->damaged()) {
        reportDamagedDataFile();
        return endWith(1);
    }
    SetDataFileDamagedHandler(SayDataFileDamaged);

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
    if (Env.FirstRunWizardRan)
        showIfRegistered(FormNames::frmKreatorPomoc);
    result.runEventLoop = true;
    return result;
}

ScreenFit CheckScreenWidth(int widthPixels)
{
    if (widthPixels < 800) {
        MyMsgBox(GetText(QStringLiteral("Module140"),
                         QStringLiteral("Program wymaga ekranu o szerokości co najmniej 800 punktów.")),
                 1, GetText(QStringLiteral("Module141"), QStringLiteral("Za mała rozdzielczość")), 2);
        return ScreenFit::TooNarrow;
    }
    return widthPixels == 800 ? ScreenFit::Maximised : ScreenFit::Normal;
}

}  // namespace brivna
