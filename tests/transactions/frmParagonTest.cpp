// The receipt: what opening shows, the lines and the common description, the
// category picker's Cancel rule, clearing a line, the order of OK's checks,
// the rows written (one transaction, line 10 first) and a failure part-way.

#include "core/data/Formats.h"
#include "core/state/Captions.h"
#include "core/ui/FormNames.h"
#include "tests/transactions/EditorFixture.h"
#include "transactions/frmParagon.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace brivna::test {
namespace {

// Drives the receipt form through its own widgets and click handlers, then checks what the user
// would see, the shared HandOver and Flags state, the recorded messages and the rows in
// transakcje. SetUp seeds one wallet, three categories and a shop, and sets HandOver as the
// opening command would. A test calls open() before fillLine() or chooseAccount(), because both
// work through the window pointer it stores. Pickers and questions are scripted ahead of the click
// that raises them. Line indexes here start at 0, while the messages to the user count lines from
// 1.
class ReceiptTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // Tests lean on both the 100 and the date: a receipt total above 100.00 raises the
        // overdraft question, and a receipt dated before 1 March 2004 raises the creation date
        // question.
        wallet = addAccount(QStringLiteral("Wallet"), 1, 100, 0, 0, QDate(2004, 3, 1));
        addCategory(2, QStringLiteral("a"), QStringLiteral("Food"));
        // The code extends its parent's code: "ab" sits under "a", which is why its caption reads
        // "Bread (Food)".
        addCategory(2, QStringLiteral("ab"), QStringLiteral("Bread"));
        addCategory(2, QStringLiteral("b"), QStringLiteral("Home"));
        shop = addCounterparty(QStringLiteral("Corner shop"));
        HandOver.Period.WorkingDate = QDate(2004, 3, 15);
        // The main window's "new receipt" command.
        HandOver.Editor.ListSource = ListSources::Done;
        HandOver.Editor.EditRecordId = 0;
        HandOver.Editor.EditRecordType = EditRecordTypes::Expense;
        // Kind 2 matches the kind the categories above are added with, and is the value expected
        // in rodzaj of the written rows.
        HandOver.Picked.CurrentTemplate.Kind = 2;
        HandOver.Picked.CurrentCategory.Kind = 2;
    }

    // Stores the form in window as well as returning it, so the helpers below act on the form
    // opened last. Tests that open it repeatedly unload it at the end of each pass.
    frmParagon& open()
    {
        window = FormAs<frmParagon>(FormNames::frmParagon);
        return *window;
    }
    // A line with an amount and a category, as a user fills it.
    void fillLine(int index, const char* amount, const char* code)
    {
        // Setting the text fires the form's amount handling, so the total and the line's
        // description are already updated when this returns.
        window->txtKwota[index]->setText(QString::fromLatin1(amount));
        // A null code leaves the line with an amount only and does not open the picker.
        if (code) {
            // The pick is scripted first because the click on the next line opens the picker and
            // needs its reply ready.
            playCategoryPick(QString::fromLatin1(code), QString());
            window->cmdWybierzKategorie_Click(index);
        }
    }
    void chooseAccount()
    {
        playAccountPick(pickedAccount(wallet));
        window->cmdWybierzKonto_Click();
    }
    struct Row {
        qint64 id;
        QString date, description, category;
        double expense;
        qint64 account, counterparty;
        int kind;
    };
    // Reads the table in id order, which is the order of writing, so tests can check which line
    // was written first.
    std::vector<Row> rows()
    {
        std::vector<Row> result;
        for (Recordset rs = db().query("SELECT id, data, opis, kategoria, wydatek, konto, kontrahent, rodzaj, przychod "
                                       "FROM transakcje ORDER BY id");
             !rs.isEof(); rs.moveNext()) {
            // Checked here so that every test reading rows also proves that a receipt puts nothing
            // in the income column.
            EXPECT_EQ(rs.value(QStringLiteral("przychod")).toDouble(), 0);
            result.push_back({rs.id(QStringLiteral("id")), rs.text(QStringLiteral("data")),
                              rs.text(QStringLiteral("opis")), rs.text(QStringLiteral("kategoria")),
                              rs.value(QStringLiteral("wydatek")).toDouble(), rs.id(QStringLiteral("konto")),
                              rs.id(QStringLiteral("kontrahent")), int(rs.id(QStringLiteral("rodzaj")))});
        }
        return result;
    }

    frmParagon* window = nullptr;
    qint64 wallet = 0;
    qint64 shop = 0;
};

