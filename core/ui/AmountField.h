#pragma once
// Amount fields: right-aligned text boxes that always hold a number with two
// decimals ("######0.00", the locale's separator) and are edited digit by
// digit, like a cash register, instead of as free text.
//
// The editing rules work on an AmountFieldState (text, caret, selection) so
// that the calculators can run them on a model of their display; the QLineEdit
// overloads read the box, apply the rule and write the box back.
//
// The 10-character limit of a field is kept by the digit rule, not by
// QLineEdit::setMaxLength: a calculator result may be longer and must be shown
// whole.

#include <QString>

#include <functional>
#include <optional>

class QLineEdit;

namespace brivna {

// Typing a digit into the integer part stops at this length of the whole text
// (seven integer digits, the separator and two decimals).
inline constexpr int AmountFieldLengthLimit = 10;

struct AmountFieldState {
    QString text;
    int caret = 0;            // the insertion point; the selection starts here
    int selectionLength = 0;  // characters selected after the caret
    bool operator==(const AmountFieldState&) const = default;
};

// The text in the amount-field form when it reads as a number in the locale's
// number format (two decimals, halves away from zero); otherwise unchanged.
QString AmountFieldText(const QString& text);

// The program assigns a text: the change handler reformats it and the caret
// goes to the start.
void SetAmountFieldText(AmountFieldState& field, const QString& text);

// The change handler: reformats the text; a text that changes puts the caret
// at the start, one that stays as it is keeps caret and selection.
void FormatAmountField(AmountFieldState& field);

// The key-press filter, with the typed character's code (8 Backspace, 13
// Enter): "," and "." select the decimals, digits are placed by
// AmountFieldInsertDigit, "c" clears the field to zero. On return the code is
// 8 for Backspace (which the box then handles) and 0 for every other key.
void AmountFieldKeyPress(int& key, AmountFieldState& field);

// Places a digit: into the integer part (replacing a lone zero, while the text
// is shorter than the limit), else over the first or the second decimal. Into
// an empty field it starts a new amount (the digit, the caret after it). Over
// a selection from the start that holds the whole integer part it replaces
// the selection: a new amount over the whole text, a new integer part else.
void AmountFieldInsertDigit(int digit, AmountFieldState& field);

// Selects the two decimals (the caret before them).
void SelectAmountFieldDecimals(AmountFieldState& field);

// ---- The same on a box ----------------------------------------------------------

AmountFieldState ReadAmountField(const QLineEdit* box);
// Writes text, caret and selection into the box (the text only when it differs).
void WriteAmountField(QLineEdit* box, const AmountFieldState& field);

void FormatAmountField(QLineEdit* box);
void AmountFieldKeyPress(int& key, QLineEdit* box);
void AmountFieldInsertDigit(int digit, QLineEdit* box);

// Receives the typed character's code and leaves 0 to swallow the key; any
// other code lets the key go on to the box.
using AmountKeyPressHandler = std::function<void(int& key)>;
// Receives the Qt key of a key that types no character (Delete, arrows,
// shortcuts) and leaves 0 to swallow it.
using AmountKeyDownHandler = std::function<void(int& qtKey)>;

// OK's reading of an amount box: its amount (ReadEnteredAmount; an empty box
// is 0), or none after telling the user that the box holds no amount from
// 0.00 to 9 999 999.99, with the focus on the box. Every window that stores an
// amount reads its boxes through this.
std::optional<double> AcceptedAmount(QLineEdit* box);

// Makes a plain box an amount field: right-aligned, reformatted on every
// change, typed characters passed through the key-press handler. Without a
// handler the box uses AmountFieldKeyPress and lets Enter go on to the window
// (its default button). Navigation keys, Delete, Tab, Esc and the Ctrl
// shortcuts (copy, paste, undo) reach the box as usual unless a key-down
// handler takes them.
void AttachAmountField(QLineEdit* box, AmountKeyPressHandler keyPress = {}, AmountKeyDownHandler keyDown = {});

}  // namespace brivna
