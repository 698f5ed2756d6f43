/*
 * Lets the user edit one row of settings, with the password kept apart from the plain fields. The
 * constructor builds and connects the controls, and Form_Load then fills them from the data file
 * and keeps the stored password in LoadedPassword. cmdOk_Click checks the password boxes, builds a
 * complete new row from the controls and LoadedPassword, saves it, and only then reports a
 * password change and closes. A failed check or save leaves the window open with what was typed.
 * Cancelling writes nothing.
 */
#include "settings/frmUstawienia.h"

#include "core/data/PasswordVerifier.h"
#include "core/data/Texts.h"
#include "core/ui/Colouring.h"
#include "core/ui/Controls.h"
#include "core/ui/FormNames.h"
#include "core/ui/HelpKey.h"
#include "core/ui/MessageBox.h"
#include "core/ui/Twips.h"
#include "settings/SettingsQueries.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace brivna {

namespace {

// Counted in QString characters and enforced by txtHaslo_Change on the first box. The second box
// needs no limit of its own: cmdOk_Click refuses it unless it equals the first.
constexpr int PasswordMaxLength = 10;

void MakePasswordBox(QLineEdit* box)
{
    box->setEchoMode(QLineEdit::Password);
    box->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));  // "*"
}
}  // namespace

frmUstawienia::frmUstawienia(QWidget* parent) : FormWindow(FormNames::frmUstawienia, parent)
{
    setWindowTitle(QStringLiteral("Ustawienia"));
    setFixedSize(TwipsRect(0, 0, 6945, 6480).size());

    // The user's data: a label before each box.
    constexpr int LabelLeft = 240, LabelWidth = 1900, BoxLeft = 2220, BoxWidth = 4305;
    Frame2 = MakeFrame(this, "Frame2", QStringLiteral("Dane użytkownika"), 120, 60, 6705, 1980);
    // Makes one label and box pair: the label goes out through the reference, the box is returned.
    // The label comes first because MakeBox takes it. Label texts are read as UTF-8 since they
    // hold Polish letters, while the object names are plain ASCII. The rows lie 390 twips apart:
    // 330, 720, 1110, 1500.
    const auto row = [&](const char* labelName, const char* labelText, const char* boxName, int top, QLabel*& label) {
        label =
            MakeLabel(Frame2, QLatin1String(labelName), QString::fromUtf8(labelText), LabelLeft, top, LabelWidth, 315);
        return MakeBox(Frame2, QLatin1String(boxName), label, BoxLeft, top, BoxWidth);
    };
    txtImie = row("Label1", "&Imię", "txtImie", 330, Label1);
    txtNazwisko = row("Label2", "&Nazwisko", "txtNazwisko", 720, Label2);
    txtMiasto = row("Label4", "Kod i &miasto", "txtMiasto", 1110, Label4);
    txtUlica = row("Label5", "&Ulica i numer domu", "txtUlica", 1500, Label5);

    // The bank account in one row: check number, bank number, account number.
    Frame4 = MakeFrame(this, "Frame4", QStringLiteral("Konto Bankowe"), 120, 2130, 6705, 1020);
    Label9 = MakeLabel(Frame4, QStringLiteral("Label9"), QStringLiteral("Lk"), 240, 300, 480, 255);
    Label10 = MakeLabel(Frame4, QStringLiteral("Label10"), QStringLiteral("Bank"), 840, 300, 1440, 255);
    Label11 = MakeLabel(Frame4, QStringLiteral("Label11"), QStringLiteral("Konto"), 2400, 300, 4125, 255);
    txtLk = MakeBox(Frame4, QStringLiteral("txtLk"), Label9, 240, 570, 480);
    txtBank = MakeBox(Frame4, QStringLiteral("txtBank"), Label10, 840, 570, 1440);
    txtKonto = MakeBox(Frame4, QStringLiteral("txtKonto"), Label11, 2400, 570, 4125);
    // The limits follow the parts of a Polish account number: 2 check digits, 8 for the bank and
    // 20 for the account, 26 in all.
    LimitTypedLength(txtLk, 2);
    LimitTypedLength(txtBank, 8);
    LimitTypedLength(txtKonto, 20);

    // The program password.
    Frame1 =
        MakeFrame(this, "Frame1", QStringLiteral("Zabezpieczenie hasłem dostępu do programu"), 120, 3240, 6705, 2580);
    imgObrazek = new QLabel(Frame1);
    imgObrazek->setObjectName(QStringLiteral("imgObrazek"));
    imgObrazek->setGeometry(TwipsRect(240, 330, 480, 480));
    // Taken from the widget style, so the picture follows the look of the platform.
    imgObrazek->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(Pixels(480)));
    SetControlKind(imgObrazek, ControlKind::Unpainted);
    Label3 =
        MakeLabel(Frame1, QStringLiteral("Label3"),
                  QStringLiteral("Hasło rozróżnia duże i małe litery, błędne hasło uniemożliwia dostęp do programu !"),
                  840, 300, 5685, 510);
    Label6 = MakeLabel(Frame1, QStringLiteral("Label6"), QStringLiteral("&Hasło"), LabelLeft, 930, LabelWidth, 315);
    txtHaslo = MakeBox(Frame1, QStringLiteral("txtHaslo"), Label6, BoxLeft, 930, 2400);
    Label7 = MakeLabel(Frame1, QStringLiteral("Label7"), QStringLiteral("&Powtórzenie hasła"), LabelLeft, 1320,
                       LabelWidth, 315);
    txtHaslo2 = MakeBox(Frame1, QStringLiteral("txtHaslo2"), Label7, BoxLeft, 1320, 2400);
    MakePasswordBox(txtHaslo);
    MakePasswordBox(txtHaslo2);
    chkUsunHaslo = new QCheckBox(QStringLiteral("&Usuń hasło"), Frame1);
    chkUsunHaslo->setObjectName(QStringLiteral("chkUsunHaslo"));
    chkUsunHaslo->setGeometry(TwipsRect(BoxLeft, 1710, BoxWidth, 315));
    Label8 = MakeLabel(Frame1, QStringLiteral("Label8"),
                       QStringLiteral("Jeśli nie chcesz zabezpieczać dostępu do programu zostaw puste pole hasła lub "
                                      "wykasuj jego zawartość."),
                       LabelLeft, 2070, 6285, 450);

    cmdOk = MakeButton(this, QStringLiteral("cmdOk"), QStringLiteral("&OK"), 4080, 5940, 1320, 420);
    cmdAnuluj = MakeButton(this, QStringLiteral("cmdAnuluj"), QStringLiteral("&Anuluj"), 5505, 5940, 1320, 420);
    cmdPomoc = MakeHelpButton(this, 120, 5940, 540, 420);

    connect(cmdOk, &QPushButton::clicked, this, &frmUstawienia::cmdOk_Click);
    connect(cmdAnuluj, &QPushButton::clicked, this, &frmUstawienia::cmdAnuluj_Click);
    connect(cmdPomoc, &QPushButton::clicked, this, &frmUstawienia::cmdPomoc_Click);
    // textChanged also reports pasted text and text set by code, so a long paste is caught too. It
    // is also why txtHaslo_Change calls itself once when it cuts the text.
    connect(txtHaslo, &QLineEdit::textChanged, this, &frmUstawienia::txtHaslo_Change);
    // clicked comes from the user's action and not from setChecked, so code can set the box
    // without emptying the password fields.
    connect(chkUsunHaslo, &QCheckBox::clicked, this, &frmUstawienia::chkUsunHaslo_Click);
    // QLineEdit has no signal for gaining focus, so eventFilter watches for it.
    txtHaslo2->installEventFilter(this);
    // Comes last because it writes into the controls made above.
    Form_Load();
}

