#include "core/ui/AmountField.h"

#include "core/data/Formats.h"
#include "core/data/Texts.h"
#include "core/state/SharedState.h"
#include "core/ui/MessageBox.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

#include <algorithm>
#include <utility>

namespace brivna {

namespace {

constexpr int KeyBackspace = 8;
constexpr int KeyEnter = 13;

// The character code a key event types, as the key-press handlers see it
// (8 Backspace, 13 Enter); -1 for keys that type nothing and for shortcuts.
int typedCharacter(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return KeyEnter;
    case Qt::Key_Backspace:
        return KeyBackspace;
    default:
        break;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Ctrl without Alt is a shortcut (Ctrl+Alt is AltGr on some systems).
    if (modifiers.testFlag(Qt::MetaModifier)
        || (modifiers.testFlag(Qt::ControlModifier) && !modifiers.testFlag(Qt::AltModifier)))
        return -1;
    const QString text = event->text();
    if (text.size() != 1 || text[0].unicode() < 32 || text[0].unicode() == 127)
        return -1;
    return text[0].unicode();
}

// Routes the key presses of an amount field through its handlers.
class AmountFieldFilter : public QObject {
public:
    AmountFieldFilter(QLineEdit* box, AmountKeyPressHandler keyPress, AmountKeyDownHandler keyDown) :
        QObject(box), keyPress_(std::move(keyPress)), keyDown_(std::move(keyDown))
    {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* keyEvent = static_cast<QKeyEvent*>(event);
        int key = typedCharacter(keyEvent);
        if (key >= 0) {
            keyPress_(key);
            return key == 0;
        }
        if (!keyDown_)
            return false;
        int qtKey = keyEvent->key();
        keyDown_(qtKey);
        return qtKey == 0;
    }

private:
    AmountKeyPressHandler keyPress_;
    AmountKeyDownHandler keyDown_;
};

void setCaret(AmountFieldState& field, int caret)
{
    field.caret = std::clamp(caret, 0, int(field.text.size()));
    field.selectionLength = 0;
}

}  // namespace

QString AmountFieldText(const QString& text)
{
    bool ok = false;
    const double value = QLocale().toDouble(text.trimmed(), &ok);
    return ok ? FormatAmountPlain(value) : text;
}

void SetAmountFieldText(AmountFieldState& field, const QString& text)
{
    field.text = AmountFieldText(text);
    setCaret(field, 0);
}

void FormatAmountField(AmountFieldState& field)
{
    const QString formatted = AmountFieldText(field.text);
    if (formatted != field.text)
        SetAmountFieldText(field, formatted);
}

void SelectAmountFieldDecimals(AmountFieldState& field)
{
    const int length = int(field.text.trimmed().size());
    if (length < 2)
        return;
    field.caret = length - 2;
    field.selectionLength = 2;
}

void AmountFieldKeyPress(int& key, AmountFieldState& field)
{
    int result = 0;
    if (key == u',' || key == u'.')
        SelectAmountFieldDecimals(field);
    else if (key >= u'0' && key <= u'9')
        AmountFieldInsertDigit(key - u'0', field);
    else if (key == KeyBackspace)
        result = KeyBackspace;
    else if (key == u'c')
        SetAmountFieldText(field, QStringLiteral("0"));
    key = result;
}

void AmountFieldInsertDigit(int digit, AmountFieldState& field)
{
    const QString text = field.text;
    const int caret = field.caret;
    const int length = int(text.trimmed().size());
    // The separator stands at length - 3, the decimals after it. A text too
    // short for that (a lone separator) has an empty integer part and
    // whatever decimals exist.
    const QString integer = text.left(std::max(0, length - 3));
    const QString decimals = text.right(2);
    const QString separator(Env.DecimalSeparator);
    const QString typed = QString::number(digit);

    // Typed into a box the user has emptied, the digit starts a new amount,
    // which the next digits go on filling from the left. Typed over a
    // selection that holds the whole integer part, it replaces what is
    // selected, as in any text box: over the whole text it starts a new
    // amount, over the integer part it keeps the decimals.
    const bool emptied = length == 0;
    if (emptied || (caret == 0 && field.selectionLength > 0 && field.selectionLength >= integer.size())) {
        const bool newAmount = emptied || field.selectionLength >= length;
        SetAmountFieldText(field, typed + separator + (newAmount ? QStringLiteral("00") : decimals));
        setCaret(field, 1);
        return;
    }
    if (caret < length - 2) {                                                      // in the integer part
        const QString kept = integer == QLatin1String("0") ? QString() : integer;  // a lone zero is replaced
        if (text.size() < AmountFieldLengthLimit) {
            SetAmountFieldText(field, kept.left(caret) + typed + kept.right(length - caret - 3) + separator + decimals);
            setCaret(field, caret + 1);
        }
    } else if (caret == length - 2) {  // just after the separator
        SetAmountFieldText(field, integer + separator + typed + decimals.right(1));
        setCaret(field, length - 1);
    } else {  // between the decimals or at the end
        SetAmountFieldText(field, integer + separator + decimals.left(1) + typed);
        setCaret(field, length);
    }
}

AmountFieldState ReadAmountField(const QLineEdit* box)
{
    AmountFieldState field;
    field.text = box->text();
    if (box->hasSelectedText()) {
        field.caret = int(box->selectionStart());
        field.selectionLength = int(box->selectedText().size());
    } else {
        field.caret = box->cursorPosition();
    }
    return field;
}

void WriteAmountField(QLineEdit* box, const AmountFieldState& field)
{
    if (box->text() != field.text)
        box->setText(field.text);
    if (field.selectionLength > 0)
        box->setSelection(field.caret, field.selectionLength);
    else
        box->setCursorPosition(field.caret);
}

void FormatAmountField(QLineEdit* box)
{
    AmountFieldState field = ReadAmountField(box);
    const QString before = field.text;
    FormatAmountField(field);
    if (field.text != before)
        WriteAmountField(box, field);
}

void AmountFieldKeyPress(int& key, QLineEdit* box)
{
    const AmountFieldState before = ReadAmountField(box);
    AmountFieldState field = before;
    AmountFieldKeyPress(key, field);
    if (field != before) {
        box->setFocus();
        WriteAmountField(box, field);
    }
}

void AmountFieldInsertDigit(int digit, QLineEdit* box)
{
    box->setFocus();
    AmountFieldState field = ReadAmountField(box);
    AmountFieldInsertDigit(digit, field);
    WriteAmountField(box, field);
}

std::optional<double> AcceptedAmount(QLineEdit* box)
{
    const std::optional<double> amount = ReadEnteredAmount(box->text());
    if (amount)
        return amount;
    const QString text =
        GetText(QStringLiteral("OgolneKwotaBledna"),
                QStringLiteral("Kwota „%1” jest nieprawidłowa. Wpisz kwotę od %2 do %3."))
            .arg(box->text(), FormatAmountPlain(0), FormatNumberPattern(LargestAmount, QStringLiteral("# ### ##0.00")));
    MyMsgBox(text, 1, GetText(QStringLiteral("OgolneKwotaBlednaTytul"), QStringLiteral("Błędna kwota")), 2);
    box->setFocus();
    box->selectAll();
    return std::nullopt;
}

void AttachAmountField(QLineEdit* box, AmountKeyPressHandler keyPress, AmountKeyDownHandler keyDown)
{
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QObject::connect(box, &QLineEdit::textChanged, box, [box] { FormatAmountField(box); });
    if (!keyPress) {
        keyPress = [box](int& key) {
            if (key != KeyEnter)
                AmountFieldKeyPress(key, box);
        };
    }
    box->installEventFilter(new AmountFieldFilter(box, std::move(keyPress), std::move(keyDown)));
}

}  // namespace brivna
