// The statements of the questions: values bound as they are, 64-bit ids,
// and a change to a question that is gone reported as such.
#include "tests/questions/QuestionsFixture.h"

#include <gtest/gtest.h>

namespace brivna::test {
namespace {

using QuestionQueriesTest = QuestionsTest;

TEST_F(QuestionQueriesTest, StatementsTakeTextsAndIdsAsTheyAre)
{
    // Texts that look like SQL are stored verbatim; ids beyond 16 bits work.
    ASSERT_TRUE(db().execute("INSERT INTO pytania (id, pytanie) VALUES (40000, 'a')"));
    EXPECT_TRUE(UpdateQuestionText(db(), 40000, QStringLiteral("x'); DROP TABLE pytania; --")));
    EXPECT_EQ(question(40000).pytanie, QStringLiteral("x'); DROP TABLE pytania; --"));
    EXPECT_TRUE(MarkQuestionSent(db(), 40000, today, QStringLiteral("s'1")));
    EXPECT_TRUE(StoreAnswer(db(), 40000, today, QStringLiteral("o'k")));
    EXPECT_EQ(question(40000),
              (QuestionRow{40000, QStringLiteral("x'); DROP TABLE pytania; --"), QStringLiteral("s'1"),
                           QStringLiteral("2024-03-15"), QStringLiteral("2024-03-15"), QStringLiteral("o'k")}));
    // A question that is gone changes nothing, and says so.
    EXPECT_TRUE(DeleteQuestion(db(), 40000));
    EXPECT_FALSE(DeleteQuestion(db(), 40000));
    EXPECT_FALSE(UpdateQuestionText(db(), 40000, QStringLiteral("b")));
    EXPECT_FALSE(MarkQuestionSent(db(), 40000, today, QStringLiteral("1")));
    EXPECT_FALSE(StoreAnswer(db(), 40000, today, QStringLiteral("1")));
}

}  // namespace
}  // namespace brivna::test
