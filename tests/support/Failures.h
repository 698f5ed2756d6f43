#pragma once
// Faults made on purpose: a connection whose statements fail part-way through
// their rows, a disk that takes only so many bytes of any file, a disk that
// takes only so many bytes in all, and the lock file of a run that ended
// without removing it.

#include "core/data/Database.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <sys/resource.h>
#include <sys/types.h>

namespace brivna::test {

// Every statement of the connection fails once it has returned `rows` rows in
// all (0: at its first step), as a damaged page or a lost device would make
// it. The connection works normally again when the object goes.
class FailAfterRows {
public:
    FailAfterRows(Database& db, int rows);
    ~FailAfterRows();
    FailAfterRows(const FailAfterRows&) = delete;
    FailAfterRows& operator=(const FailAfterRows&) = delete;

private:
    static int onRow(unsigned, void* self, void*, void*);
    static int onProgress(void* self);
    Database& db_;
    int rowsLeft_;
};

// No file of this process grows beyond `bytes` while the object lives: a
// write past it fails as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

// A file system of `bytes` in all (a tmpfs mounted on a temporary folder)
// while the object lives: a disk that fills up whatever room the machine's
// own disks have. Mounting needs root; without it isValid() is false.
class SmallDisk {
public:
    explicit SmallDisk(qint64 bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool isValid() const { return mounted_; }
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};

// While the object lives, the process runs as the given user when it runs as
// root (which reads and writes every file whatever its permissions), so that
// permissions refuse it as they refuse a user; otherwise it changes nothing.
// Root stays the saved user, to which the end of the scope returns.
class AsUnprivilegedUser {
public:
    explicit AsUnprivilegedUser(uid_t user);
    ~AsUnprivilegedUser();
    AsUnprivilegedUser(const AsUnprivilegedUser&) = delete;
    AsUnprivilegedUser& operator=(const AsUnprivilegedUser&) = delete;

private:
    bool switched_ = false;
};

// Leaves a lock file at `lockPath` as this program writes it, held by a
// process that has ended since.
void LeaveStaleLock(const QString& lockPath);

// Makes the file look last written `age` ago.
void BackdateFile(const QString& path, std::chrono::seconds age);

// A live process that holds the data folder's lock as the named program
// does: a copy of cat under that name in `folder`, waiting on its input,
// named in the lock file at `lockPath` with its process id. It ends, and the
// lock file goes, with the object.
class LiveLockHolder {
public:
    LiveLockHolder(const QString& folder, const QString& program, const QString& lockPath);
    ~LiveLockHolder();
    LiveLockHolder(const LiveLockHolder&) = delete;
    LiveLockHolder& operator=(const LiveLockHolder&) = delete;
    qint64 processId() const { return process_.processId(); }

private:
    QString lockPath_;
    QProcess process_;
};

}  // namespace brivna::test
