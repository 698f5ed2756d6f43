#pragma once
// One running copy of the program at a time.
//
// A running copy holds a lock file in the data folder for its whole run, so
// that the archive utility and the uninstaller never work on a data file in
// use, and listens on a local channel named after its main window's title. A
// second copy finds the channel, asks the first to restore and raise its main
// window, and ends.

#include <QLocalServer>
#include <QLockFile>
#include <QString>

#include <chrono>
#include <functional>

namespace brivna {

// The local channel of a running copy with this title (per user).
QString InstanceServerName(const QString& title);
// The lock file of the data folder.
QString InstanceLockPath();

// Asks a running copy with this title to restore and raise its main window;
// true when such a copy exists.
bool PreviousInstance(const QString& title);
// True when a copy with this title runs; it is not brought to the front.
bool IsInstanceRunning(const QString& title);

class RunningInstance {
public:
    explicit RunningInstance(const QString& lockPath = InstanceLockPath());
    RunningInstance(const RunningInstance&) = delete;
    RunningInstance& operator=(const RunningInstance&) = delete;

    enum class Claim { Alone, AnotherCopy };
    // Takes the lock. While another run holds it (a copy that is starting, a
    // short reminder run, an archive operation), waits up to `wait`; when a
    // copy with the title (if any) answers meanwhile, gives up with
    // AnotherCopy. After the wait the run goes on without the lock.
    Claim claim(const QString& title, std::chrono::milliseconds wait);
    bool holdsLock() const { return lock_.isLocked(); }

    // Listens under the title; a second copy's request calls onRaise.
    bool listen(const QString& title, std::function<void()> onRaise);

private:
    void serve();
    QLockFile lock_;
    QLocalServer server_;
    std::function<void()> onRaise_;
};

}  // namespace brivna
