#pragma once
// What the transfer-order editor reads: the planned item that gives amount
// and title, the counterparty that is paid, and the user's own data from the
// settings row. The editor writes nothing.

#include "core/data/Database.h"

#include <QString>

#include <optional>

namespace brivna {

struct ScheduledPayment {
    double amount = 0;  // income plus expense (one of them is zero), rounded to the cent
    QString description;
};

struct PayeeDetails {
    QString nazwa, adres, miasto, bank, lk, konto;
};

struct PayerDetails {
    QString imie, nazwisko, ulica, miasto, bank, lk, konto;
};

// Nothing when the row is not there or cannot be read.
std::optional<ScheduledPayment> QueryScheduledPayment(Database& db, qint64 scheduledId);
std::optional<PayeeDetails> QueryPayee(Database& db, qint64 counterpartyId);
std::optional<PayerDetails> QueryPayer(Database& db);

}  // namespace brivna
