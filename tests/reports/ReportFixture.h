#pragma once
// A small household over a fresh data file for the report tests: four
// accounts of four kinds, income and expense category trees, three
// counterparties, entries and transfers around May 2024. The English edition,
// a "." locale, the English date patterns and today (14 June 2024) are fixed.

#include "core/state/SharedState.h"
#include "core/ui/Forms.h"
#include "reports/ReportText.h"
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

    // More of the household's history for the reports over months: entries on
    // month and year boundaries and in the year before, a second bank account
    // created in March 2024 with a transfer inside its kind, a level-4
    // category, a counterparty whose only entry is long past, and an amount
    // over 100 000.
    void addHistory();
    qint64 secondBank = 0, oldFriend = 0;
    // The savings window's snapshot of a small expense tree, selected at key.
    static SavingsSnapshotRecord savingsSnapshot(const QString& selectedKey);
    // The reports over months and the summary on the household with its
    // history, at working dates in January, March, June, July, September and
    // December 2024.
    std::vector<ReportCase> overTimeReports();

    // The period of May 2024 as a browser builds it.
    void useMay();
    // Each report window on the household, in its summary and detailed forms.
    std::vector<ReportCase> householdReports();
    // What the main window hands to the two list reports: the done entries or
    // transfers of PeriodFilter, oldest first.
    static void handEntriesOfPeriod();
    static void handTransfersOfPeriod();
};

// An expected text of tests/reports/expected/.
QString ExpectedText(const QString& name);

// A report's text with each bold run between « and », its lines joined by
// lineBreak.
QString MarkedText(const ReportText& text, const QString& lineBreak = QStringLiteral("\n"));

}  // namespace brivna::test
