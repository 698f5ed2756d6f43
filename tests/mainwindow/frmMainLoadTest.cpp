#include "frmMain.h"
#include "MainWindowForms.h"

#include "Forms.h"
#include "MainWindowLink.h"
#include "TestDataFile.h"

#include <gtest/gtest.h>

namespace brivna {
namespace {

using test::DataFileTest;

class MainLoadTest : public DataFileTest {};

TEST_F(MainLoadTest, LoadingMakesTheWindowTheMainWindow)
{
    RegisterMainWindowForms();
    auto* window = FormAs<frmMain>(QStringLiteral("frmMain"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(MainWindow(), window);
    UnloadForm(QStringLiteral("frmMain"));
    EXPECT_EQ(MainWindow(), nullptr);
}

}  // namespace
}  // namespace brivna
