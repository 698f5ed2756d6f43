// Every window the program names is registered by its folder.

#include "app/AppForms.h"
#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"

#include <gtest/gtest.h>

namespace brivna::test {
namespace {

TEST(FormNames, EveryWindowIsRegistered)
{
    RegisterAllForms();
    for (const QString& name : FormNames::All())
        EXPECT_TRUE(IsFormRegistered(name)) << name.toStdString();
}

}  // namespace
}  // namespace brivna::test
