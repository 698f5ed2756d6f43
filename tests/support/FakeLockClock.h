#pragma once
// A clock for the data folder's lock whose pauses take no time: a claim that
// waits for a lock held by another run moves this clock on instead of
// sleeping, so a test sees the whole wait at once. Installed for a scope.

#include "core/platform/SingleInstance.h"

#include <QDateTime>

#include <chrono>

namespace brivna::test {

class FakeLockClock : public LockClock {
public:
    FakeLockClock() : previous_(SetLockClock(this)) {}
    ~FakeLockClock() override { SetLockClock(previous_); }
    FakeLockClock(const FakeLockClock&) = delete;
    FakeLockClock& operator=(const FakeLockClock&) = delete;

    QDateTime now() const override { return start_.addMSecs(waited.count()); }
    void pause(std::chrono::milliseconds length) override { waited += length; }

    // How long the claims have paused since the clock was installed.
    std::chrono::milliseconds waited{0};

private:
    QDateTime start_ = QDateTime::currentDateTime();
    LockClock* previous_;
};

}  // namespace brivna::test
