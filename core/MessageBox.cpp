/*
 * Shows a modal message box, unless a current responder answers in its place, and returns 1 for
 * OK, 2 for Yes and 3 for No.
 */
#include "MessageBox.h"

#include "Forms.h"

#include <QMessageBox>

namespace brivna {

int MyMsgBox(const QString& text, int buttons, const QString& title, int icon)
{
    if (Responder* r = CurrentResponder())
        return r->messageBox(text, buttons, title, icon);
    const QMessageBox::Icon icons[] = {QMessageBox::Information, QMessageBox::Question, QMessageBox::Critical};
    // An icon out of range is clamped: 7 shows Critical.
    QMessageBox box(icons[qBound(0, icon, 2)], title, text,
                    buttons == 2 ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok);
    const int answer = box.exec();
    if (buttons != 2)
        return 1;
    return answer == QMessageBox::Yes ? 2 : 3;
}

}  // namespace brivna
