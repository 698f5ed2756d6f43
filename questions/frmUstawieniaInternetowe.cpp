/*
 * Shows the stored help desk account for editing and saves it on OK. The constructor builds the
 * controls and then has Form_Load fill in the captions and the stored values. OK checks the user
 * id, writes the account to the database and only then updates SetupCopy, the copy in memory.
 * Mouse moves arrive by two ways, the window's own handler and the event filter on the frame and
 * two labels, and both end in the handlers that switch the link's look.
 */
#include "questions/frmUstawieniaInternetowe.h"

#include "core/state/OnlinePassword.h"
#include "core/state/SetupQueries.h"
#include "core/state/SharedState.h"
#include "core/ui/Colouring.h"
#include "core/ui/Controls.h"
#include "core/ui/FormNames.h"
#include "core/ui/Links.h"
#include "core/ui/MessageBox.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

namespace brivna {

namespace {

constexpr int UserIdLength = 6;

// Any place other than SecretStore gets the sentence about the data file.
void ShowPasswordPlace(QLabel* label, PasswordPlace place)
{
    label->setText(place == PasswordPlace::SecretStore
                       ? TextOf("frmUstawieniaInternetowe13", "Hasło jest przechowywane w magazynie haseł pulpitu.")
                       : TextOf("frmUstawieniaInternetowe14",
                                "Magazyn haseł pulpitu nie odpowiada: hasło jest przechowywane w pliku danych, "
                                "dostępnym tylko dla Ciebie."));
}

}  // namespace

frmUstawieniaInternetowe::frmUstawieniaInternetowe(QWidget* parent) :
    FormWindow(FormNames::frmUstawieniaInternetowe, parent)
{
    setWindowTitle(QStringLiteral("Ustawienia internetowe"));
    setFixedSize(TwipsRect(0, 0, 7035, 4155).size());
    // Without tracking, Qt reports moves only while a button is held. The window, the frame and
    // the note all need it, so that the pointer is noticed when it leaves the link for one of
    // them.
    setMouseTracking(true);

    fraNoUser = MakeFrame(this, "fraNoUser", QString(), 150, 285, 6735, 2610);
    fraNoUser->setMouseTracking(true);
    lblKomentarz = MakeLabel(fraNoUser, QStringLiteral("lblKomentarz"), QString(), 195, 300, 4335, 465);
    lblKomentarz->setMouseTracking(true);
    lblwww = MakeLabel(fraNoUser, QStringLiteral("lblwww"), QString(), 480, 720, 3615, 255);
    StyleAsLink(lblwww);
    QFont bold = lblwww->font();
    bold.setBold(true);
    lblwww->setFont(bold);
    SetControlKind(lblwww, ControlKind::Unpainted);  // a link keeps its own colours
    txtUserId = MakeBox(fraNoUser, QStringLiteral("txtUserId"), lblKomentarz, 4725, 240, 1830);
    Label12[1] = MakeLabel(fraNoUser, Indexed("Label12", 1), QString(), 165, 1560, 4335, 855);
    Label12[1]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    txtHasloAktywacyjne = MakeBox(fraNoUser, QStringLiteral("txtHasloAktywacyjne"), Label12[1], 4725, 1605, 1830);
    txtHasloAktywacyjne->setEchoMode(QLineEdit::Password);
    txtHasloAktywacyjne->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));  // "*"
    lblMiejsceHasla = MakeLabel(this, QStringLiteral("lblMiejsceHasla"), QString(), 150, 2970, 6735, 450);
    lblMiejsceHasla->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    cmdAnuluj = MakeButton(this, QStringLiteral("cmdAnuluj"), QStringLiteral("&Anuluj"), 3615, 3540, 1455, 510);
    cmdOk = MakeButton(this, QStringLiteral("cmdOk"), QStringLiteral("&OK"), 5430, 3540, 1455, 510);
    setTabOrder(txtUserId, txtHasloAktywacyjne);
    setTabOrder(txtHasloAktywacyjne, cmdOk);
    setTabOrder(cmdOk, cmdAnuluj);

    // QLabel has no clicked signal, so clicks on the link are picked out of its raw events in
    // eventFilter, along with the moves over all three widgets.
    for (QWidget* watched :
         {static_cast<QWidget*>(fraNoUser), static_cast<QWidget*>(lblKomentarz), static_cast<QWidget*>(lblwww)})
        watched->installEventFilter(this);
    connect(cmdOk, &QPushButton::clicked, this, &frmUstawieniaInternetowe::cmdOk_Click);
    connect(cmdAnuluj, &QPushButton::clicked, this, &frmUstawieniaInternetowe::cmdAnuluj_Click);
    // Has to come after the controls are made: it writes to the frame, the labels and both boxes,
    // whose pointers are null until then.
    Form_Load();
    txtUserId->setFocus();
}

