#pragma once
// The online account with which the question list logs in to the help desk:
// a user id of exactly 6 characters (or none) and its password. The password
// is shown only as stars; the window says where it is kept (the desktop's
// secret store, or the data file when no store answers). OK stores both,
// trimmed, and they apply at once; Cancel and Esc store nothing.

#include "core/ui/FormWindow.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace brivna {

class frmUstawieniaInternetowe : public FormWindow {
    Q_OBJECT
public:
    explicit frmUstawieniaInternetowe(QWidget* parent = nullptr);

    void Form_Load();
    void cmdOk_Click();
    void cmdAnuluj_Click();
    void lblwww_Click();
    void Form_MouseMove();
    void lblwww_MouseMove();

    QGroupBox* fraNoUser = nullptr;
    QLabel *lblKomentarz = nullptr, *lblwww = nullptr;
    QLineEdit* txtUserId = nullptr;
    QLabel* Label12[2] = {};  // only index 1 is used
    QLineEdit* txtHasloAktywacyjne = nullptr;
    // Where the password is kept.
    QLabel* lblMiejsceHasla = nullptr;
    QPushButton *cmdAnuluj = nullptr, *cmdOk = nullptr;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace brivna
