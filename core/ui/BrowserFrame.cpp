/*
 * Builds the browser window's controls and turns user actions into calls of the hooks that a
 * concrete window implements. Events arrive by signals or through eventFilter, usually change the
 * selection, and end in ShowSelectedItem or in a command hook such as EditSelected or RunAction.
 * Selections made in code block the tree's signals, so the method making one refreshes the figures
 * itself where they should follow. The period, the details panel's state and the place of the next
 * search hit live in the shared HandOver and Flags, not in the window. A window with a tree calls
 * UseTree before Form_Load.
 */
#include "core/ui/BrowserFrame.h"

#include "core/data/Texts.h"
#include "core/state/SharedState.h"
#include "core/ui/Colouring.h"
#include "core/ui/Controls.h"
#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "core/ui/HelpKey.h"
#include "core/ui/PeriodButtons.h"
#include "core/ui/RedrawLock.h"
#include "core/ui/ToolbarIcons.h"
#include "core/ui/Twips.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>

namespace brivna {

// ---- BrowserTree ------------------------------------------------------------------

namespace {

// Key and tag sit in user roles, which Qt leaves to the application, so they never mix with the
// node's text or icon.
constexpr int KeyRole = Qt::UserRole;
constexpr int TagRole = Qt::UserRole + 1;

}  // namespace

BrowserTree::BrowserTree(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

// Numbers follow the order of adding, not the order on the screen: after top-level A and B, a
// child added under A is number 3 although it is shown second.
QTreeWidgetItem* BrowserTree::addNode(QTreeWidgetItem* parent, const QString& key, const QString& text,
                                      const QVariant& tag)
{
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    node->setText(0, text);
    node->setData(0, KeyRole, key);
    // Without a tag the role stays unset, which is why tag() returns an invalid QVariant for such
    // a node.
    if (tag.isValid())
        node->setData(0, TagRole, tag);
    nodes_.push_back(node);
    return node;
}

// Nodes have to be removed through this method. A plain clear() would delete the items and leave
// their pointers in nodes_, where the search and the expand and collapse commands would use them.
void BrowserTree::clearNodes()
{
    nodes_.clear();
    // Clearing can change the current item; with the signals blocked, Tree_NodeClick is not run
    // while the items are being destroyed.
    const QSignalBlocker quiet(this);
    clear();
}

QTreeWidgetItem* BrowserTree::node(int index) const
{
    // The index counts from 1 and the vector from 0. Index 0, the search's value for no hit, gives
    // null like any other number out of range.
    return index >= 1 && index <= nodeCount() ? nodes_[std::size_t(index - 1)] : nullptr;
}

QTreeWidgetItem* BrowserTree::nodeByKey(const QString& key) const
{
    // A linear walk in adding order, so of two nodes with the same key the one added first is
    // found.
    for (QTreeWidgetItem* node : nodes_) {
        if (BrowserTree::key(node) == key)
            return node;
    }
    return nullptr;
}

QString BrowserTree::key(const QTreeWidgetItem* node) { return node ? node->data(0, KeyRole).toString() : QString(); }

QVariant BrowserTree::tag(const QTreeWidgetItem* node) { return node ? node->data(0, TagRole) : QVariant(); }

QTreeWidgetItem* BrowserTree::selectedNode() const { return currentItem(); }

QString BrowserTree::selectedKey() const { return key(currentItem()); }

// Because the signals are blocked, currentItemChanged does not reach Tree_NodeClick and the
// figures stay as they are; a caller that wants them refreshed calls ShowSelectedItem afterwards.
// Null leaves the tree without a current item.
void BrowserTree::selectNode(QTreeWidgetItem* node)
{
    const QSignalBlocker quiet(this);
    setCurrentItem(node);
    if (node)
        node->setSelected(true);
}

// ---- BrowserFrame -----------------------------------------------------------------

BrowserFrame::BrowserFrame(const QString& formName, const Settings& settings, QWidget* parent) :
    FormWindow(formName, parent), settings_(settings)
{
    QFont windowFont(QStringLiteral("Liberation Sans"));
    windowFont.setPixelSize(11);
    setFont(windowFont);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    txtKlucz = new QLineEdit(this);
    txtKlucz->setObjectName(QStringLiteral("txtKlucz"));
    // Lets eventFilter see Enter in the search box before the box does.
    txtKlucz->installEventFilter(this);
    cmdNastepny = NewButton(this, QStringLiteral("cmdNastepny"));
    cmdNastepny->hide();
    cmdWybierz = NewButton(this, QStringLiteral("cmdWybierz"));
    cmdAnuluj = NewButton(this, QStringLiteral("cmdAnuluj"));
    cmdSzczegoly = NewButton(this, QStringLiteral("cmdSzczegoly"));
    for (int i = 0; i < int(cmdFiltr.size()); ++i)
        cmdFiltr[std::size_t(i)] = NewButton(this, Indexed("cmdFiltr", i));
    cmdZakres = NewButton(this, QStringLiteral("cmdZakres"));
    cmdRozwin = NewButton(this, QStringLiteral("cmdRozwin"), QStringLiteral("+"));
    cmdZwin = NewButton(this, QStringLiteral("cmdZwin"), QStringLiteral("-"));

    // The order is that of the cases in cmdMenu_Click: picture i goes on button i, and button i
    // runs case i. A button moved here has to be moved there and in PlaceTreeFrame's toolbarLefts
    // as well.
    const ToolbarPicture pictures[] = {ToolbarPicture::New,
                                       ToolbarPicture::Edit,
                                       ToolbarPicture::Delete,
                                       ToolbarPicture::Entries,
                                       ToolbarPicture::DetailedReport,
                                       ToolbarPicture::SummaryReport,
                                       ToolbarPicture::OverTime,
                                       ToolbarPicture::Help};
    for (int i = 0; i < int(cmdMenu.size()); ++i) {
        auto* button = new QToolButton(this);
        button->setObjectName(Indexed("cmdMenu", i));
        button->setIcon(ToolbarIcon(pictures[i]));
        button->setIconSize(QSize(18, 18));
        button->setAutoRaise(false);
        SetTag(button, QStringLiteral("e"));  // the profile leaves the toolbar as designed
        cmdMenu[std::size_t(i)] = button;
        // The lambda copies i, so each button keeps its own number after the loop has ended.
        connect(button, &QToolButton::clicked, this, [this, i] { cmdMenu_Click(i); });
    }

    // The entries start without text; their order is what counts, since mnuNiewid_Click makes
    // RunAction 1, 2 and 3 from the places 0, 1 and 2.
    mnuNiewid = new QMenu(this);
    mnuNiewid->setObjectName(QStringLiteral("mnuNiewid"));
    for (QAction*& item : mnuNiewidItems)
        item = mnuNiewid->addAction(QString());

    connect(txtKlucz, &QLineEdit::textChanged, this, &BrowserFrame::txtKlucz_Change);
    connect(cmdNastepny, &QPushButton::clicked, this, &BrowserFrame::cmdNastepny_Click);
    connect(cmdWybierz, &QPushButton::clicked, this, &BrowserFrame::cmdWybierz_Click);
    connect(cmdAnuluj, &QPushButton::clicked, this, &BrowserFrame::cmdAnuluj_Click);
    connect(cmdSzczegoly, &QPushButton::clicked, this, &BrowserFrame::cmdSzczegoly_Click);
    for (int i = 0; i < int(cmdFiltr.size()); ++i)
        connect(cmdFiltr[std::size_t(i)], &QPushButton::clicked, this, [this, i] { cmdFiltr_Click(PeriodKinds(i)); });
    connect(cmdZakres, &QPushButton::clicked, this, &BrowserFrame::cmdZakres_Click);
    connect(cmdRozwin, &QPushButton::clicked, this, &BrowserFrame::cmdRozwin_Click);
    connect(cmdZwin, &QPushButton::clicked, this, &BrowserFrame::cmdZwin_Click);

    SetWindowWidth(settings_.narrowWidth);
}

// The flag is reset only by a window that set it: loaded_ tells that Form_Load ran, and a window
// whose setting is None never wrote the flag, so it leaves another window's value alone.
BrowserFrame::~BrowserFrame()
{
    if (loaded_ && settings_.openBrowser != OpenBrowsers::None)
        Flags.OpenBrowser = OpenBrowsers::None;
}

// Keys arrive at the tree itself, mouse events at its viewport, so the filter is installed on
// both. Call this once for a tree, as every call connects the signals again.
void BrowserFrame::UseTree(BrowserTree* tree)
{
    tree_ = tree;
    tree_->installEventFilter(this);
    tree_->viewport()->installEventFilter(this);
    connect(tree_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { Tree_NodeClick(current); });
    connect(tree_, &QTreeWidget::itemCollapsed, this, &BrowserFrame::Tree_Collapse);
}

QPushButton* BrowserFrame::NewTreeCommand(const QString& name, int left, int top)
{
    QPushButton* button = NewCommand(this, name);
    Place(button, left, top, 1695, 495);
    return button;
}

QLabel* BrowserFrame::NewCommandDescription(int index, int left, int top, int height)
{
    QLabel* label = NewLabel(this, Indexed("Label2", index), Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    // The text is indented by 60 twips and narrowed by the same amount, so the right edge stays at
    // left + 2175: with left 9000 it runs from 9060 to 11175.
    Place(label, left + 60, top, 2175 - 60, height);
    return label;
}

void BrowserFrame::PlaceTreeFrame(BrowserTree* tree)
{
    static const int toolbarLefts[] = {120, 465, 795, 1320, 1665, 2010, 2520, 3000};
    for (std::size_t i = 0; i < cmdMenu.size(); ++i)
        Place(cmdMenu[i], toolbarLefts[i], 120, 350, 350);
    Place(cmdZwin, 720, 1110, 255, 255);
    Place(cmdRozwin, 960, 1110, 255, 255);
    Place(Label3, 50, 1170, 660, 255);
    Place(txtKlucz, 45, 1440, 1215, 285);
    Place(cmdNastepny, 1440, 1350, 930, 375);
    Place(cmdWybierz, 2370, 1350, 930, 375);
    Place(tree, 45, 1800, 3255, 4695);
    UseTree(tree);
    Place(cmdAnuluj, 45, 6580, 1335, 375);
    Place(cmdSzczegoly, 1605, 6580, 1695, 375);
    // The buttons stand edge to edge: the first is 375 high, so 720 + 375 gives 1095, and the
    // others are 255 high, so the last ends at 2370 + 255 = 2625, where cmdZakres begins. At 10850
    // twips the column lies outside the default narrow width and appears only with the details
    // panel.
    static const int filterTops[] = {720, 1095, 1350, 1605, 1860, 2115, 2370};
    for (std::size_t i = 0; i < cmdFiltr.size(); ++i)
        Place(cmdFiltr[i], 10850, filterTops[i], 975, i == 0 ? 375 : 255);
    Place(cmdZakres, 10850, 2625, 975, 480);
}

void BrowserFrame::SetWindowWidth(int widthTwips)
{
    // The width given is the outer one: 3500 twips leave 3380 for the inner area. The size is
    // fixed, so the user cannot drag the window to another one, and a wider window may reach past
    // the screen's edge, hence the check that follows.
    setFixedSize(Pixels(widthTwips - BorderTwips), Pixels(settings_.clientHeight));
    keepOnScreen();
}

// ---- Opening ------------------------------------------------------------------------

void BrowserFrame::Form_Load()
{
    SetCaptions();
    TreeReady = true;
    if (Flags.TransactionListOpen)
        DisableListButtons();
    loaded_ = true;
    if (settings_.openBrowser != OpenBrowsers::None)
        Flags.OpenBrowser = settings_.openBrowser;
    openedMode_ = HandOver.Browser.BrowserMode;
    // Has to come before LoadItems, which selects an item and thereby writes the shared record;
    // kept later, the record would no longer be the one Close must put back.
    KeepOpeningRecord();
    PlaceAt(HandOver.Browser.ChildWindowLeft, HandOver.Browser.ChildWindowTop);
    // The caption follows the editors that are open, while the button's action follows
    // openedMode_; the two are decided separately.
    const bool editorBelow = Flags.EditorOpen || (settings_.transferEditorIsEditor && Flags.TransferEditorOpen);
    cmdWybierz->setText(GetText(QString::fromLatin1(editorBelow ? settings_.chooseKey : settings_.editKey)));
    LayoutDetailsPanel();
    LoadItems();
}

void BrowserFrame::Form_Activate()
{
    FormWindow::Form_Activate();
    txtKlucz->setFocus();
}

void BrowserFrame::PlaceAt(int leftTwips, int topTwips)
{
    move(Pixels(leftTwips), Pixels(topTwips));
    keepOnScreen();
}

// The whole window stays on its screen, as far as the screen is large enough.
void BrowserFrame::keepOnScreen()
{
    const QScreen* where = screen();
    if (!where)
        return;
    const QRect available = where->availableGeometry();
    const QRect frame = frameGeometry();
    // right() is the last pixel inside, hence the + 1. On a screen from 0 to 1919 a window 800
    // wide at 1500 moves to 1920 - 800 = 1120. One 2000 wide would get -80, and the outer max
    // turns that into 0, so a window that is too large keeps its left edge visible.
    const int x = std::max(available.left(), std::min(frame.left(), available.right() + 1 - frame.width()));
    const int y = std::max(available.top(), std::min(frame.top(), available.bottom() + 1 - frame.height()));
    if (x != frame.left() || y != frame.top())
        move(x, y);
}

// ---- Choose and Close ------------------------------------------------------------------

void BrowserFrame::cmdWybierz_Click()
{
    if (tree_ && settings_.chooseFocusesItems)
        tree_->setFocus();
    Choose();
}

void BrowserFrame::Choose()
{
    if (openedMode_ == BrowserModes::Manage)
        EditSelected();
    else if (openedMode_ == BrowserModes::Pick)
        ReturnSelected();
}

void BrowserFrame::cmdAnuluj_Click() { reject(); }

void BrowserFrame::reject()
{
    // The record is put back before the base class ends the dialog, so the code that opened the
    // window finds the old record when it goes on.
    RestoreOpeningRecord();
    FormWindow::reject();
}

// ---- Details panel and period ------------------------------------------------------------

void BrowserFrame::cmdSzczegoly_Click()
{
    // Opening the panel moves the window left to make room, and closing moves it back: with a
    // shift of 3000 twips, a window at 5000 goes to 2000 and returns to 5000. The move to the left
    // stops at 0.
    int left = Twips(frameGeometry().left());
    if (HandOver.Browser.DetailsPanelOpen != 1) {
        HandOver.Browser.DetailsPanelOpen = 1;
        left = std::max(0, left - settings_.detailsShift);
    } else {
        HandOver.Browser.DetailsPanelOpen = 0;
        left += settings_.detailsShift;
    }
    move(Pixels(left), frameGeometry().top());
    // The layout comes after the move because it resizes the window and then checks that it fits
    // the screen; a move made later would go unchecked.
    LayoutDetailsPanel();
}

void BrowserFrame::LayoutDetailsPanel()
{
    if (HandOver.Browser.DetailsPanelOpen != 1) {
        cmdSzczegoly->setText(GetText(QString::fromLatin1(settings_.detailsHiddenKey)) + QStringLiteral(" >>"));
        SetWindowWidth(settings_.narrowWidth);
        return;
    }
    cmdSzczegoly->setText(QStringLiteral("<<  ") + GetText(QString::fromLatin1(settings_.detailsShownKey)));
    SetWindowWidth(settings_.wideWidth);
    // During opening a tree has no selection yet, so the figures wait for LoadItems. A window
    // without a tree gets the call in any case, even before its items are loaded, and its
    // ShowSelectedItem has to cope with that.
    if (!tree_ || tree_->selectedNode())
        ShowSelectedItem();
}

void BrowserFrame::cmdFiltr_Click(PeriodKinds kind)
{
    // Stored before the refresh below, so that ShowSelectedItem finds the new period in the shared
    // state.
    HandOver.Period.PeriodKind = kind;
    for (int i = 0; i < int(cmdFiltr.size()); ++i) {
        QFont font = cmdFiltr[std::size_t(i)]->font();
        font.setBold(PeriodKinds(i) == kind);
        cmdFiltr[std::size_t(i)]->setFont(font);
        ShowPeriodCaption(cmdFiltr[std::size_t(i)], PeriodKinds(i));
    }
    ShowSelectedItem();
}

void BrowserFrame::cmdZakres_Click()
{
    // However the dialog ends, the range as it then stands is applied.
    ShowModal(FormNames::frmZakresDat);
    cmdFiltr_Click(PeriodKinds::Range);
}

// ---- Search -----------------------------------------------------------------------------

int BrowserFrame::SearchItemCount() const { return tree_ ? tree_->nodeCount() : 0; }

QString BrowserFrame::SearchItemText(int index) const
{
    const QTreeWidgetItem* node = tree_ ? tree_->node(index) : nullptr;
    return node ? node->text(0) : QString();
}

void BrowserFrame::SelectSearchHit(int index)
{
    if (!tree_)
        return;
    QTreeWidgetItem* node = tree_->node(index);
    // selectNode reports nothing, so the figures need the explicit call below.
    tree_->selectNode(node);
    tree_->scrollToItem(node);
    ShowSelectedItem();
}

// The item's text contains the whole search text, letter case ignored and
// blanks kept.
bool BrowserFrame::searchMatches(int index, const QString& upperText) const
{
    // Only the item's text is converted here; upperText has to arrive in capitals. A search for
    // "car" comes in as "CAR" and is found in "New car loan".
    return SearchItemText(index).toUpper().contains(upperText);
}

void BrowserFrame::txtKlucz_Change()
{
    const QString text = txtKlucz->text();
    // Trimming only decides whether there is anything to search for; the search itself uses the
    // text with its blanks. An empty box hides Next and leaves the selection where it was.
    if (text.trimmed().isEmpty()) {
        cmdNastepny->hide();
        return;
    }
    const QString wanted = text.toUpper();
    const int count = SearchItemCount();
    int hit = 0;
    // With five items, the search starting at 1 and matches at 2 and 4, this stops at 2.
    // SearchNextIndex becomes 3, and the second loop finds item 4, so Next is shown; without item
    // 4 it would be hidden.
    for (int i = settings_.firstSearchItem; i <= count && hit == 0; ++i) {
        if (searchMatches(i, wanted))
            hit = i;
    }
    if (hit == 0) {
        cmdNastepny->hide();
        return;
    }
    SelectSearchHit(hit);
    Flags.SearchNextIndex = hit + 1;
    // Next is offered exactly while a further item matches.
    bool further = false;
    for (int i = int(Flags.SearchNextIndex); i <= count && !further; ++i)
        further = searchMatches(i, wanted);
    cmdNastepny->setVisible(further);
}

bool BrowserFrame::txtKlucz_KeyDown(int key)
{
    // With an empty box Enter is not taken and goes on to the box's usual handling.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !txtKlucz->text().isEmpty()) {
        cmdWybierz_Click();
        return true;
    }
    return false;
}

void BrowserFrame::cmdNastepny_Click()
{
    if (tree_ && settings_.chooseFocusesItems)
        tree_->setFocus();
    const QString wanted = txtKlucz->text().toUpper();
    const int count = SearchItemCount();
    // After a hit on the last item the index is count + 1, so this press starts over at once.
    if (Flags.SearchNextIndex > count)
        Flags.SearchNextIndex = settings_.firstSearchItem;
    // The loop runs on i, so resetting SearchNextIndex at a miss does not disturb the pass, and a
    // later hit overwrites it. With matches at 2 and 4 of five items and the index at 3, one press
    // selects 4 and sets 5. The next press finds nothing at 5 and only resets the index to 1, and
    // the one after that selects 2.
    for (int i = int(Flags.SearchNextIndex); i <= count; ++i) {
        if (searchMatches(i, wanted)) {
            SelectSearchHit(i);
            Flags.SearchNextIndex = i + 1;
            return;
        }
        // A pass that ends without a match starts the next press over at the first item.
        Flags.SearchNextIndex = settings_.firstSearchItem;
    }
}

// ---- Expand and collapse ------------------------------------------------------------------

void BrowserFrame::cmdRozwin_Click()
{
    if (!tree_)
        return;
    // Clearing the box runs txtKlucz_Change, which hides Next and leaves the selection alone.
    txtKlucz->clear();
    tree_->setFocus();
    LockRedraw(tree_);
    tree_->expandAll();
    UnlockRedraw(tree_);
    // Root is selected; the figures keep showing the node selected before.
    QTreeWidgetItem* root = tree_->node(1);
    tree_->selectNode(root);
    if (root)
        tree_->scrollToItem(root);
}

void BrowserFrame::cmdZwin_Click()
{
    if (!tree_)
        return;
    // Each node closed below runs Tree_Collapse, which would refresh the figures every time. The
    // flag holds that back until the single refresh at the end; it has to be true again
    // afterwards, or later collapses by the user would refresh nothing.
    TreeReady = false;
    txtKlucz->clear();
    tree_->setFocus();
    LockRedraw(tree_);
    for (int i = 1; i <= tree_->nodeCount(); ++i) {
        QTreeWidgetItem* node = tree_->node(i);
        const QString key = BrowserTree::key(node);
        // The root stays open so that its direct children remain visible; nodes without a key are
        // left as they are too.
        if (!key.isEmpty() && key != QStringLiteral("Root"))
            node->setExpanded(false);
    }
    UnlockRedraw(tree_);
    TreeReady = true;
    ShowSelectedItem();
}

void BrowserFrame::Tree_Collapse(QTreeWidgetItem* node)
{
    // A node selected inside the collapsed one hands the selection to it.
    for (QTreeWidgetItem* inside = tree_ ? tree_->selectedNode() : nullptr; inside; inside = inside->parent()) {
        // The walk goes up from the selected node. With C selected in A > B > C and A being
        // collapsed, C's parent is B, then B's parent is A, so A is selected. If the collapsed
        // node is itself selected, or the selection lies elsewhere, nothing matches and the
        // selection stays.
        if (inside->parent() == node) {
            tree_->selectNode(node);
            break;
        }
    }
    if (TreeReady)
        ShowSelectedItem();
}

// ---- Tree events ----------------------------------------------------------------------------

void BrowserFrame::Tree_NodeClick(QTreeWidgetItem* node)
{
    // The signal behind this also comes from the arrow keys, and with null when no node is current
    // any more; then there is nothing to show.
    if (node)
        ShowSelectedItem();
}

// Goes straight to Choose, without the focus step of cmdWybierz_Click.
void BrowserFrame::Tree_DblClick() { Choose(); }

bool BrowserFrame::Tree_KeyDown(int key)
{
    if (key == Qt::Key_Delete) {
        DeleteSelected();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        cmdWybierz_Click();
        return true;
    }
    return false;
}

void BrowserFrame::Tree_MouseDown(Qt::MouseButton button, const QPoint& at)
{
    QTreeWidgetItem* node = tree_ ? tree_->itemAt(at) : nullptr;
    // A press on the empty area below the nodes changes no selection and opens no menu.
    if (!node)
        return;
    // This runs before the tree handles the press itself. The node is then already current, so the
    // tree's own handling reports no change and the figures are not worked out a second time.
    tree_->selectNode(node);
    ShowSelectedItem();
    PrepareContextMenu(node);
    if (button != Qt::RightButton)
        return;
    // The entry runs by its place in the menu, so a window may add entries of its own.
    if (QAction* chosen = ExecPopupMenu(mnuNiewid, tree_->viewport()->mapToGlobal(at)))
        mnuNiewid_Click(int(mnuNiewid->actions().indexOf(chosen)));
}

void BrowserFrame::mnuNiewid_Click(int index) { RunAction(index + 1); }

void BrowserFrame::cmdMenu_Click(int index)
{
    // The first three buttons share RunAction with the context menu, so a command does the same
    // from either place: button 2 and menu place 2 both become action 3, delete.
    switch (index) {
    case 0:
    case 1:
    case 2:
        RunAction(index + 1);
        break;
    case 3:
        BrowseEntries();
        break;
    case 4:
        DetailedReport();
        break;
    case 5:
        SummaryReport();
        break;
    case 6:
        ReportOverTime();
        break;
    case 7:
        SendHelpKey(this);
        break;
    default:
        break;
    }
}

// Returning true keeps an event from the watched control; whatever is not taken here goes on to
// the base class and then to the control.
bool BrowserFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == txtKlucz && txtKlucz_KeyDown(key))
            return true;
        if (tree_ && watched == tree_ && Tree_KeyDown(key))
            return true;
    } else if (tree_ && watched == tree_->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // The position is relative to the viewport, which is what itemAt and mapToGlobal in
            // Tree_MouseDown expect.
            Tree_MouseDown(mouse->button(), mouse->position().toPoint());
            // The context menu's command may have rebuilt the tree: the press is used up.
            if (mouse->button() == Qt::RightButton)
                return true;
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            // The tree's own handling (opening or closing the node) goes first.
            QTimer::singleShot(0, this, &BrowserFrame::Tree_DblClick);
        }
    }
    return FormWindow::eventFilter(watched, event);
}

}  // namespace brivna
