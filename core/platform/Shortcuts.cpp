/*
 * Writes, removes and reads back the entries that start this program from the desktop or at login.
 * Outside Windows both kinds are desktop entry files written by one helper; on Windows they are a
 * link file and a value under the user's Run key. The Exec line passes through two layers,
 * argument quoting and then string escaping, and the reader undoes them in the opposite order, so
 * a change to one side needs its counterpart on the other. No state is kept here: whether
 * auto-start is set is read from the file or the registry at each call.
 */
#include "core/platform/Shortcuts.h"

#include "core/platform/Edition.h"
#include "core/platform/Registry.h"
#include "core/platform/SaveFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace brivna {

namespace {

// A desktop entry's string value: backslash and control characters escaped.
QString escapeStringValue(const QString& value)
{
    QString out;
    for (QChar c : value) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

// One argument of an Exec line, quoted: '"', '`', '$' and '\' take a
// backslash, and '%' is doubled so that it is no field code.
QString quoteExecArgument(const QString& argument)
{
    QString quoted = QStringLiteral("\"");
    for (QChar c : argument) {
        // Both branches add only the prefix and the character itself follows below: '$' becomes
        // "\$" and '%' becomes "%%".
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        else if (c == u'%')
            quoted += u'%';
        quoted += c;
    }
    return quoted + u'"';
}

#ifndef Q_OS_WIN
bool writeDesktopEntry(const QString& path, const QString& name, const QStringList& arguments)
{
    const QString program = QCoreApplication::applicationFilePath();
    // The arg() call with several strings fills the places in one pass, so a "%2" inside the name
    // or the path stays plain text.
    const QString text = QStringLiteral(
                             "[Desktop Entry]\n"
                             "Type=Application\n"
                             "Name=%1\n"
                             "Exec=%2\n"
                             "Path=%3\n"
                             "Terminal=false\n")
                             .arg(escapeStringValue(name), DesktopExecLine(program, arguments),
                                  escapeStringValue(QFileInfo(program).absolutePath()));
    // The save puts its temporary file beside the target, so the folder must exist first; a new
    // user may have no autostart folder yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!SaveFileWhole(path, text.toUtf8()))
        return false;
    // Desktops start only entries marked executable from the desktop folder.
    return QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
}

QString autoStartPath(const QString& name)
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("autostart/") + name + QStringLiteral(".desktop"));
}
#else
const QString RunKey = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Run");
#endif

}  // namespace

QString DesktopExecLine(const QString& program, const QStringList& arguments)
{
    QStringList quoted{quoteExecArgument(program)};
    for (const QString& argument : arguments)
        quoted << quoteExecArgument(argument);
    // Escaping comes last and doubles the backslashes that quoting added: the argument a\b is
    // quoted as "a\\b" and stands in the file as "a\\\\b".
    return escapeStringValue(quoted.join(u' '));
}

QStringList SplitDesktopExecLine(const QString& line)
{
    // First the string value's escapes, then the Exec line's quoting.
    QString unescaped;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (c != u'\\' || i + 1 == line.size()) {
            unescaped += c;
            continue;
        }
        switch (line.at(++i).unicode()) {
        case 's':
            unescaped += u' ';
            break;
        case 'n':
            unescaped += u'\n';
            break;
        case 't':
            unescaped += u'\t';
            break;
        case 'r':
            unescaped += u'\r';
            break;
        // Covers the escaped backslash: of each pair one is left for the quoting pass below. An
        // unknown escape loses its backslash and keeps its character.
        default:
            unescaped += line.at(i);
            break;
        }
    }
    QStringList arguments;
    QString argument;
    bool inArgument = false;
    bool quoted = false;
    for (qsizetype i = 0; i < unescaped.size(); ++i) {
        const QChar c = unescaped.at(i);
        // Tested ahead of the quotes, so a doubled '%' becomes one inside and outside them; a
        // single '%' is kept.
        if (c == u'%' && i + 1 < unescaped.size() && unescaped.at(i + 1) == u'%') {
            argument += c;
            inArgument = true;
            ++i;
        } else if (quoted && c == u'\\' && i + 1 < unescaped.size()) {
            argument += unescaped.at(++i);
        } else if (c == u'"') {
            quoted = !quoted;
            // A quote alone begins an argument, so "" yields an empty argument instead of
            // vanishing.
            inArgument = true;
        } else if (c == u' ' && !quoted) {
            // Several blanks in a row end only one argument, as the flag is already cleared at the
            // second.
            if (inArgument)
                arguments << argument;
            argument.clear();
            inArgument = false;
        } else {
            argument += c;
            inArgument = true;
        }
    }
    // The last argument has no blank after it to end it.
    if (inArgument)
        arguments << argument;
    return arguments;
}

QString DesktopFolder() { return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation); }

QString DesktopShortcutPath(const QString& desktopFolder)
{
#ifdef Q_OS_WIN
    const QString extension = QStringLiteral(".lnk");
#else
    const QString extension = QStringLiteral(".desktop");
#endif
    return QDir(desktopFolder.isEmpty() ? DesktopFolder() : desktopFolder).filePath(EditionTitle() + extension);
}

bool CreateDesktopShortcut(const QString& desktopFolder)
{
    const QString path = DesktopShortcutPath(desktopFolder);
#ifdef Q_OS_WIN
    // QFile::link() does not overwrite an existing file, so an older shortcut has to go first.
    QFile::remove(path);
    return QFile::link(QCoreApplication::applicationFilePath(), path);
#else
    return writeDesktopEntry(path, EditionTitle(), {});
#endif
}

bool SetAutoStart(const QString& name, const QStringList& arguments, bool enabled)
{
#ifdef Q_OS_WIN
    if (!enabled) {
        RegDeleteNamedValue(RegistryRoot::CurrentUser, RunKey, name);
        return true;
    }
    // The quotes keep a program path with blanks one word when the command is split again.
    QStringList command{u'"' + QDir::toNativeSeparators(QCoreApplication::applicationFilePath()) + u'"'};
    command += arguments;
    return RegSetString(RegistryRoot::CurrentUser, RunKey, name, command.join(u' '));
#else
    // An entry that is already absent counts as success, so switching off twice returns true.
    if (!enabled)
        return !QFile::exists(autoStartPath(name)) || QFile::remove(autoStartPath(name));
    return writeDesktopEntry(autoStartPath(name), name, arguments);
#endif
}

bool IsAutoStartSet(const QString& name) { return AutoStartArguments(name).has_value(); }

std::optional<QStringList> AutoStartArguments(const QString& name)
{
#ifdef Q_OS_WIN
    const QString command = RegQueryString(RegistryRoot::CurrentUser, RunKey, name);
    if (command.isEmpty())
        return std::nullopt;
    // The first word is the program itself; only what follows it is returned.
    return QProcess::splitCommand(command).mid(1);
#else
    QFile entry(autoStartPath(name));
    if (!entry.open(QIODevice::ReadOnly))
        return std::nullopt;
    bool inMainGroup = false;
    while (!entry.atEnd()) {
        const QString line = QString::fromUtf8(entry.readLine()).trimmed();
        // Each group header switches the flag, so an Exec line of another group, such as a desktop
        // action, is passed over.
        if (line.startsWith(u'['))
            inMainGroup = line == QLatin1String("[Desktop Entry]");
        else if (inMainGroup && line.startsWith(QLatin1String("Exec=")))
            return SplitDesktopExecLine(line.mid(5)).mid(1);
    }
    // The file exists but has no Exec line in its main group: the entry counts as set, with no
    // arguments.
    return QStringList();
#endif
}

}  // namespace brivna
