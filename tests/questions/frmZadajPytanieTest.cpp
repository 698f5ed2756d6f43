// The question list: its statuses and counts, add, edit and delete, and the
// two exchanges with a help desk served on 127.0.0.1, reply by reply.
#include "core/data/Formats.h"
#include "core/ui/Controls.h"
#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "questions/frmZadajPytanie.h"
#include "tests/questions/QuestionsFixture.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace brivna::test {
namespace {

// The window is held by pointer and built late, because a test first fills the table, the setup
// and the server's replies that the window will use. As a member of the derived class it is
// destroyed before anything the base fixture holds.
class frmZadajPytanieTest : public QuestionsTest {
protected:
    // A row that does not exist gives an empty list, so a comparison fails with a readable message
    // where a null item would crash the test.
    QStringList row(int index)
    {
        const QTreeWidgetItem* item = window->lvwPytania->topLevelItem(index);
        return item ? QStringList{item->text(0), item->text(1), item->text(2)} : QStringList{};
    }
    // The commands work on the list's current item, so setting it here stands in for the user's
    // click. An index out of range gives a null item, which leaves no row current.
    void select(int index) { window->lvwPytania->setCurrentItem(window->lvwPytania->topLevelItem(index)); }
    // Opens the window as the user sees it: activated, list filled.
    frmZadajPytanie* open()
    {
        // The new window is built before the assignment destroys the old one, so a test that calls
        // this in a loop has two windows for a moment.
        window = std::make_unique<frmZadajPytanie>();
        window->Form_Activate();
        return window.get();
    }
    // Gives the titles in the order the boxes came up, so one comparison checks which boxes
    // appeared, how many and in what order.
    QStringList messageTitles() const
    {
        QStringList titles;
        for (const MessageCall& call : responder.messages)
            titles << call.title;
        return titles;
    }

    // Takes the pattern from the program's environment, so the expected text follows the list's
    // date format and is not fixed here.
    static QString listDate(const QDate& date) { return FormatDateWithPattern(date, Env.pubFormatDaty_ddpmmmpyy); }

    std::unique_ptr<frmZadajPytanie> window;
};

TEST_F(frmZadajPytanieTest, WithoutAUserIdTheWindowSaysSoAndCloses)
{
    addQuestion(QStringLiteral("Pytanie"));
    // The user id is cleared after a question is stored, so the empty list below means that the
    // window stopped before filling it, not that there was nothing to show.
    SetupCopy.UserId.clear();
    window = std::make_unique<frmZadajPytanie>();
    // Rejected is 0, which is also a new dialog's result; starting from 42 makes the closing
    // visible.
    window->setResult(42);
    window->Form_Activate();
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0],
              (MessageCall{QStringLiteral("To ask questions, first enter your user id in the online settings.\n"
                                          "Choose Help > Online settings."),
                           1, QStringLiteral("No user id"), 0}));
    EXPECT_EQ(window->result(), QDialog::Rejected);
    EXPECT_EQ(window->lvwPytania->topLevelItemCount(), 0);
    EXPECT_TRUE(server.requestLines.isEmpty());
}

TEST_F(frmZadajPytanieTest, TheListShowsEachStatusAndTheCounts)
{
    addQuestion(QStringLiteral("Jak dodać konto?"));
    addQuestion(QStringLiteral("Czy działa import?"), QStringLiteral("2024-03-01"), QStringLiteral("77"));
    addQuestion(QStringLiteral("Gdzie są raporty?"), QStringLiteral("2024-02-20"), QStringLiteral("78"),
                QStringLiteral("2024-02-21"), QStringLiteral("W menu <b>Raporty</b>."));
    // A second unsent question, so that the two counts differ.
    addQuestion(QStringLiteral("Drugie nowe"));
    open();
    EXPECT_EQ(row(0), (QStringList{QStringLiteral("not sent"), QStringLiteral("Jak dodać konto?"),
                                   QStringLiteral("no answer yet")}));
    EXPECT_EQ(row(1), (QStringList{listDate(QDate(2024, 3, 1)), QStringLiteral("Czy działa import?"),
                                   QStringLiteral("no answer yet")}));
    EXPECT_EQ(row(2), (QStringList{listDate(QDate(2024, 2, 20)), QStringLiteral("Gdzie są raporty?"),
                                   QStringLiteral("W menu <b>Raporty</b>.")}));
    // The counts do not overlap: the first and last questions are not sent, and the second is sent
    // without an answer. An unsent question has no answer either, but it is not counted as
    // unanswered, so the result is 2 and 1, not 2 and 3.
    EXPECT_EQ(window->NotSentCount(), 2);
    EXPECT_EQ(window->UnansweredCount(), 1);
    EXPECT_EQ(window->lblNieWyslane->text(), QStringLiteral("Not sent: 2"));
    EXPECT_EQ(window->lblBezOdpowiedzi->text(), QStringLiteral("Unanswered: 1"));

    // The detail boxes follow the selection; the answer shows as the plain text it is.
    const QString details[][2] = {
        {QStringLiteral("Jak dodać konto?"), QStringLiteral("This question has not been sent yet.")},
        {QStringLiteral("Czy działa import?"), QStringLiteral("There is no answer to this question yet.")},
        {QStringLiteral("Gdzie są raporty?"), QStringLiteral("W menu <b>Raporty</b>.")},
    };
    // Both boxes are checked after every move, so text left over from the row selected before
    // would show up.
    for (int i = 0; i < 3; ++i) {
        select(i);
        EXPECT_EQ(window->txtPytanie->toPlainText(), details[i][0]);
        EXPECT_EQ(window->txtOdpowiedz->toPlainText(), details[i][1]);
    }
    EXPECT_TRUE(window->txtPytanie->isReadOnly());
}

