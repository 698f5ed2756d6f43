// Plondra's window as it opens, in the English texts it always shows.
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
    test::ExpectWholeScreen(&window, QStringLiteral("Form1"));
}

}  // namespace
}  // namespace brivna
