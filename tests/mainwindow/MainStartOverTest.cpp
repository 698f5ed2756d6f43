// Starting over: three questions, all bookkeeping data deleted as one change,
// then the wizard from its category page.
#include "core/data/Formats.h"
#include "core/ui/WizardLink.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/support/ListViewRows.h"
#include "wizard/WizardFlow.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace brivna {
namespace {

// The nine tables that starting over empties. pytania and setup are left out because their
// contents must survive.
const char* const BookkeepingTables[] = {
    "kategorie",  "konta",       "kontrahent",           "szablony", "szablonywewnetrzne", "transakcje",
    "wewnetrzne", "zaplanowane", "zaplanowanewewnetrzne"};

class MainStartOverTest : public test::MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        InstallWizardLink();
    }
    void TearDown() override
    {
        // FirstRunWizard is shared state, so it is emptied here and nothing set for this test
        // reaches the next one.
        FirstRunWizard = {};
        MainWindowTest::TearDown();
    }
    // Adds ten rows, at least one to each of the nine tables, so that a table left out of the
    // deletion shows up as a count above zero. The question and the setup values are there to
    // prove the opposite, that they stay.
    void fill()
    {
        const qint64 bank = addAccount(QStringLiteral("Bank"), 2, 100);
        const qint64 cash = addAccount(QStringLiteral("Cash"), 1);
        addCategory(2, QStringLiteral("a"), QStringLiteral("Food"));
        addCounterparty(QStringLiteral("Shop"));
        addEntry("transakcje", today, 2, 5, bank);
        addEntry("zaplanowane", today, 2, 6, bank);
        addTransfer("wewnetrzne", today, 7, bank, cash);
        addTransfer("zaplanowanewewnetrzne", today, 8, bank, cash);
        db().execute("INSERT INTO szablony (nazwa) VALUES ('t')");
        db().execute("INSERT INTO szablonywewnetrzne (nazwa) VALUES ('t')");
        db().execute("INSERT INTO pytania (pytanie) VALUES ('How?')");
        db().execute("UPDATE setup SET imie='Anna', notatnik='kept'");
    }
    qint64 rows(const char* table)
    {
        // A table name cannot be a bound parameter in SQL, so it goes into the statement's text;
        // the callers pass fixed names from this test.
        return db()
            .scalar(SqlCondition(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))))
            .toLongLong();
    }
    qint64 bookkeepingRows()
    {
        qint64 total = 0;
        for (const char* table : BookkeepingTables)
            total += rows(table);
        return total;
    }
};

TEST_F(MainStartOverTest, ANoToAnyQuestionChangesNothing)
{
    fill();
    ASSERT_NE(load(), nullptr);
    const qint64 before = bookkeepingRows();
    const QString balance = window->lblSuma->text();
    for (int no = 0; no < 3; ++no) {
        SCOPED_TRACE(no);
        responder.clear();
        // Answer 2 is Yes and 3 is No. For no = 1 the script is 2, 3: the second question is
        // refused, two messages have been shown and the third is not asked.
        responder.answers.assign(size_t(no), 2);
        responder.answers.push_back(3);
        window->mnuKreator_Click();
        EXPECT_EQ(responder.messages.size(), size_t(no + 1));
        EXPECT_TRUE(responder.shown.empty());
        EXPECT_EQ(bookkeepingRows(), before);
        EXPECT_EQ(window->lblSuma->text(), balance);
    }
}

TEST_F(MainStartOverTest, ThreeYesesEmptyTheNineTablesAndAnAbortedWizardLeavesNothing)
{
    fill();
    ASSERT_NE(load(), nullptr);
    responder.answers = {2, 2, 2};
    // The wizard's pages save an account and a counterparty, then the user aborts.
    responder.plays[QStringLiteral("frmKreatorKategorie")] = test::CancelAfter([this] {
        addAccount(QStringLiteral("Wizard account"), 1);
        addCounterparty(QStringLiteral("Wizard counterparty"));
    });
    // What the wizard's inputs held before: starting over must set them all.
    HandOver.Wizard.WizardCategorySet = HandOver.Wizard.WizardColourProfile = -1;
    HandOver.Wizard.WizardFinished = true;
    window->mnuKreator_Click();
    ASSERT_EQ(responder.messages.size(), 3u);
    const int icons[] = {1, 2, 2};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(responder.messages[i].buttons, 2);
        EXPECT_EQ(responder.messages[i].icon, icons[i]);
    }
    EXPECT_EQ(responder.messages[2].title, QStringLiteral("Last warning"));
    ASSERT_EQ(responder.shown, std::vector<QString>{QStringLiteral("frmKreatorKategorie")});
    EXPECT_EQ(responder.handOvers[0].Wizard.WizardCategorySet, 0);
    EXPECT_EQ(responder.handOvers[0].Wizard.WizardColourProfile, 0);
    // The recorded copy shows the state at the moment the wizard opened: the stale true was
    // cleared beforehand, or an aborted wizard would pass for a finished one.
    EXPECT_FALSE(responder.handOvers[0].Wizard.WizardFinished);
    for (const char* table : BookkeepingTables)
        EXPECT_EQ(rows(table), 0) << table;
    // The questions, the user's data and the notepad stay.
    EXPECT_EQ(rows("pytania"), 1);
    EXPECT_EQ(db().scalar("SELECT imie FROM setup").toString(), QStringLiteral("Anna"));
    EXPECT_EQ(test::ListRowCount(window->lvwTransakcje), 0);
    EXPECT_EQ(test::ListRowCount(window->lvwWewnetrzneZaplanowane), 0);
    EXPECT_EQ(window->lblSuma->text(), FormatAmount(0));
}

