// The main window: its controls and menus, their texts, loading, activation
// and closing.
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
#include "mainwindow/NameDays.h"
#include "mainwindow/StatusBar.h"
#include "mainwindow/frmKalendarz.h"

#include <QAction>
#include <QApplication>
#include <QChartView>
#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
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

namespace {

void PlaceTwips(QWidget* widget, int left, int top, int width, int height)
{
    widget->setGeometry(TwipsRect(left, top, width, height));
}

QString Indexed(const QString& name, int index) { return QStringLiteral("%1_%2").arg(name).arg(index); }

// The painting mark of a control, read by the window colouring: "e" keeps the
// control out of the background painting, "t" gives a picture the marked-label
// background.
void Mark(QWidget* widget, const char* tag) { SetTag(widget, QString::fromLatin1(tag)); }

// Underlined under a pointing hand: a label that opens something when clicked.
void ShowAsLink(QWidget* widget)
{
    SetUnderlined(widget);
    widget->setCursor(Qt::PointingHandCursor);
}

QTimer* NewTimer(QObject* parent, const QString& name, int interval, bool enabled)
{
    auto* timer = new QTimer(parent);
    timer->setObjectName(name);
    timer->setInterval(interval);
    if (enabled)
        timer->start();
    return timer;
}

// Column headers of the two list kinds, in column order.
const char* const TransactionColumns[] = {"Data", "Przychód", "Wydatek", "Kategoria", "Konto", "Kontrahent", "Opis"};
const char* const TransferColumns[] = {"Data", "Kwota", "z konta", "na konto", "Opis"};

// The captions of a list's columns: the texts of their keys, or the names
// above while no keys are given.
template <std::size_t N>
QStringList ColumnCaptions(const char* const (&names)[N], const char* const* keys = nullptr)
{
    QStringList captions;
    for (std::size_t c = 0; c < N; ++c)
        captions << (keys ? GetText(QString::fromLatin1(keys[c]), QString::fromUtf8(names[c]))
                          : QString::fromUtf8(names[c]));
    return captions;
}

}  // namespace

