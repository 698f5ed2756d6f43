#pragma once
// The first-run wizard as the main window's "start over" runs it, reached
// without including the wizard's headers: the wizard's folder fills it in
// when its windows are registered. Both are null until then.

namespace brivna {

struct FirstRunWizardLink {
    bool (*isDatabaseEmpty)() = nullptr;      // no categories, accounts and counterparties
    void (*runFromCategoryPage)() = nullptr;  // the wizard from its category step; an unfinished run is taken back
};

inline FirstRunWizardLink FirstRunWizard;

}  // namespace brivna
