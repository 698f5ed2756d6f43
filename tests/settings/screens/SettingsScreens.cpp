// The settings windows as the English edition shows them, painted active with
// the default colour profile (the colour window with the blue profile chosen
// on its preview), to build/screens/.
#include "core/data/PasswordVerifier.h"
#include "core/state/SetupQueries.h"
#include "settings/frmKolory.h"
#include "settings/frmKonfiguracja.h"
#include "settings/frmKreatorPomoc.h"
#include "settings/frmOProgramie.h"
#include "settings/frmUstawienia.h"
#include "tests/support/PrivateHome.h"
#include "tests/support/Screenshot.h"

#include <QRadioButton>

#include <gtest/gtest.h>

using namespace brivna;

namespace {

// Each test here runs once per edition. The base class supplies the database and the edition; this
// one adds the setup row that the windows load from.
class SettingsScreens : public brivna::test::EditionScreensTest {
protected:
    void SetUp() override
    {
        // The base goes first, because the row is inserted into the database it provides.
        EditionScreensTest::SetUp();
        ASSERT_TRUE(InsertDefaultSetupRow(db()));
    }
    void save(FormWindow* window)
    {
        // Activation paints the active colours, so it has to come before the picture is taken.
        window->Form_Activate();
        brivna::test::ExpectWholeScreen(window, window->objectName());
    }
};

}  // namespace

TEST_P(SettingsScreens, UserSettings)
{
    // Filled before the window is built, since it loads the row when it opens. With a password
    // stored, the page shows its "A password is set" state.
    ASSERT_TRUE(db().execute({"UPDATE setup SET imie=?, nazwisko=?, miasto=?, ulica=?, lk=?, bank=?, konto=?, haslo=?",
                              {QStringLiteral("Anna"), QStringLiteral("Kowalska"), QStringLiteral("00-950 Warszawa"),
                               QStringLiteral("ul. Długa 12/4"), QStringLiteral("61"), QStringLiteral("10901014"),
                               QStringLiteral("00001234567890123456"), MakeStoredPassword(QStringLiteral("x"))}}));
    frmUstawienia window;
    save(&window);
}

TEST_P(SettingsScreens, Colours)
{
    frmKolory window;
    // save() is not used, because the click on the profile must fall between activation and the
    // picture.
    window.Form_Activate();
    window.optProfil[2]->click();
    brivna::test::ExpectWholeScreen(&window, window.objectName());
}

TEST_P(SettingsScreens, AutoStartAndShortcut)
{
    // Declared before the window, so it is in place when the window is built and outlives it.
    const brivna::test::PrivateHome home;
    frmKonfiguracja window;
    save(&window);
}

TEST_P(SettingsScreens, About)
{
    frmOProgramie window;
    save(&window);
}

TEST_P(SettingsScreens, BasicHelpPage)
{
    frmKreatorPomoc window;
    save(&window);
}

INSTANTIATE_TEST_SUITE_P(Editions, SettingsScreens, brivna::test::Editions(), brivna::test::EditionName);
