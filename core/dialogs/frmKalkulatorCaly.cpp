/*
 * Sets up the stand-alone variant of the calculator, with 489-twip keys, a title bar and a plain
 * close icon, over the keypad of CalculatorWindow.
 */
#include "core/dialogs/frmKalkulatorCaly.h"

#include "core/data/Texts.h"
#include "core/ui/FormNames.h"

#include <QPushButton>
#include <QStyle>

namespace brivna {

frmKalkulatorCaly::frmKalkulatorCaly(QWidget* parent) :
    CalculatorWindow(parent,
                     Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                         | Qt::WindowCloseButtonHint,
                     489)
{
    setObjectName(FormNames::frmKalkulatorCaly);
    cmdZamknij->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdZamknij->setToolTip(GetText(QStringLiteral("frmKalkulatorCaly2"), QStringLiteral("Zamknij")));
    Form_Load();
}

// Hides the base Form_Load, which is not virtual: a call through a CalculatorWindow pointer would
// leave the title unset.
void frmKalkulatorCaly::Form_Load()
{
    setWindowTitle(GetText(QStringLiteral("frmKalkulatorCaly1"), QStringLiteral("Kalkulator")));
    CalculatorWindow::Form_Load();
}

}  // namespace brivna
