// The shared state as values: a scope keeps what a nested window changes.
#include "core/state/SharedState.h"

#include <gtest/gtest.h>

namespace brivna {
namespace {

TEST(SharedStateTest, KeepSharedPutsBackWhatANestedWindowChanged)
{
    const HandOverState before = HandOver;
    {
        KeepShared keepEditor(HandOver.Editor);
        KeepShared keepPeriod(PeriodKind, DateRangeFrom);
        ListSource = 3;
        EditRecordId = 42;
        PeriodKind = 6;
        DateRangeFrom = QDate(2001, 1, 1);
        CurrentAccount.Id = 7;  // not kept: stays as the nested window left it
    }
    EXPECT_EQ(ListSource, before.Editor.ListSource);
    EXPECT_EQ(EditRecordId, before.Editor.EditRecordId);
    EXPECT_EQ(PeriodKind, before.Period.PeriodKind);
    EXPECT_EQ(DateRangeFrom, before.Period.DateRangeFrom);
    EXPECT_EQ(CurrentAccount.Id, 7);
    HandOver = before;
}

TEST(SharedStateTest, TheGivenNamesAreTheFieldsOfTheGroups)
{
    const HandOverState before = HandOver;
    HandOver.Editor.ListSource = 1;
    EXPECT_EQ(ListSource, 1);
    WorkingDate = QDate(2024, 2, 29);
    EXPECT_EQ(HandOver.Period.WorkingDate, QDate(2024, 2, 29));
    HandOver = FreshHandOver(Today());
    EXPECT_EQ(ListSource, 2);
    EXPECT_EQ(WorkingDate, Today());
    HandOver = before;
}

}  // namespace
}  // namespace brivna
