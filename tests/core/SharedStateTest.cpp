// The shared state as values: a scope keeps what a nested window changes.
#include "core/state/SharedState.h"

#include <gtest/gtest.h>

namespace brivna {
namespace {

TEST(SharedStateTest, KeepSharedPutsBackWhatANestedWindowChanged)
{
    // The copy serves both for the comparisons and for restoring the shared state at the end, so
    // that later tests do not see the 7 left in CurrentAccount.
    const HandOverState before = HandOver;
    {
        // Each guard takes the values as they are now and puts them back at the closing brace, so
        // it must stand before the changes. One guard can hold a whole group or several single
        // fields.
        KeepShared keepEditor(HandOver.Editor);
        KeepShared keepPeriod(HandOver.Period.PeriodKind, HandOver.Period.DateRangeFrom);
        HandOver.Editor.ListSource = ListSources::Realise;
        HandOver.Editor.EditRecordId = 42;
        HandOver.Period.PeriodKind = PeriodKinds::Range;
        HandOver.Period.DateRangeFrom = QDate(2001, 1, 1);
        HandOver.Picked.CurrentAccount.Id = 7;  // not kept: stays as the nested window left it
    }
    EXPECT_EQ(HandOver.Editor.ListSource, before.Editor.ListSource);
    EXPECT_EQ(HandOver.Editor.EditRecordId, before.Editor.EditRecordId);
    EXPECT_EQ(HandOver.Period.PeriodKind, before.Period.PeriodKind);
    EXPECT_EQ(HandOver.Period.DateRangeFrom, before.Period.DateRangeFrom);
    EXPECT_EQ(HandOver.Picked.CurrentAccount.Id, 7);
    HandOver = before;
}

TEST(SharedStateTest, AFreshHandOverHoldsNothingHandedOverAndStandsOnTheDayGiven)
{
    const HandOverState before = HandOver;
    // Values other than the fresh ones are set first, so the checks show that they were really
    // replaced.
    HandOver.Editor.ListSource = ListSources::Planned;
    HandOver.Period.PeriodKind = PeriodKinds::Range;
    HandOver = FreshHandOver(QDate(2024, 2, 29));
    EXPECT_EQ(HandOver.Editor.ListSource, ListSources::Done);
    EXPECT_EQ(HandOver.Period.PeriodKind, PeriodKinds::All);
    EXPECT_EQ(HandOver.Period.WorkingDate, QDate(2024, 2, 29));
    // Both ends of the range start on the given day, so the range covers just that day.
    EXPECT_EQ(HandOver.Period.DateRangeFrom, QDate(2024, 2, 29));
    EXPECT_EQ(HandOver.Period.DateRangeTo, QDate(2024, 2, 29));
    HandOver = before;
}

}  // namespace
}  // namespace brivna
