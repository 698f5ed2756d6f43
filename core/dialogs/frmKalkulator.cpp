/*
 * Sets up the frameless pop-up variant of the calculator, with 459-twip keys and an apply icon on
 * the close button. Keys, arithmetic and handing back the result come from CalculatorWindow; this
 * class adds the look.
 */
#include "core/dialogs/frmKalkulator.h"

#include "core/data/Texts.h"
#include "core/ui/FormNames.h"

#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <qdrawutil.h>

namespace brivna {

frmKalkulator::frmKalkulator(QWidget* parent) : CalculatorWindow(parent, Qt::Dialog | Qt::FramelessWindowHint, 459)
{
    setObjectName(FormNames::frmKalkulator);
    cmdZamknij->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    cmdZamknij->setToolTip(GetText(QStringLiteral("frmKalkulator1"), QStringLiteral("Zamknij i wpisz wynik")));
    Form_Load();
}

// Without a window frame the calculator draws a raised edge of its own.
void frmKalkulator::paintEvent(QPaintEvent* event)
{
    CalculatorWindow::paintEvent(event);
    QPainter painter(this);
    // Drawn after the base painting so the edge stays on top; false means not sunken.
    qDrawWinPanel(&painter, rect(), palette(), false);
}

}  // namespace brivna
