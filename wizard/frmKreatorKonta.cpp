/*
 * Builds the page that adds accounts of six kinds and shows those stored so far in a tree. One
 * table, Kinds, drives the buttons, the labels and the tree's kind nodes, and its order gives the
 * kind numbers. A click on a button puts the kind into HandOver.Picked, runs the account dialog
 * and then rebuilds the tree from the database. The page keeps no list of accounts itself, so the
 * tree shows what the last query returned.
 */
#include "wizard/frmKreatorKonta.h"

#include "core/data/Database.h"
#include "core/state/SharedState.h"
#include "core/ui/Controls.h"
#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "core/ui/Twips.h"
#include "wizard/WizardQueries.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace brivna {

namespace {

// A kind's texts: its button's caption and tool tip, its name and its
// description, with the indices of the name and description labels.
struct KindTexts {
    // The keys are looked up through TextOf in Form_Load; the plain texts beside them serve as the
    // constructor's first texts and as the fallbacks of that lookup.
    const char* buttonKey;
    const char* tipKey;
    const char* tip;
    const char* nameKey;
    const char* name;
    // An index into Label2, not the row on the page: the second kind stands in row 1 but has name
    // label 6.
    int nameLabel;
    const char* descriptionKey;
    const char* description;
    int descriptionLabel;
    // The key of the kind's node in the tree. It has no text beside it, and the lookup falls back
    // to an empty one.
    const char* nodeKey;
};
// The position sets the kind: entry i is kind i + 1, both in what a button hands over and in where
// the tree puts an account. Moving an entry would therefore attach stored accounts to another
// kind's texts.
const std::array<KindTexts, frmKreatorKonta::KindCount> Kinds{{
    {"frmKreatorKonta3", "frmKreatorKonta4", "Dodaj konto gotówkowe", "frmKreatorKonta20", "konta GOTÓWKOWE", 0,
     "frmKreatorKonta26", "Miejsce, gdzie trzymasz gotówkę, czyli np. portfel, kasetka, kasa, schowek", 0,
     "frmKreatorKonta36"},
    {"frmKreatorKonta5", "frmKreatorKonta6", "Dodaj konto bankowe", "frmKreatorKonta25", "konta BANKOWE", 6,
     "frmKreatorKonta19", "Rachunek bankowy, na którym trzymasz pieniądze, także z kartą obciążeniową", 2,
     "frmKreatorKonta37"},
    {"frmKreatorKonta7", "frmKreatorKonta8", "Dodaj konto - karty kredytowe", "frmKreatorKonta24", "KARTY KREDYTOWE", 5,
     "frmKreatorKonta18", "Karty, które nie są typu charge, czyli rozliczane np. raz w miesiącu", 3,
     "frmKreatorKonta38"},
    {"frmKreatorKonta9", "frmKreatorKonta10", "Dodaj konto - lokaty", "frmKreatorKonta23", "LOKATY", 4,
     "frmKreatorKonta17", "Lokaty długoterminowe, niezależne od rachunku bankowego", 4, "frmKreatorKonta39"},
    {"frmKreatorKonta11", "frmKreatorKonta12", "Dodaj konto - kredyty", "frmKreatorKonta22", "KREDYTY", 3,
     "frmKreatorKonta16", "Otwarte linie kredytowe, uruchomiony zakup ratalny", 5, "frmKreatorKonta40"},
    {"frmKreatorKonta13", "frmKreatorKonta14", "Dodaj konto - inne", "frmKreatorKonta21", "INNE", 2,
     "frmKreatorKonta15", "Inne, np. łatwozbywalne dobra, będące lokatą kapitału", 6, "frmKreatorKonta41"},
}};

constexpr int FrameTop = 1200;
constexpr int FrameWidth = 5400;
constexpr int FrameHeight = 4920;
// The step from one kind to the next. A row uses 255 + 465 = 720 of it, and the last one ends at
// 330 + 5 * 765 + 720 = 4875, just inside the frame's 4920.
constexpr int RowHeight = 765;
constexpr int AddWidth = 900;
// The texts start at 120 + 900 + 120 = 1140, past the button and a gap on both sides of it.
constexpr int TextLeft = 120 + AddWidth + 120;
constexpr int TreeLeft = WizardLayout::Left + FrameWidth + 120;

}  // namespace