TEST_F(frmZadajPytanieTest, AnEmptyListHasNothingToEditOrDelete)
{
    open();
    EXPECT_EQ(window->NotSentCount() + window->UnansweredCount(), 0);
    EXPECT_EQ(window->lblNieWyslane->text(), QStringLiteral("Not sent: 0"));
    // With no current row both commands return quietly, with neither a dialog nor a message.
    window->cmdEdytuj_Click();
    window->cmdKasuj_Click();
    EXPECT_TRUE(responder.shown.empty());
    EXPECT_TRUE(responder.messages.empty());
}

TEST_F(frmZadajPytanieTest, OnlyAQuestionNotSentYetCanBeEdited)
{
    const qint64 unsent = addQuestion(QStringLiteral("Nowe"));
    addQuestion(QStringLiteral("Wysłane"), QStringLiteral("2024-03-01"), QStringLiteral("1"));
    addQuestion(QStringLiteral("Z odpowiedzią"), QStringLiteral("2024-03-01"), QStringLiteral("2"),
                QStringLiteral("2024-03-02"), QStringLiteral("Tak"));
    open();
    // Row 1 goes through the Edit command and row 2 through the double click, so both ways in are
    // held to the same rule. Each is refused with a message and opens no dialog.
    for (int i : {1, 2}) {
        select(i);
        i == 1 ? window->cmdEdytuj_Click() : window->lvwPytania_DblClick();
    }
    EXPECT_TRUE(responder.shown.empty());
    ASSERT_EQ(responder.messages.size(), 2u);
    EXPECT_EQ(responder.messages[1].title, QStringLiteral("Editing a question"));

    // The dialog writes; the list shows what it wrote when it closes.
    RegisterForm(FormNames::frmZadajPytanieEdycja, [] { return new QDialog; });
    // A plain QDialog takes the edit dialog's place, and this function does its part when it is
    // shown: it writes the new text to the table and accepts.
    responder.plays[FormNames::frmZadajPytanieEdycja] = [&](QDialog* dialog) {
        // The Add at the end of the test comes through here too, with id 0; it has no row to
        // update.
        if (HandOver.Picked.CurrentQuestion.Id != 0) {
            EXPECT_TRUE(UpdateQuestionText(db(), HandOver.Picked.CurrentQuestion.Id, QStringLiteral("Poprawione")));
        }
        dialog->accept();
        return int(QDialog::Accepted);
    };
    select(0);
    window->lvwPytania_DblClick();
    ASSERT_EQ(responder.shown, (std::vector<QString>{FormNames::frmZadajPytanieEdycja}));
    // The responder keeps the hand-over as it was when the dialog was shown, so this is the id the
    // window passed on.
    EXPECT_EQ(responder.handOvers[0].Picked.CurrentQuestion.Id, unsent);
    EXPECT_EQ(row(0)[1], QStringLiteral("Poprawione"));

    // A leftover id must not survive Add: the dialog takes any id other than 0 as a question to
    // edit, and the new text would replace that question's.
    HandOver.Picked.CurrentQuestion.Id = 99;
    window->cmdDodaj_Click();
    EXPECT_EQ(responder.handOvers[1].Picked.CurrentQuestion.Id, 0);
}

