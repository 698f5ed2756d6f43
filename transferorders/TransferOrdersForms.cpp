/*
 * Ties two window names to factories that build the window, run its Form_Load and only then return
 * it, so whoever opens one by name receives it already loaded.
 */
#include "transferorders/TransferOrdersForms.h"

#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "transferorders/frmEdycjaPrzelewu.h"
#include "transferorders/frmWydrukPrzelewu.h"

namespace brivna {

void RegisterTransferOrdersForms()
{
    // Each window loads (reads TransferSlip) when it is made.
    RegisterForm(FormNames::frmEdycjaPrzelewu, [] {
        auto* window = new frmEdycjaPrzelewu;
        window->Form_Load();
        return window;
    });
    RegisterForm(FormNames::frmWydrukPrzelewu, [] {
        auto* window = new frmWydrukPrzelewu;
        window->Form_Load();
        return window;
    });
}

}  // namespace brivna
