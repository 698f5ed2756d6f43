#pragma once
// The transfer editor: records a transfer between two of the user's own
// accounts, done or planned, edits a stored one, and realises a planned one.
//
// The opener sets ListSource (Planned, Done or Realise) and
// EditTransferId (0 = new), and may set PresetDate and OpenBrowser. The two
// accounts are records of the window, filled by loading and by the account
// pickers. The window has no default button: Enter saves nothing; Esc cancels.

#include "core/state/SharedState.h"
#include "transactions/EntryEditorWindow.h"

class QGroupBox;
class QLabel;

namespace brivna {

class frmEdycjaTransakcjiWewnetrznej : public EntryEditorWindow {
    Q_OBJECT
public:
    explicit frmEdycjaTransakcjiWewnetrznej(QWidget* parent = nullptr);
    ~frmEdycjaTransakcjiWewnetrznej() override;

    void Form_Load();
    void cmdZKonta_Click();
    void cmdNaKonto_Click();
    void cmdSzablon_Click();
    void cmdOk_Click();
    void cmdRealizuj_Click();

    QLabel* Label1 = nullptr;  // date
    QLabel* Label4 = nullptr;  // amount
    QLabel* Label5 = nullptr;  // description
    QGroupBox* Frame1 = nullptr;
    QLabel* lblZKonta = nullptr;
    QPushButton* cmdZKonta = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLabel* lblNaKonto = nullptr;
    QPushButton* cmdNaKonto = nullptr;
    QPushButton* cmdSzablon = nullptr;

    AccountRecord SourceAccount;       // gives the amount (zkonta)
    AccountRecord DestinationAccount;  // receives it (nakonto)

private:
    void CreateControls();
    void LoadStoredTransfer();
    void ShowTransferAccountLabels();
    // Picks one of the two accounts through the account browser.
    void PickAccount(AccountRecord& account, QLabel* label);
    // The checks and questions of OK before anything is written; false stops.
    bool ConfirmTransfer(double amount, const QDate& date);
    bool AskOverdraft(double amount);
    bool WriteTransfer(const QDate& date, double amount, const QString& description);
};

}  // namespace brivna
