// The categories over time carry a bar chart under each top-level category:
// drawn straight into the report, never through the clipboard; saved as RTF
// pictures, left out of text; printed in their place; an abort keeps the
// charts written so far.
#include "reports/ReportCharts.h"
#include "reports/frmRaportKategorieWCzasie.h"
#include "tests/reports/ReportFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace brivna;

namespace {

// Takes its figures from the household and its history, and its subject from HandOver: the expense
// tree from its root, seen from 10 June 2024.
class ReportChartsTest : public brivna::test::ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        // The household goes first: addHistory books entries on the accounts and counterparties
        // whose ids addHousehold stores.
        addHousehold();
        addHistory();
        HandOver.Period.WorkingDate = QDate(2024, 6, 10);
        HandOver.Picked.CurrentCategory.Code = QStringLiteral("Root");
        HandOver.Picked.CurrentCategory.Kind = 2;
    }

    QTemporaryDir dir_;
};

}  // namespace

TEST_F(ReportChartsTest, EachTopLevelCategoryHasItsOwnChartAndTheClipboardKeepsWhatWasCopied)
{
    // A report that passed its charts through the clipboard would replace this text.
    QApplication::clipboard()->setText(QStringLiteral("copied before the report"));
    frmRaportKategorieWCzasie window;
    window.BuildOnFirstShow();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("copied before the report"));

    const std::vector<ReportPicture>& pictures = window.rtbRaport->report()->pictures();
    // Stops the test on another count, since both pictures are indexed below. The one-letter codes
    // a and b get a chart; Groceries, Rent and the deeper categories get none.
    ASSERT_EQ(pictures.size(), 2u);  // Food and Home
    for (const ReportPicture& picture : pictures) {
        EXPECT_FALSE(picture.image.isNull());
        EXPECT_EQ(picture.size, MonthChartPainter::shownSize());
    }
    EXPECT_NE(pictures[0].image, pictures[1].image);  // six months of Food are not those of Home
    // Each picture stands on the line below its category's line.
    const QStringList lines = window.rtbRaport->toPlainText().split(u'\n');
    // indexOf with a regular expression matches whole lines, hence the trailing .*; it gives -1
    // when no line fits, which the next check catches.
    const qsizetype food = lines.indexOf(QRegularExpression(QStringLiteral("^Food .*")));
    ASSERT_GT(food, 0);
    // A picture takes up one character of the text, so its line holds the placeholder alone.
    EXPECT_EQ(lines[food + 1], QString(QChar::ObjectReplacementCharacter));
    EXPECT_EQ(pictures[0].at, (ReportPosition{food + 1, 0}));
    EXPECT_TRUE(lines[food + 2].startsWith(QStringLiteral("    Groceries")));
}

TEST_F(ReportChartsTest, ANullPictureLeavesNothingInTheReport)
{
    ReportText text;
    ReportBox box(text);
    WriteCell(box, QStringLiteral("before"), 0);
    // A null image must add neither a placeholder nor a line break: the two cells end up side by
    // side.
    box.insertImage(QImage(), QSizeF(10, 10));
    WriteCell(box, QStringLiteral("after"), 0);
    EXPECT_EQ(text.toPlainText(), QStringLiteral("beforeafter"));
    EXPECT_TRUE(text.pictures().empty());
}

TEST_F(ReportChartsTest, TextSavesLeaveThePicturesOutAndPrintingCarriesThem)
{
    frmRaportKategorieWCzasie window;
    window.BuildOnFirstShow();
    brivna::test::RecordingResponder responder;
    const QString text = dir_.filePath(QStringLiteral("report.txt"));
    responder.saveNames = {text};
    window.cmdZapisz_Click();
    QFile saved(text);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QString content = QString::fromUtf8(saved.readAll());
    EXPECT_FALSE(content.contains(QChar::ObjectReplacementCharacter));
    // The placeholder is dropped but its line stays, which leaves an empty line between Food and
    // Groceries.
    EXPECT_TRUE(content.contains(QStringLiteral("\r\n\r\n    Groceries")));

    const QString pdf = dir_.filePath(QStringLiteral("report.pdf"));
    responder.print = [&](QPrintDialog* dialog) {
        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog->printer()->setOutputFileName(pdf);
        return true;
    };
    window.cmdDrukuj_Click();
    EXPECT_TRUE(brivna::test::ReadPdfText(pdf).contains(QStringLiteral("Groceries")));
    QProcess images;
    images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    // Also false when pdfimages can't be started, so the count below is not made on missing
    // output.
    ASSERT_TRUE(images.waitForFinished(60000));
    // A heading of two lines, then one line per picture.
    EXPECT_EQ(QString::fromUtf8(images.readAllStandardOutput()).trimmed().count(u'\n'), 3);

    // A selection that holds one chart prints that chart.
    const qsizetype home =
        window.rtbRaport->toPlainText().split(u'\n').indexOf(QRegularExpression(QStringLiteral("^Home .*")));
    ASSERT_GT(home, 0);
    // Runs from the end back to the start of Home's line, so it takes in Home's chart and leaves
    // out Food's, which stands above.
    window.rtbRaport->setSelection(window.rtbRaport->report()->end(), {home, 0});
    responder.print = [&](QPrintDialog* dialog) {
        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog->printer()->setOutputFileName(pdf);
        dialog->printer()->setPrintRange(QPrinter::Selection);
        return true;
    };
    window.cmdDrukuj_Click();
    images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    ASSERT_TRUE(images.waitForFinished(60000));
    // Two heading lines and one picture make three lines; trimmed() drops the last break, so two
    // are left.
    EXPECT_EQ(QString::fromUtf8(images.readAllStandardOutput()).trimmed().count(u'\n'), 2);
    EXPECT_TRUE(responder.messages.empty());
}

TEST_F(ReportChartsTest, AbortKeepsTheLinesAndChartsWrittenSoFar)
{
    frmRaportKategorieWCzasie window;
    // Records: Food, Groceries, Restaurants, Home, ...
    QObject::connect(window.pbrPasek, &QProgressBar::valueChanged, &window, [&](int value) {
        // Runs inside the change of the progress bar, while the report is still being built, so
        // the abort falls on the fourth record, Home, before its line is written.
        if (value == 4)
            window.cmdPrzerwij_Click();
    });
    window.BuildOnFirstShow();
    const QString text = window.rtbRaport->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("    Restaurants")));
    EXPECT_FALSE(text.contains(QStringLiteral("Home")));
    // The closing lines are still written after an abort.
    EXPECT_TRUE(text.endsWith(QStringLiteral("\n\nReport made on June 14 2024")));
    EXPECT_EQ(window.rtbRaport->report()->pictures().size(), 1u);
}
