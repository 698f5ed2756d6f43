// Renders the transfer-order editor filled from a planned rent payment and
// the sheet window previewing that form on a blank sheet and for a
// pre-printed sheet, in the Polish edition that offers them.
#include "core/data/Database.h"
#include "core/state/SetupQueries.h"
#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "tests/support/Screenshot.h"
#include "transferorders/TransferOrdersForms.h"
#include "transferorders/frmEdycjaPrzelewu.h"
#include "transferorders/frmWydrukPrzelewu.h"

#include <QDir>
#include <QFile>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace brivna {
namespace {

// SetUp seeds a database with the payer's own details, one account, one counterparty and one
// planned payment. The ids of the last two travel to the windows through the shared
// HandOver.TransferSlip, so they have to be set before a window is activated. Each test then gets
// its window by form name, activates it by hand and passes it to ExpectWholeScreen together with
// the picture's name.
class TransferOrdersScreens : public test::ScreensTest {
protected:
    TransferOrdersScreens()
    {
        // Set in the constructor because GoogleTest runs it before SetUp, so the base class's
        // SetUp already finds the edition and locale.
        edition = 1;
        systemLocale = QLocale(QLocale::Polish, QLocale::Poland);
    }
    void SetUp() override
    {
        ScreensTest::SetUp();
        // An UPDATE on an empty table succeeds without changing a row, so the details below would
        // be lost silently if no setup row existed.
        if (db().scalar("SELECT COUNT(*) FROM setup").toInt() == 0) {
            ASSERT_TRUE(InsertDefaultSetupRow(db()));
        }
        ASSERT_TRUE(
            db().execute({"UPDATE setup SET imie=?, nazwisko=?, ulica=?, miasto=?, lk=?, bank=?, konto=?",
                          {"Jan", "Kowalski", "ul. Lipowa 1", "Warszawa", "27", "11402004", "0000300201355387"}}));
        const qint64 bank = addAccount(QStringLiteral("Konto bieżące"), 2);
        ASSERT_TRUE(
            db().execute({"INSERT INTO kontrahent (skrocona, nazwa, adres, miasto, lk, bank, konto) "
                          "VALUES ('Spółdzielnia', 'Spółdzielnia Mieszkaniowa', 'ul. Długa 5', 'Kraków', "
                          "'61', '10901014', '0000071219812874')"}));
        // Read straight after the counterparty's INSERT, before addEntry can add a row of its own
        // and change the last id.
        HandOver.TransferSlip.CounterpartyId = db().lastInsertId();
        HandOver.TransferSlip.ScheduledId =
            addEntry("zaplanowane", QDate(2024, 6, 10), 2, 1250.07, bank, QStringLiteral("a"),
                     HandOver.TransferSlip.CounterpartyId, QStringLiteral("Czynsz za czerwiec"));
        const QDir strips(QStringLiteral(BRIVNA_SOURCE_DIR "/data/strips"));
        // QFile::copy does not overwrite, so a strip already in the data folder stays as it is.
        for (const QString letter : {"A", "B", "C", "D"})
            QFile::copy(strips.filePath(letter + QStringLiteral(".bmp")),
                        DataFolder() + u'/' + letter + QStringLiteral(".bmp"));
        RegisterTransferOrdersForms();
    }

    // The editor as the counterparty browser opens it, its boxes collected for printing.
    frmEdycjaPrzelewu* editor()
    {
        auto* window = FormAs<frmEdycjaPrzelewu>(FormNames::frmEdycjaPrzelewu);
        window->Form_Activate();
        window->CollectTransferFields();
        return window;
    }
};

TEST_F(TransferOrdersScreens, Editor) { test::ExpectWholeScreen(editor(), QStringLiteral("frmEdycjaPrzelewu")); }

TEST_F(TransferOrdersScreens, SheetOnABlankSheetAndForAPreprintedOne)
{
    // Called for its effect only: the collected boxes are what the sheet prints, and the returned
    // window is not needed.
    editor();
    for (const auto& [preprinted, stem] :
         {std::pair{false, "frmWydrukPrzelewu"}, std::pair{true, "frmWydrukPrzelewu_formularz"}}) {
        // Set before the window is fetched and activated, so each pass shows its own kind of
        // sheet.
        HandOver.TransferSlip.PrePrinted = preprinted;
        auto* window = FormAs<frmWydrukPrzelewu>(FormNames::frmWydrukPrzelewu);
        ASSERT_NE(window, nullptr);
        window->resize(1100, 760);
        window->Form_Activate();
        test::ExpectWholeScreen(window, QString::fromLatin1(stem));
        // Without this the second pass could meet the window left from the first.
        UnloadForm(FormNames::frmWydrukPrzelewu);
    }
}

}  // namespace
}  // namespace brivna