TEST_F(ReceiptTest, OpensEmptyOnTheWorkingDate)
{
    // Stale picks are planted before opening; otherwise the zero and empty values expected below
    // would not prove that opening clears them.
    HandOver.Picked.CurrentAccount.Id = 7;
    HandOver.Picked.CurrentCounterparty.Id = 9;
    HandOver.Picked.CurrentCategory.Code = QStringLiteral("a");
    frmParagon& w = open();
    EXPECT_TRUE(Flags.EditorOpen);
    EXPECT_EQ(HandOver.Picked.CurrentAccount.Id, 0);
    EXPECT_EQ(HandOver.Picked.CurrentCounterparty.Id, 0);
    EXPECT_TRUE(HandOver.Picked.CurrentCategory.Code.isEmpty());
    for (int i = 0; i < frmParagon::LineCount; ++i) {
        EXPECT_EQ(w.txtKwota[i]->text(), QStringLiteral("0.00")) << i;
        // A description box stays hidden as long as its line's amount is zero.
        EXPECT_TRUE(w.txtOpis[i]->isHidden()) << i;
    }
    EXPECT_EQ(w.lblSuma->text(), FormatAmount(0.00));
    EXPECT_EQ(w.dtpData->date(), QDate(2004, 3, 15));
    EXPECT_TRUE(w.chkOpis->isChecked());
    EXPECT_EQ(w.lblKonto->text(), text(QStringLiteral("frmParagon60")));
    UnloadForm(FormNames::frmParagon);
    EXPECT_FALSE(Flags.EditorOpen);
}

TEST_F(ReceiptTest, ACounterpartyFixedByTheOpenerStays)
{
    // Set before open(), since opening is the step that would otherwise reset the counterparty to
    // 0, as the test above shows for id 9.
    HandOver.Editor.CounterpartyFixed = true;
    HandOver.Picked.CurrentCounterparty = {shop, QStringLiteral("Corner shop")};
    open();
    EXPECT_EQ(HandOver.Picked.CurrentCounterparty.Id, shop);
}

TEST_F(ReceiptTest, CommonDescriptionIsCopiedOnlyOnAnAmountChangeOrActivation)
{
    frmParagon& w = open();
    w.txtOpisWspolny->setText(QStringLiteral("shopping"));
    // Leaving zero does two things at once: it reveals the line's description and copies the
    // common one into it.
    w.txtKwota[2]->setText(QStringLiteral("12.50"));
    EXPECT_FALSE(w.txtOpis[2]->isHidden());
    EXPECT_EQ(w.txtOpis[2]->text(), QStringLiteral("shopping"));
    EXPECT_EQ(w.lblSuma->text(), FormatAmount(12.50));

    // Typing the common description changes no line until the window is
    // activated again; then every visible empty description takes it.
    w.txtKwota[4]->setText(QStringLiteral("3.00"));
    // Cleared after the amount has filled it, which leaves a visible but empty description, the
    // kind that activation fills.
    w.txtOpis[4]->clear();
    w.txtOpisWspolny->setText(QStringLiteral("market"));
    EXPECT_TRUE(w.txtOpis[4]->text().isEmpty());
    EXPECT_EQ(w.txtOpis[2]->text(), QStringLiteral("shopping"));
    w.Form_Activate();
    EXPECT_EQ(w.txtOpis[4]->text(), QStringLiteral("market"));
    // Activation does not overwrite a description that already has text, even one copied from an
    // earlier common description.
    EXPECT_EQ(w.txtOpis[2]->text(), QStringLiteral("shopping"));
    // This line's amount is still zero, so its description is hidden and activation passes it
    // over.
    EXPECT_TRUE(w.txtOpis[5]->text().isEmpty());

    // Unticked: a new amount shows an empty description.
    w.chkOpis->setChecked(false);
    w.txtKwota[6]->setText(QStringLiteral("1.00"));
    EXPECT_FALSE(w.txtOpis[6]->isHidden());
    EXPECT_TRUE(w.txtOpis[6]->text().isEmpty());

    // Back to zero hides the description and keeps its text.
    w.txtKwota[2]->setText(QStringLiteral("0"));
    EXPECT_TRUE(w.txtOpis[2]->isHidden());
    w.txtKwota[2]->setText(QStringLiteral("2.00"));
    // Copying is unticked by now and the common description reads "market", so "shopping" can only
    // be the line's own kept text.
    EXPECT_EQ(w.txtOpis[2]->text(), QStringLiteral("shopping"));
    EXPECT_EQ(w.lblSuma->text(), FormatAmount(6.00));
}

