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

#include <QFileInfo>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace brivna;

namespace {

class SettingsScreens : public brivna::test::ScreensTest {
protected:
    void SetUp() override
    {
        ScreensTest::SetUp();
        ASSERT_TRUE(InsertDefaultSetupRow(db()));
    }
    void save(FormWindow* window)
    {
        window->Form_Activate();
        const QString path = brivna::test::SaveScreenshot(window, window->objectName());
        EXPECT_TRUE(QFileInfo::exists(path)) << window->objectName().toStdString();
    }
};

}  // namespace

TEST_F(SettingsScreens, UserSettings)
{
    ASSERT_TRUE(db().execute({"UPDATE setup SET imie=?, nazwisko=?, miasto=?, ulica=?, lk=?, bank=?, konto=?, haslo=?",
                              {QStringLiteral("Anna"), QStringLiteral("Kowalska"), QStringLiteral("00-950 Warszawa"),
                               QStringLiteral("ul. Długa 12/4"), QStringLiteral("61"), QStringLiteral("10901014"),
                               QStringLiteral("00001234567890123456"), MakeStoredPassword(QStringLiteral("x"))}}));
    frmUstawienia window;
    save(&window);
}

TEST_F(SettingsScreens, Colours)
{
    frmKolory window;
    window.Form_Activate();
    window.optProfil[2]->click();
    const QString path = brivna::test::SaveScreenshot(&window, window.objectName());
    EXPECT_TRUE(QFileInfo::exists(path));
}

TEST_F(SettingsScreens, AutoStartAndShortcut)
{
    const brivna::test::PrivateHome home;
    frmKonfiguracja window;
    save(&window);
}

TEST_F(SettingsScreens, About)
{
    frmOProgramie window;
    save(&window);
}

TEST_F(SettingsScreens, BasicHelpPage)
{
    frmKreatorPomoc window;
    save(&window);
}