TEST_F(frmZadajPytanieTest, DeleteRemovesAQuestionOfAnyStatusWithoutAsking)
{
    addQuestion(QStringLiteral("Nowe"));
    const qint64 answered = addQuestion(QStringLiteral("Z odpowiedzią"), QStringLiteral("2024-03-01"),
                                        QStringLiteral("2"), QStringLiteral("2024-03-02"), QStringLiteral("Tak"));
    open();
    // The answered question is the one deleted, which shows that delete lacks the restriction that
    // editing has.
    select(1);
    window->cmdKasuj_Click();
    EXPECT_TRUE(responder.messages.empty());
    EXPECT_FALSE(QueryQuestion(db(), answered).has_value());
    EXPECT_EQ(window->lvwPytania->topLevelItemCount(), 1);

    // A delete that the file refuses says so, and the question stays listed.
    failQuestionWrites();
    // The first delete left one row, now at index 0, and it has to be selected before it can be
    // deleted.
    select(0);
    window->cmdKasuj_Click();
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].title, QStringLiteral("Could not save"));
    EXPECT_EQ(window->lvwPytania->topLevelItemCount(), 1);
}

// ---- Sending ------------------------------------------------------------------------------

struct SendCase {
    const char* name;
    // A function and not a ready reply, so the reply is built when its case runs. The loop calls
    // it without a check, so each case has to supply one.
    std::function<ScriptedReply()> reply;  // the first question's reply; none: the help desk is not there
    bool sent;                             // the first question moves to "sent"
    // Empty both for a question that was not sent and for one accepted with nothing after "ok ";
    // the date sent tells the two apart.
    QString serverId;
    // Includes the second question's box when the run reaches it, which is why a plain success
    // lists "Question sent" twice.
    QStringList messageTitles;   // the program's message boxes, in order
    QStringList systemMessages;  // "title: text" of the system message boxes (titles as they start)
    bool runGoesOn;              // the second question is sent too
};

