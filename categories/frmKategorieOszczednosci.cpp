/*
 * Simulates savings: it takes one month's sums per category as the base, applies the percent
 * stored on each leaf and adds base and projection up through the tree. figures_ runs parallel to
 * the tree's nodes, node i at position i - 1, so both are rebuilt together in LoadSavingsTree. A
 * change of percent or base month notes the selected key in SelectedNodeKey, reloads the tree and
 * then calls Info_Oszczednosc, which the load itself does not do. That call fills the panel for
 * the selected node and copies all figures to HandOver.Savings, which is filled again before the
 * report opens. Search, expand and collapse only move the selection within the loaded tree.
 */
#include "categories/frmKategorieOszczednosci.h"

#include "categories/CategoryCodes.h"
#include "categories/CategoryQueries.h"
#include "core/data/Environment.h"
#include "core/data/Formats.h"
#include "core/data/Texts.h"
#include "core/data/Today.h"
#include "core/ui/Colouring.h"
#include "core/ui/Controls.h"
#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "core/ui/HelpKey.h"
#include "core/ui/MessageBox.h"
#include "core/ui/RedrawLock.h"
#include "core/ui/ToolbarIcons.h"
#include "core/ui/Twips.h"

#include <QCursor>
#include <QEvent>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QTreeWidget>

#include <cmath>
#include <utility>

namespace brivna {

namespace {

// The number completes the key of the text, so Text(33) fetches "frmKategorieOszczednosci33".
QString Text(int number) { return GetText(QStringLiteral("frmKategorieOszczednosci%1").arg(number)); }

// The pictures behind the tree's pointer, 32 × 32: a plus sign (no change),
// an arrow up (more spending) and its mirror image (less spending).
QPixmap PercentPicture(int index)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (index == 0) {
        p.setPen(QPen(QColor(40, 40, 40), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(11, 3), QPointF(11, 19));
        p.drawLine(QPointF(3, 11), QPointF(19, 11));
        return pixmap;
    }
    // The tip lies at (11, 0), the hot spot UpdatePercentHint gives the up arrow. Mirroring y
    // within 0 to 22 moves the tip to (11, 22) for index 2.
    QPolygonF arrow{{11, 0}, {22, 11}, {15, 11}, {15, 22}, {7, 22}, {7, 11}, {0, 11}};
    if (index == 2) {
        for (QPointF& point : arrow)
            point.setY(22 - point.y());
    }
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(index == 1 ? QColor(200, 40, 40) : QColor(40, 150, 60));
    p.drawPolygon(arrow);
    return pixmap;
}

// The text shown for a stored percent: signed, after two blanks.
QString WithPercent(const QString& name, double percent)
{
    // A name that already ends in "%)" gets no second bracket. LoadSavingsTree tests for the same
    // ending later, so the suffix built here must keep it. A percent of 5 gives "name  (+5 %)",
    // and -10 gives "name  (-10 %)" with the minus coming from PlainNumber.
    if (percent == 0 || name.endsWith(QStringLiteral("%)")))
        return name;
    return name + QStringLiteral("  (") + (percent > 0 ? QStringLiteral("+") : QString())
           + frmKategorieOszczednosci::PlainNumber(percent) + QStringLiteral(" %)");
}

// numerator / denominator to the nearest whole number, halves to the even one.
qint64 DivideHalfToEven(qint64 numerator, qint64 denominator)
{
    // The sign is moved to the numerator because the steps below need a positive denominator;
    // ChangePercent passes a negative one when the base is negative.
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    qint64 quotient = numerator / denominator;
    qint64 remainder = numerator % denominator;
    // C++ division cuts towards zero, so a negative remainder is turned into the one of rounding
    // down. For -7 / 2 the quotient -3 with remainder -1 becomes -4 with remainder 1.
    if (remainder < 0) {
        remainder += denominator;
        --quotient;
    }
    // The remainder now lies between 0 and denominator - 1. A tie goes up only from an odd
    // quotient: 5 / 2 stays 2, 7 / 2 goes from 3 to 4, and -7 / 2 stays -4.
    if (2 * remainder > denominator || (2 * remainder == denominator && quotient % 2 != 0))
        ++quotient;
    return quotient;
}

// A number as an exact decimal fraction, digits / 10^decimals, from its
// shortest text (what the user typed); nothing when it does not fit.
std::optional<std::pair<qint64, qint64>> DecimalFraction(double value)
{
    // The 'f' format never writes an exponent, so removing the point leaves plain digits with
    // their sign: 12.5 becomes 125 over 10, and -0.5 becomes -5 over 10.
    const QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    const qsizetype point = text.indexOf(u'.');
    const qsizetype decimals = point < 0 ? 0 : text.size() - point - 1;
    // At most 12 decimals keep the scale at 10^12 or below, well inside 64 bits. A longer fraction
    // sends ProjectedAmount to its calculation in doubles.
    if (decimals > 12)
        return std::nullopt;
    bool ok = false;
    // The conversion fails when the digits exceed 64 bits, and the caller gets nothing rather than
    // a cut number.
    const qint64 digits = QString(text).remove(u'.').toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    qint64 scale = 1;
    for (qsizetype i = 0; i < decimals; ++i)
        scale *= 10;
    return std::pair{digits, scale};
}

}  // namespace

// ---- The up/down control -----------------------------------------------------------------

UpDownControl::UpDownControl(QWidget* parent) : QWidget(parent)
{
    // The buttons never take the focus, so it stays where the user had it, for example in the
    // percent box. With auto-repeat a button held down keeps sending clicked, and each of those is
    // one more step.
    up = new QToolButton(this);
    up->setArrowType(Qt::UpArrow);
    down = new QToolButton(this);
    down->setArrowType(Qt::DownArrow);
    for (QToolButton* button : {up, down}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRepeat(true);
    }
}

void UpDownControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // With an odd height the lower button gets the spare pixel: 27 splits into 13 and 14, so no
    // gap is left.
    const int half = height() / 2;
    up->setGeometry(0, 0, width(), half);
    down->setGeometry(0, half, width(), height() - half);
}

