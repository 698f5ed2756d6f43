#pragma once
// The user's own data (name, address, bank account) and the program password.
// The password is never shown back: its boxes start empty, and empty boxes on
// OK keep the stored password; a typed one replaces it (stored as a salted
// hash); removing it is a choice of its own. A new password applies from the
// next start.

#include "core/ui/FormWindow.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace brivna {

class frmUstawienia : public FormWindow {
    Q_OBJECT
public:
    explicit frmUstawienia(QWidget* parent = nullptr);

    void Form_Load();
    void cmdOk_Click();
    void cmdAnuluj_Click();
    void cmdPomoc_Click();
    void txtHaslo_Change();
    void txtHaslo2_GotFocus();
    void chkUsunHaslo_Click();

    QGroupBox* Frame2;
    QLabel *Label1, *Label2, *Label4, *Label5;
    QLineEdit *txtImie, *txtNazwisko, *txtMiasto, *txtUlica;
    QGroupBox* Frame4;
    QLabel *Label9, *Label10, *Label11;
    QLineEdit *txtLk, *txtBank, *txtKonto;
    QGroupBox* Frame1;
    QLabel* imgObrazek;
    QLabel *Label3, *Label6, *Label7, *Label8;
    QLineEdit *txtHaslo, *txtHaslo2;
    QCheckBox* chkUsunHaslo;
    QPushButton *cmdOk, *cmdAnuluj, *cmdPomoc;

    // The stored password (its hash) as read at Load; empty for none.
    QString LoadedPassword;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace brivna
