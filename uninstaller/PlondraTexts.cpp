/*
 * Holds the uninstaller's wording as two complete sets, one per language, each built once and then
 * handed out by reference. The window puts some of the texts on its labels and buttons, and the
 * removal code uses the others for its question, errors and final report. Several are only part of
 * a message: the removal code fills their numbered places or adds a line below them, so the
 * wording must fit what is joined to it.
 */
#include "uninstaller/PlondraTexts.h"

namespace brivna {

namespace {

// A field left out here stays an empty QString without any error, so a new field of PlondraTexts
// needs a line in both polish() and english(). The title for a missing script is not set here;
// PlondraTextsFor adds it.
PlondraTexts polish()
{
    PlondraTexts t;
    t.product = QStringLiteral("Brivna");
    t.sideBand = QStringLiteral("Program instalacyjny");
    t.question = QStringLiteral("Czy jesteś pewny, że chcesz odinstalować program Brivna?");
    t.warning = QStringLiteral(
        "Odinstalowanie programu spowoduje utratę danych finansowych gromadzonych przy użyciu programu.");
    t.uninstallButton = QStringLiteral("Odinstaluj");
    t.keepButton = QStringLiteral("Pozostaw program");
    t.confirmation = QStringLiteral("Czy na pewno chcesz odinstalować program?");
    // Besides the question, this also heads the final report, both after success and after a
    // failed script.
    t.confirmationTitle = QStringLiteral("Odinstalowanie");
    t.scriptMissing = QStringLiteral(
        "Deinstalator nie znaleziony - aby odinstalować wybierz Dodaj/Usuń programy z Panelu sterowania.");
    t.mainProgramRunning = QStringLiteral("Aby odinstalować musisz wyłączyć program Brivna");
    t.reminderRunning = QStringLiteral("Aby odinstalować musisz wyłączyć Tikkela");
    t.scriptUnsafe = QStringLiteral(
        "Deinstalator nie został uruchomiony: on i jego folder muszą należeć do Ciebie lub do administratora, "
        "a nikt inny nie może ich zmienić.");
    t.startFailed = QStringLiteral("Nie udało się uruchomić deinstalatora.");
    t.archiveProgramRunning = QStringLiteral("Aby odinstalować musisz wyłączyć program devededu");
    // The colon is needed: the removal code puts the name of the lock's holder on the next line.
    t.dataFileInUse = QStringLiteral("Aby odinstalować musisz wyłączyć program, który używa pliku danych:");
    t.removed = QStringLiteral("Program Brivna został usunięty z folderu %1.");
    // The places are filled by two arg() calls, the status first and then the folder, and arg()
    // replaces the lowest number left. With status 3, %1 becomes 3 and then %2 the folder; swapped
    // numbers would put the folder where the status belongs.
    t.scriptFailed = QStringLiteral(
        "Deinstalator zakończył pracę z kodem %1: program Brivna mógł nie zostać całkiem usunięty z folderu %2.");
    t.dataKept = QStringLiteral("Twoje dane pozostały w folderze %1; usuń ten folder, gdy nie będą Ci już potrzebne.");
    return t;
}

PlondraTexts english()
{
    PlondraTexts t;
    t.product = QStringLiteral("Tallowby");
    t.sideBand = QStringLiteral("Installer");
    t.question = QStringLiteral("Are you sure you want to uninstall Tallowby program?");
    t.warning = QStringLiteral(
        "Uninstallation of the program will cause the loss of financial data accumulated with the use of the program.");
    t.uninstallButton = QStringLiteral("Uninstall");
    t.keepButton = QStringLiteral("Preserve the program");
    t.confirmation = QStringLiteral("Do you really want to uninstall the program?");
    t.confirmationTitle = QStringLiteral("Uninstallation");
    t.scriptMissing = QStringLiteral("Uninstaller not found.");
    t.mainProgramRunning = QStringLiteral("Turn the Tallowby program off first.");
    t.reminderRunning = QStringLiteral("Turn the Reminder off first (right down corner of the screen - icon B).");
    // The script's path follows on a line of its own, so the sentence ends here without naming it.
    // The same goes for startFailed.
    t.scriptUnsafe = QStringLiteral(
        "The uninstaller was not started: it and its folder must be owned by you or by the administrator, and "
        "nobody else may change them.");
    t.startFailed = QStringLiteral("The uninstaller could not be started.");
    t.archiveProgramRunning = QStringLiteral("Turn the Archives program off first.");
    t.dataFileInUse = QStringLiteral("Turn off the program that uses the data file first:");
    t.removed = QStringLiteral("Tallowby was removed from %1.");
    t.scriptFailed =
        QStringLiteral("The uninstaller ended with status %1: Tallowby may not have been wholly removed from %2.");
    // Joined as a second line to either removed or scriptFailed, so it has to read correctly after
    // a success and after a failure.
    t.dataKept = QStringLiteral("Your data is still in %1; delete that folder when you no longer need it.");
    return t;
}

}  // namespace

// Only 1 selects Polish; 2 and any other value, such as 0, give English. Both sets are function
// statics, built on the first call and kept until the program ends, which is why Form1 can hold a
// plain reference.
const PlondraTexts& PlondraTextsFor(int editionLanguage)
{
    static const PlondraTexts polishTexts = [] {
        PlondraTexts t = polish();
        // This title also heads the message about a script that fails the ownership check, not
        // just the one about a missing script.
        t.scriptMissingTitle = QStringLiteral("Install");
        return t;
    }();
    static const PlondraTexts englishTexts = [] {
        PlondraTexts t = english();
        t.scriptMissingTitle = QStringLiteral("Install");
        return t;
    }();
    return editionLanguage == 1 ? polishTexts : englishTexts;
}

}  // namespace brivna
