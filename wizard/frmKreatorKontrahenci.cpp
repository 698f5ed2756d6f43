/*
 * Builds the page that adds counterparties and lists those stored so far. The constructor lays out
 * the list, the button and the hints, then calls Form_Load for the texts and the first filling. A
 * click on the button runs the counterparty dialog and reads the list again from the database, so
 * no row is added by hand.
 */
#include "wizard/frmKreatorKontrahenci.h"

#include "core/data/Database.h"
#include "core/state/SharedState.h"
#include "core/ui/Controls.h"
#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "core/ui/Twips.h"
#include "wizard/WizardQueries.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace brivna {

namespace {

constexpr int ListTop = 1200;
constexpr int ListWidth = 5400;
constexpr int ListHeight = 4920;
// The right column begins 5400 + 240 = 5640 from the left margin, leaving 240 between it and the
// list.
constexpr int TextLeft = WizardLayout::Left + ListWidth + 240;

}  // namespace

frmKreatorKontrahenci::frmKreatorKontrahenci(QWidget* parent) :
    WizardPage(FormNames::frmKreatorKontrahenci, "Kreator - krok 3/4", parent)
{
    using namespace WizardLayout;
    lblOpis = MakeLabel(this, QStringLiteral("lblOpis"), QString(), Left, 240, ContentWidth, 900);
    lblOpis->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    lvwKontrahenci = new QTreeWidget(this);
    lvwKontrahenci->setObjectName(QStringLiteral("lvwKontrahenci"));
    lvwKontrahenci->setGeometry(TwipsRect(Left, ListTop, ListWidth, ListHeight));
    // The rows have no children, so the space for the branch markers is dropped and the tree looks
    // like a plain list.
    lvwKontrahenci->setRootIsDecorated(false);
    lvwKontrahenci->setColumnCount(2);
    lvwKontrahenci->setHeaderLabels({QStringLiteral("Nazwa skrócona"), QStringLiteral("Opis")});
    lvwKontrahenci->header()->resizeSection(0, Pixels(1800));
    lvwKontrahenci->header()->setStretchLastSection(true);

    cmdDodajKontrahenta = MakeButton(this, QStringLiteral("cmdDodajKontrahenta"), QStringLiteral("Dodaj &kontrahenta"),
                                     TextLeft, ListTop, Right - TextLeft, 420);
    // Starts 600 below the top of the list and is 600 shorter, so both end at 1200 + 4920 = 6120.
    lblOpis1 = MakeLabel(this, QStringLiteral("lblOpis1"), QString(), TextLeft, ListTop + 600, Right - TextLeft,
                         ListHeight - 600);
    lblOpis1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Label3 = MakeLabel(this, QStringLiteral("Label3"), QString(), Left, HintTop, ContentWidth, 300);
    Label5 = MakeLabel(this, QStringLiteral("Label5"), QString(), Left, HintTop + 330, ContentWidth, 300);
    connect(cmdDodajKontrahenta, &QPushButton::clicked, this, &frmKreatorKontrahenci::cmdDodajKontrahenta_Click);
    connect(cmdDalej, &QPushButton::clicked, this, &frmKreatorKontrahenci::cmdDalej_Click);
    // Comes after the widgets and connections, as it writes to the widgets and fills the list.
    Form_Load();
}

void frmKreatorKontrahenci::Form_Load()
{
    // The button appears twice: once for its caption and once, with the ToolTip target, for its
    // tip.
    ApplyCaptions({
        {this, "frmKreatorKontrahenci1", Caption::Target::Title},
        {cmdDodajKontrahenta, "frmKreatorKontrahenci2"},
        {cmdDodajKontrahenta, "frmKreatorKontrahenci3", Caption::Target::ToolTip},
        {Label3, "frmKreatorKontrahenci12"},
        {lblOpis, "frmKreatorKontrahenci14"},
        {lblOpis1, "frmKreatorKontrahenci15"},
    });
    lvwKontrahenci->setHeaderLabels(
        {TextOf("frmKreatorKontrahenci4", "Nazwa skrócona"), TextOf("frmKreatorKontrahenci5", "Opis")});
    ApplyButtonCaptions({"frmKreatorKontrahenci10", "frmKreatorKontrahenci11", "frmKreatorKontrahenci8",
                         "frmKreatorKontrahenci9", "frmKreatorKontrahenci6", "frmKreatorKontrahenci7"},
                        false);
    Label5->setText(WithNextPointer(TextOf("frmKreatorKontrahenci13", "")));
    FillWizardCounterpartyList();
}

void frmKreatorKontrahenci::cmdDodajKontrahenta_Click()
{
    // Resets the id before the dialog opens, so that one left by a former pick does not reach it.
    HandOver.Picked.CurrentCounterparty.Id = 0;
    ShowModal(FormNames::frmEdycjaKontrahenta);
    // Runs after a cancel as well, as the dialog's result is not checked.
    FillWizardCounterpartyList();
}

void frmKreatorKontrahenci::FillWizardCounterpartyList()
{
    // Emptied before the connection is tried: without one the list stays empty instead of showing
    // old rows.
    lvwKontrahenci->clear();
    if (!ConnectDatabase())
        return;
    // The order of the two texts must match the header, short name first. The key is the letter a
    // and the id, so id 5 gives a5.
    for (const WizardCounterpartyRow& row : QueryWizardCounterparties(*SharedDatabase()))
        Keyed(new QTreeWidgetItem(lvwKontrahenci, {row.shortName, row.description}), QStringLiteral("a%1").arg(row.id));
}

void frmKreatorKontrahenci::cmdDalej_Click() { done(WizardNext); }

}  // namespace brivna
