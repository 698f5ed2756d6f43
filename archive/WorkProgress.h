#pragma once

#include <QString>

#include <functional>

namespace brivna {

// How a command's long work shows that it goes on: the step it is at, and a
// tick now and then within a step.
struct WorkProgress {
    std::function<void(const QString&)> step;
    std::function<void()> tick;
    void at(const QString& name) const
    {
        if (step)
            step(name);
    }
};

}  // namespace brivna
