/*
 * Ties the name of each entry, template, periodic and list window to a function that creates it,
 * so that other code can open a window by name without including its header.
 */
#include "transactions/TransactionsForms.h"

#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "transactions/frmEdycjaSzablonuWewnetrznego.h"
#include "transactions/frmEdycjaSzablonuZewnetrznego.h"
#include "transactions/frmEdycjaTransakcji.h"
#include "transactions/frmEdycjaTransakcjiWewnetrznej.h"
#include "transactions/frmOkresowe.h"
#include "transactions/frmParagon.h"
#include "transactions/frmPrzegladTransakcji.h"
#include "transactions/frmPrzegladTransakcjiWewnetrznych.h"
#include "transactions/frmSzablonyWewnetrzne.h"
#include "transactions/frmSzablonyZewnetrzne.h"

namespace brivna {

void RegisterTransactionsForms()
{
    // Nothing is built at this point: each lambda creates a fresh window when it is called. That
    // matters for windows such as the transfer template dialog, which reads the shared hand-over
    // record in its constructor and so must be created after that record is set.
    RegisterForm(FormNames::frmEdycjaTransakcji, [] { return new frmEdycjaTransakcji; });
    RegisterForm(FormNames::frmEdycjaTransakcjiWewnetrznej, [] { return new frmEdycjaTransakcjiWewnetrznej; });
    RegisterForm(FormNames::frmParagon, [] { return new frmParagon; });
    RegisterForm(FormNames::frmSzablonyZewnetrzne, [] { return new frmSzablonyZewnetrzne; });
    RegisterForm(FormNames::frmSzablonyWewnetrzne, [] { return new frmSzablonyWewnetrzne; });
    RegisterForm(FormNames::frmEdycjaSzablonuZewnetrznego, [] { return new frmEdycjaSzablonuZewnetrznego; });
    RegisterForm(FormNames::frmEdycjaSzablonuWewnetrznego, [] { return new frmEdycjaSzablonuWewnetrznego; });
    RegisterForm(FormNames::frmOkresowe, [] { return new frmOkresowe; });
    // No header above carries this class's name; it comes in through one of the others, so take
    // care when removing an include that looks unneeded.
    RegisterForm(FormNames::frmEdycjaOkresowych, [] { return new frmEdycjaOkresowych; });
    RegisterForm(FormNames::frmPrzegladTransakcji, [] { return new frmPrzegladTransakcji; });
    RegisterForm(FormNames::frmPrzegladTransakcjiWewnetrznych, [] { return new frmPrzegladTransakcjiWewnetrznych; });
}

}  // namespace brivna
