#pragma once
// A home, settings store and runtime folder of the test process's own, made
// before anything reads them. CTest runs many test processes side by side,
// several of them from one executable; without this they would share the
// user's settings file, the runtime folder with its local sockets and the
// folders under the home (auto-start entries, shortcuts, Documents), so a
// value one test writes could be read by a test running beside it.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace brivna::test {

class PrivateProcessFolders {
public:
    // Call before the QApplication is made: Qt reads these variables once.
    PrivateProcessFolders();
    PrivateProcessFolders(const PrivateProcessFolders&) = delete;
    PrivateProcessFolders& operator=(const PrivateProcessFolders&) = delete;

    bool isValid() const { return root_.isValid(); }
    // The folder that holds them all, removed with everything in it when the
    // process ends.
    QString path() const { return root_.path(); }

private:
    QTemporaryDir root_;
};

// Points every settings format and scope at the settings folder of the
// current HOME (after a test changes HOME, and back).
void UseSettingsOfCurrentHome();

}  // namespace brivna::test
