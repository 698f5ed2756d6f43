#pragma once
// The limit dialog: the monthly limit of the category CurrentCategory.Code of
// the kind CurrentCategory.Kind (0: no limit), typed into an amount field or
// taken from the pop-up calculator. OK stores it and accepts the dialog; when
// it cannot be stored the user is told and the dialog stays open.

#include "core/ui/FormWindow.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace brivna {

class frmLimitDlaKategorii : public FormWindow {
    Q_OBJECT
public:
    explicit frmLimitDlaKategorii(QWidget* parent = nullptr);

    QGroupBox* fralimit = nullptr;
    QLabel* lblNazwaKategorii = nullptr;  // continues the frame's title
    QLabel* lbl = nullptr;
    QLineEdit* txtLimit = nullptr;
    QToolButton* cmdKalkulator = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdAnuluj = nullptr;
    QToolButton* cmdPomoc = nullptr;

    void Form_Load();
    void cmdKalkulator_Click();
    void cmdOk_Click();
    void cmdAnuluj_Click();
    void cmdPomoc_Click();

private:
    // Puts the category's name on the frame's title line, right after its caption.
    void placeNameAfterTitle();
};

}  // namespace brivna
