// The transfer editor: opening by each opener, the two account pickers, the
// order of OK's checks, the overdraft question (edits included), what is
// written, realise as one change, and a window without a default button.

#include "core/data/Formats.h"
#include "core/ui/FormNames.h"
#include "tests/core/AmountLocales.h"
#include "tests/transactions/EditorFixture.h"
#include "transactions/TransactionQueries.h"
#include "transactions/frmEdycjaTransakcjiWewnetrznej.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace brivna::test {
namespace {

// Each test fills the global hand-over with open(), has load() create and show the window from it,
// and may let fill() type the amount and play the pickers. The test then calls the click handlers
// directly and reads the result from the database, the responder's recorded messages and the main
// window's recorded calls. Canned answers are plain numbers taken in order: 2 is Yes, 3 is No.
class TransferEditorTest : public EditorTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the accounts are added to the database it provides.
        EditorTest::SetUp();
        // Bank holds 100.00 with a limit of 50, so exactly 150.00 may leave it before the
        // overdraft question. It is also two months older than Wallet, so a date such as 1
        // February 2004 is too early for Wallet alone. Many expected values below rest on these
        // numbers.
        bank = addAccount(QStringLiteral("Bank"), 2, 100, 0, 50, QDate(2004, 1, 1));
        wallet = addAccount(QStringLiteral("Wallet"), 1, 100, 0, 0, QDate(2004, 3, 1));
        // A new transfer opened without a preset date shows this working date.
        HandOver.Period.WorkingDate = QDate(2004, 5, 14);
    }

    // Only fills the hand-over; the window reads it when it is loaded, so this must run before
    // load(). An id of 0 asks for a new transfer. PresetDate is not touched here, so a test that
    // needs one sets it itself.
    void open(ListSources source, qint64 id)
    {
        HandOver.Editor.ListSource = source;
        HandOver.Editor.EditTransferId = id;
        HandOver.Editor.EditRecordId = 0;
        HandOver.Editor.EditRecordType = EditRecordTypes::Transfer;
    }
    // The window stays loaded after this call, so tests that loop call UnloadForm at the end of a
    // pass to give the next one a window built from its own hand-over.
    frmEdycjaTransakcjiWewnetrznej* load()
    {
        auto* window = FormAs<frmEdycjaTransakcjiWewnetrznej>(FormNames::frmEdycjaTransakcjiWewnetrznej);
        window->show();
        return window;
    }
    // Picks the source and destination accounts (0: that picker is not used).
    void fill(frmEdycjaTransakcjiWewnetrznej* window, const QString& amount, qint64 from, qint64 to)
    {
        window->txtKwota->setText(amount);
        if (from) {
            // The pick is scheduled before the click, because the click handler opens the account
            // browser and takes its result back before it returns.
            playAccountPick(pickedAccount(from));
            window->cmdZKonta_Click();
        }
        if (to) {
            playAccountPick(pickedAccount(to));
            window->cmdNaKonto_Click();
        }
    }
    // The window's texts are looked up by form name plus number, so title(22) reads the key
    // frmEdycjaTransakcjiWewnetrznej22. This serves message bodies and labels as well as titles.
    QString title(int number) { return text(QStringLiteral("frmEdycjaTransakcjiWewnetrznej%1").arg(number)); }

    // Filled anew by SetUp for each test. Real ids are not 0, which lets fill() and the case
    // tables use 0 for an account that is not chosen.
    qint64 bank = 0;
    qint64 wallet = 0;
};

// ---- Opening ----------------------------------------------------------------------

