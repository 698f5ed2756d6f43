// The category browser's tree commands: a new category beside the selected
// one or below it (within 26 children and 4 levels), edit, and the subtree
// delete; a leaf that has entries moves them, with its templates, into its
// first sub-category before it gets others.
#include "categories/CategoryCodes.h"
#include "categories/CategoryQueries.h"
#include "categories/frmPrzegladKategorii.h"
#include "core/data/Texts.h"
#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "core/ui/MessageBox.h"

#include <QDialog>
#include <QLineEdit>

namespace brivna {

namespace {

// Texts are looked up by number, so Text(74) reads the entry "frmPrzegladKategorii74".
QString Text(int number) { return GetText(QStringLiteral("frmPrzegladKategorii%1").arg(number)); }

// Both arguments are text numbers, the message first and the box title second.
void Refuse(int text, int title) { MyMsgBox(Text(text), 1, Text(title), 2); }

// Tells which templates went with their category into its first sub-category.
void ShowMovedTemplates(const QStringList& names)
{
    // An empty list shows no box, so callers may pass the names unchecked.
    if (names.isEmpty())
        return;
    QString list = QStringLiteral(" ");
    for (const QString& name : names)
        list += name + u'\n';
    MyMsgBox(Text(92) + QStringLiteral("\n\n") + list, 1, Text(93), 0);
}

}  // namespace

// Commands 1 and 4 put the parent's key into CurrentCategory.ParentCode, check the limits and only
// then open the dialog; openNewCategoryDialog() looks the parent node up by that same field.
// Commands 2 and 3 leave the work to their own methods.
void frmPrzegladKategorii::CategoryCommand(int command)
{
    QTreeWidgetItem* node = tvwKategorie->selectedNode();
    const QString key = BrowserTree::key(node);
    const int kind = HandOver.Picked.CurrentCategory.Kind;
    // A null db stops commands 1 and 4 only; deleting makes its own connection check.
    Database* db = ConnectDatabase() ? SharedDatabase() : nullptr;
    switch (command) {
    case 1: {
        if (!node || !db)
            return;
        // Beside the selected category: under its parent; Root's new categories go on the top level.
        HandOver.Picked.CurrentCategory.ParentCode =
            key == RootKey || !node->parent() ? RootKey : BrowserTree::key(node->parent());
        // The tree key is first turned into the form the parent column holds. The test is made
        // before adding: with 25 children one more fits, with 26 the command is refused.
        if (CountChildCategories(*db, kind, ParentColumnOfKey(HandOver.Picked.CurrentCategory.ParentCode))
            >= MaxCategoryChildren) {
            Refuse(74, 75);
            return;
        }
        openNewCategoryDialog();
        // Shows whatever is selected now: the new category if one was stored, otherwise the node
        // that was selected before.
        ShowCategoryDetails(tvwKategorie->selectedKey());
        break;
    }
    case 2:
        EditSelectedCategory();
        ShowCategoryDetails(tvwKategorie->selectedKey());
        break;
    case 3:
        DeleteSelectedCategory();
        break;
    case 4: {
        if (!node || !db)
            return;
        HandOver.Picked.CurrentCategory.ParentCode = key;
        if (key == RootKey) {
            if (CountChildCategories(*db, kind, TopLevelParent) >= MaxCategoryChildren) {
                Refuse(76, 77);
                return;
            }
        } else if (key.size() >= MaxCategoryDepth) {
            // A code has one character per level, so its length is its depth: a child of "abcd"
            // would stand on a fifth level.
            Refuse(78, 79);
            return;
        } else if (CountChildCategories(*db, kind, key) >= MaxCategoryChildren) {
            Refuse(80, 81);
            return;
        }
        // Counted before anything moves, since the flag also decides who moves the templates:
        // moveEntriesDown() for a leaf with entries, the block after the dialog for one without.
        // Root is not queried.
        const bool hadEntries = key != RootKey && CountEntriesInCategory(*db, kind, key) > 0;
        if (hadEntries && !moveEntriesDown(node))
            return;
        const bool stored = openNewCategoryDialog();
        // The templates of a leaf without entries follow it into its first sub-category.
        if (!hadEntries && stored && HandOver.Picked.CurrentCategory.Code == key + u'a') {
            // Reached only when the new code is the first one possible, such as "aba" under "ab";
            // a later sibling "abb" leaves the templates where they are.
            const QStringList templates = QueryTemplateNames(*db, kind, key);
            if (!templates.isEmpty()) {
                ShowMovedTemplates(templates);
                MoveTemplates(*db, kind, key, HandOver.Picked.CurrentCategory.Code);
            }
        }
        ShowCategoryDetails(tvwKategorie->selectedKey());
        break;
    }
    default:
        break;
    }
}

bool frmPrzegladKategorii::openNewCategoryDialog()
{
    // The dialog hands the stored category back in CurrentCategory (Code, Name).
    HandOver.Picked.CurrentCategory.Code.clear();
    // Acceptance alone is not enough: Code was emptied above, so a filled Code shows that the
    // dialog handed a category back.
    if (ShowModal(FormNames::frmEdycjaKategorii) != QDialog::Accepted || HandOver.Picked.CurrentCategory.Code.isEmpty())
        return false;
    QTreeWidgetItem* parent = tvwKategorie->nodeByKey(HandOver.Picked.CurrentCategory.ParentCode);
    if (!parent)
        return false;
    QTreeWidgetItem* added =
        tvwKategorie->addNode(parent, HandOver.Picked.CurrentCategory.Code, HandOver.Picked.CurrentCategory.Name);
    // Callers read selectedKey() afterwards, so the new node has to be selected before returning.
    tvwKategorie->selectNode(added);
    tvwKategorie->scrollToItem(added);
    return true;
}

bool frmPrzegladKategorii::moveEntriesDown(QTreeWidgetItem* leaf)
{
    const QString question = Text(82) + QStringLiteral(" \n ") + Text(83) + u'\n' + Text(84) + u'\n' + Text(85);
    // Only the answer 2 goes on; any other leaves entries and tree as they were.
    if (MyMsgBox(question, 2, Text(86), 1) != 2)
        return false;
    // Needs an open connection, which CategoryCommand() has established before calling.
    Database& db = *SharedDatabase();
    const int kind = HandOver.Picked.CurrentCategory.Kind;
    const QString code = BrowserTree::key(leaf);
    // The names are read before the move, while the templates are still filed under the leaf's own
    // code.
    const QStringList templates = QueryTemplateNames(db, kind, code);
    if (!MoveEntriesToFirstSubcategory(db, kind, code, Text(89), Text(90)))
        return false;
    // The tree changes only once the move is stored.
    const QString child = code + u'a';
    // A node that already has the child's key is reused, so the tree does not get the same key
    // twice.
    QTreeWidgetItem* node = tvwKategorie->nodeByKey(child);
    if (!node)
        node = tvwKategorie->addNode(leaf, child, Text(89));
    tvwKategorie->selectNode(node);
    tvwKategorie->scrollToItem(node);
    MyMsgBox(Text(87), 1, Text(88), 2);
    ShowMovedTemplates(templates);
    return true;
}

void frmPrzegladKategorii::DeleteSelectedCategory()
{
    QTreeWidgetItem* node = tvwKategorie->selectedNode();
    const QString key = BrowserTree::key(node);
    // Root stands for the whole kind and cannot be deleted. The connection is tried last, only
    // when there is a category to delete.
    if (!node || key == RootKey || !ConnectDatabase())
        return;
    Database& db = *SharedDatabase();
    const int kind = HandOver.Picked.CurrentCategory.Kind;
    const QString name = node->text(0);
    auto refuse = [&name] { MyMsgBox(Text(53) + u' ' + name + u' ' + Text(54) + u'\n' + Text(55), 1, Text(56), 2); };
    // One entry anywhere below the node blocks the deletion, and this is checked before the
    // question so that the user is not asked in vain.
    if (CountEntriesInSubtree(db, kind, key) > 0) {
        refuse();
        return;
    }
    if (MyMsgBox(Text(57) + u' ' + name + u' ' + Text(58), 2, Text(59), 1) != 2)
        return;
    // The parent is kept by key, not by pointer, because the tree is loaded again before the
    // parent is looked up.
    const QString parentKey = node->parent() ? BrowserTree::key(node->parent()) : RootKey;
    switch (DeleteCategorySubtree(db, kind, key)) {
    case CategoryDeletion::Deleted:
        LoadCategoryTree();
        // The deleted category's parent is selected and shown.
        if (QTreeWidgetItem* parent = tvwKategorie->nodeByKey(parentKey)) {
            tvwKategorie->selectNode(parent);
            ShowCategoryDetails(parentKey);
        }
        txtKlucz->clear();
        break;
    // The deletion can still report a reference although the count above was zero; the user then
    // gets the same refusal and the tree is not reloaded.
    case CategoryDeletion::Referenced:
        refuse();
        break;
    case CategoryDeletion::Failed:
        SayNotDeleted();
        break;
    }
}

}  // namespace brivna
