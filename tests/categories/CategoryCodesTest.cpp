// The code scheme: the next child code by code point, gaps kept, "{" after "z".
#include "categories/CategoryCodes.h"

#include <gtest/gtest.h>

namespace brivna {
namespace {

TEST(CategoryCodes, NextChildCodeFollowsTheHighestSiblingByCodePoint)
{
    const struct {
        const char* parent;
        QStringList siblings;
        const char* next;
    } cases[] = {
        {"-", {}, "a"},
        {"b", {}, "ba"},
        {"abc", {}, "abca"},
        {"-", {"a", "b"}, "c"},
        {"a", {"aa", "ab", "ad"}, "ae"},  // the gap at "ac" stays
        {"a", {"ad", "aa", "ab"}, "ae"},  // whatever the order they come in
        {"-", {"y", "z"}, "{"},           // past "z" comes "{"
        {"a", {"az", "a{", "ab"}, "a|"},  // "{" sorts after the letters
        {"abc", {"abcz"}, "abc{"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.next);
        EXPECT_EQ(NextChildCode(QString::fromLatin1(c.parent), c.siblings), QString::fromLatin1(c.next));
    }
}

TEST(CategoryCodes, SubtreeEndAndParentKeys)
{
    EXPECT_EQ(SubtreeEnd(QStringLiteral("ab")), QStringLiteral("ac"));
    EXPECT_EQ(SubtreeEnd(QStringLiteral("z")), QStringLiteral("{"));
    EXPECT_EQ(ParentColumnOfKey(QStringLiteral("Root")), QStringLiteral("-"));
    EXPECT_EQ(ParentColumnOfKey(QStringLiteral("ab")), QStringLiteral("ab"));
    EXPECT_EQ(ParentKeyOfColumn(QStringLiteral("-")), QStringLiteral("Root"));
    EXPECT_EQ(ParentKeyOfColumn(QStringLiteral("ab")), QStringLiteral("ab"));
}

}  // namespace
}  // namespace brivna
