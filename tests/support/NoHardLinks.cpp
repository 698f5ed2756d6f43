#include "tests/support/NoHardLinks.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

std::atomic<bool> refused{false};

// A file made without a name is linked by its descriptor: the empty path of
// AT_EMPTY_PATH, or its entry under /proc/self/fd.
bool namesAnUnnamedFile(const char* from, int flags)
{
    return (flags & AT_EMPTY_PATH) != 0 || std::strncmp(from, "/proc/self/fd/", 14) == 0;
}

}  // namespace

namespace brivna::test {

NoHardLinks::NoHardLinks() { refused = true; }

NoHardLinks::~NoHardLinks() { refused = false; }

}  // namespace brivna::test

// A child forked by a test keeps the setting of the moment it was forked.
extern "C" int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) noexcept
{
    if (refused && !namesAnUnnamedFile(from, flags)) {
        errno = EPERM;
        return -1;
    }
    return int(::syscall(SYS_linkat, fromFolder, from, toFolder, to, flags));
}

extern "C" int link(const char* from, const char* to) noexcept { return linkat(AT_FDCWD, from, AT_FDCWD, to, 0); }
