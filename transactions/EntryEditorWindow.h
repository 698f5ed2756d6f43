#pragma once
// What the income/expense editor and the transfer editor share: the date,
// amount and description boxes, the calculator, OK, Realise, Cancel and Help
// buttons, the pickers' hand-over, and closing at once when the stored row
// to edit is gone.

#include "core/state/SharedState.h"
#include "core/ui/FormWindow.h"
#include "transactions/WindowParts.h"

#include <optional>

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

    // The date, amount and description boxes with their labels above them
    // and the calculator beside the amount, in the first two rows.
    void PlaceBoxes(QLabel* dateLabel, QLabel* amountLabel, QLabel* descriptionLabel);
    // The bottom row: Realise at the left, OK, Cancel and Help at the right;
    // the window ends below it.
    void PlaceButtons(int top);
    // The amount box's amount, to the cent; none after the message that the
    // box holds no amount the program takes.
    std::optional<double> EnteredAmount() const;
    // Opens a template list in pick mode for templates of the record type and
    // gives the chosen template's id, 0 for none. Whatever the list and its
    // dialogs do to the shared records, the open flags and the inputs of this
    // editor is put back: only the id comes out.
    static qint64 ChooseTemplate(const QString& listName, EditRecordTypes type);
    // Tells the user that the stored row is gone; the window closes when shown.
    void CloseOnShow(const QString& text, const QString& title);

private:
    bool closesOnShow_ = false;
};

}  // namespace brivna
