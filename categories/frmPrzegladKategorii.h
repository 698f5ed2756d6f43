#pragma once
// The category browser: the category tree of one kind (CurrentCategory.Kind:
// 1 income, 2 expense) on the browser frame. Opened from the main window it
// manages the categories (new beside, new sub-category, edit, delete a
// subtree, the monthly limit) and shows the figures of the selected node;
// opened from an editor it is the category picker: only a leaf can be picked,
// and it is handed back in CurrentCategory (Code, Name, ParentCode).
//
// Tree keys: "Root" (the whole kind) and the category codes, one character
// per level; each node is the last child of the node of its parent code.
//
// The handlers are split over three files:
//   frmPrzegladKategorii.cpp           controls, captions, the tree, edit and pick,
//                                      the context menu, the drill-down and the openers
//   frmPrzegladKategorii_Details.cpp   the limit summary and the details panel
//   frmPrzegladKategorii_Commands.cpp  new, edit, delete, the first sub-category move

#include "core/state/SharedState.h"
#include "core/ui/BrowserFrame.h"

#include <array>

class QChartView;
class QFrame;
class QGroupBox;
class QTreeWidget;

namespace brivna {

class frmPrzegladKategorii : public BrowserFrame {
    Q_OBJECT
public:
    explicit frmPrzegladKategorii(QWidget* parent = nullptr);

    // ---- Controls (the frame's are in BrowserFrame) ----
    BrowserTree* tvwKategorie = nullptr;
    // The limit summary beside the tree, for a leaf with a limit.
    QFrame* fraLimit = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* lblWykorzystanoMain = nullptr;
    QFrame* fraLimityMain = nullptr;
    std::array<QLabel*, 2> imgLimit{};  // (0) within the limit, (1) over it
    QLabel* lblKomentarzLimit = nullptr;
    // The details panel.
    QGroupBox* frmSzczegoly = nullptr;
    QLabel* lblOkres = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* lblRazem = nullptr;
    QLabel* lblSuma = nullptr;       // the own sum; never shown
    QLabel* lblSumaPod = nullptr;    // the breakdown sum; never shown
    QGroupBox* fraLimity = nullptr;  // a leaf's limit figures, where the breakdown list is for the others
    QLabel* lbl1 = nullptr;
    QLabel* lblLimit = nullptr;
    QLabel* lbl2 = nullptr;
    QLabel* lblWykorzystano = nullptr;
    QLabel* lbl4 = nullptr;
    QLabel* lblPozostajeDoWykorzystania = nullptr;
    QLabel* lbl3 = nullptr;
    QLabel* lblProcentWykorzystania = nullptr;
    QPushButton* cmdZmienLimit = nullptr;
    QTreeWidget* lvwPodkategorie = nullptr;  // the breakdown by child subtree
    QChartView* mscWykres = nullptr;         // the breakdown as a pie
    QPushButton* cmdPrzeglad = nullptr;
    QPushButton* cmdRaportDetaliczny = nullptr;
    QPushButton* cmdRaportZbiorczy = nullptr;
    QPushButton* cmdWCzasie = nullptr;
    // Beside the four buttons: (0) transactions, (1) detailed report, (2) in time, (3) summary report.
    std::array<QLabel*, 4> Label2{};
    QAction* mnuNowaKategoria = nullptr;
    QAction* mnuNowaPodKategoria = nullptr;
    QAction* mnuEdytujKategorie = nullptr;
    QAction* mnuSkasujKategorie = nullptr;

    // The record as it was at opening; Close puts it back.
    const CategoryRecord& SavedCategory() const { return savedCategory_; }

    // ---- The tree, edit and pick ----
    void LoadCategoryTree();
    void EditSelectedCategory();
    void PickSelectedCategory();

    // ---- Details ----
    // The limit summary of the node with this key (a leaf) and, with the panel
    // open, its details: a leaf's limit figures in the working date's month,
    // or the breakdown of the period over the node's child subtrees.
    void ShowCategoryDetails(const QString& key);

    // ---- Commands ----
    // 1 new category beside the selected one, 2 edit, 3 delete, 4 new sub-category.
    void CategoryCommand(int command);
    void DeleteSelectedCategory();

    // ---- Drill-down and openers ----
    void cmdPrzeglad_Click();
    void cmdRaportDetaliczny_Click();
    void cmdRaportZbiorczy_Click();
    void cmdWCzasie_Click();
    void cmdZmienLimit_Click();

    // The colour of a breakdown row's square and pie slice (rows take the
    // fourteen colours in turn).
    static QColor BreakdownColour(int row);

protected:
    void SetCaptions() override;
    void LoadItems() override { LoadCategoryTree(); }
    void ShowSelectedItem() override;
    void EditSelected() override { EditSelectedCategory(); }
    void ReturnSelected() override { PickSelectedCategory(); }
    void DeleteSelected() override { DeleteSelectedCategory(); }
    void RunAction(int action) override { CategoryCommand(action); }
    void mnuNiewid_Click(int index) override;
    void KeepOpeningRecord() override { savedCategory_ = HandOver.Picked.CurrentCategory; }
    void RestoreOpeningRecord() override { HandOver.Picked.CurrentCategory = savedCategory_; }
    void DisableListButtons() override;
    void PrepareContextMenu(QTreeWidgetItem* node) override;
    void BrowseEntries() override;
    void DetailedReport() override { cmdRaportDetaliczny_Click(); }
    void SummaryReport() override { cmdRaportZbiorczy_Click(); }
    void ReportOverTime() override { cmdWCzasie_Click(); }

private:
    void createDetailControls();
    // Opens the category dialog for a new category under the node keyed
    // CurrentCategory.ParentCode; true when it stored one (then selected).
    bool openNewCategoryDialog();
    // Asks before moving the entries of a leaf into its first sub-category and
    // moves them; false when the user said No or the move failed.
    bool moveEntriesDown(QTreeWidgetItem* leaf);
    void showLimitSummary(bool leaf, double limit, double used);
    void showLimitDetails(double limit, double used);
    void showPeriodFigures(const QString& key, bool leaf);

    CategoryRecord savedCategory_;
};

}  // namespace brivna
