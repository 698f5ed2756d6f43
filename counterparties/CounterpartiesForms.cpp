#include "counterparties/CounterpartiesForms.h"

#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "counterparties/frmEdycjaKontrahenta.h"
#include "counterparties/frmPrzegladKontrahentow.h"

namespace brivna {

void RegisterCounterpartiesForms()
{
    // Each window loads (reads its inputs from the shared state) when it is made.
    RegisterForm(FormNames::frmPrzegladKontrahentow, [] {
        auto* window = new frmPrzegladKontrahentow;
        window->Form_Load();
        return window;
    });
    RegisterForm(FormNames::frmEdycjaKontrahenta, [] {
        auto* window = new frmEdycjaKontrahenta;
        window->Form_Load();
        return window;
    });
}

}  // namespace brivna
