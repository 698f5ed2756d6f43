#pragma once
// The pop-up calculator: opened next to an amount field, without border or
// title bar; its close button hands the display back in Calculator.Value.

#include "core/dialogs/Calculator.h"

namespace brivna {

class frmKalkulator : public CalculatorWindow {
    Q_OBJECT
public:
    explicit frmKalkulator(QWidget* parent = nullptr);

    // Only the close button ends the window, so the display always goes back.
    void reject() override {}

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace brivna
