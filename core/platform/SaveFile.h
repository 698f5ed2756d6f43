#pragma once
// Writing a file whole or not at all.

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

namespace brivna {

// Who may read the file written: the usual rights (those of the file it
// replaces, else the user's default), or the owner alone (0600).
enum class FileAccess { Usual, Private };

// Replaces the file at `path` with `content` in one step: the content goes to
// a temporary file beside it, which takes the old file's place only when every
// byte is on disk. A failure (no room, no right to write, a folder in the
// way) leaves the old file as it was and says why in `error`. A private file
// is private from its first byte on.
bool SaveFileWhole(const QString& path, const QByteArray& content, QString* error = nullptr,
                   FileAccess access = FileAccess::Usual);
// The same for content too long to hold whole: `write` writes it piece by
// piece into the temporary file, and answers false when a piece could not be
// written (the device's error says why). A failed write fails the whole
// file, whatever `write` answers, with the file system's reason.
bool SaveFileWhole(const QString& path, const std::function<bool(QIODevice&)>& write, QString* error = nullptr,
                   FileAccess access = FileAccess::Usual);

}  // namespace brivna
