#include "core/ui/Help.h"

#include "core/data/Database.h"
#include "core/data/Texts.h"
#include "core/ui/HelpWindow.h"
#include "core/ui/MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QWidget>

namespace brivna {

namespace {

const QString ContentsName = QStringLiteral("index");

// HELP/<name>.html when the file is installed, else an empty text.
QString InstalledTopic(const QString& name)
{
    if (name.isEmpty())
        return {};
    const QFileInfo file(QDir(ProgramFolder()).filePath(QStringLiteral("HELP/%1.html").arg(name)));
    return file.isFile() ? file.absoluteFilePath() : QString();
}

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

QString HelpFile(const QString& formName)
{
    if (!formName.isEmpty()) {
        const QString topic = InstalledTopic(formName);
        if (!topic.isEmpty())
            return topic;
    }
    return InstalledTopic(ContentsName);
}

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
        if (!InstalledTopic(window->objectName()).isEmpty()) {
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
