/*
 * Puts the text that PeriodToolTip gives on a button, skipping null buttons and empty texts.
 */
#include "core/ui/PeriodButtons.h"

#include "core/state/PeriodFilter.h"

#include <QWidget>

namespace brivna {

void ShowPeriodCaption(QWidget* button, PeriodKinds kind)
{
    const QString tip = PeriodToolTip(kind);
    if (button && !tip.isEmpty())
        button->setToolTip(tip);
}

}  // namespace brivna
