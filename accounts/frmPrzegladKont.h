#pragma once
// The account browser: the user's accounts as a tree grouped by kind, on the
// browser frame. Opened from the main window it manages the accounts (new,
// edit, delete) and shows the figures of the whole set, one kind or one
// account; opened from an editor it is the account picker, handing the chosen
// account back in CurrentAccount.
//
// Tree keys: "Root" (all accounts), "r" + kind (1 cash .. 6 other), "q" + the
// account id; an account node's tag is its allowed overdraft.
//
// The handlers are split over two files:
//   frmPrzegladKont.cpp          controls, captions, the tree, new/edit/delete, the pick
//   frmPrzegladKont_Figures.cpp  the balance against the limit, the period figures and
//                                charts, the drill-downs into the lists, the reports

#include "accounts/AccountQueries.h"
#include "core/state/SharedState.h"
#include "core/ui/BrowserFrame.h"

#include <array>
#include <optional>

class QChartView;
class QFrame;
class QGroupBox;

namespace brivna {

class frmPrzegladKont : public BrowserFrame {
    Q_OBJECT
public:
    explicit frmPrzegladKont(QWidget* parent = nullptr);

    // ---- Controls (the frame's are in BrowserFrame) ----
    BrowserTree* tvwKonta = nullptr;
    QFrame* fraLimityMain = nullptr;    // balance against the limit, accounts only
    std::array<QLabel*, 3> imgLimit{};  // tick, exclamation mark, stop sign
    QLabel* lblMainLimit = nullptr;
    QLabel* lblMainSaldo = nullptr;
    QGroupBox* fraWykresy = nullptr;
    std::array<QLabel*, 2> Label4{};     // (0) above chartBilanse, (1) above chartObroty
    QChartView* chartBilanse = nullptr;  // start and end balance
    QChartView* chartObroty = nullptr;   // incomes and expenses within the period
    QGroupBox* frmSzczegoly = nullptr;   // the period figures
    QLabel* lblOkres = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* lblBO = nullptr;
    QLabel* lblKiedy = nullptr;
    QLabel* lblPoczatek = nullptr;
    QLabel* lblPrzychody = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lblWydatki = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* lblWewnetrznePrzychody = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* lblWewnetrzneWydatki = nullptr;
    QLabel* Label14 = nullptr;
    QLabel* lblBZ = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* lblZmiana = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* lblProcent = nullptr;
    // (1) captions the incomes; (0), (2) to (5) describe the list and report buttons.
    std::array<QLabel*, 6> Label2{};
    QPushButton* cmdPrzeglad = nullptr;
    QPushButton* cmdPrzegladWewnetrznych = nullptr;
    QPushButton* cmdRaportDetaliczny = nullptr;
    QPushButton* cmdRaportZbiorczy = nullptr;
    QPushButton* cmdWCzasie = nullptr;
    QAction* mnuNoweKonto = nullptr;
    QAction* mnuEdytujKonto = nullptr;
    QAction* mnuSkasujKonto = nullptr;

    // The record as it was at opening; Close puts it back.
    const AccountRecord& SavedAccount() const { return savedAccount_; }

    // ---- The tree and the account commands ----
    void LoadAccountTree();
    void EditSelectedAccount();
    void ReturnSelectedAccount();
    // 1 new, 2 edit, 3 delete; other values do nothing.
    void RunAccountAction(int action);
    void DeleteSelectedAccount();

    // ---- Figures ----
    // Shows the figures of the node with this key (normally the selected
    // node's) and writes the node into CurrentAccount (Id, Name) and
    // ReportState.AccountsMode.
    void ShowAccountNodeTotals(const QString& key);
    void cmdPrzeglad_Click();
    void cmdPrzegladWewnetrznych_Click();
    void cmdRaportDetaliczny_Click();
    void cmdRaportZbiorczy_Click();
    void cmdWCzasie_Click();

    // The scope of a node key; nothing for a key of another form.
    static std::optional<AccountScope> ScopeOfKey(const QString& key);

protected:
    void SetCaptions() override;
    void LoadItems() override { LoadAccountTree(); }
    void ShowSelectedItem() override;
    void EditSelected() override { EditSelectedAccount(); }
    void ReturnSelected() override { ReturnSelectedAccount(); }
    void DeleteSelected() override { DeleteSelectedAccount(); }
    void RunAction(int action) override { RunAccountAction(action); }
    void KeepOpeningRecord() override { savedAccount_ = HandOver.Picked.CurrentAccount; }
    void RestoreOpeningRecord() override { HandOver.Picked.CurrentAccount = savedAccount_; }
    void DisableListButtons() override;
    void PrepareContextMenu(QTreeWidgetItem* node) override;
    void BrowseEntries() override;
    void DetailedReport() override { cmdRaportDetaliczny_Click(); }
    void SummaryReport() override { cmdRaportZbiorczy_Click(); }
    void ReportOverTime() override { cmdWCzasie_Click(); }

private:
    void createFigureControls();
    // The balance against the limit, and with the panel open the period figures.
    void ComputeAccountBalances(const std::optional<AccountScope>& scope);
    void showLimitIndicator(double balance);
    void showPeriodFigures(const std::optional<AccountScope>& scope);

    AccountRecord savedAccount_;
};

}  // namespace brivna
