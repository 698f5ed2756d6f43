/*
 * Builds two fixed-size windows entirely in their constructors: a list with a search box and a row
 * of buttons, and an editor with a date range and seven frequencies. Controls are placed by hand
 * in twips relative to their parent, so one inside a group box counts from that box and not from
 * the window. Both windows take their title from one constant and their help button from one
 * helper, and connect its click to a handler of their own.
 */
#include "transactions/frmOkresowe.h"

#include "core/ui/Controls.h"
#include "core/ui/DatePicker.h"
#include "core/ui/FormNames.h"
#include "core/ui/HelpKey.h"
#include "core/ui/Twips.h"
#include "transactions/EntryIcons.h"
#include "transactions/WindowParts.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace brivna {

namespace {

// The texts of these windows are their design captions: the texts table
// holds none for them.
const QString PeriodicTitle = QStringLiteral("Transakcje okresowe");

// The button shows an icon and has no caption. Connecting the click is left to the caller, because
// each window has its own handler.
QPushButton* NewHelpButton(QWidget* parent, const QRect& place)
{
    QPushButton* button = NewButton(parent, "cmdPomoc", QString());
    button->setIcon(EntryIcon(EntryIconKind::Help));
    button->setGeometry(place);
    return button;
}

}  // namespace

frmOkresowe::frmOkresowe(QWidget* parent) : FormWindow(FormNames::frmOkresowe, parent)
{
    setWindowTitle(PeriodicTitle);
    Label1 = NewLabel(this, "Label1", QStringLiteral("&Szukaj :"), TwipsRect(120, 165, 900, 255));
    txtKlucz = new QLineEdit(this);
    txtKlucz->setObjectName(QStringLiteral("txtKlucz"));
    txtKlucz->setGeometry(TwipsRect(1080, 120, 3600, 330));
    // The mnemonic in the label needs a buddy: Alt+S then moves the focus to txtKlucz, as the
    // label takes none itself.
    Label1->setBuddy(txtKlucz);
    lvwOkresowe = new QTreeWidget(this);
    lvwOkresowe->setObjectName(QStringLiteral("lvwOkresowe"));
    lvwOkresowe->setGeometry(TwipsRect(120, 540, 9840, 4200));
    lvwOkresowe->setRootIsDecorated(false);
    lvwOkresowe->setHeaderLabels(
        {QStringLiteral("Nazwa"), QStringLiteral("Z konta"), QStringLiteral("Na konto"), QStringLiteral("Opis")});
    // The row starts 120 twips below the list: 540 + 4200 + 120 = 4860. It ends with the help
    // button at 9480 + 480 = 9960, the right edge of the list.
    const int top = 4860;
    cmdNowySzablon = NewButton(this, "cmdNowySzablon", QStringLiteral("&Nowa transakcja"));
    cmdNowySzablon->setGeometry(TwipsRect(120, top, 1900, 420));
    cmdEdytuj = NewButton(this, "cmdEdytuj", QStringLiteral("&Edytuj transakcję"));
    cmdEdytuj->setGeometry(TwipsRect(2140, top, 1900, 420));
    cmdKasuj = NewButton(this, "cmdKasuj", QStringLiteral("&Kasuj transakcję"));
    cmdKasuj->setGeometry(TwipsRect(4160, top, 1900, 420));
    cmdAnuluj = NewButton(this, "cmdAnuluj", QStringLiteral("&Zamknij"));
    cmdAnuluj->setGeometry(TwipsRect(8160, top, 1200, 420));
    cmdPomoc = NewHelpButton(this, TwipsRect(9480, top, 480, 420));
    connect(cmdPomoc, &QPushButton::clicked, this, &frmOkresowe::cmdPomoc_Click);
    setFixedSize(TwipsRect(0, 0, 10080, top + 570).size());
}

void frmOkresowe::cmdPomoc_Click() { SendHelpKey(this); }

frmEdycjaOkresowych::frmEdycjaOkresowych(QWidget* parent) : FormWindow(FormNames::frmEdycjaOkresowych, parent)
{
    setWindowTitle(PeriodicTitle);
    Frame1 = new QGroupBox(QStringLiteral("Okres obowiązywania"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(TwipsRect(120, 120, 4200, 1200));
    Label6 = NewLabel(Frame1, "Label6", QStringLiteral("Od dnia"), TwipsRect(150, 360, 1000, 255));
    dtpOdDaty = NewDatePicker(Frame1, QStringLiteral("dtpOdDaty"));
    dtpOdDaty->setGeometry(TwipsRect(1200, 330, 1800, 330));
    Label7 = NewLabel(Frame1, "Label7", QStringLiteral("Do dnia"), TwipsRect(150, 780, 1000, 255));
    dtpDoDaty = NewDatePicker(Frame1, QStringLiteral("dtpDoDaty"));
    dtpDoDaty->setGeometry(TwipsRect(1200, 750, 1800, 330));
    frmCzestotliwosc = new QGroupBox(QStringLiteral("Częstotliwość"), this);
    frmCzestotliwosc->setObjectName(QStringLiteral("frmCzestotliwosc"));
    frmCzestotliwosc->setGeometry(TwipsRect(120, 1440, 4200, 2400));
    const char* frequencies[] = {"codziennie", "tylko dni powszednie", "co tydzień", "co miesiąc",
                                 "co kwartał", "co pół roku",          "co rok"};
    // The captions, the member array and this loop must agree on seven entries. Radio buttons of
    // one parent exclude each other by Qt's default, and none is checked at the start. The last
    // one ends at 300 + 290 * 6 + 255 = 2295, inside the frame's 2400.
    for (int i = 0; i < 7; ++i) {
        // The captions are plain char literals with Polish letters, so they must be decoded as
        // UTF-8.
        optCzestotliwosc[i] = new QRadioButton(QString::fromUtf8(frequencies[i]), frmCzestotliwosc);
        optCzestotliwosc[i]->setObjectName(QStringLiteral("optCzestotliwosc_%1").arg(i));
        optCzestotliwosc[i]->setGeometry(TwipsRect(150, 300 + 290 * i, 3800, 255));
    }
    cmdPomoc = NewHelpButton(this, TwipsRect(3840, 3960, 480, 420));
    connect(cmdPomoc, &QPushButton::clicked, this, &frmEdycjaOkresowych::cmdPomoc_Click);
    setFixedSize(TwipsRect(0, 0, 4440, 4500).size());
}

void frmEdycjaOkresowych::cmdPomoc_Click() { SendHelpKey(this); }

}  // namespace brivna
