#include "core/platform/TemporaryNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sys/stat.h>

namespace brivna {

namespace {

// A temporary name, or an engine side file of one; the first group is the
// name of the file it stood for.
const QRegularExpression& temporaryName()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\.(.+)\.[A-Za-z0-9]{6}\.partial(-journal|-wal|-shm)?$)"));
    return pattern;
}

// True when two paths name one regular file (a second name of it, made by link()).
bool sameFile(const QString& a, const QString& b)
{
    struct stat first {
    }, second{};
    return ::lstat(QFile::encodeName(a).constData(), &first) == 0
           && ::lstat(QFile::encodeName(b).constData(), &second) == 0 && S_ISREG(first.st_mode)
           && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace

QString TemporaryNameTemplate(const QString& fileName) { return QStringLiteral(".%1.XXXXXX.partial").arg(fileName); }

QString FileOfTemporaryName(const QString& name)
{
    const QRegularExpressionMatch match = temporaryName().match(name);
    return match.hasMatch() ? match.captured(1) : QString();
}

bool RemoveStaleJournal(const QString& databaseFile)
{
    const QFileInfo file(databaseFile);
    const QDir dir = file.absoluteDir();
    bool stale = false;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        const QRegularExpressionMatch match = temporaryName().match(name);
        if (!match.hasMatch() || !match.captured(2).isEmpty() || match.captured(1) != file.fileName()
            || !sameFile(dir.filePath(name), file.absoluteFilePath()))
            continue;
        // The journal goes before its sign, so that a run stopped between the two still knows it.
        QFile::remove(file.absoluteFilePath() + QStringLiteral("-journal"));
        QFile::remove(dir.filePath(name));
        stale = true;
    }
    return stale;
}

}  // namespace brivna
