#include "archive/FileSteps.h"

#include "core/platform/TemporaryNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace brivna {

namespace {

// The side files the engine keeps beside a database file it has open.
constexpr const char* EngineSideFiles[] = {"-journal", "-wal", "-shm"};

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

FileStepHook& fileStepHook()
{
    static FileStepHook hook;
    return hook;
}

bool failWith(FileStepError* error, FileStepError::Kind kind, const QString& detail)
{
    if (error)
        *error = {kind, detail};
    return false;
}

QString systemText(int systemError) { return QString::fromLocal8Bit(std::strerror(systemError)); }

// A file that could not be read: the error names it.
bool failReading(FileStepError* error, int systemError, const QString& path)
{
    FileStepError::Kind kind = FileStepError::Kind::Other;
    if (systemError == ENOENT || systemError == ENOTDIR)
        kind = FileStepError::Kind::Missing;
    else if (systemError == EACCES || systemError == EPERM)
        kind = FileStepError::Kind::Unreadable;
    else if (systemError == EISDIR)
        kind = FileStepError::Kind::NotARegularFile;
    return failWith(error, kind, native(path) + QStringLiteral(": ") + systemText(systemError));
}

// A file that could not be written: the error names its folder, as the file
// itself is mostly a temporary one that the user never sees.
bool failWriting(FileStepError* error, int systemError, const QString& path)
{
    return failWith(error, IsNoRoomError(systemError) ? FileStepError::Kind::NoRoom : FileStepError::Kind::Other,
                    native(QFileInfo(path).absolutePath()) + QStringLiteral(": ") + systemText(systemError));
}

// An open file descriptor, closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    explicit operator bool() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    // Closing may be where a full disk shows (on a network share).
    bool close() { return ::close(std::exchange(fd_, -1)) == 0; }

private:
    int fd_;
};

