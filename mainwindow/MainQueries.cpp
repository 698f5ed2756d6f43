/*
 * Reads the figures and rows the main window and its calendar show, and carries out the deletes,
 * keeping no state between calls. The short lists and the single-row deletes go to shared list
 * functions with a ledger, while the totals, due items and calendar days run their own SQL here.
 * Sums are read with AmountFromCents, single amounts with GetFieldNumber. The totals report a
 * failed read as nullopt, a short list that cannot be read is empty, and the deletes return a
 * result for the caller to check.
 */
#include "mainwindow/MainQueries.h"

#include "core/data/AccountTotals.h"
#include "core/data/CoreQueries.h"
#include "core/data/Formats.h"
#include "core/data/MonthlyTotals.h"

namespace brivna {

namespace {

constexpr int LatestRows = 10;
constexpr int PlannedRows = 3;

}  // namespace

std::vector<EntryListRow> QueryLatestEntries(Database& db)
{
    // The empty braces set no filter, so only the order and the row limit shape the list. After
    // value_or the caller cannot tell a failed read from a table without rows.
    return QueryEntryList(db, {}, ListOrder::NewestFirst, LatestRows).value_or(std::vector<EntryListRow>{});
}

std::vector<EntryListRow> QueryNextPlannedEntries(Database& db)
{
    return QueryEntryList(db, {.Book = Ledger::Planned}, ListOrder::SoonestFirst, PlannedRows)
        .value_or(std::vector<EntryListRow>{});
}

std::vector<TransferListRow> QueryLatestTransfers(Database& db)
{
    return QueryTransferList(db, {}, ListOrder::NewestFirst, LatestRows).value_or(std::vector<TransferListRow>{});
}

std::vector<TransferListRow> QueryLatestPlannedTransfers(Database& db)
{
    return QueryTransferList(db, {.Book = Ledger::Planned}, ListOrder::NewestFirst, PlannedRows)
        .value_or(std::vector<TransferListRow>{});
}

std::optional<PlannedTotals> QueryPlannedTotals(Database& db, const QDate& today)
{
    // The trailing space matters, because the overdue query below appends its WHERE clause
    // directly to this text.
    const QString sums = QStringLiteral("SELECT SUM(%1), SUM(%2) FROM zaplanowane ")
                             .arg(CentsOf(QStringLiteral("przychod")), CentsOf(QStringLiteral("wydatek")));
    PlannedTotals totals;
    const Recordset all = db.query(sums);
    // The SUM columns have no alias, so they are read by position: 0 is income and 1 is expense.
    // Over an empty table SQL still returns one row, with NULL sums.
    totals.income = AmountFromCents(all, 0);
    totals.expense = AmountFromCents(all, 1);
    // The comparison is strict: an entry dated today counts in the full totals but not as overdue,
    // although QueryDueItems does list it.
    const Recordset overdue = db.query({sums + QStringLiteral("WHERE data<?"), {today}});
    totals.overdueIncome = AmountFromCents(overdue, 0);
    totals.overdueExpense = AmountFromCents(overdue, 1);
    // Checked once for both queries, so a failure of either drops the whole result instead of
    // giving half of the totals.
    if (!all.ok() || !overdue.ok())
        return std::nullopt;
    return totals;
}

std::optional<MonthTotals> QueryMonthTotals(Database& db, const QDate& today)
{
    // From the monthly totals the file keeps per account, which count the
    // entries of accounts that are gone as the entries themselves do.
    const Recordset rs =
        db.query({"SELECT SUM(przychody), SUM(wydatki) FROM sumymiesiecznekont WHERE miesiac=?", {MonthKey(today)}});
    if (!rs.ok())
        return std::nullopt;
    // The stored columns are summed without CentsOf but still read through AmountFromCents, so the
    // monthly table has to hold its figures in cents.
    return MonthTotals{AmountFromCents(rs, 0), AmountFromCents(rs, 1)};
}

DueItems QueryDueItems(Database& db, const QDate& today)
{
    DueItems items;
    // One row per due income or expense: its amount, category, description and side.
    struct DueRow {
        bool isIncome;
        DueEntry entry;
    };
    // The join needs a category with the same id and the same kind (rodzaj) as the entry; a
    // planned entry without such a category is not listed.
    Recordset entries =
        db.query({"SELECT zaplanowane.data AS data, zaplanowane.przychod AS przychod, zaplanowane.wydatek AS wydatek, "
                  "zaplanowane.opis AS opis, kategorie.nazwa AS kategoria "
                  "FROM zaplanowane, kategorie "
                  "WHERE zaplanowane.kategoria = kategorie.identyfikator AND kategorie.rodzaj = zaplanowane.rodzaj "
                  "AND data<=? ORDER BY zaplanowane.data,zaplanowane.id ASC",
                  {today}});
    const std::vector<DueRow> rows = ReadRows(std::move(entries), [](const Recordset& row) {
        const double income = GetFieldNumber(row, QStringLiteral("przychod"));
        // A row without an income amount counts as an expense.
        const bool isIncome = income > 0;
        return DueRow{isIncome,
                      {isIncome ? income : GetFieldNumber(row, QStringLiteral("wydatek")),
                       row.text(QStringLiteral("kategoria")), row.text(QStringLiteral("opis"))}};
    });
    // The rows arrive by date and then id, and splitting them in one pass keeps that order within
    // both lists.
    for (const DueRow& row : rows)
        (row.isIncome ? items.incomes : items.expenses).push_back(row.entry);
    // The accounts table is joined twice, the second time as kontaprim, to get the names of both
    // the source and the target account. A transfer lacking either account is left out.
    Recordset transfers =
        db.query({"SELECT zaplanowanewewnetrzne.kwota AS kwota, zaplanowanewewnetrzne.opis AS opis, "
                  "konta.nazwa AS zkonta, kontaprim.nazwa AS nakonto "
                  "FROM zaplanowanewewnetrzne, konta, konta AS kontaprim "
                  "WHERE konta.id=zaplanowanewewnetrzne.zkonta AND kontaprim.id=zaplanowanewewnetrzne.nakonto "
                  "AND data<=? ORDER BY zaplanowanewewnetrzne.data ASC,zaplanowanewewnetrzne.id ASC",
                  {today}});
    items.transfers = ReadRows(std::move(transfers), [](const Recordset& row) {
        return DueTransfer{GetFieldNumber(row, QStringLiteral("kwota")), row.text(QStringLiteral("zkonta")),
                           row.text(QStringLiteral("nakonto")), row.text(QStringLiteral("opis"))};
    });
    return items;
}

RowDelete DeleteListRow(Database& db, MainList list, qint64 id)
{
    // There is no default case, so a compiler can warn when a list is added to MainList without a
    // branch here. The return below covers a value outside the enum.
    switch (list) {
    case MainList::Transactions:
        return DeleteEntryRow(db, Ledger::Done, id);
    case MainList::Planned:
        return DeleteEntryRow(db, Ledger::Planned, id);
    case MainList::Transfers:
        return DeleteTransferRow(db, Ledger::Done, id);
    case MainList::PlannedTransfers:
        return DeleteTransferRow(db, Ledger::Planned, id);
    }
    return RowDelete::Failed;
}

std::vector<PlannedDayRow> QueryPlannedDays(Database& db, const QDate& first, const QDate& last)
{
    // Characters 9 and 10 of the stored date are its day: "2024-03-07" gives "07", cast to 7.
    // Grouping looks at the day alone, so first and last must lie in one month; otherwise the 7th
    // of two months would fall into one row.
    Recordset entries =
        db.query({QStringLiteral("SELECT CAST(substr(data, 9, 2) AS INTEGER) AS dzien, COUNT(id) AS ile, "
                                 "SUM(%1), SUM(%2) FROM zaplanowane WHERE data >= ? AND data <= ? GROUP BY dzien")
                      .arg(CentsOf(QStringLiteral("przychod")), CentsOf(QStringLiteral("wydatek"))),
                  {first, last}});
    std::vector<PlannedDayRow> rows = ReadRows(std::move(entries), [](const Recordset& rs) {
        PlannedDayRow row;
        row.day = int(rs.value(QStringLiteral("dzien")).toLongLong());
        row.entries = rs.value(QStringLiteral("ile")).toLongLong();
        // Day and count are read by their aliases, but the sums have none and are read by
        // position, so the order of the SELECT columns must stay as it is.
        row.income = AmountFromCents(rs, 2);
        row.expense = AmountFromCents(rs, 3);
        return row;
    });
    Recordset transfers =
        db.query({QStringLiteral("SELECT CAST(substr(data, 9, 2) AS INTEGER) AS dzien, COUNT(id) AS ile, SUM(%1) "
                                 "FROM zaplanowanewewnetrzne WHERE data >= ? AND data <= ? GROUP BY dzien")
                      .arg(CentsOf(QStringLiteral("kwota"))),
                  {first, last}});
    const std::vector<PlannedDayRow> transferRows = ReadRows(std::move(transfers), [](const Recordset& rs) {
        PlannedDayRow row;
        row.day = int(rs.value(QStringLiteral("dzien")).toLongLong());
        row.transfers = rs.value(QStringLiteral("ile")).toLongLong();
        row.transferSum = AmountFromCents(rs, 2);
        return row;
    });
    // Transfer rows are appended, not merged: a day with both entries and transfers appears twice,
    // and the reader has to combine the two rows.
    rows.insert(rows.end(), transferRows.begin(), transferRows.end());
    return rows;
}

bool DeleteAllBookkeeping(Database& db)
{
    Transaction transaction(db);
    if (!transaction.active())
        return false;
    for (const char* statement :
         {"DELETE FROM kategorie", "DELETE FROM konta", "DELETE FROM kontrahent", "DELETE FROM szablony",
          "DELETE FROM szablonywewnetrzne", "DELETE FROM transakcje", "DELETE FROM wewnetrzne",
          "DELETE FROM zaplanowane", "DELETE FROM zaplanowanewewnetrzne"}) {
        // The first statement that fails ends the function before commit(), so the deletes already
        // run are never committed.
        if (!db.execute(SqlCondition(statement)))
            return false;
    }
    return transaction.commit();
}

}  // namespace brivna
