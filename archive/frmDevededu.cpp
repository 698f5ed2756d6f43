/*
 * Builds the window at positions given in twips, fills it with one edition's texts and passes each
 * button's click to the command object, which works on the window's own thread. That object
 * reports back through three callbacks set at the end of the constructor: work starting or ending,
 * a new step, and progress within a step. The last two run the event loop so that the window stays
 * painted, and a working flag refuses closing meanwhile.
 */
#include "archive/frmDevededu.h"

#include "core/data/Environment.h"
#include "core/platform/CompanionWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace brivna {

// The members are initialised in the order the header declares them, and each needs those before
// it: ownConversation_ takes its caption from texts_, conversation_ falls back on
// ownConversation_, and commands_ is given what conversation_ points at. The assignment inside the
// argument also sets the edition language in the shared Env. A conversation passed in stays the
// caller's; only its pointer is kept.
frmDevededu::frmDevededu(Conversation* conversation, QWidget* parent) :
    QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
    texts_(DevededuTextsFor(Env.EditionLanguage = 2)),
    ownConversation_(conversation ? nullptr : std::make_unique<MessageBoxConversation>(this, texts_.caption)),
    conversation_(conversation ? conversation : ownConversation_.get()), commands_(*conversation_, texts_)
{
    SettleCompanionWindow(this, QStringLiteral("frmDevededu"), 7815, 5010);

    Label2 = PlacedLabel(this, QStringLiteral("Label2"), TwipsRect(0, 0, 1575, 5010));
    PaintAsSideBand(Label2, false);
    Picture1 = PlacedLogo(this, QStringLiteral("Picture1"), TwipsRect(255, 270, 960, 975));
    Label3[0] = PlacedLabel(this, QStringLiteral("Label3_0"), TwipsRect(75, 2685, 1350, 1425));
    Label3[0]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    PaintAsSideBand(Label3[0], true);
    Line1 = PlacedLine(this, QStringLiteral("Line1"), 45, 1395, 4200, 2);
    QPalette linePalette = Line1->palette();
    // Setting the colour without naming a group sets it for all of them, so the line looks the
    // same when the window is inactive.
    linePalette.setColor(QPalette::WindowText, palette().color(QPalette::Active, QPalette::HighlightedText));
    Line1->setPalette(linePalette);
    Label3[1] = PlacedLabel(this, QStringLiteral("Label3_1"), TwipsRect(90, 4335, 1260, 255));
    Label3[1]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    PaintAsSideBand(Label3[1], true);

    const std::array<int, 4> tops{180, 1020, 1860, 3060};
    for (int i = 0; i < 4; ++i)
        Label4[i] =
            PlacedLabel(this, QStringLiteral("Label4_%1").arg(i), TwipsRect(1980, tops[i], 3780, i == 2 ? 1020 : 660));
    // Entry 0 is the lowest line; the others lie at the bottoms of the first three descriptions:
    // 180 + 660 = 840, 1020 + 660 = 1680 and, for the taller third one, 1860 + 1020 = 2880. A
    // moved description needs its line moved too.
    const std::array<int, 4> lineHeights{3960, 840, 1680, 2880};
    for (int i = 0; i < 4; ++i)
        Line2[i] = PlacedLine(this, QStringLiteral("Line2_%1").arg(i), 1680, 7680, lineHeights[i], 1);

    auto button = [this](const QString& name, int top, void (frmDevededu::*handler)()) {
        QPushButton* b = PlacedButton(this, name, TwipsRect(6225, top, 1470, 570));
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    cmdArchiwuj = button(QStringLiteral("cmdArchiwuj"), 180, &frmDevededu::cmdArchiwuj_Click);
    cmdOdtworz = button(QStringLiteral("cmdOdtworz"), 1020, &frmDevededu::cmdOdtworz_Click);
    cmdKompaktuj = button(QStringLiteral("cmdKompaktuj"), 1860, &frmDevededu::cmdKompaktuj_Click);
    cmdNaprawBazeDanych = button(QStringLiteral("cmdNaprawBazeDanych"), 3060, &frmDevededu::cmdNaprawBazeDanych_Click);
    cmdZamknij = button(QStringLiteral("cmdZamknij"), 4215, &frmDevededu::cmdZamknij_Click);

    // From the descriptions' left edge to the Close button, two lines high:
    // the wait text with the step's name takes two lines.
    lblCzekac = PlacedLabel(this, QStringLiteral("lblCzekac"), TwipsRect(1980, 4335, 4125, 630));
    QFont waitFont = lblCzekac->font();
    waitFont.setPointSizeF(9.75);
    waitFont.setBold(true);
    lblCzekac->setFont(waitFont);
    lblCzekac->hide();
    // Between the last separator and the wait label; a bar without an end
    // (the work's length is not known), moved by the work's ticks.
    prgPraca = new QProgressBar(this);
    prgPraca->setObjectName(QStringLiteral("prgPraca"));
    prgPraca->setGeometry(TwipsRect(1980, 4035, 3780, 240));
    prgPraca->setRange(0, 0);
    prgPraca->setTextVisible(false);
    prgPraca->hide();

    // The texts of the edition language; the tool tips stay as they are in both.
    setWindowTitle(texts_.caption);
    Label3[1]->setText(texts_.caption);
    Label3[0]->setText(texts_.product);
    SetButtonCaption(cmdArchiwuj, texts_.archiveButton);
    SetButtonCaption(cmdOdtworz, texts_.restoreButton);
    SetButtonCaption(cmdKompaktuj, texts_.compactButton);
    SetButtonCaption(cmdNaprawBazeDanych, texts_.repairButton);
    SetButtonCaption(cmdZamknij, texts_.closeButton);
    Label4[0]->setText(texts_.archiveDescription);
    Label4[1]->setText(texts_.restoreDescription);
    Label4[2]->setText(texts_.compactDescription);
    Label4[3]->setText(texts_.repairDescription);
    lblCzekac->setText(texts_.pleaseWait);
    cmdArchiwuj->setToolTip(texts_.archiveTip);
    cmdOdtworz->setToolTip(texts_.restoreTip);
    cmdKompaktuj->setToolTip(texts_.compactTip);
    cmdNaprawBazeDanych->setToolTip(texts_.repairTip);

    // Set last, as the handlers touch widgets that must exist by then. They hold a bare `this`,
    // which is sound because commands_ is a member of the window.
    commands_.onWorking = [this](bool on) { showWaiting(on); };
    commands_.onStep = [this](const QString& step) { showStep(step); };
    commands_.onProgress = [this] { keepPainted(); };
}

// Members go in reverse order, so commands_ is destroyed before the conversation made for it. The
// widgets are children of the window and go with its base class.
frmDevededu::~frmDevededu() = default;

bool frmDevededu::Form_Load() { return commands_.CheckDataFileFree(); }

void frmDevededu::cmdArchiwuj_Click() { commands_.Archive(); }

void frmDevededu::cmdOdtworz_Click() { commands_.Restore(); }

void frmDevededu::cmdKompaktuj_Click() { commands_.Compact(); }

void frmDevededu::cmdNaprawBazeDanych_Click() { commands_.Repair(); }

void frmDevededu::cmdZamknij_Click() { close(); }

void frmDevededu::showWaiting(bool on)
{
    // The commands run on this thread, and events are taken in during their
    // work: the buttons are off meanwhile, so no command starts inside another.
    working_ = on;
    for (QPushButton* button : {cmdArchiwuj, cmdOdtworz, cmdKompaktuj, cmdNaprawBazeDanych, cmdZamknij})
        button->setEnabled(!on);
    // Drops the step name that showStep added during the previous command.
    lblCzekac->setText(texts_.pleaseWait);
    lblCzekac->setVisible(on);
    prgPraca->setVisible(on);
    if (on) {
        // Paints at once, without waiting for the event loop, which the work is about to hold up.
        repaint();
        sinceEvents_.start();
    }
}

// Runs the events whatever the time since the last run, so the new name shows even if the step
// never ticks.
void frmDevededu::showStep(const QString& step)
{
    lblCzekac->setText(texts_.pleaseWait + u' ' + step);
    sinceEvents_.start();
    QCoreApplication::processEvents();
}

void frmDevededu::keepPainted()
{
    // Often enough for the bar to move smoothly, seldom enough to cost the work nothing.
    constexpr qint64 EventsEveryMs = 40;
    // A timer never started has no meaningful elapsed time, hence the isValid test. Ticks 10 and
    // 30 ms after the last start return here; one at 45 ms goes on.
    if (sinceEvents_.isValid() && sinceEvents_.elapsed() < EventsEveryMs)
        return;
    sinceEvents_.start();
    QCoreApplication::processEvents();
}

void frmDevededu::closeEvent(QCloseEvent* event)
{
    if (working_)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

// Escape comes here without a close event, so the flag is tested here as well as in closeEvent.
void frmDevededu::reject()
{
    if (!working_)
        QDialog::reject();
}

}  // namespace brivna
