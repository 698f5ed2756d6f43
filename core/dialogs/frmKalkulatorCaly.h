#pragma once
// The stand-alone calculator of the main window: a small window with a fixed
// title bar; closing it by the title bar or with Esc leaves Calculator.Value
// as it was.

#include "core/dialogs/Calculator.h"

namespace brivna {

class frmKalkulatorCaly : public CalculatorWindow {
    Q_OBJECT
public:
    explicit frmKalkulatorCaly(QWidget* parent = nullptr);

    void Form_Load();
};

}  // namespace brivna
