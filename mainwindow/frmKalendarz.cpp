/*
 * Shows a month of planned entries and transfers as a grid of day cells and lets the user add or
 * browse them by day. The constructor creates the controls once; after that DrawCalendarMonth
 * refills them from ShownMonth, ShownYear and the database, and it runs again after each step to
 * another month and each command on a day. Mouse presses reach the window through eventFilter,
 * which stores the cell in ClickedCell; a menu choice then waits in PendingPopupItem until tmrBug
 * fires. Editors and browsers get their task through the shared HandOver fields, which must be set
 * before ShowModal.
 */
#include "mainwindow/frmKalendarz.h"

#include "core/data/Database.h"
#include "core/data/Texts.h"
#include "core/state/PeriodFilter.h"
#include "core/state/SharedState.h"
#include "core/ui/Activation.h"
#include "core/ui/Colouring.h"
#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "core/ui/HelpKey.h"
#include "core/ui/MainWindowLink.h"
#include "core/ui/Twips.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <optional>

namespace brivna {

namespace {

// Cell geometry: cells overlap their neighbours by one border line.
constexpr int CellLeft = 45;
constexpr int CellTop = 840;
// The column step is 5 twips less than the cell width, so neighbours share a border: column 0 ends
// at 45 + 1400 = 1445, while column 1 begins at 45 + 1395 = 1440.
constexpr int CellStepX = 1395;
constexpr int CellStepY = 1245;
constexpr int CellWidth = 1400;
constexpr int CellHeight = 1245;
constexpr int HeadingTop = 600;

// Today's cell takes the profile's second list-stripe colour. Where that
// colour lies so close to the window's background that the cell would not
// stand out from the others (the profile of system colours gives both the
// button face here, and a ready profile gives both one number), a shade of
// the background a quarter of the way to black or white, whichever lies
// farther, is taken instead: it lies at least 55 apart from any background.
constexpr int LeastDistinctDistance = 48;  // apart in RGB, as grey 239 from grey 211

std::optional<QColor> TodayCellColour(const QString& stripeText, const QString& backgroundText)
{
    const std::optional<QColor> stripe = ColourFromText(stripeText);
    const std::optional<QColor> background = ColourFromText(backgroundText);
    // Without a readable stripe colour the result is empty and SetCellBackground leaves the cell
    // as it is. Without a readable background there is nothing to compare with, and the stripe is
    // used unchecked.
    if (!stripe || !background)
        return stripe;
    const auto distance = [](const QColor& a, const QColor& b) {
        // The straight-line distance in RGB: greys 239 and 211 differ by 28 in each channel, which
        // gives about 48.5 and just passes the limit of 48.
        return std::hypot(a.red() - b.red(), a.green() - b.green(), a.blue() - b.blue());
    };
    if (distance(*stripe, *background) >= LeastDistinctDistance)
        return stripe;
    const QColor black(Qt::black), white(Qt::white);
    // On a tie black is chosen. Middle grey 128 is slightly farther from black than from white, so
    // it is darkened.
    const QColor& farther = distance(*background, black) >= distance(*background, white) ? black : white;
    constexpr double share = 0.25;
    // Moves one channel a quarter of the way: from 240 toward black gives 240 - 60 = 180, and from
    // 40 toward white gives 40 + 53.75, rounded to 94.
    const auto toward = [&](int from, int to) { return int(std::lround(from + (to - from) * share)); };
    return QColor(toward(background->red(), farther.red()), toward(background->green(), farther.green()),
                  toward(background->blue(), farther.blue()));
}

enum class DayIconKind { Income, Expense, Transfer };

// The small marks before a day's sums: a green plus for incomes, a red minus
// for expenses, a blue pair of arrows for transfers.
QPixmap DayIcon(DayIconKind kind)
{
    constexpr int size = 14;
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    // The pixmap is allocated in device pixels and then told its ratio, so the drawing below keeps
    // to 14 by 14 logical units. At a ratio of 2 it holds 28 by 28 pixels and stays sharp.
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor fill = kind == DayIconKind::Income    ? QColor(46, 139, 60)
                        : kind == DayIconKind::Expense ? QColor(200, 40, 40)
                                                       : QColor(40, 90, 190);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(QRectF(0.5, 0.5, size - 1, size - 1));
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    const qreal c = size / 2.0;
    switch (kind) {
    case DayIconKind::Income:
        // Income draws the upright stroke and falls through to the level one, which together make
        // the plus; Expense enters below and gets the level stroke alone, a minus.
        p.drawLine(QPointF(c, 3.5), QPointF(c, size - 3.5));
        [[fallthrough]];
    case DayIconKind::Expense:
        p.drawLine(QPointF(3.5, c), QPointF(size - 3.5, c));
        break;
    case DayIconKind::Transfer:
        // A thinner pen leaves room for two arrows inside the disc, the upper one pointing right
        // at height 5 and the lower one pointing left at height 9.
        p.setPen(QPen(Qt::white, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(3.5, 5), QPointF(10.5, 5));
        p.drawPolyline(QPolygonF({QPointF(8.5, 3), QPointF(10.5, 5), QPointF(8.5, 7)}));
        p.drawLine(QPointF(3.5, 9), QPointF(10.5, 9));
        p.drawPolyline(QPolygonF({QPointF(5.5, 7), QPointF(3.5, 9), QPointF(5.5, 11)}));
        break;
    }
    return pixmap;
}

QLabel* MakeLabel(QWidget* parent, const QString& name, const QRect& geometry)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    return label;
}

QPushButton* MakeButton(QWidget* parent, const QString& name, const QRect& geometry)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter would then press one
    // of them.
    button->setAutoDefault(false);
    return button;
}

// Joins a base name and an index as the object names need it: "picDzien" and 3 give "picDzien_3".
QString Indexed(const char* name, int index) { return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(index); }

}  // namespace