// ---- The window ------------------------------------------------------------------------------

frmKategorieOszczednosci::frmKategorieOszczednosci(QWidget* parent) :
    FormWindow(FormNames::frmKategorieOszczednosci, parent)
{
    // The constructor creates, places and connects the controls without reading data; captions,
    // the first percent and the tree come with Form_Load.
    QFont windowFont(QStringLiteral("Liberation Sans"));
    windowFont.setPixelSize(11);
    setFont(windowFont);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(Pixels(9600), Pixels(6600));
    QFont bold = font();
    bold.setBold(true);

    Label1 = New<QLabel>(this, QStringLiteral("Label1"));
    Place(Label1, 120, 120, 1800, 255);
    txtKlucz = New<QLineEdit>(this, QStringLiteral("txtKlucz"));
    Place(txtKlucz, 120, 390, 1800, 300);
    Label1->setBuddy(txtKlucz);
    cmdNastepny = NewButton(this, QStringLiteral("cmdNastepny"));
    Place(cmdNastepny, 2010, 360, 930, 360);
    // Stays hidden until txtKlucz_Change finds a match beyond the one it selects.
    cmdNastepny->hide();
    cmdZwin = NewButton(this, QStringLiteral("cmdZwin"));
    cmdZwin->setText(QStringLiteral("-"));
    Place(cmdZwin, 3390, 405, 255, 255);
    cmdRozwin = NewButton(this, QStringLiteral("cmdRozwin"));
    cmdRozwin->setText(QStringLiteral("+"));
    Place(cmdRozwin, 3690, 405, 255, 255);
    tvwKategorie = New<BrowserTree>(this, QStringLiteral("tvwKategorie"));
    Place(tvwKategorie, 120, 810, 3840, 4950);
    // These labels are never shown; they only hold the pixmaps. Their index is the picture number
    // that UpdatePercentHint works out: 0 no change, 1 more, 2 less.
    for (int i = 0; i < int(picIkony.size()); ++i) {
        QLabel* picture = New<QLabel>(this, QStringLiteral("picIkony_%1").arg(i));
        picture->setPixmap(PercentPicture(i));
        picture->hide();
        picIkony[std::size_t(i)] = picture;
    }
    lblCzekac = New<QLabel>(this, QStringLiteral("lblCzekac"));
    Place(lblCzekac, 120, 5820, 3840, 255);
    pbrPasek = New<QProgressBar>(this, QStringLiteral("pbrPasek"));
    pbrPasek->setTextVisible(false);
    Place(pbrPasek, 120, 6105, 3840, 240);
    lblCzekac->hide();
    pbrPasek->hide();

    Frame1 = New<QGroupBox>(this, QStringLiteral("Frame1"));
    Place(Frame1, 4080, 60, 3000, 1260);
    txtProcent = New<QLineEdit>(Frame1, QStringLiteral("txtProcent"));
    txtProcent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Place(txtProcent, 120, 330, 1080, 330);
    updDziesiatki = New<UpDownControl>(Frame1, QStringLiteral("updDziesiatki"));
    Place(updDziesiatki, 1260, 300, 270, 390);
    updJednostki = New<UpDownControl>(Frame1, QStringLiteral("updJednostki"));
    Place(updJednostki, 1590, 300, 270, 390);
    cmdUstawOszczednosc = NewButton(Frame1, QStringLiteral("cmdUstawOszczednosc"));
    Place(cmdUstawOszczednosc, 120, 780, 2760, 375);

    Frame2 = New<QGroupBox>(this, QStringLiteral("Frame2"));
    Place(Frame2, 7200, 60, 2280, 1260);
    // Option 0 takes the current month as the base and option 1 the month before it. The clicked
    // signal comes from the user's click and not from setChecked, so choosing the default in
    // Form_Load starts no load.
    for (int i = 0; i < int(optBazowy.size()); ++i) {
        auto* option = New<QRadioButton>(Frame2, QStringLiteral("optBazowy_%1").arg(i));
        Place(option, 120, 330 + i * 390, 2040, 300);
        optBazowy[std::size_t(i)] = option;
        connect(option, &QRadioButton::clicked, this, &frmKategorieOszczednosci::optBazowy_Click);
    }

    fraOszczednosc = New<QGroupBox>(this, QStringLiteral("fraOszczednosc"));
    Place(fraOszczednosc, 4080, 1440, 5400, 4500);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // The three rows are, in order, the base, the projection and the change between them, as
    // Info_Oszczednosc fills them.
    for (int i = 0; i < 3; ++i) {
        Label7[std::size_t(i)] = New<QLabel>(fraOszczednosc, QStringLiteral("Label7_%1").arg(i));
        Place(Label7[std::size_t(i)], 120, 300 + i * 270, 3300, 255);
        lblWykonanie[std::size_t(i)] = New<QLabel>(fraOszczednosc, QStringLiteral("lblWykonanie_%1").arg(i));
        lblWykonanie[std::size_t(i)]->setAlignment(right);
        Place(lblWykonanie[std::size_t(i)], 3480, 300 + i * 270, 1800, 255);
    }
    Label3 = New<QLabel>(fraOszczednosc, QStringLiteral("Label3"));
    Label4 = New<QLabel>(fraOszczednosc, QStringLiteral("Label4"));
    Label5 = New<QLabel>(fraOszczednosc, QStringLiteral("Label5"));
    // The order of the captions must match lblOszczednosc, which receives the amounts for one,
    // three and twelve months.
    const std::array<QLabel*, 3> savingCaptions{Label3, Label4, Label5};
    for (int i = 0; i < 3; ++i) {
        Place(savingCaptions[std::size_t(i)], 120, 1200 + i * 270, 3300, 255);
        lblOszczednosc[std::size_t(i)] = New<QLabel>(fraOszczednosc, QStringLiteral("lblOszczednosc_%1").arg(i));
        lblOszczednosc[std::size_t(i)]->setAlignment(right);
        lblOszczednosc[std::size_t(i)]->setFont(bold);
        Place(lblOszczednosc[std::size_t(i)], 3480, 1200 + i * 270, 1800, 255);
    }
    lblOpisZmiany = New<QLabel>(fraOszczednosc, QStringLiteral("lblOpisZmiany"));
    lblOpisZmiany->setFont(bold);
    Place(lblOpisZmiany, 120, 2085, 5160, 255);
    lvwPodkategorie = New<QTreeWidget>(fraOszczednosc, QStringLiteral("lvwPodkategorie"));
    lvwPodkategorie->setColumnCount(4);
    lvwPodkategorie->setRootIsDecorated(false);
    lvwPodkategorie->setUniformRowHeights(true);
    lvwPodkategorie->setFocusPolicy(Qt::TabFocus);
    Place(lvwPodkategorie, 120, 2460, 5160, 1920);
    for (int column = 1; column < 4; ++column)
        lvwPodkategorie->headerItem()->setTextAlignment(column, right);

    cmdPomoc = New<QToolButton>(this, QStringLiteral("cmdPomoc"));
    cmdPomoc->setIcon(ToolbarIcon(ToolbarPicture::Help));
    Place(cmdPomoc, 4080, 6045, 450, 375);
    cmdDrukuj = NewButton(this, QStringLiteral("cmdDrukuj"));
    Place(cmdDrukuj, 6960, 6045, 1200, 375);
    cmdAnuluj = NewButton(this, QStringLiteral("cmdAnuluj"));
    Place(cmdAnuluj, 8280, 6045, 1200, 375);

    // textChanged also fires when code sets the text, so the steps of the up/down buttons refresh
    // the apply button and the pointer by this one connection.
    connect(txtProcent, &QLineEdit::textChanged, this, &frmKategorieOszczednosci::txtProcent_Change);
    connect(updDziesiatki->up, &QToolButton::clicked, this, &frmKategorieOszczednosci::updDziesiatki_UpClick);
    connect(updDziesiatki->down, &QToolButton::clicked, this, &frmKategorieOszczednosci::updDziesiatki_DownClick);
    connect(updJednostki->up, &QToolButton::clicked, this, &frmKategorieOszczednosci::updJednostki_UpClick);
    connect(updJednostki->down, &QToolButton::clicked, this, &frmKategorieOszczednosci::updJednostki_DownClick);
    connect(cmdUstawOszczednosc, &QPushButton::clicked, this, &frmKategorieOszczednosci::cmdUstawOszczednosc_Click);
    // The signal can arrive without a current item, and there is then no node to show.
    connect(tvwKategorie, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        if (current)
            tvwKategorie_NodeClick();
    });
    connect(tvwKategorie, &QTreeWidget::itemDoubleClicked, this, &frmKategorieOszczednosci::tvwKategorie_DblClick);
    connect(txtKlucz, &QLineEdit::textChanged, this, &frmKategorieOszczednosci::txtKlucz_Change);
    connect(cmdNastepny, &QPushButton::clicked, this, &frmKategorieOszczednosci::cmdNastepny_Click);
    connect(cmdRozwin, &QPushButton::clicked, this, &frmKategorieOszczednosci::cmdRozwin_Click);
    connect(cmdZwin, &QPushButton::clicked, this, &frmKategorieOszczednosci::cmdZwin_Click);
    connect(cmdDrukuj, &QPushButton::clicked, this, &frmKategorieOszczednosci::cmdDrukuj_Click);
    connect(cmdPomoc, &QToolButton::clicked, this, &frmKategorieOszczednosci::cmdPomoc_Click);
    connect(cmdAnuluj, &QPushButton::clicked, this, &frmKategorieOszczednosci::cmdAnuluj_Click);
}

