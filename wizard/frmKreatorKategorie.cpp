/*
 * Lets the user choose a ready category set, previews it as a tree and runs the later steps from
 * its own Next button. The constructor builds the controls and then calls Form_Load, which sets
 * the texts, marks the data file and selects the last set. Choosing a set records its number in
 * HandOver.Wizard.WizardCategorySet and refills the tree from the database. The page stays open
 * beneath the later pages: when they finish or abort it closes with the same result, and when the
 * user comes back it is still there with its choice.
 */
#include "wizard/frmKreatorKategorie.h"

#include "core/data/Database.h"
#include "core/data/Today.h"
#include "core/state/SharedState.h"
#include "core/ui/Controls.h"
#include "core/ui/FormNames.h"
#include "core/ui/RedrawLock.h"
#include "core/ui/Twips.h"
#include "wizard/WizardFlow.h"
#include "wizard/WizardQueries.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <map>

namespace brivna {

namespace {

// Kept in the same map as the category codes, so that top-level rows find their parent in the same
// way as the others.
const QString RootKey = QStringLiteral("Root");

// Each set's option caption and description, with the index of its
// description label.
struct SetTexts {
    const char* captionKey;
    const char* caption;
    const char* descriptionKey;
    const char* description;
    int label;
};
// The position decides the set: row i stands for set i + 1, the value of typ in kreatorkategorie.
// Moving a row would therefore put its caption on another set's categories. The label indexes must
// all differ, since each one fills its own place in Label2.
const std::array<SetTexts, frmKreatorKategorie::SetCount> Sets{{
    {"frmKreatorKategorie8", "Para wychowująca dzieci", "frmKreatorKategorie14",
     "Zestaw kategorii wydatków dla samodzielnego małżeństwa posiadającego mieszkanie.", 2},
    {"frmKreatorKategorie7", "Osoba samotna", "frmKreatorKategorie13",
     "Zestaw kategorii wydatków dla osób samotnych posiadających mieszkanie.", 3},
    {"frmKreatorKategorie6", "Osoba / para wynajmująca mieszkanie", "frmKreatorKategorie12",
     "Zestaw kategorii wydatków dla osób  / par wynajmujących mieszkanie.", 4},
    {"frmKreatorKategorie5", "Emeryt / Rencista / Bezrobotny", "frmKreatorKategorie11",
     "Zestaw kategorii  wydatków dla osób niepracujących.", 5},
    {"frmKreatorKategorie9", "Uproszczony zestaw kategorii", "frmKreatorKategorie15",
     "Zestaw kategorii ograniczony do minimum zawierający tylko podstawowe kategorie.", 1},
    {"frmKreatorKategorie10", "Pusty zbiór kategorii", "frmKreatorKategorie16",
     "Przeznaczony dla osób które chcą samodzielnie wprowadzić swój zestaw kategorii.", 0},
}};

// The frame ends at 1200 + 4920 = 6120, which is 120 twips above the hint lines at 6240.
constexpr int FrameTop = 1200;
constexpr int FrameWidth = 5100;
constexpr int FrameHeight = 4920;
// An option takes 285 and its description 450, which leaves 30 between rows. The sixth row starts
// at 330 + 5 * 765 = 4155 and ends at 4890, just inside the frame's 4920, so another row needs a
// taller frame.
constexpr int SetRowHeight = 765;
// The tree starts at 1560 + 5100 + 120 = 6780 and is 9960 - 6780 = 3180 wide.
constexpr int TreeLeft = WizardLayout::Left + FrameWidth + 120;
constexpr int TreeWidth = WizardLayout::Right - TreeLeft;
constexpr int SmallButton = 315;

}  // namespace

frmKreatorKategorie::frmKreatorKategorie(QWidget* parent) :
    WizardPage(FormNames::frmKreatorKategorie, "Kreator - krok 1/4", parent)
{
    using namespace WizardLayout;
    lblOpis = MakeLabel(this, QStringLiteral("lblOpis"), QString(), Left, 240, ContentWidth, 900);
    lblOpis->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Frame1 = MakeFrame(this, "Frame1", QStringLiteral("Profil użytkownika "), Left, FrameTop, FrameWidth, FrameHeight);
    for (int i = 0; i < SetCount; ++i) {
        const SetTexts& set = Sets[std::size_t(i)];
        const int top = 330 + i * SetRowHeight;
        // The options share Frame1 as their parent, and Qt keeps radio buttons with one parent
        // exclusive, so checking one clears the others.
        optTyp1[i] = new QRadioButton(QString::fromUtf8(set.caption), Frame1);
        optTyp1[i]->setObjectName(Indexed("optTyp1", i));
        optTyp1[i]->setGeometry(TwipsRect(120, top, FrameWidth - 240, 285));
        QFont bold = optTyp1[i]->font();
        bold.setBold(true);
        optTyp1[i]->setFont(bold);
        // The signal clicked comes from the user's action and not from setChecked, so code that
        // checks an option must call optTyp1_Click itself, as Form_Load does.
        connect(optTyp1[i], &QRadioButton::clicked, this, [this, i] { optTyp1_Click(i); });
        QLabel* description = MakeLabel(Frame1, Indexed("Label2", set.label), QString::fromUtf8(set.description), 390,
                                        top + 285, FrameWidth - 510, 450);
        description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        Label2[std::size_t(set.label)] = description;
    }

    cmdZwin = MakeButton(this, QStringLiteral("cmdZwin"), QStringLiteral("-"), Right - SmallButton, FrameTop + 60,
                         SmallButton, SmallButton);
    cmdRozwin = MakeButton(this, QStringLiteral("cmdRozwin"), QStringLiteral("+"), Right - 2 * SmallButton - 60,
                           FrameTop + 60, SmallButton, SmallButton);
    tvwKategorie = new QTreeWidget(this);
    tvwKategorie->setObjectName(QStringLiteral("tvwKategorie"));
    tvwKategorie->setGeometry(TwipsRect(TreeLeft, FrameTop + 435, TreeWidth, FrameHeight - 435));
    tvwKategorie->setHeaderHidden(true);
    tvwKategorie->setColumnCount(1);

    Label3 = MakeLabel(this, QStringLiteral("Label3"), QString(), Left, HintTop, ContentWidth, 300);
    Label5 = MakeLabel(this, QStringLiteral("Label5"), QString(), Left, HintTop + 330, ContentWidth, 300);
    // This is the first step page, so Back has nowhere to lead.
    cmdWstecz->setEnabled(false);

    connect(cmdRozwin, &QPushButton::clicked, this, &frmKreatorKategorie::cmdRozwin_Click);
    connect(cmdZwin, &QPushButton::clicked, this, &frmKreatorKategorie::cmdZwin_Click);
    connect(cmdDalej, &QPushButton::clicked, this, &frmKreatorKategorie::cmdDalej_Click);
    // Comes last because it writes to the controls made above and fills the tree.
    Form_Load();
}

void frmKreatorKategorie::Form_Load()
{
    ApplyCaptions({
        {this, "frmKreatorKategorie1", Caption::Target::Title},
        {cmdRozwin, "frmKreatorKategorie2", Caption::Target::ToolTip},
        {cmdZwin, "frmKreatorKategorie3", Caption::Target::ToolTip},
        {Label3, "frmKreatorKategorie22"},
        {lblOpis, "frmKreatorKategorie25"},
    });
    Frame1->setTitle(TextOf("frmKreatorKategorie4", "Profil użytkownika") + u' ');
    for (std::size_t i = 0; i < Sets.size(); ++i) {
        optTyp1[i]->setText(TextOf(Sets[i].captionKey, Sets[i].caption));
        Label2[std::size_t(Sets[i].label)]->setText(TextOf(Sets[i].descriptionKey, Sets[i].description));
    }
    // The second key is null because Back is disabled on this page and needs no tip.
    ApplyButtonCaptions({"frmKreatorKategorie17", nullptr, "frmKreatorKategorie18", "frmKreatorKategorie19",
                         "frmKreatorKategorie20", "frmKreatorKategorie21"},
                        false);
    Label5->setText(WithNextPointer(TextOf("frmKreatorKategorie23", "")));

    // The accounts and counterparties of the later steps are stored as they
    // are added: the mark lets the next start take them back should the
    // program stop before the run ends.
    if (ConnectDatabase())
        MarkWizardUnderWay(*SharedDatabase(), Today());

    // The option must be checked before the handler runs: the handler takes its number from the
    // index, but the tree is filled from the option that is checked.
    optTyp1[SetCount - 1]->setChecked(true);
    optTyp1_Click(SetCount - 1);
}

// Set numbers start at 1, so index 4 records set 5. The 0 that startWizardRun stores is a number
// that no option gives.
void frmKreatorKategorie::optTyp1_Click(int index)
{
    HandOver.Wizard.WizardCategorySet = index + 1;
    FillWizardCategoryTree();
}

// Asks the buttons rather than HandOver, and falls back to set 1 when none is checked.
int frmKreatorKategorie::GetSelectedCategorySet() const
{
    for (int i = 0; i < SetCount; ++i) {
        if (optTyp1[i]->isChecked())
            return i + 1;
    }
    return 1;
}

// Builds the tree in one pass, which works because QueryCategorySet sorts by code and a parent is
// expected before its children. A row A with parent "-" hangs under the root, and a later row B
// with parent A finds it in the map. Without a database the tree shows the root alone.
void frmKreatorKategorie::FillWizardCategoryTree()
{
    LockRedraw(tvwKategorie);
    tvwKategorie->clear();
    QTreeWidgetItem* root = Keyed(new QTreeWidgetItem(tvwKategorie, {TextOf("frmKreatorKategorie24", "")}), RootKey);
    // Serves only to look up parents while filling; the tree owns the items.
    std::map<QString, QTreeWidgetItem*> nodes{{RootKey, root}};
    if (ConnectDatabase()) {
        for (const SetCategoryRow& row :
             QueryCategorySet(*SharedDatabase(), GetSelectedCategorySet(), EditionSetNameColumn())) {
            // A row whose parent is not in the set is left out.
            const auto parent = nodes.find(row.parentCode == QLatin1String("-") ? RootKey : row.parentCode);
            // A skipped row's code is not entered, so rows that name only that code as parent are
            // skipped as well. When a code is repeated, the first row stays.
            if (parent == nodes.end() || nodes.count(row.code))
                continue;
            nodes[row.code] = Keyed(new QTreeWidgetItem(parent->second, {row.name}), row.code);
        }
    }
    // New items start folded, so the tree is opened once all of them are in.
    tvwKategorie->expandAll();
    tvwKategorie->setCurrentItem(root);
    UnlockRedraw(tvwKategorie);
}

void frmKreatorKategorie::cmdRozwin_Click()
{
    tvwKategorie->setFocus();
    LockRedraw(tvwKategorie);
    tvwKategorie->expandAll();
    UnlockRedraw(tvwKategorie);
    // Whatever was selected before, the view starts from the root again.
    tvwKategorie->setCurrentItem(tvwKategorie->topLevelItem(0));
    tvwKategorie->scrollToTop();
}

void frmKreatorKategorie::cmdZwin_Click()
{
    tvwKategorie->setFocus();
    LockRedraw(tvwKategorie);
    // Everything below the root folds: the set's main categories stay in sight.
    tvwKategorie->collapseAll();
    // Folding everything closes the root too, so it is opened again by itself.
    if (QTreeWidgetItem* root = tvwKategorie->topLevelItem(0))
        root->setExpanded(true);
    UnlockRedraw(tvwKategorie);
    tvwKategorie->setCurrentItem(tvwKategorie->topLevelItem(0));
    tvwKategorie->scrollToTop();
}

// Runs the later steps while this page is still open, so the click does not return until they have
// ended or led back here.
void frmKreatorKategorie::cmdDalej_Click()
{
    // The page does not pass through done at this point, so its place is stored by hand for the
    // next page's constructor to read.
    KeepPosition();
    const int result = RunStepsAfterCategories();
    if (result == WizardFinish || result == WizardAbort) {
        // Closing with the same result lets the code that opened this page see how the whole run
        // ended.
        done(result);
        return;
    }
    // The user came back: the page moves to where the last step page was left, for instance after
    // it was dragged aside. The chosen set and the tree are as they were.
    TakeKeptPosition();
}

}  // namespace brivna
