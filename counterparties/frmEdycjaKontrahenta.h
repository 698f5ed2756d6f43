#pragma once
// The counterparty dialog: creates a counterparty or changes one.
// CurrentCounterparty.Id names the counterparty to edit (0: a new one). Its
// nine texts are stored exactly as typed, blanks and apostrophes included;
// each box stops taking characters at its column's length. The bank account
// boxes are shown in the Polish edition only, and are stored in every edition.
// OK stores the row and accepts the dialog; when the row cannot be stored the
// user is told and the dialog stays open. The dialog changes no shared state.

#include "core/ui/FormWindow.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace brivna {

struct CounterpartyDetails;

class frmEdycjaKontrahenta : public FormWindow {
    Q_OBJECT
public:
    explicit frmEdycjaKontrahenta(QWidget* parent = nullptr);

    // The most characters each box takes as typed.
    static constexpr int ShortNameLength = 16;
    static constexpr int DescriptionLength = 150;
    static constexpr int AddressLength = 30;  // full name, street, town, telephone
    static constexpr int CheckNumberLength = 2;
    static constexpr int BankLength = 8;
    static constexpr int AccountLength = 25;

    QGroupBox* Frame2 = nullptr;  // basic data
    QLabel* Label1 = nullptr;
    QLineEdit* txtNazwaSkrocona = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label8 = nullptr;
    QPlainTextEdit* txtOpis = nullptr;
    QGroupBox* Frame3 = nullptr;  // address data
    QLabel* Label7 = nullptr;
    QLineEdit* txtNazwa = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtAdres = nullptr;
    QLabel* Label9 = nullptr;
    QLineEdit* txtMiasto = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* txtTelefon = nullptr;
    QGroupBox* Frame1 = nullptr;  // bank account
    QLabel* Label4 = nullptr;
    QLineEdit* txtLk = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* txtBank = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* txtKonto = nullptr;
    QToolButton* cmdPomoc = nullptr;
    QPushButton* cmdAnuluj = nullptr;
    QPushButton* cmdOk = nullptr;

    void Form_Load();
    void cmdOk_Click();
    void cmdAnuluj_Click();
    void cmdPomoc_Click();

private:
    void fill(const CounterpartyDetails& counterparty);
    CounterpartyDetails typed() const;
    void limitDescription();
    void placeButtons();

    int descriptionLimit_ = DescriptionLength;
};

}  // namespace brivna
