#include "accounts/AccountsForms.h"

#include "accounts/frmEdycjaKonta.h"
#include "accounts/frmPrzegladKont.h"
#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"

namespace brivna {

void RegisterAccountsForms()
{
    // Each window loads (reads its inputs from the shared state) when it is made.
    RegisterForm(FormNames::frmPrzegladKont, [] {
        auto* window = new frmPrzegladKont;
        window->Form_Load();
        return window;
    });
    RegisterForm(FormNames::frmEdycjaKonta, [] {
        auto* window = new frmEdycjaKonta;
        window->Form_Load();
        return window;
    });
}

}  // namespace brivna