// The total counts exactly the lines OK would write; a line whose box holds
// no amount the program takes (negative, unreadable, too large) counts
// nothing and is refused at OK, with nothing written.
TEST_F(ReceiptTest, TheTotalCountsOnlyTheLinesThatWouldBeWrittenAndABadLineIsRefused)
{
    struct Case {
        const char* second;  // line 2's amount; line 1 holds 100.00
        double total;
        bool written;
    };
    const Case cases[] = {
        {"-30.00", 100.00, false}, {"12abc", 100.00, false}, {"10000000.00", 100.00, false},
        {"0.00", 100.00, true},    {"30.00", 130.00, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        // Each pass sums all rows in the table, so rows from an earlier pass must go first.
        db().execute("DELETE FROM transakcje");
        responder.messages.clear();
        frmParagon& w = open();
        chooseAccount();
        fillLine(0, "100.00", "ab");
        fillLine(1, c.second, "b");
        EXPECT_EQ(w.lblSuma->text(), FormatAmount(c.total));
        // Only the 30.00 case gets here: 130.00 exceeds the wallet's 100.00. A total of exactly
        // 100.00 raises no question, so no answer is queued for it.
        if (c.written && c.total > 100)
            responder.answers = {2};  // the wallet holds 100.00: overdraft, Yes
        w.cmdOk_Click();
        double written = 0;
        for (const Row& row : rows())
            written += row.expense;
        if (c.written) {
            EXPECT_DOUBLE_EQ(written, c.total);
        } else {
            // Account and categories are in place, so the bad amount is the only cause left for a
            // refusal, and it must give exactly one message.
            EXPECT_EQ(messageTitles(), QStringList{text(QStringLiteral("OgolneKwotaBlednaTytul"))});
            EXPECT_TRUE(rows().empty());
        }
        UnloadForm(FormNames::frmParagon);
    }
}

TEST_F(ReceiptTest, ClearingALineEmptiesItAndLowersTheTotal)
{
    frmParagon& w = open();
    w.txtOpisWspolny->setText(QStringLiteral("x"));
    fillLine(0, "5.00", "ab");
    fillLine(1, "7.25", "b");
    w.cmdKasuj_Click(1);
    EXPECT_EQ(w.txtKwota[1]->text(), QStringLiteral("0.00"));
    EXPECT_TRUE(w.LineCategories[1].Code.isEmpty());
    EXPECT_EQ(w.lblKategoria[1]->text(), text(QStringLiteral("frmParagon67")));
    // Clearing a line drops its description text, unlike setting the amount to zero, which only
    // hides it.
    EXPECT_TRUE(w.txtOpis[1]->text().isEmpty());
    EXPECT_TRUE(w.txtOpis[1]->isHidden());
    EXPECT_EQ(w.lblSuma->text(), FormatAmount(5.00));
}

TEST_F(ReceiptTest, TheCategoryPickerOpensOnTheLineOrTheLastPickAndCancelKeepsIt)
{
    frmParagon& w = open();
    fillLine(0, "1.00", "ab");
    EXPECT_EQ(w.LineCategories[0].Code, QStringLiteral("ab"));
    EXPECT_EQ(w.lblKategoria[0]->text(), QStringLiteral("Bread (Food)"));

    // Cancel on an empty line gives it the category the picker opened on.
    responder.plays[FormNames::frmPrzegladKategorii] = [](QDialog* d) {
        d->reject();
        return d->result();
    };
    w.cmdWybierzKategorie_Click(3);
    EXPECT_EQ(responder.handOvers.back().Picked.CurrentCategory.Code, QStringLiteral("ab"));
    EXPECT_EQ(responder.handOvers.back().Browser.BrowserMode, BrowserModes::Pick);
    EXPECT_EQ(w.LineCategories[3].Code, QStringLiteral("ab"));

    // A line with its own category opens the picker on it.
    playCategoryPick(QStringLiteral("b"), QString());
    w.cmdWybierzKategorie_Click(5);
    w.cmdWybierzKategorie_Click(0);
    EXPECT_EQ(responder.handOvers.back().Picked.CurrentCategory.Code, QStringLiteral("ab"));
    EXPECT_TRUE(Flags.EditorOpen) << "the picker hands back only its pick";
}

TEST_F(ReceiptTest, ALongCategoryPathGivesWayInTheMiddleAndShowsWholeInTheToolTip)
{
    addCategory(2, QStringLiteral("c"), QStringLiteral("Food / Groceries and household"));
    addCategory(2, QStringLiteral("ca"), QStringLiteral("Bread and bakery"));
    const QString whole = QStringLiteral("Bread and bakery (Food / Groceries and household)");
    frmParagon& w = open();
    fillLine(2, "4.10", "ca");
    const QLabel* label = w.lblKategoria[2];
    EXPECT_EQ(label->toolTip(), whole);
    const QString shown = label->text();
    // Stops the test if the path fits whole, as the checks on the shortened text would then mean
    // nothing.
    ASSERT_NE(shown, whole);
    EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), label->contentsRect().width());
    const qsizetype gap = shown.indexOf(QChar(0x2026));
    // Fails both when there is no ellipsis (indexOf gives -1) and when the text starts with one,
    // so some of the beginning must remain.
    ASSERT_GT(gap, 0) << shown.toStdString();
    EXPECT_TRUE(whole.startsWith(shown.left(gap)));
    // With the check above, this shows that only the middle was dropped: the text on each side of
    // the ellipsis is an unchanged piece of the full path.
    EXPECT_TRUE(whole.endsWith(shown.mid(gap + 1)));
    EXPECT_TRUE(shown.endsWith(QStringLiteral("household)")));

    // A short path shows whole; a cleared line has no tool tip.
    fillLine(2, "4.10", "ab");
    EXPECT_EQ(label->text(), QStringLiteral("Bread (Food)"));
    w.cmdKasuj_Click(2);
    EXPECT_TRUE(label->toolTip().isEmpty());
}

