/*
 * Sorts a Windows version into a family by its platform id, major and minor numbers and turns the
 * family into a short name. CurrentWindowsVersion supplies the version when the caller gives none,
 * and the private tests do the sorting. No two of the tests GetWindowsVersionName asks hold for
 * the same version, so their order there does not affect the result.
 */
#include "core/platform/SystemProbes.h"

#include <QLocale>
#include <QOperatingSystemVersion>

namespace brivna {

namespace {

constexpr int Windows9x = 1;
constexpr int WindowsNT = 2;

bool IsWin95(const WindowsVersion& v) { return v.platformId == Windows9x && v.major == 4 && v.minor == 0; }
bool IsWin98(const WindowsVersion& v)
{
    return v.platformId == Windows9x && ((v.major == 4 && v.minor == 10) || v.major >= 5);
}
bool IsWinMe(const WindowsVersion& v) { return v.platformId == Windows9x && v.major == 4 && v.minor == 90; }
bool IsWinNT(const WindowsVersion& v) { return v.platformId == WindowsNT && v.major < 5; }
// From major 5 on the minor number alone decides: 5.0 and 10.0 pass here, 5.1 and 6.1 pass
// IsWinXP.
bool IsWin2000(const WindowsVersion& v) { return v.platformId == WindowsNT && v.major > 4 && v.minor < 1; }
bool IsWinXP(const WindowsVersion& v) { return v.platformId == WindowsNT && v.major > 4 && v.minor >= 1; }

}  // namespace

QString GetDecimalSeparator() { return QLocale().decimalPoint().left(1); }

WindowsVersion CurrentWindowsVersion()
{
    const QOperatingSystemVersion current = QOperatingSystemVersion::current();
    // The all-zero version passes none of the family tests, so its name is empty.
    if (current.type() != QOperatingSystemVersion::Windows)
        return {};
    return {WindowsNT, current.majorVersion(), current.minorVersion()};
}

bool IsWin9x(const WindowsVersion& version) { return version.platformId == Windows9x; }

QString GetWindowsVersionName(const WindowsVersion& v)
{
    if (IsWin98(v))
        return QStringLiteral("98");
    if (IsWinXP(v))
        return QStringLiteral("XP");
    if (IsWin2000(v))
        return QStringLiteral("2000");
    if (IsWinMe(v))
        return QStringLiteral("Me");
    if (IsWin95(v))
        return QStringLiteral("95");
    if (IsWinNT(v))
        return QStringLiteral("NT");
    return {};
}

}  // namespace brivna
