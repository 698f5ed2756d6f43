#pragma once
// The whole program over the window-test base: the English edition under a
// "." locale with the settings loaded and every window registered; the main
// window loads when the test has added its data.

#include "app/AppForms.h"
#include "core/state/Setup.h"
#include "core/state/SharedState.h"
#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "mainwindow/frmMain.h"
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

namespace brivna::test {

class ProgramTest : public WindowTest {
protected:
    ProgramTest() { systemLocale = QLocale(QLocale::English, QLocale::UnitedStates); }
    void SetUp() override
    {
        WindowTest::SetUp();
        LoadSetup();
        HandOver = FreshHandOver(Today());
        Flags = {};
        RegisterAllForms();
    }
    // The main window, loaded over what the test has put into the data file.
    frmMain* loadMainWindow() { return FormAs<frmMain>(FormNames::frmMain); }
};

}  // namespace brivna::test