TEST_F(ReceiptTest, CancellingTheFirstAccountPickLeavesNoAccount)
{
    frmParagon& w = open();
    responder.plays[FormNames::frmPrzegladKont] = [](QDialog* d) {
        d->reject();
        return d->result();
    };
    w.cmdWybierzKonto_Click();
    // Cancel supplies no fallback here, unlike the category picker, where a cancelled pick still
    // gives the line a category.
    EXPECT_EQ(HandOver.Picked.CurrentAccount.Id, 0);
    EXPECT_EQ(w.lblKonto->text(), GetAccountCaption(0, HandOver.Picked.CurrentAccount));
}

TEST_F(ReceiptTest, OkChecksInOrderAndWritesNothingOnARefusal)
{
    frmParagon& w = open();
    // Nothing entered: even with categories and an account chosen.
    playCategoryPick(QStringLiteral("ab"), QString());
    w.cmdWybierzKategorie_Click(0);
    chooseAccount();
    w.cmdOk_Click();
    // Must be an ASSERT: back() on an empty list is undefined behaviour.
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages.back().text, text(QStringLiteral("frmParagon68")));
    EXPECT_EQ(responder.messages.back().title, text(QStringLiteral("frmParagon69")));
    EXPECT_EQ(responder.messages.back().icon, 2);

    // Lines 2 and 7 without a category; line 4 with a category and no amount
    // is never reported.
    w.cmdKasuj_Click(0);
    w.txtKwota[1]->setText(QStringLiteral("1.00"));
    w.txtKwota[6]->setText(QStringLiteral("2.00"));
    w.cmdWybierzKategorie_Click(3);
    w.cmdOk_Click();
    EXPECT_EQ(responder.messages.back().text, text(QStringLiteral("frmParagon70")) + QStringLiteral(" 2,7"));
    EXPECT_EQ(responder.messages.back().title, text(QStringLiteral("frmParagon71")));

    // No account.
    w.cmdWybierzKategorie_Click(1);
    w.cmdWybierzKategorie_Click(6);
    // Resetting the shared pick is enough to bring the refusal, so OK takes the account from
    // HandOver and not from the caption on the form.
    HandOver.Picked.CurrentAccount.Id = 0;
    w.cmdOk_Click();
    EXPECT_EQ(responder.messages.back().text, text(QStringLiteral("frmParagon74")));

    // Before the account's creation: a question; No stops.
    chooseAccount();
    // One day before the wallet's creation on 1 March; 2004 is a leap year, so the date is valid.
    // Amounts, categories and account are now complete, which lets OK get as far as this check.
    w.dtpData->setDate(QDate(2004, 2, 29));
    w.cmdOk_Click();
    EXPECT_EQ(responder.messages.back().text,
              text(QStringLiteral("frmParagon76")) + QStringLiteral("\r\n") + text(QStringLiteral("frmParagon77")));
    EXPECT_EQ(responder.messages.back().buttons, 2);
    // No answer was queued for the question, which counts as No, so nothing is written and the
    // entries stay in the form.
    EXPECT_EQ(count("transakcje"), 0);
    EXPECT_FALSE(w.result() == QDialog::Accepted);
    EXPECT_EQ(w.txtKwota[6]->text(), QStringLiteral("2.00"));
}

