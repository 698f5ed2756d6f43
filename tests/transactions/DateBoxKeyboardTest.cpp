// Every window's date box is left by Tab and Shift+Tab for the next and the
// previous field of the window, so that what a keyboard user types next goes
// where the window says; a new transfer is typed in and saved that way.
#include "core/dialogs/DialogsForms.h"
#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "tests/transactions/EditorFixture.h"
#include "transactions/TransactionQueries.h"
#include "transactions/frmEdycjaTransakcjiWewnetrznej.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace brivna::test {
namespace {

class DateBoxKeyboardTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        RegisterDialogsForms();
        HandOver.Period.WorkingDate = QDate(2004, 5, 14);
    }

    // Loads a window, shows it and makes it the active one, as a user meets it.
    QWidget* showActive(const QString& form)
    {
        QWidget* window = Form(form);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        return window;
    }

    // The name of the field that has the keyboard.
    static QString focused()
    {
        QWidget* widget = QApplication::focusWidget();
        return widget ? widget->objectName() : QString();
    }
};

TEST_F(DateBoxKeyboardTest, TabAndShiftTabLeaveEachDateBoxForTheNextAndPreviousField)
{
    struct Case {
        const char* what;
        QString form;
        ListSources listSource;
        EditRecordTypes recordType;
        const char* box;
        const char* next;
        const char* previous;
    };
    const Case cases[] = {
        {"new expense", FormNames::frmEdycjaTransakcji, ListSources::Done, EditRecordTypes::Expense, "dtpData",
         "txtKwota", "cmdPomoc"},
        {"new planned income", FormNames::frmEdycjaTransakcji, ListSources::Planned, EditRecordTypes::Income, "dtpData",
         "txtKwota", "cmdPomoc"},
        {"new transfer", FormNames::frmEdycjaTransakcjiWewnetrznej, ListSources::Done, EditRecordTypes::Transfer,
         "dtpData", "txtKwota", "cmdPomoc"},
        {"new planned transfer", FormNames::frmEdycjaTransakcjiWewnetrznej, ListSources::Planned,
         EditRecordTypes::Transfer, "dtpData", "txtKwota", "cmdPomoc"},
        {"receipt", FormNames::frmParagon, ListSources::Done, EditRecordTypes::Expense, "dtpData", "chkOpis",
         "cmdPomoc"},
        {"first day of a range", FormNames::frmZakresDat, ListSources::Done, EditRecordTypes::Expense, "mvwDataOd",
         "mvwDataDo", "cmdAnuluj"},
        {"last day of a range", FormNames::frmZakresDat, ListSources::Done, EditRecordTypes::Expense, "mvwDataDo",
         "cmdPomoc", "mvwDataOd"},
        {"working date", FormNames::frmZmianaDaty, ListSources::Done, EditRecordTypes::Expense, "mvwData", "cmdPomoc",
         "cmdAnuluj"},
        {"periodic first day", FormNames::frmEdycjaOkresowych, ListSources::Done, EditRecordTypes::Expense, "dtpOdDaty",
         "dtpDoDaty", "cmdPomoc"},
        {"periodic last day", FormNames::frmEdycjaOkresowych, ListSources::Done, EditRecordTypes::Expense, "dtpDoDaty",
         "optCzestotliwosc_0", "dtpOdDaty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HandOver.Editor.ListSource = c.listSource;
        HandOver.Editor.EditRecordId = HandOver.Editor.EditTransferId = 0;
        HandOver.Editor.EditRecordType = c.recordType;
        QWidget* window = showActive(c.form);
        auto* box = window->findChild<QDateEdit*>(QString::fromLatin1(c.box));
        ASSERT_NE(box, nullptr);
        const QDate date = box->date();

        // Come in by Tab, the first section selected, and go on by Tab.
        box->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(focused(), QString::fromLatin1(c.box));
        QTest::keyClick(box, Qt::Key_Tab);
        EXPECT_EQ(focused(), QString::fromLatin1(c.next));

        // Come in by Shift+Tab, the last section selected, and go back by it.
        box->setFocus(Qt::BacktabFocusReason);
        ASSERT_EQ(focused(), QString::fromLatin1(c.box));
        QTest::keyClick(box, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(focused(), QString::fromLatin1(c.previous));

        EXPECT_EQ(box->date(), date);
        UnloadForm(c.form);
    }
}

TEST_F(DateBoxKeyboardTest, ANewTransferTypedFromTheDateOnIsSaved)
{
    const qint64 bank = addAccount(QStringLiteral("Bank"), 2, 100, 0, 0, QDate(2004, 1, 1));
    const qint64 wallet = addAccount(QStringLiteral("Wallet"), 1, 0, 0, 0, QDate(2004, 1, 1));
    HandOver.Editor.ListSource = ListSources::Done;
    HandOver.Editor.EditTransferId = 0;
    HandOver.Editor.EditRecordType = EditRecordTypes::Transfer;
    auto* window = static_cast<frmEdycjaTransakcjiWewnetrznej*>(showActive(FormNames::frmEdycjaTransakcjiWewnetrznej));
    ASSERT_EQ(QApplication::focusWidget(), window->dtpData);

    // Right from the month to the day (M/d/yyyy), the day typed whole, then
    // Tab to the amount, which takes what is typed.
    QTest::keyClick(window->dtpData, Qt::Key_Right);
    QTest::keyClicks(window->dtpData, QStringLiteral("20"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), window->txtKwota);
    QTest::keyClicks(window->txtKwota, QStringLiteral("45.50"));
    QTest::keyClick(window->txtKwota, Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), window->txtOpis);
    QTest::keyClicks(window->txtOpis, QStringLiteral("Savings"));

    playAccountPick(pickedAccount(bank));
    QTest::mouseClick(window->cmdZKonta, Qt::LeftButton);
    playAccountPick(pickedAccount(wallet));
    QTest::mouseClick(window->cmdNaKonto, Qt::LeftButton);
    QTest::mouseClick(window->cmdOk, Qt::LeftButton);

    EXPECT_TRUE(responder.messages.empty()) << responder.messages.front().text.toStdString();
    EXPECT_EQ(window->result(), QDialog::Accepted);
    const qint64 id = db().scalar({QStringLiteral("SELECT MAX(id) FROM wewnetrzne")}).toLongLong();
    const std::optional<StoredTransfer> transfer = QueryTransfer(db(), Ledger::Done, id);
    ASSERT_TRUE(transfer);
    EXPECT_EQ(transfer->date, QDate(2004, 5, 20));
    EXPECT_DOUBLE_EQ(transfer->amount, 45.5);
    EXPECT_EQ(transfer->description, QStringLiteral("Savings "));
    EXPECT_EQ(transfer->sourceAccountId, bank);
    EXPECT_EQ(transfer->destinationAccountId, wallet);
}

}  // namespace
}  // namespace brivna::test
