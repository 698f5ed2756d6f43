// Every window the program names is registered by its folder, apart from the
// windows still to be built, which ShowModal answers as not available.

#include "app/AppForms.h"
#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"

#include <gtest/gtest.h>

namespace brivna::test {
namespace {

// Windows whose folders have not landed yet.
const QStringList NotBuiltYet = {
    FormNames::frmRaportKontaWCzasie, FormNames::frmRaportKategorieWCzasie, FormNames::frmRaportKontrahentaWCzasie,
    FormNames::frmRaportOszczednosciKategorie, FormNames::frmRaportSumaryczny, FormNames::frmEdycjaPrzelewu,
    FormNames::frmWydrukPrzelewu,
};

TEST(FormNames, EveryBuiltWindowIsRegisteredAndNoOtherIs)
{
    RegisterAllForms();
    for (const QString& name : FormNames::All())
        EXPECT_EQ(IsFormRegistered(name), !NotBuiltYet.contains(name)) << name.toStdString();
}

}  // namespace
}  // namespace brivna::test
