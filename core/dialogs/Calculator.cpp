#include "core/dialogs/Calculator.h"

#include "core/data/Formats.h"
#include "core/state/SharedState.h"
#include "core/ui/Activation.h"
#include "core/ui/Colouring.h"
#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "core/ui/Twips.h"

#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include <cmath>
#include <optional>

namespace brivna {

namespace {

// A text read as a number in the locale's format; 0 when it is none.
double readLocaleNumber(const QString& text)
{
    bool ok = false;
    const double value = QLocale().toDouble(text.trimmed(), &ok);
    return ok ? value : 0;
}

// The operation a typed character stands for, or NoOperation.
int operationOfCharacter(int key)
{
    switch (key) {
    case u'+':
        return CalculatorEngine::Add;
    case u'-':
        return CalculatorEngine::Subtract;
    case u'*':
        return CalculatorEngine::Multiply;
    case u'/':
        return CalculatorEngine::Divide;
    default:
        return CalculatorEngine::NoOperation;
    }
}

constexpr int KeyEnter = 13;

// Whole cents of an amount, while they stay within the range where a double
// holds an amount to the cent exactly.
std::optional<qint64> wholeCents(double amount)
{
    const double cents = std::round(amount * 100);
    if (!(std::fabs(cents) < 1e15))
        return std::nullopt;
    return qint64(cents);
}

// x * y / z cents rounded to the cent on the exact integers, so that a tie is
// the tie of the decimal amounts, not of their binary neighbours. None when an
// operand or the result leaves the exact range.
std::optional<double> exactCents(std::optional<qint64> x, std::optional<qint64> y, std::optional<qint64> z,
                                 Rounding mode)
{
    qint64 numerator = 0;
    if (!x || !y || !z || *z == 0 || __builtin_mul_overflow(*x, *y, &numerator))
        return std::nullopt;
    qint64 denominator = *z;
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    qint64 cents = numerator / denominator;
    const qint64 remainder = numerator % denominator;
    const qint64 twice = 2 * (remainder < 0 ? -remainder : remainder);
    if (twice > denominator || (twice == denominator && (mode == Rounding::HalfAwayFromZero || cents % 2 != 0)))
        cents += numerator < 0 ? -1 : 1;
    if (!wholeCents(double(cents) / 100))
        return std::nullopt;
    return double(cents) / 100;
}

}  // namespace

// ---- Engine -------------------------------------------------------------------

CalculatorEngine::CalculatorEngine(const QString& value) { SetAmountFieldText(display_, value); }

void CalculatorEngine::startNewNumberIfDue()
{
    if (!startNewNumber_)
        return;
    accumulator_ = display_.text;
    SetAmountFieldText(display_, QStringLiteral("0"));
    startNewNumber_ = false;
}

void CalculatorEngine::showResult(double value)
{
    // An overflow leaves the display as it was.
    if (std::isfinite(value))
        SetAmountFieldText(display_, FormatAmountPlain(value));
}

// Sums and quotients are rounded to the cent with ties to the even cent;
// differences and products are shown as they come (the display rounds them
// half away from zero). Products and quotients are worked out on whole cents
// (1,15 * 1,5 is 1,725 and shows 1,73). A zero divisor leaves the display as
// it was.
void CalculatorEngine::compute()
{
    QString first = accumulator_;
    QString second = display_.text;
    const double a = ParseAmount(first);
    const double b = ParseAmount(second);
    switch (pendingOperation_) {
    case Add:
        showResult(RoundDecimal(a + b, 2, Rounding::HalfToEven));
        break;
    case Subtract:
        showResult(a - b);
        break;
    case Multiply:
        showResult(exactCents(wholeCents(a), wholeCents(b), 100, Rounding::HalfAwayFromZero).value_or(a * b));
        break;
    case Divide:
        if (b != 0)
            showResult(exactCents(wholeCents(a), 100, wholeCents(b), Rounding::HalfToEven)
                           .value_or(RoundDecimal(a / b, 2, Rounding::HalfToEven)));
        break;
    default:
        break;
    }
    accumulator_ = QStringLiteral("0");
    pendingOperation_ = NoOperation;
}

void CalculatorEngine::digitKey(int digit)
{
    startNewNumberIfDue();
    numberEntered_ = true;
    AmountFieldInsertDigit(digit, display_);
}

void CalculatorEngine::separatorKey()
{
    startNewNumberIfDue();
    numberEntered_ = true;
    if (!display_.text.contains(Env.DecimalSeparator))
        SetAmountFieldText(display_, display_.text + Env.DecimalSeparator);
    SelectAmountFieldDecimals(display_);
}

// An operation key computes the pending operation only when a number was
// entered after it, so pressing it twice changes nothing the second time.
void CalculatorEngine::operationKey(int operation)
{
    if (numberEntered_) {
        compute();
        numberEntered_ = false;
    }
    pendingOperation_ = operation;
    startNewNumber_ = true;
}

void CalculatorEngine::equalsKey()
{
    compute();
    startNewNumber_ = true;
}

// The percentage of the first operand; the pending operation is dropped.
void CalculatorEngine::percentKey()
{
    const double a = readLocaleNumber(accumulator_);
    const double b = readLocaleNumber(display_.text);
    showResult(exactCents(wholeCents(a), wholeCents(b), 10000, Rounding::HalfToEven)
                   .value_or(RoundDecimal(a * b / 100, 2, Rounding::HalfToEven)));
    accumulator_ = QStringLiteral("0");
    pendingOperation_ = NoOperation;
    startNewNumber_ = true;
}

void CalculatorEngine::clearKey()
{
    accumulator_ = QStringLiteral("0");
    SetAmountFieldText(display_, QStringLiteral("0"));
}

// Typed keys act as their buttons; a typed separator starts a new number as
// the separator button does, so ",5" after an operation enters 0.5. A typed
// operator then counts as a number entered: a second one typed at once
// computes with the first operand already cleared (5 "*" "*" gives 0,00,
// 5 "+" "+" keeps 5,00), where a second button press changes nothing.
void CalculatorEngine::typedKey(int& key)
{
    if (key == KeyEnter) {
        equalsKey();
        key = 0;
        return;
    }
    const int operation = operationOfCharacter(key);
    if (key == u'%') {
        percentKey();
    } else if (operation != NoOperation) {
        operationKey(operation);
        numberEntered_ = true;
    } else if ((key >= u'0' && key <= u'9') || key == u',' || key == u'.') {
        startNewNumberIfDue();
        numberEntered_ = true;
    }
    AmountFieldKeyPress(key, display_);
}

void CalculatorEngine::deleteKey()
{
    int key = u'c';
    typedKey(key);
}

// ---- Window -------------------------------------------------------------------

CalculatorWindow::CalculatorWindow(QWidget* parent, Qt::WindowFlags flags, int keyWidth) :
    QDialog(parent, flags), engine_(QString())
{
    constexpr int margin = 60, gap = 30, keyHeight = 375;
    const int pitchX = keyWidth + gap, pitchY = keyHeight + gap;
    const int keypadTop = margin + keyHeight + margin;
    auto place = [&](QWidget* control, int column, int row, int columns) {
        const int width = columns * keyWidth + (columns - 1) * gap;
        control->setGeometry(Pixels(margin + column * pitchX), Pixels(keypadTop + row * pitchY), Pixels(width),
                             Pixels(keyHeight));
    };
    auto key = [&](const QString& name, const QString& caption, int column, int row, int columns = 1) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(name);
        button->setAutoDefault(false);
        place(button, column, row, columns);
        return button;
    };

