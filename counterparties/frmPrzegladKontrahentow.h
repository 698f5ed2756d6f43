#pragma once
// The counterparty browser: every counterparty by short name, on the browser
// frame. Opened from the main window it manages the counterparties (new,
// edit, delete) with the details panel open; opened from an editor it is the
// counterparty picker, handing the chosen one back in CurrentCounterparty.
// The details panel shows the selected counterparty's planned items with
// their sums and commands, and the number and sums of the done entries of the
// period (of the selected counterparty or of all of them) with the list and
// report commands.
//
// List keys: "a" + the counterparty id (planned items: "a" + the planned
// item's id). A key that does not carry an id does nothing.
//
// The handlers are split over two files:
//   frmPrzegladKontrahentow.cpp          controls, captions, the list, new/edit/delete, the pick
//   frmPrzegladKontrahentow_Details.cpp  planned items and their commands, period totals,
//                                        the transaction list and the reports

#include "core/state/SharedState.h"
#include "core/ui/BrowserFrame.h"

#include <array>
#include <optional>

class QGroupBox;
class QRadioButton;

namespace brivna {

struct CounterpartyScope;

class frmPrzegladKontrahentow : public BrowserFrame {
    Q_OBJECT
public:
    explicit frmPrzegladKontrahentow(QWidget* parent = nullptr);

    // ---- Controls (the frame's are in BrowserFrame) ----
    BrowserTree* lvwKontrahenci = nullptr;      // column 1 the short name, column 2 the description
    QGroupBox* frmDokonane = nullptr;           // done entries of the period
    std::array<QRadioButton*, 2> optWszyscy{};  // (0) the selected counterparty, (1) all counterparties
    QLabel* lblOkres = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* lblIlosc = nullptr;
    QLabel* lblPrzychod = nullptr;
    QLabel* lblWydatek = nullptr;
    QPushButton* cmdPrzegladKontrahentawCzasie = nullptr;
    QPushButton* cmdPrzegladDokonanych = nullptr;
    QPushButton* cmdRaportZbiorczy = nullptr;
    QPushButton* cmdRaportDetaliczny = nullptr;
    QGroupBox* frmZaplanowane = nullptr;    // planned items of the selected counterparty
    QTreeWidget* lvwZaplanowane = nullptr;  // date, income, expense, description
    QLabel* Label5 = nullptr;               // row: all
    QLabel* Label6 = nullptr;               // row: overdue
    QLabel* Label7 = nullptr;               // column: incomes
    QLabel* Label8 = nullptr;               // column: expenses
    QLabel* lblSumaZaplanowanychPrzychodow = nullptr;
    QLabel* lblSumaZaplanowanychWydatkow = nullptr;
    QLabel* lblSumaZaleglychPrzychodow = nullptr;
    QLabel* lblSumaZaleglychWydatkow = nullptr;
    QPushButton* cmdDodajZaplanowanyPrzychod = nullptr;
    QPushButton* cmdDodajZaplanowanyWydatek = nullptr;
    QPushButton* cmdPrzelew = nullptr;  // Polish edition only
    QPushButton* cmdRealizujZaplanowana = nullptr;
    QPushButton* cmdEdytuj = nullptr;
    QPushButton* cmdUsunZaplanowana = nullptr;
    QAction* mnuNowyKontrahent = nullptr;
    QAction* mnuEdytujKontrahenta = nullptr;
    QAction* mnuSkasujKontrahenta = nullptr;

    // The record as it was at opening; Close puts it back.
    const CounterpartyRecord& SavedCounterparty() const { return savedCounterparty_; }

    // ---- The list and the counterparty commands ----
    void LoadCounterpartyList();
    void RefreshSelectedCounterparty();
    void EditSelectedCounterparty();
    void ReturnSelectedCounterparty();
    // 1 new, 2 edit, 3 delete; other values do nothing.
    void RunCounterpartyAction(int action);
    void DeleteSelectedCounterparty();
    void optWszyscy_Click(int index);

    // ---- Details ----
    void LoadCounterpartyScheduled();
    void cmdDodajZaplanowanyPrzychod_Click();
    void cmdDodajZaplanowanyWydatek_Click();
    void cmdEdytuj_Click();
    void cmdRealizujZaplanowana_Click();
    void cmdUsunZaplanowana_Click();
    void DeleteSelectedScheduled();
    void cmdPrzelew_Click();
    void lvwZaplanowane_DblClick();
    // A key pressed in the planned list (a Qt key): Delete deletes; true when handled.
    bool lvwZaplanowane_KeyDown(int key);
    void cmdPrzegladDokonanych_Click();
    void cmdRaportDetaliczny_Click();
    void cmdRaportZbiorczy_Click();
    void cmdPrzegladKontrahentawCzasie_Click();

    // The id a list key carries ("a" + a positive id); nothing for any other key.
    static std::optional<qint64> IdOfKey(const QString& key);

protected:
    void SetCaptions() override;
    void LoadItems() override { LoadCounterpartyList(); }
    void ShowSelectedItem() override { RefreshSelectedCounterparty(); }
    void EditSelected() override { EditSelectedCounterparty(); }
    void ReturnSelected() override { ReturnSelectedCounterparty(); }
    void DeleteSelected() override { DeleteSelectedCounterparty(); }
    void RunAction(int action) override { RunCounterpartyAction(action); }
    void KeepOpeningRecord() override { savedCounterparty_ = HandOver.Picked.CurrentCounterparty; }
    void RestoreOpeningRecord() override { HandOver.Picked.CurrentCounterparty = savedCounterparty_; }
    void DisableListButtons() override;
    void BrowseEntries() override;
    void DetailedReport() override { cmdRaportDetaliczny_Click(); }
    void SummaryReport() override { cmdRaportZbiorczy_Click(); }
    void ReportOverTime() override { cmdPrzegladKontrahentawCzasie_Click(); }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createDetailControls();
    // The selected counterparty's id; nothing with an empty list or a key without an id.
    std::optional<qint64> selectedCounterpartyId() const;
    // The selected planned item's id; nothing when none is selected.
    std::optional<qint64> selectedScheduledId() const;
    // The scope the option buttons choose, around the selected counterparty.
    CounterpartyScope chosenScope(qint64 selectedId) const;
    // The done entries of the period; only while the panel is open.
    void ShowCounterpartyPeriodTotals(const CounterpartyScope& scope);
    // Opens the income/expense editor on a planned item with the counterparty fixed.
    void openPlannedEditor();
    // The planned item of the list, opened to edit (1) or to realise (3).
    void editOrRealise(ListSources listSource);
    void addPlanned(EditRecordTypes type);
    void openCounterpartyReport(const QString& formName, std::optional<bool> detailed);
    // The message of a delete that failed: the text of the key, the data-file error title.
    void ShowNotDeleted(const QString& key);

    CounterpartyRecord savedCounterparty_;
};

}  // namespace brivna
