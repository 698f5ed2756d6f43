#pragma once
// What the income/expense editor and the transfer editor share: the date,
// amount and description boxes, the calculator, OK, Realise, Cancel and Help
// buttons, the pickers' hand-over, and closing at once when the stored row
// to edit is gone.

#include "core/state/SharedState.h"
#include "core/ui/FormWindow.h"

#include <initializer_list>

class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace brivna {

class EntryEditorWindow : public FormWindow {
    Q_OBJECT
public:
    QDateEdit* dtpData = nullptr;
    QLineEdit* txtKwota = nullptr;  // an amount field: always two decimals
    QPushButton* cmdKalkulator = nullptr;
    QLineEdit* txtOpis = nullptr;
    QPushButton* cmdRealizuj = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdAnuluj = nullptr;  // the window's cancel button: Esc
    QPushButton* cmdPomoc = nullptr;

    // Paints the window, then reformats the amount once.
    void Form_Activate() override;
    // The pop-up calculator below the amount box; its result goes into the box.
    void cmdKalkulator_Click();
    void cmdAnuluj_Click();
    void cmdPomoc_Click();

    // True when loading found the stored row gone: the window then closes
    // as soon as it is shown.
    bool closesOnShow() const { return closesOnShow_; }
    int exec() override;

protected:
    EntryEditorWindow(const QString& formName, QWidget* parent);

    // The text of a key of the texts table.
    static QString Text(const char* key);
    // Controls at their places (twips); buttons are never pressed by Enter
    // unless made the default.
    static QLabel* NewLabel(QWidget* parent, const char* name, const QString& caption, const QRect& place);
    static QPushButton* NewButton(QWidget* parent, const char* name, const QString& caption);
    // The frame of one chosen record across the window at the given top: its
    // caption, the label showing the record and the button of its picker.
    static QGroupBox* NewChoiceFrame(QWidget* parent, const char* name, const QString& title, int top,
                                     QLabel*& label, const char* labelName, const QString& labelText,
                                     QPushButton*& button, const char* buttonName);
    // The date, amount and description boxes with their labels above them
    // and the calculator beside the amount, in the first two rows.
    void PlaceBoxes(QLabel* dateLabel, QLabel* amountLabel, QLabel* descriptionLabel);
    // The bottom row: Realise at the left, OK, Cancel and Help at the right;
    // the window ends below it.
    void PlaceButtons(int top);
    // Tab moves through the controls in this order.
    static void ChainTabOrder(std::initializer_list<QWidget*> controls);

    // Puts a stored description into its box whole: a stored text may carry
    // trailing blanks beyond what can be typed.
    void ShowDescription(const QString& text);
    // The amount box's amount, to the cent.
    double EnteredAmount() const;
    // Opens an account, category or counterparty browser in pick mode over
    // the given label. The windows below keep their own inputs and modes.
    void ShowPicker(const QString& formName, QWidget* placeBy);
    // An account's creation day and balance (done items of all dates), read
    // from the data file: what saving checks the entry against.
    static void ReadAccountFigures(AccountRecord& account);
    // Tells the user that the stored row is gone; the window closes when shown.
    void CloseOnShow(const QString& text, const QString& title);

private:
    bool closesOnShow_ = false;
};

}  // namespace brivna
