#include "tests/support/Screenshot.h"
#include "tests/support/ScriptedConversation.h"
#include "uninstaller/Form1.h"

#include <gtest/gtest.h>

namespace brivna {
namespace {

TEST(Form1Screen, Window)
{
    test::ScriptedConversation conversation;
    Form1 window(&conversation);
    EXPECT_FALSE(test::SaveScreenshot(&window, QStringLiteral("Form1")).isEmpty());
}

}  // namespace
}  // namespace brivna
