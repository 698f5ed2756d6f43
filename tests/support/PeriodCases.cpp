/*
 * Makes the input for tests of period figures in two independent parts: a list of named periods
 * whose ends come from PeriodBounds, and a repeatable set of rows written to a database. The
 * periods are chosen around the dates the rows fall on, so some cut through the rows, one range
 * spans them all and some lie outside them. A statement that fails is reported as a test failure,
 * and the filling goes on.
 */
#include "tests/support/PeriodCases.h"

#include "core/state/PeriodFilter.h"

#include <gtest/gtest.h>

#include <random>

namespace brivna::test {

std::vector<PeriodCase> PeriodCasesOfEveryKind()
{
    std::vector<PeriodCase> cases{{QStringLiteral("all time"), QDate(), QDate()}};
    const QDate workingDates[] = {QDate(2024, 1, 1),  QDate(2024, 2, 29),  QDate(2024, 3, 31), QDate(2024, 4, 15),
                                  QDate(2024, 7, 31), QDate(2024, 12, 30), QDate(2025, 1, 2),  QDate(2023, 6, 10)};
    // Indexed by the number of the PeriodKinds value, so the names must keep the enum's order from
    // Day to Year; the blank one fills place 0.
    const char* const kinds[] = {"", "day", "week", "month", "quarter", "year"};
    for (const QDate& day : workingDates) {
        for (int kind = int(PeriodKinds::Day); kind <= int(PeriodKinds::Year); ++kind) {
            const auto [first, last] = PeriodBounds(PeriodKinds(kind), day, QDate(), QDate());
            cases.push_back(
                {QStringLiteral("%1 at %2").arg(QLatin1String(kinds[kind]), day.toString(Qt::ISODate)), first, last});
        }
    }
    const std::pair<QDate, QDate> ranges[] = {
        {QDate(2024, 2, 10), QDate(2024, 2, 20)},   // inside a month
        {QDate(2024, 3, 31), QDate(2024, 4, 1)},    // across one month's end
        {QDate(2023, 12, 20), QDate(2024, 1, 10)},  // across a year's end, no whole month
        {QDate(2024, 3, 1), QDate(2024, 4, 15)},    // from a month's first day into the next
        {QDate(2024, 2, 10), QDate(2024, 4, 30)},   // from inside a month to a later one's last day
        {QDate(2024, 1, 31), QDate(2024, 3, 1)},    // one whole month, cut at both ends
        {QDate(2024, 3, 1), QDate(2024, 3, 31)},    // exactly one month
        {QDate(2024, 1, 1), QDate(2024, 6, 30)},    // whole months only
        {QDate(2023, 12, 15), QDate(2025, 1, 14)},  // years, cut at both ends
        {QDate(2020, 1, 1), QDate(2030, 12, 31)},   // more than the file holds
        {QDate(2024, 5, 5), QDate(2024, 4, 4)},     // backwards: nothing
    };
    for (const auto& [from, to] : ranges) {
        const auto [first, last] = PeriodBounds(PeriodKinds::Range, QDate(), from, to);
        cases.push_back(
            {QStringLiteral("range %1 to %2").arg(from.toString(Qt::ISODate), to.toString(Qt::ISODate)), first, last});
    }
    return cases;
}

void AddEntriesAcrossMonths(Database& db, const std::vector<qint64>& accounts, const std::vector<QString>& codes)
{
    // Each draw moves the generator on, so adding, dropping or reordering one changes the rows
    // after it. The braced value lists below keep the order fixed, since their items are evaluated
    // left to right.
    std::mt19937 random(20250117);
    auto uniform = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    // Day 0 is 2023-11-01 and day 485 is 2025-02-28, both included.
    auto date = [&] { return QDate(2023, 11, 1).addDays(uniform(0, 485)); };
    // Drawn in whole cents: 1 gives 0.01 and 500000 gives 5000.00.
    auto amount = [&] { return double(uniform(1, 500000)) / 100; };
    // Neither accounts nor codes may be empty: the upper bound would be -1, below the lower one.
    auto account = [&] { return accounts[std::size_t(uniform(0, int(accounts.size()) - 1))]; };
    auto code = [&] { return codes[std::size_t(uniform(0, int(codes.size()) - 1))]; };
    auto run = [&](const SqlCondition& statement) {
        EXPECT_TRUE(db.execute(statement)) << db.lastError().toStdString();
    };

    Transaction transaction(db);
    for (int i = 0; i < 600; ++i) {
        const int kind = uniform(1, 2);
        const double value = amount();
        // Kind 1 puts the amount in przychod and kind 2 in wydatek; the other column gets 0.
        run({"INSERT INTO transakcje (data, rodzaj, przychod, wydatek, kategoria, konto) VALUES (?, ?, ?, ?, ?, ?)",
             {date(), kind, kind == 1 ? value : 0.0, kind == 2 ? value : 0.0, code(), account()}});
    }
    // The two accounts are drawn separately, so a transfer may go from an account to itself.
    for (int i = 0; i < 200; ++i)
        run({"INSERT INTO wewnetrzne (data, kwota, zkonta, nakonto) VALUES (?, ?, ?, ?)",
             {date(), amount(), account(), account()}});
    // Later changes: entries moved to other days, accounts and codes, deleted.
    for (int i = 0; i < 60; ++i) {
        // The ids fit the rows added above if the tables began empty and number from 1. An id
        // deleted in an earlier round matches no row, and the statement still succeeds.
        run({"UPDATE transakcje SET data=? WHERE id=?", {date(), uniform(1, 600)}});
        run({"UPDATE transakcje SET konto=?, kategoria=? WHERE id=?", {account(), code(), uniform(1, 600)}});
        run({"UPDATE wewnetrzne SET data=?, kwota=? WHERE id=?", {date(), amount(), uniform(1, 200)}});
        run({"DELETE FROM transakcje WHERE id=?", {uniform(1, 600)}});
    }
    EXPECT_TRUE(transaction.commit());
}

}  // namespace brivna::test
