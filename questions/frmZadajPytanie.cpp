/*
 * Lists the user's help desk questions, lets the user add, edit and delete them, and exchanges
 * them with the help desk over HTTP. The database holds the truth: each change is written there
 * first, and RefreshQuestionList then rebuilds the rows, so no row is edited in place. A row
 * carries its id, status and full answer as item data, and the commands decide by these. The send
 * and fetch runs loop over a copy of the rows, because the refills inside the loop replace the
 * items. The question being worked on is shared with the edit dialog through
 * HandOver.Picked.CurrentQuestion, and running_ keeps other commands out during a run.
 */
#include "questions/frmZadajPytanie.h"

#include "core/data/Formats.h"
#include "core/platform/Edition.h"
#include "core/platform/HttpFetch.h"
#include "core/state/SharedState.h"
#include "core/ui/Colouring.h"
#include "core/ui/Controls.h"
#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "core/ui/MessageBox.h"
#include "questions/HelpDesk.h"
#include "questions/QuestionQueries.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <optional>
#include <vector>

namespace brivna {

namespace {

// These roles are set on column 0 of a row, whichever column the value belongs to, so readers must
// ask column 0 too.
constexpr int IdRole = Qt::UserRole;
constexpr int StatusRole = Qt::UserRole + 1;
constexpr int AnswerRole = Qt::UserRole + 2;  // the answer as received, for the answer box

// The list's answer column shows the answer's beginning: a row shows far less
// than this even in a widened column, and the list lays out each cell's whole
// text every time it draws it, which an answer of a megabyte would make take
// seconds.
constexpr qsizetype ListedAnswerLength = 1000;

QString ListedAnswer(const QString& answer)
{
    // An empty answer gives length 0, which is not below its size, so the index length - 1 is
    // never reached for it. For 1500 units the cut falls after index 999; if that unit is the
    // first half of a surrogate pair, the cut moves back to 999 units so that no half character is
    // shown.
    qsizetype length = std::min(answer.size(), ListedAnswerLength);
    if (length < answer.size() && answer[length - 1].isHighSurrogate())
        --length;
    return answer.left(length);
}

// A question's status: 'a' not sent, 'b' sent without an answer, 'c' answered.
QChar StatusOf(const QuestionRow& question)
{
    // The answer date is tested first, so it decides even when the send date is empty as well.
    // Both are trimmed, so a date column holding only blanks counts as empty: a filled send date
    // with a blank answer date gives 'b'.
    if (!question.dataodpowiedzi.trimmed().isEmpty())
        return u'c';
    if (!question.datawyslania.trimmed().isEmpty())
        return u'b';
    return u'a';
}

QString ListDate(const QString& stored)
{
    // A stored value that is not an ISO date is shown just as it stands, untrimmed, rather than as
    // an empty cell.
    const QDate date = QDate::fromString(stored.trimmed(), Qt::ISODate);
    return date.isValid() ? FormatDateWithPattern(date, Env.pubFormatDaty_ddpmmmpyy) : stored;
}

QString NoAnswerText() { return TextOf("frmZadajPytanie41", "brak odpowiedzi"); }

// A listed question as a run takes it, before the run changes anything.
struct ListedQuestion {
    // The values are copies, not pointers to list items, so they outlive a refill of the list.
    qint64 id = 0;
    QChar status;
    QString text;
};

}  // namespace

// Builds the controls and wires them up, but reads no questions: the list is filled only on
// activation. Form_Load comes last because it sets captions on controls that must exist by then.
frmZadajPytanie::frmZadajPytanie(QWidget* parent) : FormWindow(FormNames::frmZadajPytanie, parent)
{
    setWindowTitle(QStringLiteral("Pytania i odpowiedzi"));
    // Positions and sizes here are in twips, 15 to a pixel at 96 dpi, so 5865 by 8130 stands for
    // 391 by 542 pixels there.
    setFixedSize(TwipsRect(0, 0, 5865, 8130).size());

    // The caption ends where the list begins: the list's frame would cut the
    // tails of its letters off.
    Label1[1] = MakeLabel(this, Indexed("Label1", 1), QStringLiteral("&Lista pytań :"), 135, 90, 1455, 225);
    lvwPytania = New<QTreeWidget>(this, QStringLiteral("lvwPytania"));
    Place(lvwPytania, 90, 315, 5700, 1680);
    lvwPytania->setRootIsDecorated(false);
    lvwPytania->setUniformRowHeights(true);
    lvwPytania->setAllColumnsShowFocus(true);
    lvwPytania->setHeaderLabels({QStringLiteral("Data"), QStringLiteral("Pytanie"), QStringLiteral("Odpowiedz")});
    lvwPytania->setColumnWidth(0, Pixels(1100));
    lvwPytania->setColumnWidth(1, Pixels(2700));
    // A label cannot take the focus itself: the buddy is what makes its Alt+L shortcut lead to the
    // list.
    Label1[1]->setBuddy(lvwPytania);

    cmdDodaj = MakeButton(this, QStringLiteral("cmdDodaj"), QStringLiteral("&Dodaj"), 2400, 2115, 1065, 435);
    cmdEdytuj = MakeButton(this, QStringLiteral("cmdEdytuj"), QStringLiteral("&Edytuj"), 3532, 2115, 1065, 435);
    cmdKasuj = MakeButton(this, QStringLiteral("cmdKasuj"), QStringLiteral("&Skasuj"), 4650, 2115, 1065, 435);

    Frame1 = MakeFrame(this, "Frame1", QStringLiteral("Treść wybranego pytania i odpowiedź "), 75, 2610, 5700, 3360);
    Label1[0] = MakeLabel(Frame1, Indexed("Label1", 0), QStringLiteral("Pytanie :"), 120, 330, 1455, 255);
    txtPytanie = New<QPlainTextEdit>(Frame1, QStringLiteral("txtPytanie"));
    Place(txtPytanie, 120, 570, 5430, 1095);
    txtPytanie->setReadOnly(true);  // what is typed there is discarded
    Label1[2] = MakeLabel(Frame1, Indexed("Label1", 2), QStringLiteral("Odpowiedź :"), 120, 1770, 1455, 255);
    txtOdpowiedz = New<QPlainTextEdit>(Frame1, QStringLiteral("txtOdpowiedz"));
    Place(txtOdpowiedz, 120, 2025, 5430, 1095);
    for (QPlainTextEdit* box : {txtPytanie, txtOdpowiedz}) {
        // Tab moves to the next control instead of typing a tab character; without this the tab
        // order set below would stop at the text boxes.
        box->setTabChangesFocus(true);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }

    fraStatus = MakeFrame(this, "fraStatus", QStringLiteral("Transmisja danych "), 90, 6090, 4215, 1845);
    lblNieWyslane = MakeLabel(fraStatus, QStringLiteral("lblNieWyslane"), QStringLiteral("Nie wysłanych pytań :"), 165,
                              255, 3900, 225);
    cmdWyslijPytania = MakeButton(fraStatus, QStringLiteral("cmdWyslijPytania"), QStringLiteral("&Wyślij pytania"), 165,
                                  525, 2175, 375);
    lblBezOdpowiedzi = MakeLabel(fraStatus, QStringLiteral("lblBezOdpowiedzi"),
                                 QStringLiteral("Pytań bez odpowiedzi :"), 165, 1050, 3900, 225);
    cmdPobierzOdpowiedzi = MakeButton(fraStatus, QStringLiteral("cmdPobierzOdpowiedzi"),
                                      QStringLiteral("&Pobierz odpowiedzi"), 165, 1365, 2175, 375);
    for (QLabel* count : {lblNieWyslane, lblBezOdpowiedzi})
        count->setWordWrap(false);

    cmdAnuluj = MakeButton(this, QStringLiteral("cmdAnuluj"), QStringLiteral("&Zamknij"), 4470, 7380, 1275, 555);

    connect(cmdDodaj, &QPushButton::clicked, this, &frmZadajPytanie::cmdDodaj_Click);
    connect(cmdEdytuj, &QPushButton::clicked, this, &frmZadajPytanie::cmdEdytuj_Click);
    connect(cmdKasuj, &QPushButton::clicked, this, &frmZadajPytanie::cmdKasuj_Click);
    connect(cmdWyslijPytania, &QPushButton::clicked, this, &frmZadajPytanie::cmdWyslijPytania_Click);
    connect(cmdPobierzOdpowiedzi, &QPushButton::clicked, this, &frmZadajPytanie::cmdPobierzOdpowiedzi_Click);
    connect(cmdAnuluj, &QPushButton::clicked, this, &frmZadajPytanie::cmdAnuluj_Click);
    // The current row also changes by keyboard and by setCurrentItem in SelectById, so the text
    // boxes follow those as well as the mouse.
    connect(lvwPytania, &QTreeWidget::currentItemChanged, this, &frmZadajPytanie::lvwPytania_Click);
    connect(lvwPytania, &QTreeWidget::itemDoubleClicked, this, &frmZadajPytanie::lvwPytania_DblClick);
    // Each call puts its second control right after its first, so the pairs must stay in this
    // chained order; a new control has to be linked in on both sides.
    setTabOrder(lvwPytania, cmdDodaj);
    setTabOrder(cmdDodaj, cmdEdytuj);
    setTabOrder(cmdEdytuj, cmdKasuj);
    setTabOrder(cmdKasuj, txtPytanie);
    setTabOrder(txtPytanie, txtOdpowiedz);
    setTabOrder(txtOdpowiedz, cmdWyslijPytania);
    setTabOrder(cmdWyslijPytania, cmdPobierzOdpowiedzi);
    setTabOrder(cmdPobierzOdpowiedzi, cmdAnuluj);
    Form_Load();
}

void frmZadajPytanie::Form_Load()
{
    ApplyCaptions({
        {this, "frmZadajPytanie1", Caption::Target::Title},
        {Label1[1], "frmZadajPytanie17"},
        {cmdDodaj, "frmZadajPytanie11"},
        {cmdEdytuj, "frmZadajPytanie12"},
        {cmdKasuj, "frmZadajPytanie13"},
        {Label1[0], "frmZadajPytanie9"},
        {Label1[2], "frmZadajPytanie8"},
        {lblNieWyslane, "frmZadajPytanie5"},
        {cmdWyslijPytania, "frmZadajPytanie3"},
        {lblBezOdpowiedzi, "frmZadajPytanie6"},
        {cmdPobierzOdpowiedzi, "frmZadajPytanie4"},
        {cmdAnuluj, "frmZadajPytanie10"},
    });
    // The group titles are set apart from the table above because each gets a blank appended after
    // its text.
    Frame1->setTitle(TextOf("frmZadajPytanie7", "Treść wybranego pytania i odpowiedź") + u' ');
    fraStatus->setTitle(TextOf("frmZadajPytanie2", "Transmisja danych") + u' ');
    lvwPytania->setHeaderLabels({TextOf("frmZadajPytanie14", "Data"), TextOf("frmZadajPytanie15", "Pytanie"),
                                 TextOf("frmZadajPytanie16", "Odpowiedz")});
}

void frmZadajPytanie::Form_Activate()
{
    // Set before the refill, so that the timer from showEvent, should it fire meanwhile, finds the
    // window already activated and does not fill it a second time.
    activatedSinceShown_ = true;
    FormWindow::Form_Activate();
    RefreshQuestionList();
    // Fills the text boxes from the current row even if the refill itself raised no change of row.
    lvwPytania_Click();
}

void frmZadajPytanie::showEvent(QShowEvent* event)
{
    FormWindow::showEvent(event);
    // Should the desktop not activate the window as it comes up, it fills
    // itself all the same.
    QTimer::singleShot(0, this, [this] {
        // By the time the timer fires the window may have been closed again or activated in the
        // normal way; in both cases there is nothing left to do.
        if (isVisible() && !activatedSinceShown_)
            Form_Activate();
    });
}

void frmZadajPytanie::hideEvent(QHideEvent* event)
{
    // Cleared on hiding, so that the next showing gets its own fallback from showEvent.
    activatedSinceShown_ = false;
    FormWindow::hideEvent(event);
}

void frmZadajPytanie::RefreshQuestionList()
{
    // Returns before anything is cleared, so the rows and counts of the last refill stay as they
    // were.
    if (SetupCopy.UserId.isEmpty()) {
        MyMsgBox(TextOf("frmZadajPytanie36", "Aby zadawać pytania, podaj najpierw identyfikator użytkownika") + u' '
                     + TextOf("frmZadajPytanie37", "w ustawieniach internetowych.") + u'\n'
                     + TextOf("frmZadajPytanie38", "Wybierz Pomoc > Ustawienia internetowe."),
                 1, TextOf("frmZadajPytanie39", "Brak identyfikatora użytkownika"), 0);
        // The qualified call goes past this class's reject(), which refuses to close during a run.
        QDialog::reject();
        return;
    }
    const QTreeWidgetItem* selected = SelectedRow();
    // The id is read now because clear() deletes the items and leaves the pointer selected
    // dangling; after that only the id can find the row again.
    const qint64 selectedId = selected ? selected->data(0, IdRole).toLongLong() : 0;

    notSent_ = unanswered_ = 0;
    lvwPytania->clear();
    Database* db = SharedDatabase();
    // Without a database, or when the query fails, the list comes out empty and both counts show
    // 0.
    const std::vector<QuestionRow> questions =
        db ? QueryQuestions(*db).value_or(std::vector<QuestionRow>{}) : std::vector<QuestionRow>{};
    const QString notSentText = TextOf("frmZadajPytanie40", "nie wysłane");
    QList<QTreeWidgetItem*> items;
    for (const QuestionRow& question : questions) {
        const QChar status = StatusOf(question);
        if (status == u'a')
            ++notSent_;
        else if (status == u'b')
            ++unanswered_;
        // Column 1 holds the question uncut, since lvwPytania_Click and the send run read the text
        // back from it. Only the answer column is shortened.
        auto* item =
            new QTreeWidgetItem({status == u'a' ? notSentText : ListDate(question.datawyslania), question.pytanie,
                                 status == u'c' ? ListedAnswer(question.odpowiedz) : NoAnswerText()});
        item->setData(0, IdRole, question.id);
        item->setData(0, StatusRole, status);
        // The full answer goes along as data because the visible cell may hold just its beginning;
        // rows of the other statuses have no such data.
        if (status == u'c')
            item->setData(0, AnswerRole, question.odpowiedz);
        items << item;
    }
    lvwPytania->addTopLevelItems(items);
    lblNieWyslane->setText(TextOf("frmZadajPytanie42", "Nie wysłanych pytań :") + u' ' + QString::number(notSent_));
    lblBezOdpowiedzi->setText(TextOf("frmZadajPytanie43", "Pytań bez odpowiedzi :") + u' '
                              + QString::number(unanswered_));
    ColourListViewRows(lvwPytania, SetupCopy.listajeden, SetupCopy.listadwa);
    SelectById(selectedId);
}

// Makes the row with this id current, or the first row when no row has it. With rows 4, 7 and 9,
// id 7 selects the second; once 7 is deleted, the same id selects 4. In an empty list
// topLevelItem(0) is null and nothing is selected.
void frmZadajPytanie::SelectById(qint64 id)
{
    QTreeWidgetItem* chosen = lvwPytania->topLevelItem(0);
    for (int i = 0; i < lvwPytania->topLevelItemCount(); ++i) {
        if (lvwPytania->topLevelItem(i)->data(0, IdRole).toLongLong() == id)
            chosen = lvwPytania->topLevelItem(i);
    }
    if (chosen)
        lvwPytania->setCurrentItem(chosen);
}

// Null when the list has no current row, so callers must check. The pointer is valid only until
// the next refill.
QTreeWidgetItem* frmZadajPytanie::SelectedRow() const { return lvwPytania->currentItem(); }

// Shows the current row's question and, by its status, the answer or a sentence saying why there
// is none. The answer is taken from AnswerRole, not from the cell, whose text may be cut. Without
// a current row the boxes keep what they show.
void frmZadajPytanie::lvwPytania_Click()
{
    const QTreeWidgetItem* row = SelectedRow();
    if (!row)
        return;
    txtPytanie->setPlainText(row->text(1));
    const QChar status = row->data(0, StatusRole).toChar();
    if (status == u'a')
        txtOdpowiedz->setPlainText(TextOf("frmZadajPytanie32", "To pytanie nie zostało jeszcze wysłane."));
    else if (status == u'b')
        txtOdpowiedz->setPlainText(TextOf("frmZadajPytanie33", "Na to pytanie nie ma jeszcze odpowiedzi."));
    else
        ShowLongPlainText(txtOdpowiedz, row->data(0, AnswerRole).toString());
}

void frmZadajPytanie::lvwPytania_DblClick() { cmdEdytuj_Click(); }

void frmZadajPytanie::cmdDodaj_Click()
{
    if (running_)
        return;
    ShowQuestionDialog(0);
}

// The dialog writes; the list shows what it wrote.
void frmZadajPytanie::ShowQuestionDialog(qint64 id)
{
    // The id must be in place before the dialog loads, because the dialog's Form_Load reads it to
    // choose between an empty box and a stored text.
    HandOver.Picked.CurrentQuestion.Id = id;
    ShowModal(FormNames::frmZadajPytanieEdycja);
    lvwPytania->setFocus();
    // Runs however the dialog was closed; after a cancel it just reads the same rows again.
    RefreshQuestionList();
}

void frmZadajPytanie::cmdEdytuj_Click()
{
    const QTreeWidgetItem* row = SelectedRow();
    // Disabling the button is not enough here: the list stays enabled during a run, and a double
    // click on a row also arrives in this method.
    if (running_ || !row)
        return;
    // Only a question not sent yet can change.
    if (row->data(0, StatusRole).toChar() != u'a') {
        MyMsgBox(TextOf("frmZadajPytanie18", "Można zmieniać tylko pytania, które nie zostały jeszcze wysłane.") + u'\n'
                     + TextOf("frmZadajPytanie19", "To pytanie jest już w dziale pomocy."),
                 1, TextOf("frmZadajPytanie20", "Edycja pytania"), 0);
        return;
    }
    ShowQuestionDialog(row->data(0, IdRole).toLongLong());
}

void frmZadajPytanie::cmdKasuj_Click()
{
    const QTreeWidgetItem* row = SelectedRow();
    if (running_ || !row)
        return;
    // Copied out of the row before the refill below deletes the item. The status is not asked:
    // sent and answered questions can be deleted too.
    const qint64 id = row->data(0, IdRole).toLongLong();
    Database* db = SharedDatabase();
    if (!db || !DeleteQuestion(*db, id))
        MyMsgBox(TextOf("frmZadajPytanie52", "Nie udało się skasować pytania z pliku danych."), 1,
                 TextOf("frmZadajPytanie51", "Błąd zapisu"), 2);
    // Follows a failed deletion as well, so the list again shows what the database holds.
    RefreshQuestionList();
    lvwPytania->setFocus();
}

void frmZadajPytanie::cmdAnuluj_Click() { reject(); }

// Esc and the close button both arrive here, so this one test keeps them from closing the window
// during a run.
void frmZadajPytanie::reject()
{
    if (!running_)
        FormWindow::reject();
}

void frmZadajPytanie::closeEvent(QCloseEvent* event)
{
    // An ignored close event leaves the window open.
    if (running_)
        event->ignore();
    else
        FormWindow::closeEvent(event);
}

// Calls must come in pairs, true then false: Qt stacks override cursors, and each restore removes
// one. The runs therefore leave their loops by break, never by return, so that the closing call is
// reached.
void frmZadajPytanie::SetRunning(bool running)
{
    running_ = running;
    for (QPushButton* command : {cmdDodaj, cmdEdytuj, cmdKasuj, cmdWyslijPytania, cmdPobierzOdpowiedzi, cmdAnuluj})
        command->setEnabled(!running);
    if (running)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QApplication::restoreOverrideCursor();
}

namespace {

// The listed questions as they stand when a run starts.
std::vector<ListedQuestion> ListedQuestions(const QTreeWidget* list)
{
    std::vector<ListedQuestion> listed;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        // Column 1 is the question's whole text, so what is sent does not depend on how the list
        // shortens answers.
        listed.push_back({item->data(0, IdRole).toLongLong(), item->data(0, StatusRole).toChar(), item->text(1)});
    }
    return listed;
}

// What went wrong, and where: the address never shows its query, which
// carries the user id and the password.
QString DescribeFailure(const FetchResult& result, const QString& address)
{
    QString what;
    switch (result.outcome) {
    case FetchOutcome::AddressRefused:
        what = TextOf("frmZadajPytanie49", "Adres działu pomocy musi zaczynać się od https://");
        break;
    case FetchOutcome::TimedOut:
        what = TextOf("frmZadajPytanie46", "Dział pomocy nie odpowiedział w wyznaczonym czasie");
        break;
    case FetchOutcome::TooLarge:
        what = TextOf("frmZadajPytanie47", "Odpowiedź działu pomocy jest za duża");
        break;
    case FetchOutcome::HttpError:
        // With the default text, status 503 reads "Dział pomocy odpowiedział błędem HTTP 503",
        // followed by the address in brackets.
        what = TextOf("frmZadajPytanie48", "Dział pomocy odpowiedział błędem HTTP") + u' '
               + QString::number(result.httpStatus);
        break;
    case FetchOutcome::ConnectionFailed:
    case FetchOutcome::Ok:
        what = TextOf("frmZadajPytanie45", "Nie można połączyć się z działem pomocy");
        break;
    }
    return what + QStringLiteral(" (") + address + u')';
}

void ReportNotStored()
{
    MyMsgBox(TextOf("frmZadajPytanie50",
                    "Odpowiedzi działu pomocy nie udało się zapisać w pliku danych. Pozostałe "
                    "pytania czekają na następny raz."),
             1, TextOf("frmZadajPytanie51", "Błąd zapisu"), 2);
}

}  // namespace

