/*
 * Fills SetupCopy from the setup table and writes the name-day caption into the main window.
 * LoadSetup takes the first row through readRow; when the table reads as empty, it stores a
 * default row and goes on to the default colours. One list of column names and member pointers
 * drives both the insert and the read, so a name and its field are paired in one place.
 */
#include "core/ui/Setup.h"
#include "core/ui/FormNames.h"

#include "core/data/Database.h"
#include "core/ui/Forms.h"
#include "core/state/SharedState.h"
#include "core/data/Texts.h"

#include <QLabel>
#include <QLocale>

#include <array>

namespace brivna {

namespace {

struct ColourColumn {
    const char* name;
    QString ColourProfile::*field;
};

// The INSERT in insertDefaultRow has nine placeholders for these columns, so adding or removing
// one means changing that SQL too.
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

void insertDefaultRow(Database& db)
{
    const ColourProfile defaults = DefaultColourProfile();
    QStringList names;
    QVariantList values;
    for (const ColourColumn& column : colourColumns) {
        names << QLatin1String(column.name);
        values << defaults.*column.field;
    }
    db.execute({QStringLiteral("INSERT INTO setup (%1,autostarttikkel) VALUES (?,?,?,?,?,?,?,?,?,1)")
                    .arg(names.join(u',')),
                values});
}

void readRow(const Recordset& rs)
{
    for (const ColourColumn& column : colourColumns) {
        // A NULL colour leaves the value SetupCopy already holds; no default is filled in here.
        const QVariant value = rs.value(QLatin1String(column.name));
        if (!value.isNull())
            SetupCopy.colours().*column.field = value.toString();
    }
    SetupCopy.ProgramPassword = rs.text(QStringLiteral("haslo"));
    SetupCopy.Notepad = rs.text(QStringLiteral("notatnik"));
    SetupCopy.UserId = rs.text(QStringLiteral("userid"));
    SetupCopy.OnlinePassword = rs.text(QStringLiteral("hasloaktywacyjne"));
}

}  // namespace

void LoadSetup()
{
    SetupCopy.ChartMode = 0;
    if (ConnectDatabase()) {
        Database& db = *SharedDatabase();
        Recordset rs = db.query("SELECT * FROM setup LIMIT 1");
        if (rs.ok() && !rs.isEof()) {
            readRow(rs);
            return;
        }
        // A second row is never added: only a table read to be empty gets one.
        if (rs.ok()) {
            rs.close();
            insertDefaultRow(db);
        }
    }
    // Reached without a connection, after a failed read and after the insert, where these are the
    // colours just offered to the new row.
    SetupCopy.colours() = DefaultColourProfile();
}

void ShowTodayNameDays() { ShowNameDays(Today()); }

void ShowNameDays(const QDate& day)
{
    if (Database* db = SharedDatabase()) {
        Recordset rs = db->query({"SELECT imiona FROM imieniny WHERE dzien=? AND miesiac=?", {day.day(), day.month()}});
        if (!rs.isEof())
            SetupCopy.NameDays = rs.text(QStringLiteral("imiona"));
    }
    // An invalid date has day of week 0, for which QLocale gives an empty name; the check below
    // keeps weekday[0] within the string.
    QString weekday = QLocale().dayName(day.dayOfWeek(), QLocale::LongFormat);
    if (!weekday.isEmpty())
        weekday[0] = weekday[0].toUpper();
    // 1 February 2023 gives the weekday, a comma and 32, followed by the text.
    QString caption = weekday + QStringLiteral(", ") + QString::number(day.dayOfYear()) + u' ' +
                      GetText(QStringLiteral("Module142"), QStringLiteral("dzień roku. Imieniny:"));
    if (EditionLanguage == 1)
        caption += u' ' + SetupCopy.NameDays;
    if (QWidget* mainWindow = Form(FormNames::frmMain)) {
        if (auto* label = mainWindow->findChild<QLabel*>(QStringLiteral("lblImieniny")))
            label->setText(caption);
    }
}

}  // namespace brivna
