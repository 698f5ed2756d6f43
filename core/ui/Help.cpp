#include "core/ui/Help.h"

#include "core/data/Texts.h"
#include "core/platform/HelpWindow.h"
#include "core/ui/MessageBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace brivna {

namespace {

// Answers F1 before any window sees it, whichever window has the focus.
class HelpKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1
            && watched->isWidgetType()) {
            OpenHelpFor(static_cast<QWidget*>(watched));
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void OpenHelp(const QString& formName)
{
    const QString file = HelpFile(formName);
    if (!file.isEmpty()) {
        ShowHelpWindow(file);
        return;
    }
    MyMsgBox(GetText(QStringLiteral("frmMain227"), QStringLiteral("Plik pomocy nie jest zainstalowany.")), 1,
             GetText(QStringLiteral("frmMain228"), QStringLiteral("Pomoc")), 0);
}

void OpenHelpFor(const QWidget* widget)
{
    // A window without a topic of its own (the message box, a file dialog)
    // borrows the topic of the window it stands over.
    for (const QWidget* window = widget ? widget->window() : nullptr; window;
         window = window->parentWidget() ? window->parentWidget()->window() : nullptr) {
        if (HasHelpTopic(window->objectName())) {
            OpenHelp(window->objectName());
            return;
        }
    }
    OpenHelp();
}

void InstallHelpKey()
{
    static HelpKeyFilter* filter = nullptr;
    if (filter || !qApp)
        return;
    filter = new HelpKeyFilter(qApp);
    qApp->installEventFilter(filter);
}

}  // namespace brivna
