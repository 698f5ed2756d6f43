#include "core/data/Today.h"
#include "core/platform/ReminderFile.h"

#include "core/data/Database.h"
#include "core/data/Formats.h"
#include "core/data/Environment.h"
#include "core/platform/CodePage.h"

#include <QDate>
#include <QDir>
#include <QSaveFile>

namespace brivna {

namespace {

// Byte 0xAE of the code page separates the fields; CR LF ends every line.
constexpr char FieldSeparator = '\xAE';
const QByteArray LineEnd = "\r\n";

// A text field in the code page. A line break or a separator inside it
// becomes a blank, so that no text can make lines or fields of its own.
QByteArray field(const QString& text)
{
    QByteArray bytes = ToWindows1250(text);
    for (char& byte : bytes) {
        if (byte == '\r' || byte == '\n' || byte == FieldSeparator)
            byte = ' ';
    }
    return bytes;
}

QByteArray line(const QList<QByteArray>& fields)
{
    QByteArray joined;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            joined += FieldSeparator;
        joined += fields[i];
    }
    return joined + LineEnd;
}

QByteArray itemDate(const Recordset& rs)
{
    return field(FormatDateWithPattern(QDate::fromString(rs.text(QStringLiteral("data")), Qt::ISODate),
                                       pubFormatDaty_ddpmmm));
}

// The first column of the first row as text; "" when there is none or it is null.
QString firstText(Database& db, const SqlCondition& query)
{
    Recordset rs = db.query(query);
    return rs.isEof() ? QString() : rs.value(0).toString();
}

QByteArray content(const QDate& today)
{
    if (!ConnectDatabase())
        return LineEnd + LineEnd;
    Database& db = *SharedDatabase();
    QByteArray out;
    out += field(firstText(db, {"SELECT imiona FROM imieniny WHERE dzien=? AND miesiac=?", {today.day(), today.month()}}));
    out += LineEnd;
    out += field(firstText(db, "SELECT imie FROM setup LIMIT 1")) + LineEnd;

    // Planned incomes and expenses: earliest first, within a day the newest first.
    Recordset items = db.query({"SELECT zaplanowane.id AS id, zaplanowane.data AS data, zaplanowane.przychod AS przychod, "
                                "zaplanowane.wydatek AS wydatek, zaplanowane.opis AS opis, kategorie.nazwa AS kategoria, "
                                "kontrahent.skrocona AS kontrahent, konta.nazwa AS konto "
                                "FROM ((zaplanowane INNER JOIN konta ON zaplanowane.konto = konta.id) "
                                "INNER JOIN kategorie ON (kategorie.rodzaj = zaplanowane.rodzaj) "
                                "AND (zaplanowane.kategoria = kategorie.identyfikator)) "
                                "LEFT JOIN kontrahent ON zaplanowane.kontrahent = kontrahent.id "
                                "WHERE zaplanowane.data<=? "
                                "ORDER BY zaplanowane.data,zaplanowane.id DESC",
                                {today}});
    for (; !items.isEof(); items.moveNext()) {
        const double income = GetFieldNumber(items, QStringLiteral("przychod"));
        const double expense = GetFieldNumber(items, QStringLiteral("wydatek"));
        out += line({itemDate(items), field(income <= 0 ? QStringLiteral("Wydatek") : QStringLiteral("Przychód")),
                     field(FormatAmount(RoundToCent(income + expense))), field(items.text(QStringLiteral("konto"))),
                     field(items.text(QStringLiteral("kategoria"))), field(items.text(QStringLiteral("kontrahent"))),
                     field(items.text(QStringLiteral("opis")))});
    }

    // Planned transfers: latest first, within a day the newest first.
    Recordset transfers = db.query({"SELECT zaplanowanewewnetrzne.id AS id, zaplanowanewewnetrzne.data AS data, "
                                    "zaplanowanewewnetrzne.kwota AS kwota, zaplanowanewewnetrzne.opis AS opis, "
                                    "konta.nazwa AS zkonta, kontaprim.nazwa AS nakonto "
                                    "FROM zaplanowanewewnetrzne, konta, konta AS kontaprim "
                                    "WHERE konta.id=zaplanowanewewnetrzne.zkonta "
                                    "AND kontaprim.id=zaplanowanewewnetrzne.nakonto "
                                    "AND zaplanowanewewnetrzne.data<=? "
                                    "ORDER BY zaplanowanewewnetrzne.data DESC,zaplanowanewewnetrzne.id DESC",
                                    {today}});
    for (; !transfers.isEof(); transfers.moveNext()) {
        out += line({itemDate(transfers), field(QStringLiteral("Transfer")),
                     field(FormatAmount(GetFieldNumber(transfers, QStringLiteral("kwota")))),
                     field(transfers.text(QStringLiteral("zkonta"))), field(transfers.text(QStringLiteral("nakonto"))),
                     QByteArray(), field(transfers.text(QStringLiteral("opis")))});
    }
    return out;
}

}  // namespace

void WriteReminderFile()
{
    const QByteArray bytes = content(Today());
    QSaveFile file(QDir(DataFolder()).filePath(QStringLiteral("cont.rmd")));
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(bytes);
    file.commit();
}

}  // namespace brivna
