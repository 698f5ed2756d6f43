#pragma once
// A data file of made-up household finances, for trying the windows and for
// the benchmarks: years of incomes, expenses and transfers over accounts of
// every kind, the expense categories of the wizard's first set, and planned
// items around the last day. The money behaves as a household's does: the
// month's income covers its spending, cards are repaid each month, loans are
// paid off by instalments, and only cards and loans owe money.

#include <QDate>
#include <QString>

namespace brivna {

// Changes whenever the same options would give a different file, so that
// files made by an earlier generator are made anew.
inline constexpr int GeneratorVersion = 3;

struct GeneratorOptions {
    QDate lastDay = QDate::currentDate();  // the newest done entry; the years end here
    int years = 5;
    // A household's five years; the benchmarks ask for far more.
    int counterparties = 60;
    int entries = 6000;         // done incomes and expenses
    int transfers = 900;        // done transfers
    int plannedEntries = 40;    // planned incomes and expenses
    int plannedTransfers = 15;  // planned transfers
    unsigned seed = 20240501;   // the same seed gives the same file
};

// What a generated file holds.
struct GeneratedCounts {
    int accounts = 0;
    int categories = 0;
    int counterparties = 0;
    int entries = 0;
    int transfers = 0;
    int plannedEntries = 0;
    int plannedTransfers = 0;
};

// Builds a new data file at target (refusing an existing one) with the shipped
// rows of data/ and the generated data, inserted in one transaction, under a
// temporary name that is renamed to target only when the file is complete.
// Returns an error text, empty on success; counts receives what was written.
QString GenerateDataFile(const QString& target, const GeneratorOptions& options = {},
                         GeneratedCounts* counts = nullptr);

}  // namespace brivna
