// Texts with a direction of their own (Hebrew and Arabic words, Arabic
// digits, a right-to-left override) in descriptions, category and account
// names stay inside their own columns: in the report window, on the printed
// pages and in the saved files as a viewer that follows the Unicode
// bidirectional rules shows them, each amount stands in its column with its
// digits in their order, and the names beside them read as they are.
#include "core/state/PeriodFilter.h"
#include "reports/ReportFiles.h"
#include "reports/frmRaportTransakcji.h"
#include "tests/reports/ReportFixture.h"
#include "tests/reports/RtfReader.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <unicode/ubidi.h>

using namespace brivna;
using brivna::test::PdfLayout;
using brivna::test::PdfWord;

namespace {

const QString Override = QStringLiteral("\u202e");

// One entry of a hostile household. Each entry has a day of its own after
// the household's last, so its running number is known.
struct HostileEntry {
    const char* what;
    int kind;  // 1 income, 2 expense
    double amount;
    QString description;
    QString category;  // a new category's name, or empty for Salary or Groceries
    QString account;   // a new account's name, or empty for the wallet
};

// A report line as drawn: its words from left to right.
using ShownLine = std::vector<PdfWord>;

std::vector<ShownLine> shownLines(const PdfLayout& layout)
{
    std::vector<PdfWord> words = layout.words;
    std::sort(words.begin(), words.end(), [](const PdfWord& a, const PdfWord& b) {
        return std::pair(a.page, a.box.center().y()) < std::pair(b.page, b.box.center().y());
    });
    std::vector<ShownLine> lines;
    for (const PdfWord& word : words) {
        if (lines.empty() || lines.back().front().page != word.page
            || std::abs(lines.back().front().box.center().y() - word.box.center().y()) > 2)
            lines.emplace_back();
        lines.back().push_back(word);
    }
    for (ShownLine& line : lines)
        std::sort(line.begin(), line.end(),
                  [](const PdfWord& a, const PdfWord& b) { return a.box.left() < b.box.left(); });
    return lines;
}

// Where the columns of a line of the transaction list stand, taken from a
// line of plain text: the right edges of the amounts, the left edges of the
// names, and the width of a character.
struct Columns {
    qreal incomeRight = 0, expenseRight = 0, categoryLeft = 0, accountLeft = 0, counterpartyLeft = 0;
    qreal character = 0;
};

const PdfWord* wordAt(const ShownLine& line, qreal x, bool rightEdge, qreal slack)
{
    for (const PdfWord& word : line) {
        if (std::abs((rightEdge ? word.box.right() : word.box.left()) - x) <= slack)
            return &word;
    }
    return nullptr;
}

// A line of a saved file as a viewer shows it: the Unicode bidirectional
// algorithm (ICU's, not Qt's) orders it for display, the paragraph taking
// the direction of its first strong letter, and the direction controls show
// as nothing.
QString shownInViewer(const QString& line)
{
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UBiDi, decltype(&ubidi_close)> bidi(ubidi_open(), ubidi_close);
    const auto* chars = reinterpret_cast<const UChar*>(line.utf16());
    ubidi_setPara(bidi.get(), chars, int32_t(line.size()), UBIDI_DEFAULT_LTR, nullptr, &status);
    QString shown(line.size(), QChar());
    const int32_t length = ubidi_writeReordered(bidi.get(), reinterpret_cast<UChar*>(shown.data()),
                                                int32_t(shown.size()), UBIDI_REMOVE_BIDI_CONTROLS, &status);
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    shown.truncate(U_SUCCESS(status) ? length : 0);
    return shown;
}

// The words of the lines shown, placed as a page would place them: a column
// a unit wide, the lines ten units apart.
PdfLayout asShownInViewer(const QStringList& lines)
{
    PdfLayout layout;
    for (qsizetype number = 0; number < lines.size(); ++number) {
        const QString shown = shownInViewer(lines[number]);
        for (qsizetype at = 0; at < shown.size();) {
            if (shown[at] == u' ') {
                ++at;
                continue;
            }
            qsizetype end = shown.indexOf(u' ', at);
            if (end < 0)
                end = shown.size();
            layout.words.push_back(
                {0, QRectF(qreal(at), qreal(number * 10), qreal(end - at), 1), shown.mid(at, end - at)});
            at = end;
        }
    }
    return layout;
}

class ReportDirectionTest : public brivna::test::ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        addHousehold();
        QDate day(2024, 6, 2);
        for (const HostileEntry& entry : entries) {
            const qint64 account = entry.account.isEmpty() ? wallet : addAccount(entry.account, 1);
            QString code = entry.kind == 1 ? QStringLiteral("a") : QStringLiteral("aa");
            if (!entry.category.isEmpty()) {
                code = QStringLiteral("c") + QString::number(day.day());
                addCategory(entry.kind, code, entry.category);
            }
            addEntry("transakcje", day, entry.kind, entry.amount, account, code, shop, entry.description);
            day = day.addDays(1);
        }
        HandOver.Period.PeriodFilter = BuildPeriodFilter(PeriodKinds::All);
        handEntriesOfPeriod();
    }

    // The columns as the line of "Bread and milk" shows them.
    static Columns columnsOf(const std::vector<ShownLine>& lines)
    {
        for (const ShownLine& line : lines) {
            const auto expense = std::find_if(line.begin(), line.end(),
                                              [](const PdfWord& w) { return w.text == QLatin1String("45.20"); });
            if (expense == line.end())
                continue;
            Columns columns;
            columns.character = expense->box.width() / 5;
            columns.expenseRight = expense->box.right();
            columns.incomeRight = (expense - 1)->box.right();
            columns.categoryLeft = (expense + 1)->box.left();
            columns.accountLeft = (expense + 2)->box.left();
            columns.counterpartyLeft = (expense + 3)->box.left();
            return columns;
        }
        ADD_FAILURE() << "no line of Bread and milk";
        return {};
    }

    // Each hostile entry's line shows its amounts in their columns, digits in
    // order, and its plain names where their columns start.
    void expectColumnsKept(const PdfLayout& layout)
    {
        const std::vector<ShownLine> lines = shownLines(layout);
        const Columns columns = columnsOf(lines);
        ASSERT_GT(columns.character, 0);
        // Every column where it stands on the plain lines, to a fraction of
        // a character.
        const qreal slack = columns.character * 0.4;
        std::map<QString, const ShownLine*> byNumber;
        for (const ShownLine& line : lines)
            byNumber[line.front().text] = &line;
        const auto shown = [&](const ShownLine& line, qreal x, bool rightEdge) {
            const PdfWord* word = wordAt(line, x, rightEdge, slack);
            return word ? word->text : QStringLiteral("(nothing)");
        };
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const HostileEntry& entry = entries[i];
            SCOPED_TRACE(entry.what);
            const auto found = byNumber.find(QString::number(9 + i));
            ASSERT_NE(found, byNumber.end());
            const ShownLine& line = *found->second;
            QStringList words;
            for (const PdfWord& word : line)
                words << QStringLiteral("%1@%2-%3").arg(word.text).arg(word.box.left()).arg(word.box.right());
            SCOPED_TRACE(words.join(u' ').toStdString());
            const QString amount = QString::number(entry.amount, 'f', 2);
            const QString zero = QStringLiteral("0.00");
            EXPECT_EQ(shown(line, columns.incomeRight, true), entry.kind == 1 ? amount : zero);
            EXPECT_EQ(shown(line, columns.expenseRight, true), entry.kind == 2 ? amount : zero);
            // The plain names beside them read as they are.
            if (entry.category.isEmpty()) {
                EXPECT_EQ(shown(line, columns.categoryLeft, false),
                          entry.kind == 1 ? QStringLiteral("Salary") : QStringLiteral("Groceries"));
            }
            if (entry.account.isEmpty()) {
                EXPECT_EQ(shown(line, columns.accountLeft, false), QStringLiteral("Wallet"));
            }
            EXPECT_EQ(shown(line, columns.counterpartyLeft, false), QStringLiteral("Corner"));
        }
    }

    const std::vector<HostileEntry> entries = {
        {"a Hebrew description", 2, 77.00, QStringLiteral("שלום עולם"), {}, {}},
        {"an Arabic description", 2, 88.00, QStringLiteral("مرحبا بالعالم"), {}, {}},
        {"an income with a Hebrew description", 1, 99.10, QStringLiteral("משכורת"), {}, {}},
        {"Arabic digits in the description", 2, 12.34, QStringLiteral("رقم ٣٤٥"), {}, {}},
        {"an override in the description", 2, 123.45, Override + QStringLiteral("RLO desc"), {}, {}},
        {"an override in the category", 2, 234.56, QStringLiteral("Plain"), Override + QStringLiteral("RLO cat"), {}},
        {"a Hebrew category", 2, 345.67, QStringLiteral("Plain"), QStringLiteral("מזון"), {}},
        {"an Arabic account", 2, 456.78, QStringLiteral("Plain"), {}, QStringLiteral("حساب")},
        {"an override in the account", 2, 567.89, QStringLiteral("Plain"), {}, Override + QStringLiteral("RLO acct")},
    };
    QTemporaryDir dir_;
};

}  // namespace

