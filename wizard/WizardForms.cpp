/*
 * Ties the wizard's windows to their form names, so that other code opens them by name, and
 * connects the main window to the wizard's entry points.
 */
#include "wizard/WizardForms.h"

#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "wizard/WizardFlow.h"
#include "wizard/frmKreatorKategorie.h"
#include "wizard/frmKreatorKolory.h"
#include "wizard/frmKreatorKonta.h"
#include "wizard/frmKreatorKontrahenci.h"
#include "wizard/frmKreatorWitamy.h"

namespace brivna {

void RegisterWizardForms()
{
    // Each call of a factory builds a fresh page, so nothing typed into an earlier one carries
    // over.
    RegisterForm(FormNames::frmKreatorWitamy, [] { return new frmKreatorWitamy; });
    RegisterForm(FormNames::frmKreatorKategorie, [] { return new frmKreatorKategorie; });
    RegisterForm(FormNames::frmKreatorKonta, [] { return new frmKreatorKonta; });
    RegisterForm(FormNames::frmKreatorKontrahenci, [] { return new frmKreatorKontrahenci; });
    RegisterForm(FormNames::frmKreatorKolory, [] { return new frmKreatorKolory; });
    InstallWizardLink();
}

}  // namespace brivna
