// Renders the message box, the password window and the splash window, in the
// English and the Polish edition with the default colour profile, to
// build/screens/.
#include "core/data/Texts.h"
#include "core/dialogs/frmHaslo.h"
#include "core/dialogs/frmStart.h"
#include "core/state/SharedState.h"
#include "core/ui/MessageBox.h"
#include "core/ui/frmMsgBox.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestDataFile.h"

#include <gtest/gtest.h>

using namespace brivna;

class CoreWindowsScreens : public brivna::test::EditionScreensTest {};

TEST_P(CoreWindowsScreens, MessageBoxes)
{
    const struct {
        const char* file;
        QString text;
        int buttons;
        const char* title;
        int icon;
    } boxes[] = {
        {"frmMsgBox", QStringLiteral("Do you really want to delete this transaction?"), 2, "Delete", 1},
        {"frmMsgBox_notice", QStringLiteral("The settings have been saved."), 1, "Settings", 0},
        {"frmMsgBox_empty", QString(), 1, "Empty", 0},
        {"frmMsgBox_long",
         QStringLiteral("The amount is higher than the balance of the account together with its allowed "
                        "overdraft.\nThe transaction has not been saved."),
         1, "Overdraft", 2},
        // What a window that is not built yet answers.
        {"frmMsgBox_notavailable", GetText(QStringLiteral("Module157")), 1, "Tallowby", 0},
        // One paragraph that wraps into more lines than it has breaks.
        {"frmMsgBox_damaged", DataFileDamagedText(), 1, "Data file error", 2},
    };
    for (const auto& b : boxes) {
        frmMsgBox box;
        box.PrepareBox(b.text, b.buttons, QString::fromLatin1(b.title), b.icon);
        box.Form_Activate();
        brivna::test::ExpectWholeScreen(&box, QString::fromLatin1(b.file));
    }
}

TEST_P(CoreWindowsScreens, PasswordAndSplashWindows)
{
    frmHaslo password;
    password.Form_Activate();
    brivna::test::ExpectWholeScreen(&password, QStringLiteral("frmHaslo"));
    frmStart splash;
    brivna::test::ExpectWholeScreen(&splash, QStringLiteral("frmStart"));
}

INSTANTIATE_TEST_SUITE_P(Editions, CoreWindowsScreens, brivna::test::Editions(), brivna::test::EditionName);