TEST_F(ReportDirectionTest, EachAmountStaysInItsColumnInTheWindow)
{
    frmRaportTransakcji window;
    window.show();
    window.BuildOnFirstShow();
    ReportView& view = *window.rtbRaport;
    ASSERT_GE(view.lastShownLine(), 8 + qsizetype(entries.size()) + 3) << "every entry's line shows";

    // The window's box drawn into a PDF: the words where it drew them.
    const QString drawn = dir_.filePath(QStringLiteral("window.pdf"));
    {
        // A point to a pixel.
        QPdfWriter pdf(drawn);
        pdf.setResolution(72);
        pdf.setPageSize(QPageSize(view.viewport()->size(), QPageSize::Point));
        pdf.setPageMargins({});
        QPainter painter(&pdf);
        view.viewport()->render(&painter);
    }
    expectColumnsKept(brivna::test::ReadPdfLayout(drawn));
}

TEST_F(ReportDirectionTest, EachAmountStaysInItsColumnOnThePrintedPage)
{
    frmRaportTransakcji window;
    window.BuildOnFirstShow();
    const QString pdf = dir_.filePath(QStringLiteral("report.pdf"));
    brivna::test::RecordingResponder responder;
    responder.print = [&](QPrintDialog* dialog) {
        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog->printer()->setOutputFileName(pdf);
        return true;
    };
    window.cmdDrukuj_Click();
    EXPECT_TRUE(responder.messages.empty());
    expectColumnsKept(brivna::test::ReadPdfLayout(pdf));
}

