// Every window adds amounts in whole cents: 10 000 amounts of 9 999 999.99,
// whose sum in floating point drifts by a cent, show as their exact sum in
// the main window, the calendar, the account browser, the category browser
// and the savings simulation alike.

#include "accounts/frmPrzegladKont.h"
#include "categories/frmKategorieOszczednosci.h"
#include "categories/frmPrzegladKategorii.h"
#include "core/data/AccountTotals.h"
#include "core/data/Formats.h"
#include "core/state/PeriodFilter.h"
#include "mainwindow/CalendarMonth.h"
#include "mainwindow/frmKalendarz.h"
#include "tests/app/ProgramFixture.h"

#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

namespace brivna::test {
namespace {

// Fills six groups of 10 000 equal rows around a pinned day, so that each figure under test is a
// simple multiple of one exact sum. The test then opens the windows one after another, setting the
// shared HandOver state before each browser is created, and compares their labels with that sum
// through a table of cases. The dates decide which figures a group enters: before, inside or after
// the week, and overdue or still ahead. The order of opening matters, with the savings window
// last.
class WholeCentFiguresTest : public ProgramTest {
protected:
    // A Wednesday: its week runs from 13 to 19 May.
    WholeCentFiguresTest() { pinnedDay = QDate(2024, 5, 15); }

    void SetUp() override
    {
        ProgramTest::SetUp();
        wallet = addAccount(QStringLiteral("Wallet"), 1);
        bank = addAccount(QStringLiteral("Bank"), 2);
        addCategory(1, QStringLiteral("a"), QStringLiteral("Salary"));
        addCategory(2, QStringLiteral("a"), QStringLiteral("Food"));
        // One transaction spans all six inserts, 60 000 rows in all, and is committed before any
        // window reads them.
        Transaction all(db());
        // Before the week the bank pays expenses; in it, it earns and is paid
        // transfers from the wallet. Planned: incomes overdue, expenses and
        // transfers ahead.
        const char* entries =
            "INSERT INTO %1 (data, rodzaj, kategoria, przychod, wydatek, konto) "
            "SELECT ?, ?, 'a', ?, ?, ? FROM n";
        // Both statements serve a table of booked rows and its planned counterpart, with the table
        // name put in for %1. The values passed must follow the order of the question marks; here
        // that is date, amount, source account, target account.
        const char* transfers = "INSERT INTO %1 (data, kwota, zkonta, nakonto) SELECT ?, ?, ?, ? FROM n";
        // With S for the exact sum, the bank enters the week at -S. Incomes on the 13th add S and
        // transfers on the 14th add another, so it ends the week at S, a change of 2S.
        addMany(entries, "transakcje", {QDate(2024, 5, 2), 2, 0, LargestAmount, bank});
        addMany(entries, "transakcje", {QDate(2024, 5, 13), 1, LargestAmount, 0, bank});
        addMany(transfers, "wewnetrzne", {QDate(2024, 5, 14), LargestAmount, wallet, bank});
        // The 14th is a day before the pinned 15th, which makes these incomes overdue; the 20th
        // and 21st below lie ahead and outside the week.
        addMany(entries, "zaplanowane", {QDate(2024, 5, 14), 1, LargestAmount, 0, bank});
        addMany(entries, "zaplanowane", {QDate(2024, 5, 20), 2, 0, LargestAmount, bank});
        addMany(transfers, "zaplanowanewewnetrzne", {QDate(2024, 5, 21), LargestAmount, wallet, bank});
        ASSERT_TRUE(all.commit());
    }

    // Inserts Count rows into a table, one for each row of n.
    void addMany(const char* insert, const char* table, const QVariantList& values)
    {
        // The recursive query counts from 1 to Count, and the insert selects its constant values
        // once for each number. Count is filled in before the two texts are joined, so the %1 of
        // the insert is left for the table name.
        const QString many =
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<%1) ").arg(Count);
        // The assertion leaves only this helper, so SetUp goes on to its next call, but the
        // recorded failure keeps the test body from running.
        ASSERT_TRUE(db().execute({many + QString::fromLatin1(insert).arg(QLatin1String(table)), values}))
            << db().lastError().toStdString();
    }

