/*
 * Edits the text of one question and writes it to the database.
 * HandOver.Picked.CurrentQuestion.Id, set by the caller before the dialog loads, decides both what
 * the box starts with and whether OK inserts or updates. The dialog closes as accepted only after
 * a successful write; otherwise it stays open with the text kept.
 */
#include "questions/frmZadajPytanieEdycja.h"

#include "core/state/SharedState.h"
#include "core/ui/Controls.h"
#include "core/ui/FormNames.h"
#include "core/ui/MessageBox.h"
#include "questions/QuestionQueries.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>

namespace brivna {

frmZadajPytanieEdycja::frmZadajPytanieEdycja(QWidget* parent) : FormWindow(FormNames::frmZadajPytanieEdycja, parent)
{
    setWindowTitle(QStringLiteral("Edycja pytania"));
    setFixedSize(TwipsRect(0, 0, 6360, 3660).size());

    txtPytanie = New<QPlainTextEdit>(this, QStringLiteral("txtPytanie"));
    Place(txtPytanie, 120, 240, 6135, 2175);
    txtPytanie->setTabChangesFocus(true);
    txtPytanie->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The limit is set on the box before Form_Load puts a stored text into it.
    LimitTypedLength(txtPytanie, MaxLength);
    cmdAnuluj = MakeButton(this, QStringLiteral("cmdAnuluj"), QStringLiteral("&Anuluj"), 3315, 2910, 1335, 495);
    cmdOk = MakeButton(this, QStringLiteral("cmdOk"), QStringLiteral("&OK"), 4875, 2910, 1335, 495);
    setTabOrder(txtPytanie, cmdAnuluj);
    setTabOrder(cmdAnuluj, cmdOk);
    connect(cmdOk, &QPushButton::clicked, this, &frmZadajPytanieEdycja::cmdOk_Click);
    connect(cmdAnuluj, &QPushButton::clicked, this, &frmZadajPytanieEdycja::cmdAnuluj_Click);
    Form_Load();
    txtPytanie->setFocus();
}

void frmZadajPytanieEdycja::Form_Load()
{
    ApplyCaptions({
        {this, "frmZadajPytanieEdycja1", Caption::Target::Title},
        {cmdAnuluj, "frmZadajPytanieEdycja2"},
    });
    // A new question has no row to read, so the box stays empty.
    if (HandOver.Picked.CurrentQuestion.Id <= 0)
        return;
    if (Database* db = SharedDatabase()) {
        if (const std::optional<QuestionRow> question = QueryQuestion(*db, HandOver.Picked.CurrentQuestion.Id))
            txtPytanie->setPlainText(question->pytanie);
    }
}

void frmZadajPytanieEdycja::cmdOk_Click()
{
    // One line: each line feed, then each carriage return, becomes a blank.
    QString text = txtPytanie->toPlainText();
    // Each character is replaced by exactly one blank, so the length does not change: "a", two
    // line feeds and "b" become "a" and "b" with two blanks between.
    text.replace(u'\n', u' ').replace(u'\r', u' ');
    // Handed over before the checks, so it holds the latest text even when that is refused or not
    // written.
    HandOver.Picked.CurrentQuestion.Text = text;
    if (text.trimmed().isEmpty()) {
        MyMsgBox(TextOf("frmZadajPytanieEdycja3", "Wpisz treść pytania."), 1,
                 TextOf("frmZadajPytanieEdycja4", "Puste pytanie"), 1);
        return;
    }
    Database* db = SharedDatabase();
    // A missing database counts as a failed write. Otherwise id 0 inserts a new row and any other
    // id updates the existing one.
    const bool stored =
        db
        && (HandOver.Picked.CurrentQuestion.Id != 0 ? UpdateQuestionText(*db, HandOver.Picked.CurrentQuestion.Id, text)
                                                    : InsertQuestion(*db, text).has_value());
    if (!stored) {
        MyMsgBox(NotWrittenText(TextOf("frmZadajPytanieEdycja5", "Nie udało się zapisać pytania w pliku danych.")), 1,
                 TextOf("frmZadajPytanieEdycja6", "Błąd zapisu"), 2);
        // Returning without accept() leaves the typed text in the box, so the user can try OK
        // again.
        return;
    }
    accept();
}

void frmZadajPytanieEdycja::cmdAnuluj_Click() { reject(); }

void frmZadajPytanieEdycja::keyPressEvent(QKeyEvent* event)
{
    // The dialog has no cancel button: Esc closes nothing.
    if (event->key() == Qt::Key_Escape) {
        // QDialog would close on Esc, so the key is taken here and not passed on; all other keys
        // go to the base class.
        event->accept();
        return;
    }
    FormWindow::keyPressEvent(event);
}

}  // namespace brivna
