#pragma once
// Renders a window to build/screens/<form>.png, so its layout can be looked
// at, and checks it for what a user would see as a fault.

#include "core/state/SharedState.h"
#include "tests/support/WindowTest.h"

#include <QString>

#include <gtest/gtest.h>

#include <string>

class QWidget;

namespace brivna::test {

// Fixture for screens: the window-test base (the English edition unless told)
// and the default colour profile.
class ScreensTest : public WindowTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

// A screens fixture run once in each edition, for windows whose texts differ
// between them: TEST_P, and
// INSTANTIATE_TEST_SUITE_P(Editions, Fixture, test::Editions(), test::EditionName);
class EditionScreensTest : public ScreensTest, public ::testing::WithParamInterface<int> {
protected:
    EditionScreensTest() { edition = GetParam(); }
};
inline auto Editions() { return ::testing::Values(2, 1); }
std::string EditionName(const ::testing::TestParamInfo<int>& info);

// Shows the window offscreen at its current size, lets it lay itself out and
// saves its picture to build/screens/<fileStem>.png (<fileStem>_pl.png in the
// Polish edition); expects the picture saved and every caption in the window
// whole, each control inside it (CaptionFaults).
void ExpectWholeScreen(QWidget* window, const QString& fileStem);

}  // namespace brivna::test