TEST_F(TransferEditorTest, TitleButtonsAndDateByOpener)
{
    const qint64 planned = addTransfer("zaplanowanewewnetrzne", QDate(2004, 6, 1), 20, bank, wallet);
    const qint64 done = addTransfer("wewnetrzne", QDate(2004, 6, 2), 30, bank, wallet);
    // The expected state follows from two things: the list source decides the planned title, and
    // the id decides the buttons. Realise is shown only for a stored planned transfer, the
    // template button only for a new one.
    struct Case {
        const char* opener;
        ListSources source;
        qint64 id;
        QDate preset;
        bool planned;
        bool realiseShown;
        bool templateShown;
        QDate date;
    };
    const Case cases[] = {
        {"new done transfer", ListSources::Done, 0, {}, false, false, true, QDate(2004, 5, 14)},
        {"new planned transfer", ListSources::Planned, 0, {}, true, false, true, QDate(2004, 5, 14)},
        {"calendar day", ListSources::Planned, 0, QDate(2004, 7, 9), true, false, true, QDate(2004, 7, 9)},
        {"edit done transfer", ListSources::Done, done, {}, false, false, false, QDate(2004, 6, 2)},
        {"edit planned transfer", ListSources::Planned, planned, {}, true, true, false, QDate(2004, 6, 1)},
        {"list source left at realise", ListSources::Realise, planned, {}, true, true, false, QDate(2004, 6, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opener);
        open(c.source, c.id);
        // Assigned on each pass, the null dates included, so that 9 July from the calendar case
        // cannot carry over into the edit cases after it.
        HandOver.Editor.PresetDate = c.preset;
        frmEdycjaTransakcjiWewnetrznej* window = load();
        EXPECT_TRUE(Flags.TransferEditorOpen);
        // A planned transfer's title is the plain one followed by a blank and text 43, for example
        // in the case where the list source was left at realise.
        EXPECT_EQ(window->windowTitle(), title(1) + (c.planned ? u' ' + title(43) : QString()));
        EXPECT_EQ(!window->cmdRealizuj->isHidden(), c.realiseShown);
        EXPECT_EQ(!window->cmdSzablon->isHidden(), c.templateShown);
        EXPECT_EQ(window->dtpData->date(), c.date);
        // Only a new transfer starts from zero and from the two prompts; a stored one shows its
        // own amount and accounts, which StoredTransferFillsBothAccounts checks.
        if (c.id == 0) {
            EXPECT_EQ(window->txtKwota->text(), QStringLiteral("0.00"));
            EXPECT_EQ(window->lblZKonta->text(), title(11));
            EXPECT_EQ(window->lblNaKonto->text(), title(7));
        }
        UnloadForm(FormNames::frmEdycjaTransakcjiWewnetrznej);
        EXPECT_FALSE(Flags.TransferEditorOpen);
    }
}

// The transfer amount follows the rule of every amount box: an empty box
// counts as zero and gets the zero-amount message; only what the locale reads
// whole, from 0.00 to 9 999 999.99, is stored; anything else gets the range
// message, which names the text and both bounds in the locale's form.
TEST_F(TransferEditorTest, AmountsEmptyOutsideTheRangeOrNotReadWholeAreRefused)
{
    const QString zeroAmount = title(24);
    const QString outOfRange = text(QStringLiteral("OgolneKwotaBlednaTytul"));
    // A null refusal marks the cases that must be stored. The upper bound is tried from both
    // sides: 9999999.99 is stored and 10000000.00 is refused.
    const struct {
        QLocale locale;
        const char* typed;
        QString refusal;  // the message's title; none when the transfer is stored
    } cases[] = {
        // An empty box is the zero amount, as 0.00 is.
        {pointAndCommaLocales[0], "", zeroAmount},
        {pointAndCommaLocales[0], "   ", zeroAmount},
        {pointAndCommaLocales[1], "", zeroAmount},
        {pointAndCommaLocales[0], "0.00", zeroAmount},
        // A text the locale does not read whole, or one out of the range.
        {pointAndCommaLocales[0], "12abc", outOfRange},
        {pointAndCommaLocales[1], "12abc", outOfRange},
        {pointAndCommaLocales[0], "-5.00", outOfRange},
        {pointAndCommaLocales[0], "10000000.00", outOfRange},
        {pointAndCommaLocales[0], "1e308", outOfRange},
        // The largest amount is stored.
        {pointAndCommaLocales[0], "9999999.99", QString()},
        {pointAndCommaLocales[1], "9999999,99", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString() + " \"" + c.typed + '"');
        // Set before the window is loaded and kept until the end of the pass, since the window
        // reads the amount under this locale and inLocale() below builds the expected bounds under
        // it too.
        ScopedLocale locale(c.locale);
        // With the table emptied, the count after OK is 1 or 0 for this case alone, whatever
        // earlier cases stored.
        db().execute("DELETE FROM zaplanowanewewnetrzne");
        responder.messages.clear();
        open(ListSources::Planned, 0);  // planned: no overdraft question
        frmEdycjaTransakcjiWewnetrznej* window = load();
        fill(window, QString::fromLatin1(c.typed), bank, wallet);
        window->cmdOk_Click();
        EXPECT_EQ(count("zaplanowanewewnetrzne"), c.refusal.isNull() ? 1 : 0);
        EXPECT_EQ(messageTitles(), c.refusal.isNull() ? QStringList{} : QStringList{c.refusal});
        // The guard on the message list keeps the index below valid when the expected message did
        // not come; the title comparison above has then already failed.
        if (c.refusal == outOfRange && !responder.messages.empty()) {
            EXPECT_EQ(responder.messages[0].text,
                      QStringLiteral("The amount \"%1\" cannot be used. Enter an amount from %2 to %3.")
                          .arg(window->txtKwota->text(), inLocale("0,00"), inLocale("9 999 999,99")));
        }
        // A refused amount leaves the window open for correction, while a stored transfer closes
        // it.
        EXPECT_EQ(window->isVisible(), !c.refusal.isNull());
        UnloadForm(FormNames::frmEdycjaTransakcjiWewnetrznej);
    }
}

TEST_F(TransferEditorTest, StoredTransferFillsBothAccounts)
{
    // The description ends in a blank on purpose: loading must show the stored text as it is,
    // without trimming it.
    const qint64 id = addTransfer("wewnetrzne", QDate(2004, 6, 2), 30.5, bank, wallet, QStringLiteral("Pocket money "));
    open(ListSources::Done, id);
    frmEdycjaTransakcjiWewnetrznej* window = load();
    EXPECT_EQ(window->txtOpis->text(), QStringLiteral("Pocket money "));
    EXPECT_EQ(window->txtKwota->text(), QStringLiteral("30.50"));
    EXPECT_EQ(window->lblZKonta->text(), QStringLiteral("Bank (Bank accounts)"));
    EXPECT_EQ(window->lblNaKonto->text(), QStringLiteral("Wallet (Cash)"));
    EXPECT_EQ(window->SourceAccount.Id, bank);
    EXPECT_EQ(window->SourceAccount.Kind, 2);
    EXPECT_DOUBLE_EQ(window->SourceAccount.Limit, 50);
    // 100.00 less the 30.50 of the transfer being edited. The overdraft check on an edit has to
    // allow for this, as the stored amount has already left the balance.
    EXPECT_DOUBLE_EQ(window->SourceAccount.Balance, 69.5);  // this transfer counted
    EXPECT_EQ(window->SourceAccount.CreationDate, QDate(2004, 1, 1));
    EXPECT_EQ(window->DestinationAccount.Id, wallet);
    EXPECT_EQ(window->DestinationAccount.Name, QStringLiteral("Wallet"));
    EXPECT_EQ(window->DestinationAccount.CreationDate, QDate(2004, 3, 1));
}

TEST_F(TransferEditorTest, OverTheAccountBrowserBothAccountButtonsAreOff)
{
    // The flag stands for an account browser that is already open; the pickers would open that
    // same form, so both are disabled.
    Flags.OpenBrowser = OpenBrowsers::Accounts;
    open(ListSources::Done, 0);
    frmEdycjaTransakcjiWewnetrznej* window = load();
    EXPECT_FALSE(window->cmdZKonta->isEnabled());
    EXPECT_FALSE(window->cmdNaKonto->isEnabled());
}

TEST_F(TransferEditorTest, ATransferThatIsGoneIsReportedAndTheWindowCloses)
{
    // No planned transfer has the id 999. The modal call must come back by itself with Rejected
    // after one message, and the main window must not be told to refresh.
    open(ListSources::Planned, 999);
    EXPECT_EQ(ShowModal(FormNames::frmEdycjaTransakcjiWewnetrznej), QDialog::Rejected);
    EXPECT_EQ(messageTitles(), QStringList{title(47)});
    EXPECT_TRUE(mainWindow.calls.isEmpty());
}

// ---- Pickers ----------------------------------------------------------------------

TEST_F(TransferEditorTest, EachPickerHandsItsRecordToTheBrowserAndTakesItBack)
{
    open(ListSources::Done, 0);
    frmEdycjaTransakcjiWewnetrznej* window = load();
    playAccountPick(pickedAccount(bank));
    window->cmdZKonta_Click();
    EXPECT_EQ(window->SourceAccount.Id, bank);
    EXPECT_DOUBLE_EQ(window->SourceAccount.Balance, 100);
    EXPECT_EQ(window->lblZKonta->text(), QStringLiteral("Bank (Bank accounts)"));

    // The destination picker offers the destination's record; Cancel keeps it,
    // and with no account chosen the label says so.
    responder.plays.erase(FormNames::frmPrzegladKont);
    window->cmdNaKonto_Click();
    // Bank was picked just before, so an id of 0 here shows that the destination picker hands over
    // its own empty record and not the source's.
    EXPECT_EQ(responder.handOvers.back().Picked.CurrentAccount.Id, 0);
    EXPECT_EQ(responder.handOvers.back().Browser.BrowserMode, BrowserModes::Pick);
    EXPECT_EQ(window->DestinationAccount.Id, 0);
    EXPECT_EQ(window->lblNaKonto->text(), text(QStringLiteral("Module153")));
    EXPECT_EQ(window->SourceAccount.Id, bank);
}

// ---- OK: the checks and questions in their order --------------------------------

TEST_F(TransferEditorTest, ChecksAndQuestionsComeInTheirOrder)
{
    // The early cases are wrong in several ways at once, so the one title that appears shows which
    // check runs first. The first case, for instance, has a zero amount, no accounts and a date
    // before both were created, yet only 24 may be reported.
    struct Case {
        const char* what;
        QString amount;
        qint64 from;
        qint64 to;
        QDate date;
        std::deque<int> answers;
        std::vector<int> titles;
        bool written;
    };
    // The 150.01 cases exceed Bank's bound of 150.00 by one hundredth, and the date in 2003
    // precedes both accounts, so three Yes answers are needed before anything is written. The last
    // case sits on each limit at once: exactly 150.00, on the very day Wallet was created, and no
    // question is asked.
    const Case cases[] = {
        {"zero amount first", "0.00", 0, 0, QDate(2003, 1, 1), {}, {24}, false},
        {"then the source", "1.00", 0, 0, QDate(2003, 1, 1), {}, {26}, false},
        {"then the destination", "1.00", bank, 0, QDate(2003, 1, 1), {}, {28}, false},
        {"then one account on both sides", "1.00", bank, bank, QDate(2003, 1, 1), {}, {30}, false},
        {"before the source was created, No", "1.00", bank, wallet, QDate(2003, 1, 1), {3}, {33}, false},
        {"then the destination's date, No", "1.00", bank, wallet, QDate(2003, 1, 1), {2, 3}, {33, 36}, false},
        {"only the destination is younger", "1.00", bank, wallet, QDate(2004, 2, 1), {3}, {36}, false},
        {"then the overdraft, No", "150.01", bank, wallet, QDate(2003, 1, 1), {2, 2, 3}, {33, 36, 42}, false},
        {"all Yes", "150.01", bank, wallet, QDate(2003, 1, 1), {2, 2, 2}, {33, 36, 42}, true},
        {"the creation days themselves pass", "150.00", bank, wallet, QDate(2004, 3, 1), {}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db().execute("DELETE FROM wewnetrzne");
        responder.messages.clear();
        open(ListSources::Done, 0);
        frmEdycjaTransakcjiWewnetrznej* window = load();
        window->dtpData->setDate(c.date);
        fill(window, c.amount, c.from, c.to);
        // Set after fill(), right before OK, so the answers are there for OK's own questions.
        responder.answers = c.answers;
        window->cmdOk_Click();
        // The whole list is compared, so a superfluous question or a changed order fails as well
        // as a missing one.
        EXPECT_EQ(messageTitles(), texts(FormNames::frmEdycjaTransakcjiWewnetrznej, c.titles));
        EXPECT_EQ(count("wewnetrzne"), c.written ? 1 : 0);
        // A No or a failed check keeps the window open with the input; only the written transfer
        // closes it.
        EXPECT_EQ(window->isVisible(), !c.written);
        UnloadForm(FormNames::frmEdycjaTransakcjiWewnetrznej);
    }
}

// No to the edit confirmation differs from No to the date and overdraft questions: it closes the
// window, where those keep it open.
TEST_F(TransferEditorTest, EditConfirmationNoClosesWithoutWriting)
{
    const qint64 id = addTransfer("wewnetrzne", QDate(2004, 6, 2), 30, bank, wallet);
    open(ListSources::Done, id);
    frmEdycjaTransakcjiWewnetrznej* window = load();
    window->txtKwota->setText(QStringLiteral("45.00"));
    window->cmdOk_Click();  // the default answer is No
    EXPECT_EQ(messageTitles(), QStringList{title(22)});
    EXPECT_EQ(responder.messages[0].text, title(21));
    EXPECT_FALSE(window->isVisible());
    // The stored 30 remains although the box said 45.00.
    EXPECT_DOUBLE_EQ(QueryTransfer(db(), Ledger::Done, id)->amount, 30);
    EXPECT_TRUE(mainWindow.calls.isEmpty());
}

// ---- The overdraft question -------------------------------------------------------

// Asked for every done transfer, edits included; never for a planned one. An
// edit's balance still holds the stored transfer, so its bound is lower by
// the stored amount.
TEST_F(TransferEditorTest, OverdraftQuestionByKindAmountAndMode)
{
    struct Account {
        int kind;
        double limit;
        double bound;  // what may leave a fresh account of 100.00
    };
    // The bound is the balance of 100 plus the limit for kinds 2 and 5, and the balance alone for
    // kinds 1, 3 and 4. The -1 marks kind 6 as having no bound, so it must never lead to the
    // question.
    const Account accounts[] = {{1, 0, 100}, {2, 50, 150}, {3, 0, 100}, {4, 0, 100}, {5, 50, 150}, {6, 0, -1}};
    enum Mode { NewDone, NewPlanned, EditDone, Realise };
    const char* modeNames[] = {"new done", "new planned", "edit done", "realise"};
    const double stored = 10;
    for (const Account& a : accounts) {
        for (const bool over : {false, true}) {
            for (const Mode mode : {NewDone, NewPlanned, EditDone, Realise}) {
                // For kind 2 this gives 150.00, which passes, and 150.01, which asks. In an edit
                // the stored 10 has already left the account, so the balance is 90 and the amounts
                // become 140.00 and 140.01. Kind 6 gets a million in both rounds.
                double amount = a.bound < 0 ? 1e6 : a.bound + (over ? 0.01 : 0);
                if (mode == EditDone && a.bound >= 0)
                    amount -= stored;
                SCOPED_TRACE(QStringLiteral("kind %1 amount %2, %3")
                                 .arg(a.kind)
                                 .arg(amount)
                                 .arg(QLatin1String(modeNames[mode]))
                                 .toStdString());
                // A fresh account for each combination, because the transfers written by earlier
                // passes would otherwise have lowered the balance and shifted the bound.
                const qint64 account = addAccount(QStringLiteral("Tested"), a.kind, 100, 0, a.limit);
                responder.messages.clear();
                responder.answers.clear();
                switch (mode) {
                case NewDone:
                    open(ListSources::Done, 0);
                    break;
                case NewPlanned:
                    open(ListSources::Planned, 0);
                    break;
                case EditDone:
                    // Here and for realise, the single Yes goes to the confirmation that comes
                    // first. An overdraft question after it finds no answer left and gets the
                    // default No, which is what keeps the window open.
                    open(ListSources::Done, addTransfer("wewnetrzne", QDate(2004, 5, 1), stored, account, wallet));
                    responder.answers = {2};
                    break;
                case Realise:
                    // The bound is not lowered by the stored 10 in this mode, since a planned
                    // transfer does not count in the balance: 150.00 still passes for kind 2.
                    open(ListSources::Planned,
                         addTransfer("zaplanowanewewnetrzne", QDate(2004, 5, 1), stored, account, wallet));
                    responder.answers = {2};
                    break;
                }
                frmEdycjaTransakcjiWewnetrznej* window = load();
                fill(window, FormatAmountPlain(amount), account, wallet);
                if (mode == Realise)
                    window->cmdRealizuj_Click();
                else
                    window->cmdOk_Click();
                // Looks for the title among all messages, as edits and realise also record their
                // confirmation.
                const bool asked = messageTitles().contains(title(42));
                const bool expected = over && a.bound >= 0 && mode != NewPlanned;
                EXPECT_EQ(asked, expected);
                // Follows from the default No: an asked question leaves the window open, and
                // without one the transfer is written and the window closes.
                EXPECT_EQ(window->isVisible(), expected);
                UnloadForm(FormNames::frmEdycjaTransakcjiWewnetrznej);
            }
        }
    }
}

TEST_F(TransferEditorTest, OverdraftQuestionNamesTheSourceTheLimitAndTheShortfall)
{
    open(ListSources::Done, 0);
    frmEdycjaTransakcjiWewnetrznej* window = load();
    // Bank allows 100.00 plus 50.00, so 170.25 falls short by 20.25, the last amount named in the
    // message.
    fill(window, QStringLiteral("170.25"), bank, wallet);
    window->cmdOk_Click();
    // Stops the test here when the count is wrong, since the next line indexes the list.
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].text, title(37) + QStringLiteral(" 'Bank'\r\n") + title(38)
                                              + QStringLiteral(" $50.00 ") + title(39) + QStringLiteral("\r\n")
                                              + title(40) + QStringLiteral(" $20.25 , \r\n") + title(41));
}

