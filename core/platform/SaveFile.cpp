#include "core/platform/SaveFile.h"

#include "core/platform/PrivateFile.h"

#include <QSaveFile>

namespace brivna {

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
    const auto abandon = [&file, &fail] {
        const QString reason = file.errorString();
        file.cancelWriting();
        file.commit();  // after cancelWriting() this removes the temporary file
        return fail(reason);
    };
    // The rights go on the temporary file, which takes the old file's place.
    if (access == FileAccess::Private && !file.setPermissions(PrivateFileMode))
        return abandon();
    if (!write(file))
        return abandon();
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

}  // namespace brivna
