/*
 * Reads the rows that the wizard's pages show and takes the data file through the stages of a run:
 * marked, then finished, discarded or settled. The mark is a row in kreatorwtoku, and the
 * functions that end a run delete it in the same transaction as their other changes, so the mark
 * and the rows cannot disagree. SQL cannot bind a column name as a parameter, so the column of the
 * set names is written into the statement from KnownColumns, while values are bound.
 */
#include "wizard/WizardQueries.h"

#include <array>

namespace brivna {

namespace {

struct KnownColumn {
    SetNameColumn column;
    const char* name;
};
// The only column names that a statement of the sets is ever written with.
constexpr std::array<KnownColumn, 2> KnownColumns{{
    {SetNameColumn::Polish, "polski"},
    {SetNameColumn::English, "angielski"},
}};

// A value outside the list falls back to the first column, so the statement built with it still
// names a real one.
QString ColumnName(SetNameColumn column)
{
    for (const KnownColumn& known : KnownColumns) {
        if (known.column == column)
            return QLatin1String(known.name);
    }
    return QLatin1String(KnownColumns[0].name);
}

}  // namespace

// Blanks at the ends and letter case do not matter: " Polski " gives Polish. For any other text
// EditionSetNameColumn puts the edition's own column in place of the empty result.
std::optional<SetNameColumn> SetNameColumnNamed(const QString& name)
{
    for (const KnownColumn& known : KnownColumns) {
        if (name.trimmed().compare(QLatin1String(known.name), Qt::CaseInsensitive) == 0)
            return known.column;
    }
    return std::nullopt;
}

std::vector<SetCategoryRow> QueryCategorySet(Database& db, int set, SetNameColumn names)
{
    // The alias nazwa lets the row reader below use one field name whichever language column was
    // chosen.
    Recordset rs = db.query({QStringLiteral("SELECT identyfikator, kategoria, %1 AS nazwa FROM kreatorkategorie "
                                            "WHERE typ=? ORDER BY identyfikator")
                                 .arg(ColumnName(names)),
                             {set}});
    // Both codes are trimmed alike, because the category page matches a row's parent code against
    // the codes of earlier rows by exact comparison.
    return ReadRows(std::move(rs), [](const Recordset& row) {
        return SetCategoryRow{row.text(QStringLiteral("identyfikator")).trimmed(),
                              row.text(QStringLiteral("kategoria")).trimmed(), row.text(QStringLiteral("nazwa"))};
    });
}

std::vector<WizardAccountRow> QueryWizardAccounts(Database& db)
{
    return ReadRows(db.query("SELECT id, nazwa, rodzaj FROM konta ORDER BY rodzaj, id"), [](const Recordset& row) {
        return WizardAccountRow{row.id(QStringLiteral("id")), row.text(QStringLiteral("nazwa")),
                                int(row.id(QStringLiteral("rodzaj")))};
    });
}

std::vector<WizardCounterpartyRow> QueryWizardCounterparties(Database& db)
{
    // The id settles ties, so counterparties with the same short name keep a steady order.
    Recordset rs = db.query(QStringLiteral("SELECT id, skrocona, opis FROM kontrahent ORDER BY skrocona COLLATE %1, id")
                                .arg(QLatin1String(NameCollation)));
    return ReadRows(std::move(rs), [](const Recordset& row) {
        return WizardCounterpartyRow{row.id(QStringLiteral("id")), row.text(QStringLiteral("skrocona")),
                                     row.text(QStringLiteral("opis"))};
    });
}

// The insert adds a row only while the table is empty, so opening the category page again succeeds
// without a second mark and the first date stays.
bool MarkWizardUnderWay(Database& db, const QDate& started)
{
    return db.execute(
        {"INSERT INTO kreatorwtoku (rozpoczety) SELECT ? WHERE NOT EXISTS (SELECT 1 FROM kreatorwtoku)", {started}});
}

// Commit comes last, and every failed statement returns before it. A set name that is NULL in the
// chosen column is stored as an empty text.
bool FinishWizard(Database& db, int set, SetNameColumn names, const ColourProfile& c)
{
    Transaction transaction(db);
    if (!transaction.active())
        return false;
    // The set's rows in the order they are stored, each an expense category.
    if (!db.execute({QStringLiteral("INSERT INTO kategorie (rodzaj, identyfikator, kategoria, nazwa, opis) "
                                    "SELECT 2, identyfikator, kategoria, COALESCE(%1, ''), opis "
                                    "FROM kreatorkategorie WHERE typ=? ORDER BY id")
                         .arg(ColumnName(names)),
                     {set}}))
        return false;
    // The values are bound by position: their order must match the column lists of both the INSERT
    // and the UPDATE below.
    const QVariantList colours{c.tloaktywne,      c.napisyaktywne,        c.przyciskiaktywne,
                               c.etykietyaktywne, c.napisyetykietaktywne, c.listajeden,
                               c.listadwa,        c.tlonieaktywne,        c.napisynieaktywne};
    // A count that cannot be read must not pass for zero, or a second settings row could be
    // inserted beside an existing one.
    const QVariant settingsRows = db.scalar("SELECT COUNT(*) FROM setup");
    if (!settingsRows.isValid())
        return false;
    const bool stored =
        settingsRows.toLongLong() == 0
            ? db.execute({"INSERT INTO setup (tloaktywne, napisyaktywne, przyciskiaktywne, etykietyaktywne, "
                          "napisyetykietaktywne, listajeden, listadwa, tlonieaktywne, napisynieaktywne) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                          colours})
            : db.execute({"UPDATE setup SET tloaktywne=?, napisyaktywne=?, przyciskiaktywne=?, etykietyaktywne=?, "
                          "napisyetykietaktywne=?, listajeden=?, listadwa=?, tlonieaktywne=?, napisynieaktywne=?",
                          colours});
    // The chain stops at the first failure, so the commit runs only when the colours are stored
    // and the mark is deleted.
    return stored && db.execute("DELETE FROM kreatorwtoku") && transaction.commit();
}

// RunFirstStartWizard starts a run on the strength of this answer, so doubt about any table gives
// false, and the first such table ends the check.
bool IsDataFileEmpty(Database& db)
{
    for (const char* query : {"SELECT COUNT(*) AS ile FROM kategorie", "SELECT COUNT(*) AS ile FROM konta",
                              "SELECT COUNT(*) AS ile FROM kontrahent"}) {
        const QVariant count = db.scalar(query);
        if (!count.isValid() || count.isNull() || count.toLongLong() > 0)
            return false;
    }
    return true;
}

// An unreadable count arrives as an invalid QVariant, which converts to 0 and so reads as no mark.
bool IsWizardUnderWay(Database& db) { return db.scalar("SELECT COUNT(*) FROM kreatorwtoku").toLongLong() > 0; }

namespace {

// Empties both tables completely, without telling the wizard's rows from others, so it fits only a
// file that held no accounts or counterparties before the run. It opens no transaction: the caller
// must hold one, or a failure part way would leave some rows gone.
bool deleteWizardRowsAndMark(Database& db)
{
    return db.execute("DELETE FROM konta") && db.execute("DELETE FROM kontrahent")
           && db.execute("DELETE FROM kreatorwtoku");
}

}  // namespace

bool DiscardAbandonedWizardRows(Database& db)
{
    Transaction transaction(db);
    return transaction.active() && deleteWizardRowsAndMark(db) && transaction.commit();
}

bool SettleWizardMark(Database& db)
{
    Transaction transaction(db);
    if (!transaction.active())
        return false;
    // Gives 1 as soon as one of the tables holds a row. Two accounts and nothing else give 0, so
    // the accounts go with the mark; add one row in transakcje and the answer is 1, so only the
    // mark goes.
    const QVariant workedOn = db.scalar(
        "SELECT EXISTS (SELECT 1 FROM kategorie) OR EXISTS (SELECT 1 FROM transakcje) "
        "OR EXISTS (SELECT 1 FROM wewnetrzne) OR EXISTS (SELECT 1 FROM zaplanowane) "
        "OR EXISTS (SELECT 1 FROM zaplanowanewewnetrzne) OR EXISTS (SELECT 1 FROM szablony) "
        "OR EXISTS (SELECT 1 FROM szablonywewnetrzne)");
    // Without a clear answer nothing is deleted, and the mark stays for the next start to settle.
    if (!workedOn.isValid() || workedOn.isNull())
        return false;
    const bool settled = workedOn.toBool() ? db.execute("DELETE FROM kreatorwtoku") : deleteWizardRowsAndMark(db);
    return settled && transaction.commit();
}

}  // namespace brivna
