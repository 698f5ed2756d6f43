#include "core/ui/Activation.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QWidget>

namespace brivna {

namespace {

class ActivationWatcher;

// The watched window whose activation handler ran last.
QPointer<QWidget> lastActivated;

QHash<QWidget*, ActivationWatcher*>& Watchers()
{
    static QHash<QWidget*, ActivationWatcher*> watchers;
    return watchers;
}

ActivationWatcher* WatcherOf(QWidget* window) { return Watchers().value(window); }

class ActivationWatcher : public QObject {
public:
    ActivationWatcher(QWidget* window, std::function<void()> onActivate, std::function<void()> onDeactivate) :
        QObject(window), window_(window), onActivate_(std::move(onActivate)), onDeactivate_(std::move(onDeactivate))
    {
        window->installEventFilter(this);
        Watchers().insert(window, this);
    }
    ~ActivationWatcher() override { Watchers().remove(window_); }

    void deactivate()
    {
        if (onDeactivate_)
            onDeactivate_();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != window_)
            return false;
        if (event->type() == QEvent::WindowActivate)
            activated();
        else if (event->type() == QEvent::WindowDeactivate)
            deactivated();
        return false;
    }

private:
    void activated()
    {
        if (lastActivated == window_)  // back from another program
            return;
        // Qt activates the new window before it deactivates the old one.
        if (lastActivated && lastActivated->isVisible()) {
            if (ActivationWatcher* previous = WatcherOf(lastActivated))
                previous->deactivate();
        }
        lastActivated = window_;
        if (onActivate_)
            onActivate_();
    }

    void deactivated()
    {
        QWidget* now = QApplication::activeWindow();
        // Another program took the focus, or a watched window has done the switch already.
        if (!now || lastActivated != window_ || WatcherOf(now))
            return;
        // A window of the program that is not watched (a system dialog) came up over this one.
        lastActivated = nullptr;
        deactivate();
    }

    QWidget* window_;
    std::function<void()> onActivate_;
    std::function<void()> onDeactivate_;
};

}  // namespace

void WatchActivation(QWidget* window, std::function<void()> onActivate, std::function<void()> onDeactivate)
{
    new ActivationWatcher(window, std::move(onActivate), std::move(onDeactivate));
}

}  // namespace brivna
