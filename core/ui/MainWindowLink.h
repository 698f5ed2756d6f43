#pragma once
// The main window's refresh operations, reached by the editors, list browsers
// and the calendar without including the main window's header.

class QDate;

namespace brivna {

class MainWindowRefresh {
public:
    virtual ~MainWindowRefresh() = default;
    virtual void OdswiezMain() = 0;                       // latest incomes and expenses
    virtual void OdswiezMainZaplanowane() = 0;            // planned incomes and expenses
    virtual void OdswiezMainWewnetrzne() = 0;             // latest transfers
    virtual void OdswiezMainWewnetrzneZaplanowane() = 0;  // planned transfers
    virtual void StanKont() = 0;                          // balances, month totals, chart
    virtual void ShowNameDays(const QDate& day) = 0;      // the weekday and name-day band
};

// The loaded main window, or null (then refreshing does nothing).
MainWindowRefresh* MainWindow();
void SetMainWindow(MainWindowRefresh* window);

}  // namespace brivna
