#pragma once
// Step 1 of the wizard: one of six ready sets of expense categories, shown as
// the tree it will become. Nothing is written here: the set is kept in
// WizardCategorySet and copied at the finish. The page stays open under the
// later steps for the whole run, and marks the data file while it runs.

#include "wizard/WizardPage.h"

#include <array>

class QGroupBox;
class QRadioButton;
class QTreeWidget;

namespace brivna {

class frmKreatorKategorie : public WizardPage {
    Q_OBJECT
public:
    explicit frmKreatorKategorie(QWidget* parent = nullptr);

    // The number of ready sets; the set of option i is i + 1, the last one empty.
    static constexpr int SetCount = 6;

    void Form_Load();
    void optTyp1_Click(int index);
    // The set of the first option chosen; 1 when none is.
    int GetSelectedCategorySet() const;
    void FillWizardCategoryTree();
    void cmdRozwin_Click();
    void cmdZwin_Click();
    void cmdDalej_Click();

    QLabel* lblOpis;
    QGroupBox* Frame1;
    std::array<QRadioButton*, SetCount> optTyp1{};
    // The description of each set, by the page's own numbering: Label2(2) is
    // set 1's, then (3), (4), (5), (1) and (0) for set 6.
    std::array<QLabel*, SetCount> Label2{};
    QTreeWidget* tvwKategorie;
    QPushButton* cmdRozwin;
    QPushButton* cmdZwin;
    QLabel* Label3;
    QLabel* Label5;
};

}  // namespace brivna
