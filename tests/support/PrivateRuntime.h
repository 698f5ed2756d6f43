#pragma once
// A runtime folder of the test's own (XDG_RUNTIME_DIR) while the object
// lives, so that no other run, of this test program or another, answers on
// the program's channel as a first copy.

#include <QByteArray>
#include <QTemporaryDir>

namespace brivna::test {

class PrivateRuntime {
public:
    PrivateRuntime() : previous_(qgetenv("XDG_RUNTIME_DIR"))
    {
        qputenv("XDG_RUNTIME_DIR", folder_.path().toLocal8Bit());
    }
    ~PrivateRuntime() { qputenv("XDG_RUNTIME_DIR", previous_); }
    PrivateRuntime(const PrivateRuntime&) = delete;
    PrivateRuntime& operator=(const PrivateRuntime&) = delete;

    bool isValid() const { return folder_.isValid(); }
    QString path() const { return folder_.path(); }

private:
    QTemporaryDir folder_;  // made 0700
    QByteArray previous_;
};

}  // namespace brivna::test
