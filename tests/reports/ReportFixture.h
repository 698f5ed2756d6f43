#pragma once
// A small household over a fresh data file for the report tests: four
// accounts of four kinds, income and expense category trees, three
// counterparties, entries and transfers around May 2024. The English edition,
// a "." locale, the English date patterns and today (14 June 2024) are fixed.

#include "core/state/SharedState.h"
#include "core/ui/Forms.h"
#include "reports/ReportWindow.h"
#include "tests/support/PdfText.h"
#include "tests/support/WindowTest.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace brivna::test {

// A report of the household: its name, the inputs its opener sets and its window.
struct ReportCase {
    QString name;
    std::function<void()> inputs;
    std::function<std::unique_ptr<ReportWindow>()> window;
};

class ReportFixture : public WindowTest {
protected:
    ReportFixture()
    {
        systemLocale = QLocale(QLocale::English, QLocale::UnitedStates);
        pinnedDay = QDate(2024, 6, 14);
    }

    // The accounts, categories, counterparties, entries and transfers above.
    void addHousehold();
    qint64 wallet = 0, current = 0, visa = 0, savings = 0;
    qint64 employer = 0, shop = 0, landlord = 0;

    // The period of May 2024 as a browser builds it.
    void useMay();
    // Each report window on the household, in its summary and detailed forms.
    std::vector<ReportCase> householdReports();
    // The statements the main window hands to the two list reports.
    static SqlCondition entryListStatement(const SqlCondition& where);
    static SqlCondition transferListStatement(const SqlCondition& where);
};

// An expected text of tests/reports/expected/.
QString ExpectedText(const QString& name);

}  // namespace brivna::test