frmKalendarz::frmKalendarz(QWidget* parent) : QDialog(parent)
{
    setObjectName(FormNames::frmKalendarz);
    // The controls must exist before anything else here, because both the activation handlers and
    // Form_Load work on the cells and labels without checking for null.
    CreateControls();
    WatchActivation(
        this, [this] { Form_Activate(); }, [this] { Form_Deactivate(); });
    Form_Load();
}

void frmKalendarz::CreateControls()
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Sized for seven columns and six rows with a margin: 90 + 8370 + 1400 = 9860 twips wide and
    // 840 + 7470 + 60 = 8370 twips high. The size is fixed because the controls have fixed places
    // and no layout moves them.
    const QRect client = TwipsRect(0, 0, CellLeft * 2 + CellStepX * 6 + CellWidth, CellTop + CellStepY * 6 + 60);
    setFixedSize(client.size());

    QFont small = font();
    small.setPointSizeF(font().pointSizeF() * 0.85);
    QFont bold = font();
    bold.setBold(true);

    cmdPoprzedniMiesiac = MakeButton(this, QStringLiteral("cmdPoprzedniMiesiac"), TwipsRect(CellLeft, 150, 540, 390));
    cmdPoprzedniMiesiac->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    lblWybranyMiesiac = MakeLabel(this, QStringLiteral("lblWybranyMiesiac"), TwipsRect(720, 150, 3300, 390));
    QFont monthFont = bold;
    monthFont.setPointSizeF(font().pointSizeF() * 1.4);
    lblWybranyMiesiac->setFont(monthFont);
    lblWybranyMiesiac->setAlignment(Qt::AlignCenter);
    cmdNastepnyMiesiac = MakeButton(this, QStringLiteral("cmdNastepnyMiesiac"), TwipsRect(4110, 150, 540, 390));
    cmdNastepnyMiesiac->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    connect(cmdPoprzedniMiesiac, &QPushButton::clicked, this, &frmKalendarz::cmdPoprzedniMiesiac_Click);
    connect(cmdNastepnyMiesiac, &QPushButton::clicked, this, &frmKalendarz::cmdNastepnyMiesiac_Click);

    for (int column = 0; column < 7; ++column) {
        Label2[column] = MakeLabel(this, Indexed("Label2", column),
                                   TwipsRect(CellLeft + CellStepX * column, HeadingTop, CellWidth, 240));
        Label2[column]->setAlignment(Qt::AlignCenter);
        Label2[column]->setFont(bold);
    }

    // The three pictures are drawn once and set on the labels of all the cells, instead of being
    // painted anew for each day.
    const QPixmap incomeIcon = DayIcon(DayIconKind::Income);
    const QPixmap expenseIcon = DayIcon(DayIconKind::Expense);
    const QPixmap transferIcon = DayIcon(DayIconKind::Transfer);
    const Qt::Alignment figureAlignment = Qt::AlignRight | Qt::AlignVCenter;
    for (int i = 0; i < CalendarCellCount; ++i) {
        auto* cell = new QFrame(this);
        cell->setObjectName(Indexed("picDzien", i));
        // The remainder by 7 is the column and the quotient is the row: cell 9 lies in column 2 of
        // row 1, at left 45 + 2790 = 2835 and top 840 + 1245 = 2085.
        cell->setGeometry(
            TwipsRect(CellLeft + CellStepX * (i % 7), CellTop + CellStepY * (i / 7), CellWidth, CellHeight));
        cell->setFrameStyle(QFrame::Box | QFrame::Plain);
        cell->setAutoFillBackground(true);
        SetControlKind(cell, ControlKind::PictureBox);
        // The cells are plain frames without mouse handlers of their own; their presses and double
        // clicks are caught in eventFilter of this window.
        cell->installEventFilter(this);
        picDzien[i] = cell;

        lblDzien[i] = MakeLabel(cell, Indexed("lblDzien", i), TwipsRect(120, 45, 450, 300));
        lblDzien[i]->setFont(bold);
        // The count keeps the right edge of its designed place and grows to the left.
        lblIleZaplanowanych[i] = MakeLabel(cell, Indexed("lblIleZaplanowanych", i), TwipsRect(780, 90, 495, 255));
        lblIleZaplanowanych[i]->setAlignment(figureAlignment);
        lblIleZaplanowanych[i]->setFont(small);

        // These arrays run in parallel: index 0 is the income line, 1 the expense line and 2 the
        // transfer line, so a change of order must be made in all of them.
        const std::array<int, 3> rows{420, 690, 960};
        // The arrays hold addresses of the member pointers, which lets the loop below store each
        // new label directly in its field.
        const std::array<QLabel**, 3> icons{&imgPrz[i], &imgWyd[i], &imgWew[i]};
        const std::array<QLabel**, 3> sums{&lblPrzychod[i], &lblWydatki[i], &lblWewnetrzne[i]};
        const std::array<const char*, 3> iconNames{"imgPrz", "imgWyd", "imgWew"};
        const std::array<const char*, 3> sumNames{"lblPrzychod", "lblWydatki", "lblWewnetrzne"};
        const std::array<const QPixmap*, 3> pixmaps{&incomeIcon, &expenseIcon, &transferIcon};
        // Creates the icon and the sum label of one line. The icon starts hidden, and
        // DrawCalendarMonth shows it when the day's texts ask for it.
        for (int k = 0; k < 3; ++k) {
            *icons[k] = MakeLabel(cell, Indexed(iconNames[k], i), TwipsRect(120, rows[k] + 15, 240, 240));
            (*icons[k])->setPixmap(*pixmaps[k]);
            SetControlKind(*icons[k], ControlKind::Unpainted);
            (*icons[k])->hide();
            *sums[k] = MakeLabel(cell, Indexed(sumNames[k], i), TwipsRect(390, rows[k], 885, 255));
            (*sums[k])->setAlignment(figureAlignment);
            (*sums[k])->setFont(small);
        }
        // The day's labels and icons pass their mouse presses on to the cell.
        for (QLabel* part : {lblDzien[i], lblIleZaplanowanych[i], imgPrz[i], lblPrzychod[i], imgWyd[i], lblWydatki[i],
                             imgWew[i], lblWewnetrzne[i]})
            part->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    // The last row holds only two cells; the instruction and the buttons sit beside them.
    const int lastRowTop = CellTop + CellStepY * 5;
    // Starts 150 twips past the left edge of the third column: 45 + 2790 + 150 = 2985.
    const int besideLeft = CellLeft + CellStepX * 2 + 150;
    // The right border of the seventh column, 45 + 8370 + 1400 = 9815, to which the buttons are
    // aligned.
    const int rightEdge = CellLeft + CellStepX * 6 + CellWidth;
    Label1 =
        MakeLabel(this, QStringLiteral("Label1"), TwipsRect(besideLeft, lastRowTop + 90, rightEdge - besideLeft, 600));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const int buttonTop = lastRowTop + CellHeight - 510;
    cmdAnuluj = MakeButton(this, QStringLiteral("cmdAnuluj"), TwipsRect(rightEdge - 1500, buttonTop, 1500, 450));
    cmdPomoc =
        MakeButton(this, QStringLiteral("cmdPomoc"), TwipsRect(rightEdge - 1500 - 120 - 1500, buttonTop, 1500, 450));
    connect(cmdAnuluj, &QPushButton::clicked, this, &frmKalendarz::cmdAnuluj_Click);
    connect(cmdPomoc, &QPushButton::clicked, this, &frmKalendarz::cmdPomoc_Click);

    mnuNiewidKalendarz = new QMenu(this);
    mnuNiewidKalendarz->setObjectName(QStringLiteral("mnuNiewidKalendarz"));
    // The entries are created without text, which Form_Load supplies. Their position k is the
    // command number that tmrBug_Timer later switches on.
    for (int k = 0; k < int(mnuNiewidKalendarzOpcja.size()); ++k) {
        mnuNiewidKalendarzOpcja[k] = mnuNiewidKalendarz->addAction(QString());
        mnuNiewidKalendarzOpcja[k]->setObjectName(Indexed("mnuNiewidKalendarzOpcja", k));
    }

    tmrBug = new QTimer(this);
    tmrBug->setObjectName(QStringLiteral("tmrBug"));
    tmrBug->setSingleShot(true);
    connect(tmrBug, &QTimer::timeout, this, &frmKalendarz::tmrBug_Timer);
}

