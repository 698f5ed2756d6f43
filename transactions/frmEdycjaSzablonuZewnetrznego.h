#pragma once
// The income/expense template dialog: creates or changes one template (name,
// account, category, optional counterparty, description; no amount or date).
//
// The template list sets CurrentTemplate.Id (0 = new), CurrentTemplate.Kind
// and CurrentCategory.Kind. The choices live in the shared records
// CurrentAccount, CurrentCategory and CurrentCounterparty, which the three
// pickers replace and which keep the dialog's last values after it closes.

#include "core/ui/FormWindow.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace brivna {

class frmEdycjaSzablonuZewnetrznego : public FormWindow {
    Q_OBJECT
public:
    explicit frmEdycjaSzablonuZewnetrznego(QWidget* parent = nullptr);
    ~frmEdycjaSzablonuZewnetrznego() override;

    void Form_Load();
    void cmdKonto_Click();
    void cmdKategoria_Click();
    void cmdKontrahent_Click();
    void cmdOk_Click();
    void cmdAnuluj_Click();
    void cmdPomoc_Click();

    QLabel* Label1 = nullptr;  // name
    QLineEdit* txtNazwa = nullptr;
    QLabel* Label5 = nullptr;  // description
    QLineEdit* txtOpis = nullptr;
    QGroupBox* fraKonto = nullptr;
    QLabel* lblKonto = nullptr;
    QPushButton* cmdKonto = nullptr;
    QGroupBox* fraKategoria = nullptr;
    QLabel* lblKategoria = nullptr;
    QPushButton* cmdKategoria = nullptr;
    QGroupBox* fraKontrahent = nullptr;
    QLabel* lblKontrahent = nullptr;
    QPushButton* cmdKontrahent = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdAnuluj = nullptr;
    QPushButton* cmdPomoc = nullptr;

private:
    void CreateControls();
    void LoadTemplate();
};

}  // namespace brivna