    txtWyswietlacz = new QLineEdit(this);
    txtWyswietlacz->setObjectName(QStringLiteral("txtWyswietlacz"));
    txtWyswietlacz->setGeometry(Pixels(margin), Pixels(margin), Pixels(3 * keyWidth + 2 * gap), Pixels(keyHeight));
    AttachAmountField(
        txtWyswietlacz, [this](int& key) { txtWyswietlacz_KeyPress(key); },
        [this](int& key) { txtWyswietlacz_KeyDown(key); });

    cmdZamknij = new QPushButton(this);
    cmdZamknij->setObjectName(QStringLiteral("cmdZamknij"));
    SetTag(cmdZamknij, QStringLiteral("e"));
    cmdZamknij->setAutoDefault(false);
    cmdZamknij->setGeometry(Pixels(margin + 3 * pitchX), Pixels(margin), Pixels(keyWidth), Pixels(keyHeight));
    connect(cmdZamknij, &QPushButton::clicked, this, [this] { cmdZamknij_Click(); });

    const int digitCells[10][2] = {{0, 3}, {0, 2}, {1, 2}, {2, 2}, {0, 1}, {1, 1}, {2, 1}, {0, 0}, {1, 0}, {2, 0}};
    for (int d = 0; d < 10; ++d) {
        cmdLiczba[d] = key(QStringLiteral("cmdLiczba_%1").arg(d), QString::number(d), digitCells[d][0],
                           digitCells[d][1], d == 0 ? 2 : 1);
        connect(cmdLiczba[d], &QPushButton::clicked, this, [this, d] { cmdLiczba_Click(d); });
    }
    const QString operationCaptions[4] = {QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("*"),
                                          QStringLiteral("/")};
    for (int o = 0; o < 4; ++o) {
        cmdDzialanie[o] = key(QStringLiteral("cmdDzialanie_%1").arg(o), operationCaptions[o], 3, o);
        connect(cmdDzialanie[o], &QPushButton::clicked, this, [this, o] { cmdDzialanie_Click(o); });
    }
    cmdKoma = key(QStringLiteral("cmdKoma"), QStringLiteral("."), 2, 3);
    cmdOblicz = key(QStringLiteral("cmdOblicz"), QStringLiteral("="), 0, 4, 2);
    cmdProcent = key(QStringLiteral("cmdProcent"), QStringLiteral("%"), 2, 4);
    cmdC = key(QStringLiteral("cmdC"), QStringLiteral("C"), 3, 4);
    connect(cmdKoma, &QPushButton::clicked, this, [this] { cmdKoma_Click(); });
    connect(cmdOblicz, &QPushButton::clicked, this, [this] { cmdOblicz_Click(); });
    connect(cmdProcent, &QPushButton::clicked, this, [this] { cmdProcent_Click(); });
    connect(cmdC, &QPushButton::clicked, this, [this] { cmdC_Click(); });

