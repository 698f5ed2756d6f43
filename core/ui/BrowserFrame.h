#pragma once
// The frame of the browsers: a modal window with its items on the left (a
// tree, or a list), a details panel on the right that the user shows or hides,
// an incremental search with a Next button, seven period buttons and a
// date-range button, expand-all and collapse-all, a toolbar of eight picture
// buttons, a context menu of three commands (new, edit, delete), a Choose
// button and a Close button. The account browser, the category browser and
// the counterparty browser are built on it; the savings window uses its
// search, Next and expand/collapse.
//
// A window opened through the frame either manages its items (BrowserMode
// Manage, opened from the main window: Choose edits) or picks one for an editor
// (BrowserMode Pick: Choose hands the item back in the shared record and closes).
//
// How a window uses it:
//   - derive from BrowserFrame, pass the form name and the Settings;
//   - create the items control: a BrowserTree (UseTree) for a tree, or a list
//     with the search hooks overridden;
//   - place the frame's controls (they exist after the constructor) and its own;
//   - implement the hooks below; the registry's factory calls Form_Load.
//
// Opening (Form_Load), in this order: SetCaptions; TreeReady; when a
// transaction list is open below, DisableListButtons; OpenBrowser; the mode
// and the opening record are kept; the window goes to (ChildWindowLeft,
// ChildWindowTop); the Choose caption; LayoutDetailsPanel; LoadItems (which
// ends by applying PeriodKind through cmdFiltr_Click).
//
// Closing: Close (cmdAnuluj), Esc and the window's close box all restore the
// record kept at opening (RestoreOpeningRecord) and reject the dialog; a pick
// accepts it without restoring. OpenBrowser goes back to None when the window
// is deleted.
//
// The window keeps the BrowserMode it was opened with (OpenedMode): a mode
// that a window opened from it sets for its own pickers does not change what
// Choose does here.

#include "core/state/HandOverCodes.h"
#include "core/ui/FormWindow.h"

#include <QTreeWidget>

#include <array>

class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;
class QToolButton;

namespace brivna {

// A tree that keeps its nodes in the order they were added, the "node
// collection" that the search walks (index 1 is the first node added). Each
// node has a key (unique text) and an optional tag.
class BrowserTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit BrowserTree(QWidget* parent = nullptr);

    // Adds a node as the last child of parent (null: a top-level node).
    QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& key, const QString& text,
                             const QVariant& tag = QVariant());
    // Removes every node.
    void clearNodes();

    int nodeCount() const { return int(nodes_.size()); }
    // The node of a 1-based index in adding order; null outside 1..nodeCount.
    QTreeWidgetItem* node(int index) const;
    QTreeWidgetItem* nodeByKey(const QString& key) const;

    static QString key(const QTreeWidgetItem* node);
    // The node's tag; an invalid QVariant for a node without one.
    static QVariant tag(const QTreeWidgetItem* node);

    // The selected node (null when none) and its key ("" when none).
    QTreeWidgetItem* selectedNode() const;
    QString selectedKey() const;
    // Selects a node without reporting a user's selection.
    void selectNode(QTreeWidgetItem* node);

private:
    std::vector<QTreeWidgetItem*> nodes_;
};

class BrowserFrame : public FormWindow {
    Q_OBJECT
public:
    // What differs between the windows of the frame besides their hooks.
    // Keys are texts-table keys; widths and heights are twips.
    struct Settings {
        OpenBrowsers openBrowser = OpenBrowsers::None;  // OpenBrowser while the window is loaded (None: left alone)
        int detailsShift = 0;                 // the window's Left moves by this when the panel opens or closes
        int narrowWidth = 3500;               // the window's width with the panel hidden
        int wideWidth = 12000;                // ... and shown
        int clientHeight = 7000;              // the height of the window's inner area
        const char* detailsShownKey = "";     // the toggle's caption while the panel is shown: "<<  " + text
        const char* detailsHiddenKey = "";    // ... while hidden: text + " >>"
        const char* chooseKey = "";           // Choose caption with an editor open below the window
        const char* editKey = "";             // ... otherwise
        bool transferEditorIsEditor = false;  // TransferEditorOpen counts as an editor open below
        int firstSearchItem = 1;              // the first item the search looks at, where Next starts over
        bool chooseFocusesItems = true;       // Choose and Next move the focus to the items
    };

    BrowserFrame(const QString& formName, const Settings& settings, QWidget* parent = nullptr);
    ~BrowserFrame() override;

    // The twips between a window's outer width and its inner area.
    static constexpr int BorderTwips = 120;

    // ---- The frame's controls (created by the frame, placed by the window) ----
    QLabel* Label3 = nullptr;                // the search label
    QLineEdit* txtKlucz = nullptr;           // the search box
    QPushButton* cmdNastepny = nullptr;      // Next, shown while the search has a further match
    QPushButton* cmdWybierz = nullptr;       // Choose (pick) or Edit (manage)
    QPushButton* cmdAnuluj = nullptr;        // Close: restores the record kept at opening
    QPushButton* cmdSzczegoly = nullptr;     // shows or hides the details panel
    std::array<QPushButton*, 7> cmdFiltr{};  // the period buttons; the index is the period kind
    QPushButton* cmdZakres = nullptr;        // changes the date range, then applies period 6
    QPushButton* cmdRozwin = nullptr;        // expand all
    QPushButton* cmdZwin = nullptr;          // collapse all
    // The toolbar: 0 new, 1 edit, 2 delete, 3 browse the entries, 4 detailed
    // report, 5 summary report, 6 report over time, 7 help.
    std::array<QToolButton*, 8> cmdMenu{};
    QMenu* mnuNiewid = nullptr;                // the context menu of the items
    std::array<QAction*, 3> mnuNiewidItems{};  // new, edit, delete (RunAction 1, 2, 3)

