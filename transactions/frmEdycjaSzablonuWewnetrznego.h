#pragma once
// The transfer template dialog: creates or changes one transfer template
// (name, source account, destination account, description).
//
// The template list sets CurrentTemplate.Id (0 = new). The dialog keeps its
// two accounts itself; CurrentAccount serves only as the account browser's
// hand-over and holds the last pick afterwards.

#include "core/state/SharedState.h"
#include "core/ui/FormWindow.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace brivna {

class frmEdycjaSzablonuWewnetrznego : public FormWindow {
    Q_OBJECT
public:
    explicit frmEdycjaSzablonuWewnetrznego(QWidget* parent = nullptr);
    ~frmEdycjaSzablonuWewnetrznego() override;

    void Form_Load();
    void cmdZKonta_Click();
    void cmdNaKonto_Click();
    void cmdOk_Click();
    void cmdAnuluj_Click();
    void cmdPomoc_Click();

    QLabel* Label1 = nullptr;  // name
    QLineEdit* txtNazwa = nullptr;
    QLabel* Label5 = nullptr;  // description
    QLineEdit* txtOpis = nullptr;
    QGroupBox* fraKontoZ = nullptr;
    QLabel* lblZKonta = nullptr;
    QPushButton* cmdZKonta = nullptr;
    QGroupBox* fraKontoNa = nullptr;
    QLabel* lblNaKonto = nullptr;
    QPushButton* cmdNaKonto = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdAnuluj = nullptr;
    QPushButton* cmdPomoc = nullptr;

    // The account each side holds (Id 0 = none).
    AccountRecord SourceAccount;
    AccountRecord DestinationAccount;

private:
    void CreateControls();
    void LoadTemplate();
    // A cancelled pick leaves the side without an account.
    void PickAccount(AccountRecord& side, QLabel* label);
};

}  // namespace brivna