// Each case sends two questions. The first gets the reply under test and the second a plain "ok
// 900", so the second question's id shows whether the run went on. Of these replies an exact
// "brak" alone stops it; a failed request costs just its own question.
TEST_F(frmZadajPytanieTest, EachReplyToASendIsHandledAsTheHelpDeskMeantIt)
{
    const QString failed = QStringLiteral("The question could not be sent. Please try again later.");
    const QString unreachable = QStringLiteral("The help desk could not be reached: the question was not sent.");
    const QString address = server.address(QStringLiteral("/pomoc/question.php"));
    // One byte over the limit, the smallest reply that must be refused. The limit is read from the
    // program, so the case follows a change to it.
    const QByteArray tooLarge(CurrentFetchLimits().maxBytes + 1, 'o');
    const SendCase cases[] =
        {
            {"brak ends the run",
             [] { return Reply(QStringLiteral("brak")); },
             false,
             {},
             {QStringLiteral("Questions not sent")},
             {},
             false},
            {"ok with an id",
             [] { return Reply(QStringLiteral("ok 123")); },
             true,
             QStringLiteral("123"),
             {QStringLiteral("Question sent"), QStringLiteral("Question sent")},
             {},
             true},
            {"ok with nothing after it",
             [] { return Reply(QStringLiteral("ok ")); },
             true,
             QString(),
             {QStringLiteral("Question sent"), QStringLiteral("Question sent")},
             {},
             true},
            {"an id with an apostrophe",
             [] { return Reply(QStringLiteral("ok x'y")); },
             true,
             QStringLiteral("x'y"),
             {QStringLiteral("Question sent"), QStringLiteral("Question sent")},
             {},
             true},
            {"an id that looks like SQL and markup",
             [] { return Reply(QStringLiteral("ok 1'); DROP TABLE pytania; -- <b>x</b>")); },
             true,
             QStringLiteral("1'); DROP TABLE pytania; -- <b>x</b>"),
             {QStringLiteral("Question sent"), QStringLiteral("Question sent")},
             {},
             true},
            {"brak with a line break is some other reply",
             [] { return Reply(QStringLiteral("brak\n")); },
             false,
             {},
             {QStringLiteral("Question sent")},
             {QStringLiteral("Tallowby: ") + failed},
             true},
            {"a server error, whatever its body",
             [] { return Reply(QStringLiteral("ok 5"), 500); },
             false,
             {},
             {QStringLiteral("Question sent")},
             {QStringLiteral("The help desk answered with HTTP error 500 (%1): ").arg(address) + unreachable,
              QStringLiteral("Tallowby: ") + failed},
             true},
            {"a stall past the time-out",
             [] { return StallingReply(); },
             false,
             {},
             {QStringLiteral("Question sent")},
             {QStringLiteral("The help desk did not answer in time (%1): ").arg(address) + unreachable,
              QStringLiteral("Tallowby: ") + failed},
             true},
            {"a reply over the size cap",
             [&] {
        // Built field by field to carry the raw bytes. The status is 200 and the body begins with
        // "o", so the size is what makes the reply fail.
        return ScriptedReply{ScriptedReply::Kind::Answer, 200, tooLarge, true};
             },
             false,
             {},
             {QStringLiteral("Question sent")},
             {QStringLiteral("The help desk's reply is too large (%1): ").arg(address) + unreachable,
              QStringLiteral("Tallowby: ") + failed},
             true},
    };
    for (const SendCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, server and responder. Rows, logged requests and messages
        // are cleared each time, or the counts below would include those of earlier cases.
        ASSERT_TRUE(db().execute("DELETE FROM pytania"));
        const qint64 first = addQuestion(QStringLiteral("Pierwsze pytanie"));
        const qint64 second = addQuestion(QStringLiteral("Drugie pytanie"));
        server.requestLines.clear();
        // Replies are handed out in order, one for each request, so the second is used if the run
        // goes on and otherwise stays unused.
        server.replies = {c.reply(), Reply(QStringLiteral("ok 900"))};
        responder.clear();
        open()->cmdWyslijPytania_Click();

        const QuestionRow stored = question(first);
        EXPECT_EQ(!stored.datawyslania.isEmpty(), c.sent);
        // The table holds the date as year-month-day text, not in the format the list shows.
        EXPECT_EQ(stored.datawyslania, c.sent ? QStringLiteral("2024-03-15") : QString());
        // The id must come back character for character, quotes and markup included, because later
        // fetches ask by it.
        EXPECT_EQ(stored.idpytania, c.serverId);
        EXPECT_EQ(messageTitles(), c.messageTitles);
        EXPECT_EQ(responder.systemMessages, c.systemMessages);
        EXPECT_EQ(question(second).idpytania, c.runGoesOn ? QStringLiteral("900") : QString());
        EXPECT_EQ(server.requestLines.size(), c.runGoesOn ? 2 : 1);
        // The count adds one for each question left behind: 2 after "brak", 0 after an accepted
        // send, 1 after a failure that let the run go on.
        EXPECT_EQ(window->NotSentCount(), int(!c.sent) + int(!c.runGoesOn));
        // However the reply ended, the window must be unlocked again; a path that skipped this
        // would leave its commands disabled.
        EXPECT_FALSE(window->Running());
        EXPECT_TRUE(window->cmdWyslijPytania->isEnabled());
    }
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM pytania").toInt(), 2);  // the table stood every reply
}

TEST_F(frmZadajPytanieTest, ASentQuestionIsQuotedShortInItsMessage)
{
    addQuestion(QStringLiteral("Jak przenieść pieniądze między kontami w dwóch walutach?"));
    server.replies = {Reply(QStringLiteral("ok 1"))};
    open()->cmdWyslijPytania_Click();
    ASSERT_EQ(responder.messages.size(), 1u);
    // The blank after "między" is the 31st character and the first from the 30th on. The cut comes
    // after it, so that blank and the one in " ..." stand together before the dots.
    EXPECT_EQ(responder.messages[0],
              (MessageCall{QStringLiteral("The question \"Jak przenieść pieniądze między  ...\" has been sent."), 1,
                           QStringLiteral("Question sent"), 0}));
    EXPECT_EQ(row(0)[0], listDate(today));
}

TEST_F(frmZadajPytanieTest, ARefusedConnectionIsToldOfAndTheRunGoesOn)
{
    addQuestion(QStringLiteral("Pierwsze"));
    addQuestion(QStringLiteral("Drugie"));
    // Nothing accepts connections at this port, so each request fails before any reply. The
    // address is changed before the window opens.
    pointAt(QStringLiteral("http://127.0.0.1:%1/pomoc/").arg(RefusingPort()));
    open()->cmdWyslijPytania_Click();
    EXPECT_EQ(responder.systemMessages.size(), 4);  // the failure and the question's box, twice
    EXPECT_TRUE(responder.systemMessages[0].startsWith(QStringLiteral("Could not connect to the help desk (http://")));
    // Neither question may be marked as sent, though both were tried.
    EXPECT_EQ(window->NotSentCount(), 2);
}

