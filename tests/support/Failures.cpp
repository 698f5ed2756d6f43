#include "tests/support/Failures.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <cstdlib>
#include <sys/mount.h>
#include <unistd.h>

namespace brivna::test {

FailAfterRows::FailAfterRows(Database& db, int rows) : db_(db), rowsLeft_(rows)
{
    sqlite3_trace_v2(db_.handle(), SQLITE_TRACE_ROW, &FailAfterRows::onRow, this);
    // Called between the machine's steps: a non-zero answer ends the statement with an error.
    sqlite3_progress_handler(db_.handle(), 1, &FailAfterRows::onProgress, this);
}

FailAfterRows::~FailAfterRows()
{
    sqlite3_progress_handler(db_.handle(), 0, nullptr, nullptr);
    sqlite3_trace_v2(db_.handle(), 0, nullptr, nullptr);
}

int FailAfterRows::onRow(unsigned, void* self, void*, void*)
{
    --static_cast<FailAfterRows*>(self)->rowsLeft_;
    return 0;
}

// The handler is also asked as a step returns its row: the row beyond the
// last one allowed is the first to fail.
int FailAfterRows::onProgress(void* self) { return static_cast<FailAfterRows*>(self)->rowsLeft_ < 0 ? 1 : 0; }

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    // A write past the limit fails with EFBIG instead of ending the process.
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limit = previous_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
}

SmallDisk::SmallDisk(qint64 bytes)
{
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
    mounted_ = dir_.isValid() && geteuid() == 0
               && ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                          options.constData())
                      == 0;
}

SmallDisk::~SmallDisk()
{
    // What the test left there goes with the file system; the folder goes after it.
    if (mounted_)
        ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
}

void LeaveStaleLock(const QString& lockPath)
{
    QByteArrayList lines;
    {
        QLockFile lock(lockPath);
        ASSERT_TRUE(lock.tryLock(0));
        QFile file(lockPath);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        lines = file.readAll().split('\n');
    }
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    ASSERT_TRUE(ended.waitForStarted());
    lines[0] = QByteArray::number(ended.processId());
    ASSERT_TRUE(ended.waitForFinished());
    QFile file(lockPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(lines.join('\n'));
}

LiveLockHolder::LiveLockHolder(const QString& folder, const QString& program, const QString& lockPath) :
    lockPath_(lockPath)
{
    const QString copy = QDir(folder).filePath(program);
    QDir().mkpath(folder);
    EXPECT_TRUE(QFile::copy(QStandardPaths::findExecutable(QStringLiteral("cat")), copy));
    process_.start(copy, QStringList());
    EXPECT_TRUE(process_.waitForStarted());
    QFile lock(lockPath);
    EXPECT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(process_.processId()) + '\n' + program.toUtf8() + '\n'
               + QSysInfo::machineHostName().toUtf8() + '\n');
}

LiveLockHolder::~LiveLockHolder()
{
    process_.closeWriteChannel();
    process_.waitForFinished();
    QFile::remove(lockPath_);
}

void BackdateFile(const QString& path, std::chrono::seconds age)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ASSERT_TRUE(
        file.setFileTime(QDateTime::currentDateTime().addSecs(-age.count()), QFileDevice::FileModificationTime));
}

AsUnprivilegedUser::AsUnprivilegedUser(uid_t user)
{
    if (geteuid() != 0)
        return;
    // The group first, while the process may still change it.
    if (setresgid(user, user, 0) == 0) {
        switched_ = setresuid(user, user, 0) == 0;
        if (!switched_ && setresgid(0, 0, 0) != 0)
            std::abort();
    }
    EXPECT_TRUE(switched_) << "cannot run as user " << user;
}

AsUnprivilegedUser::~AsUnprivilegedUser()
{
    if (switched_ && (setresuid(0, 0, 0) != 0 || setresgid(0, 0, 0) != 0))
        std::abort();  // the rest of the tests cannot run as another user
}

}  // namespace brivna::test
