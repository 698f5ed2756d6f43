// Bank transfer orders through the whole program in the Polish edition: the
// counterparty browser opens the order editor for a planned expense, which
// prints it as a deposit form on a blank sheet and as a transfer order onto a
// pre-printed form, each into a PDF through the print dialog; the main
// window's menu opens an empty order with the payer filled in.

#include "core/state/SharedState.h"
#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "counterparties/frmPrzegladKontrahentow.h"
#include "mainwindow/frmMain.h"
#include "tests/app/ProgramFixture.h"
#include "tests/support/PdfText.h"
#include "transferorders/frmEdycjaPrzelewu.h"
#include "transferorders/frmWydrukPrzelewu.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace brivna::test {
namespace {

// Prepares one payer in the setup row, one payee and one planned expense, then loads the main
// window. The tests drive the dialogs through scripts held in the responder under each form's
// name: a menu click starts the chain, each script presses its form's buttons, and the next form's
// script runs inside that press. SetUp scripts the print dialog and the print sheet, while each
// test adds the forms above them before it clicks. When the click returns, the captured field
// texts and the PDFs listed in printed are compared with the prepared rows.
class TransferOrderRoadTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // The value 1 stands for the Polish edition, on which the transfer menu and button checked
        // below depend.
        Env.EditionLanguage = 1;
        const qint64 bank = addAccount(QStringLiteral("Konto"), 2, 5000);
        addCategory(2, QStringLiteral("a"), QStringLiteral("Dom"));
        // The tests meet these columns again in joined form: imie and nazwisko as "Jan Kowalski",
        // and lk, bank and konto on paper as "27 11402004 0000300201355387".
        ASSERT_TRUE(
            db().execute({"UPDATE setup SET imie='Jan', nazwisko='Kowalski', ulica='ul. Lipowa 1', "
                          "miasto='Warszawa', lk='27', bank='11402004', konto='0000300201355387'"}));
        ASSERT_TRUE(
            db().execute({"INSERT INTO kontrahent (skrocona, nazwa, adres, miasto, lk, bank, konto) "
                          "VALUES ('Spoldzielnia', 'Spółdzielnia Mieszkaniowa', 'ul. Długa 5', 'Kraków', "
                          "'61', '10901014', '0000071219812874')"}));
        // The id has to be read before addEntry, which inserts a row of its own.
        payee = db().lastInsertId();
        addEntry("zaplanowane", QDate(2024, 6, 10), 2, 1250.07, bank, QStringLiteral("a"), payee,
                 QStringLiteral("Czynsz za czerwiec"));
        window = loadMainWindow();
        ASSERT_TRUE(window);
        // Each print goes to the next PDF.
        responder.print = [this](QPrintDialog* dialog) {
            // The file name is taken from the size of printed before the push, so the first print
            // goes to order0.pdf and is also printed[0]. Pushing earlier would make the stored
            // path differ from the file written.
            dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog->printer()->setPageSize(QPageSize(QPageSize::A4));
            dialog->printer()->setOutputFileName(pdf(int(printed.size())));
            printed.push_back(pdf(int(printed.size())));
            return true;
        };
        // The cast is unchecked, so the type here must match the form name it is registered under.
        // Printing comes before OK, which closes the sheet.
        responder.plays[FormNames::frmWydrukPrzelewu] = [](QDialog* d) {
            auto* sheet = static_cast<frmWydrukPrzelewu*>(d);
            sheet->cmdDrukuj_Click();
            sheet->cmdOk_Click();
            return d->result();
        };
    }
    // The directory is removed together with the fixture, so a PDF has to be read within its own
    // test.
    QString pdf(int n) const { return dir.filePath(QStringLiteral("order%1.pdf").arg(n)); }

    frmMain* window = nullptr;
    qint64 payee = 0;
    QTemporaryDir dir;
    std::vector<QString> printed;
};

