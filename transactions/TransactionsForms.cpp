#include "transactions/TransactionsForms.h"

#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "transactions/frmEdycjaTransakcji.h"
#include "transactions/frmEdycjaTransakcjiWewnetrznej.h"

namespace brivna {

void RegisterTransactionsForms()
{
    RegisterForm(FormNames::frmEdycjaTransakcji, [] { return new frmEdycjaTransakcji; });
    RegisterForm(FormNames::frmEdycjaTransakcjiWewnetrznej, [] { return new frmEdycjaTransakcjiWewnetrznej; });
}

}  // namespace brivna
