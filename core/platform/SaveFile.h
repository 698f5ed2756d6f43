#pragma once
// Writing a file whole or not at all.

#include <QByteArray>
#include <QString>

namespace brivna {

// Replaces the file at `path` with `content` in one step: the content goes to
// a temporary file beside it, which takes the old file's place only when every
// byte is on disk. A failure (no room, no right to write, a folder in the
// way) leaves the old file as it was and says why in `error`.
bool SaveFileWhole(const QString& path, const QByteArray& content, QString* error = nullptr);

}  // namespace brivna