void frmKalendarz::Form_Load()
{
    Label1->setText(GetText(QStringLiteral("frmKalendarz1"),
                            QStringLiteral("Możesz dodawać, kasować i edytować zaplanowane transakcje - w tym celu "
                                           "kliknij wybrany dzień prawym klawiszem myszy.")));
    // Column 0 is Monday, so FirstWeekday and the cell functions have to count the week from
    // Monday too, or the days would stand under the wrong headings.
    const std::array<QString, 7> weekdays{
        GetText(QStringLiteral("frmKalendarz2"), QStringLiteral("Poniedziałek")),
        GetText(QStringLiteral("frmKalendarz3"), QStringLiteral("Wtorek")),
        GetText(QStringLiteral("frmKalendarz4"), QStringLiteral("Środa")),
        GetText(QStringLiteral("frmKalendarz5"), QStringLiteral("Czwartek")),
        GetText(QStringLiteral("frmKalendarz6"), QStringLiteral("Piątek")),
        GetText(QStringLiteral("frmKalendarz7"), QStringLiteral("Sobota")),
        GetText(QStringLiteral("frmKalendarz8"), QStringLiteral("Niedziela")),
    };
    for (int column = 0; column < 7; ++column)
        Label2[column]->setText(weekdays[column]);
    cmdAnuluj->setText(GetText(QStringLiteral("frmKalendarz9"), QStringLiteral("&Zamknij")));
    cmdAnuluj->setToolTip(GetText(QStringLiteral("frmKalendarz10"), QStringLiteral("Zamknij kalendarz")));
    cmdNastepnyMiesiac->setToolTip(GetText(QStringLiteral("frmKalendarz11"), QStringLiteral("Następny miesiąc")));
    cmdPoprzedniMiesiac->setToolTip(GetText(QStringLiteral("frmKalendarz12"), QStringLiteral("Poprzedni miesiąc")));
    // The order of these captions must match the cases in tmrBug_Timer, from 0 for a new income to
    // 4 for browsing transfers; a swapped caption would run another command than the one it names.
    const std::array<QString, 5> items{
        GetText(QStringLiteral("frmKalendarz13"), QStringLiteral("Dodaj zaplanowany przychód ")),
        GetText(QStringLiteral("frmKalendarz14"), QStringLiteral("Dodaj zaplanowany wydatek ")),
        GetText(QStringLiteral("frmKalendarz15"), QStringLiteral("Dodaj zaplanowany transfer")),
        GetText(QStringLiteral("frmKalendarz16"), QStringLiteral("Przejrzyj zaplanowane transakcje")),
        GetText(QStringLiteral("frmKalendarz17"), QStringLiteral("Przejrzyj zaplanowane transfery")),
    };
    for (int k = 0; k < int(items.size()); ++k)
        mnuNiewidKalendarzOpcja[k]->setText(items[k]);
    setWindowTitle(GetText(QStringLiteral("frmKalendarz18"), QStringLiteral("Kalendarz")));
    cmdPomoc->setText(GetText(QStringLiteral("frmKalendarz19"), QStringLiteral("Pomoc")));

    tmrBug->stop();
    // One millisecond is enough, since the timer only has to let the current event finish before
    // the chosen command runs.
    tmrBug->setInterval(1);

    // The current month by the system clock, not the working date.
    const QDate today = Today();
    // The month and year must be set before the drawing, which takes its whole state from these
    // two fields.
    ShownMonth = today.month();
    ShownYear = today.year();
    DrawCalendarMonth();
}

