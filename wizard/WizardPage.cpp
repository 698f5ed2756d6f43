/*
 * Builds the frame that the step pages share and carries the window's place from page to page. The
 * constructor lays out the band, the line and the buttons, connects Back and Abort, then moves the
 * page to the place held in HandOver.Wizard; done stores the place again before the dialog ends.
 * Next is not connected here: a page connects it to its own step. The tree helpers keep a key in
 * an item's user-role data, so a node can be found without regard to its text.
 */
#include "wizard/WizardPage.h"

#include "core/platform/Edition.h"
#include "core/state/SharedState.h"
#include "core/ui/Colouring.h"
#include "core/ui/Controls.h"
#include "core/ui/MainIcons.h"
#include "core/ui/Twips.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace brivna {

namespace {

// In twips, like WizardLayout: the buttons end at 7230 + 420 = 7650, which leaves 150 above the
// page's lower edge at 7800.
constexpr int BandWidth = 1395;
constexpr int ButtonTop = 7230;
constexpr int ButtonWidth = 1440;
constexpr int ButtonHeight = 420;

// The system's selection colours, which the band keeps.
const QString SelectionColour = QStringLiteral("&H8000000D");
const QString SelectionTextColour = QStringLiteral("&H8000000E");

}  // namespace

// The band is made first because Qt stacks later siblings above earlier ones, so the logo and the
// name lie on it. The logo is centred: 240 + 915 + 240 is the band's width of 1395.
WizardBand MakeWizardBand(QWidget* page, const QString& bandName, const QString& logoName)
{
    WizardBand band;
    band.band = MakeLabel(page, bandName, QString(), 0, 0, BandWidth, WizardLayout::Height);
    band.logo = new QLabel(page);
    band.logo->setObjectName(logoName);
    band.logo->setGeometry(TwipsRect(240, 240, 915, 915));
    band.logo->setPixmap(MainIcon(MainIconKind::Logo).pixmap(Pixels(915)));
    band.product = MakeLabel(page, QStringLiteral("lblProdukt"), EditionTitle(), 0, 1320, BandWidth, 330);
    QFont bold = band.product->font();
    bold.setBold(true);
    band.product->setFont(bold);
    band.product->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    SetControlBackColour(band.band, SelectionColour);
    SetControlBackColour(band.product, SelectionColour);
    SetControlForeColour(band.product, SelectionTextColour);
    return band;
}

// Returns the node it was given, so that an item can be created, keyed and stored in one
// expression.
QTreeWidgetItem* Keyed(QTreeWidgetItem* node, const QString& key)
{
    node->setData(0, Qt::UserRole, key);
    return node;
}

QString KeyOf(const QTreeWidgetItem* node) { return node ? node->data(0, Qt::UserRole).toString() : QString(); }

// Walks the whole tree, parents before their children; with a duplicate key the first node met
// wins.
QTreeWidgetItem* FindNode(QTreeWidget* tree, const QString& key)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if (KeyOf(*it) == key)
            return *it;
    }
    return nullptr;
}

WizardPage::WizardPage(const QString& formName, const char* designTitle, QWidget* parent) : FormWindow(formName, parent)
{
    using namespace WizardLayout;
    setWindowTitle(QString::fromUtf8(designTitle));
    setFixedSize(TwipsRect(0, 0, Width, Height).size());

    const WizardBand band = MakeWizardBand(this, QStringLiteral("Picture1"), QStringLiteral("imgLogo"));
    Picture1 = band.band;
    imgLogo = band.logo;
    lblProdukt = band.product;

    Line1 = MakeLine(this, QStringLiteral("Line1"), Left, ButtonTop - 150, ContentWidth);
    cmdPrzerwij = MakeButton(this, QStringLiteral("cmdPrzerwij"), QStringLiteral("&Przerwij"), Left, ButtonTop,
                             ButtonWidth, ButtonHeight);
    // Back starts at 9960 - 2880 - 120 = 6960 and ends at 8400, 120 twips short of Next at 8520.
    cmdWstecz = MakeButton(this, QStringLiteral("cmdWstecz"), QStringLiteral("<<   &Wstecz"),
                           Right - 2 * ButtonWidth - 120, ButtonTop, ButtonWidth, ButtonHeight);
    cmdDalej = MakeButton(this, QStringLiteral("cmdDalej"), QStringLiteral("&Dalej   >>"), Right - ButtonWidth,
                          ButtonTop, ButtonWidth, ButtonHeight);
    // Enter goes forward.
    cmdDalej->setDefault(true);
    connect(cmdWstecz, &QPushButton::clicked, this, &WizardPage::cmdWstecz_Click);
    connect(cmdPrzerwij, &QPushButton::clicked, this, &WizardPage::cmdPrzerwij_Click);
    TakeKeptPosition();
}

// QDialog's accept and reject end in done too, so a page closed with Esc also hands on its place.
void WizardPage::done(int result)
{
    KeepPosition();
    FormWindow::done(result);
}

void WizardPage::cmdWstecz_Click() { done(WizardBack); }

void WizardPage::cmdPrzerwij_Click() { done(WizardAbort); }

void WizardPage::ApplyButtonCaptions(const ButtonKeys& keys, bool nextFinishes)
{
    ApplyCaptions({
        {cmdPrzerwij, keys.abort},
        {cmdPrzerwij, keys.abortTip, Caption::Target::ToolTip},
    });
    // A null key means that the button has no tip on this page, so its tooltip is left alone.
    for (const auto& [button, key] : {std::pair{cmdWstecz, keys.backTip}, std::pair{cmdDalej, keys.nextTip}}) {
        if (key)
            ApplyCaptions({{button, key, Caption::Target::ToolTip}});
    }
    // The arrows are added here and stay out of the translated texts: "&Dalej" is shown as "&Dalej
    // >>".
    cmdWstecz->setText(QStringLiteral("<<  ") + TextOf(keys.back, "&Wstecz"));
    cmdDalej->setText(nextFinishes ? TextOf(keys.next, "&Zakończ")
                                   : TextOf(keys.next, "&Dalej") + QStringLiteral("  >>"));
}

// Each axis is taken by itself, and a kept value of zero or less counts as none. With a left of
// 3000 and a top of 0 the page moves sideways and keeps its own y.
void WizardPage::TakeKeptPosition()
{
    const QPoint place(HandOver.Wizard.WizardLeft > 0 ? Pixels(HandOver.Wizard.WizardLeft) : x(),
                       HandOver.Wizard.WizardTop > 0 ? Pixels(HandOver.Wizard.WizardTop) : y());
    // In Qt a call of move marks the window as placed by the program; without a kept place it is
    // skipped, so the dialog's usual placement still applies.
    if (place != pos())
        move(place);
}

void WizardPage::KeepPosition()
{
    HandOver.Wizard.WizardLeft = Twips(x());
    HandOver.Wizard.WizardTop = Twips(y());
}

QString WizardPage::WithNextPointer(const QString& text) { return text + QStringLiteral(" >>"); }

}  // namespace brivna
