#pragma once
// A loaded main window over the window-test base in the English edition with
// today pinned, the settings row loaded and stand-ins for the windows the main
// window opens.

#include "core/state/SharedState.h"
#include "core/ui/Forms.h"
#include "mainwindow/frmMain.h"
#include "tests/support/OpenedUrls.h"
#include "tests/support/WindowTest.h"

#include <QStringList>

namespace brivna::test {

// The names of the windows that the main window opens; the tests register
// stand-ins under them.
QStringList OpenedForms();

class MainWindowTest : public WindowTest {
protected:
    MainWindowTest() { pinnedDay = today; }
    void SetUp() override;
    // Loads the main window (its Form_Load runs on first use).
    frmMain* load();
    QString storedNotepad();

    frmMain* window = nullptr;
    static inline const QDate today{2024, 5, 17};  // what Today() answers
};

}  // namespace brivna::test
