/*
 * Runs the SQL behind the account tree, the balances and period figures, the account dialog and
 * the delete. For period figures the scope becomes a condition on konta, and the statements start
 * from konta, so an entry whose account row is gone joins nothing and is not counted. All-time
 * figures come from the kept totals instead. Money is summed in whole cents and turned into
 * amounts at the end, and the methods of AccountFlows and PeriodFigures derive balances from those
 * sums. The statements that store an account round its amounts to the cent first.
 */
#include "accounts/AccountQueries.h"

#include "core/data/AccountTotals.h"
#include "core/data/Formats.h"
#include "core/data/MonthlyTotals.h"

namespace brivna {

namespace {

// The scope as a condition on konta.
SqlCondition scopeCondition(const AccountScope& scope)
{
    // A kind or account id travels as a bound value, not as text, so it must stay in step with the
    // question mark beside it when conditions are joined.
    switch (scope.level) {
    case AccountScope::Level::Kind:
        return {" konta.rodzaj=? ", {scope.id}};
    case AccountScope::Level::Account:
        return {" konta.id=? ", {scope.id}};
    case AccountScope::Level::All:
        break;
    }
    // The condition is never empty, because callers put it straight after WHERE. The blanks at
    // both ends keep it apart from the text joined on either side.
    return " 1=1 ";
}

// Figures added and taken in whole cents.
double sum(double a, double b) { return CentsToAmount(ToCents(a) + ToCents(b)); }
// With 0.30 and 0.10 this takes 10 from 30 cents and gives 0.20, where plain doubles would give
// 0.19999999999999998.
double difference(double a, double b) { return CentsToAmount(ToCents(a) - ToCents(b)); }

// Sums over the scope's transfers (as "m"), by the side the scope stands on:
// "nakonto" for transfers in, "zkonta" for transfers out. konta is the outer
// table of the join, so each account of the scope reads its transfers from
// the index (account, date, amount).
SqlCondition transferSums(const char* side, const SqlCondition& columns, const SqlCondition& where)
{
    // The side is a column name, which SQL cannot take as a bound value, so it goes into the text.
    // Pass a literal column name here, never user input.
    return SqlCondition("SELECT ") + columns
           + SqlCondition(QStringLiteral(" FROM konta CROSS JOIN wewnetrzne AS m ON m.%1=konta.id WHERE ")
                              .arg(QLatin1String(side)))
           + where;
}

// The same over done incomes and expenses (as "m"), read from the index
// (account, date, amounts).
SqlCondition entrySums(const SqlCondition& columns, const SqlCondition& where)
{
    return SqlCondition("SELECT ") + columns + " FROM konta CROSS JOIN transakcje AS m ON m.konto=konta.id WHERE "
           + where;
}

// Reads into flows the scope's done incomes, expenses and transfers in and
// out from one day to another (both included; a null day leaves that end
// open): the whole months from the monthly totals, the days of the months cut
// at the ends from the entries and transfers. One statement adds them all up.
void readMovements(Database& db, const SqlCondition& scope, const QDate& from, const QDate& to, AccountFlows& flows)
{
    // For 10 January to 20 March, February comes from the monthly totals, and 10 to 31 January and
    // 1 to 20 March are read day by day.
    const MonthlyCut cut = CutAtMonths(from, to);
    // Every part yields the same four columns in the same order, with 0 where it has nothing to
    // add, since a union matches columns by position. UNION ALL also keeps equal rows: two incomes
    // of the same amount must both count.
    SqlCondition parts;
    if (cut.months) {
        // These columns go in without CentsOf beside others that pass through it, so the common
        // sum relies on the monthly totals being held in cents.
        AddUnionAll(parts, SqlCondition("SELECT s.przychody AS przychod, s.wydatki AS wydatek, "
                                        "s.przelewyna AS na, s.przelewyz AS z "
                                        "FROM konta CROSS JOIN sumymiesiecznekont AS s ON s.konto=konta.id WHERE ")
                               + scope + cut.monthsIn(QStringLiteral("s.miesiac")));
    }
    const QString amount = CentsOf(QStringLiteral("m.kwota"));
    for (const auto& days : cut.days) {
        // One condition serves both tables, because entries and transfers are each joined as "m"
        // and both have a column data.
        const SqlCondition where = scope + MonthlyCut::daysIn(QStringLiteral("m.data"), days);
        AddUnionAll(parts,
                    entrySums(QStringLiteral("%1 AS przychod, %2 AS wydatek, 0 AS na, 0 AS z")
                                  .arg(CentsOf(QStringLiteral("m.przychod")), CentsOf(QStringLiteral("m.wydatek"))),
                              where));
        // Transfers are read twice, once for each side. One between two accounts of the scope
        // gives a row under na and another under z, and the two cancel out in movement().
        AddUnionAll(parts,
                    transferSums("nakonto", QStringLiteral("0 AS przychod, 0 AS wydatek, %1 AS na, 0 AS z").arg(amount),
                                 where));
        AddUnionAll(
            parts,
            transferSums("zkonta", QStringLiteral("0 AS przychod, 0 AS wydatek, 0 AS na, %1 AS z").arg(amount), where));
    }
    // A union takes its column names from its first SELECT. Either a monthly or a daily part may
    // come first, so each part carries the aliases summed here.
    Recordset rs = db.query(SqlCondition("SELECT SUM(przychod), SUM(wydatek), SUM(na), SUM(z) FROM (") + parts + ")");
    flows.incomes = AmountFromCents(rs, 0);
    flows.expenses = AmountFromCents(rs, 1);
    flows.transfersIn = AmountFromCents(rs, 2);
    flows.transfersOut = AmountFromCents(rs, 3);
}

}  // namespace

// ---- The tree -------------------------------------------------------------------

std::vector<AccountTreeRow> QueryAccountTree(Database& db)
{
    // The quotes around limit are needed because LIMIT is an SQL keyword. The order by id within a
    // kind is also the order in which the browser adds the accounts under it.
    return ReadRows(db.query("SELECT id,nazwa,rodzaj,\"limit\" FROM konta ORDER BY rodzaj,id"),
                    [](const Recordset& rs) {
        return AccountTreeRow{rs.id(QStringLiteral("id")), rs.text(QStringLiteral("nazwa")),
                              int(rs.value(QStringLiteral("rodzaj")).toLongLong()),
                              GetFieldNumber(rs, QStringLiteral("limit"))};
    });
}

// ---- Balances -------------------------------------------------------------------

double AccountFlows::openingBalance() const { return difference(opening, debt); }

// Incomes 100.10, expenses 40.05, transfers in 20.00 and out 5.00 give 10010 - 4005 + 2000 - 500 =
// 7505 cents, so 75.05.
double AccountFlows::movement() const
{
    return CentsToAmount(ToCents(incomes) - ToCents(expenses) + ToCents(transfersIn) - ToCents(transfersOut));
}

double AccountFlows::balance() const { return sum(openingBalance(), movement()); }

// within.balance() includes the opening balances of accounts created in the period, so such an
// account raises the end balance but not the start balance.
double PeriodFigures::endBalance() const { return sum(startBalance(), within.balance()); }

// For the same reason this can differ from within.movement(): a new account opened with 500.00 and
// no entries gives a change of 500.00.
double PeriodFigures::change() const { return difference(endBalance(), startBalance()); }

double PeriodFigures::openingShown() const { return sum(before.openingBalance(), within.openingBalance()); }

// Read from the totals the data file keeps per account, never summed over the entries.
AccountFlows QueryScopeFlows(Database& db, const AccountScope& scope)
{
    // This local hides the helper function sum() for the rest of the method.
    TotalsInCents sum;
    if (scope.level == AccountScope::Level::Account) {
        if (const std::optional<AccountTotalsRow> row = QueryAccountTotalsOf(db, scope.id))
            sum = row->totals;
    } else {
        // A missing result is read as an empty list, so nothing is added. For the whole scope
        // every kind's row counts, even a kind that the tree does not show.
        for (const KindTotalsRow& row : QueryKindTotals(db).value_or(std::vector<KindTotalsRow>{})) {
            if (scope.level == AccountScope::Level::Kind && row.kind != scope.id)
                continue;
            sum.opening += row.totals.opening;
            sum.openingDebt += row.totals.openingDebt;
            sum.incomes += row.totals.incomes;
            sum.expenses += row.totals.expenses;
            sum.transfersIn += row.totals.transfersIn;
            sum.transfersOut += row.totals.transfersOut;
        }
    }
    // The values fill AccountFlows by position. Two swapped ones would still compile, so keep them
    // in the order of its fields.
    return {CentsToAmount(sum.opening),  CentsToAmount(sum.openingDebt), CentsToAmount(sum.incomes),
            CentsToAmount(sum.expenses), CentsToAmount(sum.transfersIn), CentsToAmount(sum.transfersOut)};
}

PeriodFigures QueryPeriodFigures(Database& db, const AccountScope& scope, const QDate& first, const QDate& last)
{
    PeriodFigures figures;
    // before keeps its zeros here, so startBalance() is 0 and endBalance() is the whole balance.
    // The last day is not looked at, even when one is given.
    if (first.isNull()) {
        figures.within = QueryScopeFlows(db, scope);
        return figures;
    }
    const SqlCondition where = scopeCondition(scope);

    // Opening balances, by the accounts' creation days.
    {
        // For March, an account created on 15 February falls under before, one of 10 March under
        // within, and one of 2 April under neither. The six dates follow the question marks from
        // left to right, and the scope's own value comes after them, as its condition ends the
        // text.
        Recordset rs = db.query(
            SqlCondition(QStringLiteral("SELECT SUM(CASE WHEN datautworzenia<? THEN %1 ELSE 0 END),"
                                        "SUM(CASE WHEN datautworzenia<? THEN %2 ELSE 0 END),"
                                        "SUM(CASE WHEN datautworzenia>=? AND datautworzenia<=? THEN %1 ELSE 0 END),"
                                        "SUM(CASE WHEN datautworzenia>=? AND datautworzenia<=? THEN %2 ELSE 0 END) "
                                        "FROM konta WHERE ")
                             .arg(CentsOf(QStringLiteral("bowinien")), CentsOf(QStringLiteral("boma"))),
                         {first, first, first, last, first, last})
            + where);
        figures.before.opening = AmountFromCents(rs, 0);
        figures.before.debt = AmountFromCents(rs, 1);
        figures.within.opening = AmountFromCents(rs, 2);
        figures.within.debt = AmountFromCents(rs, 3);
    }

    // Entries and transfers by their dates.
    readMovements(db, where, QDate(), first.addDays(-1), figures.before);
    // The earlier call ends on the day before first, so the two ranges meet without a gap and no
    // entry counts twice.
    readMovements(db, where, first, last, figures.within);
    return figures;
}

// ---- One account ----------------------------------------------------------------

std::optional<AccountDetails> QueryAccount(Database& db, qint64 id)
{
    Recordset rs =
        db.query({"SELECT id,nazwa,opis,rodzaj,bowinien,boma,\"limit\",datautworzenia FROM konta WHERE id=?", {id}});
    if (rs.isEof())
        return std::nullopt;
    // Only the first ten characters of the creation day are parsed, so a time stored after the
    // date does no harm. A text that is no date gives an invalid QDate.
    return AccountDetails{rs.id(QStringLiteral("id")),
                          rs.text(QStringLiteral("nazwa")),
                          rs.text(QStringLiteral("opis")),
                          int(rs.value(QStringLiteral("rodzaj")).toLongLong()),
                          GetFieldNumber(rs, QStringLiteral("bowinien")),
                          GetFieldNumber(rs, QStringLiteral("boma")),
                          GetFieldNumber(rs, QStringLiteral("limit")),
                          QDate::fromString(rs.text(QStringLiteral("datautworzenia")).left(10), Qt::ISODate)};
}

int CountAccountsNamed(Database& db, const QString& name)
{
    // The whole name, case folded by the program's like() in every alphabet.
    return db.scalar({"SELECT COUNT(*) FROM konta WHERE nazwa LIKE ? ESCAPE '\\'", {ExactPattern(name)}}).toInt();
}

qint64 InsertAccount(Database& db, const AccountDetails& account)
{
    // The values must follow the order of the column list, which begins with the creation day.
    const bool ok =
        db.execute({"INSERT INTO konta (datautworzenia,nazwa,opis,rodzaj,bowinien,boma,\"limit\") "
                    "VALUES (?,?,?,?,?,?,?)",
                    {account.created, account.name, account.description, account.kind, RoundToCent(account.opening),
                     RoundToCent(account.debt), RoundToCent(account.limit)}});
    // 0 can stand for failure because the dialog also takes the id 0 to mean an account not yet
    // stored.
    return ok ? db.lastInsertId() : 0;
}

// account.created is ignored, so a caller may leave any date in it when changing an account.
bool UpdateAccount(Database& db, const AccountDetails& account)
{
    return db.execute({"UPDATE konta SET nazwa=?,opis=?,rodzaj=?,bowinien=?,boma=?,\"limit\"=? WHERE id=?",
                       {account.name, account.description, account.kind, RoundToCent(account.opening),
                        RoundToCent(account.debt), RoundToCent(account.limit), account.id}});
}

// ---- Deleting ---------------------------------------------------------------------

int CountAccountReferences(Database& db, qint64 id)
{
    // The id is bound six times, once for each question mark. A transfer with the account on both
    // sides counts once, because of the OR. Templates are not counted: they do not prevent a
    // delete and go with the account.
    const QVariant count =
        db.scalar({"SELECT (SELECT COUNT(id) FROM transakcje WHERE konto=?)"
                   "+(SELECT COUNT(id) FROM zaplanowane WHERE konto=?)"
                   "+(SELECT COUNT(id) FROM wewnetrzne WHERE nakonto=? OR zkonta=?)"
                   "+(SELECT COUNT(id) FROM zaplanowanewewnetrzne WHERE nakonto=? OR zkonta=?)",
                   {id, id, id, id, id, id}});
    // A sum of counts is never NULL, so an invalid value means that no count was made. Callers
    // must not take -1 for "unused".
    return count.isValid() ? count.toInt() : -1;
}

AccountDeletion DeleteUnusedAccount(Database& db, qint64 id)
{
    Transaction transaction(db);
    if (!transaction.active())
        return AccountDeletion::Failed;
    // Counted inside the transaction even if the caller has just done so, because a reference may
    // have been added while the user was being asked.
    const int references = CountAccountReferences(db, id);
    if (references > 0)
        return AccountDeletion::Referenced;
    // The chain stops at the first failure, so a failed count deletes nothing, and a return from
    // here skips the commit.
    if (references < 0 || !db.execute({"DELETE FROM konta WHERE id=?", {id}})
        || !db.execute({"DELETE FROM szablony WHERE konto=?", {id}})
        || !db.execute({"DELETE FROM szablonywewnetrzne WHERE nakonto=? OR zkonta=?", {id, id}}))
        return AccountDeletion::Failed;
    return transaction.commit() ? AccountDeletion::Deleted : AccountDeletion::Failed;
}

}  // namespace brivna
