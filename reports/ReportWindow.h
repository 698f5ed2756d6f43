#pragma once
// The one skeleton of every report window: a rich-text box that receives the
// report, a wait frame with a progress bar and an Abort button, and the Save,
// Print, Close and Help buttons.
//
// The report is built once, on the window's first show, through a queued call
// (activation only repaints colours). The build yields to the event loop at
// each record whose turn has come by time, so Abort, repainting and the other
// buttons keep working however slow a record is; Save and Print during a
// build take the text written so far. Printing shows its pages in the wait
// frame and stops at Abort, which the user is told. A report stopped by
// Abort says so in its own text, as a report that met a damaged data file
// does. Closing the window while it builds or prints acts as Abort, and the
// window closes once the loop has returned: it is never destroyed under its
// own loop.
//
// What differs between the windows is a parameter of this skeleton (which
// buttons texts 4 to 6 caption, the design layout, the line width set at
// loading); each window adds its build: header (Naglowek), rows and footer.

#include "core/state/SharedState.h"
#include "core/ui/FormWindow.h"
#include "reports/ReportView.h"
#include "reports/drukowanie.h"

#include <QElapsedTimer>

#include <array>
#include <initializer_list>

class QFrame;
class QLabel;
class QPrinter;
class QProgressBar;
class QPushButton;

namespace brivna {

struct ReportWindowParameters {
    enum Button { Print, Close, Save };
    const char* designTitle;
    // The buttons captioned by texts 4, 5 and 6 of the window, in that order.
    std::array<Button, 3> buttonKeys = {Print, Close, Save};
    // ReportState.LineWidth as loading sets it; 0 leaves it alone.
    int lineWidthAtLoad = 0;
    // Design places that differ by a few twips between the windows.
    int boxLeft = 45;
    int helpLeft = 90;
    int waitLeft = 975;
};

class ReportWindow : public FormWindow {
    Q_OBJECT
public:
    ReportWindow(const QString& formName, const ReportWindowParameters& parameters, QWidget* parent = nullptr);
    ~ReportWindow() override;

    ReportView* rtbRaport = nullptr;
    QFrame* fraCzekac = nullptr;
    QLabel* lblCzekac = nullptr;
    QProgressBar* pbrPasek = nullptr;
    QPushButton* cmdPrzerwij = nullptr;
    QPushButton* cmdZapisz = nullptr;
    QPushButton* cmdDrukuj = nullptr;
    QPushButton* cmdAnuluj = nullptr;
    QPushButton* cmdPomoc = nullptr;

    bool FirstActivation = true;
    bool AbortRequested = false;

    // Appends the window's header block (title, column captions, rule).
    virtual void Naglowek() = 0;

    void Form_Load();
    void Form_Resize();
    // Builds the report once behind the wait frame, then shows it. Queued by
    // the first show; later calls do nothing.
    void BuildOnFirstShow();
    bool IsBuilding() const { return building_; }
    bool IsPrinting() const { return printing_; }

    // How long a build runs between two turns of the event loop: short enough
    // that Abort and repainting answer at once, long enough that a list of
    // many thousand records is not slowed down by the turns themselves.
    static constexpr qint64 YieldEveryMs = 15;

    void cmdZapisz_Click();
    void cmdDrukuj_Click();
    void cmdAnuluj_Click();
    void cmdPomoc_Click();
    void cmdPrzerwij_Click();

    // The default name offered by Save: text 7 and today's date.
    QString DefaultFileName() const;
    // The folder Save opens in: the one the last report was saved to while it
    // is there, else the user's documents folder while it is there, else the
    // home folder.
    static QString ReportFolder();
    // The setting that keeps the folder of the last report saved.
    static constexpr const char* ReportFolderSetting = "Reports/Folder";

    void done(int result) override;

protected:
    // The window's own build: header, rows and footer, written with box().
    virtual void BuildReport() = 0;
    ReportBox& box() { return box_; }
    QString key(int number) const;
    // The period as the build found it: rows and detail lists read this one.
    const PeriodFilterRecord& period() const { return period_; }
    // The period's caption in bold, 45 wide, then line breaks.
    void WriteTitle(int lineBreaks);
    // Left-aligned caption cells of the window's texts from firstKey on.
    void WriteCaptions(int firstKey, std::initializer_list<int> widths);

    // Where the bar's range ends: one step past the last record, so that the
    // bar is never full while the report is written, or at the last record.
    enum class BarEnd { PastLastRecord, AtLastRecord };
    // Progress of a rows routine: the bar's range for a number of records.
    void StartProgress(qsizetype records, BarEnd end = BarEnd::PastLastRecord);
    // Before record number (from 1): moves the bar, lets the event loop run
    // when the first record comes or the last turn is YieldEveryMs past, and
    // tells whether to go on (false once Abort was pressed).
    bool NextRecord(qsizetype number);
    // Lets the event loop run once, whatever the time, and tells whether to
    // go on, as NextRecord does.
    bool TakeTurn();
    // Moves the bar to record number (from 1) without a turn of the event loop.
    void MoveProgress(qsizetype number);
    // Says, once per build each, that the report is incomplete when a read of
    // the build met a damaged data file (or the caller's own read failed),
    // and when Abort stopped the build before its end. Written where the
    // report's totals follow; a build stopped after that place gets it above
    // its footer.
    void WriteIncompleteNotice(bool readFailed = false);
    // The notice where it was not yet written, then the dated footer.
    void FinishReport();

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Asks whether an existing file of that name is to be replaced; true for Yes.
    bool AskReplace(const QString& fileName);
    // Lets the event loop run once, the lines written so far shown.
    void Yield();
    // Whether the build goes on; a build that stops here is marked as stopped
    // before its end, since its caller leaves out what follows.
    bool GoOn();
    // Before each printed page: the page in the wait frame, a turn of the
    // event loop; false once Abort was pressed (never for the first page).
    bool NextPage(int page, qsizetype linesDone);
    // Says after how many pages printing stopped, and for a file that it
    // holds only those.
    void SayPrintingStopped(const QPrinter& printer, int pagesPrinted);
    // Closes a window whose close waited for its build or printing to return.
    void CloseWhenIdle();

    ReportWindowParameters parameters_;
    ReportText text_;
    ReportBox box_;
    PeriodFilterRecord period_;
    bool buildQueued_ = false;
    bool building_ = false;
    bool printing_ = false;
    bool stopPrinting_ = false;
    int damageAtStart_ = 0;
    bool damageSaid_ = false;
    bool stoppedEarly_ = false;
    bool stopSaid_ = false;
    bool closeRequested_ = false;
    int closeResult_ = 0;
    QElapsedTimer sinceYield_;
};

}  // namespace brivna