frmMain::frmMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(FormNames::frmMain);
    setWindowTitle(QStringLiteral("Brivna"));
    setWindowIcon(MainIcon(MainIconKind::Logo));
    createControls();
    createMenus();
    connectHandlers();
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

    auto label = [](QWidget* parent, const QString& name, const char* text) {
        auto* l = new QLabel(QString::fromUtf8(text), parent);
        l->setObjectName(name);
        return l;
    };
    auto clickLabel = [](QWidget* parent, const QString& name, const char* text) {
        auto* l = new ClickLabel(QString::fromUtf8(text), parent);
        l->setObjectName(name);
        return l;
    };
    auto frame = [](QWidget* parent, const QString& name) {
        auto* f = new QFrame(parent);
        f->setObjectName(name);
        return f;
    };
    auto amountLabel = [&](QWidget* parent, const QString& name) {
        QLabel* l = label(parent, name, "");
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    auto picture = [](QWidget* parent, const QString& name, MainIconKind icon) {
        auto* l = new ClickLabel(parent);
        l->setObjectName(name);
        l->setPixmap(MainIcon(icon).pixmap(16, 16));
        l->setAlignment(Qt::AlignCenter);
        l->setCursor(Qt::PointingHandCursor);
        SetControlKind(l, ControlKind::PictureBox);
        return l;
    };
    auto toolButton = [](QWidget* parent, const QString& name, MainIconKind icon, int iconSize) {
        auto* b = new QToolButton(parent);
        b->setObjectName(name);
        b->setIcon(MainIcon(icon));
        b->setIconSize(QSize(iconSize, iconSize));
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::TabFocus);
        Mark(b, "e");
        return b;
    };

    // Command bar along the top.
    picMenu = frame(client, QStringLiteral("picMenu"));
    SetControlKind(picMenu, ControlKind::PictureBox);
    PlaceTwips(picMenu, 0, 0, 11000, 600);
    // The button that has the keyboard focus shows it plainly, in every colour profile.
    picMenu->setStyleSheet(
        QStringLiteral("QToolButton:focus { border: 2px solid palette(highlight); border-radius: 3px; }"));
    for (int i = 0; i < int(cmdMenu.size()); ++i) {
        cmdMenu[i] = toolButton(picMenu, Indexed(QStringLiteral("cmdMenu"), i),
                                MainIconKind(int(MainIconKind::NewIncome) + i), 22);
        PlaceTwips(cmdMenu[i], 60 + i * 375, 105, 390, 390);
    }
    txtSzukaj = new QLineEdit(picMenu);
    txtSzukaj->setObjectName(QStringLiteral("txtSzukaj"));
    txtSzukaj->setClearButtonEnabled(false);
    PlaceTwips(txtSzukaj, 8820, 150, 1650, 300);
    cmdSzukaj = toolButton(picMenu, QStringLiteral("cmdSzukaj"), MainIconKind::Search, 16);
    PlaceTwips(cmdSzukaj, 10530, 135, 330, 330);
    tmrReklama = NewTimer(this, QStringLiteral("tmrReklama"), 1500, false);

    // The four lists with their headings and "more" icons.
    auto list = [&](const QString& name, ListRowsModel* model, int left, int top, int width, int height) {
        auto* l = new QTreeView(client);
        l->setObjectName(name);
        l->setRootIsDecorated(false);
        l->setUniformRowHeights(true);
        l->setAllColumnsShowFocus(true);
        l->setSelectionMode(QAbstractItemView::SingleSelection);
        l->setSelectionBehavior(QAbstractItemView::SelectRows);
        l->setEditTriggers(QAbstractItemView::NoEditTriggers);
        l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        l->setModel(model);
        l->header()->setStretchLastSection(false);
        l->header()->setSectionsMovable(false);
        l->header()->setMinimumSectionSize(10);
        QFont listFont = l->font();
        listFont.setPixelSize(10);
        l->setFont(listFont);
        l->header()->setStyleSheet(QStringLiteral("QHeaderView::section { padding: 1px 2px; }"));
        PlaceTwips(l, left, top, width, height);
        return l;
    };
    doneEntries_ = new EntryListModel(this);
    plannedEntries_ = new EntryListModel(this);
    doneTransfers_ = new TransferListModel(this);
    plannedTransfers_ = new TransferListModel(this);
    for (EntryListModel* rows : {doneEntries_, plannedEntries_})
        rows->setHeaders(ColumnCaptions(TransactionColumns));
    for (TransferListModel* rows : {doneTransfers_, plannedTransfers_})
        rows->setHeaders(ColumnCaptions(TransferColumns));
    // Each heading is a band 240 high (16 pixels, as high as the icon beside
    // it) that ends where its list begins: a band 300 high stands above the
    // list and paints over its top edge and header, 50 to 60 twips deep. The
    // planned lists start 240 higher and are 885 high, so that their three
    // rows stand whole under the header in the lists' type (at 680 two show,
    // beside a scroll bar); the latest lists, 2250 high, still hold their ten
    // rows. The middle row of panels starts together at 4440, below them.
    lvwTransakcje = list(QStringLiteral("lvwTransakcje"), doneEntries_, 70, 840, 7632, 2250);
    lvwZaplanowane = list(QStringLiteral("lvwZaplanowane"), plannedEntries_, 70, 3360, 7632, 885);
    lvwWewnetrzne = list(QStringLiteral("lvwWewnetrzne"), doneTransfers_, 7772, 840, 4170, 2250);
    lvwWewnetrzneZaplanowane =
        list(QStringLiteral("lvwWewnetrzneZaplanowane"), plannedTransfers_, 7772, 3360, 4170, 885);

    auto heading = [&](const QString& name, const char* text, int left, int top, int width) {
        ClickLabel* l = clickLabel(client, name, text);
        SetBold(l);
        ShowAsLink(l);
        Mark(l, "e");
        PlaceTwips(l, left, top, width, 240);
        return l;
    };
    lblTransakcje = heading(QStringLiteral("lblTransakcje"), "Wykonane transakcje", 70, 600, 7632);
    lblZaplanowane = heading(QStringLiteral("lblZaplanowane"), " Zaplanowane transakcje", 70, 3105, 7632);
    lblWewnetrzne = heading(QStringLiteral("lblWewnetrzne"), "Wykonane transfery", 7772, 600, 4170);
    lblWewnetrzneZaplanowane =
        heading(QStringLiteral("lblWewnetrzneZaplanowane"), "Zaplanowane transfery", 7772, 3105, 4170);
    const int moreTops[] = {600, 3105, 600, 3105};
    const int moreLefts[] = {7452, 7452, 11690, 11690};
    for (int i = 0; i < 4; ++i) {
        picWiecej[i] = picture(client, Indexed(QStringLiteral("picWiecej"), i), MainIconKind::More);
        Mark(picWiecej[i], "t");
        PlaceTwips(picWiecej[i], moreLefts[i], moreTops[i], 240, 240);
    }
    picTransakcje = label(client, QStringLiteral("picTransakcje"), "");
    picWewnetrzne = label(client, QStringLiteral("picWewnetrzne"), "");
    for (QLabel* stripe : {picTransakcje, picWewnetrzne}) {
        SetControlKind(stripe, ControlKind::PictureBox);
        PlaceTwips(stripe, 0, 0, 165, 180);
        stripe->hide();
    }

    // Balance panel: six account kinds with their total, then the month.
    fraBilans = frame(client, QStringLiteral("fraBilans"));
    PlaceTwips(fraBilans, 70, 4440, 2535, 2895);
    Label2 = label(fraBilans, QStringLiteral("Label2"), " Stan finansów");
    SetBold(Label2);
    Mark(Label2, "e");
    PlaceTwips(Label2, 0, 0, 2535, 255);
    const QColor swatchColours[] = {{0, 255, 0},   {255, 0, 0},   {0, 0, 255}, {255, 255, 0},
                                    {255, 0, 255}, {0, 255, 255}, {255, 0, 0}, {0, 255, 0}};
    for (int i = 0; i < int(fraKolory.size()); ++i) {
        fraKolory[i] = frame(fraBilans, Indexed(QStringLiteral("fraKolory"), i));
        fraKolory[i]->setAutoFillBackground(true);
        QPalette palette = fraKolory[i]->palette();
        palette.setColor(QPalette::Window, swatchColours[i]);
        fraKolory[i]->setPalette(palette);
        fraKolory[i]->setFrameShape(QFrame::Box);
        Mark(fraKolory[i], "e");
    }
    // A caption's room ends where the figure beside it begins: the figure's
    // label fills its background in the window's colour and would hide the
    // end of a caption under it ("Karty kredytowe" needs the whole room).
    constexpr int CaptionLeft = 240;
    constexpr int FigureLeft = 1440;
    constexpr int FigureRight = 2460;
    const char* const kindNames[] = {"Gotówkowe", "Bankowe", "Karty kredytowe", "Lokaty", "Kredyty", "Inne"};
    for (int k = 0; k < 6; ++k) {
        const int top = 285 + k * 210;
        PlaceTwips(fraKolory[k], 75, top + 60, 90, 90);
        lblStanKont[k] = clickLabel(fraBilans, Indexed(QStringLiteral("lblStanKont"), k), kindNames[k]);
        ShowAsLink(lblStanKont[k]);
        PlaceTwips(lblStanKont[k], CaptionLeft, top, FigureLeft - CaptionLeft, 210);
        lblKonto[k + 1] = amountLabel(fraBilans, Indexed(QStringLiteral("lblKonto"), k + 1));
        PlaceTwips(lblKonto[k + 1], FigureLeft, top, FigureRight - FigureLeft, 210);
    }
    lblSuma = amountLabel(fraBilans, QStringLiteral("lblSuma"));
    SetBold(lblSuma);
    Mark(lblSuma, "e");
    PlaceTwips(lblSuma, 1290, 1560, 1170, 225);
    lblMiesiac = label(fraBilans, QStringLiteral("lblMiesiac"), "Bilans");
    SetBold(lblMiesiac);
    Mark(lblMiesiac, "e");
    PlaceTwips(lblMiesiac, 0, 1860, 2535, 255);
    const char* const turnoverNames[] = {"Przychody", "Wydatki"};
    for (int i = 0; i < 2; ++i) {
        const int top = 2145 + i * 210;
        lblStanObrotow[i] = clickLabel(fraBilans, Indexed(QStringLiteral("lblStanObrotow"), i), turnoverNames[i]);
        ShowAsLink(lblStanObrotow[i]);
        PlaceTwips(lblStanObrotow[i], CaptionLeft, top, FigureLeft - CaptionLeft, 210);
        // Swatch 7 (green) stands beside the incomes, 6 (red) beside the expenses.
        PlaceTwips(fraKolory[7 - i], 75, top + 60, 90, 90);
    }
    lblPrzychody = amountLabel(fraBilans, QStringLiteral("lblPrzychody"));
    PlaceTwips(lblPrzychody, FigureLeft, 2145, FigureRight - FigureLeft, 210);
    lblWydatki = amountLabel(fraBilans, QStringLiteral("lblWydatki"));
    PlaceTwips(lblWydatki, FigureLeft, 2355, FigureRight - FigureLeft, 210);
    lblBilans = amountLabel(fraBilans, QStringLiteral("lblBilans"));
    SetBold(lblBilans);
    Mark(lblBilans, "e");
    PlaceTwips(lblBilans, 1290, 2595, 1170, 225);
    // A thin rule above each total.
    for (int top : {1560, 2595}) {
        auto* rule = new QFrame(fraBilans);
        rule->setFrameShape(QFrame::HLine);
        rule->setFrameShadow(QFrame::Sunken);
        PlaceTwips(rule, 1290, top - 15, 1170, 30);
    }

    // Chart panel.
    fraWykres = frame(client, QStringLiteral("fraWykres"));
    PlaceTwips(fraWykres, 2880, 4440, 4815, 2895);
    lblWykres = label(fraWykres, QStringLiteral("lblWykres"), "");
    SetBold(lblWykres);
    Mark(lblWykres, "e");
    PlaceTwips(lblWykres, 0, 0, 4935, 255);
    chartMain = new QChartView(fraWykres);
    chartMain->setObjectName(QStringLiteral("chartMain"));
    chartMain->setRenderHint(QPainter::Antialiasing);
    chartMain->setFrameShape(QFrame::NoFrame);
    chartMain->chart()->setBackgroundRoundness(0);
    chartMain->chart()->setMargins(QMargins(2, 2, 2, 2));
    // The row of chart buttons stands below the plot, clear of it.
    PlaceTwips(chartMain, 0, 260, 4785, 2325);
    for (int i = 0; i < int(cmdWykres.size()); ++i) {
        cmdWykres[i] = new QPushButton(QString::number(i + 1), fraWykres);
        cmdWykres[i]->setObjectName(Indexed(QStringLiteral("cmdWykres"), i));
        cmdWykres[i]->setAutoDefault(false);
        cmdWykres[i]->setFocusPolicy(Qt::TabFocus);
        PlaceTwips(cmdWykres[i], 30 + i * 270, 2625, 255, 255);
    }

    // Planned-items panel.
    fraZaplanowane = frame(client, QStringLiteral("fraZaplanowane"));
    PlaceTwips(fraZaplanowane, 7800, 4440, 4140, 2055);
    const char* const plannedHeadings[] = {" Zaplanowane przychody", " Zaplanowane wydatki"};
    const char* const lupkaTexts[] = {"Wszystkie", "Opóźnione", "Wszystkie", "Opóźnione"};
    QLabel** valueLabels[] = {&lblZaplanowanePrzychody, &lblZaleglePrzychody, &lblZaplanowaneWydatki,
                              &lblZalegleWydatki};
    const char* const valueNames[] = {"lblZaplanowanePrzychody", "lblZaleglePrzychody", "lblZaplanowaneWydatki",
                                      "lblZalegleWydatki"};
    for (int h = 0; h < 2; ++h) {
        lblRamkaZaplanowane[h] =
            label(fraZaplanowane, Indexed(QStringLiteral("lblRamkaZaplanowane"), h), plannedHeadings[h]);
        SetBold(lblRamkaZaplanowane[h]);
        Mark(lblRamkaZaplanowane[h], "e");
        PlaceTwips(lblRamkaZaplanowane[h], 0, h * 1080, 4065, 255);
        imgAlarmy[h] = label(fraZaplanowane, Indexed(QStringLiteral("imgAlarmy"), h), "");
        imgAlarmy[h]->setPixmap(MainIcon(MainIconKind::Alarm).pixmap(24, 24));
        SetControlKind(imgAlarmy[h], ControlKind::Unpainted);
        PlaceTwips(imgAlarmy[h], 3240, h * 1080 + 450, 360, 360);
        imgAlarmy[h]->hide();
    }
    for (int i = 0; i < 4; ++i) {
        const int top = (i / 2) * 1080 + 345 + (i % 2) * 315;
        picZaplanowane[i] =
            picture(fraZaplanowane, Indexed(QStringLiteral("picZaplanowane"), i), MainIconKind::Magnifier);
        PlaceTwips(picZaplanowane[i], 90, top, 240, 240);
        lblLupka[i] = clickLabel(fraZaplanowane, Indexed(QStringLiteral("lblLupka"), i), lupkaTexts[i]);
        SetUnderlined(lblLupka[i]);
        PlaceTwips(lblLupka[i], 405, top, 1200, 240);
        *valueLabels[i] = amountLabel(fraZaplanowane, QString::fromLatin1(valueNames[i]));
        PlaceTwips(*valueLabels[i], 1620, top, 1500, 240);
    }

    // Banner: never shown.
    fraReklama = frame(client, QStringLiteral("fraReklama"));
    Mark(fraReklama, "e");
    PlaceTwips(fraReklama, 7830, 6630, 3330, 720);
    for (int i = 0; i < int(imgReklama.size()); ++i) {
        imgReklama[i] = clickLabel(fraReklama, Indexed(QStringLiteral("imgReklama"), i), "");
        SetControlKind(imgReklama[i], ControlKind::Unpainted);
        PlaceTwips(imgReklama[i], 0, 0, 3375, 675);
    }
    fraReklama->hide();

    // Bottom panel: logo, review, notepad.
    fraBottom = frame(client, QStringLiteral("fraBottom"));
    PlaceTwips(fraBottom, 90, 7500, 11745, 2010);
    fraLogo = frame(fraBottom, QStringLiteral("fraLogo"));
    fraLogo->setAutoFillBackground(true);
    PlaceTwips(fraLogo, 0, 0, 1600, 2000);
    picLogo = label(fraLogo, QStringLiteral("picLogo"), "");
    picLogo->setPixmap(MainIcon(MainIconKind::Logo).pixmap(56, 56));
    picLogo->setAlignment(Qt::AlignCenter);
    // The logo picture lies on the logo frame's own colours.
    SetControlKind(picLogo, ControlKind::Unpainted);
    PlaceTwips(picLogo, 300, 45, 975, 1035);
    lblLogo = label(fraLogo, QStringLiteral("lblLogo"), "Brivna");
    QFont logoFont = lblLogo->font();
    logoFont.setPixelSize(17);
    logoFont.setBold(true);
    lblLogo->setFont(logoFont);
    lblLogo->setAlignment(Qt::AlignCenter);
    PlaceTwips(lblLogo, 15, 1155, 1545, 315);
    LogoLine = frame(fraLogo, QStringLiteral("LogoLine"));
    LogoLine->setFrameShape(QFrame::HLine);
    LogoLine->setFrameShadow(QFrame::Plain);
    SetControlKind(LogoLine, ControlKind::Unpainted);
    PlaceTwips(LogoLine, 0, 1515, 1575, 15);
    lblLogo1 = label(fraLogo, QStringLiteral("lblLogo1"), "Krótki przegląd");
    lblLogo1->setAlignment(Qt::AlignCenter);
    PlaceTwips(lblLogo1, 60, 1650, 1480, 225);
    lblPoradaDnia = new ReviewLabel(QStringLiteral("Porada dnia "), fraBottom);
    lblPoradaDnia->setObjectName(QStringLiteral("lblPoradaDnia"));
    // Opaque, as the colouring leaves it too: Qt then scrolls what is on the
    // screen when the review moves it, instead of painting the frame beneath.
    lblPoradaDnia->setAutoFillBackground(true);
    lblPoradaDnia->setWordWrap(true);
    lblPoradaDnia->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PlaceTwips(lblPoradaDnia, 1830, 0, 8970, 195);
    const MainIconKind reviewIcons[] = {MainIconKind::Play, MainIconKind::Pause, MainIconKind::Hide,
                                        MainIconKind::Show};
    const int reviewTops[] = {0, 225, 450, 0};
    for (int i = 0; i < int(cmdPorada.size()); ++i) {
        cmdPorada[i] = toolButton(fraBottom, Indexed(QStringLiteral("cmdPorada"), i), reviewIcons[i], 12);
        PlaceTwips(cmdPorada[i], 5175, reviewTops[i], 240, 240);
    }
    cmdPorada[3]->hide();
    lblNotatki = label(fraBottom, QStringLiteral("lblNotatki"), "Notatki :");
    SetBold(lblNotatki);
    PlaceTwips(lblNotatki, 5505, 30, 2145, 240);
    txtNotatnik = new QPlainTextEdit(fraBottom);
    txtNotatnik->setObjectName(QStringLiteral("txtNotatnik"));
    PlaceTwips(txtNotatnik, 5475, 270, 5580, 1695);
    const MainIconKind notepadIcons[] = {MainIconKind::Clear, MainIconKind::Copy, MainIconKind::Paste};
    for (int i = 0; i < int(cmdNotatnik.size()); ++i) {
        cmdNotatnik[i] = toolButton(fraBottom, Indexed(QStringLiteral("cmdNotatnik"), i), notepadIcons[i], 16);
        PlaceTwips(cmdNotatnik[i], 11340, 270 + i * 375, 360, 360);
    }

    // Directly on the window.
    lblImieniny = label(client, QStringLiteral("lblImieniny"), "");
    SetBold(lblImieniny);
    Mark(lblImieniny, "e");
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

    tmrPoradaDnia = NewTimer(this, QStringLiteral("tmrPoradaDnia"), 20, true);
    tmrBugTransakcje = NewTimer(this, QStringLiteral("tmrBugTransakcje"), 1, false);
    tmrBugWewnetrzne = NewTimer(this, QStringLiteral("tmrBugWewnetrzne"), 1, false);
    tmrBugTransakcje->setSingleShot(true);
    tmrBugWewnetrzne->setSingleShot(true);
    // Looks once a minute whether the clock has passed midnight.
    tmrDzien = NewTimer(this, QStringLiteral("tmrDzien"), 60 * 1000, true);
}

