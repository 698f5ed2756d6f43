#pragma once
// A home folder and settings store of the test's own: auto-start entries,
// desktop shortcuts and registry values land in a temporary folder, and
// copies of the tests that run at the same time cannot see each other's.

#include "tests/support/PrivateProcessFolders.h"

#include <QTemporaryDir>

namespace brivna::test {

class PrivateHome {
public:
    PrivateHome() : previous_(qgetenv("HOME"))
    {
        qputenv("HOME", home_.path().toLocal8Bit());
        UseSettingsOfCurrentHome();
    }
    ~PrivateHome()
    {
        qputenv("HOME", previous_);
        UseSettingsOfCurrentHome();
    }
    PrivateHome(const PrivateHome&) = delete;
    PrivateHome& operator=(const PrivateHome&) = delete;

    QString path() const { return home_.path(); }

private:
    QTemporaryDir home_;
    QByteArray previous_;
};

}  // namespace brivna::test
