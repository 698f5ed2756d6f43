#include "wizard/WizardFlow.h"

#include "core/data/Environment.h"
#include "core/data/Texts.h"
#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "core/ui/MessageBox.h"
#include "core/ui/WizardLink.h"
#include "wizard/WizardPage.h"

#include <array>

namespace brivna {

int RunStepsAfterCategories()
{
    const std::array<QString, 3> steps{FormNames::frmKreatorKonta, FormNames::frmKreatorKontrahenci,
                                       FormNames::frmKreatorKolory};
    std::size_t step = 0;
    for (;;) {
        const int result = ShowModal(steps[step]);
        if (result == WizardFinish || result == WizardAbort)
            return result;
        if (result == WizardNext && step + 1 < steps.size())
            ++step;
        else if (step == 0)
            return WizardBack;
        else
            --step;
    }
}

SetNameColumn EditionSetNameColumn()
{
    const SetNameColumn own = Env.EditionLanguage == 1 ? SetNameColumn::Polish : SetNameColumn::English;
    return SetNameColumnNamed(GetText(QStringLiteral("OgolneJezyk"))).value_or(own);
}

namespace {

// The wizard's windows are the program's own; a start-up test may run without them.
void showIfRegistered(const QString& form)
{
    if (IsFormRegistered(form))
        ShowModal(form);
}

void startWizardRun()
{
    HandOver.Wizard.WizardCategorySet = 0;
    HandOver.Wizard.WizardColourProfile = 0;
    HandOver.Wizard.WizardFinished = false;
}

}  // namespace

void RunFirstStartWizard()
{
    // What the wizard writes at the start goes only into a file whose pages
    // are sound; the file of a first run is small, so the check is quick.
    const auto soundFile = [] { return ConnectDatabase() && SharedDatabase()->checkPages(); };
    // A run that the program left half way (it stopped mid-wizard) takes back
    // what its pages stored, so that the wizard runs again.
    if (ConnectDatabase() && IsWizardUnderWay(*SharedDatabase()) && soundFile())
        SettleWizardMark(*SharedDatabase());
    if (!IsDatabaseEmpty() || !soundFile()) {
        Env.FirstRunWizardRan = false;
        return;
    }
    Env.FirstRunWizardRan = true;
    SetupCopy.colours() = DefaultColourProfile();
    startWizardRun();

    showIfRegistered(FormNames::frmKreatorWitamy);
    showIfRegistered(FormNames::frmKreatorKategorie);
    if (!HandOver.Wizard.WizardFinished)
        DiscardAbandonedWizard();
}

void RunWizardFromCategoryPage()
{
    startWizardRun();
    ShowModal(FormNames::frmKreatorKategorie);
    if (!HandOver.Wizard.WizardFinished)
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

bool IsDatabaseEmpty() { return ConnectDatabase() && IsDataFileEmpty(*SharedDatabase()); }

void InstallWizardLink() { FirstRunWizard = {IsDatabaseEmpty, RunWizardFromCategoryPage}; }

}  // namespace brivna
