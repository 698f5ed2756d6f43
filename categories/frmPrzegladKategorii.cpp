// The category browser: its controls and captions, the tree, edit and pick,
// the context menu, the drill-down into the transaction list and the report
// and limit openers.
#include "categories/frmPrzegladKategorii.h"

#include "categories/CategoryCodes.h"
#include "categories/CategoryQueries.h"
#include "core/data/Texts.h"
#include "core/ui/Controls.h"
#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "core/ui/MessageBox.h"
#include "core/ui/RedrawLock.h"
#include "core/ui/Twips.h"

#include <QAction>
#include <QDialog>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QTreeWidget>

namespace brivna {

namespace {

// The values that turn the general BrowserFrame into the category browser. It is a free function
// because its result is an argument of the base constructor, which runs before this class's own
// members exist.
BrowserFrame::Settings CategoryBrowserSettings()
{
    BrowserFrame::Settings s;
    s.openBrowser = OpenBrowsers::Categories;
    s.detailsShift = 4250;
    s.narrowWidth = 3500;
    s.wideWidth = 12000;
    s.clientHeight = 7080;
    s.detailsShownKey = "frmPrzegladKategorii51";
    s.detailsHiddenKey = "frmPrzegladKategorii52";
    s.chooseKey = "frmPrzegladKategorii64";
    s.editKey = "frmPrzegladKategorii65";
    s.firstSearchItem = 2;  // the first node under Root
    return s;
}

// The key of a node's parent: "Root" for a top-level category.
QString ParentKeyOf(const QTreeWidgetItem* node)
{
    // A null node and a node without a parent both give RootKey.
    return node && node->parent() ? BrowserTree::key(node->parent()) : RootKey;
}

}  // namespace

// Adds the category tree, the detail controls and four list and report buttons to what
// BrowserFrame has already built, including the context menu whose actions are taken over below.
// Texts are not set here but in SetCaptions.
frmPrzegladKategorii::frmPrzegladKategorii(QWidget* parent) :
    BrowserFrame(FormNames::frmPrzegladKategorii, CategoryBrowserSettings(), parent)
{
    tvwKategorie = new BrowserTree(this);
    tvwKategorie->setObjectName(QStringLiteral("tvwKategorie"));
    PlaceTreeFrame(tvwKategorie);

    createDetailControls();

    cmdPrzeglad = NewTreeCommand(QStringLiteral("cmdPrzeglad"), 3480, 4920);
    cmdRaportDetaliczny = NewTreeCommand(QStringLiteral("cmdRaportDetaliczny"), 7800, 4920);
    cmdWCzasie = NewTreeCommand(QStringLiteral("cmdWCzasie"), 3480, 6120);
    cmdRaportZbiorczy = NewTreeCommand(QStringLiteral("cmdRaportZbiorczy"), 7800, 6120);
    struct Description {
        int index, left, top;
    };
    // Each description stands 1800 to the right of its button and shares its top: 0 belongs to
    // cmdPrzeglad (3480 + 1800 = 5280), 1 to cmdRaportDetaliczny, 2 to cmdWCzasie and 3 to
    // cmdRaportZbiorczy. SetCaptions fills Label2 by the same indexes.
    for (const Description& d : {Description{0, 5280, 4920}, Description{1, 9600, 4920}, Description{2, 5280, 6120},
                                 Description{3, 9600, 6120}})
        Label2[std::size_t(d.index)] = NewCommandDescription(d.index, d.left, d.top, 855);

    // The frame's menu holds new, edit and delete; the new sub-category entry goes second.
    mnuNowaKategoria = mnuNiewidItems[0];
    mnuEdytujKategorie = mnuNiewidItems[1];
    mnuSkasujKategorie = mnuNiewidItems[2];
    mnuNowaPodKategoria = new QAction(mnuNiewid);
    // Inserting before the edit entry gives the order new, new sub-category, edit, delete. The
    // table in mnuNiewid_Click depends on that order.
    mnuNiewid->insertAction(mnuEdytujKategorie, mnuNowaPodKategoria);
    mnuNowaKategoria->setObjectName(QStringLiteral("mnuNowaKategoria"));
    mnuNowaPodKategoria->setObjectName(QStringLiteral("mnuNowaPodKategoria"));
    mnuEdytujKategorie->setObjectName(QStringLiteral("mnuEdytujKategorie"));
    mnuSkasujKategorie->setObjectName(QStringLiteral("mnuSkasujKategorie"));

    connect(cmdPrzeglad, &QPushButton::clicked, this, &frmPrzegladKategorii::cmdPrzeglad_Click);
    connect(cmdRaportDetaliczny, &QPushButton::clicked, this, &frmPrzegladKategorii::cmdRaportDetaliczny_Click);
    connect(cmdRaportZbiorczy, &QPushButton::clicked, this, &frmPrzegladKategorii::cmdRaportZbiorczy_Click);
    connect(cmdWCzasie, &QPushButton::clicked, this, &frmPrzegladKategorii::cmdWCzasie_Click);
    connect(cmdZmienLimit, &QPushButton::clicked, this, &frmPrzegladKategorii::cmdZmienLimit_Click);
}

// Each entry sets one text of one control, so a button with both a face and a tooltip is listed
// twice. The four menu texts are only a start: PrepareContextMenu rewrites them for the node at
// hand, leaving hidden entries as they are.
void frmPrzegladKategorii::SetCaptions()
{
    using T = Caption::Target;
    ApplyCaptions({
        {this, "frmPrzegladKategorii1", T::Title},
        {cmdMenu[7], "frmPrzegladKategorii2", T::ToolTip},
        {Label5, "frmPrzegladKategorii3"},
        {cmdMenu[6], "frmPrzegladKategorii4", T::ToolTip},
        {cmdMenu[5], "frmPrzegladKategorii5", T::ToolTip},
        {cmdMenu[4], "frmPrzegladKategorii6", T::ToolTip},
        {cmdMenu[3], "frmPrzegladKategorii7", T::ToolTip},
        {cmdMenu[2], "frmPrzegladKategorii8", T::ToolTip},
        {cmdMenu[1], "frmPrzegladKategorii9", T::ToolTip},
        {cmdRozwin, "frmPrzegladKategorii10", T::ToolTip},
        {cmdZwin, "frmPrzegladKategorii11", T::ToolTip},
        {cmdMenu[0], "frmPrzegladKategorii12", T::ToolTip},
        {cmdWCzasie, "frmPrzegladKategorii13"},
        {cmdWCzasie, "frmPrzegladKategorii14", T::ToolTip},
        {cmdRaportDetaliczny, "frmPrzegladKategorii15"},
        {cmdRaportDetaliczny, "frmPrzegladKategorii16", T::ToolTip},
        {cmdRaportZbiorczy, "frmPrzegladKategorii17"},
        {cmdRaportZbiorczy, "frmPrzegladKategorii18", T::ToolTip},
        {cmdPrzeglad, "frmPrzegladKategorii19"},
        {cmdPrzeglad, "frmPrzegladKategorii20", T::ToolTip},
        {fraLimity, "frmPrzegladKategorii21"},
        {cmdZmienLimit, "frmPrzegladKategorii22"},
        {lbl3, "frmPrzegladKategorii23"},
        {lbl4, "frmPrzegladKategorii24"},
        {lbl2, "frmPrzegladKategorii25"},
        {lbl1, "frmPrzegladKategorii26"},
        {Label4, "frmPrzegladKategorii30"},
        {cmdZakres, "frmPrzegladKategorii31"},
        {cmdFiltr[6], "frmPrzegladKategorii32"},
        {cmdFiltr[4], "frmPrzegladKategorii33"},
        {cmdFiltr[3], "frmPrzegladKategorii34"},
        {cmdFiltr[2], "frmPrzegladKategorii35"},
        {cmdFiltr[1], "frmPrzegladKategorii36"},
        {cmdFiltr[0], "frmPrzegladKategorii37"},
        {cmdFiltr[5], "OgolneRok"},
        {cmdNastepny, "frmPrzegladKategorii39"},
        {cmdAnuluj, "frmPrzegladKategorii41"},
        {Label2[3], "frmPrzegladKategorii42"},
        {Label2[2], "frmPrzegladKategorii43"},
        {Label2[1], "frmPrzegladKategorii44"},
        {Label2[0], "frmPrzegladKategorii45"},
        {Label3, "frmPrzegladKategorii46"},
        {mnuNowaKategoria, "frmPrzegladKategorii47"},
        {mnuNowaPodKategoria, "frmPrzegladKategorii48"},
        {mnuEdytujKategorie, "frmPrzegladKategorii49"},
        {mnuSkasujKategorie, "frmPrzegladKategorii50"},
    });
    // The list's column headings are not controls of their own, so they can't go through
    // ApplyCaptions.
    lvwPodkategorie->setHeaderLabels({GetText(QStringLiteral("frmPrzegladKategorii27")),
                                      GetText(QStringLiteral("frmPrzegladKategorii28")),
                                      GetText(QStringLiteral("frmPrzegladKategorii29"))});
}

// Switching off this button also switches off the toolbar entry, because BrowseEntries tests the
// button's state before it acts.
void frmPrzegladKategorii::DisableListButtons() { cmdPrzeglad->setEnabled(false); }

// ---- The tree ---------------------------------------------------------------------

void frmPrzegladKategorii::LoadCategoryTree()
{
    // Must be paired with the UnlockRedraw below; the rebuild in between has no early return that
    // could skip it.
    LockRedraw(tvwKategorie);
    {
        // Clearing the tree and selecting nodes would otherwise emit the tree's signals for a
        // half-built tree. The blocker ends with this block, before the refresh at the bottom of
        // the method.
        const QSignalBlocker quiet(tvwKategorie);
        tvwKategorie->clearNodes();
        QTreeWidgetItem* root =
            tvwKategorie->addNode(nullptr, RootKey, GetText(QStringLiteral("frmPrzegladKategorii66")));
        // Root is selected first as the fallback: it stays selected when the current category is
        // not among the rows or there is no connection.
        tvwKategorie->selectNode(root);
        root->setExpanded(true);
        if (ConnectDatabase()) {
            // Nodes added so far, by trimmed code. Parents are looked up here, so a parent's row
            // has to come before its children's: a row "AB" with parent "A" is dropped if "A" has
            // not been added yet.
            QHash<QString, QTreeWidgetItem*> byCode;
            for (const CategoryTreeRow& row :
                 QueryCategoryTree(*SharedDatabase(), HandOver.Picked.CurrentCategory.Kind)) {
                const QString code = row.code.trimmed();
                const QString parentColumn = row.parent.trimmed();
                // A row whose parent is not in the tree has no place in it, nor have the rows below it.
                QTreeWidgetItem* parentNode = parentColumn == TopLevelParent ? root : byCode.value(parentColumn);
                // Also skips rows without a code and repeated codes; of two rows with the same
                // code the first one keeps its place.
                if (!parentNode || code.isEmpty() || byCode.contains(code))
                    continue;
                QTreeWidgetItem* node = tvwKategorie->addNode(parentNode, code, row.name.trimmed());
                byCode.insert(code, node);
                if (code == HandOver.Picked.CurrentCategory.Code)
                    tvwKategorie->selectNode(node);
            }
        }
        // The current category is shown, its branch opened.
        tvwKategorie->scrollToItem(tvwKategorie->selectedNode());
    }
    UnlockRedraw(tvwKategorie);
    // Runs the current period's button handler again, once the tree is complete and its signals
    // are back on, so the rest of the window follows the new selection.
    cmdFiltr_Click(HandOver.Period.PeriodKind);
}

void frmPrzegladKategorii::ShowSelectedItem() { ShowCategoryDetails(tvwKategorie->selectedKey()); }

// ---- Edit and pick ----------------------------------------------------------------------

void frmPrzegladKategorii::EditSelectedCategory()
{
    // Root is not a stored category and cannot be edited, so the method leaves before touching
    // HandOver.
    QTreeWidgetItem* node = tvwKategorie->selectedNode();
    const QString key = BrowserTree::key(node);
    if (!node || key == RootKey)
        return;
    // The edit dialog learns its category from these fields. They are not put back on cancel, so
    // the node stays the current category either way. On acceptance only the node's text changes;
    // its key and its place in the tree remain.
    HandOver.Picked.CurrentCategory.Code = key;
    HandOver.Picked.CurrentCategory.Name = node->text(0);
    HandOver.Picked.CurrentCategory.ParentCode = ParentKeyOf(node);
    // The dialog hands the stored name back in CurrentCategory.Name.
    if (ShowModal(FormNames::frmEdycjaKategorii) == QDialog::Accepted)
        node->setText(0, HandOver.Picked.CurrentCategory.Name);
}

// Ends the browser with a choice, but only on a leaf. Root brings a message, a node with children
// is merely opened, and a leaf goes into CurrentCategory before the window is accepted. In the
// first two cases HandOver keeps its earlier category.
void frmPrzegladKategorii::PickSelectedCategory()
{
    QTreeWidgetItem* node = tvwKategorie->selectedNode();
    if (!node)
        return;
    if (BrowserTree::key(node) == RootKey) {
        MyMsgBox(GetText(QStringLiteral("frmPrzegladKategorii62")), 1,
                 GetText(QStringLiteral("frmPrzegladKategorii63")), 2);
        return;
    }
    if (node->childCount() > 0) {
        // Only leaves are picked: the node opens to show its sub-categories.
        node->setExpanded(true);
        // Opens the first sub-category as well, so a node with two levels below it shows part of
        // the second at once.
        node->child(0)->setExpanded(true);
        return;
    }
    // Filled before accept, so whoever opened the browser finds the choice in CurrentCategory when
    // the window returns.
    HandOver.Picked.CurrentCategory.Code = BrowserTree::key(node);
    HandOver.Picked.CurrentCategory.Name = node->text(0);
    HandOver.Picked.CurrentCategory.ParentCode = ParentKeyOf(node);
    accept();
}

// ---- Context menu --------------------------------------------------------------------

void frmPrzegladKategorii::PrepareContextMenu(QTreeWidgetItem* node)
{
    // Builds the text key from its number: text(67) fetches frmPrzegladKategorii67.
    auto text = [](int number) { return GetText(QStringLiteral("frmPrzegladKategorii%1").arg(number)); };
    const QString key = BrowserTree::key(node);
    if (key == RootKey) {
        // On Root only a new category makes sense, so the other three entries are hidden and this
        // one gets a wording of its own.
        mnuNowaKategoria->setText(text(67));
        for (QAction* item : {mnuNowaPodKategoria, mnuEdytujKategorie, mnuSkasujKategorie})
            item->setVisible(false);
        return;
    }
    // The actions are the same objects at each opening, so entries hidden by an earlier click on
    // Root have to be shown again.
    for (QAction* item : {mnuNowaPodKategoria, mnuEdytujKategorie, mnuSkasujKategorie})
        item->setVisible(true);
    const QString name = node->text(0);
    // A code has one character per level, so a key of length 1 is a top-level category. For "A"
    // the entry is text 70 alone; for "AB" it is text 71 followed by the name of "A", since the
    // new category would stand beside "AB" under that parent.
    mnuNowaKategoria->setText(
        key.size() == 1 ? text(70) : text(71) + u' ' + (node->parent() ? node->parent()->text(0) : QString()));
    // The length of the code is the node's depth. At the greatest depth the sub-category entry
    // stays visible but disabled, with text 72 in place of the node's name.
    const bool deepest = key.size() >= MaxCategoryDepth;
    mnuNowaPodKategoria->setEnabled(!deepest);
    mnuNowaPodKategoria->setText(deepest ? text(72) : text(73) + u' ' + name);
    mnuEdytujKategorie->setText(text(68) + u' ' + name);
    mnuSkasujKategorie->setText(text(69) + u' ' + name);
}

void frmPrzegladKategorii::mnuNiewid_Click(int index)
{
    // In menu order: new category, new sub-category, edit, delete.
    static const int commands[] = {1, 4, 2, 3};
    // An index outside the table is ignored. The table is needed because the commands are numbered
    // differently from the menu: index 1, the new sub-category, becomes command 4, and index 2,
    // edit, becomes command 2.
    if (index >= 0 && index < int(std::size(commands)))
        CategoryCommand(commands[index]);
}

// ---- Drill-down and openers ------------------------------------------------------------

void frmPrzegladKategorii::BrowseEntries()
{
    // The toolbar entry does nothing while the list button is off (a list is open below).
    if (cmdPrzeglad->isEnabled())
        cmdPrzeglad_Click();
}

// Opens the transaction list for the selected node by filling the shared filter, then refreshes
// this window. The inner block matters: keep must go out of scope before the refresh, so that
// Editor and Browser hold their former values again. Period is not among the kept parts, which is
// why a period changed in the list survives.
void frmPrzegladKategorii::cmdPrzeglad_Click()
{
    {
        // The list's inputs are also the inputs of an editor that may be open
        // below this window: they are put back when the list has closed.
        KeepShared keep(HandOver.Editor, HandOver.Browser);
        QTreeWidgetItem* node = tvwKategorie->selectedNode();
        EntryListFilter& filter = HandOver.Browser.TransactionFilter.Filter;
        // Starts from an empty filter, so that no condition from an earlier list narrows this one.
        filter = {};
        filter.CategoryKind = HandOver.Picked.CurrentCategory.Kind;
        // Any node but Root limits the list to its code together with the branch below. On Root
        // only the kind is set, so the list covers all categories of that kind.
        if (const QString key = BrowserTree::key(node); key != RootKey) {
            filter.CategoryCode = key;
            filter.CategorySubtree = true;
        }
        HandOver.Browser.TransactionFilter.Caption =
            GetText(QStringLiteral("frmPrzegladKategorii102")) + u' ' + (node ? node->text(0) : QString());
        HandOver.Editor.EditListIndex = 0;
        HandOver.Editor.ListSource = ListSources::Done;
        ShowModal(FormNames::frmPrzegladTransakcji);
    }
    // Redraws this window at once, before the refresh below starts its work.
    repaint();
    // The list may have changed the period: the buttons and details follow it.
    cmdFiltr_Click(HandOver.Period.PeriodKind);
}

void frmPrzegladKategorii::cmdRaportDetaliczny_Click()
{
    // This flag is all that separates the two category reports: both buttons open the same form
    // with the selected key, which is RootKey when Root is selected.
    HandOver.Report.ReportState.Detailed = true;
    HandOver.Picked.CurrentCategory.Code = tvwKategorie->selectedKey();
    ShowModal(FormNames::frmRaportKategorii);
}

void frmPrzegladKategorii::cmdRaportZbiorczy_Click()
{
    // Set explicitly, because the flag is shared and may still be true from the detailed report.
    HandOver.Report.ReportState.Detailed = false;
    HandOver.Picked.CurrentCategory.Code = tvwKategorie->selectedKey();
    ShowModal(FormNames::frmRaportKategorii);
}

void frmPrzegladKategorii::cmdWCzasie_Click()
{
    // The report over time takes its category from the same field as the other two, but Detailed
    // is left as it was.
    HandOver.Picked.CurrentCategory.Code = tvwKategorie->selectedKey();
    ShowModal(FormNames::frmRaportKategorieWCzasie);
}

void frmPrzegladKategorii::cmdZmienLimit_Click()
{
    QTreeWidgetItem* node = tvwKategorie->selectedNode();
    if (!node)
        return;
    // The limit dialog reads Code and Name from here, and Kind as well, which already matches
    // because the tree was loaded for that kind. ParentCode is not set, as the dialog does not use
    // it.
    HandOver.Picked.CurrentCategory.Code = BrowserTree::key(node);
    HandOver.Picked.CurrentCategory.Name = node->text(0);
    ShowModal(FormNames::frmLimitDlaKategorii);
    // Shown again whatever the dialog's result, so that a newly stored limit appears in the
    // details; after a cancel this just repeats the same figures.
    ShowCategoryDetails(tvwKategorie->selectedKey());
}

}  // namespace brivna
