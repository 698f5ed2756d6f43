// The main window: its controls area by area (each area in the file of its
// handlers), the banner, the logo and the bands along the bottom, loading,
// activation and closing.
#include "mainwindow/frmMain.h"

#include "core/data/Database.h"
#include "core/data/Texts.h"
#include "core/data/Today.h"
#include "core/platform/Edition.h"
#include "core/platform/ReminderFile.h"
#include "core/platform/SystemProbes.h"
#include "core/state/SharedState.h"
#include "core/ui/Activation.h"
#include "core/ui/Colouring.h"
#include "core/ui/Controls.h"
#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "core/ui/ListRowsModel.h"
#include "core/ui/MainIcons.h"
#include "core/ui/Twips.h"
#include "mainwindow/MainControls.h"
#include "mainwindow/NameDays.h"
#include "mainwindow/StatusBar.h"
#include "mainwindow/frmKalendarz.h"

#include <QAction>
#include <QApplication>
#include <QChartView>
#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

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
    setObjectName(FormNames::frmMain);
    setWindowTitle(QStringLiteral("Brivna"));
    setWindowIcon(MainIcon(MainIconKind::Logo));
    createControls();
    createMenus();
    WatchActivation(
        this, [this] { Form_Activate(); }, [this] { Form_Deactivate(); });
    setMinimumSize(Pixels(MainMinimumWidth - FrameWidthTwips),
                   Pixels(MainMinimumHeight - FrameHeightTwips) + menuBar()->sizeHint().height());
    resize(Pixels(12090), Pixels(9885) + menuBar()->sizeHint().height());
}

frmMain::~frmMain()
{
    if (MainWindow() == this)
        SetMainWindow(nullptr);
    if (ColourTargetForm == this)
        ColourTargetForm = nullptr;
}

// ---- Controls -------------------------------------------------------------------

void frmMain::createControls()
{
    QFont windowFont(QStringLiteral("Liberation Sans"));
    windowFont.setPixelSize(11);
    setFont(windowFont);

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);

    // The areas from the top down: Tab visits them in this order, and an
    // area lies over one made before it where they overlap.
    createCommandBar(client);
    createLists(client);
    createBalancePanel(client);
    createChartPanel(client);
    createPlannedPanel(client);
    createBanner(client);
    createBottomPanel(client);
    createWindowBands(client);
    // The controls eventFilter watches, once every one it names is there.
    client->installEventFilter(this);
    txtSzukaj->installEventFilter(this);
    for (QTreeView* list : {lvwTransakcje, lvwZaplanowane, lvwWewnetrzne, lvwWewnetrzneZaplanowane}) {
        list->installEventFilter(this);
        list->viewport()->installEventFilter(this);
    }
    chartMain->viewport()->installEventFilter(this);
    fraReklama->installEventFilter(this);
}

void frmMain::createBanner(QWidget* client)
{
    // Banner: never shown.
    fraReklama = NewMainFrame(client, QStringLiteral("fraReklama"));
    Mark(fraReklama, "e");
    PlaceTwips(fraReklama, 7830, 6630, 3330, 720);
    for (int i = 0; i < int(imgReklama.size()); ++i) {
        imgReklama[i] = NewClickLabel(fraReklama, Indexed("imgReklama", i), "");
        SetControlKind(imgReklama[i], ControlKind::Unpainted);
        PlaceTwips(imgReklama[i], 0, 0, 3375, 675);
    }
    fraReklama->hide();
    for (int i = 0; i < int(imgReklama.size()); ++i) {
        connect(imgReklama[i], &ClickLabel::clicked, this, [this, i] { imgReklama_Click(i); });
        connect(imgReklama[i], &ClickLabel::doubleClicked, this, [this, i] { imgReklama_DblClick(i); });
    }
}

