#include "tests/support/WindowTest.h"

#include "core/data/Environment.h"
#include "core/data/SchemaUpgrade.h"
#include "core/ui/Forms.h"
#include "core/ui/MessageBox.h"

#include <ostream>

void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace brivna::test {

void WindowTest::SetUp()
{
    if (systemLocale)
        locale_.emplace(*systemLocale);
    Env.EditionLanguage = edition;  // before the upgrade, which writes the edition's date patterns
    if (pinnedDay.isValid())
        PinToday(pinnedDay);
    DataFileTest::SetUp();
    ASSERT_TRUE(UpgradeSchemaAndLoadFormats());
    SetDataFileDamagedHandler(SayDataFileDamaged);  // as the program's start does
}

void WindowTest::TearDown()
{
    UnloadAllForms();  // a window may write to the data file as it closes
    DataFileTest::TearDown();
    locale_.reset();
}

}  // namespace brivna::test