TEST_F(MainStartOverTest, AFinishedWizardKeepsWhatItEntered)
{
    fill();
    ASSERT_NE(load(), nullptr);
    responder.answers = {2, 2, 2};
    responder.plays[QStringLiteral("frmKreatorKategorie")] = test::CancelAfter([this] {
        addAccount(QStringLiteral("Wizard account"), 1, 40);
        addCounterparty(QStringLiteral("Wizard counterparty"));
        addCategory(2, QStringLiteral("a"), QStringLiteral("Home"));
        // Set from inside the wizard, since starting over clears the flag before opening it. It
        // decides whether the rows entered here are kept.
        HandOver.Wizard.WizardFinished = true;
    });
    window->mnuKreator_Click();
    EXPECT_EQ(rows("konta"), 1);
    EXPECT_EQ(rows("kontrahent"), 1);
    EXPECT_EQ(rows("kategorie"), 1);
    EXPECT_EQ(rows("transakcje") + rows("zaplanowane") + rows("wewnetrzne") + rows("szablony"), 0);
    // 40 is the opening amount of the wizard's account, the one account left.
    EXPECT_EQ(window->lblSuma->text(), FormatAmount(40));
}

// With no rows to lose there is nothing to confirm, so no question is asked. The rule for an
// unfinished wizard is the same as with data: the account it added is gone afterwards.
TEST_F(MainStartOverTest, AnEmptyFileGoesStraightToTheWizard)
{
    ASSERT_NE(load(), nullptr);
    responder.plays[QStringLiteral("frmKreatorKategorie")] =
        test::CancelAfter([this] { addAccount(QStringLiteral("Added"), 1); });
    window->mnuKreator_Click();
    EXPECT_TRUE(responder.messages.empty());
    EXPECT_EQ(responder.shown, std::vector<QString>{QStringLiteral("frmKreatorKategorie")});
    EXPECT_EQ(rows("konta"), 0);
}

TEST_F(MainStartOverTest, ADeleteThatFailsKeepsEverythingStartsNoWizardAndSaysSo)
{
    fill();
    // RAISE(ABORT) makes the delete on wewnetrzne fail. The trigger fires per deleted row, so it
    // needs the transfer that fill() adds. Whatever was deleted from other tables before it must
    // come back, which the equal totals show.
    db().execute("CREATE TRIGGER refuse BEFORE DELETE ON wewnetrzne BEGIN SELECT RAISE(ABORT, 'refused'); END");
    ASSERT_NE(load(), nullptr);
    const qint64 before = bookkeepingRows();
    responder.answers = {2, 2, 2};
    window->mnuKreator_Click();
    EXPECT_EQ(bookkeepingRows(), before);
    EXPECT_TRUE(responder.shown.empty());
    // Three questions and then the failure notice; fatal because index 3 is read next.
    ASSERT_EQ(responder.messages.size(), 4u);
    EXPECT_TRUE(responder.messages[3].text.startsWith(QStringLiteral("The data could not be deleted")));
    EXPECT_EQ(responder.messages[3].buttons, 1);
}

// Without its own transaction nothing is deleted: the deletes could not be
// undone together.
TEST_F(MainStartOverTest, NothingIsDeletedWhenTheTransactionCannotBegin)
{
    fill();
    ASSERT_NE(load(), nullptr);
    const qint64 before = bookkeepingRows();
    ASSERT_TRUE(db().executeScript("BEGIN"));  // a transaction of its own cannot begin inside this one
    responder.answers = {2, 2, 2};
    window->mnuKreator_Click();
    EXPECT_EQ(bookkeepingRows(), before);
    // This ROLLBACK succeeds only if the outer transaction is still open, so it also shows that
    // starting over neither committed nor rolled back a transaction that it had not begun.
    ASSERT_TRUE(db().executeScript("ROLLBACK"));
    EXPECT_EQ(bookkeepingRows(), before);
    EXPECT_TRUE(responder.shown.empty());
    EXPECT_EQ(responder.messages.size(), 4u);
}

}  // namespace
}  // namespace brivna
