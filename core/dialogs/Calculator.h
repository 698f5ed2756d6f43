#pragma once
// The two calculators: the pop-up one next to an amount field (frmKalkulator)
// and the stand-alone one of the main window (frmKalkulatorCaly). Both have the
// same keypad and arithmetic: CalculatorEngine holds it, CalculatorWindow the
// keypad window both derive from.
//
// They take their input and give their result through the shared Calculator
// record: Top and Left (screen position, twips) and Value (the amount text).

#include "core/ui/AmountField.h"

#include <QDialog>
#include <QString>

#include <array>

class QLineEdit;
class QPushButton;

namespace brivna {

// The keys and arithmetic of a calculator over a model of its display (an
// amount field). Each method is one key; the window copies its display into
// display() before and back after.
class CalculatorEngine {
public:
    enum Operation { NoOperation = -1, Add = 0, Subtract = 1, Multiply = 2, Divide = 3 };

    // The display starts with the handed-in value.
    explicit CalculatorEngine(const QString& value);

    AmountFieldState& display() { return display_; }
    const AmountFieldState& display() const { return display_; }
    const QString& accumulator() const { return accumulator_; }
    int pendingOperation() const { return pendingOperation_; }

    void digitKey(int digit);  // 0 to 9
    void separatorKey();       // the decimal separator
    void operationKey(int operation);
    void equalsKey();
    void percentKey();
    void clearKey();  // C: clears display and first operand, keeps the operation
    // A character typed into the display (13 Enter); leaves in key what goes on
    // to the box (8 for Backspace, else 0).
    void typedKey(int& key);
    void deleteKey();  // Delete in the display: as a typed "c"

private:
    void startNewNumberIfDue();
    void compute();
    void showResult(double value);

    AmountFieldState display_;
    QString accumulator_;  // the first operand, as the display showed it
    int pendingOperation_ = NoOperation;
    bool startNewNumber_ = false;  // the next digit moves the display into the accumulator
    bool numberEntered_ = false;   // a digit or separator came after the last operation key
};

// The keypad window both calculators are: the display txtWyswietlacz with the
// close button cmdZamknij to its right, and below them the keys in five rows.
class CalculatorWindow : public QDialog {
    Q_OBJECT
public:
    QLineEdit* txtWyswietlacz = nullptr;
    QPushButton* cmdZamknij = nullptr;
    std::array<QPushButton*, 10> cmdLiczba{};
    std::array<QPushButton*, 4> cmdDzialanie{};
    QPushButton* cmdKoma = nullptr;
    QPushButton* cmdOblicz = nullptr;
    QPushButton* cmdProcent = nullptr;
    QPushButton* cmdC = nullptr;

    void Form_Load();
    void Form_Resize();
    void Form_Activate();
    void Form_Deactivate();
    void txtWyswietlacz_KeyPress(int& keyAscii);
    void txtWyswietlacz_KeyDown(int& keyCode);
    void cmdLiczba_Click(int index);
    void cmdKoma_Click();
    void cmdDzialanie_Click(int index);
    void cmdOblicz_Click();
    void cmdProcent_Click();
    void cmdC_Click();
    void cmdZamknij_Click();
    // Hands the display back in Calculator.Value and closes.
    void ReturnValueAndClose();

protected:
    // keyWidth in twips: the keys differ in width between the two windows.
    CalculatorWindow(QWidget* parent, Qt::WindowFlags flags, int keyWidth);

    void showEvent(QShowEvent* event) override;

private:
    // Runs a key of the engine on the display and gives the display the focus.
    template <typename Key>
    void onDisplay(Key key);

    CalculatorEngine engine_;
};

// Where an opener puts the pop-up calculator: its top-left corner at the
// amount field's place in the window (the window's outer corner plus the
// field's position inside it, in twips) moved by these offsets, and by the
// platform's layout offsets (Env.LayoutOffsetLeft and Top) where they apply.
struct CalculatorPlace {
    int left = 0;
    int top = 0;
    bool withLayoutOffsets = true;
};
// The editors, the receipt, the account dialog and the transfer-order editor.
inline constexpr CalculatorPlace BelowAmountField{68, 335, true};
// The category limit dialog.
inline constexpr CalculatorPlace BelowLimitField{50, 290, false};

// The calculator button of an amount field: opens the pop-up calculator at
// its place by the field, with the field's amount, and writes its result back
// into the field, which gets the focus.
void OpenPopUpCalculator(QLineEdit* field, const CalculatorPlace& place = BelowAmountField);

// The main window's calculator button: opens the stand-alone calculator at the
// window's centre, starting at zero.
void OpenStandAloneCalculator(QWidget* mainWindow);

}  // namespace brivna
