#pragma once
// The receipt: one shop receipt as up to ten expense lines (amount, category,
// own description) sharing one date, one account and one counterparty. OK
// checks the receipt and writes one done expense per line with an amount, all
// in one transaction.
//
// The opener sets EditRecordType and CurrentCategory.Kind to expense. The
// account and counterparty live in CurrentAccount and CurrentCounterparty,
// which the pickers replace; each line keeps its own category.

#include "core/state/SharedState.h"
#include "core/ui/FormWindow.h"

#include <array>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace brivna {

class frmParagon : public FormWindow {
    Q_OBJECT
public:
    static constexpr int LineCount = 10;

    explicit frmParagon(QWidget* parent = nullptr);
    ~frmParagon() override;

    void Form_Load();
    // Paints the window and runs the amount change of every line, which
    // copies the common description into empty visible descriptions.
    void Form_Activate() override;
    void txtKwota_Change(int index);
    void cmdKalkulator_Click(int index);
    void cmdWybierzKategorie_Click(int index);
    void cmdWybierzKonto_Click();
    void cmdWybierzKontrahenta_Click();
    void cmdKasuj_Click(int index);
    void cmdOk_Click();
    void cmdAnuluj_Click();
    void cmdPomoc_Click();

    QLabel* Label5 = nullptr;  // date
    QDateEdit* dtpData = nullptr;
    QLabel* lblManual = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLabel* lblSuma = nullptr;
    QLabel* lblSumaOpis = nullptr;
    QCheckBox* chkOpis = nullptr;
    QLabel* lblKopiuj = nullptr;
    QLineEdit* txtOpisWspolny = nullptr;
    QGroupBox* fraParagon = nullptr;
    std::array<QLineEdit*, LineCount> txtKwota{};
    std::array<QPushButton*, LineCount> cmdKalkulator{};
    std::array<QLabel*, LineCount> lblKategoria{};
    std::array<QPushButton*, LineCount> cmdWybierzKategorie{};
    std::array<QLineEdit*, LineCount> txtOpis{};
    std::array<QPushButton*, LineCount> cmdKasuj{};
    QGroupBox* fraKonto = nullptr;
    QLabel* lblKonto = nullptr;
    QPushButton* cmdWybierzKonto = nullptr;
    QGroupBox* fraKontrahent = nullptr;
    QLabel* lblKontrahent = nullptr;
    QPushButton* cmdWybierzKontrahenta = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdAnuluj = nullptr;
    QPushButton* cmdPomoc = nullptr;

    // The category of each line (Code empty = none chosen).
    std::array<CategoryRecord, LineCount> LineCategories{};

private:
    void CreateControls();
    void CreateLine(int index);
    void ApplyWindowCaptions();
    double LineAmount(int index) const;
    QString LineDescription(int index) const;
    // The checks and questions of OK in their order; false stops.
    bool ConfirmReceipt(const QDate& date, double total);
    bool AskOverdraft(double total);
};

}  // namespace brivna
