/*
 * Stores a receipt as one expense row per line inside a single transaction, so a receipt is never
 * half written.
 */
#include "transactions/ReceiptQueries.h"

#include "core/data/Formats.h"

namespace brivna {

bool InsertReceiptLines(Database& db, const QDate& date, int kind, qint64 accountId, qint64 counterpartyId,
                        const std::vector<ReceiptLine>& lines)
{
    Transaction transaction(db);
    if (!transaction.active())
        return false;
    const SqlCondition insert(
        "INSERT INTO transakcje (data,rodzaj,przychod,wydatek,opis,kategoria,konto,kontrahent) VALUES "
        "(?,?,0,?,?,?,?,?)");
    for (const ReceiptLine& line : lines) {
        // A fresh copy of the statement for each line; the values must follow the column order of
        // the INSERT, where przychod is a fixed 0 and the amount goes to wydatek.
        SqlCondition statement = insert;
        statement.params = {date.toString(Qt::ISODate),
                            kind,
                            RoundToCent(line.amount),
                            line.description,
                            line.categoryCode,
                            accountId,
                            counterpartyId};
        // Leaving here skips the commit, so the lines already inserted are not kept.
        if (!db.execute(statement))
            return false;
    }
    return transaction.commit();
}

}  // namespace brivna
