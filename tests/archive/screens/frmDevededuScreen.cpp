#include "archive/frmDevededu.h"
#include "tests/support/Screenshot.h"
#include "tests/support/ScriptedConversation.h"

#include <gtest/gtest.h>

namespace brivna {
namespace {

TEST(frmDevededuScreen, Window)
{
    test::ScriptedConversation conversation;
    frmDevededu window(&conversation);
    EXPECT_FALSE(test::SaveScreenshot(&window, QStringLiteral("frmDevededu")).isEmpty());
}

}  // namespace
}  // namespace brivna
