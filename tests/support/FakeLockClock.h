#pragma once
// A clock for the data folder's lock whose pauses take no time: a claim that
// waits for a lock held by another run moves this clock on instead of
// sleeping, so a test sees the whole wait at once. It runs with the real
// clock besides, so a file written in the test is never ahead of it.
// Installed for a scope.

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

    QDateTime now() const override { return QDateTime::currentDateTime().addMSecs(waited.count()); }
    void pause(std::chrono::milliseconds length) override { waited += length; }

    // How long the claims have paused since the clock was installed.
    std::chrono::milliseconds waited{0};

private:
    LockClock* previous_;
};

}  // namespace brivna::test
