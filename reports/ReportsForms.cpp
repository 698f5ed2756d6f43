#include "reports/ReportsForms.h"

#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "reports/frmRaport.h"
#include "reports/frmRaportKategorii.h"
#include "reports/frmRaportKontrahenta.h"
#include "reports/frmRaportTransakcji.h"
#include "reports/frmRaportTransakcjiWewnetrznych.h"

namespace brivna {

void RegisterReportsForms()
{
    RegisterForm(FormNames::frmRaport, [] { return new frmRaport; });
    RegisterForm(FormNames::frmRaportTransakcji, [] { return new frmRaportTransakcji; });
    RegisterForm(FormNames::frmRaportTransakcjiWewnetrznych, [] { return new frmRaportTransakcjiWewnetrznych; });
    RegisterForm(FormNames::frmRaportKategorii, [] { return new frmRaportKategorii; });
    RegisterForm(FormNames::frmRaportKontrahenta, [] { return new frmRaportKontrahenta; });
}

}  // namespace brivna
