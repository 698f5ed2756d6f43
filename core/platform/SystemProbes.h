#pragma once
// Questions about the system the program runs on: the locale's decimal
// separator and which Windows family it is. Off Windows, and on every
// Windows that runs this build, the answer is "neither 9x nor XP", so what
// depends on it takes the modern branch.

#include <QString>

namespace brivna {

// The decimal separator of the locale in use, cut to one character; "" when
// the locale has none.
QString GetDecimalSeparator();

// A Windows version as the system reports it: platform id 1 for the 95
// family, 2 for NT; all zero when the system is not Windows.
struct WindowsVersion {
    int platformId = 0;
    int major = 0;
    int minor = 0;
};

WindowsVersion CurrentWindowsVersion();

bool IsWin9x(const WindowsVersion& version = CurrentWindowsVersion());
// "98", "XP", "2000", "Me", "95", "NT" or "".
QString GetWindowsVersionName(const WindowsVersion& version = CurrentWindowsVersion());

}  // namespace brivna
