// The account browser: its controls and captions, the tree, new, edit and
// delete, and the pick.
#include "accounts/frmPrzegladKont.h"

#include "core/data/CoreQueries.h"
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
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

namespace brivna {

namespace {

// What sets the account browser apart from the shared BrowserFrame it is built on: its sizes, its
// text keys and how its tree is counted.
BrowserFrame::Settings AccountBrowserSettings()
{
    BrowserFrame::Settings s;
    s.openBrowser = OpenBrowsers::Accounts;
    s.detailsShift = 4250;
    s.narrowWidth = 3500;
    s.wideWidth = 12000;
    s.clientHeight = 7080;
    // These are keys of texts, not the texts themselves.
    s.detailsShownKey = "frmPrzegladKont69";
    s.detailsHiddenKey = "frmPrzegladKont70";
    s.chooseKey = "frmPrzegladKont78";
    s.editKey = "frmPrzegladKont79";
    s.transferEditorIsEditor = true;
    // Counted from 1: Root is 1 and the kinds are 2 to 7. If LoadAccountTree puts more or fewer
    // nodes before the accounts, this number must follow.
    s.firstSearchItem = 8;  // the first account node, after Root and the six kinds
    return s;
}

// The account id after the "q" of an account node's key; 0 for any other node.
qint64 AccountIdOfNode(const QTreeWidgetItem* node)
{
    // The key "q42" gives 42. A rest that is not a number also gives 0, so callers need to test
    // only for 0.
    const QString key = BrowserTree::key(node);
    return key.startsWith(u'q') ? key.mid(1).toLongLong() : 0;
}

// The kind of an account node: the digit of its parent's key.
int KindOfAccountNode(const QTreeWidgetItem* node)
{
    // The parent "r3" gives 3. Only the last character is read, so this holds as long as kinds
    // have a single digit. A node without a parent gives 0.
    return node && node->parent() ? BrowserTree::key(node->parent()).right(1).toInt() : 0;
}

// In the order of the kinds, so the text of a kind stands at kind - 1.
const char* const KindNodeKeys[] = {"frmPrzegladKont81", "frmPrzegladKont82", "frmPrzegladKont83",
                                    "frmPrzegladKont84", "frmPrzegladKont85", "frmPrzegladKont86"};

}  // namespace

frmPrzegladKont::frmPrzegladKont(QWidget* parent) :
    BrowserFrame(FormNames::frmPrzegladKont, AccountBrowserSettings(), parent)
{
    // The tree has to exist before PlaceTreeFrame can put it into the frame that the base class
    // has built.
    tvwKonta = new BrowserTree(this);
    tvwKonta->setObjectName(QStringLiteral("tvwKonta"));
    PlaceTreeFrame(tvwKonta);

    createFigureControls();

    cmdPrzegladWewnetrznych = NewTreeCommand(QStringLiteral("cmdPrzegladWewnetrznych"), 7800, 3720);
    cmdPrzeglad = NewTreeCommand(QStringLiteral("cmdPrzeglad"), 3480, 4920);
    cmdRaportDetaliczny = NewTreeCommand(QStringLiteral("cmdRaportDetaliczny"), 7800, 4920);
    cmdWCzasie = NewTreeCommand(QStringLiteral("cmdWCzasie"), 3480, 6120);
    cmdRaportZbiorczy = NewTreeCommand(QStringLiteral("cmdRaportZbiorczy"), 7800, 6120);
    struct Description {
        int index, left, top, height;
    };
    // Each description stands 1800 to the right of its button and level with it: number 4 at 5280
    // belongs to cmdPrzeglad at 3480, and number 0 at 9600 to cmdRaportDetaliczny at 7800. Number
    // 1 is not made in this loop, though it gets a caption with the others.
    for (const Description& d :
         {Description{4, 5280, 4920, 975}, Description{0, 9600, 4920, 975}, Description{2, 5280, 6120, 855},
          Description{3, 9600, 6120, 855}, Description{5, 9600, 3720, 975}})
        Label2[std::size_t(d.index)] = NewCommandDescription(d.index, d.left, d.top, d.height);

    // These are the base class's own menu entries under names of this window, not new ones.
    // PrepareContextMenu changes their texts and visibility through these pointers.
    mnuNoweKonto = mnuNiewidItems[0];
    mnuEdytujKonto = mnuNiewidItems[1];
    mnuSkasujKonto = mnuNiewidItems[2];
    mnuNoweKonto->setObjectName(QStringLiteral("mnuNoweKonto"));
    mnuEdytujKonto->setObjectName(QStringLiteral("mnuEdytujKonto"));
    mnuSkasujKonto->setObjectName(QStringLiteral("mnuSkasujKonto"));

    connect(cmdPrzeglad, &QPushButton::clicked, this, &frmPrzegladKont::cmdPrzeglad_Click);
    connect(cmdPrzegladWewnetrznych, &QPushButton::clicked, this, &frmPrzegladKont::cmdPrzegladWewnetrznych_Click);
    connect(cmdRaportDetaliczny, &QPushButton::clicked, this, &frmPrzegladKont::cmdRaportDetaliczny_Click);
    connect(cmdRaportZbiorczy, &QPushButton::clicked, this, &frmPrzegladKont::cmdRaportZbiorczy_Click);
    connect(cmdWCzasie, &QPushButton::clicked, this, &frmPrzegladKont::cmdWCzasie_Click);
}

void frmPrzegladKont::SetCaptions()
{
    using T = Caption::Target;
    // A command button appears twice where it has both a face text and a tooltip. The controls are
    // passed as pointers, so all of them must have been made before this runs.
    ApplyCaptions({
        {this, "frmPrzegladKont1", T::Title},
        {Label4[1], "frmPrzegladKont2"},
        {Label4[0], "frmPrzegladKont3"},
        {lblMainLimit, "frmPrzegladKont6"},
        {cmdMenu[7], "frmPrzegladKont4", T::ToolTip},
        {cmdMenu[6], "frmPrzegladKont7", T::ToolTip},
        {cmdMenu[5], "frmPrzegladKont8", T::ToolTip},
        {cmdMenu[4], "frmPrzegladKont9", T::ToolTip},
        {cmdMenu[3], "frmPrzegladKont10", T::ToolTip},
        {cmdMenu[2], "frmPrzegladKont11", T::ToolTip},
        {cmdMenu[1], "frmPrzegladKont12", T::ToolTip},
        {cmdMenu[0], "frmPrzegladKont13", T::ToolTip},
        {cmdRozwin, "frmPrzegladKont5", T::ToolTip},
        {cmdZwin, "frmPrzegladKont14", T::ToolTip},
        {cmdPrzeglad, "frmPrzegladKont15"},
        {cmdPrzeglad, "frmPrzegladKont16", T::ToolTip},
        {cmdRaportZbiorczy, "frmPrzegladKont17"},
        {cmdRaportZbiorczy, "frmPrzegladKont18", T::ToolTip},
        {cmdRaportDetaliczny, "frmPrzegladKont19"},
        {cmdRaportDetaliczny, "frmPrzegladKont20", T::ToolTip},
        {cmdWCzasie, "frmPrzegladKont21"},
        {cmdWCzasie, "frmPrzegladKont22", T::ToolTip},
        {cmdPrzegladWewnetrznych, "frmPrzegladKont37"},
        {cmdPrzegladWewnetrznych, "frmPrzegladKont38", T::ToolTip},
        {frmSzczegoly, "frmPrzegladKont23"},
        {Label8, "frmPrzegladKont24"},
        {Label2[1], "frmPrzegladKont25"},
        {Label1, "frmPrzegladKont26"},
        {Label11, "frmPrzegladKont27"},
        {Label5, "frmPrzegladKont28"},
        {Label14, "frmPrzegladKont29"},
        {Label6, "frmPrzegladKont30"},
        {Label10, "frmPrzegladKont31"},
        {lblKiedy, "frmPrzegladKont32"},
        {cmdAnuluj, "frmPrzegladKont33"},
        {cmdNastepny, "frmPrzegladKont34"},
        {cmdZakres, "frmPrzegladKont39"},
        {cmdFiltr[0], "frmPrzegladKont40"},
        {cmdFiltr[6], "frmPrzegladKont41"},
        {cmdFiltr[4], "frmPrzegladKont42"},
        {cmdFiltr[3], "frmPrzegladKont43"},
        {cmdFiltr[2], "frmPrzegladKont44"},
        {cmdFiltr[1], "frmPrzegladKont45"},
        {cmdFiltr[5], "OgolneRok"},
        {Label2[5], "frmPrzegladKont49"},
        {Label2[4], "frmPrzegladKont50"},
        {Label2[0], "frmPrzegladKont51"},
        {Label2[2], "frmPrzegladKont52"},
        {Label2[3], "frmPrzegladKont53"},
        {Label3, "frmPrzegladKont54"},
        {mnuNoweKonto, "frmPrzegladKont55"},
        {mnuEdytujKonto, "frmPrzegladKont56"},
        {mnuSkasujKonto, "frmPrzegladKont57"},
    });
}

void frmPrzegladKont::DisableListButtons()
{
    // Only these two buttons are switched off; the three others made in the constructor keep their
    // state.
    cmdPrzeglad->setEnabled(false);
    cmdPrzegladWewnetrznych->setEnabled(false);
}

// ---- The tree ---------------------------------------------------------------------

void frmPrzegladKont::LoadAccountTree()
{
    // Must be matched by the UnlockRedraw below. A return added in between would leave the tree
    // locked.
    LockRedraw(tvwKonta);
    {
        // Clearing and selecting would otherwise send signals for a half-built tree. The inner
        // block ends the blocking before the figures are brought up to date.
        const QSignalBlocker quiet(tvwKonta);
        tvwKonta->clearNodes();
        QTreeWidgetItem* root =
            tvwKonta->addNode(nullptr, QStringLiteral("Root"), GetText(QStringLiteral("frmPrzegladKont80")));
        // Root is selected first as the fallback. It stays selected when no account matches
        // CurrentAccount.Id, for example after a new account was added, when the Id is still 0.
        tvwKonta->selectNode(root);
        std::array<QTreeWidgetItem*, 6> kinds{};
        for (int kind = 1; kind <= 6; ++kind) {
            kinds[std::size_t(kind - 1)] = tvwKonta->addNode(root, QStringLiteral("r%1").arg(kind),
                                                             GetText(QString::fromLatin1(KindNodeKeys[kind - 1])));
        }
        root->setExpanded(true);
        // Without a database the tree still shows Root and the six kinds, only without accounts.
        if (ConnectDatabase()) {
            for (const AccountTreeRow& row : QueryAccountTree(*SharedDatabase())) {
                // The check also guards the index into kinds, which has six slots.
                if (row.kind < 1 || row.kind > 6)
                    continue;  // an account of an unknown kind has no place in the tree
                // The letter "q" before the id marks an account node; AccountIdOfNode and
                // ScopeOfKey read the id back from this key.
                QTreeWidgetItem* node = tvwKonta->addNode(kinds[std::size_t(row.kind - 1)],
                                                          QStringLiteral("q%1").arg(row.id), row.name, row.limit);
                if (row.id == HandOver.Picked.CurrentAccount.Id)
                    tvwKonta->selectNode(node);
            }
        }
        // The current account is shown, its kind opened.
        tvwKonta->scrollToItem(tvwKonta->selectedNode());
    }
    UnlockRedraw(tvwKonta);
    // The selection was changed with signals blocked, so no handler has run for it. Applying the
    // current period filter again takes its place.
    cmdFiltr_Click(HandOver.Period.PeriodKind);
}

void frmPrzegladKont::ShowSelectedItem() { ShowAccountNodeTotals(tvwKonta->selectedKey()); }

std::optional<AccountScope> frmPrzegladKont::ScopeOfKey(const QString& key)
{
    // The case of the letter matters: "Root" means all accounts, "r3" kind 3 and "q17" account 17.
    // Ignoring case here would turn every kind into the whole scope. A key with none of these
    // letters gives no scope.
    if (key.startsWith(u'R'))
        return AccountScope::all();
    if (key.startsWith(u'r'))
        return AccountScope::kind(key.mid(1).toInt());
    if (key.startsWith(u'q'))
        return AccountScope::account(key.mid(1).toLongLong());
    return std::nullopt;
}

// ---- New, edit, delete, pick -----------------------------------------------------------

void frmPrzegladKont::EditSelectedAccount()
{
    QTreeWidgetItem* node = tvwKonta->selectedNode();
    const qint64 id = AccountIdOfNode(node);
    // Root and the kinds cannot be edited, so the request ends quietly for them.
    if (id == 0)
        return;
    // The dialog reads these values while it is being made, so they must be set before ShowModal.
    HandOver.Picked.CurrentAccount.Id = id;
    HandOver.Picked.CurrentAccount.Name = node->text(0);
    HandOver.Picked.CurrentAccount.Kind = KindOfAccountNode(node);
    // The tree shows what is stored: it changes only after a save.
    if (ShowModal(FormNames::frmEdycjaKonta) == QDialog::Accepted)
        LoadAccountTree();
}

void frmPrzegladKont::ReturnSelectedAccount()
{
    QTreeWidgetItem* node = tvwKonta->selectedNode();
    if (!node)
        return;
    // An account is handed over and closes the window; any other node falls through to the steps
    // below.
    if (const qint64 id = AccountIdOfNode(node); id != 0) {
        HandOver.Picked.CurrentAccount.Id = id;
        HandOver.Picked.CurrentAccount.Name = node->text(0);
        HandOver.Picked.CurrentAccount.Kind = KindOfAccountNode(node);
        if (ConnectDatabase()) {
            if (const QDate created = QueryAccountCreationDate(*SharedDatabase(), id); created.isValid())
                HandOver.Picked.CurrentAccount.CreationDate = created;
        }
        // The caller may read CurrentAccount as soon as the window closes, so accept comes after
        // its fields are filled.
        accept();
        return;
    }
    // On Root this opens the first kind and the window stays open for a real choice.
    if (node->childCount() > 0) {
        node->child(0)->setExpanded(true);
        return;
    }
    // Reached by a kind that has no accounts, since Root has its six kinds and an account has
    // returned above.
    MyMsgBox(GetText(QStringLiteral("frmPrzegladKont76")), 1, GetText(QStringLiteral("frmPrzegladKont77")), 0);
}

void frmPrzegladKont::RunAccountAction(int action)
{
    // 1 creates, 2 edits and 3 deletes; any other number does nothing.
    switch (action) {
    case 1: {
        QTreeWidgetItem* node = tvwKonta->selectedNode();
        const QString key = BrowserTree::key(node);
        // The new account's kind follows the selection: an account gives the kind it stands under,
        // "r5" gives 5, and Root gives 1. "Root" does not pass the test for a small "r".
        if (key.startsWith(u'q'))
            HandOver.Picked.CurrentAccount.Kind = KindOfAccountNode(node);
        else if (key.startsWith(u'r'))
            HandOver.Picked.CurrentAccount.Kind = key.mid(1).toInt();
        else
            HandOver.Picked.CurrentAccount.Kind = 1;
        // An Id of 0 tells the dialog to create an account. If the Id of an earlier pick were left
        // in place, the dialog would open that account for editing.
        HandOver.Picked.CurrentAccount.Id = 0;
        if (ShowModal(FormNames::frmEdycjaKonta) == QDialog::Accepted)
            LoadAccountTree();
        break;
    }
    case 2:
        EditSelectedAccount();
        break;
    case 3:
        DeleteSelectedAccount();
        break;
    default:
        break;
    }
}

void frmPrzegladKont::DeleteSelectedAccount()
{
    QTreeWidgetItem* node = tvwKonta->selectedNode();
    const qint64 id = AccountIdOfNode(node);
    // The id is tested first, so a click on Root or a kind does not even try to connect.
    if (id == 0 || !ConnectDatabase())
        return;
    Database& db = *SharedDatabase();
    const QString name = node->text(0);
    // Used twice: before the question, and again when the delete itself finds references.
    auto refuse = [&name] {
        MyMsgBox(GetText(QStringLiteral("frmPrzegladKont71")) + u' ' + name + u' '
                     + GetText(QStringLiteral("frmPrzegladKont72")),
                 1, GetText(QStringLiteral("frmPrzegladKont73")), 2);
    };
    // A delete that did not happen is not passed over in silence.
    auto notDeleted = [] {
        MyMsgBox(NotWrittenText(GetText(QStringLiteral("frmPrzegladKont92"))), 1,
                 GetText(QStringLiteral("OgolneBladPlikuDanychTytul")), 2);
    };
    // This count only spares the user a pointless question. The one that decides is made by
    // DeleteUnusedAccount inside its transaction.
    const int references = CountAccountReferences(db, id);
    if (references > 0) {
        refuse();
        return;
    }
    // A negative count means that the references could not be counted, so the account must not be
    // treated as unused.
    if (references < 0) {
        notDeleted();
        return;
    }
    // Any answer other than 2 leaves the account alone.
    if (MyMsgBox(GetText(QStringLiteral("frmPrzegladKont74")) + u' ' + name + QStringLiteral(" ?"), 2,
                 GetText(QStringLiteral("frmPrzegladKont75")), 1)
        != 2)
        return;
    switch (DeleteUnusedAccount(db, id)) {
    case AccountDeletion::Deleted:
        // The tree is rebuilt only after a real delete. If CurrentAccount.Id named the deleted
        // account, no row matches it any more and Root is selected.
        LoadAccountTree();
        txtKlucz->clear();
        break;
    // Possible despite the check above, when a reference was added while the question was open.
    case AccountDeletion::Referenced:
        refuse();
        break;
    case AccountDeletion::Failed:
        notDeleted();
        break;
    }
}

// ---- Context menu --------------------------------------------------------------------

void frmPrzegladKont::PrepareContextMenu(QTreeWidgetItem* node)
{
    const QString key = BrowserTree::key(node);
    // Here the case is folded on purpose, so that "Root" and "r1" to "r6" take the same branch:
    // neither can be edited or deleted.
    if (key.left(1).toUpper() == QStringLiteral("R")) {
        mnuEdytujKonto->setVisible(false);
        mnuSkasujKonto->setVisible(false);
        // The closing bracket is added in the code, so the text before the kind's name has to
        // bring the opening one. Root names no kind and needs neither.
        mnuNoweKonto->setText(key == QStringLiteral("Root")
                                  ? GetText(QStringLiteral("frmPrzegladKont88"))
                                  : GetText(QStringLiteral("frmPrzegladKont87")) + node->text(0) + u')');
        return;
    }
    // The entries are reused each time the menu opens, so they must be shown again in case it was
    // last opened on Root or a kind.
    mnuEdytujKonto->setVisible(true);
    mnuSkasujKonto->setVisible(true);
    // The parent of an account node is its kind, whose caption names the kind in which a new
    // account would be made.
    const QString kindText = node->parent() ? node->parent()->text(0) : QString();
    mnuNoweKonto->setText(GetText(QStringLiteral("frmPrzegladKont89")) + kindText + u')');
    mnuEdytujKonto->setText(GetText(QStringLiteral("frmPrzegladKont90")) + u' ' + node->text(0));
    mnuSkasujKonto->setText(GetText(QStringLiteral("frmPrzegladKont91")) + u' ' + node->text(0));
}

}  // namespace brivna
