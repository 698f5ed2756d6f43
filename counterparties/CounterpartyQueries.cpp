/*
 * Runs the SQL for counterparties: the list, planned items, period totals, single records and
 * their changes. The functions work on the caller's Database and return plain values, so no open
 * query outlives a call. Money is added in whole cents. Deleting a counterparty opens a
 * transaction of its own, because it checks for references and then changes two tables; the other
 * writes are single statements.
 */
#include "counterparties/CounterpartyQueries.h"

#include "core/data/AccountTotals.h"
#include "core/data/Formats.h"
#include "core/data/MonthlyTotals.h"

namespace brivna {

// ---- The list ---------------------------------------------------------------------

std::vector<CounterpartyListRow> QueryCounterpartyList(Database& db)
{
    // The collation nazwa is not built into SQLite, so the connection must have it registered. The
    // id settles the order of equal short names.
    return ReadRows(db.query("SELECT id,skrocona,opis FROM kontrahent ORDER BY skrocona COLLATE nazwa,id"),
                    [](const Recordset& rs) {
        return CounterpartyListRow{rs.id(QStringLiteral("id")), rs.text(QStringLiteral("skrocona")),
                                   rs.text(QStringLiteral("opis"))};
    });
}

// ---- Planned items ------------------------------------------------------------------

CounterpartySchedule QueryCounterpartySchedule(Database& db, qint64 counterpartyId, const QDate& workingDate)
{
    CounterpartySchedule schedule;
    schedule.items = ReadRows(db.query({"SELECT id,data,przychod,wydatek,opis FROM zaplanowane WHERE kontrahent=? "
                                        "ORDER BY data,id DESC",
                                        {counterpartyId}}),
                              [](const Recordset& rs) {
        // Only the first ten characters are parsed, so a stored 2024-03-05 00:00:00 gives 5 March
        // 2024.
        return ScheduledItemRow{rs.id(QStringLiteral("id")),
                                QDate::fromString(rs.text(QStringLiteral("data")).left(10), Qt::ISODate),
                                GetFieldNumber(rs, QStringLiteral("przychod")),
                                GetFieldNumber(rs, QStringLiteral("wydatek")), rs.text(QStringLiteral("opis"))};
    });
    // Each amount becomes cents before it is added, so three times 0.10 makes exactly 30 and no
    // binary fraction builds up.
    for (const ScheduledItemRow& row : schedule.items) {
        schedule.incomeCents += ToCents(row.income);
        schedule.expenseCents += ToCents(row.expense);
        // Overdue: dated before the working date; the working date itself is not.
        if (row.date < workingDate) {
            // The overdue sums are a part of the totals above. With a working date of 10 May, an
            // item of 9 May counts in both and one of 10 May in the totals alone.
            schedule.overdueIncomeCents += ToCents(row.income);
            schedule.overdueExpenseCents += ToCents(row.expense);
        }
    }
    return schedule;
}

// Deleting an id that matches no row is no SQL error, so true does not prove that a row was
// removed.
bool DeleteScheduledItem(Database& db, qint64 id) { return db.execute({"DELETE FROM zaplanowane WHERE id=?", {id}}); }

// ---- Done entries of a period -----------------------------------------------------------

CounterpartyPeriodTotals QueryCounterpartyPeriodTotals(Database& db, const CounterpartyScope& scope, const QDate& first,
                                                       const QDate& last)
{
    // The whole months from the monthly totals kept per counterparty, the
    // days of the months cut at the period's ends from the entries: each
    // counterparty with entries in such a month reads its days as one
    // stretch of the counterparty index. Amounts are summed in whole cents.
    const SqlCondition scopeOfMonths =
        scope.all ? SqlCondition(" m.kontrahent>0 ") : SqlCondition(" m.kontrahent=? ", {scope.id});
    // A period from 15 January to 10 March leaves February to the monthly totals, and 15 to 31
    // January and 1 to 10 March to the entries.
    const MonthlyCut cut = CutAtMonths(first, last);
    SqlCondition parts;
    if (cut.months) {
        AddUnionAll(parts, SqlCondition("SELECT m.ile, m.przychody, m.wydatki "
                                        "FROM sumymiesiecznekontrahentow AS m WHERE")
                               + scopeOfMonths + cut.monthsIn(QStringLiteral("m.miesiac")));
    }
    // The parts are joined with UNION ALL because a plain UNION would drop a part whose count and
    // sums happen to equal another's.
    for (const auto& days : cut.days) {
        // SQLite keeps the table order of a CROSS JOIN, so the month's rows are read first and the
        // entries are looked up for each counterparty found. This relies on one row per
        // counterparty and month; a second would count the entries twice. A stretch of days lies
        // within one month, so its first day gives the key.
        AddUnionAll(parts,
                    SqlCondition(QStringLiteral("SELECT COUNT(*) AS ile, SUM(%1) AS przychody, SUM(%2) AS wydatki "
                                                "FROM sumymiesiecznekontrahentow AS m CROSS JOIN transakcje AS t "
                                                "ON t.kontrahent=m.kontrahent WHERE m.miesiac=? AND")
                                     .arg(CentsOf(QStringLiteral("t.przychod")), CentsOf(QStringLiteral("t.wydatek"))),
                                 {MonthKey(days.first)})
                        + scopeOfMonths + MonthlyCut::daysIn(QStringLiteral("t.data"), days));
    }
    Recordset rs = db.query(SqlCondition("SELECT SUM(ile), SUM(przychody), SUM(wydatki) FROM (") + parts + ")");
    if (rs.isEof())
        return {};
    // SUM over no rows gives NULL, which toLongLong turns into 0, so a period without entries
    // comes out as zeros.
    return {rs.value(0).toLongLong(), CentsToAmount(rs.value(1).toLongLong()), CentsToAmount(rs.value(2).toLongLong())};
}

// ---- One counterparty -------------------------------------------------------------------

std::optional<CounterpartyDetails> QueryCounterparty(Database& db, qint64 id)
{
    Recordset rs =
        db.query({"SELECT id,skrocona,opis,nazwa,adres,miasto,telefon,konto,bank,lk FROM kontrahent WHERE id=?", {id}});
    if (rs.isEof())
        return std::nullopt;
    // The values are matched to the fields by position, and all but the id are texts, so a swapped
    // pair would still compile.
    return CounterpartyDetails{rs.id(QStringLiteral("id")),        rs.text(QStringLiteral("skrocona")),
                               rs.text(QStringLiteral("opis")),    rs.text(QStringLiteral("nazwa")),
                               rs.text(QStringLiteral("adres")),   rs.text(QStringLiteral("miasto")),
                               rs.text(QStringLiteral("telefon")), rs.text(QStringLiteral("konto")),
                               rs.text(QStringLiteral("bank")),    rs.text(QStringLiteral("lk"))};
}

// No id is left out of the count, so a stored counterparty being edited counts itself while its
// name is unchanged.
int CountCounterpartiesNamed(Database& db, const QString& shortName)
{
    // The whole name, case folded by the program's like() in every alphabet.
    return db.scalar({"SELECT COUNT(*) FROM kontrahent WHERE skrocona LIKE ? ESCAPE '\\'", {ExactPattern(shortName)}})
        .toInt();
}

// The id in c is ignored; the database assigns one, and 0 reports a failed insert.
qint64 InsertCounterparty(Database& db, const CounterpartyDetails& c)
{
    const bool ok = db.execute(
        {"INSERT INTO kontrahent (skrocona,opis,nazwa,adres,miasto,telefon,konto,bank,lk) "
         "VALUES (?,?,?,?,?,?,?,?,?)",
         {c.shortName, c.description, c.fullName, c.street, c.town, c.telephone, c.account, c.bank, c.checkNumber}});
    return ok ? db.lastInsertId() : 0;
}

bool UpdateCounterparty(Database& db, const CounterpartyDetails& c)
{
    // The change count catches an id that no longer exists, where the statement succeeds but
    // touches nothing. SQLite also counts a matched row whose values stay the same, so saving
    // unaltered details returns true.
    return db.execute({"UPDATE kontrahent SET skrocona=?,opis=?,nazwa=?,adres=?,miasto=?,telefon=?,konto=?,bank=?,lk=? "
                       "WHERE id=?",
                       {c.shortName, c.description, c.fullName, c.street, c.town, c.telephone, c.account, c.bank,
                        c.checkNumber, c.id}})
           && db.changes() == 1;
}

// ---- Deleting -------------------------------------------------------------------------------

int CountCounterpartyReferences(Database& db, qint64 id)
{
    const QVariant count =
        db.scalar({"SELECT (SELECT COUNT(id) FROM transakcje WHERE kontrahent=?)"
                   "+(SELECT COUNT(id) FROM zaplanowane WHERE kontrahent=?)",
                   {id, id}});
    // An unreadable count becomes -1, so that it cannot pass for 0, which would allow the
    // deletion.
    return count.isValid() ? count.toInt() : -1;
}

CounterpartyDeletion DeleteUnusedCounterparty(Database& db, qint64 id)
{
    if (id < 1)
        return CounterpartyDeletion::Failed;
    // The count and both deletes share one transaction, so the templates in szablony and the
    // counterparty go together or not at all.
    Transaction transaction(db);
    if (!transaction.active())
        return CounterpartyDeletion::Failed;
    const int references = CountCounterpartyReferences(db, id);
    if (references > 0)
        return CounterpartyDeletion::Referenced;
    // A negative count ends here before either DELETE runs, and a failure of either one returns
    // without reaching the commit.
    if (references < 0 || !db.execute({"DELETE FROM kontrahent WHERE id=?", {id}})
        || !db.execute({"DELETE FROM szablony WHERE kontrahent=?", {id}}))
        return CounterpartyDeletion::Failed;
    return transaction.commit() ? CounterpartyDeletion::Deleted : CounterpartyDeletion::Failed;
}

}  // namespace brivna