TEST_F(frmZadajPytanieTest, AnAddressThatIsNotHttpsIsNeverAsked)
{
    addQuestion(QStringLiteral("Pierwsze"));
    pointAt(QStringLiteral("http://pomoc.brivna.example/"));
    open()->cmdWyslijPytania_Click();
    // One question gives two boxes: the reason for the failure, then the question's own notice
    // that it was not sent.
    ASSERT_EQ(responder.systemMessages.size(), 2);
    EXPECT_TRUE(responder.systemMessages[0].startsWith(
        QStringLiteral("The help desk's address must begin with https:// (http://pomoc.brivna.example/question.php)")));
}

TEST_F(frmZadajPytanieTest, TheRequestKeepsTheProtocolAndEncodesEveryValue)
{
    // The user id, the password, the question and the second question's server id all hold
    // characters that would split or end a query string if they went out as they are.
    SetupCopy.UserId = QStringLiteral("ab 1&2");
    SetupCopy.OnlinePassword = QStringLiteral("Hasło+#&=");
    const qint64 id = addQuestion(QStringLiteral("Zażółć & gęślą + jaźń #1?\t"));
    addQuestion(QStringLiteral("Wysłane"), QStringLiteral("2024-03-01"), QStringLiteral("12&x=1 #"));
    // Two replies for three requests: the first serves the send, the second the fetch for id 7,
    // and the last fetch finds none left.
    server.replies = {Reply(QStringLiteral("ok 7")), Reply(QStringLiteral("brak"))};
    open()->cmdWyslijPytania_Click();
    window->cmdPobierzOdpowiedzi_Click();
    // One send and two fetches. The question already sent is not sent again, and the one just sent
    // is fetched under the id it has received.
    ASSERT_EQ(server.requestLines.size(), 3);
    const QString account = QStringLiteral("userid=ab+1%262&haslo=Has%B3o%2B%23%26%3D");
    // Letters go out as single Windows-1250 bytes, not as UTF-8: "ł" is %B3 and "ą" is %B9. A
    // blank becomes "+", so a real plus sign has to become %2B, and the tab at the end is kept as
    // %09.
    EXPECT_EQ(
        server.requestLines[0],
        QStringLiteral("GET /pomoc/question.php?%1&question=Za%BF%F3%B3%E6+%26+g%EA%9Cl%B9+%2B+ja%9F%F1+%231%3F%09 "
                       "HTTP/1.1")
            .arg(account));
    // Both sent questions are asked for by the help desk's own ids, in list order.
    EXPECT_EQ(server.requestLines[1], QStringLiteral("GET /pomoc/answer.php?%1&question=7 HTTP/1.1").arg(account));
    EXPECT_EQ(server.requestLines[2],
              QStringLiteral("GET /pomoc/answer.php?%1&question=12%26x%3D1+%23 HTTP/1.1").arg(account));
    EXPECT_EQ(question(id).idpytania, QStringLiteral("7"));

    // The password is never in a message.
    EXPECT_EQ(responder.systemMessages.size(), 2);  // the 404 of the last request
    // "Has" begins the password both as typed and as encoded in the address (Has%B3o), so the
    // check finds either form. The parameter name "haslo" does not match, as the search minds the
    // case.
    for (const MessageCall& call : responder.messages)
        EXPECT_FALSE((call.text + call.title).contains(QStringLiteral("Has")));
    for (const QString& message : responder.systemMessages)
        EXPECT_FALSE(message.contains(QStringLiteral("Has"))) << message.toStdString();
}

TEST_F(frmZadajPytanieTest, AReplyThatCannotBeStoredIsNotReportedAsSentAndEndsTheRun)
{
    const qint64 first = addQuestion(QStringLiteral("Pierwsze"));
    addQuestion(QStringLiteral("Drugie"));
    // Set after both questions are in, since adding a question is a write as well.
    failQuestionWrites();
    server.replies = {Reply(QStringLiteral("ok 5")), Reply(QStringLiteral("ok 6"))};
    open()->cmdWyslijPytania_Click();
    // The help desk accepted the question, but the row could not be updated, so the storage error
    // takes the place of "Question sent".
    EXPECT_EQ(messageTitles(), QStringList{QStringLiteral("Could not save")});
    // The second reply stays unused: a run that cannot record its results must not send more
    // questions.
    EXPECT_EQ(server.requestLines.size(), 1);
    EXPECT_TRUE(question(first).datawyslania.isEmpty());
}

