#pragma once
// The file steps of the archive utility: a file is written beside its place
// under a temporary name, put on disk, and only then renamed into place, so
// that a failure at any step leaves the old file whole.
//
// A path that is a symbolic link stands for the file it points to: the
// temporary file goes beside that file and takes its place, and the link
// stays a link.

#include "core/platform/TemporaryNames.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace brivna {

// Why a file step failed: what the user is told depends on the kind.
struct FileStepError {
    enum class Kind {
        Other,
        Missing,          // the file to read does not exist
        Unreadable,       // the user may not read it
        NotARegularFile,  // a folder, a pipe, a device...
        NoRoom,           // the disk (or the user's share of it) is full
    };
    Kind kind = Kind::Other;
    // The system's description with the file it concerns; for a file being
    // written, the folder it is written in (never a temporary file's name).
    QString detail;
};

// True for a system error number (errno) that says a file finds no more room:
// the disk is full, the user's share of it is used up, or the file may grow
// no further.
bool IsNoRoomError(int systemError);

// A new, empty file (0600) beside the file `path` names under a temporary
// name; removed when the object goes without keep().
class TemporaryFileBeside {
public:
    explicit TemporaryFileBeside(const QString& path);
    ~TemporaryFileBeside();
    TemporaryFileBeside(const TemporaryFileBeside&) = delete;
    TemporaryFileBeside& operator=(const TemporaryFileBeside&) = delete;

    bool isValid() const { return !path_.isEmpty(); }
    QString path() const { return path_; }
    FileStepError error() const { return error_; }
    void keep() { path_.clear(); }

private:
    QString path_;
    FileStepError error_;
};

// The journal the engine keeps beside a database file while it writes to it.
QString JournalOf(const QString& path);

// Reads the first `size` bytes of a file (fewer when it is shorter). Only a
// regular file is read: a pipe or a device is refused without waiting on it.
bool ReadFileStart(const QString& path, qint64 size, QByteArray* start, FileStepError* error);
// Writes the file's contents through to the disk.
bool SyncFile(const QString& path, FileStepError* error);
// Puts a file in place of the file `to` names in one step (the old one, if
// any, goes), then writes the folder's entry through to the disk.
bool ReplaceFile(const QString& from, const QString& to, FileStepError* error);
// Copies a regular file byte for byte into another (made 0600 when new) and syncs it.
bool CopyFileContents(const QString& from, const QString& to, FileStepError* error);
// Copies a regular file to a new file at `to` through a temporary file
// beside it, synced and then renamed: `to` never holds part of a copy.
bool CopyFileWhole(const QString& from, const QString& to, FileStepError* error);
// Gives a regular file a further name `to` (a hard link, through a temporary
// name and a rename), for a file that is never written again under its
// first name: the first name is only ever given to a new file. It costs
// neither time nor room. Copies it, as CopyFileWhole, where the file
// system makes no second names.
bool KeepFileAs(const QString& from, const QString& to, FileStepError* error);
// Keeps a database file, as it lies on disk, as `to` (as KeepFileAs), whole
// or not at all, before a new file takes its place. A journal a crashed
// write left beside it is copied under the name the engine looks for, before
// the file is kept, so that the copy is never without it and rolls that
// write back when it is opened; the file keeps its own journal until a new
// file takes its place.
bool KeepDatabaseFileAs(const QString& from, const QString& to, FileStepError* error);
// Puts a new database file, written under a temporary name beside the file
// `to` names (TemporaryFileBeside), in its place (as ReplaceFile). A journal
// a crashed write left beside the old file stays with that file until the
// rename: it is set aside just before under a name that tells the next run
// whose it is (SetAsideJournalName), and goes once the new file stands in
// place; the engine would roll it back into the new file. No step relies
// on a second name of a file, which some file systems do not make.
bool ReplaceDatabaseFile(const QString& from, const QString& to, FileStepError* error);

// Called with a step's name after each step of a command that changes a file
// on disk, and the file a step wrote through to the disk where it did;
// nothing by default. Tests stop a command there, as a kill would, or
// record what a power cut could lose.
using FileStepHook = std::function<void(const char* step, const QString& synced)>;
void SetFileStepHook(FileStepHook hook);
void FileStepDone(const char* step, const QString& synced = QString());

}  // namespace brivna
