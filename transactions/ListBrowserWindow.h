#pragma once
// What the transaction browser and the transfer browser share: the list over
// the opener's filter and the user's period, the period and range buttons,
// the status bar, the sort by a text column, edit and delete of the selected
// row (double click, the Delete key, the pop-up menu), the report of what is
// listed and the close button that refreshes the main window: the lists the
// browser shows and the balances and month totals its rows feed.
//
// The list is loaded on the window's first activation and again each time a
// window opened from it (editor, report) returns, with the row of the last
// edit selected again by position. The sort the user chose stays over reloads.

#include "core/data/Database.h"
#include "core/state/SharedState.h"
#include "core/ui/FormWindow.h"
#include "transactions/TransactionQueries.h"

#include <array>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QStatusBar;
class QTreeView;

namespace brivna {

class ListRowsModel;

class ListBrowserWindow : public FormWindow {
    Q_OBJECT
public:
    ~ListBrowserWindow() override;

    QTreeView* lvwTransakcje = nullptr;
    std::array<QPushButton*, 7> cmdFiltr{};  // by period kind: all, day, week, month, quarter, year, range
    QPushButton* cmdZakres = nullptr;
    QPushButton* cmdRaport = nullptr;
    QPushButton* cmdAnuluj = nullptr;
    QStatusBar* sbrStatus = nullptr;
    QMenu* mnuNiewidTransakcje = nullptr;
    std::array<QAction*, 2> mnuNiewidTransakcjeOpcje{};  // edit, delete

    // Paints the window; loads the list when it is shown first or a window
    // opened from it has returned.
    void Form_Activate() override;
    void cmdFiltr_Click(PeriodKinds kind);
    void cmdZakres_Click();
    void cmdRaport_Click();
    void cmdAnuluj_Click();
    // Column numbers count from 0.
    void lvwTransakcje_ColumnClick(int column);
    void lvwTransakcje_DblClick();
    // A press of the given button at a place in the list: the row there is
    // selected; the right button opens the pop-up menu.
    void lvwTransakcje_MouseDown(Qt::MouseButton button, const QPoint& position);
    // Reloads the list (and the totals) for the shared period.
    void OdswiezMain();
    void ShowStatusBar();
    void EditSelected();
    void DeleteSelected();

    QLabel* StatusPanel(int index) const { return statusPanels_[std::size_t(index)]; }

protected:
    // The window's keys beyond its captions: the planned list's title, the
    // deletion question and its title, the text before the period in the
    // status bar, the message of a list that could not be read and the mark
    // of a list that shows fewer rows than it holds.
    struct Keys {
        int plannedTitle, deleteQuestion, deleteTitle, statusPeriod, loadFailed, incomplete;
    };
    ListBrowserWindow(const QString& formName, ListRowsModel* model, Keys keys, std::vector<double> columnShares,
                      int minimumHeight, qint64& rowPosition, QWidget* parent);

    // The table pair the list shows: the done one for ListSources::Done, else the planned one.
    static Ledger ListedLedger();
    // Reads the opener's filter in the listed ledger and the shared period into
    // the model, its first page at once and the rest as the list asks (false,
    // with an empty model, when it failed or there is no data file).
    virtual bool LoadRows(Ledger ledger, const PeriodFilterRecord& period) = 0;
    // Hands the filter of the last load to the list report, newest first as listed.
    virtual void HandListToReport() const = 0;
    virtual void ShowTotals() {}
    // Hands the stored row at a view position to the editor.
    virtual void EditRow(int viewRow) = 0;
    virtual RowDelete DeleteStored(qint64 id) = 0;
    virtual QString ReportForm() const = 0;
    // The opener's description of the listed rows (the status bar's second panel).
    virtual QString FilterCaption() const = 0;
    virtual void RefreshMainWindow() = 0;
    virtual void Form_Resize();

    QString Text(int number) const;
    // The selected row's view position, or -1.
    int SelectedRow() const;
    // Shows a window over this one; the list is reloaded when it returns.
    void ShowChild(const QString& formName);
    int ColumnWidth(int column) const;

    void resizeEvent(QResizeEvent* event) override;
    // Esc is the close button's key: it refreshes the main window as the
    // button does (the title bar's close box alone refreshes nothing).
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A page of the list that could not be read is told, as a list that
    // could not be read at all is, and the status bar marks the list incomplete.
    void SayPartNotRead();
    void ShowIncomplete();

    ListRowsModel* model_;
    Keys keys_;
    std::vector<double> columnShares_;
    qint64& rowPosition_;
    std::array<QLabel*, 2> statusPanels_{};
    QLabel* incompletePanel_ = nullptr;
    bool reloadOnActivate_ = true;
};

}  // namespace brivna
