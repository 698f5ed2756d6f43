#pragma once
// A data file full of made-up but realistic-looking data, for benchmarks and
// for trying the windows: five years of incomes, expenses and transfers over
// accounts of every kind, full category trees of both kinds, counterparties
// and planned items around today.

#include <QDate>
#include <QString>

namespace brivna {

struct GeneratorOptions {
    QDate lastDay = QDate::currentDate();  // the newest done entry; five years end here
    int years = 5;
    int counterparties = 300;
    int entries = 100000;         // done incomes and expenses
    int transfers = 10000;        // done transfers
    int plannedEntries = 400;     // planned incomes and expenses
    int plannedTransfers = 100;   // planned transfers
    unsigned seed = 20240501;     // the same seed gives the same file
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
// rows of data/ and the generated data, inserted in one transaction. Returns an
// error text, empty on success; counts receives what was written.
QString GenerateDataFile(const QString& target, const GeneratorOptions& options = {},
                         GeneratedCounts* counts = nullptr);

}  // namespace brivna
