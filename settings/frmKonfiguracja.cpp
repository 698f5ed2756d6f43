/*
 * Shows which auto-start entry is installed and replaces it with the user's choice. An optional
 * argument list stands for the three states throughout: no value means no entry, an empty list
 * starts the program plainly, and ReminderModeArguments starts the reminder mode. Form_Load turns
 * the installed entry into two Yes/No pairs, optAutoStart_Click keeps the pairs from both saying
 * yes, and cmdOk_Click turns them back into an argument list. The system entry is changed before
 * the settings row and is put back if the row cannot be saved.
 */
#include "settings/frmKonfiguracja.h"

#include "core/data/Database.h"
#include "core/data/Texts.h"
#include "core/platform/Shortcuts.h"
#include "core/ui/Colouring.h"
#include "core/ui/Controls.h"
#include "core/ui/FormNames.h"
#include "core/ui/MessageBox.h"
#include "core/ui/Twips.h"
#include "settings/SettingsQueries.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

namespace brivna {

namespace {

// A "Yes"/"No" pair in a frame of its own, so that each pair is chosen apart.
QGroupBox* MakeYesNo(QWidget* parent, const char* frameName, const char* optionName, int top,
                     std::array<QRadioButton*, 2>& options)
{
    QGroupBox* frame = MakeFrame(parent, frameName, QString(), 5400, top, 1920, 450);
    const char* const captions[] = {"Tak", "Nie"};
    for (int i = 0; i < 2; ++i) {
        options[i] = new QRadioButton(QString::fromLatin1(captions[i]), frame);
        options[i]->setObjectName(Indexed(optionName, i));
        // The two buttons sit side by side: "Tak" at 120 and "Nie" at 1020 twips, the latter
        // ending at 1860 in a frame 1920 wide. Index 0 is yes and index 1 is no, which the rest of
        // the class relies on.
        options[i]->setGeometry(TwipsRect(120 + i * 900, 90, 840, 285));
    }
    return frame;
}

// Installs the entry of a choice: the program, its reminder mode, or none.
bool InstallAutoStart(const std::optional<QStringList>& arguments)
{
    // The last argument tells "no entry" from "an entry without arguments", since both pass an
    // empty list here.
    return SetAutoStart(AutoStartEntryName, arguments.value_or(QStringList()), arguments.has_value());
}
}  // namespace

frmKonfiguracja::frmKonfiguracja(QWidget* parent) : FormWindow(FormNames::frmKonfiguracja, parent)
{
    setWindowTitle(QStringLiteral("Konfiguracja"));
    setFixedSize(TwipsRect(0, 0, 7800, 6240).size());

    Frame3 = MakeFrame(this, "Frame3", QStringLiteral("Ustawienia systemowe "), 120, 120, 7560, 1260);
    Label3[0] = MakeLabel(Frame3, Indexed("Label3", 0), QString(), 240, 330, 4320, 780);
    cmdUtworzSkrot = MakeButton(Frame3, QStringLiteral("cmdUtworzSkrot"), QStringLiteral("Utwórz skrót na pulpicie"),
                                4680, 420, 2640, 600);

    Frame1 = MakeFrame(this, "Frame1", QStringLiteral("Autostart "), 120, 1500, 7560, 4020);
    Label3[1] = MakeLabel(Frame1, Indexed("Label3", 1),
                          QStringLiteral("Automatyczne uruchamianie programu Brivna po włączeniu komputera ?"), 240,
                          300, 5040, 510);
    Frame2 = MakeYesNo(Frame1, "Frame2", "optAutoStart", 300, optAutoStart);
    Label3[3] = MakeLabel(Frame1, Indexed("Label3", 3), QString(), 240, 870, 7080, 660);
    Label3[2] =
        MakeLabel(Frame1, Indexed("Label3", 2),
                  QStringLiteral("Automatyczne uruchamianie Tikkela po włączeniu komputera ?"), 240, 1650, 5040, 510);
    Frame4 = MakeYesNo(Frame1, "Frame4", "optAutoStartTikkel", 1650, optAutoStartTikkel);
    Label1 = MakeLabel(Frame1, QStringLiteral("Label1"), QString(), 240, 2220, 7080, 660);
    Line1 = MakeLine(Frame1, QStringLiteral("Line1"), 240, 2970, 7080);
    imgObrazek = new QLabel(Frame1);
    imgObrazek->setObjectName(QStringLiteral("imgObrazek"));
    imgObrazek->setGeometry(TwipsRect(240, 3150, 480, 480));
    imgObrazek->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(Pixels(480)));
    SetControlKind(imgObrazek, ControlKind::Unpainted);
    Label3[4] =
        MakeLabel(Frame1, Indexed("Label3", 4),
                  QStringLiteral("Tylko jeden z programów może być uruchamiany automatycznie: Brivna lub Tikkel."), 840,
                  3150, 6480, 600);

    cmdOk = MakeButton(this, QStringLiteral("cmdOk"), QStringLiteral("&OK"), 4920, 5700, 1320, 420);
    cmdAnuluj = MakeButton(this, QStringLiteral("cmdAnuluj"), QStringLiteral("&Anuluj"), 6360, 5700, 1320, 420);

