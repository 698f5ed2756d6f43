#include "core/ui/Activation.h"

#include <QCoreApplication>
#include <QEvent>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

using namespace brivna;

namespace {

void Send(QWidget* window, QEvent::Type type)
{
    QEvent event(type);
    QCoreApplication::sendEvent(window, &event);
}

}  // namespace

// The platform activates a new window before it deactivates the old one; the
// handlers run the other way round, and only for switches between watched windows.
TEST(ActivationTest, OldWindowIsDeactivatedBeforeTheNewOneIsActivated)
{
    QStringList log;
    QWidget editor, calculator;
    WatchActivation(
        &editor, [&] { log << "editor+"; }, [&] { log << "editor-"; });
    WatchActivation(
        &calculator, [&] { log << "calculator+"; }, [&] { log << "calculator-"; });
    editor.show();
    calculator.show();
    log.clear();

    Send(&editor, QEvent::WindowActivate);
    Send(&calculator, QEvent::WindowActivate);  // the calculator opens over the editor
    Send(&editor, QEvent::WindowDeactivate);    // comes after; the switch is done already
    EXPECT_EQ(log, (QStringList{"editor+", "editor-", "calculator+"}));

    log.clear();
    Send(&calculator, QEvent::WindowActivate);  // back from another program
    EXPECT_TRUE(log.isEmpty());

    calculator.hide();  // the calculator closes: no deactivation for it
    Send(&editor, QEvent::WindowActivate);
    EXPECT_EQ(log, (QStringList{"editor+"}));
}
