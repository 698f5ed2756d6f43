/*
 * Reads the settings row as one record and writes it back in three separate groups of columns: the
 * user's data, the colours and the auto-start flags. The three saves share one helper, which wants
 * a successful statement and at least one changed row. None of the updates has a WHERE clause, so
 * the code relies on setup holding a single row.
 */
#include "settings/SettingsQueries.h"

namespace brivna {

namespace {

// One statement that must change the settings row.
bool UpdateSetup(Database& db, const SqlCondition& statement) { return db.execute(statement) && db.changes() > 0; }

}  // namespace

std::optional<UserSettingsRow> QueryUserSettings(Database& db)
{
    Recordset rs = db.query("SELECT imie, nazwisko, miasto, ulica, lk, bank, konto, haslo FROM setup LIMIT 1");
    if (rs.isEof())
        return std::nullopt;
    return UserSettingsRow{rs.text(QStringLiteral("imie")),   rs.text(QStringLiteral("nazwisko")),
                           rs.text(QStringLiteral("miasto")), rs.text(QStringLiteral("ulica")),
                           rs.text(QStringLiteral("lk")),     rs.text(QStringLiteral("bank")),
                           rs.text(QStringLiteral("konto")),  rs.text(QStringLiteral("haslo"))};
}

bool SaveUserSettings(Database& db, const UserSettingsRow& row)
{
    // Values are bound by position: haslo is fifth here, though last in the struct and in the
    // SELECT.
    return UpdateSetup(db, {"UPDATE setup SET imie=?, nazwisko=?, miasto=?, ulica=?, haslo=?, lk=?, bank=?, konto=?",
                            {row.imie, row.nazwisko, row.miasto, row.ulica, row.haslo, row.lk, row.bank, row.konto}});
}

bool SaveColourProfile(Database& db, const ColourProfile& c)
{
    return UpdateSetup(db, {"UPDATE setup SET tloaktywne=?, napisyaktywne=?, przyciskiaktywne=?, etykietyaktywne=?, "
                            "napisyetykietaktywne=?, listajeden=?, listadwa=?, tlonieaktywne=?, napisynieaktywne=?",
                            {c.tloaktywne, c.napisyaktywne, c.przyciskiaktywne, c.etykietyaktywne,
                             c.napisyetykietaktywne, c.listajeden, c.listadwa, c.tlonieaktywne, c.napisynieaktywne}});
}

bool SaveAutoStartFlags(Database& db, bool program, bool reminder)
{
    // The flags are stored as 0 or 1, so true and false become 1 and 0.
    return UpdateSetup(db, {"UPDATE setup SET autostart=?, autostarttikkel=?", {int(program), int(reminder)}});
}

}  // namespace brivna
