/*
 * Turns the show and activation events of one window into two callbacks, through an event filter.
 * Show and the activation change can each call the activation handler, so it must bear being run
 * twice in a row.
 */
#include "WindowActivation.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <utility>

namespace brivna {

namespace {

class ActivationFilter : public QObject {
public:
    ActivationFilter(QWidget* window, std::function<void()> activate, std::function<void()> deactivate)
        : QObject(window), window_(window), activate_(std::move(activate)), deactivate_(std::move(deactivate))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_) {
            if (event->type() == QEvent::Show) {
                activate_();
            } else if (event->type() == QEvent::ActivationChange) {
                // With no active window in the program, activeWindow() is null and deactivate_ is
                // not called.
                if (window_->isActiveWindow())
                    activate_();
                else if (QApplication::activeWindow())
                    deactivate_();
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* window_;
    std::function<void()> activate_;
    std::function<void()> deactivate_;
};

}  // namespace

void WatchActivation(QWidget* window, std::function<void()> activate, std::function<void()> deactivate)
{
    // The window is the filter's parent and deletes it, so nothing has to remove it.
    window->installEventFilter(new ActivationFilter(window, std::move(activate), std::move(deactivate)));
}

}  // namespace brivna