void frmMain::createBottomPanel(QWidget* client)
{
    // Bottom panel: logo, review, notepad.
    fraBottom = NewMainFrame(client, QStringLiteral("fraBottom"));
    PlaceTwips(fraBottom, 90, 7500, 11745, 2010);
    fraLogo = NewMainFrame(fraBottom, QStringLiteral("fraLogo"));
    fraLogo->setAutoFillBackground(true);
    PlaceTwips(fraLogo, 0, 0, 1600, 2000);
    picLogo = NewMainLabel(fraLogo, QStringLiteral("picLogo"), "");
    picLogo->setPixmap(MainIcon(MainIconKind::Logo).pixmap(56, 56));
    picLogo->setAlignment(Qt::AlignCenter);
    // The logo picture lies on the logo frame's own colours.
    SetControlKind(picLogo, ControlKind::Unpainted);
    PlaceTwips(picLogo, 300, 45, 975, 1035);
    lblLogo = NewMainLabel(fraLogo, QStringLiteral("lblLogo"), "Brivna");
    QFont logoFont = lblLogo->font();
    logoFont.setPixelSize(17);
    logoFont.setBold(true);
    lblLogo->setFont(logoFont);
    lblLogo->setAlignment(Qt::AlignCenter);
    PlaceTwips(lblLogo, 15, 1155, 1545, 315);
    LogoLine = NewMainFrame(fraLogo, QStringLiteral("LogoLine"));
    LogoLine->setFrameShape(QFrame::HLine);
    LogoLine->setFrameShadow(QFrame::Plain);
    SetControlKind(LogoLine, ControlKind::Unpainted);
    PlaceTwips(LogoLine, 0, 1515, 1575, 15);
    lblLogo1 = NewMainLabel(fraLogo, QStringLiteral("lblLogo1"), "Krótki przegląd");
    lblLogo1->setAlignment(Qt::AlignCenter);
    PlaceTwips(lblLogo1, 60, 1650, 1480, 225);
    createReview();
    createNotepad();
}

