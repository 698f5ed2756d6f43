#pragma once
// The colour settings: one of six ready profiles, or each of the nine colours
// through the colour dialog, previewed on a sample active window, a sample
// inactive window and a sample striped list. The window works on a copy of
// the colours; OK stores them in the settings row and only then makes them
// the program's colours and repaints the open windows.

#include "core/state/SharedState.h"
#include "core/ui/FormWindow.h"

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace brivna {

class frmKolory : public FormWindow {
    Q_OBJECT
public:
    explicit frmKolory(QWidget* parent = nullptr);

    void Form_Load();
    void Form_Activate() override;
    void optProfil_Click(int index);
    void cmdKolorTlaAktywnego_Click();
    void cmdKolorNapisuAktywnego_Click();
    void cmdKolorPrzyciskuAktywnego_Click();
    void cmdKolorEtykiety_Click();
    void cmdKolorNapisowEtykiet_Click();
    void cmdListaJeden_Click();
    void cmdListaDwa_Click();
    void cmdKolorTlaNieAktywnego_Click();
    void cmdKolorNapisuNieAktywnego_Click();
    void cmdOk_Click();
    void cmdAnuluj_Click();
    void cmdPomoc_Click();
    // Writes the nine working colour texts into the description boxes.
    void Opisz();

    QGroupBox* Frame2;
    std::array<QRadioButton*, 6> optProfil{};
    QGroupBox* frmTloAktywnego;
    QPushButton *cmdKolorTlaAktywnego, *cmdKolorNapisuAktywnego, *cmdKolorPrzyciskuAktywnego, *cmdKolorEtykiety,
        *cmdKolorNapisowEtykiet, *cmdListaJeden, *cmdListaDwa;
    QWidget *picBar, *picTloAktywne;
    QLabel *lblFormularz, *lblNapisAktywny, *lblEtykieta;
    QPushButton *Command2, *cmdPrzyciskAktywny;
    QTreeWidget* lvwLista;
    QGroupBox* Frame1;
    QPushButton *cmdKolorTlaNieAktywnego, *cmdKolorNapisuNieAktywnego;
    QWidget *picBarNie, *picTloNieAktywne;
    QLabel *lblFormularzNie, *lblNapisNieaktywny;
    QPushButton *Command3, *cmdPrzyciskNieaktywny;
    QPushButton *cmdOk, *cmdAnuluj, *cmdPomoc;
    // The description boxes, never shown.
    QLineEdit *txtAtlo, *txtAnapisy, *txtAprzycisk, *txtAEtykieta, *txtANapisyEtykiet, *txtKolor1, *txtKolor2, *txtNtlo,
        *txtNnapisy;
    QPlainTextEdit* txtAll;

    // The colours being chosen; the program's own stay in SetupCopy until OK.
    ColourProfile WorkingCopy;

private:
    void PreviewColours();
    // Asks for one colour, starting at its working value; a chosen colour
    // becomes the field's decimal text and the preview shows it.
    void PickColourWithDialog(QString ColourProfile::*field);
};

}  // namespace brivna