// Sends the questions of status 'a' one by one, and stores and announces each before the next goes
// out. A reply of kind Nothing ends the run, as the user id or password may be wrong and would
// fail for the rest too; kind Other skips only this question. A failed write also ends it.
void frmZadajPytanie::cmdWyslijPytania_Click()
{
    if (running_)
        return;
    SetRunning(true);
    // Taken once, so all questions of a run get the same date even if it passes midnight.
    const QDate today = Today();
    for (const ListedQuestion& question : ListedQuestions(lvwPytania)) {
        HandOver.Picked.CurrentQuestion.Id = question.id;
        if (question.status != u'a')
            continue;
        HandOver.Picked.CurrentQuestion.Text = question.text;
        const HelpDeskReply reply = ParseHelpDeskReply(PostQuestion(question.text));
        if (reply.kind == HelpDeskReplyKind::Nothing) {
            MyMsgBox(TextOf("frmZadajPytanie26",
                            "Dział pomocy nie przyjął pytań. Sprawdź identyfikator użytkownika i "
                            "hasło w ustawieniach internetowych."),
                     1, TextOf("frmZadajPytanie27", "Pytania nie zostały wysłane"), 2);
            break;
        }
        if (reply.kind == HelpDeskReplyKind::Other) {
            SystemMessage(TextOf("frmZadajPytanie31", "Nie udało się wysłać pytania. Spróbuj ponownie później."),
                          EditionTitle());
            continue;
        }
        // Asked for only after the exchange, so no database pointer is held while the request is
        // under way.
        Database* db = SharedDatabase();
        if (!db || !MarkQuestionSent(*db, question.id, today, reply.text)) {
            ReportNotStored();
            break;
        }
        MyMsgBox(TextOf("frmZadajPytanie28", "Pytanie") + QStringLiteral(" \"")
                     + ShortenQuestionText(HandOver.Picked.CurrentQuestion.Text) + QStringLiteral("\" ")
                     + TextOf("frmZadajPytanie29", "zostało wysłane."),
                 1, TextOf("frmZadajPytanie30", "Wysłano pytanie"), 0);
        // Updates the row and the counts while the run goes on. It replaces all list items, which
        // the loop survives because it walks its own copies.
        RefreshQuestionList();
    }
    SetRunning(false);
    // The last refill serves every way out of the loop, including a break before anything was
    // stored.
    RefreshQuestionList();
}

