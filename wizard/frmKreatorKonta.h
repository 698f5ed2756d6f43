#pragma once
// Step 2 of the wizard: accounts added kind by kind through the account
// dialog, which stores each at its OK, and the tree of the accounts so far
// under their kinds.

#include "wizard/WizardPage.h"

#include <array>

class QGroupBox;
class QTreeWidget;

namespace brivna {

class frmKreatorKonta : public WizardPage {
    Q_OBJECT
public:
    explicit frmKreatorKonta(QWidget* parent = nullptr);

    static constexpr int KindCount = 6;

    void Form_Load();
    // Adds an account of the kind of button i (kind i + 1).
    void cmdDodajKonto_Click(int index);
    void FillWizardAccountTree();
    void cmdDalej_Click();

    QLabel* lblOpis;
    QGroupBox* Frame1;
    std::array<QPushButton*, KindCount> cmdDodajKonto{};
    // The kinds' names and descriptions by the page's own numbering: kind 1
    // has Label2(0) and Label3(0), kind 2 Label2(6) and Label3(2), and so on;
    // Label3(1) is the page's hint and Label2(1) is not used.
    std::array<QLabel*, 7> Label2{};
    std::array<QLabel*, 7> Label3{};
    QTreeWidget* tvwKonta;
    QLabel* Label5;
};

}  // namespace brivna