void frmKalendarz::DrawCalendarMonth()
{
    // Months differ in length and first weekday, so the cells in use change. Hiding all of them
    // first and showing only those of the new month at the end keeps days of the former month from
    // staying visible.
    for (QFrame* cell : picDzien)
        cell->hide();
    lblWybranyMiesiac->setText(GetMonthName(ShownMonth) + u' ' + QString::number(ShownYear));
    // Has to come before the marking of today and the loops below, which all use it to turn days
    // into cells or back.
    FirstWeekday = FirstWeekdayOfMonth(ShownYear, ShownMonth);
    const int length = MonthLength(ShownYear, ShownMonth);
    PrzekolorujBiezacyDzien();

    const MonthFigures figures = LoadMonthFigures(SharedDatabase(), ShownYear, ShownMonth);
    // The figures are indexed by the day number itself, from 1, so no offset is applied. Days
    // without planned items are written as well, which clears the texts a cell kept from the month
    // shown before.
    for (int day = 1; day <= length; ++day) {
        const int c = CellOfDay(day, FirstWeekday);
        const DayCellTexts texts = DescribeDay(figures[day]);
        lblIleZaplanowanych[c]->setText(texts.Count);
        lblPrzychod[c]->setText(texts.Income);
        imgPrz[c]->setVisible(texts.IncomeIcon);
        lblWydatki[c]->setText(texts.Expense);
        imgWyd[c]->setVisible(texts.ExpenseIcon);
        lblWewnetrzne[c]->setText(texts.Transfers);
        imgWew[c]->setVisible(texts.TransferIcon);
    }
    for (int i = 0; i < CalendarCellCount; ++i) {
        if (IsCellShown(i, FirstWeekday, length)) {
            // The qualified name is needed: inside the class DayOfCell means the member that
            // returns a QDate, while the day number comes from the function of the namespace.
            lblDzien[i]->setText(QString::number(brivna::DayOfCell(i, FirstWeekday)));
            picDzien[i]->show();
        }
    }
}

