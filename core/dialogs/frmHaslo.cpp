/*
 * Asks for the program password and ends accepted or rejected. OK compares the entry with
 * SetupCopy.ProgramPassword; a match empties that field and accepts, a mismatch warns and counts,
 * and the third one rejects. SetupCopy is shared state, so the emptied field outlives the window.
 */
#include "core/dialogs/frmHaslo.h"

#include "core/data/PasswordVerifier.h"
#include "core/data/Texts.h"
#include "core/state/SetupQueries.h"
#include "core/state/SharedState.h"
#include "core/ui/Controls.h"
#include "core/ui/FormNames.h"
#include "core/ui/HelpKey.h"
#include "core/ui/MessageBox.h"
#include "core/ui/Twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace brivna {

frmHaslo::frmHaslo(QWidget* parent) : FormWindow(FormNames::frmHaslo, parent)
{
    setWindowTitle(QStringLiteral("Hasło dostępu do programu"));
    setFixedSize(TwipsRect(0, 0, 4800, 1800).size());

    Label1 = new QLabel(QStringLiteral("Podaj &hasło"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(TwipsRect(240, 240, 4320, 255));

    txtHaslo = new QLineEdit(this);
    txtHaslo->setObjectName(QStringLiteral("txtHaslo"));
    txtHaslo->setGeometry(TwipsRect(240, 540, 4320, 345));
    txtHaslo->setEchoMode(QLineEdit::Password);
    txtHaslo->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));  // "*"
    // The buddy makes the label's mnemonic (Alt+H in the built-in caption) move the focus into the
    // password box.
    Label1->setBuddy(txtHaslo);

    cmdOk = new QPushButton(QStringLiteral("&OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setGeometry(TwipsRect(1560, 1140, 1440, 420));
    cmdOk->setDefault(true);  // Enter; Esc cancels
    connect(cmdOk, &QPushButton::clicked, this, &frmHaslo::cmdOk_Click);

    cmdAnuluj = new QPushButton(QStringLiteral("&Anuluj"), this);
    cmdAnuluj->setObjectName(QStringLiteral("cmdAnuluj"));
    cmdAnuluj->setGeometry(TwipsRect(3120, 1140, 1440, 420));
    cmdAnuluj->setAutoDefault(false);
    connect(cmdAnuluj, &QPushButton::clicked, this, &frmHaslo::cmdAnuluj_Click);

    cmdPomoc = MakeHelpButton(this, 240, 1140, 480, 420);
    connect(cmdPomoc, &QPushButton::clicked, this, &frmHaslo::cmdPomoc_Click);
    // Comes last because it writes captions to widgets that must already exist.
    Form_Load();
}

void frmHaslo::Form_Load()
{
    ApplyCaptions({{this, "frmHaslo1", Caption::Target::Title}, {cmdAnuluj, "frmHaslo2"}, {Label1, "frmHaslo3"}});
}

void frmHaslo::cmdOk_Click()
{
    // The settings store the password without the blanks around it.
    const QString typed = ProgramPasswordOf(txtHaslo->text());
    // The entry is normalised first, since the stored password went through the same trimming. An
    // old plain password is rewritten only after it matched, and the database is connected only in
    // that case; a failed connection does not stop the user from getting in.
    if (CheckStoredPassword(typed, SetupCopy.ProgramPassword)) {
        // A password kept as typed by an older Brivna is stored hashed
        // from now on; should that fail, the next start tries again.
        if (IsPlainStoredPassword(SetupCopy.ProgramPassword) && ConnectDatabase())
            SaveProgramPassword(*SharedDatabase(), MakeStoredPassword(typed));
        // Must follow the check and the rewrite, which both still read the stored value. Only this
        // branch empties it, so a set field after the window closes means no access.
        SetupCopy.ProgramPassword.clear();
        accept();
        return;
    }
    MyMsgBox(GetText(QStringLiteral("frmHaslo4"), QStringLiteral("Podano błędne hasło.")), 1,
             GetText(QStringLiteral("frmHaslo5"), QStringLiteral("Błędne hasło")), 2);
    txtHaslo->clear();
    txtHaslo->setFocus();
    // The count rises before the test, so entries one and two leave the window open and the third
    // gives 3 >= 3. That entry shows two messages: the wrong-password one above, then this one.
    if (++wrongEntries_ >= 3) {
        MyMsgBox(GetText(QStringLiteral("frmHaslo6"),
                         QStringLiteral("Trzy razy podano błędne hasło. Program zostanie zamknięty.")),
                 1, GetText(QStringLiteral("frmHaslo7"), QStringLiteral("Brak dostępu")), 2);
        reject();
    }
}

void frmHaslo::cmdAnuluj_Click() { reject(); }

void frmHaslo::cmdPomoc_Click() { SendHelpKey(this); }

}  // namespace brivna
