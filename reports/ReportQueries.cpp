#include "reports/ReportQueries.h"

#include <cmath>
#include <map>

namespace brivna {

Cents ToCents(double amount) { return std::llround(amount * 100); }

namespace {

// An amount column as whole cents, for sums that never drift.
#define CENTS(column) "CAST(ROUND(" column "*100) AS INTEGER)"

QDate dateOf(const Recordset& rs, int field) { return QDate::fromString(rs.value(field).toString(), Qt::ISODate); }

Cents amountOf(const Recordset& rs, int field) { return ToCents(rs.value(field).toDouble()); }

Cents centsOf(const Recordset& rs, int field) { return rs.value(field).toLongLong(); }

}  // namespace

// ---- Accounts -------------------------------------------------------------------------

AccountFigures& AccountFigures::operator+=(const AccountFigures& o)
{
    opening += o.opening;
    openingDebt += o.openingDebt;
    incomeBefore += o.incomeBefore;
    expenseBefore += o.expenseBefore;
    transfersInBefore += o.transfersInBefore;
    transfersOutBefore += o.transfersOutBefore;
    income += o.income;
    expense += o.expense;
    transfersIn += o.transfersIn;
    transfersOut += o.transfersOut;
    return *this;
}

namespace {

// Done incomes and expenses, transfers in and out of one account, of the
// entries that satisfy a period fragment. Each sum reads the account's index
// by account and date, which carries the amounts: a period is one stretch of
// it, whatever the size of the file.
struct Flows {
    Cents income = 0, expense = 0, transfersIn = 0, transfersOut = 0;
};

Flows queryFlows(Database& db, qint64 account, const SqlCondition& period)
{
    Flows f;
    const Recordset entries =
        db.query(SqlCondition("SELECT SUM(" CENTS("przychod") "), SUM(" CENTS("wydatek") ") FROM transakcje WHERE konto=?",
                              {account}) +
                 period);
    f.income = centsOf(entries, 0);
    f.expense = centsOf(entries, 1);
    f.transfersIn =
        db.scalar(SqlCondition("SELECT SUM(" CENTS("kwota") ") FROM wewnetrzne WHERE nakonto=?", {account}) + period)
            .toLongLong();
    f.transfersOut =
        db.scalar(SqlCondition("SELECT SUM(" CENTS("kwota") ") FROM wewnetrzne WHERE zkonta=?", {account}) + period)
            .toLongLong();
    return f;
}

}  // namespace

std::vector<AccountReportRow> QueryAccountFigures(Database& db, const QDate& first, const QDate& last)
{
    const SqlCondition periodWhere = DateRangeCondition(QStringLiteral("data"), first, last);
    std::vector<AccountReportRow> rows;
    for (Recordset rs = db.query("SELECT id, nazwa, rodzaj FROM konta ORDER BY rodzaj, id"); !rs.isEof(); rs.moveNext())
        rows.push_back({rs.value(0).toLongLong(), rs.value(1).toString(), rs.value(2).toInt(), {}});
    if (rows.empty())
        return rows;

    // The balances over all dates come from the totals the data file keeps;
    // what lies before the period is what they hold less what the period and
    // the time after it added, so only the period and its (short) aftermath
    // are summed here. Entries after the period are those after its last day,
    // or from its first day on when a range ends before it begins.
    std::map<qint64, TotalsInCents> totals;
    for (const AccountTotalsRow& row : QueryAccountTotals(db))
        totals[row.account] = row.totals;
    const SqlCondition afterWhere =
        last.isValid() ? SqlCondition(" AND data>? ", {std::max(last, first.addDays(-1))}) : SqlCondition(" AND 1=0 ");
    for (AccountReportRow& row : rows) {
        const TotalsInCents all = totals[row.id];
        const Flows in = queryFlows(db, row.id, periodWhere);
        const Flows later = queryFlows(db, row.id, afterWhere);
        AccountFigures& f = row.figures;
        f.opening = all.opening;
        f.openingDebt = all.openingDebt;
        f.incomeBefore = all.incomes - in.income - later.income;
        f.expenseBefore = all.expenses - in.expense - later.expense;
        f.transfersInBefore = all.transfersIn - in.transfersIn - later.transfersIn;
        f.transfersOutBefore = all.transfersOut - in.transfersOut - later.transfersOut;
        f.income = in.income;
        f.expense = in.expense;
        f.transfersIn = in.transfersIn;
        f.transfersOut = in.transfersOut;
    }
    return rows;
}

// ---- Categories --------------------------------------------------------------------

namespace {

// The sum of the own sums of the codes that begin with prefix (the prefix's own
// code included or not).
Cents sumWithPrefix(const std::map<QString, Cents>& own, const QString& prefix, bool includeItself)
{
    Cents sum = 0;
    for (auto it = own.lower_bound(prefix); it != own.end() && it->first.startsWith(prefix); ++it) {
        if (includeItself || it->first != prefix)
            sum += it->second;
    }
    return sum;
}

}  // namespace

std::vector<CategoryReportRow> QueryCategoryReport(Database& db, const QString& code, int kind, const QDate& first,
                                                   const QDate& last)
{
    std::vector<CategoryReportRow> rows;
    const bool whole = code == QLatin1String("Root");
    const SqlCondition list =
        whole ? SqlCondition("SELECT nazwa, identyfikator FROM kategorie WHERE rodzaj=? ORDER BY identyfikator", {kind})
              : SqlCondition("SELECT nazwa, identyfikator FROM kategorie WHERE rodzaj=? "
                             "AND substr(identyfikator, 1, ?)=? ORDER BY identyfikator",
                             {kind, code.size(), code});
    for (Recordset rs = db.query(list); !rs.isEof(); rs.moveNext())
        rows.push_back({rs.value(1).toString(), rs.value(0).toString(), 0, 0});
    if (rows.empty())
        return rows;

    // Every code's own sum, codes without a category included: the sums of a
    // subtree and of a parent's children are read off this one map. The kind
    // holds about half the entries, so a period is the narrower way in: likely()
    // tells the planner so, and it reads a short period by its dates.
    std::map<QString, Cents> own;
    const SqlCondition sums =
        SqlCondition("SELECT kategoria, SUM(" CENTS("przychod") ") + SUM(" CENTS("wydatek") ") FROM transakcje "
                     "WHERE likely(rodzaj=?)",
                     {kind}) +
        DateRangeCondition(QStringLiteral("data"), first, last) + SqlCondition(" GROUP BY kategoria");
    for (Recordset rs = db.query(sums); !rs.isEof(); rs.moveNext())
        own[rs.value(0).toString()] = centsOf(rs, 1);

    for (CategoryReportRow& row : rows) {
        row.total = sumWithPrefix(own, row.code, true);
        row.base = sumWithPrefix(own, row.code.left(row.code.size() - 1), false);
    }
    return rows;
}

// ---- Counterparties ----------------------------------------------------------------

std::vector<CounterpartySumRow> QueryCounterpartySums(Database& db, qint64 counterpartyId, const QDate& first,
                                                      const QDate& last)
{
    std::vector<CounterpartySumRow> rows;
    const SqlCondition selection = counterpartyId != 0 ? SqlCondition("transakcje.kontrahent=?", {counterpartyId})
                                                       : SqlCondition("transakcje.kontrahent>0");
    const SqlCondition statement =
        SqlCondition("SELECT transakcje.kontrahent, COALESCE(kontrahent.skrocona, ''), "
                     "SUM(" CENTS("transakcje.przychod") "), SUM(" CENTS("transakcje.wydatek") ") "
                     "FROM transakcje LEFT JOIN kontrahent ON kontrahent.id = transakcje.kontrahent WHERE ") +
        selection + DateRangeCondition(QStringLiteral("transakcje.data"), first, last) + SqlCondition(" GROUP BY transakcje.kontrahent ORDER BY transakcje.kontrahent");
    for (Recordset rs = db.query(statement); !rs.isEof(); rs.moveNext())
        rows.push_back({rs.value(0).toLongLong(), rs.value(1).toString(), centsOf(rs, 2), centsOf(rs, 3)});
    return rows;
}

#undef CENTS

}  // namespace brivna
