#include "reports/ReportQueries.h"

#include "core/data/MonthlyTotals.h"
#include "core/state/PeriodFilter.h"

#include <QHash>

#include <map>

namespace brivna {

namespace {

QDate dateOf(const Recordset& rs, int field) { return QDate::fromString(rs.value(field).toString(), Qt::ISODate); }

Cents centsOf(const Recordset& rs, int field) { return rs.value(field).toLongLong(); }

// The month of an ISO date column, "YYYY-MM", as the grouped statements give it.
#define MONTH_OF(column) "substr(" column ", 1, 7)"

// The position of each month among the months asked for, by its "YYYY-MM".
QHash<QString, int> monthPositions(const std::vector<MonthRange>& months)
{
    QHash<QString, int> positions;
    for (size_t i = 0; i < months.size(); ++i)
        positions.insert(MonthKey(months[i].first), int(i));
    return positions;
}

// The condition of the whole stretch of months on "data".
SqlCondition monthsCondition(const std::vector<MonthRange>& months)
{
    return SqlCondition(" AND data>=? AND data<=? ", {months.front().first, months.back().last});
}

}  // namespace

// ---- Months ------------------------------------------------------------------------

std::vector<MonthRange> MonthsEndingWith(const QDate& date, int count)
{
    std::vector<MonthRange> months;
    for (int back = count - 1; back >= 0; --back) {
        const auto [first, last] = PeriodBounds(PeriodKinds::Month, date.addMonths(-back), {}, {});
        months.push_back({first, last});
    }
    return months;
}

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
        db.query(SqlCondition(QStringLiteral("SELECT SUM(%1), SUM(%2) FROM transakcje WHERE konto=?")
                                  .arg(CentsOf(QStringLiteral("przychod")), CentsOf(QStringLiteral("wydatek"))),
                              {account})
                 + period);
    f.income = centsOf(entries, 0);
    f.expense = centsOf(entries, 1);
    const QString transfers = QStringLiteral("SELECT SUM(%1) FROM wewnetrzne WHERE %2=?");
    const QString amount = CentsOf(QStringLiteral("kwota"));
    f.transfersIn =
        db.scalar(SqlCondition(transfers.arg(amount, QStringLiteral("nakonto")), {account}) + period).toLongLong();
    f.transfersOut =
        db.scalar(SqlCondition(transfers.arg(amount, QStringLiteral("zkonta")), {account}) + period).toLongLong();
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
// code included or not); sums are one amount or one per month.
Cents addTo(Cents sum, Cents own) { return sum + own; }
MonthlyCents addTo(MonthlyCents sum, const MonthlyCents& own)
{
    for (size_t i = 0; i < sum.size() && i < own.size(); ++i)
        sum[i] += own[i];
    return sum;
}

template <typename Sum>
Sum sumWithPrefix(const std::map<QString, Sum>& own, const QString& prefix, bool includeItself, Sum sum)
{
    for (auto it = own.lower_bound(prefix); it != own.end() && it->first.startsWith(prefix); ++it) {
        if (includeItself || it->first != prefix)
            sum = addTo(std::move(sum), it->second);
    }
    return sum;
}

// The categories of a kind in code order (each directly before its subtree):
// all of them for "Root", else the category of the code and its subtree; as
// code and name.
std::vector<std::pair<QString, QString>> categoryList(Database& db, const QString& code, int kind)
{
    const SqlCondition list =
        code == QLatin1String("Root")
            ? SqlCondition("SELECT identyfikator, nazwa FROM kategorie WHERE rodzaj=? ORDER BY identyfikator", {kind})
            : SqlCondition(
                "SELECT identyfikator, nazwa FROM kategorie WHERE rodzaj=? "
                "AND substr(identyfikator, 1, ?)=? ORDER BY identyfikator",
                {kind, code.size(), code});
    std::vector<std::pair<QString, QString>> categories;
    for (Recordset rs = db.query(list); !rs.isEof(); rs.moveNext())
        categories.emplace_back(rs.value(0).toString(), rs.value(1).toString());
    return categories;
}

}  // namespace

