/*
 * Builds and runs the SELECTs behind the entry and transfer lists, for planned or done items.
 * Table names are picked from fixed texts and put in with arg(), while the filter's values travel
 * beside the SQL as bound parameters, so the values must stand in the order of their question
 * marks. Conditions are appended as " AND ..." pieces to a WHERE that already holds something,
 * then come the date range, the order and the limit. The rows are read back by column position,
 * with amounts in cents.
 */
#include "core/state/ListQueries.h"

#include <cmath>

namespace brivna {

namespace {

QString entryTable(Ledger ledger)
{
    return ledger == Ledger::Planned ? QStringLiteral("zaplanowane") : QStringLiteral("transakcje");
}

QString transferTable(Ledger ledger)
{
    return ledger == Ledger::Planned ? QStringLiteral("zaplanowanewewnetrzne") : QStringLiteral("wewnetrzne");
}

// The order and, when limit is above 0, the limit.
SqlCondition orderBy(const QString& table, ListOrder order, int limit)
{
    // The id settles the order within one day, so a limit cuts the list at a definite row.
    // SoonestFirst runs up by date but down by id: of entries 7 and 9 on the same day, 9 comes
    // first.
    const char* pattern = " ORDER BY %1.data DESC,%1.id DESC";
    if (order == ListOrder::OldestFirst)
        pattern = " ORDER BY %1.data ASC,%1.id ASC";
    else if (order == ListOrder::SoonestFirst)
        pattern = " ORDER BY %1.data,%1.id DESC";
    SqlCondition clause(QString::fromLatin1(pattern).arg(table));
    if (limit > 0)
        clause += {" LIMIT ?", {limit}};
    return clause;
}

// WithoutExpense is wider than Incomes: an entry with both amounts 0 passes the former and not the
// latter. A null amount passes neither "<>0" nor "=0".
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
    // With a comma as separator, 1250.5 is printed as "1250.50" and becomes "1250,50", so the
    // phrase "1 250,50" finds it once its blank is gone. The text columns are matched with the
    // blanks kept.
    const QString amountPattern = ContainsPattern(QString(phrase).remove(u' '));
    // arg() replaces only a percent sign followed by a number, so "%.2f" reaches printf untouched.
    // The parentheses keep the ORs from escaping the other conditions. An entry without a
    // counterparty has a null short name, which does not stop the other columns from matching.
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
    // The entry query joins categories on kind and code together, so a code is used only along
    // with its kind; with kind 0 the code and the subtree flag are ignored.
    if (f.CategoryKind != 0) {
        where += {QStringLiteral(" AND %1.rodzaj=? ").arg(t), {f.CategoryKind}};
        // A half-open range: the category's own code is included, the value SubtreeEnd gives is
        // not.
        if (f.CategorySubtree)
            where += {QStringLiteral(" AND %1.kategoria>=? AND %1.kategoria<? ").arg(t),
                      {f.CategoryCode, SubtreeEnd(f.CategoryCode)}};
        else if (!f.CategoryCode.isEmpty())
            where += {QStringLiteral(" AND %1.kategoria=? ").arg(t), {f.CategoryCode}};
    }
    // Without a counterparty filter neither branch adds anything, and entries with and without one
    // are listed.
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

// A stored ISO date; a row that holds no date gives a null date.
QDate isoDateField(const Recordset& rs, int field)
{
    return QDate::fromString(rs.value(field).toString(), Qt::ISODate);
}

}  // namespace

std::optional<std::vector<EntryListRow>> QueryEntryList(Database& db, const EntryListFilter& filter, ListOrder order,
                                                        int limit)
{
    const QString t = entryTable(filter.Book);
    // The inner joins drop an entry whose account or category row is missing; the left join keeps
    // one without a counterparty. "WHERE 1=1" lets any condition that follows start with AND, or
    // be absent.
    const SqlCondition statement =
        SqlCondition(QStringLiteral("SELECT %1.id, %1.data, %1.przychod, %1.wydatek, %1.opis, kategorie.nazwa, "
                                    "kontrahent.skrocona, konta.nazwa "
                                    "FROM %1 INNER JOIN konta ON %1.konto = konta.id "
                                    "INNER JOIN kategorie ON kategorie.rodzaj = %1.rodzaj "
                                    "AND %1.kategoria = kategorie.identyfikator "
                                    "LEFT JOIN kontrahent ON %1.kontrahent = kontrahent.id "
                                    "WHERE 1=1 ")
                         .arg(t))
        + entryConditions(t, filter) + orderBy(t, order, limit);
    return TryReadRows(db.query(statement), [](const Recordset& rs) {
        // The numbers follow the SELECT list, not the order of the row's fields: category is
        // column 5, account 7, counterparty 6 and description 4. A column inserted in the middle
        // of the SELECT shifts them. Cents are rounded, not cut, because 0.29 * 100 falls just
        // below 29 in floating point.
        return EntryListRow{rs.value(0).toLongLong(), isoDateField(rs, 1),    centsField(rs, 2),
                            centsField(rs, 3),        rs.value(5).toString(), rs.value(7).toString(),
                            rs.value(6).toString(),   rs.value(4).toString()};
    });
}

std::optional<std::vector<TransferListRow>> QueryTransferList(Database& db, const TransferListFilter& filter,
                                                              ListOrder order, int limit)
{
    const QString t = transferTable(filter.Book);
    // The accounts table is joined twice: konta is the account the money leaves (zkonta),
    // kontaprim the one it reaches (nakonto). A transfer that lacks either account row is not
    // listed.
    SqlCondition statement(QStringLiteral("SELECT %1.id, %1.data, %1.kwota, %1.opis, konta.nazwa, kontaprim.nazwa, "
                                          "konta.id, kontaprim.id, konta.rodzaj, kontaprim.rodzaj "
                                          "FROM %1,konta,konta AS kontaprim "
                                          "WHERE konta.id=%1.zkonta AND kontaprim.id=%1.nakonto ")
                               .arg(t));
    // A transfer belongs to the scope when either side does: one from account 3 to account 5 shows
    // up for both, once in each list. The id is bound twice, for the two question marks.
    if (filter.Account.level == AccountScope::Level::Kind)
        statement += {" AND (konta.rodzaj=? OR kontaprim.rodzaj=?) ", {filter.Account.id, filter.Account.id}};
    else if (filter.Account.level == AccountScope::Level::Account)
        statement +=
            {QStringLiteral(" AND (%1.zkonta=? OR %1.nakonto=?) ").arg(t), {filter.Account.id, filter.Account.id}};
    // The order clause goes last because SQL takes no further condition after ORDER BY or LIMIT.
    statement += DateRangeCondition(t + QStringLiteral(".data"), filter.First, filter.Last) + orderBy(t, order, limit);
    return TryReadRows(db.query(statement), [](const Recordset& rs) {
        return TransferListRow{rs.value(0).toLongLong(), isoDateField(rs, 1),      centsField(rs, 2),
                               rs.value(4).toString(),   rs.value(5).toString(),   rs.value(3).toString(),
                               rs.value(6).toLongLong(), rs.value(7).toLongLong(), rs.value(8).toInt(),
                               rs.value(9).toInt()};
    });
}

}  // namespace brivna