void frmUstawienia::Form_Load()
{
    // The key numbers do not follow the order of the controls: Label10 takes 9 and Label11 takes
    // 8. Label9 and cmdOk are not listed and keep the texts given in the constructor.
    ApplyCaptions({
        {this, "frmUstawienia1", Caption::Target::Title},
        {Frame2, "frmUstawienia2"},
        {Label1, "frmUstawienia3"},
        {Label2, "frmUstawienia4"},
        {Label4, "frmUstawienia5"},
        {Label5, "frmUstawienia6"},
        {Frame4, "frmUstawienia7"},
        {Label10, "frmUstawienia9"},
        {Label11, "frmUstawienia8"},
        {Frame1, "frmUstawienia11"},
        {Label6, "frmUstawienia18"},
        {Label7, "frmUstawienia14"},
        {cmdAnuluj, "frmUstawienia10"},
        {Label3, "frmUstawienia12"},
        {Label8, "frmUstawienia13"},
        {chkUsunHaslo, "frmUstawienia23"},
        {cmdPomoc, "frmUstawienia27", Caption::Target::ToolTip},
    });

    // With no data file or no row, the boxes stay empty and the removal choice stays disabled.
    if (Database* db = SharedDatabase()) {
        if (const std::optional<UserSettingsRow> row = QueryUserSettings(*db)) {
            txtImie->setText(row->imie);
            txtNazwisko->setText(row->nazwisko);
            txtMiasto->setText(row->miasto);
            txtUlica->setText(row->ulica);
            txtLk->setText(row->lk);
            txtBank->setText(row->bank);
            txtKonto->setText(row->konto);
            // Kept for cmdOk_Click, which compares a typed password with it and writes it back
            // when the password is left alone.
            LoadedPassword = row->haslo;
        }
    }
    // With a password stored, the note says how to keep, change or remove it.
    const bool passwordStored = !LoadedPassword.isEmpty();
    // Removal can be chosen only when there is something to remove.
    chkUsunHaslo->setEnabled(passwordStored);
    if (passwordStored)
        Label8->setText(TextOf("frmUstawienia24",
                               "Hasło jest ustawione. Zostaw puste pola, aby je zachować, wpisz "
                               "nowe, aby je zmienić, albo zaznacz „Usuń hasło”."));
}