std::vector<CategoryReportRow> QueryCategoryReport(Database& db, const QString& code, int kind, const QDate& first,
                                                   const QDate& last)
{
    std::vector<CategoryReportRow> rows;
    for (auto& [categoryCode, name] : categoryList(db, code, kind))
        rows.push_back({categoryCode, name, 0, 0});
    if (rows.empty())
        return rows;

    // Every code's own sum, codes without a category included: the sums of a
    // subtree and of a parent's children are read off this one map. The kind
    // holds about half the entries, so a period is the narrower way in: likely()
    // tells the planner so, and it reads a short period by its dates.
    std::map<QString, Cents> own;
    const SqlCondition sums =
        SqlCondition(QStringLiteral("SELECT kategoria, SUM(%1) + SUM(%2) FROM transakcje WHERE likely(rodzaj=?)")
                         .arg(CentsOf(QStringLiteral("przychod")), CentsOf(QStringLiteral("wydatek"))),
                     {kind})
        + DateRangeCondition(QStringLiteral("data"), first, last) + SqlCondition(" GROUP BY kategoria");
    for (Recordset rs = db.query(sums); !rs.isEof(); rs.moveNext())
        own[rs.value(0).toString()] = centsOf(rs, 1);

    for (CategoryReportRow& row : rows) {
        row.total = sumWithPrefix(own, row.code, true, Cents(0));
        row.base = sumWithPrefix(own, row.code.left(row.code.size() - 1), false, Cents(0));
    }
    return rows;
}

CategoryMonths QueryCategoryMonths(Database& db, const QString& code, int kind, const std::vector<MonthRange>& months)
{
    CategoryMonths result;
    const MonthlyCents zeros(months.size(), 0);
    result.kindTotals = zeros;
    if (months.empty())
        return result;
    // Every code's own sum of each month over the stretch of the months: the
    // whole months from the monthly totals, the days of a month the stretch
    // cuts from the entries by their dates. Both name a month by "YYYY-MM".
    const MonthlyCut cut = CutAtMonths(months.front().first, months.back().last);
    SqlCondition parts;
    if (cut.months) {
        AddUnionAll(parts, SqlCondition("SELECT kategoria, miesiac, przychody + wydatki AS suma "
                                        "FROM sumymiesiecznekategorii WHERE rodzaj=?",
                                        {kind})
                               + cut.monthsIn(QStringLiteral("miesiac")));
    }
    for (const auto& days : cut.days) {
        AddUnionAll(
            parts,
            SqlCondition(QStringLiteral("SELECT kategoria, " MONTH_OF("data") " AS miesiac, %1 + %2 AS suma "
                                                                              "FROM transakcje WHERE likely(rodzaj=?)")
                             .arg(CentsOf(QStringLiteral("przychod")), CentsOf(QStringLiteral("wydatek"))),
                         {kind})
                + MonthlyCut::daysIn(QStringLiteral("data"), days));
    }
    const QHash<QString, int> positions = monthPositions(months);
    std::map<QString, MonthlyCents> own;
    for (Recordset rs = db.query(SqlCondition("SELECT kategoria, miesiac, SUM(suma) FROM (") + parts
                                 + ") GROUP BY kategoria, miesiac");
         !rs.isEof(); rs.moveNext()) {
        const int month = positions.value(rs.value(1).toString(), -1);
        if (month < 0)
            continue;
        auto [it, added] = own.try_emplace(rs.value(0).toString(), zeros);
        it->second[month] += centsOf(rs, 2);
        result.kindTotals[month] += centsOf(rs, 2);
    }
    for (auto& [categoryCode, name] : categoryList(db, code, kind))
        result.rows.push_back({categoryCode, name, sumWithPrefix(own, categoryCode, true, zeros)});
    return result;
}

// ---- Accounts over months ------------------------------------------------------------

