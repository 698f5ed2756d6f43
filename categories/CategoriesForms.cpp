/*
 * Registers four windows under their form names, each with a maker that creates the window and
 * runs its Form_Load before handing it back, so the caller gets a loaded window and whatever
 * Form_Load reads must be in place when the maker runs, not at registration.
 */
#include "categories/CategoriesForms.h"

#include "categories/frmEdycjaKategorii.h"
#include "categories/frmKategorieOszczednosci.h"
#include "categories/frmLimitDlaKategorii.h"
#include "categories/frmPrzegladKategorii.h"
#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"

namespace brivna {

namespace {

// Each window loads (reads its inputs from the shared state) when it is made.
template <typename Window>
void RegisterLoaded(const QString& name)
{
    RegisterForm(name, [] {
        auto* window = new Window;
        window->Form_Load();
        return window;
    });
}

}  // namespace

void RegisterCategoriesForms()
{
    RegisterLoaded<frmPrzegladKategorii>(FormNames::frmPrzegladKategorii);
    RegisterLoaded<frmEdycjaKategorii>(FormNames::frmEdycjaKategorii);
    RegisterLoaded<frmLimitDlaKategorii>(FormNames::frmLimitDlaKategorii);
    RegisterLoaded<frmKategorieOszczednosci>(FormNames::frmKategorieOszczednosci);
}

}  // namespace brivna
