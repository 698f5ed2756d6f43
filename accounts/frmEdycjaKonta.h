#pragma once
// The account dialog: creates an account or changes one. CurrentAccount.Id
// names the account to edit (0: a new account, of the kind
// CurrentAccount.Kind, created on the working date). Which of the opening
// balance, opening debt and overdraft boxes are offered follows the kind.
// OK stores the row and accepts the dialog; when the row cannot be stored the
// user is told and the dialog stays open. The dialog writes nothing into
// CurrentAccount.

#include "core/ui/FormWindow.h"

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace brivna {

class frmEdycjaKonta : public FormWindow {
    Q_OBJECT
public:
    explicit frmEdycjaKonta(QWidget* parent = nullptr);

    // The longest name and description the boxes take as typed.
    static constexpr int NameLength = 16;
    static constexpr int DescriptionLength = 150;

    QGroupBox* Frame3 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtNazwaKonta = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLineEdit* txtOpisKonta = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* lblDataUtworzenia = nullptr;
    QGroupBox* frmRodzaj = nullptr;
    std::array<QRadioButton*, 7> optRodzaj{};  // (1) cash .. (6) other; (0) unused
    // Beside each kind: (0) cash, (5) bank, (4) credit cards, (3) deposits, (2) loans, (1) other.
    std::array<QLabel*, 6> Label3{};
    QGroupBox* frmBO = nullptr;
    QLabel* lblWinien = nullptr;
    QLineEdit* txtWinien = nullptr;
    QToolButton* cmdKalkulatorWn = nullptr;
    QLabel* lblMa = nullptr;
    QLineEdit* txtMa = nullptr;
    QToolButton* cmdKalkulatorMa = nullptr;
    QGroupBox* frmLimit = nullptr;
    QLabel* lblLimit = nullptr;
    QLineEdit* txtLimit = nullptr;
    QToolButton* cmdKalkulatorLimit = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdAnuluj = nullptr;
    QToolButton* cmdPomoc = nullptr;

    void Form_Load();
    void Form_Activate() override;
    void optRodzaj_Click(int index);
    void ApplyAccountKindFields();
    void cmdOk_Click();
    void cmdAnuluj_Click();
    void cmdPomoc_Click();
    void cmdKalkulatorWn_Click();
    void cmdKalkulatorMa_Click();
    void cmdKalkulatorLimit_Click();

    // The kind selected (1 to 6), 0 when none is.
    int SelectedKind() const;
};

}  // namespace brivna
