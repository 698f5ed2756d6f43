#pragma once
// The password window of the start-up: asks for the program password (at
// most three attempts) and, on the right one, empties SetupCopy.ProgramPassword,
// which tells the start-up to go on. Cancel, the close box and the third
// wrong entry leave it set. Its help button opens the window's help topic.

#include "core/ui/FormWindow.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace brivna {

class frmHaslo : public FormWindow {
    Q_OBJECT
public:
    explicit frmHaslo(QWidget* parent = nullptr);

    void Form_Load();
    void cmdOk_Click();
    void cmdAnuluj_Click();
    void cmdPomoc_Click();

    QLabel* Label1;
    QLineEdit* txtHaslo;
    QPushButton* cmdOk;
    QPushButton* cmdAnuluj;
    QPushButton* cmdPomoc;

private:
    int wrongEntries_ = 0;
};

}  // namespace brivna