QDate frmKalendarz::DayOfCell(int cell) const
{
    // A cell outside the shown month gives an invalid date, so callers get no date from a
    // neighbouring month.
    if (!IsCellShown(cell, FirstWeekday, MonthLength(ShownYear, ShownMonth)))
        return {};
    return QDate(ShownYear, ShownMonth, brivna::DayOfCell(cell, FirstWeekday));
}

void frmKalendarz::PrzekolorujBiezacyDzien()
{
    const QDate today = Today();
    // Both month and year are compared, since the same month of another year must not carry the
    // mark.
    if (ShownMonth == today.month() && ShownYear == today.year()) {
        const auto cell = std::uint8_t(CellOfDay(today.day(), FirstWeekday));
        // Past midnight the day before gives up its mark.
        if (TodayMarked && cell != TodayCell)
            SetCellBackground(TodayCell, PlainDayColour());
        // TodayCell changes only after the old cell was repainted, because both SetCellBackground
        // and PlainDayColour above still need the old index.
        TodayCell = cell;
        TodayMarked = true;
        SetCellBackground(TodayCell, TodayCellColour(SetupCopy.listadwa, SetupCopy.tloaktywne));
    } else {
        // In another month the cell marked last returns to the window's background; otherwise an
        // ordinary day there would still look like today. TodayCell keeps its index, and only
        // TodayMarked tells that no mark is on.
        SetCellBackground(TodayCell, ColourFromText(SetupCopy.tloaktywne));
        TodayMarked = false;
    }
}

