#include "core/ui/MessageBox.h"

#include "core/data/DataFileChecks.h"
#include "core/data/Database.h"
#include "core/data/Texts.h"
#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "core/ui/frmMsgBox.h"

#include <QDir>

namespace brivna {

int MyMsgBox(const QString& text, int buttons, const QString& title, int icon)
{
    if (Responder* r = CurrentResponder())
        return r->messageBox(text, buttons, title, icon);
    const QString name = FormNames::frmMsgBox;
    auto* box = FormAs<frmMsgBox>(name);
    // A box raised while another one is up (or before the core windows are
    // registered) gets a window of its own.
    if (!box || box->isVisible()) {
        frmMsgBox own;
        return own.MyMsgboxDzialaj(text, buttons, title, icon);
    }
    const int answer = box->MyMsgboxDzialaj(text, buttons, title, icon);
    UnloadForm(name);
    return answer;
}

QString NotWrittenText(const QString& text)
{
    // The program's connection takes no change once it has met damage; a
    // change refused in the step that met it follows the message of the
    // damage itself, which the user has just read.
    const Database* db = SharedDatabase();
    return db && db->damaged() && !DataFileDamageJustSaid() ? text + QStringLiteral("\n\n") + DataFileDamagedText()
                                                            : text;
}

void SayNotDeleted()
{
    MyMsgBox(
        NotWrittenText(GetText(QStringLiteral("OgolneBladUsuwania"),
                               QStringLiteral("Nie udało się usunąć tej pozycji; plik danych pozostał bez zmian."))),
        1, GetText(QStringLiteral("OgolneBladPlikuDanychTytul"), QStringLiteral("Błąd pliku danych")), 2);
}

QString DataFileDamagedText()
{
    return GetText(QStringLiteral("OgolnePlikUszkodzony"),
                   EditionText("Plik danych jest uszkodzony: części jego zawartości nie można odczytać, więc listy i "
                               "sumy mogą być niepełne. Program nie zapisze w nim już żadnej zmiany. Zamknij program "
                               "i napraw plik danych programem archiwizującym Devededu (%1): w jego oknie „Archives” "
                               "naciśnij przycisk „Repair” (napisy programu Devededu są po angielsku).",
                               "The data file is damaged: part of it cannot be read, so lists and sums may be "
                               "incomplete. The program will write no further change into it. Close the program and "
                               "repair the data file with the archive program Devededu (%1): in its window "
                               "\"Archives\" press the \"Repair\" button."))
        .arg(QDir::toNativeSeparators(ArchiveProgramPath()));
}

void SayDataFileDamaged()
{
    MyMsgBox(DataFileDamagedText(), 1,
             GetText(QStringLiteral("OgolneBladPlikuDanychTytul"), EditionText("Błąd pliku danych", "Data file error")),
             2);
}

}  // namespace brivna