// Opens a regular file for reading. Opening does not wait on a pipe without
// a writer, and the opened file is checked to be a regular file before
// anything is read from it, so that a pipe or a device is never waited on.
int openRegularForReading(const QString& path, FileStepError* error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        failReading(error, errno, path);
        return -1;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        failWith(error, FileStepError::Kind::NotARegularFile, native(path));
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// Reads up to `size` bytes; -1 on an error (errno tells it).
qint64 readSome(int fd, char* into, qint64 size)
{
    for (;;) {
        const ssize_t got = ::read(fd, into, size_t(size));
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

bool writeAll(int fd, const char* from, qint64 size)
{
    while (size > 0) {
        const ssize_t put = ::write(fd, from, size_t(size));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        from += put;
        size -= put;
    }
    return true;
}

// fsync of a file or folder by its path.
bool syncPath(const QString& path, bool folder)
{
    Descriptor file(
        ::open(QFile::encodeName(path).constData(), (folder ? O_RDONLY | O_DIRECTORY : O_RDWR) | O_CLOEXEC));
    return file && ::fsync(file.fd()) == 0;
}

// A second name of the file `from`, under a temporary name beside `place`
// that stands for that file; empty where the file system makes no second
// names (a FAT stick).
QString secondName(const QString& from, const QFileInfo& place)
{
    static const QLatin1String letters("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    const QString pattern = QDir(place.absolutePath()).filePath(TemporaryNameTemplate(place.fileName()));
    for (;;) {
        QString random;
        for (int i = 0; i < 6; ++i)
            random += letters[QRandomGenerator::global()->bounded(int(letters.size()))];
        const QString candidate = QString(pattern).replace(QLatin1String("XXXXXX"), random);
        if (::link(QFile::encodeName(from).constData(), QFile::encodeName(candidate).constData()) == 0)
            return candidate;
        if (errno != EEXIST)
            return {};
    }
}

}  // namespace

QString JournalOf(const QString& path) { return path + QLatin1String(EngineSideFiles[0]); }

TemporaryFileBeside::TemporaryFileBeside(const QString& path)
{
    const QFileInfo place(FinalPath(path));
    QTemporaryFile file(QDir(place.absolutePath()).filePath(TemporaryNameTemplate(place.fileName())));
    file.setAutoRemove(false);
    if (!file.open()) {
        error_ = {FileStepError::Kind::Other, native(place.absolutePath()) + QStringLiteral(": ") + file.errorString()};
        return;
    }
    path_ = file.fileName();
    FileStepDone("temporary file made");
}

TemporaryFileBeside::~TemporaryFileBeside()
{
    if (path_.isEmpty())
        return;
    // With the side files the engine may have made while it had the file open.
    QFile::remove(path_);
    for (const char* side : EngineSideFiles)
        QFile::remove(path_ + QLatin1String(side));
}

bool ReadFileStart(const QString& path, qint64 size, QByteArray* start, FileStepError* error)
{
    Descriptor file(openRegularForReading(path, error));
    if (!file)
        return false;
    start->resize(size);
    qint64 read = 0;
    while (read < size) {
        const qint64 got = readSome(file.fd(), start->data() + read, size - read);
        if (got < 0)
            return failReading(error, errno, path);
        if (got == 0)
            break;
        read += got;
    }
    start->resize(read);
    return true;
}

bool SyncFile(const QString& path, FileStepError* error)
{
    if (!syncPath(path, false))
        return failWriting(error, errno, path);
    FileStepDone("synced", path);
    return true;
}

// Renames a file within its folder, then writes the folder's entry through to the disk.
bool renameSynced(const QString& from, const QString& to, FileStepError* error)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return failWriting(error, errno, to);
    syncPath(QFileInfo(to).absolutePath(), true);
    return true;
}

bool ReplaceFile(const QString& from, const QString& to, FileStepError* error)
{
    if (!renameSynced(from, FinalPath(to), error))
        return false;
    FileStepDone("renamed");
    return true;
}

bool ReplaceDatabaseFile(const QString& from, const QString& to, FileStepError* error)
{
    const QString journal = JournalOf(FinalPath(to));
    if (!QFileInfo::exists(journal))
        return ReplaceFile(from, to, error);
    const QString setAside = SetAsideJournalName(from);
    if (!renameSynced(journal, setAside, error))
        return false;
    FileStepDone("journal set aside");
    if (!ReplaceFile(from, to, error)) {
        std::rename(QFile::encodeName(setAside).constData(), QFile::encodeName(journal).constData());
        return false;
    }
    // The replaced file's journal; should it not go, the next run removes it.
    QFile::remove(setAside);
    FileStepDone("journal removed");
    return true;
}

bool CopyFileContents(const QString& from, const QString& to, FileStepError* error)
{
    Descriptor source(openRegularForReading(from, error));
    if (!source)
        return false;
    Descriptor target(::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (!target)
        return failWriting(error, errno, to);
    std::vector<char> block(1 << 20);
    for (;;) {
        const qint64 got = readSome(source.fd(), block.data(), qint64(block.size()));
        if (got < 0)
            return failReading(error, errno, from);
        if (got == 0)
            break;
        if (!writeAll(target.fd(), block.data(), got))
            return failWriting(error, errno, to);
    }
    if (::fsync(target.fd()) != 0 || !target.close())
        return failWriting(error, errno, to);
    FileStepDone("copied", to);
    return true;
}

bool CopyFileWhole(const QString& from, const QString& to, FileStepError* error)
{
    TemporaryFileBeside partial(to);
    if (!partial.isValid()) {
        if (error)
            *error = partial.error();
        return false;
    }
    if (!CopyFileContents(from, partial.path(), error) || !ReplaceFile(partial.path(), to, error))
        return false;
    partial.keep();
    return true;
}

bool KeepFileAs(const QString& from, const QString& to, FileStepError* error)
{
    const QString linked = secondName(FinalPath(from), QFileInfo(to));
    if (linked.isEmpty())
        return CopyFileWhole(from, to, error);
    FileStepDone("linked");
    if (!ReplaceFile(linked, to, error)) {
        QFile::remove(linked);
        return false;
    }
    return true;
}

bool KeepDatabaseFileAs(const QString& from, const QString& to, FileStepError* error)
{
    const QString journal = JournalOf(FinalPath(from));
    if ((QFileInfo::exists(journal) && !CopyFileWhole(journal, JournalOf(to), error)) || !KeepFileAs(from, to, error)) {
        QFile::remove(JournalOf(to));
        return false;
    }
    return true;
}

bool IsNoRoomError(int systemError) { return systemError == ENOSPC || systemError == EDQUOT || systemError == EFBIG; }

void SetFileStepHook(FileStepHook hook) { fileStepHook() = std::move(hook); }

void FileStepDone(const char* step, const QString& synced)
{
    if (fileStepHook())
        fileStepHook()(step, synced);
}

}  // namespace brivna