// The background the days other than today's have now: the active window's
// as a rule, the inactive one's while a window opened from here is above it.
QColor frmKalendarz::PlainDayColour() const
{
    // Samples a cell that does not carry the mark: cell 1 when today's is cell 0, and cell 0 in
    // all other cases. It may be hidden, as only its palette is read.
    return picDzien[TodayCell == 0 ? 1 : 0]->palette().color(QPalette::Window);
}

void frmKalendarz::SetCellBackground(int cell, const std::optional<QColor>& colour)
{
    // An empty colour means that the profile's text could not be read as one; the cell then keeps
    // the background it has.
    if (!colour)
        return;
    // The labels are painted along with their cell, because they fill their own backgrounds and
    // would stand out as patches in another colour. The icons are not in the list, as their
    // pixmaps are transparent around the disc.
    for (QWidget* w : std::initializer_list<QWidget*>{picDzien[cell], lblDzien[cell], lblIleZaplanowanych[cell],
                                                      lblPrzychod[cell], lblWydatki[cell], lblWewnetrzne[cell]}) {
        // Only the Window role of a copied palette is changed, so the text colour and the other
        // roles the widget has are kept.
        QPalette palette = w->palette();
        palette.setColor(QPalette::Window, *colour);
        w->setPalette(palette);
        w->setAutoFillBackground(true);
    }
}

// ---- Navigation and closing ---------------------------------------------------------

void frmKalendarz::cmdNastepnyMiesiac_Click()
{
    // The step comes before the drawing, which reads the month and the year from these same
    // fields.
    StepToNextMonth(ShownMonth, ShownYear);
    DrawCalendarMonth();
}

void frmKalendarz::cmdPoprzedniMiesiac_Click()
{
    StepToPreviousMonth(ShownMonth, ShownYear);
    DrawCalendarMonth();
}

void frmKalendarz::cmdAnuluj_Click()
{
    // Planned items may have changed while the calendar was open, so the four lists and the
    // account balances of the main window are read again before it closes. Without a main window
    // this is skipped and the calendar just closes.
    if (MainWindowRefresh* main = MainWindow()) {
        main->OdswiezMain();
        main->OdswiezMainWewnetrzne();
        main->OdswiezMainZaplanowane();
        main->OdswiezMainWewnetrzneZaplanowane();
        main->StanKont();
    }
    accept();
}

