#pragma once
// One running copy of the program at a time, per user.
//
// A running copy holds a lock file in the data folder for its whole run, so
// that no second run, archive utility or uninstaller works on a data file in
// use, and listens on a local channel named after its main window's title
// that only its own user can reach. A second copy of the same user finds the
// channel, asks the first to restore and raise its main window, and ends.

#include <QDateTime>
#include <QLocalServer>
#include <QLockFile>
#include <QString>

#include <chrono>
#include <functional>

namespace brivna {

// The local channel of a running copy with this title: a socket in the user's
// runtime folder or, where there is none, in the temporary folder under a
// name that carries the user's id (on Windows, a pipe named with the user).
QString InstanceServerName(const QString& title);
QString InstanceServerNameIn(const QString& runtimeFolder, const QString& title);
// The lock file of the data folder.
QString InstanceLockPath();

// Asks this user's running copy with this title to restore and raise its main
// window; true when such a copy answered.
bool PreviousInstance(const QString& title);
// True when this user's copy with this title answers; it is not brought to the front.
bool IsInstanceRunning(const QString& title);

// The time by which a claim measures its wait and a lock file's age, and its
// pause between tries. Tests install one whose pause moves its time on at once.
class LockClock {
public:
    virtual ~LockClock() = default;
    virtual QDateTime now() const;
    virtual void pause(std::chrono::milliseconds length);
};
// Installs a clock (null: the real one again) and returns the one installed before.
LockClock* SetLockClock(LockClock* clock);

class RunningInstance {
public:
    explicit RunningInstance(const QString& lockPath = InstanceLockPath());
    RunningInstance(const RunningInstance&) = delete;
    RunningInstance& operator=(const RunningInstance&) = delete;

    enum class Claim { Alone, HandedOver, InUse };
    // Takes the lock. The lock of a process of this machine that has ended is
    // taken over at once. A lock file that names no owner (left empty or
    // garbled by a run that ended between making it and writing its owner)
    // is taken over once it is older than OwnerlessLockAge, unless a live
    // process holds it open under its lock; a younger one is waited for
    // until then, even past `wait`.
    // While a live process holds it (a copy that is starting, a short reminder
    // run, an archive operation), waits up to `wait`, asking a copy with the
    // title (if any) to come to the front: HandedOver when one answers, InUse
    // when the wait ends with the lock still held. Where no lock file can be
    // made at all (a folder without the right to write), the run goes on
    // without one: Alone, and holdsLock() is false.
    Claim claim(const QString& title, std::chrono::milliseconds wait);
    bool holdsLock() const { return lock_.isLocked(); }
    // Who holds the lock, for a message: the program's name and its process
    // id where the lock file names them, then the lock file itself, which the
    // user may delete when no program of theirs runs.
    QString lockHolder() const;
    // The program that holds the lock as the lock file names it (the name of
    // its executable), or "" when the file names none.
    QString lockHolderProgram() const;
    // Which of the programs holds the lock: Brivna with its main window when
    // a copy with the title answers; otherwise by the program its file names,
    // Brivna then being its reminder run (or a start not yet past its
    // data-file checks).
    enum class Holder { Other, MainProgram, Reminder, ArchiveProgram, Uninstaller };
    Holder lockHolderKind(const QString& title) const;

    // A run that is starting writes its owner into the lock file at once: a
    // file that still names none after this long was left by a run that ended.
    static constexpr std::chrono::seconds OwnerlessLockAge{3};

    // Listens under the title; a second copy's request calls onRaise.
    bool listen(const QString& title, std::function<void()> onRaise);

private:
    bool removeOwnerlessLock();
    void serve();
    QString lockPath_;
    QLockFile lock_;
    QLocalServer server_;
    std::function<void()> onRaise_;
};

}  // namespace brivna
