/*
 * Pairs names from FormNames with functions that make the report windows and enters them in the
 * form registry. No window is built at registration: the lambdas run only when called, and each
 * call makes a new window with new. No parent is passed, and nothing here keeps or deletes the
 * result.
 */
#include "reports/ReportsForms.h"

#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "reports/frmRaport.h"
#include "reports/frmRaportKategorieWCzasie.h"
#include "reports/frmRaportKategorii.h"
#include "reports/frmRaportKontaWCzasie.h"
#include "reports/frmRaportKontrahenta.h"
#include "reports/frmRaportKontrahentaWCzasie.h"
#include "reports/frmRaportOszczednosciKategorie.h"
#include "reports/frmRaportSumaryczny.h"
#include "reports/frmRaportTransakcji.h"
#include "reports/frmRaportTransakcjiWewnetrznych.h"

namespace brivna {

// Has to run before one of these windows is asked for by name. A further report window needs its
// own line here, under the name its callers use.
void RegisterReportsForms()
{
    RegisterForm(FormNames::frmRaport, [] { return new frmRaport; });
    RegisterForm(FormNames::frmRaportTransakcji, [] { return new frmRaportTransakcji; });
    RegisterForm(FormNames::frmRaportTransakcjiWewnetrznych, [] { return new frmRaportTransakcjiWewnetrznych; });
    RegisterForm(FormNames::frmRaportKategorii, [] { return new frmRaportKategorii; });
    RegisterForm(FormNames::frmRaportKontrahenta, [] { return new frmRaportKontrahenta; });
    RegisterForm(FormNames::frmRaportKontaWCzasie, [] { return new frmRaportKontaWCzasie; });
    RegisterForm(FormNames::frmRaportKategorieWCzasie, [] { return new frmRaportKategorieWCzasie; });
    RegisterForm(FormNames::frmRaportKontrahentaWCzasie, [] { return new frmRaportKontrahentaWCzasie; });
    RegisterForm(FormNames::frmRaportOszczednosciKategorie, [] { return new frmRaportOszczednosciKategorie; });
    RegisterForm(FormNames::frmRaportSumaryczny, [] { return new frmRaportSumaryczny; });
}

}  // namespace brivna