// Captions go first, then the state that LoadSavingsTree reads: the base option, the key to select
// and the kind. Only after the load can Info_Oszczednosc find a selected node and its figures.
void frmKategorieOszczednosci::Form_Load()
{
    using T = Caption::Target;
    ApplyCaptions({
        {this, "frmKategorieOszczednosci1", T::Title},
        {cmdDrukuj, "frmKategorieOszczednosci2"},
        {Frame1, "frmKategorieOszczednosci3"},
        {cmdUstawOszczednosc, "frmKategorieOszczednosci4"},
        {updDziesiatki, "frmKategorieOszczednosci5", T::ToolTip},
        {updJednostki, "frmKategorieOszczednosci6", T::ToolTip},
        {Frame2, "frmKategorieOszczednosci7"},
        {optBazowy[1], "frmKategorieOszczednosci8"},
        {optBazowy[0], "frmKategorieOszczednosci9"},
        {Label7[2], "frmKategorieOszczednosci11"},
        {Label7[1], "frmKategorieOszczednosci12"},
        {Label7[0], "frmKategorieOszczednosci13"},
        {Label5, "frmKategorieOszczednosci15"},
        {Label4, "frmKategorieOszczednosci16"},
        {Label3, "frmKategorieOszczednosci17"},
        {cmdAnuluj, "frmKategorieOszczednosci18"},
        {cmdNastepny, "frmKategorieOszczednosci19"},
        {cmdZwin, "frmKategorieOszczednosci20", T::ToolTip},
        {cmdRozwin, "frmKategorieOszczednosci21", T::ToolTip},
        {lblCzekac, "frmKategorieOszczednosci26"},
        {Label1, "frmKategorieOszczednosci27"},
        {cmdPomoc, "frmKategorieOszczednosci40", T::ToolTip},
    });
    // The two buttons cover the whole control, so the mouse always rests on one of them; each gets
    // the control's own tool tip.
    for (QToolButton* button : {updDziesiatki->up, updDziesiatki->down})
        button->setToolTip(updDziesiatki->toolTip());
    for (QToolButton* button : {updJednostki->up, updJednostki->down})
        button->setToolTip(updJednostki->toolTip());
    lvwPodkategorie->setHeaderLabels({Text(22), Text(23), Text(24), Text(25)});
    {
        // The box starts at 0 with the load's caption on the apply button.
        const QSignalBlocker quiet(txtProcent);
        txtProcent->setText(QStringLiteral("0"));
    }
    optBazowy[1]->setChecked(true);
    // LoadSavingsTree first selects the node of CurrentCategory.Code, if there is one, but ends on
    // this key, so the window opens on Root.
    SelectedNodeKey = RootKey;
    // The kind lives in the shared selection: the load and ApplySavingsPercent both read it from
    // there, so it has to be set before either runs.
    HandOver.Picked.CurrentCategory.Kind = 2;
    LoadSavingsTree();
    Info_Oszczednosc();
}

