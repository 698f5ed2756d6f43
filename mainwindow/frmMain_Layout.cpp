// The layout of the main window on resize.
#include "frmMain.h"

#include <QResizeEvent>

namespace brivna {

MainLayout ComputeMainLayout(const MainLayoutInput& input)
{
    MainLayout layout;
    layout.width = input.width;
    layout.height = input.height;
    return layout;
}

MainLayoutInput frmMain::layoutInput() const { return {}; }
void frmMain::applyLayout(const MainLayout&) {}
void frmMain::Form_Resize() {}
void frmMain::resizeEvent(QResizeEvent* event) { QMainWindow::resizeEvent(event); }

}  // namespace brivna
