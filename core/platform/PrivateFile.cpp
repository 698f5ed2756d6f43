/*
 * Strips group and other rights from a file, leaving the owner's as they were.
 */
#include "core/platform/PrivateFile.h"

#include <QFile>

namespace brivna {

bool MakeFilePrivate(const QString& path)
{
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // A missing file counts as a failure.
    if (!QFile::exists(path))
        return false;
    const QFileDevice::Permissions now = QFile::permissions(path);
    // A file already at 0600 succeeds without a write.
    return !(now & others) || QFile::setPermissions(path, now & ~others);
}

}  // namespace brivna