void frmKategorieOszczednosci::Form_Activate()
{
    // Form_Load sets the percent box with its signal blocked, so this call gives the tree its
    // first pointer and tool tip.
    UpdatePercentHint();
    FormWindow::Form_Activate();
}

// ---- The tree and its figures ---------------------------------------------------------------

frmKategorieOszczednosci::Figures frmKategorieOszczednosci::FiguresOf(int index) const
{
    // Node numbers start at 1 and the vector at 0. A number outside the range yields zero figures,
    // which covers a node that Info_Oszczednosc does not find.
    return index >= 1 && index <= int(figures_.size()) ? figures_[std::size_t(index - 1)] : Figures{};
}

// Works in passes that depend on each other: build the nodes with their percents, give the leaves
// their amounts, add these up to Root, then write the change into the node texts. Without a
// connection only Root is left, with zero figures.
void frmKategorieOszczednosci::LoadSavingsTree()
{
    Database* db = ConnectDatabase() ? SharedDatabase() : nullptr;
    const int kind = HandOver.Picked.CurrentCategory.Kind;
    LockRedraw(tvwKategorie);
    // The blocker lasts to the end of the function, so neither clearing nor selecting nodes sends
    // currentItemChanged while figures_ is incomplete. For the same reason callers must run
    // Info_Oszczednosc themselves afterwards.
    const QSignalBlocker quiet(tvwKategorie);
    tvwKategorie->clearNodes();
    figures_.clear();
    QTreeWidgetItem* root = tvwKategorie->addNode(nullptr, RootKey, Text(33));
    // Root takes the first position. From here on each added node needs exactly one entry, pushed
    // in the same order, or every later figure would belong to the wrong node.
    figures_.push_back({});
    tvwKategorie->selectNode(root);
    root->setExpanded(true);

    const std::vector<CategoryTreeRow> rows = db ? QueryCategoryTree(*db, kind) : std::vector<CategoryTreeRow>{};
    // The extra step keeps the maximum above 0 for an empty tree; a progress bar whose minimum and
    // maximum are both 0 shows a busy animation instead.
    pbrPasek->setMaximum(int(rows.size()) + 1);
    pbrPasek->setValue(0);
    lblCzekac->show();
    pbrPasek->show();
    // The load runs without returning to the event loop, so the waiting text and the bar are
    // painted at once.
    if (isVisible())
        repaint();

    QHash<QString, QTreeWidgetItem*> byCode;
    int counter = 0;
    for (const CategoryTreeRow& row : rows) {
        pbrPasek->setValue(++counter);
        const QString code = row.code.trimmed();
        const QString parentColumn = row.parent.trimmed();
        // A parent is found only if its row came earlier, which the query's code order provides. A
        // row with an unknown parent, an empty code or a repeated code gets neither a node nor an
        // entry in figures_, so the two stay in step.
        QTreeWidgetItem* parent = parentColumn == TopLevelParent ? root : byCode.value(parentColumn);
        if (!parent || code.isEmpty() || byCode.contains(code))
            continue;
        QTreeWidgetItem* node = tvwKategorie->addNode(parent, code, WithPercent(row.name.trimmed(), row.percent));
        figures_.push_back({row.percent, 0, 0});
        byCode.insert(code, node);
        if (code == HandOver.Picked.CurrentCategory.Code)
            tvwKategorie->selectNode(node);
    }

    // The base month follows the computer's date.
    const QDate today = Today();
    // Stepping back from the first of the month never meets a missing day, and addMonths carries
    // the year: from January the base month is December of the previous year.
    QDate first(today.year(), today.month(), 1);
    if (!optBazowy[0]->isChecked())
        first = first.addMonths(-1);
    // The last day is the day before the first of the next month, which gives 28 or 29 for
    // February without a table of month lengths.
    const QHash<QString, double> sums =
        db ? QuerySumsByCode(*db, kind, first, first.addMonths(1).addDays(-1)) : QHash<QString, double>{};

    const int count = tvwKategorie->nodeCount();
    for (int i = 1; i <= count; ++i) {
        Figures& f = figures_[std::size_t(i - 1)];
        if (tvwKategorie->node(i)->childCount() > 0) {
            // A node with children is cleared, its stored percent included, because its figures
            // are the sum of its leaves. Only leaves take an amount and a percent of their own.
            f = {};
            continue;
        }
        f.base = sums.value(BrowserTree::key(tvwKategorie->node(i)), 0.0);
        f.projection = ProjectedAmount(f.base, f.percent);
    }
    // Each node follows its parent in the collection: walking it backwards
    // adds every node's complete figures to its parent.
    QHash<const QTreeWidgetItem*, int> indexOf;
    // The map gives a parent's number directly, so the adding-up need not search the tree again
    // for each node.
    for (int i = 1; i <= count; ++i)
        indexOf.insert(tvwKategorie->node(i), i);
    // The loop ends at 2 because node 1 is Root, which has no parent to add to.
    for (int i = count; i >= 2; --i) {
        const Figures& f = figures_[std::size_t(i - 1)];
        Figures& parent = figures_[std::size_t(indexOf.value(tvwKategorie->node(i)->parent()) - 1)];
        // Rounding after each addition keeps the small errors of doubles from building up over
        // many children.
        parent.base = RoundToCent(parent.base + f.base);
        parent.projection = RoundToCent(parent.projection + f.projection);
    }
    for (int i = 1; i <= count; ++i) {
        const Figures& f = figures_[std::size_t(i - 1)];
        QTreeWidgetItem* node = tvwKategorie->node(i);
        // A zero base allows no percentage, and a leaf with a stored percent already shows it. The
        // others get the worked-out change: base 200 and projection 190 add " (-5 %)".
        if (f.base == 0 || node->text(0).endsWith(QStringLiteral("%)")))
            continue;
        const double change = ChangePercent(f.base, f.projection);
        node->setText(0, node->text(0) + QStringLiteral(" (") + PlainNumber(change) + QStringLiteral(" %)"));
    }

    UnlockRedraw(tvwKategorie);
    // The key may no longer exist after a reload; the selection made while building the nodes then
    // stays.
    if (QTreeWidgetItem* selected = tvwKategorie->nodeByKey(SelectedNodeKey)) {
        tvwKategorie->selectNode(selected);
        tvwKategorie->scrollToItem(selected);
    }
    lblCzekac->hide();
    pbrPasek->hide();
}