// The saved files hold each text with a direction of its own between
// isolate marks, as the window and the print isolate it; a viewer then shows
// every value in its column.
TEST_F(ReportDirectionTest, EachValueStaysInItsColumnInTheSavedFilesAsAViewerShowsThem)
{
    frmRaportTransakcji window;
    window.BuildOnFirstShow();
    brivna::test::RecordingResponder responder;
    const QString txt = dir_.filePath(QStringLiteral("report.txt"));
    const QString rtf = dir_.filePath(QStringLiteral("report.rtf"));
    responder.saveNames = {txt, rtf};
    window.cmdZapisz_Click();
    window.cmdZapisz_Click();
    EXPECT_TRUE(responder.messages.empty());

    const auto contents = [](const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    };
    const struct {
        const char* kind;
        QString text;
    } saved[] = {
        {"plain text", QString::fromUtf8(contents(txt))},
        {"RTF", brivna::test::readRtf(contents(rtf), false).text},
    };
    const auto isolated = [](const QString& text) { return QChar(u'\u2068') + text + QChar(u'\u2069'); };
    for (const auto& file : saved) {
        SCOPED_TRACE(file.kind);
        for (const HostileEntry& entry : entries) {
            SCOPED_TRACE(entry.what);
            const QString description = entry.description.left(20);
            EXPECT_EQ(file.text.contains(isolated(description)), HasOwnDirection(description));
            if (!entry.category.isEmpty()) {
                EXPECT_TRUE(file.text.contains(isolated(entry.category)));
            }
            if (!entry.account.isEmpty()) {
                EXPECT_TRUE(file.text.contains(isolated(entry.account)));
            }
        }
        EXPECT_FALSE(file.text.contains(isolated(QStringLiteral("Wallet"))));
        expectColumnsKept(asShownInViewer(file.text.split(QStringLiteral("\r\n"))));
    }
}
