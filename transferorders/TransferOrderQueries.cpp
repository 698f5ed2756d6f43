/*
 * Reads the editor's starting values with one query per function and copies them into plain
 * structs, so a caller handles no recordset. A row that is not found becomes an empty optional,
 * which the editor's Form_Load turns into blank fields.
 */
#include "transferorders/TransferOrderQueries.h"

#include "core/data/Formats.h"

namespace brivna {

std::optional<ScheduledPayment> QueryScheduledPayment(Database& db, qint64 scheduledId)
{
    Recordset rs = db.query({"SELECT przychod, wydatek, opis FROM zaplanowane WHERE id=?", {scheduledId}});
    if (rs.isEof())
        return std::nullopt;
    // With an income of 0 and an expense of 120.50 the sum is 120.50, so the caller need not know
    // which column was filled.
    return ScheduledPayment{
        RoundToCent(GetFieldNumber(rs, QStringLiteral("przychod")) + GetFieldNumber(rs, QStringLiteral("wydatek"))),
        rs.text(QStringLiteral("opis"))};
}

std::optional<PayeeDetails> QueryPayee(Database& db, qint64 counterpartyId)
{
    Recordset rs =
        db.query({"SELECT nazwa, adres, miasto, bank, lk, konto FROM kontrahent WHERE id=?", {counterpartyId}});
    if (rs.isEof())
        return std::nullopt;
    // Filled by position, and the six members are all strings, so a swapped pair would still
    // compile: keep the order in which the struct declares them.
    return PayeeDetails{rs.text(QStringLiteral("nazwa")),  rs.text(QStringLiteral("adres")),
                        rs.text(QStringLiteral("miasto")), rs.text(QStringLiteral("bank")),
                        rs.text(QStringLiteral("lk")),     rs.text(QStringLiteral("konto"))};
}

std::optional<PayerDetails> QueryPayer(Database& db)
{
    Recordset rs = db.query("SELECT imie, nazwisko, ulica, miasto, bank, lk, konto FROM setup LIMIT 1");
    if (rs.isEof())
        return std::nullopt;
    return PayerDetails{rs.text(QStringLiteral("imie")),  rs.text(QStringLiteral("nazwisko")),
                        rs.text(QStringLiteral("ulica")), rs.text(QStringLiteral("miasto")),
                        rs.text(QStringLiteral("bank")),  rs.text(QStringLiteral("lk")),
                        rs.text(QStringLiteral("konto"))};
}

}  // namespace brivna
