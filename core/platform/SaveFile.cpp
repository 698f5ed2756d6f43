#include "core/platform/SaveFile.h"

#include "core/platform/PrivateFile.h"

#include <QSaveFile>

#include <algorithm>

namespace brivna {

namespace {

// The device handed to a writer: every byte goes to the file, a short write
// tried again with the rest. The file system gives its reason (a full disk,
// a file too large) only for a write that makes no progress at all, and a
// short one leaves the rest unwritten without a word; so a failure is always
// whole and says why.
class WholeWrites : public QIODevice {
public:
    explicit WholeWrites(QFileDevice& file) : file_(file) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    bool failed() const { return failed_; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        for (qint64 done = 0; !failed_ && done < size;) {
            const qint64 written = file_.write(data + done, size - done);
            failed_ = written <= 0;
            done += std::max<qint64>(written, 0);
        }
        if (failed_)
            setErrorString(file_.errorString());
        return failed_ ? -1 : size;
    }

private:
    QFileDevice& file_;
    bool failed_ = false;
};

}  // namespace

bool SaveFileWhole(const QString& path, const QByteArray& content, QString* error, FileAccess access)
{
    return SaveFileWhole(
        path, [&content](QIODevice& file) { return file.write(content) == content.size(); }, error, access);
}

bool SaveFileWhole(const QString& path, const std::function<bool(QIODevice&)>& write, QString* error, FileAccess access)
{
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    // Unbuffered, so that a short write shows in the count write() returns:
    // QSaveFile alone commits a file cut short by a full disk as if whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(file.errorString());
    const auto abandon = [&file, &fail](const QString& reason) {
        file.cancelWriting();
        file.commit();  // after cancelWriting() this removes the temporary file
        return fail(reason);
    };
    // The rights go on the temporary file, which takes the old file's place.
    if (access == FileAccess::Private && !file.setPermissions(PrivateFileMode))
        return abandon(file.errorString());
    // A writer that goes on past a failed write (as a PDF engine does) still
    // leaves no file.
    WholeWrites device(file);
    if (!write(device) || device.failed())
        return abandon(device.failed() ? device.errorString() : file.errorString());
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

}  // namespace brivna