// ---- What is written -----------------------------------------------------------------

TEST_F(TransferEditorTest, NewTransfersGetOneTrailingBlankAndEditsNone)
{
    for (const ListSources source : {ListSources::Done, ListSources::Planned}) {
        SCOPED_TRACE(int(source));
        mainWindow.calls.clear();
        open(source, 0);
        frmEdycjaTransakcjiWewnetrznej* window = load();
        window->dtpData->setDate(QDate(2004, 5, 20));
        // The apostrophe must come through the SQL statement unharmed, both on insert and on the
        // later edit.
        window->txtOpis->setText(QStringLiteral("Kid's pocket money"));
        fill(window, QStringLiteral("12.50"), bank, wallet);
        window->cmdOk_Click();
        // Read before UnloadForm, while the closed window still exists.
        EXPECT_EQ(window->result(), QDialog::Accepted);
        const Ledger ledger = source == ListSources::Planned ? Ledger::Planned : Ledger::Done;
        const char* table = source == ListSources::Planned ? "zaplanowanewewnetrzne" : "wewnetrzne";
        // The newest row is the one just written; its id is needed again below to open the same
        // transfer for editing.
        const qint64 id =
            db().scalar({QStringLiteral("SELECT MAX(id) FROM %1").arg(QLatin1String(table))}).toLongLong();
        std::optional<StoredTransfer> transfer = QueryTransfer(db(), ledger, id);
        ASSERT_TRUE(transfer);
        EXPECT_EQ(transfer->date, QDate(2004, 5, 20));
        EXPECT_DOUBLE_EQ(transfer->amount, 12.5);
        EXPECT_EQ(transfer->description, QStringLiteral("Kid's pocket money "));
        EXPECT_EQ(transfer->sourceAccountId, bank);
        EXPECT_EQ(transfer->destinationAccountId, wallet);
        // Both lists and the account balances are refreshed in this order, whichever of the two
        // ledgers was written.
        EXPECT_EQ(mainWindow.calls,
                  (QStringList{"OdswiezMainWewnetrzne", "OdswiezMainWewnetrzneZaplanowane", "StanKont"}));
        UnloadForm(FormNames::frmEdycjaTransakcjiWewnetrznej);

        // Saved again unchanged, the description stays as it is.
        open(source, id);
        // Yes to the edit confirmation; without it the default No would close the window
        // unwritten, and the description would be unchanged for the wrong reason.
        responder.answers = {2};
        load()->cmdOk_Click();
        EXPECT_EQ(QueryTransfer(db(), ledger, id)->description, QStringLiteral("Kid's pocket money "));
        UnloadForm(FormNames::frmEdycjaTransakcjiWewnetrznej);
    }
}