    static constexpr int Count = 10000;
    // Count × 9 999 999.99, summed in whole cents.
    static constexpr Cents Exact = Cents(Count) * 999999999;
    qint64 wallet = 0;
    qint64 bank = 0;
};

TEST_F(WholeCentFiguresTest, EveryWindowShowsTheExactSumOfTheAmounts)
{
    const double exact = CentsToAmount(Exact);
    // The same sum as 99 999 999 900.00, written without grouping or decimals as the main window,
    // the calendar and the savings list show it. The other figures go through FormatAmount.
    const QString plain = QStringLiteral("99999999900");
    const QString amount = FormatAmount(exact);

    frmMain* main = loadMainWindow();
    ASSERT_TRUE(main);

    auto* calendar = FormAs<frmKalendarz>(FormNames::frmKalendarz);
    ASSERT_TRUE(calendar);
    // The calendar's labels are indexed by grid cell and not by day, so a day is placed by the
    // weekday on which the month starts; 1 May 2024 is a Wednesday.
    const auto day = [&](int number) { return std::size_t(CellOfDay(number, FirstWeekdayOfMonth(2024, 5))); };

    // These fields are the browser's input and have to be set before FormAs creates it: the period
    // is the pinned week and the account is the bank, which receives the transfers.
    HandOver.Browser.BrowserMode = BrowserModes::Manage;
    HandOver.Browser.DetailsPanelOpen = 1;
    HandOver.Period.PeriodKind = PeriodKinds::Week;
    HandOver.Picked.CurrentAccount.Id = bank;
    auto* accounts = FormAs<frmPrzegladKont>(FormNames::frmPrzegladKont);
    ASSERT_TRUE(accounts);

    // The last value is the kind, 1 for incomes. It matters because Salary and Food share the key
    // "a" and differ only by kind.
    HandOver.Picked.CurrentCategory = {QString(), QString(), QString(), 1};
    auto* categories = FormAs<frmPrzegladKategorii>(FormNames::frmPrzegladKategorii);
    ASSERT_TRUE(categories);
    const auto showCategory = [&](const QString& key) {
        categories->tvwKategorie->setCurrentItem(categories->tvwKategorie->nodeByKey(key));
    };

    // The savings window works on expenses and leaves that kind picked: it
    // opens after the category browser's figures are read.
    frmKategorieOszczednosci* savings = nullptr;
    // The window is created on the first call and reused on the second, so the base month is
    // picked once.
    const auto openSavings = [&] {
        if (savings)
            return savings;
        savings = FormAs<frmKategorieOszczednosci>(FormNames::frmKategorieOszczednosci);
        savings->show();
        // The base month: this one, which holds the expenses.
        QTest::mouseClick(savings->optBazowy[0], Qt::LeftButton);
        return savings;
    };

    // Each figure is a function, read only when the loop reaches its row. The rows are therefore
    // also a sequence of steps: those that select a category must stay ahead of the savings rows,
    // whose first call opens that window.
    const struct {
        const char* figure;
        std::function<QString()> shown;
        QString exact;
    } cases[] =
        {
            {"main window: planned incomes", [&] { return main->lblZaplanowanePrzychody->text(); }, plain},
            {"main window: overdue planned incomes", [&] { return main->lblZaleglePrzychody->text(); }, plain},
            {"main window: planned expenses", [&] { return main->lblZaplanowaneWydatki->text(); }, plain},
            {"calendar: planned incomes of the 14th", [&] { return calendar->lblPrzychod[day(14)]->text(); }, plain},
            {"calendar: planned expenses of the 20th", [&] { return calendar->lblWydatki[day(20)]->text(); }, plain},
            {"calendar: planned transfers of the 21st", [&] { return calendar->lblWewnetrzne[day(21)]->text(); },
             plain},
            {"account browser: balance at the week's start", [&] { return accounts->lblPoczatek->text(); },
             FormatAmount(-exact)},
            {"account browser: the week's incomes", [&] { return accounts->lblPrzychody->text(); }, amount},
            {"account browser: the week's transfers in", [&] { return accounts->lblWewnetrznePrzychody->text(); },
             amount},
            {"account browser: balance at the week's end", [&] { return accounts->lblBZ->text(); }, amount},
            {"account browser: the week's change", [&] { return accounts->lblZmiana->text(); },
             FormatAmount(CentsToAmount(2 * Exact))},
            {"category browser: the week's row of Salary under all categories",
             [&] {
        // Salary is the only income category, so it is the first row under the root, and its
        // amount equals the total of all categories.
        showCategory(QStringLiteral("Root"));
        return categories->lvwPodkategorie->topLevelItem(0)->text(1);
             },
             amount},
            {"category browser: the week's total of all categories",
             [&] {
        showCategory(QStringLiteral("Root"));
        return categories->lblRazem->text();
             },
             amount},
      {"category browser: the week's total of Salary",
       [&] {
        showCategory(QStringLiteral("a"));
        return categories->lblRazem->text();
       },
       amount},
        {"savings: the month's base of all categories", [&] { return openSavings()->lblWykonanie[0]->text(); }, amount},
        {"savings: the month's base of Food", [&] { return openSavings()->lvwPodkategorie->topLevelItem(0)->text(1); },
         plain},
        };
    // EXPECT lets the loop run on after a mismatch, so one run names each window whose figure
    // differs.
    for (const auto& c : cases)
        EXPECT_EQ(c.shown(), c.exact) << c.figure;
}

}  // namespace
}  // namespace brivna::test