TEST_F(ReceiptTest, OverdraftIsAskedOnTheTotal)
{
    // A wallet holding 100.00: a total of 100.00 asks nothing, 100.01 asks.
    for (const auto& [amount, asks] : {std::pair{"60.00", false}, std::pair{"60.01", true}}) {
        SCOPED_TRACE(amount);
        responder.messages.clear();
        frmParagon& w = open();
        // Neither line alone exceeds the wallet; only the sum does: 40.00 + 60.00 = 100.00 passes,
        // 40.00 + 60.01 = 100.01 asks.
        fillLine(0, "40.00", "ab");
        fillLine(1, amount, "b");
        chooseAccount();
        w.cmdOk_Click();  // No to the question
        EXPECT_EQ(!responder.messages.empty(), asks);
        if (asks) {
            EXPECT_EQ(responder.messages.back().title, text(QStringLiteral("frmParagon84")));
            EXPECT_TRUE(responder.messages.back().text.contains(QStringLiteral(" , \r\n")));
        }
        UnloadForm(FormNames::frmParagon);
        // The first pass writes its two lines, and removing them lets the second start from the
        // same empty table.
        db().execute("DELETE FROM transakcje");
    }
}

TEST_F(ReceiptTest, LinesAreWrittenFromLineTenUpWithTheSharedDateAccountAndCounterparty)
{
    frmParagon& w = open();
    fillLine(1, "12.50", "ab");
    fillLine(4, "3.20", "b");
    fillLine(7, "0", "ab");  // a category without an amount is not written
    w.txtOpis[1]->setText(QStringLiteral("bread"));
    w.txtOpis[4]->setText(QStringLiteral("soap"));
    // The counterparty reaches the rows through the picker here, and both rows must carry the same
    // one.
    playCounterpartyPick(shop, QStringLiteral("Corner shop"));
    w.cmdWybierzKontrahenta_Click();
    chooseAccount();
    w.cmdOk_Click();
    EXPECT_TRUE(responder.messages.empty());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    const std::vector<Row> written = rows();
    // Three lines were filled, but the one with amount 0 gives no row. The ASSERT also guards the
    // indexing below.
    ASSERT_EQ(written.size(), 2u);
    // Line 5 first: line 2 gets the higher id.
    EXPECT_EQ(written[0].description, QStringLiteral("soap "));
    EXPECT_EQ(written[0].expense, 3.2);
    EXPECT_EQ(written[0].category, QStringLiteral("b"));
    // The stored description is the line's text followed by one space.
    EXPECT_EQ(written[1].description, QStringLiteral("bread "));
    EXPECT_EQ(written[1].expense, 12.5);
    EXPECT_LT(written[0].id, written[1].id);
    for (const Row& row : written) {
        EXPECT_EQ(row.date, QStringLiteral("2004-03-15"));
        EXPECT_EQ(row.account, wallet);
        EXPECT_EQ(row.counterparty, shop);
        EXPECT_EQ(row.kind, 2);
    }
    // After a successful save the main window gets exactly these two refresh calls, in this order.
    EXPECT_EQ(mainWindow.calls, (QStringList{QStringLiteral("OdswiezMain"), QStringLiteral("StanKont")}));
}

