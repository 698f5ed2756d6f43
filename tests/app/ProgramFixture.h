#pragma once
// The whole program over a fresh data file: the English edition with its date
// patterns and settings, every window registered, the recording responder
// answering; the main window loads when the test has added its data. All of
// it is undone afterwards.

#include "app/AppForms.h"
#include "core/data/Environment.h"
#include "core/data/SchemaUpgrade.h"
#include "core/state/Setup.h"
#include "core/state/SharedState.h"
#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "mainwindow/frmMain.h"
#include "tests/support/RecordingResponder.h"
#include "tests/support/TestDataFile.h"

#include <gtest/gtest.h>

#include <memory>

namespace brivna::test {

class ProgramTest : public DataFileTest {
protected:
    void SetUp() override
    {
        DataFileTest::SetUp();
        locale_ = std::make_unique<ScopedLocale>(QLocale(QLocale::English, QLocale::UnitedStates));
        EditionLanguage = 2;
        ASSERT_TRUE(UpgradeSchemaAndLoadFormats());
        LoadSetup();
        HandOver = FreshHandOver(Today());
        Flags = {};
        RegisterAllForms();
        responder = std::make_unique<RecordingResponder>();
    }
    void TearDown() override
    {
        responder.reset();
        UnloadAllForms();
        UnloadForm(FormNames::frmMain);
        for (const QString& name : FormNames::All())
            UnregisterForm(name);
        HandOver = FreshHandOver(Today());
        Flags = {};
        locale_.reset();
        DataFileTest::TearDown();
    }
    // The main window, loaded over what the test has put into the data file.
    frmMain* loadMainWindow() { return FormAs<frmMain>(FormNames::frmMain); }

    // Answers the program's modal calls for the whole test.
    std::unique_ptr<RecordingResponder> responder;

private:
    std::unique_ptr<ScopedLocale> locale_;
};

}  // namespace brivna::test
