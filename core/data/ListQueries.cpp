#include "core/data/ListQueries.h"

#include <cmath>

namespace brivna {

// The table names are chosen here, never taken from outside.
QString EntryTable(Ledger ledger)
{
    return ledger == Ledger::Planned ? QStringLiteral("zaplanowane") : QStringLiteral("transakcje");
}

QString TransferTable(Ledger ledger)
{
    return ledger == Ledger::Planned ? QStringLiteral("zaplanowanewewnetrzne") : QStringLiteral("wewnetrzne");
}

namespace {

RowDelete deleteRow(Database& db, const QString& table, qint64 id)
{
    if (!db.execute({QStringLiteral("DELETE FROM %1 WHERE id=?").arg(table), {id}}))
        return RowDelete::Failed;
    return db.changes() > 0 ? RowDelete::Deleted : RowDelete::NotFound;
}

// The rows that follow a key in the order. The date's own bound comes first,
// so that an index on the date serves it; rows of the key's date go on by id.
SqlCondition following(const QString& table, ListOrder order, const std::optional<ListKey>& after)
{
    if (!after)
        return {};
    const char* pattern = " AND %1.data<=? AND (%1.data<? OR %1.id<?) ";
    if (order == ListOrder::OldestFirst)
        pattern = " AND %1.data>=? AND (%1.data>? OR %1.id>?) ";
    else if (order == ListOrder::SoonestFirst)
        pattern = " AND %1.data>=? AND (%1.data>? OR %1.id<?) ";
    return {QString::fromLatin1(pattern).arg(table), {after->date, after->date, after->id}};
}

// The order and, for a part of a given length, one row more than the part
// holds: whether that row comes tells whether rows follow the part.
SqlCondition orderBy(const QString& table, ListOrder order, int limit)
{
    const char* pattern = " ORDER BY %1.data DESC,%1.id DESC";
    if (order == ListOrder::OldestFirst)
        pattern = " ORDER BY %1.data ASC,%1.id ASC";
    else if (order == ListOrder::SoonestFirst)
        pattern = " ORDER BY %1.data,%1.id DESC";
    SqlCondition clause(QString::fromLatin1(pattern).arg(table));
    if (limit > 0)
        clause += {" LIMIT ?", {limit + 1}};
    return clause;
}

// Appends the rows of a part of a list from its statement (whose first two
// columns are the id and the stored date), each made by `read` from the
// recordset and the row's date; nothing appended when it failed.
template <typename Row, typename Read>
std::optional<ListPartEnd> readPart(Database& db, const SqlCondition& statement, int limit, std::vector<Row>& rows,
                                    Read read)
{
    const std::size_t first = rows.size();
    ListPartEnd end;
    Recordset rs = db.query(statement);
    for (; !rs.isEof(); rs.moveNext()) {
        if (limit > 0 && rows.size() - first == std::size_t(limit)) {
            end.more = true;
            break;
        }
        QString date = rs.value(1).toString();
        rows.push_back(read(static_cast<const Recordset&>(rs), QDate::fromString(date, Qt::ISODate)));
        end.last = {std::move(date), rows.back().id};
    }
    if (!rs.ok()) {
        rows.resize(first);
        return std::nullopt;
    }
    return end;
}

// The rows of a whole list (or its first `limit` rows) or nothing.
template <typename Row, typename Query>
std::optional<std::vector<Row>> wholeList(int limit, Query query)
{
    std::vector<Row> rows;
    if (!query(ListPage{limit, std::nullopt}, rows))
        return std::nullopt;
    return rows;
}

// An amount column in whole cents, as the statements sum it; null counts as nothing.
QString centsOf(const QString& amount)
{
    return QStringLiteral("IFNULL(CAST(round(%1*100) AS INTEGER), 0)").arg(amount);
}

SqlCondition sideCondition(const QString& t, EntrySide side)
{
    switch (side) {
    case EntrySide::Incomes:
        return QStringLiteral(" AND %1.przychod<>0 ").arg(t);
    case EntrySide::Expenses:
        return QStringLiteral(" AND %1.wydatek<>0 ").arg(t);
    case EntrySide::WithoutExpense:
        return QStringLiteral(" AND %1.wydatek=0 ").arg(t);
    case EntrySide::WithoutIncome:
        return QStringLiteral(" AND %1.przychod=0 ").arg(t);
    case EntrySide::Any:
        break;
    }
    return {};
}

// The phrase as a bound pattern: "*" and "?" keep their wildcard meaning,
// every other character matches itself. The amounts are matched as the lists
// show them, so the blanks that group their thousands are left out.
SqlCondition searchCondition(const QString& t, const QString& phrase, const QString& separator)
{
    const QString pattern = ContainsPattern(phrase);
    const QString amountPattern = ContainsPattern(QString(phrase).remove(u' '));
    return {QStringLiteral(" AND (%1.opis LIKE ? ESCAPE '\\'"
                           " OR replace(printf('%.2f', %1.przychod), '.', ?) LIKE ? ESCAPE '\\'"
                           " OR replace(printf('%.2f', %1.wydatek), '.', ?) LIKE ? ESCAPE '\\'"
                           " OR kategorie.nazwa LIKE ? ESCAPE '\\'"
                           " OR kontrahent.skrocona LIKE ? ESCAPE '\\'"
                           " OR konta.nazwa LIKE ? ESCAPE '\\')")
                .arg(t),
            {pattern, separator, amountPattern, separator, amountPattern, pattern, pattern, pattern}};
}

SqlCondition entryConditions(const QString& t, const EntryListFilter& f)
{
    SqlCondition where;
    if (f.Account.level == AccountScope::Level::Kind)
        where += {" AND konta.rodzaj=? ", {f.Account.id}};
    else if (f.Account.level == AccountScope::Level::Account)
        where += {QStringLiteral(" AND %1.konto=? ").arg(t), {f.Account.id}};
    if (f.CategoryKind != 0) {
        where += {QStringLiteral(" AND %1.rodzaj=? ").arg(t), {f.CategoryKind}};
        if (f.CategorySubtree)
            where += {QStringLiteral(" AND %1.kategoria>=? AND %1.kategoria<? ").arg(t),
                      {f.CategoryCode, SubtreeEnd(f.CategoryCode)}};
        else if (!f.CategoryCode.isEmpty())
            where += {QStringLiteral(" AND %1.kategoria=? ").arg(t), {f.CategoryCode}};
    }
    if (f.Counterparty && f.Counterparty->all)
        where += QStringLiteral(" AND %1.kontrahent>0 ").arg(t);
    else if (f.Counterparty)
        where += {QStringLiteral(" AND %1.kontrahent=? ").arg(t), {f.Counterparty->id}};
    where += sideCondition(t, f.Side);
    if (!f.SearchPhrase.isEmpty())
        where += searchCondition(t, f.SearchPhrase, f.DecimalSeparator);
    where += DateRangeCondition(t + QStringLiteral(".data"), f.First, f.Last);
    return where;
}

// An amount column in whole cents; null counts as nothing.
qint64 centsField(const Recordset& rs, int field) { return std::llround(rs.value(field).toDouble() * 100); }

}  // namespace

namespace {

// The joins of an entry list with the filter's conditions.
SqlCondition entrySource(const QString& t, const EntryListFilter& filter)
{
    return SqlCondition(QStringLiteral("FROM %1 INNER JOIN konta ON %1.konto = konta.id "
                                       "INNER JOIN kategorie ON kategorie.rodzaj = %1.rodzaj "
                                       "AND %1.kategoria = kategorie.identyfikator "
                                       "LEFT JOIN kontrahent ON %1.kontrahent = kontrahent.id "
                                       "WHERE 1=1 ")
                            .arg(t))
           + entryConditions(t, filter);
}

// The joins of a transfer list with the filter's conditions.
SqlCondition transferSource(const QString& t, const TransferListFilter& filter)
{
    SqlCondition source(
        QStringLiteral("FROM %1,konta,konta AS kontaprim WHERE konta.id=%1.zkonta AND kontaprim.id=%1.nakonto ")
            .arg(t));
    if (filter.Account.level == AccountScope::Level::Kind)
        source += {" AND (konta.rodzaj=? OR kontaprim.rodzaj=?) ", {filter.Account.id, filter.Account.id}};
    else if (filter.Account.level == AccountScope::Level::Account)
        source +=
            {QStringLiteral(" AND (%1.zkonta=? OR %1.nakonto=?) ").arg(t), {filter.Account.id, filter.Account.id}};
    return source + DateRangeCondition(t + QStringLiteral(".data"), filter.First, filter.Last);
}

// The totals of every done entry of an account scope, with no other
// condition. The per-account totals of the existing accounts count each done
// entry once; the list leaves out an entry whose category is gone and shows
// an entry twice whose kind and code two categories share. The entries of
// such codes (found among the codes of the monthly category totals, and in a
// sound file there are none) are counted apart, each as many times less one
// as categories have its code; CROSS JOIN keeps those few codes the outer
// loop, where a condition on the accounts would make the planner walk the
// accounts' entries instead.
SqlCondition doneEntryTotalsOf(const AccountScope& scope)
{
    SqlCondition accounts;
    if (scope.level == AccountScope::Level::Kind)
        accounts = {" WHERE konta.rodzaj = ?", {scope.id}};
    else if (scope.level == AccountScope::Level::Account)
        accounts = {" WHERE konta.id = ?", {scope.id}};
    return SqlCondition(
               "WITH codes AS MATERIALIZED ("
               "SELECT rodzaj, kategoria, matches FROM ("
               "SELECT used.rodzaj, used.kategoria, (SELECT COUNT(*) FROM kategorie WHERE kategorie.rodzaj = "
               "used.rodzaj AND kategorie.identyfikator = used.kategoria) AS matches "
               "FROM (SELECT DISTINCT rodzaj, kategoria FROM sumymiesiecznekategorii) AS used) WHERE matches <> 1), "
               "kept AS (SELECT IFNULL(SUM(sumykont.ile), 0) AS n, IFNULL(SUM(sumykont.przychody), 0) AS i, "
               "IFNULL(SUM(sumykont.wydatki), 0) AS e FROM sumykont INNER JOIN konta ON konta.id = sumykont.konto")
           + accounts
           + SqlCondition(
               QStringLiteral("), odd AS (SELECT IFNULL(SUM(codes.matches - 1), 0) AS n, "
                              "IFNULL(SUM((codes.matches - 1) * %1), 0) AS i, "
                              "IFNULL(SUM((codes.matches - 1) * %2), 0) AS e FROM codes "
                              "CROSS JOIN transakcje ON transakcje.rodzaj = codes.rodzaj "
                              "AND transakcje.kategoria = codes.kategoria "
                              "CROSS JOIN konta ON konta.id = transakcje.konto")
                   .arg(centsOf(QStringLiteral("transakcje.przychod")), centsOf(QStringLiteral("transakcje.wydatek"))))
           + accounts + SqlCondition(") SELECT kept.n + odd.n, kept.i + odd.i, kept.e + odd.e FROM kept, odd");
}

// The shown amount of the current row of a transfer statement, in SQL, as TransferShownCents counts it.
SqlCondition transferShownCents(const QString& t, const AccountScope& scope)
{
    const QString amount = centsOf(t + QStringLiteral(".kwota"));
    if (scope.level == AccountScope::Level::Kind && scope.id != 0)
        return {QStringLiteral("CASE WHEN konta.rodzaj = kontaprim.rodzaj THEN %1 "
                               "ELSE %1 * ((kontaprim.rodzaj = ?) + (konta.rodzaj = ?)) END")
                    .arg(amount),
                {scope.id, scope.id}};
    if (scope.level == AccountScope::Level::Account && scope.id != 0)
        return {QStringLiteral("%1 * ((kontaprim.id = ?) + (konta.id = ?))").arg(amount), {scope.id, scope.id}};
    return amount;
}

// The statement of a part of an entry list; its rows are read by entryRow.
SqlCondition entryStatement(const EntryListFilter& filter, ListOrder order, const ListPage& page)
{
    const QString t = EntryTable(filter.Book);
    return SqlCondition(QStringLiteral("SELECT %1.id, %1.data, %1.przychod, %1.wydatek, %1.opis, kategorie.nazwa, "
                                       "kontrahent.skrocona, konta.nazwa ")
                            .arg(t))
           + entrySource(t, filter) + following(t, order, page.after) + orderBy(t, order, page.limit);
}

EntryListRow entryRow(const Recordset& rs, const QDate& date)
{
    return EntryListRow{rs.value(0).toLongLong(), date,
                        centsField(rs, 2),        centsField(rs, 3),
                        rs.value(5).toString(),   rs.value(7).toString(),
                        rs.value(6).toString(),   rs.value(4).toString()};
}

// The statement of a part of a transfer list; its rows are read by transferRow.
SqlCondition transferStatement(const TransferListFilter& filter, ListOrder order, const ListPage& page)
{
    const QString t = TransferTable(filter.Book);
    return SqlCondition(QStringLiteral("SELECT %1.id, %1.data, %1.kwota, %1.opis, konta.nazwa, kontaprim.nazwa, "
                                       "konta.id, kontaprim.id, konta.rodzaj, kontaprim.rodzaj ")
                            .arg(t))
           + transferSource(t, filter) + following(t, order, page.after) + orderBy(t, order, page.limit);
}

TransferListRow transferRow(const Recordset& rs, const QDate& date)
{
    return TransferListRow{rs.value(0).toLongLong(), date,
                           centsField(rs, 2),        rs.value(4).toString(),
                           rs.value(5).toString(),   rs.value(3).toString(),
                           rs.value(6).toLongLong(), rs.value(7).toLongLong(),
                           rs.value(8).toInt(),      rs.value(9).toInt()};
}

// Hands each row of a whole list to `take` as the statement reads it.
template <typename Row, typename Take>
bool forEachRow(Database& db, const SqlCondition& statement, Row (*read)(const Recordset&, const QDate&), Take& take)
{
    Recordset rs = db.query(statement);
    for (; !rs.isEof(); rs.moveNext()) {
        if (!take(read(rs, QDate::fromString(rs.value(1).toString(), Qt::ISODate))))
            break;
    }
    return rs.ok();
}

}  // namespace

std::optional<ListPartEnd> QueryEntryPart(Database& db, const EntryListFilter& filter, ListOrder order,
                                          const ListPage& page, std::vector<EntryListRow>& rows)
{
    return readPart(db, entryStatement(filter, order, page), page.limit, rows, entryRow);
}

bool ForEachEntry(Database& db, const EntryListFilter& filter, ListOrder order,
                  const std::function<bool(const EntryListRow&)>& take)
{
    return forEachRow(db, entryStatement(filter, order, {}), entryRow, take);
}

std::optional<std::vector<EntryListRow>> QueryEntryList(Database& db, const EntryListFilter& filter, ListOrder order,
                                                        int limit)
{
    return wholeList<EntryListRow>(limit, [&](const ListPage& page, std::vector<EntryListRow>& rows) {
        return QueryEntryPart(db, filter, order, page, rows).has_value();
    });
}

std::optional<EntryListTotals> QueryEntryTotals(Database& db, const EntryListFilter& filter)
{
    const QString t = EntryTable(filter.Book);
    // Every done entry of the account scope: the separator matters only to a search.
    EntryListFilter everyDoneEntry;
    everyDoneEntry.Account = filter.Account;
    everyDoneEntry.DecimalSeparator = filter.DecimalSeparator;
    const SqlCondition statement =
        filter == everyDoneEntry
            ? doneEntryTotalsOf(filter.Account)
            : SqlCondition(QStringLiteral("SELECT COUNT(*), IFNULL(SUM(%1), 0), IFNULL(SUM(%2), 0) ")
                               .arg(centsOf(t + QStringLiteral(".przychod")), centsOf(t + QStringLiteral(".wydatek"))))
                  + entrySource(t, filter);
    Recordset rs = db.query(statement);
    if (!rs.ok() || rs.isEof())
        return std::nullopt;
    return EntryListTotals{rs.value(0).toLongLong(), rs.value(1).toLongLong(), rs.value(2).toLongLong()};
}

std::optional<ListPartEnd> QueryTransferPart(Database& db, const TransferListFilter& filter, ListOrder order,
                                             const ListPage& page, std::vector<TransferListRow>& rows)
{
    return readPart(db, transferStatement(filter, order, page), page.limit, rows, transferRow);
}

bool ForEachTransfer(Database& db, const TransferListFilter& filter, ListOrder order,
                     const std::function<bool(const TransferListRow&)>& take)
{
    return forEachRow(db, transferStatement(filter, order, {}), transferRow, take);
}

std::optional<std::vector<TransferListRow>> QueryTransferList(Database& db, const TransferListFilter& filter,
                                                              ListOrder order, int limit)
{
    return wholeList<TransferListRow>(limit, [&](const ListPage& page, std::vector<TransferListRow>& rows) {
        return QueryTransferPart(db, filter, order, page, rows).has_value();
    });
}

std::optional<TransferListTotals> QueryTransferTotals(Database& db, const TransferListFilter& filter)
{
    const QString t = TransferTable(filter.Book);
    const SqlCondition statement = SqlCondition("SELECT COUNT(*), IFNULL(SUM(") + transferShownCents(t, filter.Account)
                                   + SqlCondition("), 0) ") + transferSource(t, filter);
    Recordset rs = db.query(statement);
    if (!rs.ok() || rs.isEof())
        return std::nullopt;
    return TransferListTotals{rs.value(0).toLongLong(), rs.value(1).toLongLong()};
}

qint64 TransferShownCents(const TransferListRow& row, const AccountScope& scope)
{
    if (scope.level == AccountScope::Level::Kind && scope.id != 0 && row.sourceKind != row.destinationKind)
        return row.amountCents * ((row.destinationKind == scope.id) + (row.sourceKind == scope.id));
    if (scope.level == AccountScope::Level::Account && scope.id != 0)
        return row.amountCents * ((row.destinationId == scope.id) + (row.sourceId == scope.id));
    return row.amountCents;
}

RowDelete DeleteEntryRow(Database& db, Ledger ledger, qint64 id) { return deleteRow(db, EntryTable(ledger), id); }

RowDelete DeleteTransferRow(Database& db, Ledger ledger, qint64 id) { return deleteRow(db, TransferTable(ledger), id); }

}  // namespace brivna