// ---- Menus ------------------------------------------------------------------------

QAction* frmMain::addMenuEntry(QWidget* menu, const char* name, const char* key, const char* designCaption)
{
    auto* action = new QAction(QString::fromUtf8(designCaption), this);
    action->setObjectName(QString::fromLatin1(name));
    menu->addAction(action);
    if (key)
        localisedActions_.push_back({action, QString::fromLatin1(key), QString::fromUtf8(designCaption)});
    return action;
}

QMenu* frmMain::addMenu(QWidget* parent, const char* name, const char* key, const char* designCaption)
{
    auto* menu = new QMenu(QString::fromUtf8(designCaption), this);
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name) + QStringLiteral("_entry"));
    if (parent)
        parent->addAction(menu->menuAction());
    if (key)
        localisedActions_.push_back({menu->menuAction(), QString::fromLatin1(key), QString::fromUtf8(designCaption)});
    return menu;
}

void frmMain::createMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("menuBar"));

    mnuTransakcja = addMenu(bar, "mnuTransakcja", "frmMain102", "&Transakcja");
    mnuPrzychod = addMenuEntry(mnuTransakcja, "mnuPrzychod", "frmMain103", "&Przychód");
    mnuWydatek = addMenuEntry(mnuTransakcja, "mnuWydatek", "frmMain104", "&Wydatek");
    mnuTransakcjaWewnetrzna = addMenuEntry(mnuTransakcja, "mnuTransakcjaWewnetrzna", "frmMain105", "&Transfer");

    mnuTransakcjaZaplanowana = addMenu(bar, "mnuTransakcjaZaplanowana", "frmMain106", "Transakcja &zaplanowana");
    mnuPrzychodZaplanowany =
        addMenuEntry(mnuTransakcjaZaplanowana, "mnuPrzychodZaplanowany", "frmMain107", "&Przychód zaplanowany");
    mnuWydatekZaplanowany =
        addMenuEntry(mnuTransakcjaZaplanowana, "mnuWydatekZaplanowany", "frmMain108", "&Wydatek zaplanowany");
    mnuTransakcjaWewnetrznaZaplanowana = addMenuEntry(mnuTransakcjaZaplanowana, "mnuTransakcjaWewnetrznaZaplanowana",
                                                      "frmMain109", "&Transfer zaplanowany");
    mnuKalendarz = addMenuEntry(mnuTransakcjaZaplanowana, "mnuKalendarz", "frmMain110", "&Kalendarz");
    mnuOkresowe = addMenuEntry(mnuTransakcjaZaplanowana, "mnuOkresowe", "frmMain111", "Transakcje &okresowe");
    mnuOkresowe->setVisible(false);

    mnuSzablony = addMenu(bar, "mnuSzablony", "frmMain112", "&Szablony");
    mnuSzablonyPrzychody = addMenuEntry(mnuSzablony, "mnuSzablonyPrzychody", "frmMain113", "Szablony &przychodów");
    mnuSzablonyWydatki = addMenuEntry(mnuSzablony, "mnuSzablonyWydatki", "frmMain114", "Szablony &wydatków");
    mnuSzablonyWewnetrzne = addMenuEntry(mnuSzablony, "mnuSzablonyWewnetrzne", "frmMain115", "Szablony &transferów");

    mnuKategorie = addMenu(bar, "mnuKategorie", "frmMain116", "&Kategorie");
    mnuKategoriePrzychodow =
        addMenuEntry(mnuKategorie, "mnuKategoriePrzychodow", "frmMain117", "Kategorie &przychodów");
    mnuKategorieWydatkow = addMenuEntry(mnuKategorie, "mnuKategorieWydatkow", "frmMain118", "Kategorie &wydatków");

    mnuKonta = addMenuEntry(bar, "mnuKonta", "frmMain119", "K&onta");
    mnuKontrahent = addMenuEntry(bar, "mnuKontrahent", "frmMain120", "Ko&ntrahenci");

    mnuSymulacje = addMenu(bar, "mnuSymulacje", "frmMain121", "Sy&mulacje");
    mnuSymulacjaOszczednosciKategorii =
        addMenuEntry(mnuSymulacje, "mnuSymulacjaOszczednosciKategorii", "frmMain122", "&Oszczędności w wydatkach");

    mnuWydruki = addMenu(bar, "mnuWydruki", "frmMain123", "Z&estawienia");
    mnuPrzelew = addMenuEntry(mnuWydruki, "mnuPrzelew", "frmMain124", "&Przelew / dowód wpłaty");
    const char* const periodCaptions[] = {"&wszystkie",
                                          "z bieżącego &dnia",
                                          "z bieżącego &tygodnia",
                                          "z bieżącego &miesiąca",
                                          "z bieżącego &kwartału",
                                          "z biezącego &roku"};
    static const char* const transactionKeys[] = {"frmMain126", "frmMain127", "frmMain128",
                                                  "frmMain129", "frmMain130", "frmMain131"};
    static const char* const transferKeys[] = {"frmMain133", "frmMain134", "frmMain135",
                                               "frmMain136", "frmMain137", "frmMain138"};
    mnuTransakcjeWydruk = addMenu(mnuWydruki, "mnuTransakcjeWydruk", "frmMain125", "&Transakcje");
    for (int i = 0; i < 6; ++i) {
        mnuTransakcjeBiezacy[i] =
            addMenuEntry(mnuTransakcjeWydruk, "mnuTransakcjeBiezacy", transactionKeys[i], periodCaptions[i]);
        mnuTransakcjeBiezacy[i]->setObjectName(Indexed(QStringLiteral("mnuTransakcjeBiezacy"), i));
    }
    mnuTransferyWydruk = addMenu(mnuWydruki, "mnuTransferyWydruk", "frmMain132", "T&ransfery");
    for (int i = 0; i < 6; ++i) {
        mnuTransferyBiezacy[i] =
            addMenuEntry(mnuTransferyWydruk, "mnuTransferyBiezacy", transferKeys[i], periodCaptions[i]);
        mnuTransferyBiezacy[i]->setObjectName(Indexed(QStringLiteral("mnuTransferyBiezacy"), i));
    }
    mnuKontaWydruk = addMenu(mnuWydruki, "mnuKontaWydruk", "frmMain139", "&Konta");
    mnuKontaBiezace = addMenuEntry(mnuKontaWydruk, "mnuKontaBiezace", "frmMain140", "Konta w bieżącym &miesiącu");
    mnuWydrukKontWCzasie = addMenuEntry(mnuKontaWydruk, "mnuWydrukKontWCzasie", "frmMain141", "Konta w &czasie");
    mnuKategorieWydruk = addMenu(mnuWydruki, "mnuKategorieWydruk", "frmMain142", "K&ategorie");
    mnuKategoriePrzychodowBiezace = addMenuEntry(mnuKategorieWydruk, "mnuKategoriePrzychodowBiezace", "frmMain143",
                                                 "Kategorie przychodów w &bieżącym miesiącu");
    mnuKategoriePrzychodowWCzasie = addMenuEntry(mnuKategorieWydruk, "mnuKategoriePrzychodowWCzasie", "frmMain144",
                                                 "Kategorie przychodów w &czasie");
    mnuKategorieWydatkowBiezace = addMenuEntry(mnuKategorieWydruk, "mnuKategorieWydatkowBiezace", "frmMain145",
                                               "Kategorie wydatków w &bieżącym miesiącu");
    mnuKategorieWydatkowWCzasie =
        addMenuEntry(mnuKategorieWydruk, "mnuKategorieWydatkowWCzasie", "frmMain146", "Kategorie &wydatków w czasie");
    mnuSumarycznyPrzychodow = addMenuEntry(mnuKategorieWydruk, "mnuSumarycznyPrzychodow", "frmMainSumarycznyPrzychodow",
                                           "&Przychody: ten miesiąc wobec poprzedniego");
    mnuSumarycznyWydatkow = addMenuEntry(mnuKategorieWydruk, "mnuSumarycznyWydatkow", "frmMainSumarycznyWydatkow",
                                         "W&ydatki: ten miesiąc wobec poprzedniego");
    mnuKontrahentWydruk = addMenu(mnuWydruki, "mnuKontrahentWydruk", "frmMain147", "K&ontrahenci");
    mnuKontrahenciBiezace =
        addMenuEntry(mnuKontrahentWydruk, "mnuKontrahenciBiezace", "frmMain148", "Kontrahenci w &bieżącym miesiącu");
    mnuKontrahenciWCzasie =
        addMenuEntry(mnuKontrahentWydruk, "mnuKontrahenciWCzasie", "frmMain149", "Kontrahenci w &czasie");

    mnuUstawienia = addMenu(bar, "mnuUstawienia", "frmMain150", "&Ustawienia");
    mnuUstawieniaUzytkownika =
        addMenuEntry(mnuUstawienia, "mnuUstawieniaUzytkownika", "frmMain151", "&Ustawienia użytkownika");
    mnuUstawieniaKolorow = addMenuEntry(mnuUstawienia, "mnuUstawieniaKolorow", "frmMain152", "&Kolory");
    mnuKonfiguracja = addMenuEntry(mnuUstawienia, "mnuKonfiguracja", "frmMain153", "Ko&nfiguracja");
    mnuKreator = addMenuEntry(mnuUstawienia, "mnuKreator", "frmMain154", "K&reator");
    mnuZmianaDaty = addMenuEntry(mnuUstawienia, "mnuZmianaDaty", "frmMain155", "&Zmiana daty bieżącej");

    mnuPomocMain = addMenu(bar, "mnuPomocMain", "frmMain156", "&Pomoc");
    mnuPomoc = addMenuEntry(mnuPomocMain, "mnuPomoc", "frmMain157", "&Pomoc");
    mnuPomocPodstawowa = addMenuEntry(mnuPomocMain, "mnuPomocPodstawowa", "frmMain158", "P&odstawowa pomoc");
    mnuUstawieniaInternetowe =
        addMenuEntry(mnuPomocMain, "mnuUstawieniaInternetowe", "frmMain159", "&Ustawienia internetowe");
    mnuZadajPytanie = addMenuEntry(mnuPomocMain, "mnuZadajPytanie", "frmMain160", "&Zadaj pytanie");
    mnuSeparator = mnuPomocMain->addSeparator();
    mnuSeparator->setObjectName(QStringLiteral("mnuSeparator"));
    mnuOProgramie = addMenuEntry(mnuPomocMain, "mnuOProgramie", "frmMain163", "O programie");

    mnuKoniecPracy = addMenuEntry(bar, "mnuKoniecPracy", "frmMain164", "Koniec prac&y");

    // The context menus of the lists live outside the menu bar; their own
    // captions are never shown.
    mnuNiewidTransakcje = addMenu(nullptr, "mnuNiewidTransakcje", nullptr, "mnuNiewidTransakcje");
    const char* const transactionOptions[] = {"Edycja transakcji", "Kasowanie transakcji", "Przegląd transakcji",
                                              "Nowy przychód", "Nowy wydatek"};
    static const char* const transactionOptionKeys[] = {"frmMain165", "frmMain166", "frmMain167", "frmMain168",
                                                        "frmMain169"};
    for (int i = 0; i < int(mnuNiewidTransakcjeOpcje.size()); ++i) {
        mnuNiewidTransakcjeOpcje[i] = addMenuEntry(mnuNiewidTransakcje, "mnuNiewidTransakcjeOpcje",
                                                   transactionOptionKeys[i], transactionOptions[i]);
        mnuNiewidTransakcjeOpcje[i]->setObjectName(Indexed(QStringLiteral("mnuNiewidTransakcjeOpcje"), i));
    }
    mnuNiewidWewnetrzne = addMenu(nullptr, "mnuNiewidWewnetrzne", nullptr, "mnuNiewidWewnetrzne");
    const char* const transferOptions[] = {"Edycja transakcji", "Kasowanie transakcji", "Przegląd transakcji",
                                           "Nowa transakcja"};
    static const char* const transferOptionKeys[] = {"frmMain170", "frmMain171", "frmMain172", "frmMain173"};
    for (int i = 0; i < int(mnuNiewidWewnetrzneOpcje.size()); ++i) {
        mnuNiewidWewnetrzneOpcje[i] =
            addMenuEntry(mnuNiewidWewnetrzne, "mnuNiewidWewnetrzneOpcje", transferOptionKeys[i], transferOptions[i]);
        mnuNiewidWewnetrzneOpcje[i]->setObjectName(Indexed(QStringLiteral("mnuNiewidWewnetrzneOpcje"), i));
    }
}

