#include "wizard/WizardFlow.h"

#include "core/data/Environment.h"
#include "core/data/Texts.h"
#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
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
    const SetNameColumn own = EditionLanguage == 1 ? SetNameColumn::Polish : SetNameColumn::English;
    return SetNameColumnNamed(GetText(QStringLiteral("OgolneJezyk"))).value_or(own);
}

}  // namespace brivna