// Asks for the answer to each question of status 'b'. Here a reply of kind Nothing means there is
// no answer yet, so the run goes on to the next question, while in the send run the same kind ends
// it. Only a failed write stops this run early.
void frmZadajPytanie::cmdPobierzOdpowiedzi_Click()
{
    if (running_)
        return;
    SetRunning(true);
    const QDate today = Today();
    ConnectDatabase();
    for (const ListedQuestion& listed : ListedQuestions(lvwPytania)) {
        HandOver.Picked.CurrentQuestion.Id = listed.id;
        if (listed.status != u'b')
            continue;
        HandOver.Picked.CurrentQuestion.Text = listed.text;
        Database* db = SharedDatabase();
        // The list does not carry idpytania, which the request needs, so the question is read from
        // the database. One that can no longer be read is passed over without a message.
        const std::optional<QuestionRow> question = db ? QueryQuestion(*db, listed.id) : std::nullopt;
        if (!question)
            continue;
        const HelpDeskReply reply = ParseHelpDeskReply(FetchQuestionAnswer(question->idpytania));
        if (reply.kind == HelpDeskReplyKind::Nothing) {
            MyMsgBox(TextOf("frmZadajPytanie21", "Na pytanie") + QStringLiteral(" \"")
                         + ShortenQuestionText(question->pytanie) + u'"'
                         + TextOf("frmZadajPytanie22", " nie ma jeszcze odpowiedzi."),
                     1, TextOf("frmZadajPytanie23", "Brak odpowiedzi"), 0);
            continue;
        }
        if (reply.kind == HelpDeskReplyKind::Other) {
            SystemMessage(TextOf("frmZadajPytanie25", "Nie udało się pobrać odpowiedzi. Spróbuj ponownie później."),
                          EditionTitle());
            continue;
        }
        // Fetched anew instead of reusing the pointer from before the exchange.
        db = SharedDatabase();
        if (!db || !StoreAnswer(*db, listed.id, today, reply.text)) {
            ReportNotStored();
            break;
        }
        MyMsgBox(TextOf("frmZadajPytanie24", "Odpowiedź działu pomocy jest już na liście pytań."), 1,
                 TextOf("frmZadajPytanie44", "Odpowiedź"), 0);
        RefreshQuestionList();
    }
    SetRunning(false);
    RefreshQuestionList();
}

