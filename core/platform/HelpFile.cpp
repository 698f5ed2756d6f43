/*
 * Finds help pages on disk at each call, keeping no state: a window's own topic is tried first,
 * then the contents page.
 */
#include "core/platform/HelpFile.h"

#include "core/data/Database.h"

#include <QDir>
#include <QFileInfo>

namespace brivna {

namespace {

const QString ContentsName = QStringLiteral("index");

// HELP/<name>.html when the file is installed, else an empty text.
QString installedTopic(const QString& name)
{
    if (name.isEmpty())
        return {};
    const QFileInfo file(QDir(ProgramFolder()).filePath(QStringLiteral("HELP/%1.html").arg(name)));
    return file.isFile() ? file.absoluteFilePath() : QString();
}

}  // namespace

QString HelpFile(const QString& formName)
{
    if (!formName.isEmpty()) {
        const QString topic = installedTopic(formName);
        if (!topic.isEmpty())
            return topic;
    }
    return installedTopic(ContentsName);
}

// Looks for the window's own topic alone, so it stays false where HelpFile would fall back to the
// contents.
bool HasHelpTopic(const QString& formName) { return !installedTopic(formName).isEmpty(); }

}  // namespace brivna
