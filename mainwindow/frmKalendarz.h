#pragma once
// The month calendar of planned items: one month as a grid of day cells,
// Monday first, each with the day's count of planned items and its sums of
// planned incomes, expenses and transfers. A right click on a day adds a
// planned item on it or browses its planned items; a double click browses its
// planned incomes and expenses. Its Close button refreshes the main window.

#include "core/state/HandOverCodes.h"
#include "mainwindow/CalendarMonth.h"

#include <QColor>
#include <QDate>
#include <QDialog>

#include <array>
#include <cstdint>
#include <optional>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;

namespace brivna {

class frmKalendarz : public QDialog {
    Q_OBJECT

public:
    explicit frmKalendarz(QWidget* parent = nullptr);

    // Highlights today's cell while the current month is shown, and takes the
    // highlight off the cell that held it otherwise.
    void PrzekolorujBiezacyDzien();

    // Event handlers, public so that tests can drive them as the user would.
    void Form_Load();
    void Form_Activate();
    void Form_Deactivate();
    void cmdAnuluj_Click();
    void cmdNastepnyMiesiac_Click();
    void cmdPoprzedniMiesiac_Click();
    void cmdPomoc_Click();
    void mnuNiewidKalendarzOpcja_Click(int Index);
    void tmrBug_Timer();
    // A mouse button pressed over cell Index (its labels and icons pass their
    // clicks on to the cell), and a double click there.
    void picDzien_MouseDown(int Index, Qt::MouseButton Button);
    void picDzien_DblClick(int Index);

    int shownMonth() const { return ShownMonth; }
    int shownYear() const { return ShownYear; }
    int clickedCell() const { return ClickedCell; }
    // The date of a cell of the shown month (null for a cell outside it).
    QDate DayOfCell(int cell) const;

    // Controls.
    std::array<QFrame*, CalendarCellCount> picDzien{};
    std::array<QLabel*, CalendarCellCount> lblDzien{};
    std::array<QLabel*, CalendarCellCount> lblIleZaplanowanych{};
    std::array<QLabel*, CalendarCellCount> imgPrz{};
    std::array<QLabel*, CalendarCellCount> lblPrzychod{};
    std::array<QLabel*, CalendarCellCount> imgWyd{};
    std::array<QLabel*, CalendarCellCount> lblWydatki{};
    std::array<QLabel*, CalendarCellCount> imgWew{};
    std::array<QLabel*, CalendarCellCount> lblWewnetrzne{};
    std::array<QLabel*, 7> Label2{};
    QLabel* lblWybranyMiesiac = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* cmdPoprzedniMiesiac = nullptr;
    QPushButton* cmdNastepnyMiesiac = nullptr;
    QPushButton* cmdAnuluj = nullptr;
    QPushButton* cmdPomoc = nullptr;
    QMenu* mnuNiewidKalendarz = nullptr;
    std::array<QAction*, 5> mnuNiewidKalendarzOpcja{};
    QTimer* tmrBug = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void CreateControls();
    void DrawCalendarMonth();
    void ShowDayPopupMenu(int Index, Qt::MouseButton Button);
    void AddScheduledIncomeOnDay();
    void AddScheduledExpenseOnDay();
    void AddScheduledTransferOnDay();
    void AddScheduledEntryOnDay(EditRecordTypes type);
    void BrowseDayScheduledTransactions(int cell);
    void BrowseDayScheduledTransfers(int cell);
    void BrowseDay(int cell, bool transfers);
    void PopupBrowseScheduledTransactions();
    void PopupBrowseScheduledTransfers();
    void SetCellBackground(int cell, const std::optional<QColor>& colour);
    QColor PlainDayColour() const;
    int CellOf(QObject* widget) const;

    int ShownMonth = 0;
    int ShownYear = 0;
    int FirstWeekday = 0;
    std::uint8_t TodayCell = 0;
    bool TodayMarked = false;  // TodayCell holds today's mark
    int ClickedCell = 0;
    int PendingPopupItem = 0;
};

}  // namespace brivna
