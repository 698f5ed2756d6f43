#include "core/platform/ReminderFile.h"

#include "core/data/CoreQueries.h"
#include "core/data/Database.h"
#include "core/data/Environment.h"
#include "core/data/Formats.h"
#include "core/data/Today.h"
#include "core/platform/CodePage.h"
#include "core/platform/SaveFile.h"

#include <QDate>
#include <QDir>

#include <optional>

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

QByteArray itemDate(const QDate& date) { return field(FormatDateWithPattern(date, Env.pubFormatDaty_ddpmmm)); }

// The file's content, or null when a list of due items cannot be read: a
// file that leaves items out would tell the reminder nothing is due.
std::optional<QByteArray> content(const QDate& today)
{
    if (!ConnectDatabase())
        return LineEnd + LineEnd;
    Database& db = *SharedDatabase();
    const auto items = QueryPlannedItemsDue(db, today);
    const auto transfers = QueryPlannedTransfersDue(db, today);
    if (!items || !transfers)
        return std::nullopt;

    QByteArray out;
    out += field(QueryNameDays(db, today).value_or(QString())) + LineEnd;
    out += field(QueryUserFirstName(db)) + LineEnd;
    for (const PlannedItemRow& item : *items) {
        out +=
            line({itemDate(item.date), field(item.income <= 0 ? QStringLiteral("Wydatek") : QStringLiteral("Przychód")),
                  field(FormatAmount(RoundToCent(item.income + item.expense))), field(item.account),
                  field(item.category), field(item.counterparty), field(item.description)});
    }
    for (const PlannedTransferRow& transfer : *transfers) {
        out +=
            line({itemDate(transfer.date), field(QStringLiteral("Transfer")), field(FormatAmount(transfer.amount)),
                  field(transfer.fromAccount), field(transfer.toAccount), QByteArray(), field(transfer.description)});
    }
    return out;
}

}  // namespace

QString ReminderFilePath() { return QDir(DataFolder()).filePath(QStringLiteral("cont.rmd")); }

bool WriteReminderFile(QString* error)
{
    const std::optional<QByteArray> bytes = content(Today());
    if (!bytes) {
        if (error)
            *error = QStringLiteral("the due planned items cannot be read: ") + SharedDatabase()->lastError();
        return false;
    }
    // It lists amounts and payees: the user's alone, like the data file.
    return SaveFileWhole(ReminderFilePath(), *bytes, error, FileAccess::Private);
}

}  // namespace brivna
