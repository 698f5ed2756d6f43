#include "archive/FileSteps.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <unistd.h>
#endif

namespace brivna {

namespace {

bool failWith(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}

// fsync of a file or folder by its path; a no-op where the system has none.
bool syncPath(const QString& path, bool folder)
{
#ifdef Q_OS_WIN
    Q_UNUSED(path);
    Q_UNUSED(folder);
    return true;
#else
    const int fd = ::open(QFile::encodeName(path).constData(), folder ? O_RDONLY | O_DIRECTORY : O_RDWR);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
#endif
}

}  // namespace

TemporaryFileBeside::TemporaryFileBeside(const QString& path)
{
    const QFileInfo place(path);
    QTemporaryFile file(
        QDir(place.absolutePath()).filePath(QStringLiteral(".%1.XXXXXX.partial").arg(place.fileName())));
    file.setAutoRemove(false);
    if (!file.open()) {
        error_ = file.errorString();
        return;
    }
    path_ = file.fileName();
}

TemporaryFileBeside::~TemporaryFileBeside()
{
    if (path_.isEmpty())
        return;
    // With the side files the engine may have made while it had the file open.
    for (const char* side : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path_ + QLatin1String(side));
}

bool SyncFile(const QString& path, QString* error)
{
    return syncPath(path, false) || failWith(error, QString::fromLocal8Bit(std::strerror(errno)) + u' ' + path);
}

bool ReplaceFile(const QString& from, const QString& to, QString* error)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return failWith(error, QString::fromLocal8Bit(std::strerror(errno)) + u' ' + to);
    // The rename is on disk once the folder is.
    syncPath(QFileInfo(to).absolutePath(), true);
    return true;
}

bool CopyFileContents(const QString& from, const QString& to, QString* error)
{
    QFile source(from);
    QFile target(to);
    if (!source.open(QIODevice::ReadOnly))
        return failWith(error, source.errorString() + u' ' + from);
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return failWith(error, target.errorString() + u' ' + to);
    while (!source.atEnd()) {
        const QByteArray block = source.read(1 << 20);
        if (block.isEmpty() && source.error() != QFileDevice::NoError)
            return failWith(error, source.errorString() + u' ' + from);
        if (target.write(block) != block.size())
            return failWith(error, target.errorString() + u' ' + to);
    }
    if (!target.flush())
        return failWith(error, target.errorString() + u' ' + to);
    target.close();
    return SyncFile(to, error);
}

QString DatedNameBeside(const QString& path, const QString& note)
{
    const QFileInfo place(path);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    QString name = QStringLiteral("%1-%2-%3").arg(place.completeBaseName(), note, stamp);
    const QString suffix = place.suffix().isEmpty() ? QString() : u'.' + place.suffix();
    // Two copies in one second get a number.
    QString candidate = QDir(place.absolutePath()).filePath(name + suffix);
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = QDir(place.absolutePath()).filePath(QStringLiteral("%1-%2%3").arg(name).arg(n).arg(suffix));
    return candidate;
}

}  // namespace brivna
