// A row deleted in a list browser leaves the main window's figures right once
// the browser is closed with its Close button or with Esc, the button's key:
// the lists, and the balances and month totals the row fed. The title bar's
// close box refreshes nothing.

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
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace brivna::test {
namespace {

// Deletes a row through a list browser and checks what the main window shows after each way of
// closing it. A test writes a row straight to the data file, refreshes the main window by hand,
// and lets deleteFirstRowAndClose install the steps that the responder plays when the browser is
// shown. The click on the main window's label then opens the browser and runs those steps. All
// three closings share one main window and one data file, so each round starts from the balances
// set up here, the previous row having been deleted.
class BrowserDeleteRoadTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        wallet = addAccount(QStringLiteral("Wallet"), 1, 100);
        bank = addAccount(QStringLiteral("Bank"), 2, 500);
        addCategory(2, QStringLiteral("a"), QStringLiteral("Groceries"));
    }
    enum class Closing { Button, Escape, CloseBox };
    static const char* nameOf(Closing closing)
    {
        return closing == Closing::Button ? "Close button" : closing == Closing::Escape ? "Esc" : "close box";
    }
    // Plays the browser as a user would: the first listed row is deleted
    // (answering Yes to the question), then the browser is closed.
    void deleteFirstRowAndClose(const QString& browser, Closing closing)
    {
        // 2 is the Yes answer; one is enough, since a single row is deleted.
        responder.answers = {2};
        // The steps are only stored here and run after this method has returned, so the closing is
        // captured by value.
        responder.plays[browser] = [closing](QDialog* d) {
            // The cast is unchecked: the name passed in must belong to a form derived from
            // ListBrowserWindow.
            auto* window = static_cast<ListBrowserWindow*>(d);
            window->Form_Activate();
            const QModelIndex first = window->lvwTransakcje->model()->index(0, 0);
            // Makes the row current and selects all its columns, dropping any earlier selection,
            // so that DeleteSelected has exactly this row to work on.
            window->lvwTransakcje->selectionModel()->setCurrentIndex(
                first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            window->DeleteSelected();
            // The button's handler is called directly, Esc travels as a real key press sent to the
            // list, and close() takes the route of the title bar's box.
            if (closing == Closing::Button)
                window->cmdAnuluj_Click();
            else if (closing == Closing::Escape)
                QTest::keyClick(window->lvwTransakcje, Qt::Key_Escape);
            else
                window->close();
            return d->result();
        };
    }

    qint64 wallet = 0;
    qint64 bank = 0;
};

TEST_F(BrowserDeleteRoadTest, AnExpenseDeletedInTheBrowserLeavesTheBalancesRightAfterCloseOrEsc)
{
    frmMain* window = loadMainWindow();
    ASSERT_TRUE(window);
    for (Closing closing : {Closing::Button, Closing::Escape, Closing::CloseBox}) {
        SCOPED_TRACE(nameOf(closing));
        addEntry("transakcje", Today(), 2, 40, wallet, QStringLiteral("a"));
        // The row was added behind the window's back, so the list and the balances are refreshed
        // by hand. The wallet then shows 100 - 40 = 60.
        window->OdswiezMain();
        window->StanKont();
        ASSERT_EQ(window->lblKonto[1]->text(), FormatAmount(60));

        deleteFirstRowAndClose(FormNames::frmPrzegladTransakcji, closing);
        window->lblTransakcje_Click();

        // After the close box the window keeps its old figures although the row is gone from the
        // file: one listed row, 60 in the wallet and 60 + 500 = 560 in total.
        const bool refreshed = closing != Closing::CloseBox;
        EXPECT_EQ(test::ListRowCount(window->lvwTransakcje), refreshed ? 0 : 1);
        EXPECT_EQ(window->lblKonto[1]->text(), FormatAmount(refreshed ? 100 : 60));
        EXPECT_EQ(window->lblSuma->text(), FormatAmount(refreshed ? 600 : 560));
    }
}

TEST_F(BrowserDeleteRoadTest, ATransferDeletedInTheBrowserLeavesTheBalancesRightAfterCloseOrEsc)
{
    frmMain* window = loadMainWindow();
    ASSERT_TRUE(window);
    for (Closing closing : {Closing::Button, Closing::Escape, Closing::CloseBox}) {
        SCOPED_TRACE(nameOf(closing));
        addTransfer("wewnetrzne", Today(), 30, bank, wallet, QStringLiteral("Cash"));
        window->OdswiezMainWewnetrzne();
        window->StanKont();
        // The transfer runs from bank to wallet, so the wallet shows 100 + 30 = 130 and the bank
        // 500 - 30 = 470.
        ASSERT_EQ(window->lblKonto[1]->text(), FormatAmount(130));

        deleteFirstRowAndClose(FormNames::frmPrzegladTransakcjiWewnetrznych, closing);
        window->lblWewnetrzne_Click();

        const bool refreshed = closing != Closing::CloseBox;
        EXPECT_EQ(test::ListRowCount(window->lvwWewnetrzne), refreshed ? 0 : 1);
        EXPECT_EQ(window->lblKonto[1]->text(), FormatAmount(refreshed ? 100 : 130));
        // Both accounts are checked, because a transfer changes two balances while their sum stays
        // 600.
        EXPECT_EQ(window->lblKonto[2]->text(), FormatAmount(refreshed ? 500 : 470));
    }
}

}  // namespace
}  // namespace brivna::test
