/*
 * Checks that the redraw lock switches a widget's updates off and back on, and that a stray unlock
 * and null widgets are accepted.
 */
#include "core/ui/RedrawLock.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace brivna {
namespace {

TEST(RedrawLockTest, LocksAndUnlocks)
{
    QWidget list;
    UnlockRedraw(&list);  // not locked: harmless
    EXPECT_TRUE(list.updatesEnabled());
    LockRedraw(&list);
    EXPECT_FALSE(list.updatesEnabled());
    UnlockRedraw(&list);
    EXPECT_TRUE(list.updatesEnabled());
    LockRedraw(nullptr);
    UnlockRedraw(nullptr);
}

}  // namespace
}  // namespace brivna