TEST_F(frmZadajPytanieTest, TheWindowIsLockedWhileARunIsUnderWay)
{
    addQuestion(QStringLiteral("Pierwsze"));
    addQuestion(QStringLiteral("Drugie"));
    open();
    bool checked = false;
    // Called while the outer click still waits for its reply, which is the time when the user
    // could reach the window.
    server.onRequest = [&] {
        // The checks run on the first request alone. The flag also proves at the end that they ran
        // at all, since a callback never called would let the test pass.
        if (checked)
            return;
        checked = true;
        EXPECT_TRUE(window->Running());
        for (QPushButton* command : {window->cmdDodaj, window->cmdEdytuj, window->cmdKasuj, window->cmdWyslijPytania,
                                     window->cmdPobierzOdpowiedzi, window->cmdAnuluj})
            EXPECT_FALSE(command->isEnabled()) << command->objectName().toStdString();
        // Whatever reaches the window meanwhile does nothing.
        window->cmdWyslijPytania_Click();
        // These calls go past the disabled buttons, so the methods themselves have to refuse while
        // a run is under way.
        window->cmdKasuj_Click();
        window->cmdDodaj_Click();
        // QDialog also ends up in reject when the user closes the window from its title bar, so
        // refusing it here keeps the window alive until the run is over.
        window->reject();
    };
    server.replies = {Reply(QStringLiteral("ok 1")), Reply(QStringLiteral("ok 2"))};
    window->setResult(42);
    window->cmdWyslijPytania_Click();
    EXPECT_TRUE(checked);
    // Still 42, so the reject during the run neither closed the window at once nor took effect
    // afterwards.
    EXPECT_EQ(window->result(), 42);
    // One request for each question: the send started inside the run added none.
    EXPECT_EQ(server.requestLines.size(), 2);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM pytania").toInt(), 2);
    EXPECT_TRUE(responder.shown.empty());
    EXPECT_TRUE(window->cmdAnuluj->isEnabled());
}

// ---- Fetching answers ----------------------------------------------------------------------

TEST_F(frmZadajPytanieTest, EachReplyToAFetchIsHandledAndTheRunGoesOn)
{
    const QString failed = QStringLiteral("The answer could not be fetched. Please try again later.");
    const struct {
        const char* name;
        ScriptedReply reply;
        // Decides both the date of the answer and the unanswered count, because an empty answer is
        // an answer too and its text cannot tell.
        bool answered;
        QString answer;
        // The boxes for the first question alone; the loop adds the second question's.
        QStringList messageTitles;
        // 0 when the reply is understood, 1 for an unknown reply, which brings just the question's
        // notice, and 2 for a failed request, whose reason comes before that notice.
        int systemMessages;
    } cases[] = {
        {"brak", Reply(QStringLiteral("brak")), false, {}, {QStringLiteral("No answer yet")}, 0},
        {"an answer of several lines, as received",
         Reply(QStringLiteral("ok Tak.\r\nDruga linia\n")),
         true,
         QStringLiteral("Tak.\r\nDruga linia\n"),
         {QStringLiteral("Answer received")},
         0},
        {"an empty answer", Reply(QStringLiteral("ok ")), true, QString(), {QStringLiteral("Answer received")}, 0},
        {"an answer that looks like SQL and markup",
         Reply(QStringLiteral("ok x'y'); DELETE FROM pytania; <i>")),
         true,
         QStringLiteral("x'y'); DELETE FROM pytania; <i>"),
         {QStringLiteral("Answer received")},
         0},
        {"brak with a line break", Reply(QStringLiteral("brak\n")), false, {}, {}, 1},
        {"a server error", Reply(QStringLiteral("ok Tak"), 500), false, {}, {}, 2},
        {"a stall", StallingReply(), false, {}, {}, 2},
    };
    // The second question is always answered, so its text shows that the run went on. Here "brak"
    // speaks of one question and does not end the run, unlike in a send.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(db().execute("DELETE FROM pytania"));
        const qint64 first = addQuestion(QStringLiteral("Czy można eksportować dane do arkusza?"),
                                         QStringLiteral("2024-03-01"), QStringLiteral("41"));
        const qint64 second = addQuestion(QStringLiteral("Drugie"), QStringLiteral("2024-03-02"), QStringLiteral("42"));
        server.requestLines.clear();
        server.replies = {c.reply, Reply(QStringLiteral("ok Druga odpowiedź"))};
        responder.clear();
        open()->cmdPobierzOdpowiedzi_Click();

        const QuestionRow stored = question(first);
        EXPECT_EQ(stored.dataodpowiedzi, c.answered ? QStringLiteral("2024-03-15") : QString());
        // Compared as received: the CR LF and the closing line break stay in the table, where a
        // question's own text is stored as one line.
        EXPECT_EQ(stored.odpowiedz, c.answer);
        QStringList titles = c.messageTitles;
        titles << QStringLiteral("Answer received");  // the second question's
        EXPECT_EQ(messageTitles(), titles);
        EXPECT_EQ(responder.systemMessages.size(), c.systemMessages);
        if (c.systemMessages > 0) {
            // The question's notice comes last, after the reason if there is one.
            EXPECT_EQ(responder.systemMessages.last(), QStringLiteral("Tallowby: ") + failed);
        }
        EXPECT_EQ(question(second).odpowiedz, QStringLiteral("Druga odpowiedź"));
        // An empty answer brings this to 0, so a question counts as answered by its date and not
        // by its text.
        EXPECT_EQ(window->UnansweredCount(), int(!c.answered));
    }
}