void frmKategorieOszczednosci::ApplySavingsPercent()
{
    // The key is kept because the reload below deletes all tree items; an item pointer would not
    // survive it.
    SelectedNodeKey = tvwKategorie->selectedKey();
    const std::optional<double> percent = ParsePercent(txtProcent->text());
    if (!percent) {
        MyMsgBox(Text(41).arg(PlainNumber(LowestPercent), PlainNumber(HighestPercent)), 1, Text(42), 2);
        return;
    }
    if (!ConnectDatabase())
        return;
    // Every leaf of the selected subtree; on Root every leaf of the tree.
    QStringList leaves;
    for (int i = 2; i <= tvwKategorie->nodeCount(); ++i) {
        const QTreeWidgetItem* node = tvwKategorie->node(i);
        const QString key = BrowserTree::key(node);
        // A category's code begins with its parent's code, so the prefix test picks the subtree:
        // with "b" selected the leaves "ba" and "bb" match and "ca" does not. A selected leaf
        // matches itself. Root's key is no prefix of any code and is tested separately.
        if (node->childCount() == 0 && (SelectedNodeKey == RootKey || key.startsWith(SelectedNodeKey)))
            leaves << key;
    }
    StoreSavingsPercent(*SharedDatabase(), HandOver.Picked.CurrentCategory.Kind, leaves, *percent);
    // The reload reads the percents back from the database, so the tree shows what is stored there
    // rather than what was typed.
    LoadSavingsTree();
    Info_Oszczednosc();
}