// The name days along the bottom of the client area, the status bar below
// them, and the day's clock.
void frmMain::createWindowBands(QWidget* client)
{
    lblImieniny = NewMainLabel(client, QStringLiteral("lblImieniny"), "");
    MarkHeading(lblImieniny);
    PlaceTwips(lblImieniny, 0, 9525, 11985, NameDayBandHeight);
    sbrStatus = new QStatusBar(this);
    sbrStatus->setObjectName(QStringLiteral("sbrStatus"));
    sbrStatus->setSizeGripEnabled(false);
    CreateStatusPanels(sbrStatus);
    setStatusBar(sbrStatus);
    chowacz = new QPushButton(client);
    chowacz->setObjectName(QStringLiteral("chowacz"));
    chowacz->setAutoDefault(false);
    chowacz->setFlat(true);
    chowacz->setGeometry(-20, -20, 8, 8);

    // Looks once a minute whether the clock has passed midnight.
    tmrDzien = NewTimer(this, QStringLiteral("tmrDzien"), 60 * 1000, true);
    connect(tmrDzien, &QTimer::timeout, this, &frmMain::tmrDzien_Timer);
}

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == centralWidget() && type == QEvent::Resize)
        fitNameDayBand();
    if (watched == txtSzukaj && type == QEvent::FocusIn) {
        // After the focus change has finished, so that the selection stays.
        QTimer::singleShot(0, this, &frmMain::txtSzukaj_GotFocus);
    } else if (watched == chartMain->viewport()) {
        if (type == QEvent::MouseButtonPress)
            chartMain_Click();
        else if (type == QEvent::MouseButtonDblClick)
            chartMain_DblClick();
    } else if (watched == fraReklama) {
        if (type == QEvent::MouseButtonPress)
            fraReklama_Click();
        else if (type == QEvent::MouseButtonDblClick)
            fraReklama_DblClick();
    } else {
        using DblClick = void (frmMain::*)();
        using KeyDown = void (frmMain::*)(int, int);
        using MouseDown = void (frmMain::*)(int, int, int, int);
        struct ListHandlers {
            QTreeView* list;
            DblClick dblClick;
            KeyDown keyDown;
            MouseDown mouseDown;
        };
        const ListHandlers lists[] = {
            {lvwTransakcje, &frmMain::lvwTransakcje_DblClick, &frmMain::lvwTransakcje_KeyDown,
             &frmMain::lvwTransakcje_MouseDown},
            {lvwZaplanowane, &frmMain::lvwZaplanowane_DblClick, &frmMain::lvwZaplanowane_KeyDown,
             &frmMain::lvwZaplanowane_MouseDown},
            {lvwWewnetrzne, &frmMain::lvwWewnetrzne_DblClick, &frmMain::lvwWewnetrzne_KeyDown,
             &frmMain::lvwWewnetrzne_MouseDown},
            {lvwWewnetrzneZaplanowane, &frmMain::lvwWewnetrzneZaplanowane_DblClick,
             &frmMain::lvwWewnetrzneZaplanowane_KeyDown, &frmMain::lvwWewnetrzneZaplanowane_MouseDown},
        };
        for (const ListHandlers& handlers : lists) {
            if (watched == handlers.list && type == QEvent::KeyPress) {
                auto* key = static_cast<QKeyEvent*>(event);
                const int keyCode = key->key() == Qt::Key_Delete ? 46 : key->key();
                (this->*handlers.keyDown)(keyCode, ShiftState(key->modifiers()));
            } else if (watched == handlers.list->viewport()) {
                if (type == QEvent::MouseButtonPress) {
                    auto* mouse = static_cast<QMouseEvent*>(event);
                    const QPoint at = mouse->position().toPoint();
                    (this->*handlers.mouseDown)(MouseButtonCode(mouse->button()), ShiftState(mouse->modifiers()),
                                                at.x(), at.y());
                } else if (type == QEvent::MouseButtonDblClick) {
                    (this->*handlers.dblClick)();
                }
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

int frmMain::ShiftState(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0)
           | (modifiers & Qt::AltModifier ? 4 : 0);
}

int frmMain::MouseButtonCode(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

// ---- Texts ------------------------------------------------------------------------

void frmMain::applyTexts()
{
    applyCommandBarTexts();
    applyListTexts();
    applyBalanceTexts();
    applyPlannedPanelTexts();
    SetCaption(lblLogo1, "frmMain18", "Krótki przegląd");
    applyReviewTexts();
    applyNotepadTexts();
    if (QLabel* hint = StatusPanel(sbrStatus, 1))
        hint->setText(TextOf("frmMain92", "Naciśnij F1, aby uzyskać pomoc"));
    for (const LocalisedAction& entry : localisedActions_)
        entry.action->setText(GetText(entry.key, entry.designCaption));
}

// ---- Loading ----------------------------------------------------------------------

void frmMain::Form_Load()
{
    // The window title is the name a second copy looks for; it follows the edition.
    if (Env.EditionLanguage == 1 || Env.EditionLanguage == 2) {
        setWindowTitle(EditionTitle());
        lblLogo->setText(EditionTitle());
    }
    applyTexts();
    mnuPrzelew->setVisible(Env.EditionLanguage == 1);

    // One old system's theme draws taller window frames; the layout and the
    // windows placed over this one make room for them.
    const bool tallFrames = GetWindowsVersionName() == QLatin1String("XP");
    Env.LayoutOffsetHeight = tallFrames ? 150 : 0;
    Env.LayoutOffsetTop = tallFrames ? 95 : 0;
    Env.LayoutOffsetLeft = tallFrames ? -14 : 0;

    // From now on the text box holds the only copy of the notepad.
    setNotepadText(SetupCopy.Notepad);
    notepadStored_ = txtNotatnik->toPlainText();
    SetupCopy.Notepad.clear();

    tmrBugTransakcje->stop();
    tmrBugWewnetrzne->stop();
    tmrBugTransakcje->setInterval(1);
    tmrBugWewnetrzne->setInterval(1);

    HandOver.Period.PeriodKind = PeriodKinds::Week;

    shownDay_ = Today();
    SetMainWindow(this);
    OdswiezMain();
    OdswiezMainWewnetrzne();
    OdswiezMainZaplanowane();
    OdswiezMainWewnetrzneZaplanowane();
    StanKont();

    if (QWidget* splash = LoadedForm(FormNames::frmStart))
        splash->hide();
    ReviewScrolling = true;
}

// ---- Activation -------------------------------------------------------------------

void frmMain::Form_Activate()
{
    ColourTargetForm = this;
    ColourActiveForm();
    paintLogo();
    LayoutMainStatusBar(sbrStatus);
    if (ReviewScrolling)
        tmrPoradaDnia->start();
}

// Past midnight the figures that count from today move to the new day: the
// day's caption, the status bar, the planned totals, overdue items and the
// review of due items, the month's totals, and the day an open calendar
// marks. A working date that stood on the day before moves with them, so
// that new entries are dated today; one the user chose stays.
void frmMain::tmrDzien_Timer()
{
    const QDate today = Today();
    if (today == shownDay_)
        return;
    if (HandOver.Period.WorkingDate == shownDay_)
        HandOver.Period.WorkingDate = today;
    shownDay_ = today;
    ShowNameDays(today);
    LayoutMainStatusBar(sbrStatus);
    OdswiezMainZaplanowane();
    OdswiezMainWewnetrzneZaplanowane();
    StanKont();
    if (auto* calendar = dynamic_cast<frmKalendarz*>(LoadedForm(FormNames::frmKalendarz)))
        calendar->PrzekolorujBiezacyDzien();
}

void frmMain::Form_Deactivate()
{
    ColourInactiveForm();
    tmrPoradaDnia->stop();
}

void frmMain::paintLogo()
{
    // The logo keeps the system's selection colours under every colour profile.
    const QPalette system = QApplication::palette();
    for (QWidget* widget :
         {static_cast<QWidget*>(fraLogo), static_cast<QWidget*>(lblLogo), static_cast<QWidget*>(lblLogo1)}) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, system.color(QPalette::Highlight));
        palette.setColor(QPalette::WindowText, system.color(QPalette::HighlightedText));
        widget->setPalette(palette);
        widget->setAutoFillBackground(true);
    }
}

void frmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The first showing paints the window even where the platform sends no activation.
    if (!shownOnce_) {
        shownOnce_ = true;
        Form_Activate();
    }
}

