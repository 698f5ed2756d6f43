#pragma once
// The program's shortcut on the user's desktop and its per-user auto-start
// entries. On Linux both are desktop entries (the XDG desktop folder and the
// XDG autostart folder); on Windows a shortcut file and the user's Run key.

#include <QString>
#include <QStringList>

#include <optional>

namespace brivna {

// The user's desktop folder.
QString DesktopFolder();
// The shortcut's file in a desktop folder (the user's one when empty),
// named after the edition: "Tallowby.desktop" ("Tallowby.lnk" on Windows).
QString DesktopShortcutPath(const QString& desktopFolder = QString());
// Puts a shortcut to this program on the desktop, replacing an older one.
bool CreateDesktopShortcut(const QString& desktopFolder = QString());

// Starts this program with the arguments when the user logs in (enabled), or
// no longer (disabled). The entry is known by its name.
bool SetAutoStart(const QString& name, const QStringList& arguments, bool enabled);
bool IsAutoStartSet(const QString& name);
// The arguments with which the named entry starts the program when the user
// logs in; nothing when there is no such entry.
std::optional<QStringList> AutoStartArguments(const QString& name);

// The Exec value of a desktop entry that runs the program with the
// arguments: every argument quoted, then escaped as a string value.
QString DesktopExecLine(const QString& program, const QStringList& arguments);
// The program and its arguments read back from an Exec value.
QStringList SplitDesktopExecLine(const QString& line);

}  // namespace brivna
