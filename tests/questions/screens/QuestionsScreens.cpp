// The question windows as the English edition shows them, painted active
// with the default colour profile, to build/screens/.
#include "core/data/SchemaUpgrade.h"
#include "core/state/SetupQueries.h"
#include "core/state/SharedState.h"
#include "questions/QuestionQueries.h"
#include "questions/frmUstawieniaInternetowe.h"
#include "questions/frmZadajPytanie.h"
#include "questions/frmZadajPytanieEdycja.h"
#include "tests/support/Screenshot.h"

#include <QPlainTextEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace brivna;

namespace {

// Seeds a fresh database, opens one question window per test and hands it to the screen check.
// SetUp prepares the schema and setup row first, since the tests store questions or an account
// through the same connection. Each test then puts its data in the database or in shared state,
// builds the window, calls Form_Activate itself and ends with save.
class QuestionsScreens : public brivna::test::EditionScreensTest {
protected:
    void SetUp() override
    {
        EditionScreensTest::SetUp();
        // A failed ASSERT here ends SetUp, and the test body is then skipped.
        ASSERT_TRUE(UpgradeSchemaAndLoadFormats());
        ASSERT_TRUE(InsertDefaultSetupRow(db()));
        SetupCopy.UserId = QStringLiteral("abc123");
    }
    void save(QWidget* window) { brivna::test::ExpectWholeScreen(window, window->objectName()); }
};

}  // namespace

TEST_P(QuestionsScreens, QuestionList)
{
    InsertQuestion(db(), QStringLiteral("How do I move money between two accounts in different currencies?"));
    // Dereferencing needs a successful insert. The first question's id is dropped because it stays
    // unsent, giving the list one question each unsent, sent and answered.
    const qint64 sent = *InsertQuestion(db(), QStringLiteral("Can I export my expenses to a spreadsheet?"));
    const qint64 answered = *InsertQuestion(db(), QStringLiteral("Where do I set a monthly limit?"));
    MarkQuestionSent(db(), sent, QDate(2024, 3, 1), QStringLiteral("41"));
    MarkQuestionSent(db(), answered, QDate(2024, 2, 20), QStringLiteral("40"));
    StoreAnswer(db(), answered, QDate(2024, 2, 22),
                QStringLiteral("Open Categories, choose the category and click Limit. The limit applies to every "
                               "month from the one you choose."));
    frmZadajPytanie window;
    window.Form_Activate();
    // Indexes start at 0, so 2 is the third row; with fewer rows this would be null.
    window.lvwPytania->setCurrentItem(window.lvwPytania->topLevelItem(2));
    save(&window);
}

TEST_P(QuestionsScreens, QuestionDialog)
{
    // Set before the dialog is built, so no id left in the shared state reaches it.
    HandOver.Picked.CurrentQuestion.Id = 0;
    frmZadajPytanieEdycja window;
    window.txtPytanie->setPlainText(QStringLiteral("Can I export my expenses to a spreadsheet?"));
    window.Form_Activate();
    save(&window);
}

TEST_P(QuestionsScreens, OnlineSettings)
{
    // Same user id as SetUp puts in SetupCopy, so stored row and copy agree.
    ASSERT_TRUE(SaveOnlineAccount(db(), QStringLiteral("abc123"), QStringLiteral("secret")));
    frmUstawieniaInternetowe window;
    window.Form_Activate();
    save(&window);
}

INSTANTIATE_TEST_SUITE_P(Editions, QuestionsScreens, brivna::test::Editions(), brivna::test::EditionName);
