// A row deleted in a list browser leaves the main window's figures right once
// the browser is closed with its Close button: the lists, and the balances
// and month totals the row fed.

#include "core/data/Formats.h"
#include "core/data/Today.h"
#include "core/state/SharedState.h"
#include "core/ui/FormNames.h"
#include "mainwindow/frmMain.h"
#include "tests/app/ProgramFixture.h"
#include "tests/support/ListViewRows.h"
#include "transactions/ListBrowserWindow.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QTreeView>

#include <gtest/gtest.h>

namespace brivna::test {
namespace {

class BrowserDeleteRoadTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        wallet = addAccount(QStringLiteral("Wallet"), 1, 100);
        bank = addAccount(QStringLiteral("Bank"), 2, 500);
        addCategory(2, QStringLiteral("a"), QStringLiteral("Groceries"));
    }
    // Plays the browser as a user would: the first listed row is deleted
    // (answering Yes to the question), then Close is pressed.
    void deleteFirstRowAndClose(const QString& browser)
    {
        responder.answers = {2};
        responder.plays[browser] = [](QDialog* d) {
            auto* window = static_cast<ListBrowserWindow*>(d);
            window->Form_Activate();
            const QModelIndex first = window->lvwTransakcje->model()->index(0, 0);
            window->lvwTransakcje->selectionModel()->setCurrentIndex(
                first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            window->DeleteSelected();
            window->cmdAnuluj_Click();
            return d->result();
        };
    }

    qint64 wallet = 0;
    qint64 bank = 0;
};

TEST_F(BrowserDeleteRoadTest, AnExpenseDeletedInTheBrowserLeavesTheBalancesRightAfterClose)
{
    addEntry("transakcje", Today(), 2, 40, wallet, QStringLiteral("a"));
    frmMain* window = loadMainWindow();
    ASSERT_TRUE(window);
    ASSERT_EQ(window->lblKonto[1]->text(), FormatAmount(60));

    deleteFirstRowAndClose(FormNames::frmPrzegladTransakcji);
    window->lblTransakcje_Click();

    EXPECT_EQ(test::ListRowCount(window->lvwTransakcje), 0);
    EXPECT_EQ(window->lblKonto[1]->text(), FormatAmount(100));
    EXPECT_EQ(window->lblSuma->text(), FormatAmount(600));
}

TEST_F(BrowserDeleteRoadTest, ATransferDeletedInTheBrowserLeavesTheBalancesRightAfterClose)
{
    addTransfer("wewnetrzne", Today(), 30, bank, wallet, QStringLiteral("Cash"));
    frmMain* window = loadMainWindow();
    ASSERT_TRUE(window);
    ASSERT_EQ(window->lblKonto[1]->text(), FormatAmount(130));

    deleteFirstRowAndClose(FormNames::frmPrzegladTransakcjiWewnetrznych);
    window->lblWewnetrzne_Click();

    EXPECT_EQ(test::ListRowCount(window->lvwWewnetrzne), 0);
    EXPECT_EQ(window->lblKonto[1]->text(), FormatAmount(100));
    EXPECT_EQ(window->lblKonto[2]->text(), FormatAmount(500));
}

}  // namespace
}  // namespace brivna::test
