#include "tests/mainwindow/MainWindowFixture.h"

#include "core/state/Setup.h"
#include "mainwindow/MainWindowForms.h"

namespace brivna::test {

QStringList OpenedForms()
{
    return {QStringLiteral("frmEdycjaTransakcji"),
            QStringLiteral("frmEdycjaTransakcjiWewnetrznej"),
            QStringLiteral("frmParagon"),
            QStringLiteral("frmKalendarz"),
            QStringLiteral("frmOkresowe"),
            QStringLiteral("frmSzablonyZewnetrzne"),
            QStringLiteral("frmSzablonyWewnetrzne"),
            QStringLiteral("frmPrzegladKategorii"),
            QStringLiteral("frmPrzegladKont"),
            QStringLiteral("frmPrzegladKontrahentow"),
            QStringLiteral("frmKategorieOszczednosci"),
            QStringLiteral("frmEdycjaPrzelewu"),
            QStringLiteral("frmRaportTransakcji"),
            QStringLiteral("frmRaportTransakcjiWewnetrznych"),
            QStringLiteral("frmRaport"),
            QStringLiteral("frmRaportKontaWCzasie"),
            QStringLiteral("frmRaportKategorii"),
            QStringLiteral("frmRaportKategorieWCzasie"),
            QStringLiteral("frmRaportKontrahenta"),
            QStringLiteral("frmRaportKontrahentaWCzasie"),
            QStringLiteral("frmUstawienia"),
            QStringLiteral("frmKolory"),
            QStringLiteral("frmKonfiguracja"),
            QStringLiteral("frmZmianaDaty"),
            QStringLiteral("frmKreatorPomoc"),
            QStringLiteral("frmUstawieniaInternetowe"),
            QStringLiteral("frmZadajPytanie"),
            QStringLiteral("frmOProgramie"),
            QStringLiteral("frmKalkulatorCaly"),
            QStringLiteral("frmPrzegladTransakcji"),
            QStringLiteral("frmKreatorKategorie")};
}

void MainWindowTest::SetUp()
{
    WindowTest::SetUp();
    LoadSetup();
    RegisterMainWindowForms();
    RegisterStandIns(OpenedForms());
}

frmMain* MainWindowTest::load()
{
    window = FormAs<frmMain>(QStringLiteral("frmMain"));
    return window;
}

// Reads the notepad text from the database rather than from the window, so it shows what was
// really saved. Connects first because the query goes through the shared database.
QString MainWindowTest::storedNotepad()
{
    ConnectDatabase();
    return SharedDatabase()->scalar("SELECT notatnik FROM setup").toString();
}

}  // namespace brivna::test