    WatchActivation(
        this, [this] { Form_Activate(); }, [this] { Form_Deactivate(); });
    setFixedSize(Pixels(2 * margin + 4 * keyWidth + 3 * gap), Pixels(keypadTop + 5 * keyHeight + 4 * gap + margin));
}

template <typename Key>
void CalculatorWindow::onDisplay(Key key)
{
    engine_.display() = ReadAmountField(txtWyswietlacz);
    key();
    txtWyswietlacz->setFocus();
    WriteAmountField(txtWyswietlacz, engine_.display());
}

void CalculatorWindow::Form_Load()
{
    engine_ = CalculatorEngine(HandOver.Calculator.Value);
    WriteAmountField(txtWyswietlacz, engine_.display());
}

void CalculatorWindow::Form_Resize() { move(Pixels(HandOver.Calculator.Left), Pixels(HandOver.Calculator.Top)); }

void CalculatorWindow::Form_Activate()
{
    ColourTargetForm = this;
    ColourActiveForm();
}

void CalculatorWindow::Form_Deactivate() { ColourInactiveForm(); }

void CalculatorWindow::txtWyswietlacz_KeyPress(int& keyAscii)
{
    onDisplay([&] { engine_.typedKey(keyAscii); });
}

void CalculatorWindow::txtWyswietlacz_KeyDown(int& keyCode)
{
    if (keyCode != Qt::Key_Delete)
        return;
    onDisplay([&] { engine_.deleteKey(); });
    keyCode = 0;
}

void CalculatorWindow::cmdLiczba_Click(int index)
{
    onDisplay([&] { engine_.digitKey(index); });
}

void CalculatorWindow::cmdKoma_Click()
{
    onDisplay([&] { engine_.separatorKey(); });
}

void CalculatorWindow::cmdDzialanie_Click(int index)
{
    onDisplay([&] { engine_.operationKey(index); });
}

void CalculatorWindow::cmdOblicz_Click()
{
    onDisplay([&] { engine_.equalsKey(); });
}

void CalculatorWindow::cmdProcent_Click()
{
    onDisplay([&] { engine_.percentKey(); });
}

void CalculatorWindow::cmdC_Click()
{
    onDisplay([&] { engine_.clearKey(); });
}

void CalculatorWindow::cmdZamknij_Click() { ReturnValueAndClose(); }

void CalculatorWindow::ReturnValueAndClose()
{
    HandOver.Calculator.Value = txtWyswietlacz->text();
    accept();
}

void CalculatorWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Form_Resize();
}

// ---- Openers --------------------------------------------------------------------

void OpenPopUpCalculator(QLineEdit* field, const CalculatorPlace& place)
{
    const QWidget* window = field->window();
    const QPoint corner = window->frameGeometry().topLeft();
    const QPoint inWindow = field->mapTo(window, QPoint(0, 0));
    HandOver.Calculator.Left =
        Twips(corner.x()) + Twips(inWindow.x()) + place.left + (place.withLayoutOffsets ? Env.LayoutOffsetLeft : 0);
    HandOver.Calculator.Top =
        Twips(corner.y()) + Twips(inWindow.y()) + place.top + (place.withLayoutOffsets ? Env.LayoutOffsetTop : 0);
    HandOver.Calculator.Value = field->text();
    if (ShowModal(FormNames::frmKalkulator) == ModalRefused)
        return;
    field->setText(HandOver.Calculator.Value);
    field->setFocus();
}

void OpenStandAloneCalculator(QWidget* mainWindow)
{
    // The centre in whole twips, a half to the even neighbour.
    const QRect frame = mainWindow->frameGeometry();
    HandOver.Calculator.Left = int(std::nearbyint(Twips(frame.left()) + Twips(frame.width()) / 2.0));
    HandOver.Calculator.Top = int(std::nearbyint(Twips(frame.top()) + Twips(frame.height()) / 2.0));
    HandOver.Calculator.Value = FormatAmountPlain(0);  // zero with the locale's separator
    ShowModal(FormNames::frmKalkulatorCaly);
}

}  // namespace brivna
