#pragma once
// The income/expense editor: records a new income or expense, done or
// planned, edits a stored one, and realises a planned one into a done one.
//
// The opener sets ListSource (Planned, Done, or Realise a planned entry),
// EditRecordId (0 = new), EditRecordType and CurrentCategory.Kind (income or
// expense), and may set CounterpartyFixed, PresetDate and OpenBrowser. The
// entry being edited lives in the shared records CurrentAccount,
// CurrentCategory and CurrentCounterparty, which the three pickers replace.
// OK writes the row, refreshes the main window and closes; Realise sets
// ListSource to Realise for good and does the same.

#include "transactions/EntryEditorWindow.h"

class QGroupBox;
class QLabel;

namespace brivna {

class frmEdycjaTransakcji : public EntryEditorWindow {
    Q_OBJECT
public:
    explicit frmEdycjaTransakcji(QWidget* parent = nullptr);
    ~frmEdycjaTransakcji() override;

    void Form_Load();
    void cmdWybierzKonto_Click();
    void cmdWybierzKategorie_Click();
    void cmdWybierzKontrahenta_Click();
    void cmdWybierzSzablon_Click();
    void cmdOk_Click();
    void cmdRealizuj_Click();

    QLabel* Label5 = nullptr;  // date
    QLabel* Label2 = nullptr;  // amount
    QLabel* Label4 = nullptr;  // description
    QGroupBox* fraKonto = nullptr;
    QLabel* lblKonto = nullptr;
    QPushButton* cmdWybierzKonto = nullptr;
    QGroupBox* fraKategoria = nullptr;
    QLabel* lblKategoria = nullptr;
    QPushButton* cmdWybierzKategorie = nullptr;
    QGroupBox* fraKontrahent = nullptr;
    QLabel* lblKontrahent = nullptr;
    QPushButton* cmdWybierzKontrahenta = nullptr;
    QPushButton* cmdWybierzSzablon = nullptr;

private:
    void CreateControls();
    void ApplyWindowCaptions();
    void LoadStoredEntry();
    void LoadNewEntry();
    // The three labels from the shared records (the category path whole).
    void ShowSelectionLabels();
    // The checks and questions of OK before anything is written; false stops.
    bool ConfirmEntry(double amount, const QDate& date);
    bool AskOverdraft(double expense);
    bool WriteEntry(const QDate& date, double amount, const QString& description);
};

}  // namespace brivna