void frmKategorieOszczednosci::Info_Oszczednosc()
{
    QTreeWidgetItem* node = tvwKategorie->selectedNode();
    if (!node)
        return;
    // figures_ is reached by number only, so the selected node is first looked up by its position
    // in the collection.
    int index = 1;
    while (index <= tvwKategorie->nodeCount() && tvwKategorie->node(index) != node)
        ++index;
    const Figures figures = FiguresOf(index);
    const double base = figures.base;
    const double projection = figures.projection;
    // Negative means less spending than in the base month. Rounding to the cent lets the
    // comparison with 0 further down recognise an unchanged amount.
    const double change = RoundToCent(projection - base);
    lblWykonanie[0]->setText(FormatAmount(base));
    lblWykonanie[1]->setText(FormatAmount(projection));
    lblWykonanie[2]->setText(FormatAmount(change));

    lvwPodkategorie->clear();
    // Only direct children are listed, though the loop passes all nodes; a selected leaf leaves
    // the list empty.
    for (int i = 2; i <= tvwKategorie->nodeCount(); ++i) {
        const QTreeWidgetItem* child = tvwKategorie->node(i);
        if (child->parent() != node)
            continue;
        const Figures f = FiguresOf(i);
        auto* item = new QTreeWidgetItem(lvwPodkategorie);
        item->setText(0, child->text(0));
        item->setText(1, PlainNumber(f.base));
        item->setText(2, PlainNumber(f.projection));
        // The sign is the reverse of the change shown above the list: here a saving is positive.
        // Base 200 and projection 190 give 10 in this column, while the panel's change for the
        // same figures is -10.
        item->setText(3, FormatAmountPlain(RoundToCent(f.base - f.projection)));
        for (int column = 1; column < 4; ++column)
            item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    }
    // The four columns share 4800 of the list's 5160 twips: 2250 + 3 × 850 beyond nine rows,
    // otherwise 2500 + 3 × 766.
    const int nameWidth = lvwPodkategorie->topLevelItemCount() > 9 ? 2250 : 2500;
    lvwPodkategorie->setColumnWidth(0, Pixels(nameWidth));
    for (int column = 1; column < 4; ++column)
        lvwPodkategorie->setColumnWidth(column, Pixels((5160 - 360 - nameWidth) / 3));

    fraOszczednosc->setTitle(BrowserTree::key(node) == RootKey ? Text(28) : Text(29) + u' ' + node->text(0));
    // The three amounts carry no sign; lblOpisZmiany says which way the change goes. A change of
    // -12.35 shows 12.35, then 37.05 for three months and 148.20 for twelve.
    const double monthly = std::abs(change);
    lblOszczednosc[0]->setText(FormatAmount(monthly));
    lblOszczednosc[1]->setText(FormatAmount(RoundToCent(3 * monthly)));
    lblOszczednosc[2]->setText(FormatAmount(RoundToCent(12 * monthly)));
    lblOpisZmiany->setText(change < 0 ? Text(30) : change == 0 ? Text(31) : Text(32));
    fillSnapshot();
}

// Replaces the whole hand-over list, so no row of an earlier tree remains. Rows follow the tree's
// order with Root first, and nodes with children carry a percent of 0.
void frmKategorieOszczednosci::fillSnapshot()
{
    HandOver.Savings.SelectedKey = tvwKategorie->selectedKey();
    HandOver.Savings.Rows.clear();
    for (int i = 1; i <= tvwKategorie->nodeCount(); ++i) {
        const QTreeWidgetItem* node = tvwKategorie->node(i);
        const Figures f = FiguresOf(i);
        HandOver.Savings.Rows.push_back({BrowserTree::key(node), node->text(0), f.percent, f.base, f.projection});
    }
}

// ---- The percent box ------------------------------------------------------------------------

std::optional<double> frmKategorieOszczednosci::ParsePercent(const QString& text)
{
    QString number = text.trimmed();
    // An empty box counts as 0 and not as an error, so applying it stores 0 on the selected
    // leaves.
    if (number.isEmpty())
        return 0.0;
    number.replace(Env.DecimalSeparator, u'.');
    number.replace(u',', u'.');
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < LowestPercent || value > HighestPercent)
        return std::nullopt;
    return value;
}

