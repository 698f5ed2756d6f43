#pragma once
// Step 3 of the wizard: counterparties added through the counterparty dialog,
// which stores each at its OK, and the list of the counterparties so far.

#include "wizard/WizardPage.h"

class QTreeWidget;

namespace brivna {

class frmKreatorKontrahenci : public WizardPage {
    Q_OBJECT
public:
    explicit frmKreatorKontrahenci(QWidget* parent = nullptr);

    void Form_Load();
    void cmdDodajKontrahenta_Click();
    void FillWizardCounterpartyList();
    void cmdDalej_Click();

    QLabel* lblOpis;
    QLabel* lblOpis1;
    QPushButton* cmdDodajKontrahenta;
    QTreeWidget* lvwKontrahenci;
    QLabel* Label3;
    QLabel* Label5;
};

}  // namespace brivna
