/*
 * Reads and writes the settings row in table setup. The list colourColumns ties colour columns to
 * ColourProfile fields and serves both the read and the insert of the defaults. The save functions
 * update without a WHERE clause, so they rely on the table holding a single row, and they also
 * check the change count, since an update that finds no row still succeeds.
 */
#include "core/state/SetupQueries.h"

#include <QStringList>

#include <array>

namespace brivna {

namespace {

struct ColourColumn {
    const char* name;
    QString ColourProfile::*field;
};

const std::array<ColourColumn, 9> colourColumns{{
    {"tloaktywne", &ColourProfile::tloaktywne},
    {"napisyaktywne", &ColourProfile::napisyaktywne},
    {"przyciskiaktywne", &ColourProfile::przyciskiaktywne},
    {"etykietyaktywne", &ColourProfile::etykietyaktywne},
    {"napisyetykietaktywne", &ColourProfile::napisyetykietaktywne},
    {"listajeden", &ColourProfile::listajeden},
    {"listadwa", &ColourProfile::listadwa},
    {"tlonieaktywne", &ColourProfile::tlonieaktywne},
    {"napisynieaktywne", &ColourProfile::napisynieaktywne},
}};

void readRow(const Recordset& rs, SetupRecord& setup)
{
    for (const ColourColumn& column : colourColumns) {
        const QVariant value = rs.value(QLatin1String(column.name));
        if (!value.isNull())
            setup.colours().*column.field = value.toString();
    }
    // Unlike the colours, these four are overwritten whatever the row holds.
    setup.ProgramPassword = rs.text(QStringLiteral("haslo"));
    setup.Notepad = rs.text(QStringLiteral("notatnik"));
    setup.UserId = rs.text(QStringLiteral("userid"));
    setup.OnlinePassword = rs.text(QStringLiteral("hasloaktywacyjne"));
}

}  // namespace

SetupRowRead ReadSetupRow(Database& db, SetupRecord& setup)
{
    Recordset rs = db.query("SELECT * FROM setup LIMIT 1");
    // Failed and Empty are kept apart because LoadSetup adds a default row only on Empty; setup is
    // left untouched in both cases.
    if (!rs.ok())
        return SetupRowRead::Failed;
    if (rs.isEof())
        return SetupRowRead::Empty;
    readRow(rs, setup);
    return SetupRowRead::Read;
}

bool InsertDefaultSetupRow(Database& db)
{
    const ColourProfile defaults = DefaultColourProfile();
    QStringList names;
    QVariantList values;
    for (const ColourColumn& column : colourColumns) {
        names << QLatin1String(column.name);
        values << defaults.*column.field;
    }
    // Names and values are gathered in the same order, and the nine placeholders must match the
    // size of colourColumns.
    return db.execute(
        {QStringLiteral("INSERT INTO setup (%1,autostarttikkel) VALUES (?,?,?,?,?,?,?,?,?,1)").arg(names.join(u',')),
         values});
}

bool SaveNotepad(Database& db, const QString& text)
{
    return db.execute({"UPDATE setup SET notatnik=?", {text}}) && db.changes() > 0;
}

bool SaveProgramPassword(Database& db, const QString& stored)
{
    return db.execute({"UPDATE setup SET haslo=?", {stored}}) && db.changes() > 0;
}

// One statement sets both columns, so the user id and the password column change together or not
// at all.
bool SaveOnlineAccount(Database& db, const QString& userId, const QString& rowPassword)
{
    return db.execute({"UPDATE setup SET userid=?, hasloaktywacyjne=?", {userId, rowPassword}}) && db.changes() > 0;
}

bool SaveOnlinePasswordColumn(Database& db, const QString& rowPassword)
{
    return db.execute({"UPDATE setup SET hasloaktywacyjne=?", {rowPassword}}) && db.changes() > 0;
}

}  // namespace brivna
