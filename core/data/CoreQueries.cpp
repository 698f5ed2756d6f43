/*
 * Reads captions, name days, due planned items and month sums with one SELECT per call and copies
 * the result into plain values or row structs. The functions share no state and need no order of
 * calls; what varies reaches the SQL as bound parameters. Lists go through `ReadRows`, or through
 * `TryReadRows` where the caller must tell an unreadable table from an empty list.
 */
#include "core/data/CoreQueries.h"

#include "core/data/AccountTotals.h"
#include "core/data/Formats.h"
#include "core/data/MonthlyTotals.h"

#include <QStringList>

namespace brivna {

namespace {

// Text that is no ISO date gives an invalid QDate, not an error.
QDate DateField(const Recordset& rs, const QString& field) { return QDate::fromString(rs.text(field), Qt::ISODate); }

}  // namespace

std::optional<AccountCaptionRow> QueryAccountCaption(Database& db, qint64 accountId)
{
    // LIMIT is an SQL keyword, so the column name has to stay in quotes.
    Recordset rs = db.query({"SELECT nazwa, rodzaj, id, \"limit\" FROM konta WHERE id=?", {accountId}});
    if (rs.isEof())
        return std::nullopt;
    return AccountCaptionRow{rs.text(QStringLiteral("nazwa")), int(rs.id(QStringLiteral("rodzaj"))),
                             GetFieldNumber(rs, QStringLiteral("limit"))};
}

QDate QueryAccountCreationDate(Database& db, qint64 accountId)
{
    const QString created = db.scalar({"SELECT datautworzenia FROM konta WHERE id=?", {accountId}}).toString();
    // Only the leading YYYY-MM-DD is parsed, so a time stored behind it does no harm: "2024-03-05
    // 14:30:00" gives 2024-03-05.
    return QDate::fromString(created.left(10), Qt::ISODate);
}

std::vector<CategoryNameRow> QueryCategoryLine(Database& db, int kind, const QString& code)
{
    QStringList marks;
    QVariantList params{kind};
    // One mark and one parameter per prefix, after the kind that fills the first mark: code "abc"
    // gives IN (?,?,?) with "a", "ab", "abc". A prefix that names no category simply matches no
    // row.
    for (qsizetype n = 1; n <= code.size(); ++n) {
        marks << QStringLiteral("?");
        params << code.left(n);
    }
    if (code.isEmpty())
        return {};
    // Only question marks are put into the text, never the code itself. Binary order sorts a
    // prefix before anything longer, which puts the top level first.
    const QString sql = QStringLiteral(
                            "SELECT nazwa, identyfikator FROM kategorie WHERE rodzaj=? AND identyfikator IN (%1) "
                            "ORDER BY identyfikator COLLATE BINARY ASC")
                            .arg(marks.join(u','));
    return ReadRows(db.query({sql, params}), [](const Recordset& rs) {
        return CategoryNameRow{rs.text(QStringLiteral("identyfikator")), rs.text(QStringLiteral("nazwa"))};
    });
}

QString QueryCounterpartyShortName(Database& db, qint64 counterpartyId)
{
    return db.scalar({"SELECT skrocona FROM kontrahent WHERE id=?", {counterpartyId}}).toString();
}

bool CounterpartyExists(Database& db, qint64 counterpartyId)
{
    // COUNT(*) yields a row even for an unknown id, so a missing counterparty reads as 0.
    return db.scalar({"SELECT COUNT(*) FROM kontrahent WHERE id=?", {counterpartyId}}).toLongLong() > 0;
}

std::optional<QString> QueryNameDays(Database& db, const QDate& day)
{
    Recordset rs = db.query({"SELECT imiona FROM imieniny WHERE dzien=? AND miesiac=?", {day.day(), day.month()}});
    if (rs.isEof())
        return std::nullopt;
    // A row whose names are NULL gives an empty string, which differs from the nullopt of a day
    // without a row.
    return rs.value(0).toString();
}

QString QueryUserFirstName(Database& db) { return db.scalar("SELECT imie FROM setup LIMIT 1").toString(); }

std::optional<std::vector<PlannedItemRow>> QueryPlannedItemsDue(Database& db, const QDate& day)
{
    // The inner joins drop an item whose account is gone or whose kind and code together match no
    // category; the left join keeps one without a counterparty, its name then empty.
    Recordset rs =
        db.query({"SELECT zaplanowane.id AS id, zaplanowane.data AS data, zaplanowane.przychod AS przychod, "
                  "zaplanowane.wydatek AS wydatek, zaplanowane.opis AS opis, kategorie.nazwa AS kategoria, "
                  "kontrahent.skrocona AS kontrahent, konta.nazwa AS konto "
                  "FROM ((zaplanowane INNER JOIN konta ON zaplanowane.konto = konta.id) "
                  "INNER JOIN kategorie ON (kategorie.rodzaj = zaplanowane.rodzaj) "
                  "AND (zaplanowane.kategoria = kategorie.identyfikator)) "
                  "LEFT JOIN kontrahent ON zaplanowane.kontrahent = kontrahent.id "
                  "WHERE zaplanowane.data<=? "
                  "ORDER BY zaplanowane.data,zaplanowane.id DESC",
                  {day}});
    return TryReadRows(std::move(rs), [](const Recordset& row) {
        // Filled by position in the struct's field order, not the SELECT's; the last four are all
        // strings, so a swap would still compile.
        return PlannedItemRow{DateField(row, QStringLiteral("data")),
                              GetFieldNumber(row, QStringLiteral("przychod")),
                              GetFieldNumber(row, QStringLiteral("wydatek")),
                              row.text(QStringLiteral("konto")),
                              row.text(QStringLiteral("kategoria")),
                              row.text(QStringLiteral("kontrahent")),
                              row.text(QStringLiteral("opis"))};
    });
}

std::optional<std::vector<PlannedTransferRow>> QueryPlannedTransfersDue(Database& db, const QDate& day)
{
    // `konta` is joined twice, as source and as target under the name `kontaprim`; a transfer
    // missing either account is left out.
    Recordset rs =
        db.query({"SELECT zaplanowanewewnetrzne.id AS id, zaplanowanewewnetrzne.data AS data, "
                  "zaplanowanewewnetrzne.kwota AS kwota, zaplanowanewewnetrzne.opis AS opis, "
                  "konta.nazwa AS zkonta, kontaprim.nazwa AS nakonto "
                  "FROM zaplanowanewewnetrzne, konta, konta AS kontaprim "
                  "WHERE konta.id=zaplanowanewewnetrzne.zkonta "
                  "AND kontaprim.id=zaplanowanewewnetrzne.nakonto "
                  "AND zaplanowanewewnetrzne.data<=? "
                  "ORDER BY zaplanowanewewnetrzne.data DESC,zaplanowanewewnetrzne.id DESC",
                  {day}});
    return TryReadRows(std::move(rs), [](const Recordset& row) {
        return PlannedTransferRow{DateField(row, QStringLiteral("data")), GetFieldNumber(row, QStringLiteral("kwota")),
                                  row.text(QStringLiteral("zkonta")), row.text(QStringLiteral("nakonto")),
                                  row.text(QStringLiteral("opis"))};
    });
}

// Month keys are fixed-width text, so comparing them follows the calendar and the days are
// ignored: 2024-01-20 to 2024-03-02 covers January to March whole. The statement sets no order of
// months.
std::vector<MonthSumsRow> QueryMonthSums(Database& db, const QDate& from, const QDate& to)
{
    // From the monthly totals the file keeps per account: a few rows per
    // month whatever the entries number. Accounts that are gone keep their
    // rows, as their entries stay; a month whose entries are all gone keeps
    // a row counting none.
    Recordset rs =
        db.query({"SELECT miesiac, SUM(przychody), SUM(wydatki) FROM sumymiesiecznekont "
                  "WHERE miesiac>=? AND miesiac<=? GROUP BY miesiac HAVING SUM(ile)>0",
                  {MonthKey(from), MonthKey(to)}});
    return ReadRows(std::move(rs), [](const Recordset& row) {
        // The sums stay in whole cents until this one conversion, 12345 becoming 123.45; "-01"
        // makes the key a parsable first day.
        return MonthSumsRow{QDate::fromString(row.value(0).toString() + QStringLiteral("-01"), Qt::ISODate),
                            CentsToAmount(row.value(1).toLongLong()), CentsToAmount(row.value(2).toLongLong())};
    });
}

}  // namespace brivna
