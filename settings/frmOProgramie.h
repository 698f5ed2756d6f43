#pragma once
// The About window: the program's name and version and two links, to the
// vendor's web page and mail address. It keeps its own colours (it is not
// painted with the colour profile). A link turns red under the pointer and
// blue again when the pointer crosses the window's free surface.

#include "core/ui/FormWindow.h"

class QFrame;
class QLabel;
class QPushButton;

namespace brivna {

class frmOProgramie : public FormWindow {
    Q_OBJECT
public:
    explicit frmOProgramie(QWidget* parent = nullptr);

    void Form_Load();
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_MouseMove();
    void lblEmail_MouseMove();
    void lblwww_MouseMove();
    void lblEmail_Click();
    void lblwww_Click();
    void cmdZamknij_Click();

    QLabel* picLogo;
    QLabel* lblVersion;
    QLabel *Label1, *lblwww, *Label2, *lblEmail, *Label3, *Label4;
    QFrame* Line1;
    QPushButton* cmdZamknij;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace brivna
