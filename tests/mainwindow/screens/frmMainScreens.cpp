// Renders the main window over a small data file with entries in every list,
// at the two usual screen sizes, over an empty data file and over the file the
// generator makes for trying the program.
#include "core/data/SchemaUpgrade.h"
#include "core/state/Setup.h"
#include "core/state/SharedState.h"
#include "core/ui/Forms.h"
#include "data/DataGenerator.h"
#include "mainwindow/MainWindowForms.h"
#include "mainwindow/frmMain.h"
#include "tests/support/Screenshot.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QTreeView>

#include <gtest/gtest.h>

namespace brivna {
namespace {

// Prepares a data file and the shared setup, then has render() open the main window at a given
// size and pass it to the screenshot check under a name. Data, notepad text and chart mode must be
// in place before render(), because that is where the window is loaded. Tests that want a
// populated window call fill() first, while the others render the file as it stands or replace it
// with a generated one. One test goes on to measure the lists in the window that render() left
// loaded.
class MainScreens : public test::EditionScreensTest {
protected:
    void SetUp() override
    {
        // The base class comes first, because LoadSetup() reads from the data file that it
        // prepares.
        EditionScreensTest::SetUp();
        LoadSetup();
        RegisterMainWindowForms();
    }

    // A household's first weeks: entries in every list.
    void fill()
    {
        // Set on the shared copy before the window loads, since loading moves the note from there
        // into the text box.
        SetupCopy.Notepad = QStringLiteral("Pay the electricity bill by Friday.\nCall the bank about the new card.");

        const QDate today(2024, 5, 17);
        // The dates below are offsets from this day, so pinning it keeps them fixed: -20 is 27
        // April and +20 is 6 June.
        test::PinToday(today);
        const qint64 wallet = addAccount(QStringLiteral("Wallet"), 1, 350);
        const qint64 bank = addAccount(QStringLiteral("Current account"), 2, 5200);
        const qint64 card = addAccount(QStringLiteral("Visa card"), 3, 0, 0, 2000);
        const qint64 savings = addAccount(QStringLiteral("Savings"), 4, 12000);
        const qint64 loan = addAccount(QStringLiteral("Car loan"), 5, 0, 8400);
        // The letters start again for each kind: "a" is Salary under 1 and Food under 2, so an
        // entry's letter has meaning only together with its kind.
        addCategory(1, QStringLiteral("a"), QStringLiteral("Salary"));
        addCategory(1, QStringLiteral("b"), QStringLiteral("Interest"));
        addCategory(2, QStringLiteral("a"), QStringLiteral("Food"));
        addCategory(2, QStringLiteral("b"), QStringLiteral("Home"));
        addCategory(2, QStringLiteral("c"), QStringLiteral("Transport"));
        const qint64 shop = addCounterparty(QStringLiteral("Corner Shop"));
        const qint64 employer = addCounterparty(QStringLiteral("Acme Ltd"));
        const qint64 power = addCounterparty(QStringLiteral("City Power"));

        addEntry("transakcje", today.addDays(-20), 1, 4850, bank, QStringLiteral("a"), employer,
                 QStringLiteral("Salary"));
        addEntry("transakcje", today.addDays(-15), 2, 86.4, wallet, QStringLiteral("a"), shop,
                 QStringLiteral("Groceries"));
        addEntry("transakcje", today.addDays(-12), 2, 1250, bank, QStringLiteral("b"), 0, QStringLiteral("Rent"));
        addEntry("transakcje", today.addDays(-9), 2, 64.2, card, QStringLiteral("c"), 0, QStringLiteral("Fuel"));
        addEntry("transakcje", today.addDays(-6), 2, 132.75, bank, QStringLiteral("b"), power,
                 QStringLiteral("Electricity"));
        addEntry("transakcje", today.addDays(-3), 1, 12.3, savings, QStringLiteral("b"), 0, QStringLiteral("Interest"));
        addEntry("transakcje", today.addDays(-1), 2, 23.9, wallet, QStringLiteral("a"), shop,
                 QStringLiteral("Bread and milk"));
        // Planned for 15 May, two days before the pinned day, so the list also holds an item whose
        // date has passed.
        addEntry("zaplanowane", today.addDays(-2), 2, 132.75, bank, QStringLiteral("b"), power,
                 QStringLiteral("Electricity"));
        addEntry("zaplanowane", today.addDays(5), 1, 4850, bank, QStringLiteral("a"), employer,
                 QStringLiteral("Salary"));
        addEntry("zaplanowane", today.addDays(12), 2, 1250, bank, QStringLiteral("b"), 0, QStringLiteral("Rent"));
        addTransfer("wewnetrzne", today.addDays(-18), 400, bank, wallet, QStringLiteral("Cash machine"));
        addTransfer("wewnetrzne", today.addDays(-10), 1000, bank, savings, QStringLiteral("Monthly saving"));
        addTransfer("wewnetrzne", today.addDays(-4), 350, bank, loan, QStringLiteral("Loan instalment"));
        addTransfer("zaplanowanewewnetrzne", today, 250, bank, card, QStringLiteral("Card repayment"));
        addTransfer("zaplanowanewewnetrzne", today.addDays(20), 1000, bank, savings, QStringLiteral("Monthly saving"));
    }

