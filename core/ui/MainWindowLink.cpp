/*
 * Holds a plain pointer to the main window, null until SetMainWindow stores one.
 */
#include "core/ui/MainWindowLink.h"

namespace brivna {

namespace {
MainWindowRefresh* mainWindow = nullptr;
}

MainWindowRefresh* MainWindow() { return mainWindow; }
void SetMainWindow(MainWindowRefresh* window) { mainWindow = window; }

}  // namespace brivna
