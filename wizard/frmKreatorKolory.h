#pragma once
// Step 4 of the wizard: one of the six ready colour profiles, shown on a
// sample window. Its Finish stores what the wizard chose, all or nothing: the
// category set as expense categories and the profile's colours. The running
// program keeps its colours; the data file's take effect when the settings
// row is next loaded.

#include "core/state/SharedState.h"
#include "wizard/WizardPage.h"

#include <array>

class QGroupBox;
class QRadioButton;
class QTreeWidget;

namespace brivna {

class frmKreatorKolory : public WizardPage {
    Q_OBJECT
public:
    explicit frmKreatorKolory(QWidget* parent = nullptr);

    void Form_Load();
    void optProfil_Click(int index);
    void PreviewWizardColours();
    // Finish.
    void cmdDalej_Click();

    QLabel* Label1;
    QGroupBox* Frame2;
    std::array<QRadioButton*, 6> optProfil{};
    QGroupBox* frmTloAktywnego;
    QWidget* picBar;
    QLabel* lblFormularz;
    QPushButton* Command2;
    QWidget* picTloAktywne;
    QLabel* lblNapisAktywny;
    QLabel* lblEtykieta;
    QPushButton* cmdPrzyciskAktywny;
    QTreeWidget* lvwLista;
    std::array<QLabel*, 2> Label3{};  // (1) only
    QLabel* Label5;

    // The colours of the profile chosen; empty until one is.
    ColourProfile WorkingCopy;
};

}  // namespace brivna
