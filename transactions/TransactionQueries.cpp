/*
 * Stores and reads back income and expense entries and transfers between accounts, each call
 * running on the caller's connection and keeping no state between calls. The Ledger argument
 * chooses a table name that is placed into the SQL text, while the values themselves are bound as
 * parameters. Plain inserting and realising build their row through the same statement helpers, so
 * a realised item is written just like a newly entered done one. Failure comes back as nullopt, 0
 * or false rather than as a message, so the caller has to test the result and tell the user.
 */
#include "transactions/TransactionQueries.h"

#include "core/data/AccountTotals.h"
#include "core/data/CoreQueries.h"
#include "core/data/Formats.h"

#include <cmath>

namespace brivna {

namespace {

// Text that is not an ISO date, empty text included, gives an invalid QDate and no error.
QDate dateField(const Recordset& rs, const QString& field) { return QDate::fromString(rs.text(field), Qt::ISODate); }

// Runs an insert and gives the new row's id, 0 when it failed.
qint64 insertRow(Database& db, const SqlCondition& statement) { return db.execute(statement) ? db.lastInsertId() : 0; }

// Inserts the done row, then deletes the planned one; both or neither.
qint64 realise(Database& db, const SqlCondition& insert, const SqlCondition& deletePlanned)
{
    // Opened before the insert so that both statements fall inside it. The returns below that skip
    // the commit rely on this object going out of scope to undo a done row already inserted.
    Transaction transaction(db);
    if (!transaction.active())
        return 0;
    const qint64 id = insertRow(db, insert);
    // The order matters: the planned row is deleted only after the insert gave an id, and the
    // commit is tried only after the delete succeeded. A failed commit also yields 0, so the
    // caller never receives the id of a row that did not last.
    if (id == 0 || !db.execute(deletePlanned) || !transaction.commit())
        return 0;
    return id;
}

}  // namespace

// ---- Accounts as the editors read them -------------------------------------------

double QueryAccountBalance(Database& db, qint64 accountId)
{
    // The totals are kept in cents and turned into an amount at the end, so 12345 becomes 123.45.
    // An account without a totals row reads as 0, the same as one whose balance really is zero.
    const auto row = QueryAccountTotalsOf(db, accountId);
    return row ? CentsToAmount(row->totals.balance()) : 0;
}

AccountFiguresRow QueryAccountFigures(Database& db, qint64 accountId)
{
    return {QueryAccountCreationDate(db, accountId), QueryAccountBalance(db, accountId)};
}

// ---- Income and expense entries --------------------------------------------------

std::optional<StoredEntry> QueryEntry(Database& db, Ledger ledger, qint64 id)
{
    // The category is joined on kind and code together, because a code is unique only within its
    // kind. The LEFT JOIN keeps an entry whose kontrahent is 0 or no longer exists. Mind the
    // aliases when reading fields: konto and kontrahent are names here, their ids being numerkonta
    // and numerkontrahenta, and rodzaj is the account's kind, while the entry's own is
    // rodzajtransakcji.
    const QString sql =
        QStringLiteral(
            "SELECT t.id AS id, t.rodzaj AS rodzajtransakcji, t.data AS data, t.przychod AS przychod, "
            "t.wydatek AS wydatek, t.opis AS opis, t.kontrahent AS numerkontrahenta, "
            "t.kategoria AS identyfikatorkategorii, t.konto AS numerkonta, kategorie.nazwa AS nazwakategoria, "
            "kontrahent.skrocona AS kontrahent, konta.nazwa AS konto, konta.rodzaj AS rodzaj "
            "FROM ((%1 AS t INNER JOIN konta ON t.konto = konta.id) "
            "INNER JOIN kategorie ON kategorie.rodzaj = t.rodzaj AND t.kategoria = kategorie.identyfikator) "
            "LEFT JOIN kontrahent ON t.kontrahent = kontrahent.id "
            "WHERE t.id=?")
            .arg(EntryTable(ledger));
    Recordset rs = db.query({sql, {id}});
    if (rs.isEof())
        return std::nullopt;
    StoredEntry entry;
    entry.id = rs.id(QStringLiteral("id"));
    entry.kind = int(rs.id(QStringLiteral("rodzajtransakcji")));
    entry.date = dateField(rs, QStringLiteral("data"));
    entry.income = GetFieldNumber(rs, QStringLiteral("przychod"));
    entry.expense = GetFieldNumber(rs, QStringLiteral("wydatek"));
    entry.description = rs.text(QStringLiteral("opis"));
    entry.counterpartyId = rs.id(QStringLiteral("numerkontrahenta"));
    entry.categoryCode = rs.text(QStringLiteral("identyfikatorkategorii"));
    entry.accountId = rs.id(QStringLiteral("numerkonta"));
    entry.categoryName = rs.text(QStringLiteral("nazwakategoria"));
    entry.counterpartyShortName = rs.text(QStringLiteral("kontrahent"));
    entry.accountName = rs.text(QStringLiteral("konto"));
    entry.accountKind = int(rs.id(QStringLiteral("rodzaj")));
    return entry;
}

namespace {

// The placeholders are positional, so the values must follow the column list exactly. Income and
// expense are both doubles, and swapping them would compile and quietly turn one into the other.
// Rounding happens here, so 19.999 is stored as 20.00 whichever caller supplied it.
SqlCondition insertEntryStatement(Ledger ledger, const EntryValues& v)
{
    return {QStringLiteral("INSERT INTO %1 (data,rodzaj,przychod,wydatek,opis,kategoria,konto,kontrahent) "
                           "VALUES (?,?,?,?,?,?,?,?)")
                .arg(EntryTable(ledger)),
            {v.date, v.kind, RoundToCent(v.income), RoundToCent(v.expense), v.description, v.categoryCode, v.accountId,
             v.counterpartyId}};
}

}  // namespace

qint64 InsertEntry(Database& db, Ledger ledger, const EntryValues& values)
{
    return insertRow(db, insertEntryStatement(ledger, values));
}

// The kind in the values is not bound. The category code must therefore belong to the kind the row
// already has, or the join in QueryEntry will no longer find the entry. The id comes last because
// its placeholder stands in the WHERE clause.
bool UpdateEntry(Database& db, Ledger ledger, qint64 id, const EntryValues& v)
{
    return db.execute({QStringLiteral("UPDATE %1 SET data=?, przychod=?, wydatek=?, opis=?, kategoria=?, konto=?, "
                                      "kontrahent=? WHERE id=?")
                           .arg(EntryTable(ledger)),
                       {v.date, RoundToCent(v.income), RoundToCent(v.expense), v.description, v.categoryCode,
                        v.accountId, v.counterpartyId, id}});
}

// The done row is built from the given values and not copied from the planned one, so changes made
// in the editor take effect. The planned row is identified by its id alone, and the id returned
// belongs to the done table.
qint64 RealiseEntry(Database& db, qint64 plannedId, const EntryValues& values)
{
    return realise(db, insertEntryStatement(Ledger::Done, values), {"DELETE FROM zaplanowane WHERE id=?", {plannedId}});
}

// ---- Transfers between own accounts ------------------------------------------------

std::optional<StoredTransfer> QueryTransfer(Database& db, Ledger ledger, qint64 id)
{
    // One arg call replaces each %1 with the table name. The accounts table appears twice, as
    // konta for the source and kontaprim for the destination, so each side finds its own name and
    // kind in a single row.
    const QString sql = QStringLiteral(
                            "SELECT %1.id AS id, %1.data AS data, %1.kwota AS kwota, %1.opis AS opis, "
                            "%1.zkonta AS zkonta, %1.nakonto AS nakonto, konta.nazwa AS nazwazkonta, "
                            "konta.rodzaj AS rodzajzkonta, kontaprim.nazwa AS nazwanakonto, "
                            "kontaprim.rodzaj AS rodzajnakonto "
                            "FROM %1, konta, konta AS kontaprim "
                            "WHERE konta.id=%1.zkonta AND kontaprim.id=%1.nakonto AND %1.id=?")
                            .arg(TransferTable(ledger));
    Recordset rs = db.query({sql, {id}});
    if (rs.isEof())
        return std::nullopt;
    StoredTransfer transfer;
    transfer.id = rs.id(QStringLiteral("id"));
    transfer.date = dateField(rs, QStringLiteral("data"));
    transfer.amount = GetFieldNumber(rs, QStringLiteral("kwota"));
    transfer.description = rs.text(QStringLiteral("opis"));
    transfer.sourceAccountId = rs.id(QStringLiteral("zkonta"));
    transfer.destinationAccountId = rs.id(QStringLiteral("nakonto"));
    transfer.sourceName = rs.text(QStringLiteral("nazwazkonta"));
    transfer.sourceKind = int(rs.id(QStringLiteral("rodzajzkonta")));
    transfer.destinationName = rs.text(QStringLiteral("nazwanakonto"));
    transfer.destinationKind = int(rs.id(QStringLiteral("rodzajnakonto")));
    return transfer;
}

namespace {

// Source comes before destination in both lists. Both are plain 64-bit ids, so exchanging them
// would reverse the direction of the transfer without any compile error.
SqlCondition insertTransferStatement(Ledger ledger, const TransferValues& v)
{
    return {
        QStringLiteral("INSERT INTO %1 (data,kwota,opis,zkonta,nakonto) VALUES (?,?,?,?,?)").arg(TransferTable(ledger)),
        {v.date, RoundToCent(v.amount), v.description, v.sourceAccountId, v.destinationAccountId}};
}

}  // namespace

qint64 InsertTransfer(Database& db, Ledger ledger, const TransferValues& values)
{
    return insertRow(db, insertTransferStatement(ledger, values));
}

bool UpdateTransfer(Database& db, Ledger ledger, qint64 id, const TransferValues& v)
{
    return db.execute({QStringLiteral("UPDATE %1 SET data=?, kwota=?, opis=?, zkonta=?, nakonto=? WHERE id=?")
                           .arg(TransferTable(ledger)),
                       {v.date, RoundToCent(v.amount), v.description, v.sourceAccountId, v.destinationAccountId, id}});
}

// Works as RealiseEntry does, on the transfer tables. The table in the DELETE is written out and
// must stay the planned counterpart of the one Ledger::Done selects.
qint64 RealiseTransfer(Database& db, qint64 plannedId, const TransferValues& values)
{
    return realise(db, insertTransferStatement(Ledger::Done, values),
                   {"DELETE FROM zaplanowanewewnetrzne WHERE id=?", {plannedId}});
}

}  // namespace brivna