TEST_F(TransferEditorTest, RealiseReplacesThePlannedTransferAndStaysARealise)
{
    // The description is stored without a trailing blank, so the "Rent " expected below shows that
    // realise writes a new done transfer and adds the blank as for any new one.
    const qint64 planned =
        addTransfer("zaplanowanewewnetrzne", QDate(2004, 6, 1), 20, bank, wallet, QStringLiteral("Rent"));
    open(ListSources::Planned, planned);
    frmEdycjaTransakcjiWewnetrznej* window = load();
    responder.answers = {2};
    window->cmdRealizuj_Click();
    EXPECT_EQ(responder.messages[0].text, title(20) + u' '
                                              + FormatDateWithPattern(QDate(2004, 6, 1), Env.pubFormatDaty_ddpmmmmpyy)
                                              + QStringLiteral(" ?"));
    // The planned row must be gone and the done row present: the transfer moves from one table to
    // the other.
    EXPECT_EQ(count("zaplanowanewewnetrzne"), 0);
    const std::optional<StoredTransfer> done =
        QueryTransfer(db(), Ledger::Done, db().scalar("SELECT id FROM wewnetrzne").toLongLong());
    ASSERT_TRUE(done);
    EXPECT_EQ(done->description, QStringLiteral("Rent "));
    EXPECT_DOUBLE_EQ(done->amount, 20);
    EXPECT_FALSE(window->isVisible());
    // The window sets this source itself and leaves it set. That is the state which the "list
    // source left at realise" case of the opener test starts from.
    EXPECT_EQ(HandOver.Editor.ListSource, ListSources::Realise);
}