QString frmZadajPytanie::PostQuestion(const QString& question)
{
    return Exchange(QuestionPage, question, "frmZadajPytanie35",
                    "Brak połączenia z działem pomocy: pytanie nie zostało wysłane.");
}

QString frmZadajPytanie::FetchQuestionAnswer(const QString& serverId)
{
    return Exchange(AnswerPage, serverId, "frmZadajPytanie34",
                    "Brak połączenia z działem pomocy: odpowiedź nie została pobrana.");
}

// The single way to the help desk for both runs, which differ just in the page, the value sent and
// the text for a failed connection.
QString frmZadajPytanie::Exchange(const QString& page, const QString& value, const char* failureKey,
                                  const char* failureText)
{
    // This address contains the user id and the password, so it must not be shown or logged as it
    // is; messages get the form from AddressForMessages.
    const QUrl address = HelpDeskRequest(page, SetupCopy.UserId, SetupCopy.OnlinePassword, value);
    const FetchResult result = FetchText(address);
    if (result.ok())
        return result.text;
    SystemMessage(TextOf(failureKey, failureText), DescribeFailure(result, AddressForMessages(address)));
    return QString();
}

QString frmZadajPytanie::ShortenQuestionText(const QString& text)
{
    static const QString dots = QStringLiteral(" ...");
    constexpr int SearchFrom = 29;  // the 30th character
    if (text.size() < SearchFrom + 1)
        return text + dots;
    // The search starts at index 29 and the blank found is kept. With blanks at 10 and 35,
    // left(36) keeps the first 36 characters and " ..." follows, so two blanks stand before the
    // dots. A long text with no blank from index 29 on is quoted whole.
    const qsizetype blank = text.indexOf(u' ', SearchFrom);
    return (blank < 0 ? text : text.left(blank + 1)) + dots;
}

}  // namespace brivna