frmKreatorKonta::frmKreatorKonta(QWidget* parent) : WizardPage(FormNames::frmKreatorKonta, "Kreator - krok 2/4", parent)
{
    using namespace WizardLayout;
    lblOpis = MakeLabel(this, QStringLiteral("lblOpis"), QString(), Left, 240, ContentWidth, 900);
    lblOpis->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Frame1 = MakeFrame(this, "Frame1", QStringLiteral("Rodzaje kont"), Left, FrameTop, FrameWidth, FrameHeight);
    for (int i = 0; i < KindCount; ++i) {
        const KindTexts& kind = Kinds[std::size_t(i)];
        const int top = 330 + i * RowHeight;
        cmdDodajKonto[i] =
            MakeButton(Frame1, Indexed("cmdDodajKonto", i), QStringLiteral("Dodaj"), 120, top + 60, AddWidth, 375);
        cmdDodajKonto[i]->setToolTip(QString::fromUtf8(kind.tip));
        // The index is captured by value, because the button is clicked long after the loop has
        // ended.
        connect(cmdDodajKonto[i], &QPushButton::clicked, this, [this, i] { cmdDodajKonto_Click(i); });
        QLabel* name = MakeLabel(Frame1, Indexed("Label2", kind.nameLabel), QString::fromUtf8(kind.name), TextLeft, top,
                                 FrameWidth - TextLeft - 120, 270);
        QFont bold = name->font();
        bold.setBold(true);
        name->setFont(bold);
        QLabel* description =
            MakeLabel(Frame1, Indexed("Label3", kind.descriptionLabel), QString::fromUtf8(kind.description), TextLeft,
                      top + 255, FrameWidth - TextLeft - 120, 465);
        description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // Filed under the table's numbers and not under i. No kind uses number 1, so Label2[1]
        // stays null and a loop over the whole array has to skip it; Label3[1] is filled by the
        // hint further down.
        Label2[std::size_t(kind.nameLabel)] = name;
        Label3[std::size_t(kind.descriptionLabel)] = description;
    }

    tvwKonta = new QTreeWidget(this);
    tvwKonta->setObjectName(QStringLiteral("tvwKonta"));
    // Lowered by 90 and shortened by the same 90, so the tree ends level with the frame, at 1200 +
    // 4920 = 6120.
    tvwKonta->setGeometry(TwipsRect(TreeLeft, FrameTop + 90, Right - TreeLeft, FrameHeight - 90));
    tvwKonta->setHeaderHidden(true);
    tvwKonta->setColumnCount(1);

    // The first hint may take two lines.
    Label3[1] = MakeLabel(this, Indexed("Label3", 1), QString(), Left, HintTop, ContentWidth, 450);
    Label5 = MakeLabel(this, QStringLiteral("Label5"), QString(), Left, HintTop + 450, ContentWidth, 300);
    connect(cmdDalej, &QPushButton::clicked, this, &frmKreatorKonta::cmdDalej_Click);
    // Comes last, as it writes to all the widgets above and fills the tree.
    Form_Load();
}

void frmKreatorKonta::Form_Load()
{
    ApplyCaptions({
        {this, "frmKreatorKonta1", Caption::Target::Title},
        {Frame1, "frmKreatorKonta2"},
        {Label3[1], "frmKreatorKonta33"},
        {lblOpis, "frmKreatorKonta42"},
    });
    // Replaces the constructor's texts by the looked-up ones. It reaches the labels through the
    // same table numbers, so for i = 1 it sets button 1, Label2[6] and Label3[2].
    for (std::size_t i = 0; i < Kinds.size(); ++i) {
        const KindTexts& kind = Kinds[i];
        cmdDodajKonto[i]->setText(TextOf(kind.buttonKey, "Dodaj"));
        cmdDodajKonto[i]->setToolTip(TextOf(kind.tipKey, kind.tip));
        Label2[std::size_t(kind.nameLabel)]->setText(TextOf(kind.nameKey, kind.name));
        Label3[std::size_t(kind.descriptionLabel)]->setText(TextOf(kind.descriptionKey, kind.description));
    }
    ApplyButtonCaptions({"frmKreatorKonta27", "frmKreatorKonta28", "frmKreatorKonta29", "frmKreatorKonta30",
                         "frmKreatorKonta31", "frmKreatorKonta32"},
                        false);
    Label5->setText(WithNextPointer(TextOf("frmKreatorKonta34", "")));
    FillWizardAccountTree();
}

void frmKreatorKonta::cmdDodajKonto_Click(int index)
{
    // Buttons count from 0 and kinds from 1, so button 2, the credit cards, hands over kind 3.
    HandOver.Picked.CurrentAccount.Kind = index + 1;
    // Clears the id a former pick may have left, so that the dialog is not opened with the id of
    // an existing account. Both fields have to be set before ShowModal, which returns only when
    // the dialog is closed.
    HandOver.Picked.CurrentAccount.Id = 0;
    ShowModal(FormNames::frmEdycjaKonta);
    // The dialog's result is not looked at: the tree is read afresh after a cancel as well, which
    // then simply shows the same accounts.
    FillWizardAccountTree();
}

// Rebuilds the whole tree: a root, the six kinds under it and the accounts under their kinds. The
// fixed nodes are made before the database is needed, so without a connection the tree still shows
// the root and the empty kinds.
void frmKreatorKonta::FillWizardAccountTree()
{
    // Deletes the old items too, so pointers to them must not be kept between calls.
    tvwKonta->clear();
    QTreeWidgetItem* root =
        Keyed(new QTreeWidgetItem(tvwKonta, {TextOf("frmKreatorKonta35", "")}), QStringLiteral("Root"));
    // Indexed by kind - 1. The tree owns the nodes; the array only finds the parent of each
    // account below.
    std::array<QTreeWidgetItem*, KindCount> kindNodes{};
    for (int kind = 1; kind <= KindCount; ++kind)
        kindNodes[std::size_t(kind - 1)] =
            Keyed(new QTreeWidgetItem(root, {TextOf(Kinds[std::size_t(kind - 1)].nodeKey, "")}),
                  QStringLiteral("r%1").arg(kind));
    root->setExpanded(true);
    tvwKonta->setCurrentItem(root);
    if (!ConnectDatabase())
        return;
    // An account with id 7 and kind 2 goes under kindNodes[1] with the key q7. Kinds have keys
    // with r and accounts with q, so kind 2 and account 2 stay distinct.
    for (const WizardAccountRow& account : QueryWizardAccounts(*SharedDatabase())) {
        // An account of a kind outside the six has no place in the tree.
        if (account.kind < 1 || account.kind > KindCount)
            continue;
        QTreeWidgetItem* kindNode = kindNodes[std::size_t(account.kind - 1)];
        Keyed(new QTreeWidgetItem(kindNode, {account.name}), QStringLiteral("q%1").arg(account.id));
        // Opens only the kinds that have an account; the empty ones have nothing to unfold.
        kindNode->setExpanded(true);
    }
}

void frmKreatorKonta::cmdDalej_Click() { done(WizardNext); }

}  // namespace brivna
