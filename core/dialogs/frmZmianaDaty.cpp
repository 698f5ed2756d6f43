/*
 * Lets the user change the working date held in the shared HandOver.Period. The constructor adds a
 * caption and one picker to what DateDialog provides, makes room for them, and calls Form_Load for
 * the texts and the present date. The picker's date goes back to the shared state in cmdOk_Click.
 */
#include "core/dialogs/frmZmianaDaty.h"

#include "core/data/Texts.h"
#include "core/state/SharedState.h"
#include "core/ui/DatePicker.h"
#include "core/ui/FormNames.h"
#include "core/ui/Twips.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

namespace brivna {

frmZmianaDaty::frmZmianaDaty(QWidget* parent) : DateDialog(parent, FormNames::frmZmianaDaty)
{
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    // The caption may take two lines: the picker and the buttons sit below them.
    Label1->setWordWrap(true);
    Label1->setGeometry(TwipsRect(120, 90, 4080, 450));
    mvwData = NewDatePicker(this, QStringLiteral("mvwData"));
    mvwData->setGeometry(TwipsRect(120, 570, 1950, 330));
    // The base class has already made these buttons, so they are only moved down: each keeps its x
    // and takes a new y.
    for (QPushButton* button : {cmdPomoc, cmdOk, cmdAnuluj})
        button->move(button->x(), Pixels(1110));
    // The height has to follow the buttons' new place, while the width stays as the base class set
    // it.
    setFixedSize(width(), Pixels(1605));

    Form_Load();
}

void frmZmianaDaty::Form_Load()
{
    setWindowTitle(GetText(QStringLiteral("frmZmianaDaty1"), QStringLiteral("Zmiana daty bieżącej")));
    cmdAnuluj->setText(GetText(QStringLiteral("frmZmianaDaty2"), QStringLiteral("Anuluj")));
    mvwData->setToolTip(
        GetText(QStringLiteral("frmZmianaDaty3"), QStringLiteral("Wybierz datę z jaką mają być księgowane zapisy")));
    Label1->setText(
        GetText(QStringLiteral("frmZmianaDaty4"), QStringLiteral("Wszystkie zapisy będą księgowane z poniższą datą")));
    cmdPomoc->setText(GetText(QStringLiteral("frmZmianaDaty5"), QStringLiteral("Pomoc")));
    // With no valid working date yet, the picker keeps the date it was made with, and OK stores
    // that one.
    if (HandOver.Period.WorkingDate.isValid())
        mvwData->setDate(HandOver.Period.WorkingDate);
}

void frmZmianaDaty::cmdOk_Click()
{
    HandOver.Period.WorkingDate = mvwData->date();
    accept();
}

}  // namespace brivna