double frmKategorieOszczednosci::ProjectedAmount(double base, double percent)
{
    // base + base × percent / 100 in whole cents: cents × (100 × scale + digits) / (100 × scale).
    // Worked out in doubles, a half cent may come out a hair below or above
    // the half (0.14 less 75 % gives 0.034999...) and round the wrong way.
    if (const auto fraction = DecimalFraction(percent)) {
        // For 0.14 less 75 %, digits is -75 and scale 1, so the denominator is 100 and the factor
        // 25. Then 14 × 25 = 350 over 100 is exactly 3.5 cents, which rounds to the even 4 and
        // gives 0.04.
        const auto [digits, scale] = *fraction;
        qint64 factor = 0;
        qint64 numerator = 0;
        qint64 denominator = 0;
        // The order matters: the sum uses the denominator worked out just before it. Each builtin
        // returns true on overflow, which ends the chain and leads to the calculation in doubles.
        if (!__builtin_mul_overflow(scale, qint64(100), &denominator)
            && !__builtin_add_overflow(denominator, digits, &factor)
            && !__builtin_mul_overflow(ToCents(base), factor, &numerator))
            return double(DivideHalfToEven(numerator, denominator)) / 100;
    }
    // Beyond whole-number range only: the plain figure.
    return RoundDecimal(base + base * percent / 100, 2, Rounding::HalfToEven);
}

double frmKategorieOszczednosci::ChangePercent(double base, double projection)
{
    // Both amounts are compared in whole cents, and a base of zero cents yields 0 instead of a
    // division by zero. From 0.14 to 0.04 the result is -10 × 10000 / 14, rounded to -7143, thus
    // -71.43 %, although the percent applied was -75: the cents were rounded first.
    const qint64 baseCents = ToCents(base);
    if (baseCents == 0)
        return 0;
    // (projection - base) × 100 / base, in hundredths of a per cent.
    return double(DivideHalfToEven((ToCents(projection) - baseCents) * 10000, baseCents)) / 100;
}

QString frmKategorieOszczednosci::PlainNumber(double value)
{
    // Fifteen significant digits hide the noise of doubles, so 0.1 + 0.2 prints as 0.3, and the
    // 'g' format drops trailing zeros. ParsePercent reads the configured separator back.
    QString text = QString::number(value, 'g', 15);
    text.replace(u'.', Env.DecimalSeparator);
    return text;
}

void frmKategorieOszczednosci::txtProcent_Change()
{
    const std::optional<double> percent = ParsePercent(txtProcent->text());
    // An unreadable text is treated as 0 for the caption only; the button itself is disabled
    // further down, where percent is still empty.
    const double number = percent.value_or(0);
    // The direction is told by the choice of text and the number stands without its sign: 5 uses
    // Text(38) and -5 uses Text(39), both followed by "5 %".
    if (number == 0)
        cmdUstawOszczednosc->setText(Text(37));
    else
        cmdUstawOszczednosc->setText(Text(number > 0 ? 38 : 39) + u' ' + PlainNumber(std::abs(number))
                                     + QStringLiteral(" %"));
    // A text that is no number has nothing to apply.
    cmdUstawOszczednosc->setEnabled(percent.has_value());
    UpdatePercentHint();
}

void frmKategorieOszczednosci::UpdatePercentHint()
{
    // Unreadable input shows the same pointer and tool tip as no change at all.
    const double number = ParsePercent(txtProcent->text()).value_or(0);
    const int picture = number < 0 ? 2 : number > 0 ? 1 : 0;
    const QPixmap pixmap = picIkony[std::size_t(picture)]->pixmap();
    // In a scroll area the mouse is over the viewport and not the outer widget, so the pointer is
    // set there. The up arrow points with its tip at (11, 0).
    tvwKategorie->viewport()->setCursor(picture == 0 ? QCursor(pixmap) : QCursor(pixmap, 11, picture == 1 ? 0 : 11));
    if (number == 0)
        tvwKategorie->setToolTip(Text(35));
    else
        tvwKategorie->setToolTip(Text(number < 0 ? 34 : 36) + u' ' + txtProcent->text() + QStringLiteral(" %"));
}

void frmKategorieOszczednosci::stepPercent(double step)
{
    // An unreadable text counts as 0, so the first press turns it into the step itself.
    const double stepped = ParsePercent(txtProcent->text()).value_or(0) + step;
    // Setting the text runs txtProcent_Change. When the bound is passed it runs twice: a step of
    // 10 from 95 writes 105 and then 100.
    txtProcent->setText(PlainNumber(stepped));
    // Only the bound in the step's direction is kept.
    if (step > 0 && stepped > 100)
        txtProcent->setText(QStringLiteral("100"));
    else if (step < 0 && stepped < -100)
        txtProcent->setText(QStringLiteral("-100"));
}