std::vector<AccountMonthsRow> QueryAccountMonthEndBalances(Database& db, const std::vector<MonthRange>& months)
{
    std::vector<AccountMonthsRow> rows;
    std::vector<QDate> created;
    for (Recordset rs = db.query("SELECT id, nazwa, rodzaj, datautworzenia FROM konta ORDER BY id"); !rs.isEof();
         rs.moveNext()) {
        rows.push_back({rs.value(0).toLongLong(), rs.value(1).toString(), rs.value(2).toInt(), {}});
        created.push_back(dateOf(rs, 3));
    }
    if (rows.empty() || months.empty())
        return rows;

    std::map<qint64, TotalsInCents> totals;
    for (const AccountTotalsRow& row : QueryAccountTotals(db))
        totals[row.account] = row.totals;
    std::map<qint64, size_t> rowOf;
    for (size_t i = 0; i < rows.size(); ++i) {
        const TotalsInCents& all = totals[rows[i].id];
        rowOf[rows[i].id] = i;
        rows[i].balances.assign(months.size(), all.incomes - all.expenses + all.transfersIn - all.transfersOut);
        for (size_t k = 0; k < months.size(); ++k) {
            if (!created[i].isValid() || created[i] <= months[k].last)
                rows[i].balances[k] += all.opening - all.openingDebt;
        }
    }

    // What each account gained or lost in each month after the first one, by
    // "YYYY-MM": a balance at a month's end is the whole balance less what
    // the later months added. Those are read from the monthly totals, a few
    // rows per account however many entries the months hold.
    QStringList monthKeys;
    for (const MonthRange& month : months)
        monthKeys << MonthKey(month.first);
    const SqlCondition laterMonths(
        "SELECT s.konto, s.miesiac, s.przychody - s.wydatki + s.przelewyna - s.przelewyz "
        "FROM konta CROSS JOIN sumymiesiecznekont AS s ON s.konto=konta.id WHERE s.miesiac>?",
        {monthKeys.front()});
    for (Recordset rs = db.query(laterMonths); !rs.isEof(); rs.moveNext()) {
        const auto at = rowOf.find(rs.value(0).toLongLong());
        if (at == rowOf.end())
            continue;
        AccountMonthsRow& row = rows[at->second];
        const QString month = rs.value(1).toString();
        for (size_t k = 0; k < months.size(); ++k) {
            if (month > monthKeys[qsizetype(k)])
                row.balances[k] -= centsOf(rs, 2);
        }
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
        SqlCondition(
            QStringLiteral("SELECT transakcje.kontrahent, COALESCE(kontrahent.skrocona, ''), SUM(%1), SUM(%2) "
                           "FROM transakcje LEFT JOIN kontrahent ON kontrahent.id = transakcje.kontrahent "
                           "WHERE ")
                .arg(CentsOf(QStringLiteral("transakcje.przychod")), CentsOf(QStringLiteral("transakcje.wydatek"))))
        + selection + DateRangeCondition(QStringLiteral("transakcje.data"), first, last)
        + SqlCondition(" GROUP BY transakcje.kontrahent ORDER BY transakcje.kontrahent");
    for (Recordset rs = db.query(statement); !rs.isEof(); rs.moveNext())
        rows.push_back({rs.value(0).toLongLong(), rs.value(1).toString(), centsOf(rs, 2), centsOf(rs, 3)});
    return rows;
}

std::vector<CounterpartyMonthsRow> QueryCounterpartyMonths(Database& db, qint64 counterpartyId,
                                                           const std::vector<MonthRange>& months)
{
    std::vector<CounterpartyMonthsRow> rows;
    const SqlCondition list =
        counterpartyId != 0 ? SqlCondition("SELECT id, skrocona FROM kontrahent WHERE id=?", {counterpartyId})
                            : SqlCondition("SELECT id, skrocona FROM kontrahent ORDER BY skrocona COLLATE nazwa, id");
    for (Recordset rs = db.query(list); !rs.isEof(); rs.moveNext())
        rows.push_back({rs.value(0).toLongLong(), rs.value(1).toString(), MonthlyCents(months.size(), 0)});
    if (months.empty())
        return rows;
    // One counterparty's stretch of its index by counterparty and date at a time.
    const QHash<QString, int> positions = monthPositions(months);
    for (CounterpartyMonthsRow& row : rows) {
        const SqlCondition sums =
            SqlCondition(
                QStringLiteral("SELECT " MONTH_OF("data") ", SUM(%1) + SUM(%2) FROM transakcje WHERE kontrahent=?")
                    .arg(CentsOf(QStringLiteral("przychod")), CentsOf(QStringLiteral("wydatek"))),
                {row.id})
            + monthsCondition(months) + SqlCondition(" GROUP BY 1");
        for (Recordset rs = db.query(sums); !rs.isEof(); rs.moveNext()) {
            const int month = positions.value(rs.value(0).toString(), -1);
            if (month >= 0)
                row.sums[month] = centsOf(rs, 1);
        }
    }
    return rows;
}

#undef MONTH_OF

}  // namespace brivna
