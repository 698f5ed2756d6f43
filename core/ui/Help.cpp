#include "core/ui/Help.h"

#include "core/data/Database.h"
#include "core/ui/MessageBox.h"
#include "core/data/Texts.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QUrl>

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
            OpenHelp();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void OpenHelp()
{
    const QDir helpFolder(QDir(ProgramFolder()).filePath(QStringLiteral("HELP")));
    for (const char* name : {"index.html", "help.html", "help.pdf", "help.chm"}) {
        const QFileInfo file(helpFolder.filePath(QString::fromLatin1(name)));
        if (file.isFile()) {
            QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
            return;
        }
    }
    MyMsgBox(GetText(QStringLiteral("frmMain227"), QStringLiteral("Plik pomocy nie jest zainstalowany.")), 1,
             GetText(QStringLiteral("frmMain228"), QStringLiteral("Pomoc")), 0);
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
