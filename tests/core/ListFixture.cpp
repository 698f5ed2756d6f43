/*
 * Pairs the filters that the openers of lists hand over with a reading order and the names of the
 * rows expected from them, over the household that SetUp stores. The filters take the ids of the
 * bank, the shop and the station from the fixture's fields, and the names are turned into ids
 * through the arrays SetUp fills, so SetUp has to run before these methods. Where dates tie, the
 * row stored later comes first in NewestFirst and last in OldestFirst, as in "e2 e1" against "e1
 * e2". A change to the household or its dates means working out the expected strings again.
 */
#include "tests/core/ListFixture.h"

#include "core/state/PeriodFilter.h"

namespace brivna::test {

// Periods are counted around Wednesday 17 May 2023, and rows sit close to their edges. The week is
// 15 to 21 May, so e6 of the 15th is in and e10 of the 12th is out. The month takes e4 of 1 May
// but not e5 of 30 April, which the quarter adds together with e12 of 1 June. The year still lacks
// e11 of 31 December 2022, which needs All. Three rows appear in no list: e7 has a code without a
// category, and the account of e8 and p7 was deleted.
std::vector<ListFixture::EntryOpener> ListFixture::entryOpeners() const
{
    // Serves the calendar row, whose first and last day are both 17 May. It lists p3 and p2 of
    // that very day, so both bounds count as inside the period. The other filters name their book
    // in place, and one that names none lists done entries, as the e names show.
    const EntryListFilter planned{.Book = Ledger::Planned};
    // Overdue ends on 16 May, the day before the pinned working day, so p2 and p3 of the 17th are
    // not overdue yet. It starts on 1 January 2001, which leaves out p5 of 31 December 2000. Of
    // the planned expenses "p4 p3 p2 p8 p5" only p8 of 5 May remains, and of the incomes p1 of 10
    // May.
    const QDate overdueFrom(2001, 1, 1), overdueTo = day(5, 16);
    // Incomes leaves out p6, whose amount is zero, while WithoutExpense and WithoutIncome both
    // keep the zero entry e9 and both drop e10, which has two amounts. Kind 3 is empty although e8
    // falls in May, because its account is gone; e4 stays under everyone although its counterparty
    // is gone. A search ignores case beyond ASCII and takes % literally: "50%" finds e11 but not
    // e4 with its 1500. Code "a" of kind 2 with its subtree gives e2, e3, e5 and e11, without it
    // e5 alone, and never e1, which has the same code in kind 1.
    return {
        // The main window's lists and their list reports over every period.
        {"main done all", inPeriod(EntryListFilter{}, PeriodKinds::All), ListOrder::NewestFirst, "e12 e9 e2 e1 e3 e6 e10 e4 e5 e11"},
        {"main planned all", inPeriod(EntryListFilter{.Book = Ledger::Planned}, PeriodKinds::All), ListOrder::NewestFirst,
         "p4 p6 p3 p2 p1 p8 p5"},
        {"report done all", inPeriod(EntryListFilter{}, PeriodKinds::All), ListOrder::OldestFirst, "e11 e5 e4 e10 e6 e3 e1 e2 e9 e12"},
        {"main done day", inPeriod(EntryListFilter{}, PeriodKinds::Day), ListOrder::NewestFirst, "e2 e1"},
        {"main planned day", inPeriod(EntryListFilter{.Book = Ledger::Planned}, PeriodKinds::Day), ListOrder::NewestFirst, "p3 p2"},
        {"report done day", inPeriod(EntryListFilter{}, PeriodKinds::Day), ListOrder::OldestFirst, "e1 e2"},
        {"main done week", inPeriod(EntryListFilter{}, PeriodKinds::Week), ListOrder::NewestFirst, "e9 e2 e1 e3 e6"},
        {"main planned week", inPeriod(EntryListFilter{.Book = Ledger::Planned}, PeriodKinds::Week), ListOrder::NewestFirst,
         "p6 p3 p2"},
        {"report done week", inPeriod(EntryListFilter{}, PeriodKinds::Week), ListOrder::OldestFirst, "e6 e3 e1 e2 e9"},
        {"main done month", inPeriod(EntryListFilter{}, PeriodKinds::Month), ListOrder::NewestFirst, "e9 e2 e1 e3 e6 e10 e4"},
        {"main planned month", inPeriod(EntryListFilter{.Book = Ledger::Planned}, PeriodKinds::Month), ListOrder::NewestFirst,
         "p6 p3 p2 p1 p8"},
        {"report done month", inPeriod(EntryListFilter{}, PeriodKinds::Month), ListOrder::OldestFirst, "e4 e10 e6 e3 e1 e2 e9"},
        {"main done quarter", inPeriod(EntryListFilter{}, PeriodKinds::Quarter), ListOrder::NewestFirst, "e12 e9 e2 e1 e3 e6 e10 e4 e5"},
        {"main planned quarter", inPeriod(EntryListFilter{.Book = Ledger::Planned}, PeriodKinds::Quarter), ListOrder::NewestFirst,
         "p4 p6 p3 p2 p1 p8"},
        {"report done quarter", inPeriod(EntryListFilter{}, PeriodKinds::Quarter), ListOrder::OldestFirst, "e5 e4 e10 e6 e3 e1 e2 e9 e12"},
        {"main done year", inPeriod(EntryListFilter{}, PeriodKinds::Year), ListOrder::NewestFirst, "e12 e9 e2 e1 e3 e6 e10 e4 e5"},
        {"main planned year", inPeriod(EntryListFilter{.Book = Ledger::Planned}, PeriodKinds::Year), ListOrder::NewestFirst,
         "p4 p6 p3 p2 p1 p8"},
        {"report done year", inPeriod(EntryListFilter{}, PeriodKinds::Year), ListOrder::OldestFirst, "e5 e4 e10 e6 e3 e1 e2 e9 e12"},
        {"main done range", inPeriod(EntryListFilter{}, PeriodKinds::Range), ListOrder::NewestFirst, "e2 e1 e3 e6 e10"},
        {"main planned range", inPeriod(EntryListFilter{.Book = Ledger::Planned}, PeriodKinds::Range), ListOrder::NewestFirst,
         "p3 p2 p1 p8"},
        {"report done range", inPeriod(EntryListFilter{}, PeriodKinds::Range), ListOrder::OldestFirst, "e10 e6 e3 e1 e2"},
        // The planned panel: incomes or expenses, all or overdue.
        {"planned incomes all", EntryListFilter{.Book = Ledger::Planned, .Side = EntrySide::Incomes},
         ListOrder::NewestFirst, "p1"},
        {"planned incomes overdue",
         between(EntryListFilter{.Book = Ledger::Planned, .Side = EntrySide::Incomes}, overdueFrom, overdueTo),
         ListOrder::NewestFirst, "p1"},
        {"planned expenses all", EntryListFilter{.Book = Ledger::Planned, .Side = EntrySide::Expenses},
         ListOrder::NewestFirst, "p4 p3 p2 p8 p5"},
        {"planned expenses overdue",
         between(EntryListFilter{.Book = Ledger::Planned, .Side = EntrySide::Expenses}, overdueFrom, overdueTo),
         ListOrder::NewestFirst, "p8"},
        // The balance panel: the month's incomes and expenses, the accounts of a kind.
        {"month incomes", inPeriod(EntryListFilter{.Side = EntrySide::WithoutExpense}, PeriodKinds::Month),
         ListOrder::NewestFirst, "e9 e1 e6"},
        {"month expenses", inPeriod(EntryListFilter{.Side = EntrySide::WithoutIncome}, PeriodKinds::Month),
         ListOrder::NewestFirst, "e9 e2 e3 e4"},
        {"account kind 1 month", inPeriod(EntryListFilter{.Account = AccountScope::kind(1)}, PeriodKinds::Month),
         ListOrder::NewestFirst, "e9 e2 e6"},
        {"account kind 2 month", inPeriod(EntryListFilter{.Account = AccountScope::kind(2)}, PeriodKinds::Month),
         ListOrder::NewestFirst, "e1 e3 e10 e4"},
        {"account kind 3 month", inPeriod(EntryListFilter{.Account = AccountScope::kind(3)}, PeriodKinds::Month),
         ListOrder::NewestFirst, ""},
        // The search: descriptions, amounts as shown, names; wildcards and literal % and _.
        {"search chleb", search("chleb"), ListOrder::NewestFirst, "e2 e11"},
        {"search 1 234,50", search("1 234,50"), ListOrder::NewestFirst, "e1"},
        {"search 1234,5", search("1234,5"), ListOrder::NewestFirst, "e1"},
        {"search żabka", search("żabka"), ListOrder::NewestFirst, "e2 e5"},
        {"search 50%", search("50%"), ListOrder::NewestFirst, "e11"},
        {"search rabatu_", search("rabatu_"), ListOrder::NewestFirst, "e11"},
        {"search bank ś", search("bank ś"), ListOrder::NewestFirst, "e1 e4 e11"},
        {"search *ka", search("*ka"), ListOrder::NewestFirst, "e12 e9 e2 e3 e6 e10 e5"},
        {"search m?eko", search("m?eko"), ListOrder::NewestFirst, "e3"},
        {"search 12,3", search("12,3"), ListOrder::NewestFirst, "e2"},
        // The calendar's day.
        {"calendar day", between(planned, day(5, 17), day(5, 17)), ListOrder::NewestFirst, "p3 p2"},
        // The account browser: all, a kind, one account.
        {"accounts all", EntryListFilter{}, ListOrder::NewestFirst, "e12 e9 e2 e1 e3 e6 e10 e4 e5 e11"},
        {"accounts all month", inPeriod(EntryListFilter{}, PeriodKinds::Month), ListOrder::NewestFirst,
         "e9 e2 e1 e3 e6 e10 e4"},
        {"accounts kind 1", EntryListFilter{.Account = AccountScope::kind(1)}, ListOrder::NewestFirst, "e9 e2 e6 e5"},
        {"accounts kind 2", EntryListFilter{.Account = AccountScope::kind(2)}, ListOrder::NewestFirst,
         "e12 e1 e3 e10 e4 e11"},
        {"accounts bank", EntryListFilter{.Account = AccountScope::account(bank)}, ListOrder::NewestFirst, "e1 e4 e11"},
        {"accounts bank month", inPeriod(EntryListFilter{.Account = AccountScope::account(bank)}, PeriodKinds::Month),
         ListOrder::NewestFirst, "e1 e4"},
        // The category browser: a whole kind, or a code with its subtree.
        {"categories 1 Root", EntryListFilter{.CategoryKind = 1}, ListOrder::NewestFirst, "e9 e1 e6"},
        {"categories 2 Root", EntryListFilter{.CategoryKind = 2}, ListOrder::NewestFirst, "e12 e2 e3 e10 e4 e5 e11"},
        {"categories 2 Root month", inPeriod(EntryListFilter{.CategoryKind = 2}, PeriodKinds::Month), ListOrder::NewestFirst,
         "e2 e3 e10 e4"},
        {"categories 2 a", EntryListFilter{.CategoryKind = 2, .CategoryCode = "a", .CategorySubtree = true},
         ListOrder::NewestFirst, "e2 e3 e5 e11"},
        {"categories 2 a month",
         inPeriod(EntryListFilter{.CategoryKind = 2, .CategoryCode = "a", .CategorySubtree = true}, PeriodKinds::Month),
         ListOrder::NewestFirst, "e2 e3"},
        {"categories 2 b", EntryListFilter{.CategoryKind = 2, .CategoryCode = "b", .CategorySubtree = true},
         ListOrder::NewestFirst, "e12 e10 e4"},
        {"categories 1 a", EntryListFilter{.CategoryKind = 1, .CategoryCode = "a", .CategorySubtree = true},
         ListOrder::NewestFirst, "e9 e1"},
        {"categories 2 ab", EntryListFilter{.CategoryKind = 2, .CategoryCode = "ab", .CategorySubtree = true},
         ListOrder::NewestFirst, "e2 e11"},
        {"categories 2 ab month",
         inPeriod(EntryListFilter{.CategoryKind = 2, .CategoryCode = "ab", .CategorySubtree = true}, PeriodKinds::Month),
         ListOrder::NewestFirst, "e2"},
        // The counterparty browser: one, or every entry with a counterparty.
        {"counterparty shop", EntryListFilter{.Counterparty = CounterpartyScope::one(shop)}, ListOrder::NewestFirst,
         "e2 e5"},
        {"counterparty station month",
         inPeriod(EntryListFilter{.Counterparty = CounterpartyScope::one(station)}, PeriodKinds::Month),
         ListOrder::NewestFirst, "e1"},
        {"counterparty everyone", EntryListFilter{.Counterparty = CounterpartyScope::everyone()},
         ListOrder::NewestFirst, "e2 e1 e4 e5 e11"},
        {"counterparty everyone month",
         inPeriod(EntryListFilter{.Counterparty = CounterpartyScope::everyone()}, PeriodKinds::Month), ListOrder::NewestFirst,
         "e2 e1 e4"},
        // The reports' detail lists: an account, a code of a kind without its subtree, a counterparty.
        {"detail account bank", EntryListFilter{.Account = AccountScope::account(bank)}, ListOrder::OldestFirst,
         "e11 e4 e1"},
        {"detail account bank month", inPeriod(EntryListFilter{.Account = AccountScope::account(bank)}, PeriodKinds::Month),
         ListOrder::OldestFirst, "e4 e1"},
        {"detail category 2 ab", EntryListFilter{.CategoryKind = 2, .CategoryCode = "ab"}, ListOrder::OldestFirst,
         "e11 e2"},
        {"detail category 2 ab month", inPeriod(EntryListFilter{.CategoryKind = 2, .CategoryCode = "ab"}, PeriodKinds::Month),
         ListOrder::OldestFirst, "e2"},
        {"detail category 2 a", EntryListFilter{.CategoryKind = 2, .CategoryCode = "a"}, ListOrder::OldestFirst, "e5"},
        {"detail category 2 a month", inPeriod(EntryListFilter{.CategoryKind = 2, .CategoryCode = "a"}, PeriodKinds::Month),
         ListOrder::OldestFirst, ""},
        {"detail category 1 a", EntryListFilter{.CategoryKind = 1, .CategoryCode = "a"}, ListOrder::OldestFirst,
         "e1 e9"},
        {"detail counterparty shop", EntryListFilter{.Counterparty = CounterpartyScope::one(shop)},
         ListOrder::OldestFirst, "e5 e2"},
        {"detail counterparty shop month",
         inPeriod(EntryListFilter{.Counterparty = CounterpartyScope::one(shop)}, PeriodKinds::Month), ListOrder::OldestFirst,
         "e2"},
    };
}

// Two transfers appear in no list, because one of their sides is the deleted account: t4 of 28
// April, which the quarter would otherwise show, and q4 of 20 May, which the week would. The range
// runs from 2 to 17 May with both ends included, so it holds t3 of the 2nd and t1 and t2 of the
// 17th, but not q2 of the 25th. Only All reaches back to t5 of November 2022.
std::vector<ListFixture::TransferOpener> ListFixture::transferOpeners() const
{
    // An account scope matches when either side of the transfer does. Kind 1 is the cash account
    // alone, so it lists t1, t3 and t5 and leaves out t2, which goes from bank to card. Both sides
    // of t2 are of kind 2, yet it is expected once there, not twice. Kind 2 gives the same rows as
    // the whole list, since each listed transfer touches the bank or the card. The bank alone
    // loses t3, which goes from card to cash, and its month also loses t5.
    return {
        // The main window's lists and the list report over every period.
        {"main transfers all", inPeriod(TransferListFilter{}, PeriodKinds::All), ListOrder::NewestFirst, "t2 t1 t3 t5"},
        {"main planned transfers all", inPeriod(TransferListFilter{.Book = Ledger::Planned}, PeriodKinds::All), ListOrder::NewestFirst,
         "q2 q3 q1"},
        {"report transfers all", inPeriod(TransferListFilter{}, PeriodKinds::All), ListOrder::OldestFirst, "t5 t3 t1 t2"},
        {"main transfers day", inPeriod(TransferListFilter{}, PeriodKinds::Day), ListOrder::NewestFirst, "t2 t1"},
        {"main planned transfers day", inPeriod(TransferListFilter{.Book = Ledger::Planned}, PeriodKinds::Day), ListOrder::NewestFirst,
         "q3 q1"},
        {"report transfers day", inPeriod(TransferListFilter{}, PeriodKinds::Day), ListOrder::OldestFirst, "t1 t2"},
        {"main transfers week", inPeriod(TransferListFilter{}, PeriodKinds::Week), ListOrder::NewestFirst, "t2 t1"},
        {"main planned transfers week", inPeriod(TransferListFilter{.Book = Ledger::Planned}, PeriodKinds::Week),
         ListOrder::NewestFirst, "q3 q1"},
        {"report transfers week", inPeriod(TransferListFilter{}, PeriodKinds::Week), ListOrder::OldestFirst, "t1 t2"},
        {"main transfers month", inPeriod(TransferListFilter{}, PeriodKinds::Month), ListOrder::NewestFirst, "t2 t1 t3"},
        {"main planned transfers month", inPeriod(TransferListFilter{.Book = Ledger::Planned}, PeriodKinds::Month),
         ListOrder::NewestFirst, "q2 q3 q1"},
        {"report transfers month", inPeriod(TransferListFilter{}, PeriodKinds::Month), ListOrder::OldestFirst, "t3 t1 t2"},
        {"main transfers quarter", inPeriod(TransferListFilter{}, PeriodKinds::Quarter), ListOrder::NewestFirst, "t2 t1 t3"},
        {"main planned transfers quarter", inPeriod(TransferListFilter{.Book = Ledger::Planned}, PeriodKinds::Quarter),
         ListOrder::NewestFirst, "q2 q3 q1"},
        {"report transfers quarter", inPeriod(TransferListFilter{}, PeriodKinds::Quarter), ListOrder::OldestFirst, "t3 t1 t2"},
        {"main transfers year", inPeriod(TransferListFilter{}, PeriodKinds::Year), ListOrder::NewestFirst, "t2 t1 t3"},
        {"main planned transfers year", inPeriod(TransferListFilter{.Book = Ledger::Planned}, PeriodKinds::Year),
         ListOrder::NewestFirst, "q2 q3 q1"},
        {"report transfers year", inPeriod(TransferListFilter{}, PeriodKinds::Year), ListOrder::OldestFirst, "t3 t1 t2"},
        {"main transfers range", inPeriod(TransferListFilter{}, PeriodKinds::Range), ListOrder::NewestFirst, "t2 t1 t3"},
        {"main planned transfers range", inPeriod(TransferListFilter{.Book = Ledger::Planned}, PeriodKinds::Range),
         ListOrder::NewestFirst, "q3 q1"},
        {"report transfers range", inPeriod(TransferListFilter{}, PeriodKinds::Range), ListOrder::OldestFirst, "t3 t1 t2"},
        {"calendar day", between(TransferListFilter{.Book = Ledger::Planned}, day(5, 17), day(5, 17)),
         ListOrder::NewestFirst, "q3 q1"},
        // The account browser: a transfer counts for a kind or an account on either side.
        {"accounts kind 1", TransferListFilter{.Account = AccountScope::kind(1)}, ListOrder::NewestFirst, "t1 t3 t5"},
        {"accounts kind 1 month", inPeriod(TransferListFilter{.Account = AccountScope::kind(1)}, PeriodKinds::Month),
         ListOrder::NewestFirst, "t1 t3"},
        {"accounts kind 2", TransferListFilter{.Account = AccountScope::kind(2)}, ListOrder::NewestFirst,
         "t2 t1 t3 t5"},
        {"accounts kind 2 month", inPeriod(TransferListFilter{.Account = AccountScope::kind(2)}, PeriodKinds::Month),
         ListOrder::NewestFirst, "t2 t1 t3"},
        {"accounts bank", TransferListFilter{.Account = AccountScope::account(bank)}, ListOrder::NewestFirst,
         "t2 t1 t5"},
        {"accounts bank month", inPeriod(TransferListFilter{.Account = AccountScope::account(bank)}, PeriodKinds::Month),
         ListOrder::NewestFirst, "t2 t1"},
    };
}

// Keeps the order of the names, so the result can be compared directly with the ids of a list that
// was read, and a wrong order fails as a wrong row does. A name given twice yields its id twice.
std::vector<qint64> ListFixture::idsOf(const QString& names) const
{
    std::vector<qint64> ids;
    // Skipping empty parts makes an empty string give no ids, which is what the openers that
    // expect an empty list need. Without it the split would yield one empty name, and taking its
    // first letter below would be out of range.
    for (const QString& name : names.split(u' ', Qt::SkipEmptyParts)) {
        // The number is the index itself, since SetUp fills the arrays from 1: "e12" reads e[12].
        // Slot 0 is never filled and stays 0.
        const int n = name.mid(1).toInt();
        const char table = name.at(0).toLatin1();
        // Any letter other than e, p or t is looked up among the planned transfers. The number has
        // to be one that SetUp filled: up to 12 for e, 8 for p, 5 for t and 4 for q. A new row in
        // the household therefore needs a larger array in the header as well.
        ids.push_back(table == 'e' ? e[n] : table == 'p' ? p[n] : table == 't' ? t[n] : q[n]);
    }
    return ids;
}

}  // namespace brivna::test
