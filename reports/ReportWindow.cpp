#include "reports/ReportWindow.h"

#include "core/data/Environment.h"
#include "core/data/Formats.h"
#include "core/data/Texts.h"
#include "core/data/Today.h"
#include "core/state/SharedState.h"
#include "core/ui/Forms.h"
#include "core/ui/HelpKey.h"
#include "core/ui/MessageBox.h"
#include "core/ui/Twips.h"
#include "reports/ReportFiles.h"
#include "reports/RichTextMargins.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHideEvent>
#include <QLabel>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>

#include <climits>

namespace brivna {

namespace {

// The client area as designed, and the places of the bottom row measured from
// its right and bottom edges.
constexpr int DesignWidth = 12000;
constexpr int DesignHeight = 7065;
constexpr int MinimumWidth = 5915;  // an outer window of 6000 x 2000 twips
constexpr int MinimumHeight = 1625;
constexpr int ButtonWidth = 1495;
constexpr int ButtonHeight = 495;

QPushButton* makeButton(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    button->setAutoDefault(false);
    return button;
}

}  // namespace

ReportWindow::ReportWindow(const QString& formName, const ReportWindowParameters& parameters, QWidget* parent) :
    FormWindow(formName, parent), parameters_(parameters), box_(text_)
{
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setWindowTitle(QString::fromUtf8(parameters.designTitle));
    resize(Pixels(DesignWidth), Pixels(DesignHeight));
    setMinimumSize(Pixels(MinimumWidth), Pixels(MinimumHeight));

    rtbRaport = new ReportView(this);
    rtbRaport->setObjectName(QStringLiteral("rtbRaport"));
    rtbRaport->setGeometry(TwipsRect(parameters.boxLeft, 90, 11895, 6135));
    rtbRaport->setReport(&text_);

    cmdPomoc = makeButton(this, "cmdPomoc", TwipsRect(parameters.helpLeft, 6345, 615, 615));
    // A square button showing a large question mark.
    cmdPomoc->setText(QStringLiteral("?"));
    QFont helpFont = cmdPomoc->font();
    helpFont.setBold(true);
    helpFont.setPointSizeF(helpFont.pointSizeF() * 1.6);
    cmdPomoc->setFont(helpFont);
    cmdZapisz = makeButton(this, "cmdZapisz", TwipsRect(6955, 6480, ButtonWidth, ButtonHeight));
    cmdZapisz->setText(QStringLiteral("Zapi&sz"));
    cmdDrukuj = makeButton(this, "cmdDrukuj", TwipsRect(8635, 6480, ButtonWidth, ButtonHeight));
    cmdDrukuj->setText(QStringLiteral("Drukuj"));
    cmdAnuluj = makeButton(this, "cmdAnuluj", TwipsRect(10315, 6480, ButtonWidth, ButtonHeight));
    cmdAnuluj->setText(QStringLiteral("Zamknij"));

    fraCzekac = new QFrame(this);
    fraCzekac->setObjectName(QStringLiteral("fraCzekac"));
    fraCzekac->setGeometry(TwipsRect(parameters.waitLeft, 6435, 11055, 615));
    lblCzekac = new QLabel(fraCzekac);
    lblCzekac->setObjectName(QStringLiteral("lblCzekac"));
    lblCzekac->setGeometry(TwipsRect(0, 0, 3375, 255));
    lblCzekac->setText(QStringLiteral("Trwa liczenie ..."));
    pbrPasek = new QProgressBar(fraCzekac);
    pbrPasek->setObjectName(QStringLiteral("pbrPasek"));
    pbrPasek->setGeometry(TwipsRect(0, 240, 9255, 255));
    pbrPasek->setTextVisible(false);
    pbrPasek->setRange(0, 1);
    pbrPasek->setValue(0);
    cmdPrzerwij = makeButton(fraCzekac, "cmdPrzerwij", TwipsRect(9405, 75, ButtonWidth, ButtonHeight));
    cmdPrzerwij->setText(QStringLiteral("Przerwij"));
    fraCzekac->hide();

    connect(cmdZapisz, &QPushButton::clicked, this, &ReportWindow::cmdZapisz_Click);
    connect(cmdDrukuj, &QPushButton::clicked, this, &ReportWindow::cmdDrukuj_Click);
    connect(cmdAnuluj, &QPushButton::clicked, this, &ReportWindow::cmdAnuluj_Click);
    connect(cmdPomoc, &QPushButton::clicked, this, &ReportWindow::cmdPomoc_Click);
    connect(cmdPrzerwij, &QPushButton::clicked, this, &ReportWindow::cmdPrzerwij_Click);

    Form_Load();
}

ReportWindow::~ReportWindow() = default;

QString ReportWindow::key(int number) const { return objectName() + QString::number(number); }

void ReportWindow::WriteTitle(int lineBreaks)
{
    WriteCell(box_, period_.Text, 45, StyleBold);
    WriteNewLines(box_, lineBreaks);
}

void ReportWindow::WriteCaptions(int firstKey, std::initializer_list<int> widths)
{
    int number = firstKey;
    for (const int width : widths)
        WriteCell(box_, GetText(key(number++)), width);
}

void ReportWindow::Form_Load()
{
    setWindowTitle(GetText(key(1), windowTitle()));
    cmdPrzerwij->setText(GetText(key(2), cmdPrzerwij->text()));
    lblCzekac->setText(GetText(key(3), lblCzekac->text()));
    for (int i = 0; i < 3; ++i) {
        QPushButton* button = parameters_.buttonKeys[i] == ReportWindowParameters::Print   ? cmdDrukuj
                              : parameters_.buttonKeys[i] == ReportWindowParameters::Close ? cmdAnuluj
                                                                                           : cmdZapisz;
        button->setText(GetText(key(4 + i), button->text()));
    }
    cmdPomoc->setToolTip(GetText(QStringLiteral("drukowanie7"), QStringLiteral("Pomoc")));
    if (parameters_.lineWidthAtLoad > 0)
        HandOver.Report.ReportState.LineWidth = parameters_.lineWidthAtLoad;
    FirstActivation = true;
    AbortRequested = false;
}

// The box and the bottom row follow the window's size; the Help button stays
// at the left, the other three keep their distance from the right edge.
void ReportWindow::Form_Resize()
{
    if (isMinimized())
        return;
    const int w = Twips(width());
    const int h = Twips(height());
    rtbRaport->setGeometry(TwipsRect(parameters_.boxLeft, 90, w - 105, h - 930));
    const int buttonTop = h - 585 - Env.LayoutOffsetHeight;
    cmdAnuluj->move(Pixels(w - 1685), Pixels(buttonTop));
    cmdDrukuj->move(Pixels(w - 3365), Pixels(buttonTop));
    cmdZapisz->move(Pixels(w - 5045), Pixels(buttonTop));
    cmdPomoc->move(Pixels(parameters_.helpLeft), Pixels(h - 720));
    // The wait frame covers the three buttons at any width: it reaches the
    // right edge, its bar takes what the Abort button leaves.
    const int waitWidth = w - parameters_.waitLeft;
    fraCzekac->setGeometry(TwipsRect(parameters_.waitLeft, h - 630, waitWidth, 615));
    pbrPasek->resize(Pixels(waitWidth - 1800), pbrPasek->height());
    cmdPrzerwij->move(Pixels(waitWidth - 1650), cmdPrzerwij->y());
}

void ReportWindow::resizeEvent(QResizeEvent* event)
{
    FormWindow::resizeEvent(event);
    Form_Resize();
}

void ReportWindow::showEvent(QShowEvent* event)
{
    FormWindow::showEvent(event);
    if (FirstActivation && !buildQueued_) {
        buildQueued_ = true;
        QMetaObject::invokeMethod(this, &ReportWindow::BuildOnFirstShow, Qt::QueuedConnection);
    }
}

// A window hidden under its build or printing (unloaded by its owner) stops
// them; one the user minimises (hidden by the window system) goes on.
void ReportWindow::hideEvent(QHideEvent* event)
{
    if (!event->spontaneous()) {
        if (building_)
            AbortRequested = true;
        if (printing_)
            stopPrinting_ = true;
    }
    FormWindow::hideEvent(event);
}

void ReportWindow::BuildOnFirstShow()
{
    if (!FirstActivation || building_)
        return;
    building_ = true;
    rtbRaport->viewport()->setCursor(Qt::WaitCursor);
    fraCzekac->show();
    fraCzekac->raise();
    repaint();
    sinceYield_.start();
    period_ = HandOver.Period.PeriodFilter;
    const Database* db = SharedDatabase();
    damageAtStart_ = db ? db->damageMet() : 0;
    damageSaid_ = stoppedEarly_ = stopSaid_ = false;
    BuildReport();
    rtbRaport->reportGrew();
    fraCzekac->hide();
    rtbRaport->viewport()->setCursor(Qt::IBeamCursor);
    FirstActivation = false;
    building_ = false;
    CloseWhenIdle();
}

void ReportWindow::done(int result)
{
    if (building_ || printing_) {
        // Closing under the build or printing: stop it, and close once it has returned.
        if (building_)
            AbortRequested = true;
        if (printing_)
            stopPrinting_ = true;
        closeRequested_ = true;
        closeResult_ = result;
        return;
    }
    FormWindow::done(result);
}

void ReportWindow::CloseWhenIdle()
{
    if (closeRequested_ && !building_ && !printing_)
        FormWindow::done(closeResult_);
}

void ReportWindow::StartProgress(qsizetype records, BarEnd end)
{
    pbrPasek->reset();
    const qsizetype past = end == BarEnd::PastLastRecord ? 1 : 0;
    if (records > 0)
        pbrPasek->setRange(0, int(std::min<qsizetype>(records + past, INT_MAX)));
}

bool ReportWindow::NextRecord(qsizetype number)
{
    // The bar moves in at most a hundred steps: a longer list skips the
    // other values, as each step repaints the bar at once.
    const qsizetype maximum = std::max(pbrPasek->maximum(), 1);
    if (number * 100 / maximum != (number - 1) * 100 / maximum)
        pbrPasek->setValue(int(std::min<qsizetype>(number, maximum)));
    // The clock is read at each record (a few nanoseconds): a slow record
    // gets its turn as soon as the time has come, a fast list a turn now and
    // then.
    if (number == 1 || sinceYield_.elapsed() >= YieldEveryMs)
        Yield();
    return GoOn();
}

bool ReportWindow::TakeTurn()
{
    Yield();
    return GoOn();
}

void ReportWindow::MoveProgress(qsizetype number)
{
    pbrPasek->setValue(int(std::min<qsizetype>(number, pbrPasek->maximum())));
}

bool ReportWindow::GoOn()
{
    if (AbortRequested)
        stoppedEarly_ = true;
    return !AbortRequested;
}

void ReportWindow::Yield()
{
    // The lines written so far show while the rest is being written.
    rtbRaport->reportGrew(false);
    QApplication::processEvents();
    sinceYield_.restart();
}

void ReportWindow::WriteIncompleteNotice(bool readFailed)
{
    const auto writeNotice = [this](const QString& text) {
        WriteCell(box_, text, 0);
        WriteNewLines(box_, 1);
    };
    const Database* db = SharedDatabase();
    if (!damageSaid_ && (readFailed || (db && db->damageMet() != damageAtStart_))) {
        damageSaid_ = true;
        writeNotice(GetText(QStringLiteral("drukowanie11"),
                            QStringLiteral("Raport jest niepełny: części pliku danych nie udało się odczytać.")));
    }
    if (!stopSaid_ && stoppedEarly_) {
        stopSaid_ = true;
        writeNotice(GetText(QStringLiteral("drukowanie13"),
                            QStringLiteral("Raport jest niepełny: przerwano go przed końcem.")));
    }
}

void ReportWindow::FinishReport()
{
    WriteIncompleteNotice();
    WriteFooter(box_);
}

// Never the folder the program happens to run in.
QString ReportWindow::ReportFolder()
{
    const QString last = QSettings().value(ReportFolderSetting).toString();
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

bool ReportWindow::AskReplace(const QString& fileName)
{
    const QString question =
        GetText(QStringLiteral("drukowanie8"), QStringLiteral("Plik %1 już istnieje.\nCzy chcesz go zastąpić?"))
            .arg(QDir::toNativeSeparators(fileName));
    return MyMsgBox(question, 2, windowTitle(), 1) == 2;
}

QString ReportWindow::DefaultFileName() const
{
    return GetText(key(7)) + FormatDateWithPattern(Today(), Env.pubFormatDaty_dd_mmm_yy);
}

void ReportWindow::cmdZapisz_Click()
{
    const QString rtfFilter =
        GetText(QStringLiteral("drukowanie3"), QStringLiteral("Tekst sformatowany RTF dla Worda (*.rtf)"));
    const QString filter = rtfFilter + QStringLiteral(";;")
                           + GetText(QStringLiteral("drukowanie4"), QStringLiteral("Plik tekstowy (*.txt)"));
    QString suggested = QDir(ReportFolder()).filePath(DefaultFileName());
    QString fileName;
    for (;;) {
        QString chosenFilter;
        const QString chosen =
            AskSaveFileName(this, QString(cmdZapisz->text()).remove(u'&'), suggested, filter, &chosenFilter);
        if (chosen.isEmpty())
            return;
        fileName = ReportFileName(chosen, chosenFilter == rtfFilter);
        // The dialog asked before replacing the name as typed; the name with
        // the extension added is asked about here, and No goes back to the
        // dialog, as the dialog's own No does.
        if (fileName == chosen || !QFileInfo::exists(fileName) || AskReplace(fileName))
            break;
        suggested = fileName;
    }
    QString error;
    if (SaveReport(text_, fileName, &error)) {
        QSettings().setValue(ReportFolderSetting, QFileInfo(fileName).absolutePath());
    } else {
        MyMsgBox(GetText(QStringLiteral("drukowanie5"),
                         QStringLiteral("Nie udało się zapisać raportu w pliku %1 (%2). Wcześniejszy plik o tej nazwie "
                                        "pozostał bez zmian."))
                     .arg(QDir::toNativeSeparators(fileName), error),
                 1, windowTitle(), 2);
    }
}

void ReportWindow::cmdDrukuj_Click()
{
    if (printing_)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrintRange(rtbRaport->hasSelection() ? QPrinter::Selection : QPrinter::AllPages);
    if (!AskPrinter(printer, this, true))
        return;
    const bool selection = printer.printRange() == QPrinter::Selection;
    const ReportPosition from = selection ? rtbRaport->selectionStart() : ReportPosition{};
    const ReportPosition to = selection ? rtbRaport->selectionEnd() : text_.end();

    // The pages go by in the wait frame, which a build may be showing already.
    const QString waitText = lblCzekac->text();
    const int barMaximum = pbrPasek->maximum();
    const int barValue = pbrPasek->value();
    const bool frameShown = fraCzekac->isVisible();
    // The bar counts the lines, a page's first line from 1, as a build counts its records.
    pbrPasek->setValue(0);
    pbrPasek->setRange(0, int(std::min<qsizetype>(to.line - from.line + 2, INT_MAX)));
    fraCzekac->show();
    fraCzekac->raise();
    printing_ = true;
    stopPrinting_ = false;
    int stoppedAt = 0;
    QString error;
    const PrintOutcome outcome = PrintRichText(
        text_, from, to, printer, {},
        [&](int page, qsizetype linesDone) {
        if (NextPage(page, linesDone))
            return true;
        stoppedAt = page;
        return false;
        },
        &error);
    printing_ = false;
    lblCzekac->setText(waitText);
    pbrPasek->setRange(0, barMaximum);
    pbrPasek->setValue(barValue);
    fraCzekac->setVisible(frameShown);
    if (outcome == PrintOutcome::Failed) {
        // A file says which, and why: the file system's reason.
        const QString file = printer.outputFileName();
        MyMsgBox(file.isEmpty()
                     ? GetText(QStringLiteral("drukowanie6"), QStringLiteral("Nie udało się wydrukować raportu."))
                     : GetText(QStringLiteral("drukowanie16"),
                               QStringLiteral("Nie udało się wydrukować raportu do pliku %1 (%2). Wcześniejszy plik o "
                                              "tej nazwie pozostał bez zmian."))
                           .arg(QDir::toNativeSeparators(file), error),
                 1, windowTitle(), 2);
    }
    if (outcome == PrintOutcome::Stopped)
        SayPrintingStopped(printer, stoppedAt - 1);
    CloseWhenIdle();
}

// A stopped job holds the pages printed before the stop: a file of them is
// a whole document that looks like the whole report, so the user is told.
void ReportWindow::SayPrintingStopped(const QPrinter& printer, int pagesPrinted)
{
    QString text = GetText(QStringLiteral("drukowanie14"), QStringLiteral("Drukowanie przerwano po stronie %1."))
                       .arg(pagesPrinted);
    if (!printer.outputFileName().isEmpty())
        text += u'\n'
                + GetText(QStringLiteral("drukowanie15"), QStringLiteral("Plik %1 zawiera tylko wydrukowane strony."))
                      .arg(QDir::toNativeSeparators(printer.outputFileName()));
    MyMsgBox(text, 1, windowTitle(), 0);
}

bool ReportWindow::NextPage(int page, qsizetype linesDone)
{
    lblCzekac->setText(GetText(QStringLiteral("drukowanie12"), QStringLiteral("Drukowanie strony %1 ...")).arg(page));
    pbrPasek->setValue(int(std::min<qsizetype>(linesDone + 1, pbrPasek->maximum())));
    QApplication::processEvents();
    // The first page is printed whatever: a job once begun holds a page, and
    // one of the report is better than a blank one.
    return page == 1 || !stopPrinting_;
}

void ReportWindow::cmdAnuluj_Click() { reject(); }

void ReportWindow::cmdPomoc_Click() { SendHelpKey(this); }

// Abort stops the printing when there is one, else the build.
void ReportWindow::cmdPrzerwij_Click()
{
    if (printing_)
        stopPrinting_ = true;
    else
        AbortRequested = true;
}

}  // namespace brivna
