// Starting over: after three confirmations all bookkeeping data goes and the
// first-run wizard sets the program up again from its category page.
#include "mainwindow/frmMain.h"
#include "core/ui/FormNames.h"

#include "core/data/Database.h"
#include "core/ui/Forms.h"
#include "core/ui/MessageBox.h"
#include "core/state/SharedState.h"
#include "core/ui/Startup.h"
#include "core/data/Texts.h"

namespace brivna {

namespace {

// Runs the statements as one change: either all of them take effect or none.
bool ExecuteTogether(std::initializer_list<const char*> statements)
{
    if (!ConnectDatabase())
        return false;
    Database& db = *SharedDatabase();
    Transaction transaction(db);
    for (const char* statement : statements) {
        if (!db.execute(SqlCondition(statement)))
            return false;
    }
    return transaction.commit();
}

}  // namespace

void frmMain::mnuKreator_Click()
{
    if (!IsDatabaseEmpty()) {
        struct Question {
            const char* textKey;
            const char* text;
            const char* titleKey;
            const char* title;
            int icon;
        };
        static const Question questions[] = {
            {"frmMain192", "Kreator usunie wszystkie kategorie, konta, kontrahentów, szablony i transakcje. Czy kontynuować?",
             "frmMain193", "Kreator", 1},
            {"frmMain194", "Wszystkie dane zostaną bezpowrotnie usunięte. Czy na pewno?", "frmMain195", "Uwaga", 2},
            {"frmMain196", "Ostatnie pytanie: usunąć wszystkie dane i uruchomić kreator?", "frmMain197",
             "Ostatnie ostrzeżenie", 2},
        };
        for (const Question& q : questions) {
            const int answer = MyMsgBox(GetText(QString::fromLatin1(q.textKey), QString::fromUtf8(q.text)), 2,
                                        GetText(QString::fromLatin1(q.titleKey), QString::fromUtf8(q.title)), q.icon);
            if (answer == 3)
                return;
        }
        // The wizard starts only on a file whose bookkeeping data has gone whole.
        if (!ExecuteTogether({"DELETE FROM kategorie", "DELETE FROM konta", "DELETE FROM kontrahent",
                              "DELETE FROM szablony", "DELETE FROM szablonywewnetrzne", "DELETE FROM transakcje",
                              "DELETE FROM wewnetrzne", "DELETE FROM zaplanowane", "DELETE FROM zaplanowanewewnetrzne"}))
            return;
    }

    WizardCategorySet = 0;
    WizardColourProfile = 0;
    WizardFinished = false;
    ShowModal(FormNames::frmKreatorKategorie);
    // A wizard left before its end takes back the accounts and counterparties
    // its pages had already saved.
    if (!WizardFinished)
        ExecuteTogether({"DELETE FROM konta", "DELETE FROM kontrahent"});

    OdswiezMain();
    OdswiezMainWewnetrzne();
    OdswiezMainZaplanowane();
    OdswiezMainWewnetrzneZaplanowane();
    StanKont();
}

}  // namespace brivna
