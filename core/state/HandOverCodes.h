#pragma once
// The coded values the windows hand each other in the shared hand-over
// (core/state/SharedState.h). Each value is the number the windows have
// always passed for it.

namespace brivna {

// Which pair of tables an editor or a list browser works on.
enum class ListSources {
    Planned = 1,  // the planned items
    Done = 2,     // the done entries and transfers
    Realise = 3,  // load a planned item, save it as done and delete the planned one
};

// The kind of record an editor works on.
enum class EditRecordTypes { Income = 1, Expense = 2, Transfer = 3 };

// A category or template kind (1 income, 2 expense, as stored in the data
// file) is the number of the record type it belongs to.
constexpr int KindOf(EditRecordTypes type) { return static_cast<int>(type); }
constexpr EditRecordTypes RecordTypeOfKind(int kind) { return static_cast<EditRecordTypes>(kind); }

// How an entity browser (accounts, categories, counterparties) works: Manage
// (Choose and a double click edit the item) or Pick (they hand it back and close).
enum class BrowserModes { Manage = 1, Pick = 2 };

// How a template list works: Manage (no Choose button, a double click edits)
// or Pick (a double click hands the template back and closes).
enum class TemplateListModes { Manage = 1, Pick = 2 };

// Which entity browser is open.
enum class OpenBrowsers { None = 0, Accounts = 1, Categories = 2, Counterparties = 3 };

// The period every list and total is cut to, around the working date; Range
// is DateRangeFrom..DateRangeTo. The values are also the indices of the
// browsers' period buttons.
enum class PeriodKinds { All = 0, Day = 1, Week = 2, Month = 3, Quarter = 4, Year = 5, Range = 6 };

}  // namespace brivna