TEST_F(TransferEditorTest, RealiseThatFailsKeepsThePlannedTransferAndTheWindow)
{
    const qint64 planned = addTransfer("zaplanowanewewnetrzne", QDate(2004, 6, 1), 20, bank, wallet);
    // The trigger aborts each insert into the done table, so realise fails at writing the done
    // transfer.
    ASSERT_TRUE(db().executeScript(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON wewnetrzne BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    open(ListSources::Planned, planned);
    frmEdycjaTransakcjiWewnetrznej* window = load();
    responder.answers = {2};
    window->cmdRealizuj_Click();
    // First the confirmation, answered Yes, then the error message for the failed write.
    EXPECT_EQ(messageTitles(), (QStringList{title(22), title(45)}));
    // Insert and delete succeed or fail together: when the done transfer cannot be stored, the
    // planned one must survive, or the transfer would be lost from both tables.
    EXPECT_EQ(count("zaplanowanewewnetrzne"), 1);
    EXPECT_EQ(count("wewnetrzne"), 0);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(mainWindow.calls.isEmpty());
    EXPECT_EQ(HandOver.Editor.ListSource, ListSources::Realise);
}

TEST_F(TransferEditorTest, AnUnknownListSourceWritesNothingYetRefreshesAndCloses)
{
    // A value outside the sources used elsewhere, forced in by the cast. OK then matches neither
    // table, yet the flow after writing still runs: three refresh calls and a closed window.
    open(ListSources(7), 0);
    frmEdycjaTransakcjiWewnetrznej* window = load();
    fill(window, QStringLiteral("5.00"), bank, wallet);
    window->cmdOk_Click();
    EXPECT_EQ(count("wewnetrzne") + count("zaplanowanewewnetrzne"), 0);
    EXPECT_EQ(mainWindow.calls.size(), 3);
    EXPECT_FALSE(window->isVisible());
}

// ---- The keyboard -----------------------------------------------------------------

TEST_F(TransferEditorTest, EnterPressesNothingAndEscCancels)
{
    open(ListSources::Done, 0);
    frmEdycjaTransakcjiWewnetrznej* window = load();
    // All input is valid, so an Enter that reached OK would store a transfer or raise a message,
    // and the checks below would notice it.
    fill(window, QStringLiteral("10.00"), bank, wallet);
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        EXPECT_FALSE(button->isDefault()) << button->objectName().toStdString();
        // Qt turns autoDefault on for push buttons inside a dialog, and such a button becomes the
        // default once it has the focus. Both properties therefore have to be off on each button,
        // including ones added later.
        EXPECT_FALSE(button->autoDefault()) << button->objectName().toStdString();
    }
    for (QWidget* box : {static_cast<QWidget*>(window->txtOpis), static_cast<QWidget*>(window->txtKwota),
                         static_cast<QWidget*>(window->dtpData)}) {
        // Return and the keypad's Enter are separate key codes in Qt, and a dialog reacts to both.
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClick(box, Qt::Key_Enter);
    }
    // The hardest case: even with the focus on OK itself, Return must not press it.
    window->cmdOk->setFocus();
    QTest::keyClick(window->cmdOk, Qt::Key_Return);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(responder.messages.empty());
    EXPECT_EQ(count("wewnetrzne"), 0);
    // Sent to a text box on purpose: the key has to travel from the box up to the dialog, which
    // then closes without writing.
    QTest::keyClick(window->txtOpis, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(count("wewnetrzne"), 0);
}

}  // namespace
}  // namespace brivna::test
