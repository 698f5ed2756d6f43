#include "MainQueries.h"

#include "Formats.h"
#include "SharedState.h"
#include "Texts.h"

#include <QLocale>

namespace brivna {

namespace {

// The income/expense list statement over "transakcje" or "zaplanowane". An
// entry shows only when its account exists and a category of its own kind
// has its code; the counterparty is optional.
QString entryListSql(const QString& table, const QString& orderAndLimit)
{
    return QStringLiteral("SELECT %1.id AS id, %1.data AS data, %1.przychod AS przychod, %1.wydatek AS wydatek, "
                          "%1.opis AS opis, kategorie.nazwa AS kategoria, kontrahent.skrocona AS kontrahent, "
                          "konta.nazwa AS konto "
                          "FROM ((%1 INNER JOIN konta ON %1.konto = konta.id) "
                          "INNER JOIN kategorie ON (kategorie.rodzaj = %1.rodzaj) "
                          "AND (%1.kategoria = kategorie.identyfikator)) "
                          "LEFT JOIN kontrahent ON %1.kontrahent = kontrahent.id ")
               .arg(table)
           + orderAndLimit;
}

// The transfer list statement over "wewnetrzne" or "zaplanowanewewnetrzne":
// a transfer shows only when both its accounts exist.
QString transferListSql(const QString& table)
{
    return QStringLiteral("SELECT %1.id AS id, %1.data AS data, %1.kwota AS kwota, %1.opis AS opis, "
                          "konta.nazwa AS zkonta, kontaprim.nazwa AS nakonto "
                          "FROM %1, konta, konta AS kontaprim "
                          "WHERE konta.id=%1.zkonta AND kontaprim.id=%1.nakonto "
                          "ORDER BY %1.data DESC,%1.id DESC LIMIT ?")
        .arg(table);
}

QDate dateField(const Recordset& rs)
{
    return QDate::fromString(rs.text(QStringLiteral("data")), Qt::ISODate);
}

std::vector<EntryRow> readEntries(Recordset rs)
{
    std::vector<EntryRow> rows;
    for (; !rs.isEof(); rs.moveNext()) {
        rows.push_back({rs.id(QStringLiteral("id")), dateField(rs), GetFieldNumber(rs, QStringLiteral("przychod")),
                        GetFieldNumber(rs, QStringLiteral("wydatek")), rs.text(QStringLiteral("kategoria")),
                        rs.text(QStringLiteral("konto")), rs.text(QStringLiteral("kontrahent")),
                        rs.text(QStringLiteral("opis"))});
    }
    return rows;
}

std::vector<TransferRow> readTransfers(Recordset rs)
{
    std::vector<TransferRow> rows;
    for (; !rs.isEof(); rs.moveNext()) {
        rows.push_back({rs.id(QStringLiteral("id")), dateField(rs), GetFieldNumber(rs, QStringLiteral("kwota")),
                        rs.text(QStringLiteral("zkonta")), rs.text(QStringLiteral("nakonto")),
                        rs.text(QStringLiteral("opis"))});
    }
    return rows;
}

constexpr int LatestRows = 10;
constexpr int PlannedRows = 3;

}  // namespace

std::vector<EntryRow> QueryLatestEntries(Database& db)
{
    return readEntries(db.query(
        {entryListSql(QStringLiteral("transakcje"), QStringLiteral("ORDER BY transakcje.data DESC,transakcje.id DESC LIMIT ?")),
         {LatestRows}}));
}

std::vector<EntryRow> QueryNextPlannedEntries(Database& db)
{
    return readEntries(db.query(
        {entryListSql(QStringLiteral("zaplanowane"), QStringLiteral("ORDER BY zaplanowane.data,zaplanowane.id DESC LIMIT ?")),
         {PlannedRows}}));
}

std::vector<TransferRow> QueryLatestTransfers(Database& db)
{
    return readTransfers(db.query({transferListSql(QStringLiteral("wewnetrzne")), {LatestRows}}));
}

std::vector<TransferRow> QueryLatestPlannedTransfers(Database& db)
{
    return readTransfers(db.query({transferListSql(QStringLiteral("zaplanowanewewnetrzne")), {PlannedRows}}));
}

PlannedTotals QueryPlannedTotals(Database& db, const QDate& today)
{
    const QString sums = QStringLiteral("SELECT SUM(przychod) AS sumprzychod, SUM(wydatek) AS sumwydatek FROM zaplanowane ");
    PlannedTotals totals;
    const Recordset all = db.query(sums);
    totals.income = GetFieldNumber(all, QStringLiteral("sumprzychod"));
    totals.expense = GetFieldNumber(all, QStringLiteral("sumwydatek"));
    const Recordset overdue = db.query({sums + QStringLiteral("WHERE data<?"), {today}});
    totals.overdueIncome = GetFieldNumber(overdue, QStringLiteral("sumprzychod"));
    totals.overdueExpense = GetFieldNumber(overdue, QStringLiteral("sumwydatek"));
    return totals;
}

MonthTotals QueryMonthTotals(Database& db, const QDate& today)
{
    const QDate first(today.year(), today.month(), 1);
    const Recordset rs = db.query({"SELECT SUM(transakcje.przychod) AS sumprzychod,SUM(transakcje.wydatek) AS sumwydatek "
                                   "FROM transakcje WHERE data>=? AND data<=?",
                                   {first, first.addMonths(1).addDays(-1)}});
    return {GetFieldNumber(rs, QStringLiteral("sumprzychod")), GetFieldNumber(rs, QStringLiteral("sumwydatek"))};
}

DueItems QueryDueItems(Database& db, const QDate& today)
{
    DueItems items;
    Recordset entries = db.query(
        {"SELECT zaplanowane.data AS data, zaplanowane.przychod AS przychod, zaplanowane.wydatek AS wydatek, "
         "zaplanowane.opis AS opis, kategorie.nazwa AS kategoria "
         "FROM zaplanowane, kategorie "
         "WHERE zaplanowane.kategoria = kategorie.identyfikator AND kategorie.rodzaj = zaplanowane.rodzaj "
         "AND data<=? ORDER BY zaplanowane.data,zaplanowane.id ASC",
         {today}});
    for (; !entries.isEof(); entries.moveNext()) {
        const double income = GetFieldNumber(entries, QStringLiteral("przychod"));
        // A row without an income amount counts as an expense.
        const bool isIncome = income > 0;
        (isIncome ? items.incomes : items.expenses)
            .push_back({isIncome ? income : GetFieldNumber(entries, QStringLiteral("wydatek")),
                        entries.text(QStringLiteral("kategoria")), entries.text(QStringLiteral("opis"))});
    }
    Recordset transfers = db.query(
        {"SELECT zaplanowanewewnetrzne.kwota AS kwota, zaplanowanewewnetrzne.opis AS opis, "
         "konta.nazwa AS zkonta, kontaprim.nazwa AS nakonto "
         "FROM zaplanowanewewnetrzne, konta, konta AS kontaprim "
         "WHERE konta.id=zaplanowanewewnetrzne.zkonta AND kontaprim.id=zaplanowanewewnetrzne.nakonto "
         "AND data<=? ORDER BY zaplanowanewewnetrzne.data ASC,zaplanowanewewnetrzne.id ASC",
         {today}});
    for (; !transfers.isEof(); transfers.moveNext()) {
        items.transfers.push_back({GetFieldNumber(transfers, QStringLiteral("kwota")),
                                   transfers.text(QStringLiteral("zkonta")), transfers.text(QStringLiteral("nakonto")),
                                   transfers.text(QStringLiteral("opis"))});
    }
    return items;
}

QString PlainNumberText(double value)
{
    QString text = QString::number(RoundToCent(value), 'f', QLocale::FloatingPointShortest);
    return text.replace(u'.', DecimalSeparator);
}

QString ReviewText(const DueItems& items, const QDate& today)
{
    const QString date = FormatDateWithPattern(today, pubFormatDaty_ddpmmmmpyyyy);
    const QChar newLine = u'\n';
    if (items.incomes.empty() && items.expenses.empty() && items.transfers.empty()) {
        return GetText(QStringLiteral("frmMain217")) + date + GetText(QStringLiteral("frmMain218")) + newLine
               + GetText(QStringLiteral("frmMain219")) + newLine + newLine + GetText(QStringLiteral("frmMain220"));
    }

    QString text = GetText(QStringLiteral("frmMain216")) + date + QStringLiteral(") :") + newLine;
    // A group's title: its count and the sum of its amounts.
    auto appendTitle = [&](const QString& before, const QString& after, size_t count, double sum) {
        text += newLine + before + u' ' + QString::number(count) + after + u' ' + PlainNumberText(sum) + QStringLiteral(" :")
                + newLine;
    };
    auto appendEntries = [&](const std::vector<DueEntry>& entries, const QString& before, const QString& after) {
        if (entries.empty())
            return;
        double sum = 0;
        QString lines;
        for (const DueEntry& entry : entries) {
            sum = RoundToCent(sum + entry.amount);
            lines += FormatAmount(entry.amount) + u' ' + entry.category + u' ' + entry.description + newLine;
        }
        appendTitle(before, after, entries.size(), sum);
        text += lines;
    };
    appendEntries(items.incomes, GetText(QStringLiteral("frmMain221")), GetText(QStringLiteral("frmMain222")));
    appendEntries(items.expenses, GetText(QStringLiteral("frmMain223")), GetText(QStringLiteral("frmMain224")));

    if (!items.transfers.empty()) {
        const QString from = GetText(QStringLiteral("frmMain214"));
        const QString to = GetText(QStringLiteral("frmMain215"));
        double sum = 0;
        QString lines;
        for (const DueTransfer& transfer : items.transfers) {
            sum = RoundToCent(sum + transfer.amount);
            lines += FormatAmount(transfer.amount) + u' ' + from + u' ' + transfer.fromAccount + u' ' + to + u' '
                     + transfer.toAccount + u' ' + transfer.description + newLine;
        }
        appendTitle(GetText(QStringLiteral("frmMain225")), GetText(QStringLiteral("frmMain226")), items.transfers.size(), sum);
        text += lines;
    }
    return text;
}

bool DeleteListRow(Database& db, MainList list, qint64 id)
{
    const char* statement = nullptr;
    switch (list) {
    case MainList::Transactions: statement = "DELETE FROM transakcje WHERE id=?"; break;
    case MainList::Planned: statement = "DELETE FROM zaplanowane WHERE id=?"; break;
    case MainList::Transfers: statement = "DELETE FROM wewnetrzne WHERE id=?"; break;
    case MainList::PlannedTransfers: statement = "DELETE FROM zaplanowanewewnetrzne WHERE id=?"; break;
    }
    return db.execute({statement, {id}}) && db.changes() > 0;
}

}  // namespace brivna