void frmUstawieniaInternetowe::Form_Load()
{
    ApplyCaptions({
        {this, "frmUstawieniaInternetowe1", Caption::Target::Title},
        {cmdAnuluj, "frmUstawieniaInternetowe2"},
        {lblwww, "frmUstawieniaInternetowe9"},
    });
    fraNoUser->setTitle(TextOf("frmUstawieniaInternetowe3", "Konto w dziale pomocy") + u' ');
    lblKomentarz->setText(
        TextOf("frmUstawieniaInternetowe4", "Identyfikator użytkownika (6 znaków), otrzymany po rejestracji:") + u' ');
    Label12[1]->setText(TextOf("frmUstawieniaInternetowe7", "Hasło otrzymane razem z identyfikatorem.") + u' '
                        + TextOf("frmUstawieniaInternetowe8", "Wielkość liter ma znaczenie."));

    // Stays in force when there is no database or its settings row cannot be read; both boxes are
    // then left as they are.
    PasswordPlace place = PasswordPlace::SettingsRow;
    if (Database* db = SharedDatabase()) {
        SetupRecord row;
        if (ReadSetupRow(*db, row) == SetupRowRead::Read) {
            txtUserId->setText(row.UserId);
            // The text and the place come from the same result, so the sentence under the frame
            // matches the password in the box. The row's own value is only an input to this call.
            const OnlinePassword password = TakeOnlinePassword(*db, row.OnlinePassword);
            txtHasloAktywacyjne->setText(password.text);
            place = password.place;
        }
    }
    ShowPasswordPlace(lblMiejsceHasla, place);
}

void frmUstawieniaInternetowe::cmdOk_Click()
{
    // Trimmed before it is measured: " abc123 " passes with 6 characters, "abc12" is refused with
    // 5, and blanks alone count as having no account.
    const QString userId = txtUserId->text().trimmed();
    if (!userId.isEmpty() && userId.size() != UserIdLength) {
        MyMsgBox(TextOf("frmUstawieniaInternetowe5",
                        "Identyfikator użytkownika ma dokładnie 6 znaków. Zostaw pole "
                        "puste, jeśli nie masz konta."),
                 1, TextOf("frmUstawieniaInternetowe6", "Błędny identyfikator"), 0);
        // Returns without closing, so the window keeps what was typed and the user can correct it.
        return;
    }
    const QString password = txtHasloAktywacyjne->text().trimmed();
    Database* db = SharedDatabase();
    // The save comes before SetupCopy is touched. When it fails, the window stays open with its
    // input and the running program keeps the account it had.
    if (!db || !SaveOnlineAccountWithPassword(*db, userId, password)) {
        MyMsgBox(NotWrittenText(TextOf("frmUstawieniaInternetowe11", "Nie udało się zapisać ustawień w pliku danych.")),
                 1, TextOf("frmUstawieniaInternetowe12", "Błąd zapisu"), 2);
        return;
    }
    // The account applies at once: the next request reads it.
    SetupCopy.UserId = userId;
    SetupCopy.OnlinePassword = password;
    accept();
}

void frmUstawieniaInternetowe::cmdAnuluj_Click() { reject(); }

// The link opens the address of its own key, not the text it shows.
void frmUstawieniaInternetowe::lblwww_Click() { OpenWebLink(TextOf("frmUstawieniaInternetowe10", "")); }

void frmUstawieniaInternetowe::Form_MouseMove() { ShowLinkUnderPointer(lblwww, false); }
void frmUstawieniaInternetowe::lblwww_MouseMove() { ShowLinkUnderPointer(lblwww, true); }

// Receives moves over the window's bare surface, which the event filter does not watch; without it
// the link could keep its pointed-at look after the pointer has left the frame.
void frmUstawieniaInternetowe::mouseMoveEvent(QMouseEvent* event)
{
    Form_MouseMove();
    FormWindow::mouseMoveEvent(event);
}

bool frmUstawieniaInternetowe::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove) {
        if (watched == lblwww) {
            lblwww_MouseMove();
            return true;  // a move over the link is not a move over the frame around it
        }
        Form_MouseMove();  // the frame and the note beside the user id
    } else if (watched == lblwww && IsLinkClick(lblwww, event)) {
        // Unlike a move over the link, the click is not swallowed here: it still goes on to the
        // base class filter below.
        lblwww_Click();
    }
    return FormWindow::eventFilter(watched, event);
}

}  // namespace brivna
