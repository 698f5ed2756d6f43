#pragma once
// A loaded main window over a fresh data file, with the recording responder
// and stand-ins for the windows the main window opens.

#include "mainwindow/frmMain.h"

#include "core/ui/Forms.h"
#include "core/state/SharedState.h"
#include "tests/support/OpenedUrls.h"
#include "tests/support/RecordingResponder.h"
#include "tests/support/TestDataFile.h"

#include <QStringList>

namespace brivna::test {

// The names of the windows that the main window opens; the tests register
// stand-ins under them.
QStringList OpenedForms();

class MainWindowTest : public DataFileTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Loads the main window (its Form_Load runs on first use).
    frmMain* load();
    QString storedNotepad();

    RecordingResponder responder;
    frmMain* window = nullptr;
    const QDate today{2024, 5, 17};  // what Today() answers
};

}  // namespace brivna::test