// A common description typed after the amounts reaches every line without a
// description of its own when copying is ticked; unticked, such a line is
// written without one.
TEST_F(ReceiptTest, ACommonDescriptionTypedAfterTheAmountsIsWrittenIntoLinesWithoutTheirOwn)
{
    for (const bool copying : {true, false}) {
        SCOPED_TRACE(copying);
        db().execute("DELETE FROM transakcje");
        frmParagon& w = open();
        w.chkOpis->setChecked(copying);
        // The common description is still empty at this point, so entering the amounts has no text
        // to copy into the lines.
        fillLine(0, "12.50", "ab");
        fillLine(3, "3.20", "b");
        // Key events are used instead of setText(), so the text arrives as typing and Qt also
        // emits textEdited.
        QTest::keyClicks(w.txtOpis[3], QStringLiteral("soap"));
        QTest::keyClicks(w.txtOpisWspolny, QStringLiteral("market"));
        chooseAccount();
        w.cmdOk_Click();
        EXPECT_TRUE(responder.messages.empty());
        const std::vector<Row> written = rows();
        ASSERT_EQ(written.size(), 2u);
        EXPECT_EQ(written[0].description, QStringLiteral("soap "));
        EXPECT_EQ(written[1].description, copying ? QStringLiteral("market ") : QStringLiteral(" "));
        UnloadForm(FormNames::frmParagon);
    }
}

TEST_F(ReceiptTest, AFailurePartWayWritesNoLineAndKeepsTheWindowOpen)
{
    // The data file refuses the fifth line written.
    ASSERT_TRUE(
        db().execute("CREATE TRIGGER refuse_fifth BEFORE INSERT ON transakcje "
                     "WHEN (SELECT COUNT(*) FROM transakcje) >= 4 BEGIN SELECT RAISE(ABORT, 'full'); END"));
    frmParagon& w = open();
    for (int i = 0; i < 6; ++i)
        fillLine(i, "1.00", "ab");
    chooseAccount();
    w.cmdOk_Click();
    // RAISE(ABORT) undoes only the failing statement in SQLite, so a count of zero proves that the
    // four earlier inserts were rolled back with it.
    EXPECT_EQ(count("transakcje"), 0);
    // The total of 6.00 is well within the wallet's 100.00, so no overdraft question is mixed in
    // and the single message is the failure itself.
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages.back().text, text(QStringLiteral("frmParagon88")));
    EXPECT_NE(w.result(), QDialog::Accepted);
    // The refresh calls belong to a successful save; after a failure the main window is not
    // touched.
    EXPECT_TRUE(mainWindow.calls.isEmpty());
    EXPECT_EQ(w.txtKwota[5]->text(), QStringLiteral("1.00"));
}

}  // namespace
}  // namespace brivna::test