TEST_F(frmZadajPytanieTest, ANothingYetQuotesTheQuestion)
{
    addQuestion(QStringLiteral("Czy można eksportować dane do arkusza?"), QStringLiteral("2024-03-01"),
                QStringLiteral("41"));
    server.replies = {Reply(QStringLiteral("brak"))};
    open()->cmdPobierzOdpowiedzi_Click();
    ASSERT_EQ(responder.messages.size(), 1u);
    // Here the blank after "do" is the 30th character itself, the earliest place where a question
    // is cut.
    EXPECT_EQ(responder.messages[0],
              (MessageCall{QStringLiteral("The question \"Czy można eksportować dane do  ...\" has no answer yet."), 1,
                           QStringLiteral("No answer yet"), 0}));
}

TEST_F(frmZadajPytanieTest, IdsBeyondSixteenBitsGoThroughTheWholeExchange)
{
    // Inserted by SQL to set the id by hand. 5000000000 is also above the largest unsigned 32-bit
    // number, 4294967295, so a narrower integer anywhere on the way would lose the row.
    ASSERT_TRUE(db().execute("INSERT INTO pytania (id, pytanie) VALUES (5000000000, 'Duże id')"));
    server.replies = {Reply(QStringLiteral("ok 8")), Reply(QStringLiteral("ok Odpowiedź"))};
    open()->cmdWyslijPytania_Click();
    window->cmdPobierzOdpowiedzi_Click();
    EXPECT_EQ(question(5000000000).odpowiedz, QStringLiteral("Odpowiedź"));
    // The id must also pass through the hand-over unshortened, as the edit dialog finds its
    // question by it.
    EXPECT_EQ(HandOver.Picked.CurrentQuestion.Id, 5000000000);
}

TEST(ShortenQuestionText, QuotesShortQuestionsWholeAndCutsLongOnesAfterABlank)
{
    // 32 characters long, but both blanks come before the 30th, so there is no place to cut and
    // the text is quoted whole.
    const QString thirtyTwo = QStringLiteral("abcdefghij abcdefghij abcdefghij");  // blanks at 11 and 22
    // Every quotation ends in " ...", even a whole or an empty one. Where a cut is made the blank
    // is kept, so two blanks stand before the dots: 29 letters and " rest" give the 29 letters,
    // that blank and " ...".
    const struct {
        QString text;
        QString quoted;
    } cases[] = {
        {QString(29, u'x'), QString(29, u'x') + QStringLiteral(" ...")},
        {QString(), QStringLiteral(" ...")},
        {QString(32, u'x') + QStringLiteral(" tail x"), QString(32, u'x') + QStringLiteral("  ...")},
        // 40 characters whose first blank from the 30th on is the 33rd.
        {QString(32, u'y') + u' ' + QString(7, u'z'), QString(32, u'y') + QStringLiteral("  ...")},
        {QString(29, u'x') + QStringLiteral(" rest"), QString(29, u'x') + QStringLiteral("  ...")},
        {thirtyTwo, thirtyTwo + QStringLiteral(" ...")},  // no blank from the 30th on
    };
    for (const auto& c : cases)
        EXPECT_EQ(frmZadajPytanie::ShortenQuestionText(c.text), c.quoted) << c.text.toStdString();
}

