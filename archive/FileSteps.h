#pragma once
// The file steps of the archive utility: a file is written beside its place
// under a temporary name, put on disk, and only then renamed into place, so
// that a failure at any step leaves the old file whole.

#include <QString>

namespace brivna {

// A new, empty file (0600) beside `path` under a temporary name; removed
// when the object goes without keep().
class TemporaryFileBeside {
public:
    explicit TemporaryFileBeside(const QString& path);
    ~TemporaryFileBeside();
    TemporaryFileBeside(const TemporaryFileBeside&) = delete;
    TemporaryFileBeside& operator=(const TemporaryFileBeside&) = delete;

    bool isValid() const { return !path_.isEmpty(); }
    QString path() const { return path_; }
    QString error() const { return error_; }
    void keep() { path_.clear(); }

private:
    QString path_;
    QString error_;
};

// Writes the file's contents through to the disk.
bool SyncFile(const QString& path, QString* error);
// Puts a file in place of another in one step (the old one, if any, goes),
// then writes the folder's entry through to the disk.
bool ReplaceFile(const QString& from, const QString& to, QString* error);
// Copies a file byte for byte into an existing (empty) one and syncs it.
bool CopyFileContents(const QString& from, const QString& to, QString* error);
// A file beside `path` named after it with a note and the time, for a copy
// kept aside: "fendro-before-restore-2024-05-01-153012.fns".
QString DatedNameBeside(const QString& path, const QString& note);

}  // namespace brivna