    // The mode the window was opened with.
    BrowserModes OpenedMode() const { return openedMode_; }
    // False while Collapse all runs: a collapse then refreshes nothing.
    bool TreeReady = false;

    // ---- Handlers ----
    void Form_Load();
    void Form_Activate() override;
    void cmdWybierz_Click();
    // Choose: manage mode EditSelected, pick mode ReturnSelected, other modes nothing.
    void Choose();
    void cmdAnuluj_Click();
    void cmdSzczegoly_Click();
    void cmdFiltr_Click(PeriodKinds kind);
    void cmdZakres_Click();
    void txtKlucz_Change();
    // A key pressed in the search box (a Qt key); true when it was handled.
    bool txtKlucz_KeyDown(int key);
    void cmdNastepny_Click();
    void cmdRozwin_Click();
    void cmdZwin_Click();
    void cmdMenu_Click(int index);
    // The context menu's entry at a place (0 first): the frame's three run
    // RunAction 1, 2, 3; a window that adds entries maps the places itself.
    virtual void mnuNiewid_Click(int index);
    // The tree's events (windows with a tree).
    void Tree_NodeClick(QTreeWidgetItem* node);
    void Tree_DblClick();
    // A key pressed in the tree (a Qt key): Delete deletes, Enter chooses; true when handled.
    bool Tree_KeyDown(int key);
    void Tree_Collapse(QTreeWidgetItem* node);
    // A mouse button pressed at a point of the tree's viewport: selects the
    // node there and, for the right button, runs the context menu.
    void Tree_MouseDown(Qt::MouseButton button, const QPoint& at);

    // Puts the window's top-left corner at the given twips, kept on the screen.
    void PlaceAt(int leftTwips, int topTwips);

    void reject() override;

protected:
    // ---- Hooks (the account browser's names in brackets) ----
    // Step 1 of the opening: the window's captions and tool tips.
    virtual void SetCaptions() = 0;
    // Rebuilds the items, selects the current record's item and ends with
    // cmdFiltr_Click(PeriodKind) (LoadAccountTree).
    virtual void LoadItems() = 0;
    // Shows the figures of the selected item and writes it into the shared
    // record (ShowAccountNodeTotals of the selected node).
    virtual void ShowSelectedItem() = 0;
    // Manage-mode Choose: opens the item's dialog (EditSelectedAccount).
    virtual void EditSelected() = 0;
    // Pick-mode Choose: hands the item back and accepts the window (ReturnSelectedAccount).
    virtual void ReturnSelected() = 0;
    // The Delete key and the delete command (DeleteSelectedAccount).
    virtual void DeleteSelected() = 0;
    // The toolbar's and the context menu's commands: 1 new, 2 edit, 3 delete (RunAccountAction).
    virtual void RunAction(int action) = 0;
    // The shared record is kept at opening and put back by Close (SavedAccount).
    virtual void KeepOpeningRecord() = 0;
    virtual void RestoreOpeningRecord() = 0;
    // Called at opening while a transaction list is open below the window.
    virtual void DisableListButtons() {}
    // Width and toggle caption for DetailsPanelOpen; with the panel shown and
    // an item selected, ShowSelectedItem (LayoutAccountDetailsPanel).
    virtual void LayoutDetailsPanel();
    // Sets the context menu's captions for the node under the pointer.
    virtual void PrepareContextMenu(QTreeWidgetItem* node) { Q_UNUSED(node) }
    // Toolbar buttons 3 to 6 (the account browser's list and report commands).
    virtual void BrowseEntries() {}
    virtual void DetailedReport() {}
    virtual void SummaryReport() {}
    virtual void ReportOverTime() {}
    // The search walks items 1..SearchItemCount by their text; a hit is
    // selected through SelectSearchHit. The defaults walk the tree's nodes.
    virtual int SearchItemCount() const;
    virtual QString SearchItemText(int index) const;
    virtual void SelectSearchHit(int index);

    // The tree the frame drives (its events, the search, expand and collapse).
    void UseTree(BrowserTree* tree);
    // Uses the tree and places it with the frame's controls as the tree
    // browsers (accounts, categories) have them: the toolbar, expand and
    // collapse, the search with Next and Choose, the tree, Close and the
    // details button, the period buttons at the right of the details panel.
    void PlaceTreeFrame(BrowserTree* tree);
    // The tree browsers' commands below the details: a button of theirs at
    // its place (twips), and the description beside one (Label2_<index>,
    // word-wrapped, its top at the button's).
    QPushButton* NewTreeCommand(const QString& name, int left, int top);
    QLabel* NewCommandDescription(int index, int left, int top, int height);
    BrowserTree* tree() const { return tree_; }
    const Settings& settings() const { return settings_; }
    // Resizes the window to a width in twips, its height staying, and keeps it on the screen.
    void SetWindowWidth(int widthTwips);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool searchMatches(int index, const QString& upperText) const;
    void keepOnScreen();

    Settings settings_;
    BrowserTree* tree_ = nullptr;
    BrowserModes openedMode_{};  // none until the window is loaded
    bool loaded_ = false;
};

}  // namespace brivna
