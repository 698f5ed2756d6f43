#pragma once
// The wizard's welcome page at a first start: what the wizard will do, in
// four steps, and that aborting it takes back all it has set. Its one button
// goes on to the first step; closing the page in any other way does too. It
// hides the splash window.

#include "core/ui/FormWindow.h"

#include <array>

class QFrame;
class QLabel;
class QPushButton;

namespace brivna {

class frmKreatorWitamy : public FormWindow {
    Q_OBJECT
public:
    explicit frmKreatorWitamy(QWidget* parent = nullptr);

    void Form_Load();
    // The page keeps the system's colours.
    void Form_Activate() override {}
    void Form_Deactivate() override {}
    void cmdDalej_Click();

    QLabel *Picture1, *picLogo, *lblProdukt;
    QLabel* Label2;
    std::array<QLabel*, 2> Label3{};
    std::array<QLabel*, 4> Label4{};  // "step 1" to "step 4"
    std::array<QLabel*, 4> Label1{};  // what each step does
    std::array<QLabel*, 2> Label5{};  // (1) only
    QLabel* lblDol;
    QFrame* Line1;
    QPushButton* cmdDalej;
};

}  // namespace brivna
