#pragma once
// The base of the program's dialog windows. It names the window after its
// form (objectName), routes activation between the program's windows to
// Form_Activate and Form_Deactivate, which paint the window with the active
// and inactive colours unless a window does more, and reads the window's
// texts from one caption table.

#include <QDialog>
#include <QString>

#include <initializer_list>

namespace brivna {

// One text of a window: the control (or the window itself), where the text
// goes, and its key in the texts table. The control's design-time text stays
// when the table has no row for the key.
struct Caption {
    enum class Target { Text, ToolTip, Title };
    QObject* control;
    const char* key;
    Target target = Target::Text;
};

class FormWindow : public QDialog {
    Q_OBJECT
public:
    explicit FormWindow(const QString& formName, QWidget* parent = nullptr);

    virtual void Form_Activate();
    virtual void Form_Deactivate();

protected:
    // Applies the window's caption table in order.
    void ApplyCaptions(std::initializer_list<Caption> captions);
};

}  // namespace brivna