// A help desk's answer may be one long run without a blank, as long as a
// reply may be: the user clicks its row and the window answers at once. The
// answer box holds the whole answer, wrapped within its width, in paragraphs
// short enough to lay out in a blink, with the end a key press away; the list
// shows the answer's beginning. Words and lines of the same length likewise.
TEST_F(frmZadajPytanieTest, ALongAnswerOfAnyShapeShowsAtOnceWhenItsRowIsClicked)
{
    const qsizetype length = 150000;
    const auto repeated = [length](const QString& stretch) {
        QString text;
        // Adds whole stretches, so the text can run a little over: the 10 characters of "odpowiedź
        // " give exactly 150000, the 32 of the line give 150016.
        while (text.size() < length)
            text += stretch;
        return text;
    };
    const struct {
        const char* shape;
        QString answer;
        bool firstLineWraps;  // the first paragraph is wider than the box
    } answers[] = {
        {"one run", QString(length, u'W'), true},
        {"words", repeated(QStringLiteral("odpowiedź ")), true},
        {"lines", repeated(QStringLiteral("Linia odpowiedzi działu pomocy.\n")), false},
    };
    for (const auto& [shape, answer, firstLineWraps] : answers) {
        SCOPED_TRACE(shape);
        // A short answer stands first, so the long one is in the second row and has to be reached
        // by the click.
        addQuestion(QStringLiteral("Krótkie"), QStringLiteral("2024-03-01"), QStringLiteral("1"),
                    QStringLiteral("2024-03-02"), QStringLiteral("Tak"));
        addQuestion(QStringLiteral("Długie"), QStringLiteral("2024-03-01"), QStringLiteral("2"),
                    QStringLiteral("2024-03-02"), answer);
        // Built without open(): mouse and keys need a window that is really shown and active, and
        // here the list is filled by that activation and not by a direct call.
        window = std::make_unique<frmZadajPytanie>();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QTreeWidget* list = window->lvwPytania;
        QTreeWidgetItem* longRow = list->topLevelItem(1);
        ASSERT_NE(longRow, nullptr);
        // The item's rectangle is in the viewport's coordinates, so the click has to go to the
        // viewport and not to the list.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(longRow).center());
        ASSERT_EQ(list->currentItem(), longRow);

        const QTextDocument* shown = window->txtOdpowiedz->document();
        for (QTextBlock block = shown->begin(); block.isValid(); block = block.next())
            ASSERT_LE(block.text().size(), LongestShownParagraph) << "paragraph " << block.blockNumber();
        // A long paragraph is shown in pieces, with line breaks the answer does not have. With the
        // breaks taken out of both sides, nothing else may be missing or added. The answer is
        // copied first because remove changes the string it is called on.
        EXPECT_EQ(window->txtOdpowiedz->toPlainText().remove(u'\n'), QString(answer).remove(u'\n'));
        // The list's text is an unchanged beginning of the answer, with no dots added, and it is
        // shorter than the whole.
        EXPECT_TRUE(answer.startsWith(longRow->text(2)));
        EXPECT_LT(longRow->text(2).size(), answer.size());

        // Drawn, the answer's first lines stand within the box; its end is reached by Ctrl+End.
        window->grab();
        EXPECT_EQ(shown->firstBlock().layout()->lineCount() > 1, firstLineWraps);
        // The first line's own width must fit in the visible box, so even a run without a blank is
        // broken and does not go off to the side.
        EXPECT_LE(shown->firstBlock().layout()->lineAt(0).naturalTextWidth(),
                  window->txtOdpowiedz->viewport()->width());
        window->txtOdpowiedz->setFocus();
        QTest::keyClick(window->txtOdpowiedz, Qt::Key_End, Qt::ControlModifier);
        // Drawn again after the jump, so the cursor's place is read from the box as scrolled to
        // the end.
        window->grab();
        EXPECT_TRUE(window->txtOdpowiedz->textCursor().atEnd());
        EXPECT_TRUE(window->txtOdpowiedz->viewport()->rect().contains(window->txtOdpowiedz->cursorRect()));

        // The window goes before its rows are deleted, and the next shape starts with a new window
        // and an empty table.
        window.reset();
        ASSERT_TRUE(db().execute({"DELETE FROM pytania"}));
    }
}

}  // namespace
}  // namespace brivna::test
