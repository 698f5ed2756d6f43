// Starting over: after three confirmations all bookkeeping data goes and the
// first-run wizard sets the program up again from its category page.
#include "core/data/Database.h"
#include "core/data/Texts.h"
#include "core/state/SharedState.h"
#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "core/ui/MessageBox.h"
#include "core/ui/WizardLink.h"
#include "mainwindow/MainQueries.h"
#include "mainwindow/frmMain.h"

namespace brivna {

// Works in a fixed order: questions, deletion, wizard, then a refresh of the main window. A file
// that is already empty skips both the questions and the deletion and goes straight to the wizard.
// Each early return comes before the wizard is called, so a refusal or a failed deletion starts
// nothing and refreshes nothing.
void frmMain::mnuKreator_Click()
{
    // Both members are called further down, so the command does nothing while either of them is
    // unset.
    if (!FirstRunWizard.isDatabaseEmpty || !FirstRunWizard.runFromCategoryPage)
        return;
    if (!FirstRunWizard.isDatabaseEmpty()) {
        struct Question {
            const char* textKey;
            const char* text;
            const char* titleKey;
            const char* title;
            int icon;
        };
        static const Question questions[] = {
            {"frmMain192",
             "Kreator usunie wszystkie kategorie, konta, kontrahentów, szablony i transakcje. Czy kontynuować?",
             "frmMain193", "Kreator", 1},
            {"frmMain194", "Wszystkie dane zostaną bezpowrotnie usunięte. Czy na pewno?", "frmMain195", "Uwaga", 2},
            {"frmMain196", "Ostatnie pytanie: usunąć wszystkie dane i uruchomić kreator?", "frmMain197",
             "Ostatnie ostrzeżenie", 2},
        };
        for (const Question& q : questions) {
            const int answer = MyMsgBox(GetText(QString::fromLatin1(q.textKey), QString::fromUtf8(q.text)), 2,
                                        GetText(QString::fromLatin1(q.titleKey), QString::fromUtf8(q.title)), q.icon);
            // Answer 3 to any of the questions ends the command. The deletion comes after the
            // loop, so agreeing twice and refusing the third time still leaves the data whole.
            if (answer == 3)
                return;
        }
        // The wizard starts only on a file whose bookkeeping data has gone whole.
        if (!ConnectDatabase() || !DeleteAllBookkeeping(*SharedDatabase())) {
            MyMsgBox(NotWrittenText(GetText(QStringLiteral("frmMainBladKreatora"),
                                            QStringLiteral("Nie udało się usunąć danych; plik danych pozostał bez "
                                                           "zmian, a kreator nie zostanie uruchomiony."))),
                     1, GetText(QStringLiteral("OgolneBladPlikuDanychTytul"), QStringLiteral("Błąd pliku danych")), 2);
            return;
        }
    }

    FirstRunWizard.runFromCategoryPage();

    // Called whatever came of the wizard: the old rows may be gone by now, and the main window
    // would otherwise go on showing them.
    OdswiezMain();
    OdswiezMainWewnetrzne();
    OdswiezMainZaplanowane();
    OdswiezMainWewnetrzneZaplanowane();
    StanKont();
}

}  // namespace brivna
