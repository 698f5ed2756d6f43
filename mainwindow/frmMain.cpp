// The main window: its controls and menus, their texts, loading, activation
// and closing.
#include "frmMain.h"

#include "Forms.h"
#include "SharedState.h"
#include "Texts.h"

#include <QAction>
#include <QApplication>
#include <QChartView>
#include <QCloseEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace brivna {

void ClickLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked();
    QLabel::mousePressEvent(event);
}

void ClickLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
    QLabel::mouseDoubleClickEvent(event);
}

frmMain::frmMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Brivna"));
    createControls();
    createMenus();
    connectHandlers();
}

frmMain::~frmMain()
{
    if (MainWindow() == this)
        SetMainWindow(nullptr);
}

void frmMain::createControls() {}
void frmMain::createMenus() {}
void frmMain::connectHandlers() {}
void frmMain::applyTexts() {}

void frmMain::Form_Load()
{
    SetMainWindow(this);
    applyTexts();
    ReviewScrolling = true;
}

void frmMain::Form_Activate() {}
void frmMain::Form_Deactivate() {}
void frmMain::Form_Unload() {}
void frmMain::MainUnloadSelf() { close(); }
void frmMain::fraReklama_Click() {}
void frmMain::fraReklama_DblClick() {}
void frmMain::imgReklama_Click(int) {}
void frmMain::imgReklama_DblClick(int) {}

void frmMain::closeEvent(QCloseEvent* event) { QMainWindow::closeEvent(event); }
void frmMain::changeEvent(QEvent* event) { QMainWindow::changeEvent(event); }
bool frmMain::eventFilter(QObject* watched, QEvent* event) { return QMainWindow::eventFilter(watched, event); }

}  // namespace brivna
