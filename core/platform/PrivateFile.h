#pragma once
// Files that tell about the user's finances (the data file, the reminder
// export, the data folder's lock) are the user's alone: read and written by
// the owner only (0600), as the data folder around them is 0700.

#include <QFileDevice>
#include <QString>

namespace brivna {

inline constexpr QFileDevice::Permissions PrivateFileMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Takes every right of the group and of others off an existing file (0644
// becomes 0600); the owner's rights stay. True when the file is private now.
bool MakeFilePrivate(const QString& path);

}  // namespace brivna
