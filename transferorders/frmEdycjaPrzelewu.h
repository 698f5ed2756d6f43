#pragma once
// The transfer-order editor: one Polish bank transfer order or deposit form.
// It opens on TransferSlip.CounterpartyId (the payee; 0 for none) and
// TransferSlip.ScheduledId (the planned item that gives amount and title; 0
// for none), with the payer from the user's own data; every field can be
// changed. Its two print buttons collect the boxes into TransferSlip and show
// the sheet window, for a blank sheet or a pre-printed form. It writes
// nothing to the data file and stays open after printing.

#include "core/ui/FormWindow.h"

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace brivna {

class frmEdycjaPrzelewu : public FormWindow {
    Q_OBJECT
public:
    explicit frmEdycjaPrzelewu(QWidget* parent = nullptr);

    // The most characters each kind of box takes.
    static constexpr int CheckNumberLength = 2;
    static constexpr int BankLength = 8;
    static constexpr int AccountLength = 25;
    static constexpr int LineLength = 50;  // names, second lines, titles

    QGroupBox* Frame6 = nullptr;            // type of the form
    std::array<QRadioButton*, 2> optTyp{};  // (0) transfer order, (1) deposit form
    QGroupBox* Frame2 = nullptr;            // payee
    QLabel* Label1 = nullptr;
    QLineEdit* txtNazwaOdbiorcy = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtNazwaOdbiorcyCd = nullptr;
    QGroupBox* Frame1 = nullptr;  // payee's account
    QLabel* Label4 = nullptr;
    QLineEdit* txtLkOdbiorcy = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* txtBankOdbiorcy = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* txtKontoOdbiorcy = nullptr;
    QToolButton* cmdWytnijOdbiorce = nullptr;
    QGroupBox* Frame3 = nullptr;  // payer
    QLabel* Label10 = nullptr;
    QLineEdit* txtNazwaNadawcy = nullptr;
    QLabel* Label9 = nullptr;
    QLineEdit* txtNazwaNadawcyCd = nullptr;
    QGroupBox* Frame4 = nullptr;  // payer's account
    QLabel* Label8 = nullptr;
    QLineEdit* txtLkNadawcy = nullptr;
    QLabel* Label7 = nullptr;
    QLineEdit* txtBankNadawcy = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* txtKontoNadawcy = nullptr;
    QToolButton* cmdWytnijNadawce = nullptr;
    QGroupBox* fraDanePrzelewu = nullptr;  // amount and title
    QLabel* Label11 = nullptr;
    QLineEdit* txtKwota = nullptr;
    QToolButton* cmdKalkulator = nullptr;
    QLabel* Label12 = nullptr;
    QLineEdit* Text1 = nullptr;  // the currency, always PLN
    QLabel* Label13 = nullptr;
    QLineEdit* txtTytulem = nullptr;
    QLabel* Label14 = nullptr;
    QLineEdit* txtTytulemCd = nullptr;
    QToolButton* cmdWytnijPrzelew = nullptr;
    QToolButton* cmdPomoc = nullptr;
    QPushButton* cmdDrukujNaKartce = nullptr;
    QPushButton* cmdDrukujNaFormularzu = nullptr;
    QPushButton* cmdAnuluj = nullptr;

    void Form_Load();
    void Form_Activate() override;
    void cmdAnuluj_Click();
    void cmdDrukujNaKartce_Click();
    void cmdDrukujNaFormularzu_Click();
    void cmdKalkulator_Click();
    void cmdPomoc_Click();
    void cmdWytnijNadawce_Click();
    void cmdWytnijOdbiorce_Click();
    void cmdWytnijPrzelew_Click();

    // True when printing may go on: a zero amount is printed only when the user says so.
    bool CheckTransferAmount();
    // The boxes into TransferSlip.
    void CollectTransferFields();
    // Collects, then shows the sheet window.
    void OpenTransferPrint();

private:
    void fillBoxes();
};

}  // namespace brivna
