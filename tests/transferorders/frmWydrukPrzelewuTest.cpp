// The sheet window: the preview box kept at 1.5 : 1 inside its container at
// every size, the smallest size, and printing through the print dialog into a
// PDF: four copies on a landscape page, the amount on each, the payer's
// account only where a transfer order carries it, Cancel and a failing
// printer.

#include "core/data/Database.h"
#include "core/state/SharedState.h"
#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "core/ui/Twips.h"
#include "tests/support/PdfText.h"
#include "tests/transferorders/TransferOrdersFixture.h"
#include "transferorders/frmWydrukPrzelewu.h"

#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brivna::test {
namespace {

class SheetWindowTest : public TransferOrdersTest {
protected:
    void SetUp() override
    {
        TransferOrdersTest::SetUp();
        installStrips();
        HandOver.TransferSlip = SampleSlip();
        window = FormAs<frmWydrukPrzelewu>(FormNames::frmWydrukPrzelewu);
        ASSERT_TRUE(window);
    }

    // Prints through the print button into a PDF (or cancels the dialog);
    // returns the PDF's text.
    QString printToPdf(bool print = true)
    {
        const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
        QFile::remove(pdf);
        responder.print = [&](QPrintDialog* dialog) {
            offered = dialog->printer()->pageLayout().orientation();
            printToFileOffered = dialog->testOption(QAbstractPrintDialog::PrintToFile);
            selectionOffered = dialog->testOption(QAbstractPrintDialog::PrintSelection);
            dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog->printer()->setOutputFileName(pdf);
            dialog->printer()->setPageSize(QPageSize(QPageSize::A4));
            return print;
        };
        window->cmdDrukuj_Click();
        return QFile::exists(pdf) ? ReadPdfText(pdf) : QString();
    }

    frmWydrukPrzelewu* window = nullptr;
    QTemporaryDir dir;
    QPageLayout::Orientation offered = QPageLayout::Landscape;
    bool printToFileOffered = false;
    bool selectionOffered = true;
};

TEST_F(SheetWindowTest, ThePreviewKeepsItsRatioCentredInTheContainer)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Wydruk"));
    EXPECT_EQ(window->cmdDrukuj->text(), QStringLiteral("&Drukuj"));
    EXPECT_EQ(window->cmdDrukuj->toolTip(), QStringLiteral("wydruk na czystej kartce "));
    EXPECT_EQ(window->cmdOk->text(), QStringLiteral("&Zamknij"));
    for (const QSize size : {QSize(900, 400), QSize(500, 600), QSize(1200, 900)}) {
        window->resize(size);
        window->Form_Resize();  // a hidden window gets its resize event only when shown
        const QRect container = window->kontener->geometry();
        const QRect box = window->pic->geometry();
        const double ratio = double(container.width()) / container.height();
        if (ratio > 1.5) {
            EXPECT_EQ(box.height(), container.height());
            EXPECT_NEAR(box.x(), (container.width() - box.width()) / 2, 1);
        } else {
            EXPECT_EQ(box.width(), container.width());
            EXPECT_NEAR(box.y(), (container.height() - box.height()) / 2, 1);
        }
        EXPECT_NEAR(double(box.width()) / box.height(), 1.5, 0.02);
        // The buttons stay below the container, inside the window.
        EXPECT_GT(window->cmdDrukuj->y(), container.bottom());
        EXPECT_LE(window->cmdOk->geometry().right(), window->width());
        EXPECT_LT(window->cmdDrukuj->geometry().right(), window->cmdOk->x());
        // The preview's factors are its size over the sheet's.
        EXPECT_DOUBLE_EQ(window->pic->scale().x, Twips(box.width()) / 17000.0);
        EXPECT_DOUBLE_EQ(window->pic->scale().y, Twips(box.height()) / 12500.0);
    }
    // Never smaller than 5400 by 3500 twips.
    EXPECT_EQ(window->minimumSize(), QSize(Pixels(5400), Pixels(3500)));
}

TEST_F(SheetWindowTest, ABlankSheetPrintsFourTransferOrdersWithThePayersAccountOnEach)
{
    HandOver.TransferSlip.PrePrinted = false;
    const QString text = printToPdf();
    EXPECT_EQ(offered, QPageLayout::Portrait);  // the printer's own default is left alone
    // The dialog offers the printers and a PDF file, as the reports' does; a
    // sheet has no selection to print.
    EXPECT_TRUE(printToFileOffered);
    EXPECT_FALSE(selectionOffered);
    EXPECT_EQ(text.count(QStringLiteral("==1250,07=")), 4) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("27 11402004 0000300201355387")), 4);
    EXPECT_EQ(text.count(QStringLiteral("Spółdzielnia Mieszkaniowa")), 4);
    EXPECT_EQ(text.count(QStringLiteral("nazwa odbiorcy")), 8);  // the name and its second line, on each copy
    EXPECT_FALSE(text.contains(QStringLiteral("/100")));
    const PdfLayout layout = ReadPdfLayout(dir.filePath(QStringLiteral("sheet.pdf")));
    ASSERT_EQ(layout.pages.size(), 1);
    EXPECT_GT(layout.pages[0].width(), layout.pages[0].height());  // landscape
}

TEST_F(SheetWindowTest, ADepositFormPrintsTheAmountInWordsInPlaceOfThePayersAccount)
{
    TransferSlipRecord& slip = HandOver.TransferSlip;
    slip.IsDepositSlip = true;
    slip.Amount = QStringLiteral("131072,01");
    for (const bool preprinted : {false, true}) {
        slip.PrePrinted = preprinted;
        const QString text = printToPdf();
        EXPECT_EQ(text.count(QStringLiteral("==131072,01=")), 4) << text.toStdString();
        EXPECT_EQ(text.count(QStringLiteral("jed*trz*jed*zer*sie*dwa* 01/100")), 4);
        EXPECT_FALSE(text.contains(QStringLiteral("0000300201355387")));
        EXPECT_EQ(text.count(QStringLiteral("Jan Kowalski")), 4);
        // A pre-printed sheet gets the values only.
        EXPECT_EQ(text.contains(QStringLiteral("nazwa odbiorcy")), !preprinted);
        EXPECT_EQ(text.contains(QStringLiteral("PLN")), !preprinted);
    }
}

TEST_F(SheetWindowTest, CancelPrintsNothingAndAFailingPrinterIsReported)
{
    EXPECT_EQ(printToPdf(false), QString());
    EXPECT_TRUE(responder.messages.empty());

    // Nothing printed says so: no printer and no file chosen (what the dialog
    // leaves on a system without printers), or a file that cannot be written.
    for (const QString& file : {QString(), QStringLiteral("/nonexistent-folder/sheet.pdf")}) {
        SCOPED_TRACE(file.toStdString());
        responder.messages.clear();
        responder.print = [file](QPrintDialog* dialog) {
            dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog->printer()->setOutputFileName(file);
            return true;
        };
        window->cmdDrukuj_Click();
        ASSERT_EQ(responder.messages.size(), 1u);
        EXPECT_EQ(responder.messages[0].text, QStringLiteral("Nie udało się wydrukować przelewu."));
        // The window stays open either way.
        EXPECT_TRUE(IsFormLoaded(FormNames::frmWydrukPrzelewu));
    }
}

}  // namespace
}  // namespace brivna::test