TEST_F(TransferOrderRoadTest, APlannedExpenseIsPrintedAsADepositFormAndOntoAPreprintedTransferOrder)
{
    QStringList editorShowed;
    responder.plays[FormNames::frmEdycjaPrzelewu] = [&](QDialog* d) {
        auto* editor = static_cast<frmEdycjaPrzelewu*>(d);
        editor->Form_Activate();
        editorShowed << editor->txtNazwaOdbiorcy->text() << editor->txtNazwaOdbiorcyCd->text()
                     << editor->txtKwota->text() << editor->txtTytulem->text() << editor->txtNazwaNadawcy->text();
        // Index 1 is the deposit form and index 0 the transfer order; the type has to be picked
        // before the print button is pressed.
        editor->optTyp[1]->setChecked(true);
        editor->cmdDrukujNaKartce_Click();
        editor->optTyp[0]->setChecked(true);
        // Typed between the two prints, so finding it in the second PDF shows that the order is
        // printed from the current fields and not from the planned entry.
        editor->txtTytulemCd->setText(QStringLiteral("lokal 12"));
        editor->cmdDrukujNaFormularzu_Click();
        editor->cmdAnuluj_Click();
        return d->result();
    };
    responder.plays[FormNames::frmPrzegladKontrahentow] = [&](QDialog* d) {
        auto* browser = static_cast<frmPrzegladKontrahentow*>(d);
        // isHidden reports only whether the button itself was hidden, whereas isVisible would also
        // be false while a parent is not shown.
        EXPECT_FALSE(browser->cmdPrzelew->isHidden());
        // Tree keys are the letter a followed by the row id, so payee 7 is "a7". The counterparty
        // is selected first because the planned entries listed next are those of the selected one.
        browser->lvwKontrahenci->setCurrentItem(browser->lvwKontrahenci->nodeByKey(QStringLiteral("a%1").arg(payee)));
        EXPECT_EQ(browser->lvwZaplanowane->topLevelItemCount(), 1);
        browser->lvwZaplanowane->setCurrentItem(browser->lvwZaplanowane->topLevelItem(0));
        // The whole editor script, both prints included, runs within this call; the browser is
        // closed only afterwards.
        browser->cmdPrzelew_Click();
        browser->cmdAnuluj_Click();
        return d->result();
    };
    window->mnuKontrahent_Click();

    // The second payee line puts the town before the street: miasto "Kraków" and adres "ul. Długa
    // 5" become "Kraków ul. Długa 5".
    EXPECT_EQ(editorShowed, (QStringList{QStringLiteral("Spółdzielnia Mieszkaniowa"),
                                         QStringLiteral("Kraków ul. Długa 5"), QStringLiteral("1250.07"),
                                         QStringLiteral("Czynsz za czerwiec"), QStringLiteral("Jan Kowalski")}));
    ASSERT_EQ(printed.size(), 2u);
    const QString deposit = ReadPdfText(printed[0]);
    // A sheet carries the order four times, hence the count of 4 for each printed value.
    EXPECT_EQ(deposit.count(QStringLiteral("==1250.07=")), 4) << deposit.toStdString();
    // The whole part is spelt digit by digit with three letters each: 1250 gives jed, dwa, pie,
    // zer, and the 7 groszy follow as 07/100.
    EXPECT_EQ(deposit.count(QStringLiteral("jed*dwa*pie*zer* 07/100")), 4);
    // A deposit form carries the payee's account but leaves out the payer's.
    EXPECT_FALSE(deposit.contains(QStringLiteral("0000300201355387")));
    EXPECT_EQ(deposit.count(QStringLiteral("10901014 0000071219812874")), 4);
    EXPECT_TRUE(deposit.contains(QStringLiteral("nazwa odbiorcy")));

    const QString preprinted = ReadPdfText(printed[1]);
    EXPECT_EQ(preprinted.count(QStringLiteral("==1250.07=")), 4) << preprinted.toStdString();
    EXPECT_EQ(preprinted.count(QStringLiteral("27 11402004 0000300201355387")), 4);
    EXPECT_EQ(preprinted.count(QStringLiteral("lokal 12")), 4);
    // The transfer order has no amount in words, and the field captions are left out because the
    // pre-printed form already bears them.
    EXPECT_FALSE(preprinted.contains(QStringLiteral("/100")));
    EXPECT_FALSE(preprinted.contains(QStringLiteral("nazwa odbiorcy")));
    for (const QString& file : printed) {
        const PdfLayout layout = ReadPdfLayout(file);
        ASSERT_EQ(layout.pages.size(), 1);
        // The print script sets only the A4 size, so the landscape orientation must come from the
        // program.
        EXPECT_GT(layout.pages[0].width(), layout.pages[0].height());
    }
    EXPECT_FALSE(IsFormLoaded(FormNames::frmEdycjaPrzelewu));
}

// Without a planned entry behind it the editor has only the setup row to draw on, so the payee,
// title and amount start empty or zero.
TEST_F(TransferOrderRoadTest, TheMainMenuOpensAnEmptyOrderWithThePayerOnlyInThePolishEdition)
{
    EXPECT_TRUE(window->mnuPrzelew->isVisible());
    QStringList editorShowed;
    responder.plays[FormNames::frmEdycjaPrzelewu] = [&](QDialog* d) {
        auto* editor = static_cast<frmEdycjaPrzelewu*>(d);
        editor->Form_Activate();
        editorShowed << editor->txtNazwaOdbiorcy->text() << editor->txtKwota->text() << editor->txtTytulem->text()
                     << editor->txtNazwaNadawcy->text() << editor->txtKontoNadawcy->text();
        // The answer must be queued before the print button is pressed, as the question comes up
        // inside that call.
        responder.answers = {2};  // print the zero amount all the same
        editor->cmdDrukujNaKartce_Click();
        editor->cmdAnuluj_Click();
        return d->result();
    };
    window->mnuPrzelew_Click();
    // The payer's account field holds konto alone; lk and bank are joined to it only on paper.
    EXPECT_EQ(editorShowed, (QStringList{QString(), QStringLiteral("0.00"), QString(), QStringLiteral("Jan Kowalski"),
                                         QStringLiteral("0000300201355387")}));
    ASSERT_EQ(printed.size(), 1u);
    const QString text = ReadPdfText(printed[0]);
    EXPECT_EQ(text.count(QStringLiteral("==0.00=")), 4) << text.toStdString();
    // No type is picked in this test, so the payer's account in the print shows that the editor
    // starts as a transfer order and not as a deposit form.
    EXPECT_EQ(text.count(QStringLiteral("27 11402004 0000300201355387")), 4);
}

}  // namespace
}  // namespace brivna::test