// ---- Handlers ---------------------------------------------------------------------

void frmMain::connectHandlers()
{
    auto onAction = [this](QAction* action, void (frmMain::*handler)()) {
        connect(action, &QAction::triggered, this, handler);
    };
    onAction(mnuPrzychod, &frmMain::mnuPrzychod_Click);
    onAction(mnuWydatek, &frmMain::mnuWydatek_Click);
    onAction(mnuTransakcjaWewnetrzna, &frmMain::mnuTransakcjaWewnetrzna_Click);
    onAction(mnuPrzychodZaplanowany, &frmMain::mnuPrzychodZaplanowany_Click);
    onAction(mnuWydatekZaplanowany, &frmMain::mnuWydatekZaplanowany_Click);
    onAction(mnuTransakcjaWewnetrznaZaplanowana, &frmMain::mnuTransakcjaWewnetrznaZaplanowana_Click);
    onAction(mnuKalendarz, &frmMain::mnuKalendarz_Click);
    onAction(mnuOkresowe, &frmMain::mnuOkresowe_Click);
    onAction(mnuSzablonyPrzychody, &frmMain::mnuSzablonyPrzychody_Click);
    onAction(mnuSzablonyWydatki, &frmMain::mnuSzablonyWydatki_Click);
    onAction(mnuSzablonyWewnetrzne, &frmMain::mnuSzablonyWewnetrzne_Click);
    onAction(mnuKategoriePrzychodow, &frmMain::mnuKategoriePrzychodow_Click);
    onAction(mnuKategorieWydatkow, &frmMain::mnuKategorieWydatkow_Click);
    onAction(mnuKonta, &frmMain::mnuKonta_Click);
    onAction(mnuKontrahent, &frmMain::mnuKontrahent_Click);
    onAction(mnuSymulacjaOszczednosciKategorii, &frmMain::mnuSymulacjaOszczednosciKategorii_Click);
    onAction(mnuPrzelew, &frmMain::mnuPrzelew_Click);
    onAction(mnuKontaBiezace, &frmMain::mnuKontaBiezace_Click);
    onAction(mnuWydrukKontWCzasie, &frmMain::mnuWydrukKontWCzasie_Click);
    onAction(mnuKategoriePrzychodowBiezace, &frmMain::mnuKategoriePrzychodowBiezace_Click);
    onAction(mnuKategoriePrzychodowWCzasie, &frmMain::mnuKategoriePrzychodowWCzasie_Click);
    onAction(mnuKategorieWydatkowBiezace, &frmMain::mnuKategorieWydatkowBiezace_Click);
    onAction(mnuKategorieWydatkowWCzasie, &frmMain::mnuKategorieWydatkowWCzasie_Click);
    onAction(mnuSumarycznyPrzychodow, &frmMain::mnuSumarycznyPrzychodow_Click);
    onAction(mnuSumarycznyWydatkow, &frmMain::mnuSumarycznyWydatkow_Click);
    onAction(mnuKontrahenciBiezace, &frmMain::mnuKontrahenciBiezace_Click);
    onAction(mnuKontrahenciWCzasie, &frmMain::mnuKontrahenciWCzasie_Click);
    onAction(mnuUstawieniaUzytkownika, &frmMain::mnuUstawieniaUzytkownika_Click);
    onAction(mnuUstawieniaKolorow, &frmMain::mnuUstawieniaKolorow_Click);
    onAction(mnuKonfiguracja, &frmMain::mnuKonfiguracja_Click);
    onAction(mnuKreator, &frmMain::mnuKreator_Click);
    onAction(mnuZmianaDaty, &frmMain::mnuZmianaDaty_Click);
    onAction(mnuPomoc, &frmMain::mnuPomoc_Click);
    onAction(mnuPomocPodstawowa, &frmMain::mnuPomocPodstawowa_Click);
    onAction(mnuUstawieniaInternetowe, &frmMain::mnuUstawieniaInternetowe_Click);
    onAction(mnuZadajPytanie, &frmMain::mnuZadajPytanie_Click);
    onAction(mnuOProgramie, &frmMain::mnuOProgramie_Click);
    onAction(mnuKoniecPracy, &frmMain::mnuKoniecPracy_Click);
    for (int i = 0; i < 6; ++i) {
        connect(mnuTransakcjeBiezacy[i], &QAction::triggered, this,
                [this, i] { mnuTransakcjeBiezacy_Click(PeriodKinds(i)); });
        connect(mnuTransferyBiezacy[i], &QAction::triggered, this,
                [this, i] { mnuTransferyBiezacy_Click(PeriodKinds(i)); });
    }
    for (int i = 0; i < int(mnuNiewidTransakcjeOpcje.size()); ++i)
        connect(mnuNiewidTransakcjeOpcje[i], &QAction::triggered, this,
                [this, i] { mnuNiewidTransakcjeOpcje_Click(i); });
    for (int i = 0; i < int(mnuNiewidWewnetrzneOpcje.size()); ++i)
        connect(mnuNiewidWewnetrzneOpcje[i], &QAction::triggered, this,
                [this, i] { mnuNiewidWewnetrzneOpcje_Click(i); });

    for (int i = 0; i < int(cmdMenu.size()); ++i)
        connect(cmdMenu[i], &QToolButton::clicked, this, [this, i] { cmdMenu_Click(i); });
    // Esc presses the exit button of the command bar.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, cmdMenu[18], &QToolButton::click);
    connect(cmdSzukaj, &QToolButton::clicked, this, &frmMain::cmdSzukaj_Click);
    txtSzukaj->installEventFilter(this);

    for (int i = 0; i < int(cmdWykres.size()); ++i)
        connect(cmdWykres[i], &QPushButton::clicked, this, [this, i] { cmdWykres_Click(i); });
    chartMain->viewport()->installEventFilter(this);
    centralWidget()->installEventFilter(this);
    for (int i = 0; i < int(cmdPorada.size()); ++i)
        connect(cmdPorada[i], &QToolButton::clicked, this, [this, i] { cmdPorada_Click(i); });
    for (int i = 0; i < int(cmdNotatnik.size()); ++i)
        connect(cmdNotatnik[i], &QToolButton::clicked, this, [this, i] { cmdNotatnik_Click(i); });
    connect(txtNotatnik, &QPlainTextEdit::textChanged, this, &frmMain::limitNotepad);

    connect(tmrPoradaDnia, &QTimer::timeout, this, &frmMain::tmrPoradaDnia_Timer);
    connect(tmrBugTransakcje, &QTimer::timeout, this, &frmMain::tmrBugTransakcje_Timer);
    connect(tmrBugWewnetrzne, &QTimer::timeout, this, &frmMain::tmrBugWewnetrzne_Timer);
    connect(tmrDzien, &QTimer::timeout, this, &frmMain::tmrDzien_Timer);

    for (QTreeView* list : {lvwTransakcje, lvwZaplanowane, lvwWewnetrzne, lvwWewnetrzneZaplanowane}) {
        list->installEventFilter(this);
        list->viewport()->installEventFilter(this);
    }
    connect(lblTransakcje, &ClickLabel::clicked, this, &frmMain::lblTransakcje_Click);
    connect(lblZaplanowane, &ClickLabel::clicked, this, &frmMain::lblZaplanowane_Click);
    connect(lblWewnetrzne, &ClickLabel::clicked, this, &frmMain::lblWewnetrzne_Click);
    connect(lblWewnetrzneZaplanowane, &ClickLabel::clicked, this, &frmMain::lblWewnetrzneZaplanowane_Click);
    for (int i = 0; i < 4; ++i) {
        connect(picWiecej[i], &ClickLabel::clicked, this, [this, i] { picWiecej_Click(i); });
        connect(picZaplanowane[i], &ClickLabel::clicked, this, [this, i] { picZaplanowane_Click(i); });
        connect(lblLupka[i], &ClickLabel::clicked, this, [this, i] { lblLupka_Click(i); });
    }
    for (int i = 0; i < 2; ++i)
        connect(lblStanObrotow[i], &ClickLabel::clicked, this, [this, i] { lblStanObrotow_Click(i); });
    for (int i = 0; i < 6; ++i)
        connect(lblStanKont[i], &ClickLabel::clicked, this, [this, i] { lblStanKont_Click(i); });

    fraReklama->installEventFilter(this);
    for (int i = 0; i < int(imgReklama.size()); ++i) {
        connect(imgReklama[i], &ClickLabel::clicked, this, [this, i] { imgReklama_Click(i); });
        connect(imgReklama[i], &ClickLabel::doubleClicked, this, [this, i] { imgReklama_DblClick(i); });
    }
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
    auto text = [](const char* key, const char* design) {
        return GetText(QString::fromLatin1(key), QString::fromUtf8(design));
    };
    auto caption = [&](QLabel* label, const char* key, const char* design) { label->setText(text(key, design)); };
    auto tip = [&](QWidget* widget, const char* key, const char* design) { widget->setToolTip(text(key, design)); };

    caption(lblStanObrotow[0], "frmMain1", "Przychody");
    caption(lblStanObrotow[1], "frmMain2", "Wydatki");
    Label2->setText(QLatin1Char(' ') + text("frmMain3", "Stan finansów"));
    const char* const kindKeys[] = {"frmMain4", "frmMain5", "frmMain6", "frmMain7", "frmMain8", "frmMain9"};
    const char* const kindNames[] = {"Gotówkowe", "Bankowe", "Karty kredytowe", "Lokaty", "Kredyty", "Inne"};
    for (int k = 0; k < 6; ++k)
        caption(lblStanKont[k], kindKeys[k], kindNames[k]);
    caption(lblMiesiac, "frmMain10", "Bilans");
    tip(cmdPorada[3], "frmMain11", "włącz przegląd");
    tip(cmdPorada[2], "frmMain12", "wyłącz przegląd");
    tip(cmdPorada[1], "frmMain13", "zatrzymaj przegląd");
    tip(cmdPorada[0], "frmMain14", "uruchom przegląd");
    tip(cmdNotatnik[2], "frmMain15", "Wklej zawartość schowka Windows");
    tip(cmdNotatnik[1], "frmMain16", "Skopiuj do schowka Windows");
    tip(cmdNotatnik[0], "frmMain17", "Skasuj zawartość notatnika");
    caption(lblLogo1, "frmMain18", "Krótki przegląd");
    caption(lblNotatki, "frmMain19", "Notatki :");
    lblPoradaDnia->setText(text("frmMain20", "Porada dnia") + QLatin1Char(' '));
    tip(cmdWykres[3], "frmMain21", "Wydatki z ostatnich 6 miesięcy");
    tip(cmdWykres[4], "frmMain22", "Przychody a wydatki (ostatnie 6 miesięcy)");
    tip(cmdWykres[2], "frmMain23", "Przychody z ostatnich 6 miesięcy");
    tip(cmdWykres[1], "frmMain24", "Bieżący stan kont - wykres kołowy");
    tip(cmdWykres[0], "frmMain25", "Bieżący stan kont - wykres kolumnowy");
    tip(chartMain, "frmMain26", "Kliknij aby zmienić wykres !");
    tip(picZaplanowane[3], "frmMain27", "Przejrzyj zaległe wydatki");
    tip(picZaplanowane[2], "frmMain28", "Przejrzyj zaplanowane wydatki");
    tip(picZaplanowane[1], "frmMain29", "Przejrzyj zaległe przychody");
    tip(picZaplanowane[0], "frmMain30", "Przejrzyj zaplanowane przychody");
    lblRamkaZaplanowane[1]->setText(QLatin1Char(' ') + text("frmMain31", "Zaplanowane wydatki"));
    lblRamkaZaplanowane[0]->setText(QLatin1Char(' ') + text("frmMain36", "Zaplanowane przychody"));
    caption(lblLupka[0], "frmMain37", "Wszystkie");
    tip(lblLupka[0], "frmMain38", "Pokaż wszystkie zaplanowane przychody");
    caption(lblLupka[1], "frmMain39", "Opóźnione");
    tip(lblLupka[1], "frmMain40", "Pokaż opóźnione zaplanowane przychody");
    caption(lblLupka[2], "frmMain34", "Wszystkie");
    tip(lblLupka[2], "frmMain35", "Pokaż wszystkie zaplanowane wydatki");
    caption(lblLupka[3], "frmMain32", "Opóźnione");
    tip(lblLupka[3], "frmMain33", "Pokaż opóźnione zaplanowane wydatki");

    static const char* const plannedTransferHeaders[] = {"frmMain41", "frmMain42", "frmMain43", "frmMain44",
                                                         "frmMain45"};
    static const char* const transferHeaders[] = {"frmMain46", "frmMain47", "frmMain48", "frmMain49", "frmMain50"};
    static const char* const plannedHeaders[] = {"frmMain51", "frmMain52", "frmMain53", "frmMain54",
                                                 "frmMain55", "frmMain56", "frmMain57"};
    static const char* const doneHeaders[] = {"frmMain58", "frmMain59", "frmMain60", "frmMain61",
                                              "frmMain62", "frmMain63", "frmMain64"};
    plannedTransfers_->setHeaders(ColumnCaptions(TransferColumns, plannedTransferHeaders));
    doneTransfers_->setHeaders(ColumnCaptions(TransferColumns, transferHeaders));
    plannedEntries_->setHeaders(ColumnCaptions(TransactionColumns, plannedHeaders));
    doneEntries_->setHeaders(ColumnCaptions(TransactionColumns, doneHeaders));

    struct ButtonTip {
        int index;
        const char* key;
        const char* design;
    };
    static const ButtonTip buttonTips[] = {
        {0, "frmMain91", "Nowy przychód"},
        {1, "frmMain90", "Nowy wydatek"},
        {2, "frmMain89", "Nowy transfer"},
        {3, "frmMain88", "Zaplanowany przychód"},
        {4, "frmMain87", "Zaplanowany wydatek"},
        {5, "frmMain86", "Zaplanowany transfer"},
        {6, "frmMain85", "Szablony przychodów"},
        {7, "frmMain84", "Szablony wydatków"},
        {8, "frmMain83", "Szablony transferów"},
        {9, "frmMain82", "Kategorie przychodów"},
        {10, "frmMain81", "Kategorie wydatków"},
        {11, "frmMain80", "Konta"},
        {12, "frmMain79", "Kontrahenci"},
        {13, "frmMain78", "Drukowanie"},
        {14, "frmMain77", "Zmiana daty bieżacej"},
        {15, "frmMain76", "Ustawienia użytkownika"},
        {16, "frmMain75", "Ustawienia kolorów"},
        {17, "frmMain74", "Kalkulator"},
        {18, "frmMain73", "Wyjście z programu"},
        {19, "frmMain72", "Pomoc"},
        {20, "frmMain71", "Kalendarz"},
        {21, "frmMain234", "Odwiedź naszą stronę internetową"},
        {22, "frmMain69", "Nowy paragon"},
    };
    for (const ButtonTip& button : buttonTips)
        tip(cmdMenu[button.index], button.key, button.design);
    tip(cmdSzukaj, "frmMain70", "Wyszukaj transakcję według podanej frazy");
    if (QLabel* hint = StatusPanel(sbrStatus, 1))
        hint->setText(text("frmMain92", "Naciśnij F1, aby uzyskać pomoc"));

    caption(lblTransakcje, "frmMain100", "Wykonane transakcje");
    tip(lblTransakcje, "frmMain236", "Pokaż więcej transakcji");
    lblZaplanowane->setText(QLatin1Char(' ') + text("frmMain98", "Zaplanowane transakcje"));
    tip(lblZaplanowane, "frmMain238", "Pokaż więcej transakcji zaplanowanych");
    caption(lblWewnetrzne, "frmMain96", "Wykonane transfery");
    tip(lblWewnetrzne, "frmMain237", "Pokaż więcej transferów");
    caption(lblWewnetrzneZaplanowane, "frmMain94", "Zaplanowane transfery");
    tip(lblWewnetrzneZaplanowane, "frmMain239", "Pokaż więcej transferów zaplanowanych");
    tip(picWiecej[0], "frmMain101", "Pokaż więcej transakcji");
    tip(picWiecej[1], "frmMain99", "Pokaż więcej transakcji zaplanowanych");
    tip(picWiecej[2], "frmMain97", "Pokaż więcej transferów");
    tip(picWiecej[3], "frmMain95", "Pokaż więcej transferów zaplanowanych");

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
