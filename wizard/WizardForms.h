#pragma once

namespace brivna {

// The first-run wizard's windows into the form registry.
void RegisterWizardForms();

}  // namespace brivna
