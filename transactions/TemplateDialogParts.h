#pragma once
// What the two template dialogs share: the name and description boxes at the
// top and the OK, Cancel and Help row at the bottom.

#include <QString>

class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;

namespace brivna {

struct TemplateDialogBoxes {
    QLabel* Label1 = nullptr;  // over the name
    QLineEdit* txtNazwa = nullptr;
    QLabel* Label5 = nullptr;  // over the description
    QLineEdit* txtOpis = nullptr;
};
// The name box (20 characters) and the description box (150) with their
// labels; the choice frames go below them, from 1530 twips.
TemplateDialogBoxes NewTemplateBoxes(QDialog* window, const QString& descriptionCaption);

struct TemplateDialogButtons {
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdAnuluj = nullptr;
    QPushButton* cmdPomoc = nullptr;
};
// OK (the default button), Cancel (Esc) and Help at the given top; the
// window ends below them.
TemplateDialogButtons NewTemplateButtons(QDialog* window, int top);

inline constexpr int TemplateNameLength = 20;
inline constexpr int TemplateDescriptionLength = 150;

}  // namespace brivna
