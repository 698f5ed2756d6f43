#pragma once
// A file system that makes no hard links (a FAT drive, some network shares)
// for the code of this process: while a NoHardLinks lives, link() and
// linkat() refuse to give a file a second name with EPERM, as they do there.
// The test executable's own definitions of both stand in for the C
// library's wherever this file is linked in; at any other time they make the
// link as the system call does.
//
// A file made without a name (O_TMPFILE, which such file systems do not make
// either) may still be given its first one: Qt's file copies make their
// files so where the system can, and use a named file where it cannot.

namespace brivna::test {

class NoHardLinks {
public:
    NoHardLinks();
    ~NoHardLinks();
    NoHardLinks(const NoHardLinks&) = delete;
    NoHardLinks& operator=(const NoHardLinks&) = delete;
};

}  // namespace brivna::test
