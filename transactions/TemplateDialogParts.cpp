/*
 * Builds the fixed parts of a template dialog, placed in twips: the two labelled text boxes at the
 * top and the button row at a height the caller chooses. The functions only create and place the
 * widgets and return pointers to them; connecting the buttons is left to the caller. The window
 * owns the widgets as their parent.
 */
#include "transactions/TemplateDialogParts.h"

#include "core/ui/Controls.h"
#include "core/ui/Twips.h"
#include "transactions/EntryIcons.h"
#include "transactions/WindowParts.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace brivna {

TemplateDialogBoxes NewTemplateBoxes(QDialog* window, const QString& descriptionCaption)
{
    TemplateDialogBoxes boxes;
    boxes.Label1 = NewLabel(window, "Label1", QStringLiteral("&Nazwa"), TwipsRect(120, 120, 3000, 255));
    boxes.txtNazwa = new QLineEdit(window);
    boxes.txtNazwa->setObjectName(QStringLiteral("txtNazwa"));
    boxes.txtNazwa->setGeometry(TwipsRect(120, 375, 3000, 330));
    LimitTypedLength(boxes.txtNazwa, TemplateNameLength);
    // The buddy makes the label's & key, Alt+N, move the focus to the box.
    boxes.Label1->setBuddy(boxes.txtNazwa);
    boxes.Label5 = NewLabel(window, "Label5", descriptionCaption, TwipsRect(120, 810, 3000, 255));
    boxes.txtOpis = new QLineEdit(window);
    boxes.txtOpis->setObjectName(QStringLiteral("txtOpis"));
    boxes.txtOpis->setGeometry(TwipsRect(120, 1065, 6960, 330));
    LimitTypedLength(boxes.txtOpis, TemplateDescriptionLength);
    boxes.Label5->setBuddy(boxes.txtOpis);
    return boxes;
}

TemplateDialogButtons NewTemplateButtons(QDialog* window, int top)
{
    TemplateDialogButtons buttons;
    buttons.cmdOk = NewButton(window, "cmdOk", QStringLiteral("&OK"));
    buttons.cmdOk->setGeometry(TwipsRect(3960, top, 1200, 420));
    buttons.cmdOk->setDefault(true);
    buttons.cmdAnuluj = NewButton(window, "cmdAnuluj", QStringLiteral("&Anuluj"));
    buttons.cmdAnuluj->setGeometry(TwipsRect(5280, top, 1200, 420));
    buttons.cmdPomoc = NewButton(window, "cmdPomoc", QString());
    buttons.cmdPomoc->setIcon(EntryIcon(EntryIconKind::Help));
    buttons.cmdPomoc->setGeometry(TwipsRect(6600, top, 480, 420));
    // The height is the 420 of the buttons plus a margin of 150. The width leaves 120 to the right
    // of the Help button, which ends at 7080, as the description box does.
    window->setFixedSize(TwipsRect(0, 0, 7200, top + 570).size());
    return buttons;
}

}  // namespace brivna