void frmKategorieOszczednosci::optBazowy_Click()
{
    // The selection is noted by key before the reload replaces the items, so the same category is
    // selected again for the other base month.
    SelectedNodeKey = tvwKategorie->selectedKey();
    LoadSavingsTree();
    Info_Oszczednosc();
}

// ---- Search, expand and collapse ----------------------------------------------------------------

bool frmKategorieOszczednosci::searchMatches(int index, const QString& upperText) const
{
    // upperText must already be in upper case. The shown text is searched, so a typed "%" also
    // finds the percents added to the names.
    const QTreeWidgetItem* node = tvwKategorie->node(index);
    return node && node->text(0).toUpper().contains(upperText);
}

void frmKategorieOszczednosci::selectSearchHit(int index)
{
    QTreeWidgetItem* node = tvwKategorie->node(index);
    tvwKategorie->selectNode(node);
    tvwKategorie->scrollToItem(node);
    // Called directly because currentItemChanged stays silent when the match is already the
    // current node.
    Info_Oszczednosc();
}

// Any text searches, the empty one too (it is in every node's text); Root is never searched.
void frmKategorieOszczednosci::txtKlucz_Change()
{
    const QString wanted = txtKlucz->text().toUpper();
    const int count = tvwKategorie->nodeCount();
    // Node numbers start at 1, so 0 can stand for no match and also keeps the loop going until one
    // is found.
    int hit = 0;
    for (int i = 2; i <= count && hit == 0; ++i) {
        if (searchMatches(i, wanted))
            hit = i;
    }
    // Without a match the selection and the stored search position stay as they were; only the
    // button for the next match goes.
    if (hit == 0) {
        cmdNastepny->hide();
        return;
    }
    selectSearchHit(hit);
    Flags.SearchNextIndex = hit + 1;
    // Looks ahead without selecting anything, so that the button appears only when there is
    // another match behind this one.
    bool further = false;
    for (int i = hit + 1; i <= count && !further; ++i)
        further = searchMatches(i, wanted);
    cmdNastepny->setVisible(further);
}

void frmKategorieOszczednosci::cmdNastepny_Click()
{
    tvwKategorie->setFocus();
    const QString wanted = txtKlucz->text().toUpper();
    const int count = tvwKategorie->nodeCount();
    // Past the last node the search begins again at 2, the first category after Root. With matches
    // at 4 and 9 of 9 nodes, the press after 9 finds position 10, wraps and selects 4 at once.
    if (Flags.SearchNextIndex > count)
        Flags.SearchNextIndex = 2;
    for (int i = int(Flags.SearchNextIndex); i <= count; ++i) {
        if (searchMatches(i, wanted)) {
            selectSearchHit(i);
            Flags.SearchNextIndex = i + 1;
            return;
        }
        // A pass without a match starts the next press over at the first category.
        Flags.SearchNextIndex = 2;
    }
}

void frmKategorieOszczednosci::cmdRozwin_Click()
{
    // Clearing a filled box starts a search for the empty text, which selects the first category.
    // It therefore comes before Root is selected below.
    txtKlucz->clear();
    tvwKategorie->setFocus();
    LockRedraw(tvwKategorie);
    tvwKategorie->expandAll();
    UnlockRedraw(tvwKategorie);
    QTreeWidgetItem* root = tvwKategorie->node(1);
    tvwKategorie->selectNode(root);
    tvwKategorie->scrollToItem(root);
    Info_Oszczednosc();
}

void frmKategorieOszczednosci::cmdZwin_Click()
{
    // As in cmdRozwin_Click, clearing a filled box moves the selection to the first category, so
    // this must happen before the selected node is read below.
    txtKlucz->clear();
    tvwKategorie->setFocus();
    LockRedraw(tvwKategorie);
    // Starting at 2 leaves Root as it is, so the top-level categories stay in view while Root is
    // open.
    for (int i = 2; i <= tvwKategorie->nodeCount(); ++i)
        tvwKategorie->node(i)->setExpanded(false);
    UnlockRedraw(tvwKategorie);
    // A node hidden inside a collapsed branch hands the selection to the branch's top.
    QTreeWidgetItem* shown = tvwKategorie->selectedNode();
    // The climb goes on to the top instead of stopping at the first collapsed parent, because that
    // parent may itself be hidden. With "aba" selected under "ab" under "a", all collapsed, the
    // selection ends on "a".
    for (QTreeWidgetItem* above = shown ? shown->parent() : nullptr; above; above = above->parent()) {
        if (!above->isExpanded())
            shown = above;
    }
    tvwKategorie->selectNode(shown);
    Info_Oszczednosc();
}

// ---- Print, help, close -------------------------------------------------------------------------

void frmKategorieOszczednosci::cmdDrukuj_Click()
{
    // Refilled just before the modal report opens, so the hand-over holds the selection and
    // figures of this moment.
    fillSnapshot();
    ShowModal(FormNames::frmRaportOszczednosciKategorie);
}

void frmKategorieOszczednosci::cmdPomoc_Click() { SendHelpKey(this); }

// Closing takes nothing back: percents go to the database as soon as they are applied.
void frmKategorieOszczednosci::cmdAnuluj_Click() { reject(); }

}  // namespace brivna