    void render(const QSize& screen, const QString& name)
    {
        auto* window = FormAs<frmMain>(QStringLiteral("frmMain"));
        ASSERT_NE(window, nullptr);
        window->ShowNameDays(Today());
        // Resized before it is shown, so the window first appears at the size under test.
        window->resize(screen);
        window->show();
        // Let the review text scroll up into view.
        for (int tick = 0; tick < 90; ++tick)
            window->tmrPoradaDnia_Timer();
        // The timer's handler was called directly a fixed number of times, so the scroll position
        // does not depend on how fast the test runs.
        test::ExpectWholeScreen(window, name);
    }
};

TEST_P(MainScreens, At1024By768)
{
    fill();
    render({1024, 768}, QStringLiteral("frmMain"));
}

TEST_P(MainScreens, At800By600)
{
    fill();
    render({800, 600}, QStringLiteral("frmMain_800"));
}

TEST_P(MainScreens, EmptyDataFile) { render({1024, 768}, QStringLiteral("frmMain_empty")); }

TEST_P(MainScreens, GeneratedHousehold)
{
    // The connection is closed before its file is removed: some platforms refuse to delete an open
    // file, and an open connection would go on using the old one.
    CloseDatabase();
    const QString file = QDir(folder()).filePath(QStringLiteral("dane/fendro.fns"));
    ASSERT_TRUE(QFile::remove(file));
    GeneratorOptions household;
    household.lastDay = Today();
    // The generator returns an error text, and an empty one means success.
    ASSERT_EQ(GenerateDataFile(file, household), QString());
    ASSERT_TRUE(ConnectDatabase());
    ASSERT_TRUE(UpgradeSchemaAndLoadFormats());
    // SetUp() read the settings from the file that has just been replaced, so they are read again
    // once the new file is connected and upgraded.
    LoadSetup();
    render({1024, 768}, QStringLiteral("frmMain_demo"));
}

// Each list shows every row it is given whole, the three planned items
// included, and its heading's band ends where the list begins.
TEST_P(MainScreens, ListsShowTheirRowsWholeBelowTheirHeadings)
{
    fill();
    render({1024, 768}, QStringLiteral("frmMain"));
    // The form is fetched by the same name as in render(), which gives the window already laid out
    // there.
    const auto* window = FormAs<frmMain>(QStringLiteral("frmMain"));
    const std::pair<const QTreeView*, const QLabel*> lists[] = {
        {window->lvwTransakcje, window->lblTransakcje},
        {window->lvwZaplanowane, window->lblZaplanowane},
        {window->lvwWewnetrzne, window->lblWewnetrzne},
        {window->lvwWewnetrzneZaplanowane, window->lblWewnetrzneZaplanowane},
    };
    for (const auto& [list, heading] : lists) {
        SCOPED_TRACE(list->objectName().toStdString());
        // Without rows the loop below would pass without checking anything.
        ASSERT_GT(list->model()->rowCount(), 0);
        for (int row = 0; row < list->model()->rowCount(); ++row)
            EXPECT_TRUE(list->viewport()->rect().contains(list->visualRect(list->model()->index(row, 0)))) << row;
        // QRect::bottom() is the last row of pixels inside the rectangle: a heading at y 100 with
        // height 20 ends at 119, so a list starting at 120 just passes.
        EXPECT_LE(heading->geometry().bottom(), list->y() - 1);
    }
    // Only the three planned entries from fill() count here, as the planned transfers have their
    // own list.
    EXPECT_EQ(window->lvwZaplanowane->model()->rowCount(), 3);
}

// The shares of the balances, with a loan left out of the pie.
TEST_P(MainScreens, SharesPie)
{
    fill();
    // Chosen before the window loads, and set to 0 afterwards because SetupCopy is shared and
    // outlives this test.
    SetupCopy.ChartMode = 1;
    render({800, 600}, QStringLiteral("frmMain_pie"));
    SetupCopy.ChartMode = 0;
}

INSTANTIATE_TEST_SUITE_P(Editions, MainScreens, test::Editions(), test::EditionName);

}  // namespace
}  // namespace brivna