void frmKalendarz::cmdPomoc_Click() { SendHelpKey(this); }

// ---- Activation ------------------------------------------------------------------

void frmKalendarz::Form_Activate()
{
    // The shared target has to point to this window before ColourActiveForm is called, which gets
    // no argument to tell it which window is meant.
    ColourTargetForm = this;
    ColourActiveForm();
    // Comes after the general colouring so that today's mark is painted last. It also moves the
    // mark when the date has changed since the window was last active.
    PrzekolorujBiezacyDzien();
}

void frmKalendarz::Form_Deactivate() { ColourInactiveForm(); }

// ---- Mouse and popup menu ------------------------------------------------------------

int frmKalendarz::CellOf(QObject* widget) const
{
    // Compares pointers, so the position found is the cell's index; an object that is not a day
    // cell gives -1, which eventFilter uses to let its events pass.
    const auto it = std::find(picDzien.begin(), picDzien.end(), widget);
    return it == picDzien.end() ? -1 : int(it - picDzien.begin());
}

bool frmKalendarz::eventFilter(QObject* watched, QEvent* e)
{
    const int cell = CellOf(watched);
    if (cell >= 0) {
        // A press with any button is taken here, and returning true keeps the frame from handling
        // it again.
        if (e->type() == QEvent::MouseButtonPress) {
            picDzien_MouseDown(cell, static_cast<QMouseEvent*>(e)->button());
            return true;
        }
        // Qt delivers an ordinary press before the double click, so ClickedCell is already set
        // when this runs. Double clicks with other buttons go on to the base class.
        if (e->type() == QEvent::MouseButtonDblClick && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            picDzien_DblClick(cell);
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void frmKalendarz::picDzien_MouseDown(int Index, Qt::MouseButton Button) { ShowDayPopupMenu(Index, Button); }

void frmKalendarz::picDzien_DblClick(int Index) { BrowseDayScheduledTransactions(Index); }

void frmKalendarz::ShowDayPopupMenu(int Index, Qt::MouseButton Button)
{
    // Stored for any button, before the test for the right one, because the menu commands run
    // later from the timer and have no other way to know the day.
    ClickedCell = Index;
    if (Button != Qt::RightButton)
        return;
    QAction* chosen = ExecPopupMenu(mnuNiewidKalendarz, QCursor::pos());
    // The place of the chosen action in the array is its command number. The test below also
    // covers a null action, in which case no command is started.
    const auto it = std::find(mnuNiewidKalendarzOpcja.begin(), mnuNiewidKalendarzOpcja.end(), chosen);
    if (chosen && it != mnuNiewidKalendarzOpcja.end())
        mnuNiewidKalendarzOpcja_Click(int(it - mnuNiewidKalendarzOpcja.begin()));
}

void frmKalendarz::mnuNiewidKalendarzOpcja_Click(int Index)
{
    // The command runs after the menu has closed, so no window opens from inside it.
    PendingPopupItem = Index;
    tmrBug->start();
}

void frmKalendarz::tmrBug_Timer()
{
    tmrBug->stop();
    // The numbers are the positions of the menu entries as Form_Load captions them; an unknown
    // number does nothing.
    switch (PendingPopupItem) {
    case 0:
        AddScheduledIncomeOnDay();
        break;
    case 1:
        AddScheduledExpenseOnDay();
        break;
    case 2:
        AddScheduledTransferOnDay();
        break;
    case 3:
        PopupBrowseScheduledTransactions();
        break;
    case 4:
        PopupBrowseScheduledTransfers();
        break;
    default:
        break;
    }
}

// ---- Day commands -------------------------------------------------------------------

void frmKalendarz::AddScheduledIncomeOnDay() { AddScheduledEntryOnDay(EditRecordTypes::Income); }

void frmKalendarz::AddScheduledExpenseOnDay() { AddScheduledEntryOnDay(EditRecordTypes::Expense); }

void frmKalendarz::AddScheduledEntryOnDay(EditRecordTypes type)
{
    // The zero replaces an id that an earlier edit may have left in the shared state. The fields
    // up to PresetDate are the editor's input, so they must all be set before ShowModal.
    HandOver.Editor.EditRecordId = 0;
    HandOver.Editor.EditRecordType = type;
    // The shared template and category get the same kind as the entry, so an expense is not opened
    // with income kinds left from earlier use.
    HandOver.Picked.CurrentTemplate.Kind = KindOf(type);
    HandOver.Picked.CurrentCategory.Kind = KindOf(type);
    HandOver.Editor.ListSource = ListSources::Planned;
    HandOver.Editor.PresetDate = DayOfCell(ClickedCell);
    ShowModal(FormNames::frmEdycjaTransakcji);
    // The preset day is meant for this one opening; left in place, it would still be there when
    // the editor is next opened from elsewhere.
    HandOver.Editor.PresetDate = QDate();
    // Reads the month again, so that an entry just added shows up in its cell at once.
    DrawCalendarMonth();
}

void frmKalendarz::AddScheduledTransferOnDay()
{
    HandOver.Editor.EditRecordId = 0;
    HandOver.Editor.EditRecordType = EditRecordTypes::Transfer;
    // The transfer has an id field of its own, which is set to zero along with EditRecordId so
    // that neither keeps an older value.
    HandOver.Editor.EditTransferId = 0;
    HandOver.Editor.ListSource = ListSources::Planned;
    HandOver.Editor.PresetDate = DayOfCell(ClickedCell);
    ShowModal(FormNames::frmEdycjaTransakcjiWewnetrznej);
    HandOver.Editor.PresetDate = QDate();
    DrawCalendarMonth();
}

void frmKalendarz::BrowseDayScheduledTransactions(int cell) { BrowseDay(cell, false); }

void frmKalendarz::BrowseDayScheduledTransfers(int cell) { BrowseDay(cell, true); }

// The menu commands take the day from ClickedCell, while a double click passes its cell directly;
// both end in BrowseDay.
void frmKalendarz::PopupBrowseScheduledTransactions() { BrowseDayScheduledTransactions(ClickedCell); }

void frmKalendarz::PopupBrowseScheduledTransfers() { BrowseDayScheduledTransfers(ClickedCell); }

void frmKalendarz::BrowseDay(int cell, bool transfers)
{
    {
        // The day's period must not outlive the browser.
        KeepShared keepPeriod(HandOver.Period.PeriodKind, HandOver.Period.DateRangeFrom, HandOver.Period.DateRangeTo);
        const QDate day = DayOfCell(cell);
        // Both ends are the same day, so the range covers exactly one date. The three period
        // fields are changed only after keepPeriod was set up on them.
        HandOver.Period.DateRangeFrom = day;
        HandOver.Period.DateRangeTo = day;
        HandOver.Period.PeriodKind = PeriodKinds::Range;
        HandOver.Editor.ListSource = ListSources::Planned;
        if (transfers) {
            // The filter and its caption are cleared together, so conditions left from earlier
            // browsing do not narrow the day's list and no old caption describes them.
            HandOver.Browser.TransferFilter.Filter = {};
            HandOver.Browser.TransferFilter.Caption.clear();
            ShowModal(FormNames::frmPrzegladTransakcjiWewnetrznych);
        } else {
            HandOver.Browser.TransactionFilter.Filter = {};
            HandOver.Browser.TransactionFilter.Caption.clear();
            ShowModal(FormNames::frmPrzegladTransakcji);
        }
    }
    // Stands outside the inner block, so keepPeriod is already gone when the month is drawn. The
    // drawing is needed because planned items may have changed while the browser was open.
    DrawCalendarMonth();
}

}  // namespace brivna