void frmUstawienia::txtHaslo_Change()
{
    // Cutting the text comes back here with 10 characters and does nothing.
    if (txtHaslo->text().size() <= PasswordMaxLength)
        return;
    // The cut comes before the message, so the box already holds a valid length while the message
    // is open. Pasting 12 characters keeps the first 10 and gives one message.
    txtHaslo->setText(txtHaslo->text().left(PasswordMaxLength));
    MyMsgBox(TextOf("frmUstawienia21", "Hasło może mieć najwyżej 10 znaków."), 1,
             TextOf("frmUstawienia22", "Za długie hasło"), 2);
}

// With the old text selected, typing replaces it instead of adding to characters the user cannot
// read.
void frmUstawienia::txtHaslo2_GotFocus() { txtHaslo2->selectAll(); }

void frmUstawienia::chkUsunHaslo_Click()
{
    const bool removing = chkUsunHaslo->isChecked();
    for (QLineEdit* box : {txtHaslo, txtHaslo2}) {
        // Emptying the boxes makes sure that no typed password is left beside the choice to remove
        // it. Clearing the tick enables the boxes again but does not bring the text back.
        if (removing)
            box->clear();
        box->setEnabled(!removing);
    }
}

// The order matters: both password checks come before the row is built, and the row is saved
// before any message says that the password has changed. Each early return leaves the window open
// for another try.
void frmUstawienia::cmdOk_Click()
{
    const bool removing = chkUsunHaslo->isChecked();
    // The boxes must match exactly: case and blanks count.
    if (!removing && txtHaslo->text() != txtHaslo2->text()) {
        MyMsgBox(TextOf("frmUstawienia19", "Hasło i jego powtórzenie różnią się."), 1,
                 TextOf("frmUstawienia20", "Błędne powtórzenie hasła"), 0);
        return;
    }

    // An empty result has two sources: a box left empty, which means keep the password, and a box
    // of blanks, which is refused. The check below tells them apart by looking at the raw text as
    // well.
    const QString typed = ProgramPasswordOf(txtHaslo->text());
    // Blanks alone would be stored as no password, leaving the file open.
    if (!removing && typed.isEmpty() && !txtHaslo->text().isEmpty()) {
        MyMsgBox(TextOf("frmUstawienia28", "Hasło nie może składać się z samych spacji."), 1,
                 TextOf("frmUstawienia29", "Puste hasło"), 2);
        return;
    }

    // The values are given by position, so their order must match the fields of UserSettingsRow.
    // The last one starts as the stored password, so a row saved without a password change keeps
    // it.
    UserSettingsRow row{txtImie->text().trimmed(),   txtNazwisko->text().trimmed(),
                        txtMiasto->text().trimmed(), txtUlica->text().trimmed(),
                        txtLk->text().trimmed(),     txtBank->text().trimmed(),
                        txtKonto->text().trimmed(),  LoadedPassword};
    // Chooses the message after saving and nothing else; what is stored depends on row.haslo.
    enum class Change { None, Removed, Changed } change = Change::None;
    // Three outcomes: removed, replaced, or kept as loaded. Typing the present password again
    // matches the stored one and counts as kept, so no new hash is made and no message appears.
    if (removing) {
        row.haslo.clear();
        change = LoadedPassword.isEmpty() ? Change::None : Change::Removed;
    } else if (!typed.isEmpty() && !CheckStoredPassword(typed, LoadedPassword)) {
        // A first password is set without a message; a different one is a change.
        row.haslo = MakeStoredPassword(typed);
        change = LoadedPassword.isEmpty() ? Change::None : Change::Changed;
    }

    Database* db = SharedDatabase();
    // A missing data file and a failed write end the same way: a message, and the window stays
    // open with the entries intact.
    if (!db || !SaveUserSettings(*db, row)) {
        MyMsgBox(NotWrittenText(TextOf("frmUstawienia25", "Nie udało się zapisać ustawień w pliku danych.")), 1,
                 TextOf("frmUstawienia26", "Błąd zapisu"), 2);
        return;
    }
    // Reached only after a successful save. With Change::None the window closes without a message.
    if (change == Change::Removed)
        MyMsgBox(TextOf("frmUstawienia15", "Hasło dostępu do programu zostało usunięte."), 1,
                 TextOf("frmUstawienia16", "Usunięcie hasła"), 0);
    else if (change == Change::Changed)
        MyMsgBox(TextOf("frmUstawienia17",
                        "Hasło dostępu do programu zostało zmienione. Nowe hasło obowiązuje od "
                        "następnego uruchomienia programu."),
                 1, WithoutMnemonic(TextOf("frmUstawienia18", "&Hasło")), 0);
    accept();
}

void frmUstawienia::cmdAnuluj_Click() { reject(); }

void frmUstawienia::cmdPomoc_Click() { SendHelpKey(this); }

void frmUstawienia::keyPressEvent(QKeyEvent* event)
{
    // The window has no cancel button: Esc closes nothing.
    if (event->key() == Qt::Key_Escape) {
        // Accepting the event and returning here keeps the key from the base class and from the
        // parent widget.
        event->accept();
        return;
    }
    FormWindow::keyPressEvent(event);
}

bool frmUstawienia::eventFilter(QObject* watched, QEvent* event)
{
    // The event is not consumed: it goes on to the base class, so the box still handles its own
    // focus.
    if (watched == txtHaslo2 && event->type() == QEvent::FocusIn)
        txtHaslo2_GotFocus();
    return FormWindow::eventFilter(watched, event);
}

}  // namespace brivna