// ---- Closing ----------------------------------------------------------------------

bool frmMain::Form_Unload()
{
    if (unloaded_)
        return true;
    // A notepad that cannot be stored is not lost unseen: the user may stay.
    if (!MainSaveNotepad() && !MainCloseWithoutNotepad())
        return false;
    unloaded_ = true;
    tmrPoradaDnia->stop();
    CloseDatabase();
    UnloadAllForms({FormNames::frmMain});
    if (MainWindow() == this)
        SetMainWindow(nullptr);
    // It opens a connection of its own: the shared one is closed by now.
    QString error;
    if (!WriteReminderFile(&error)) {
        SystemMessage(GetText(QStringLiteral("frmMainBladPrzypomnien"),
                              QStringLiteral("Nie udało się zapisać pliku przypomnień; został poprzedni."))
                          + u'\n' + QDir::toNativeSeparators(ReminderFilePath()) + u'\n' + error,
                      GetText(QStringLiteral("OgolneBladPlikuDanychTytul"), QStringLiteral("Błąd pliku danych")));
    }
    return true;
}

void frmMain::MainUnloadSelf() { close(); }

void frmMain::closeEvent(QCloseEvent* event)
{
    if (Form_Unload())
        event->accept();
    else
        event->ignore();
}

// The banner has no behaviour.
void frmMain::fraReklama_Click() {}
void frmMain::fraReklama_DblClick() {}
void frmMain::imgReklama_Click(int) {}
void frmMain::imgReklama_DblClick(int) {}

void frmMain::ShowNameDays(const QDate& day) { lblImieniny->setText(NameDaysCaption(day)); }

}  // namespace brivna