    connect(cmdUtworzSkrot, &QPushButton::clicked, this, &frmKonfiguracja::cmdUtworzSkrot_Click);
    connect(cmdOk, &QPushButton::clicked, this, &frmKonfiguracja::cmdOk_Click);
    connect(cmdAnuluj, &QPushButton::clicked, this, &frmKonfiguracja::cmdAnuluj_Click);
    // Only the program's pair needs a handler: the reminder's "Tak" is disabled while the
    // program's is chosen, so clicking it cannot produce two yeses.
    for (int i = 0; i < 2; ++i)
        connect(optAutoStart[i], &QRadioButton::clicked, this, [this, i] { optAutoStart_Click(i); });
    Form_Load();
}

void frmKonfiguracja::Form_Load()
{
    ApplyCaptions({
        {this, "frmKonfiguracja1", Caption::Target::Title},
        {cmdAnuluj, "frmKonfiguracja2"},
        {Label3[4], "frmKonfiguracja3"},
        {Label3[2], "frmKonfiguracja6"},
        {Label3[1], "frmKonfiguracja7"},
        {cmdUtworzSkrot, "frmKonfiguracja9"},
        {Label3[0], "frmKonfiguracja10"},
        {Label1, "frmKonfiguracja13"},
        {optAutoStart[0], "frmKonfiguracja14"},
        {optAutoStartTikkel[0], "frmKonfiguracja14"},
        {optAutoStart[1], "frmKonfiguracja15"},
        {optAutoStartTikkel[1], "frmKonfiguracja15"},
    });
    Label3[3]->setText(TextOf("frmKonfiguracja4", "") + u' ' + TextOf("frmKonfiguracja5", ""));
    Frame3->setTitle(TextOf("frmKonfiguracja8", "Ustawienia systemowe") + u' ');
    ConnectDatabase();

    // The options show what will really start, whatever the settings row says.
    const std::optional<QStringList> installed = AutoStartArguments(AutoStartEntryName);
    // Comparing an empty optional with a list gives false, so no entry means no reminder. Any
    // entry whose arguments differ from the reminder's counts as the program itself. No entry
    // gives program = 1 (no), an empty list gives 0 (yes), and the list with "a" gives 1 with the
    // reminder at yes.
    const bool reminder = installed == ReminderModeArguments;
    const int program = installed && !reminder ? 0 : 1;
    optAutoStart[program]->setChecked(true);
    // setChecked does not emit clicked, so the handler is called directly to enable or disable the
    // reminder's "Tak" for the initial state.
    optAutoStart_Click(program);
    optAutoStartTikkel[reminder ? 0 : 1]->setChecked(true);
}

void frmKonfiguracja::optAutoStart_Click(int index)
{
    if (index == 0) {
        // Disabling a radio button does not uncheck it. Checking "Nie" first clears "Tak", so
        // cmdOk_Click cannot read, and store, yes for both.
        optAutoStartTikkel[1]->setChecked(true);
        optAutoStartTikkel[0]->setEnabled(false);
    } else if (index == 1) {
        // Only makes the choice available again; the reminder stays at "Nie" until the user clicks
        // "Tak".
        optAutoStartTikkel[0]->setEnabled(true);
    }
}

void frmKonfiguracja::cmdOk_Click()
{
    const bool program = optAutoStart[0]->isChecked();
    const bool reminder = optAutoStartTikkel[0]->isChecked();
    std::optional<QStringList> chosen;
    if (program)
        chosen = QStringList();
    else if (reminder)
        chosen = ReminderModeArguments;

    // Must be read before the new entry replaces it, as this is the value used for the rollback
    // below. It is read afresh because the entry may have changed since Form_Load.
    const std::optional<QStringList> installed = AutoStartArguments(AutoStartEntryName);
    // If the entry cannot be changed, the settings row is not touched and the window stays open.
    if (!InstallAutoStart(chosen)) {
        MyMsgBox(TextOf("frmKonfiguracja11", "Nie udało się zmienić automatycznego uruchamiania."), 1,
                 TextOf("frmKonfiguracja12", "Autostart"), 2);
        return;
    }
    Database* db = SharedDatabase();
    // Comes second because the previous entry is at hand and can be installed again. A missing
    // database is treated like a failed save.
    if (!db || !SaveAutoStartFlags(*db, program, reminder)) {
        // The entry and the settings row change together or not at all.
        InstallAutoStart(installed);
        MyMsgBox(NotWrittenText(TextOf("frmKonfiguracja16", "Nie udało się zapisać ustawień w pliku danych.")), 1,
                 TextOf("frmKonfiguracja17", "Błąd zapisu"), 2);
        return;
    }
    accept();
}

void frmKonfiguracja::cmdAnuluj_Click() { reject(); }

void frmKonfiguracja::cmdUtworzSkrot_Click()
{
    // Acts at once and independently of OK, so cancelling the window does not remove the shortcut.
    // Only a failure gives a message.
    if (!CreateDesktopShortcut())
        MyMsgBox(TextOf("frmKonfiguracja18", "Nie udało się utworzyć skrótu na pulpicie."), 1,
                 TextOf("frmKonfiguracja19", "Skrót na pulpicie"), 2);
}

}  // namespace brivna
