#pragma once
// The receipt's statement: its lines written as done entries in one go.

#include "core/data/Database.h"

#include <QDate>
#include <QString>

#include <vector>

namespace brivna {

// One line of a receipt: what it cost, on what, and its own description.
struct ReceiptLine {
    double amount = 0;
    QString categoryCode;
    QString description;
};

// Writes one done row per line into transakcje, in the order given, all with
// the same date, kind, account and counterparty (0 = none), as one
// transaction: either every line is written or, when any statement fails,
// none and the file is as it was. False when nothing was written.
bool InsertReceiptLines(Database& db, const QDate& date, int kind, qint64 accountId, qint64 counterpartyId,
                        const std::vector<ReceiptLine>& lines);

}  // namespace brivna
