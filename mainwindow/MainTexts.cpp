/*
 * Turns the due items into one plain text for the user. ReviewText writes a heading with the date
 * and then up to three groups, incomes, expenses and transfers, each with a title line and one
 * line per item; an empty group is skipped. Group sums go through PlainNumberText, while the
 * single amounts use FormatAmount.
 */
#include "mainwindow/MainTexts.h"

#include "core/data/Environment.h"
#include "core/data/Formats.h"
#include "core/data/Texts.h"

#include <QLocale>

namespace brivna {

QString PlainNumberText(double value)
{
    // The 'f' format with the shortest precision avoids exponents and trailing zeros: 1234.50
    // becomes "1234.5", and with a comma as separator the result is "1234,5".
    QString text = QString::number(RoundToCent(value), 'f', QLocale::FloatingPointShortest);
    return text.replace(u'.', Env.DecimalSeparator);
}

QString ReviewText(const DueItems& items, const QDate& today)
{
    const QString date = FormatDateWithPattern(today, Env.pubFormatDaty_ddpmmmmpyyyy);
    const QChar newLine = u'\n';
    // With nothing due at all the groups are bypassed and a message built from other text keys is
    // returned.
    if (items.incomes.empty() && items.expenses.empty() && items.transfers.empty()) {
        return GetText(QStringLiteral("frmMain217")) + date + GetText(QStringLiteral("frmMain218")) + newLine
               + GetText(QStringLiteral("frmMain219")) + newLine + newLine + GetText(QStringLiteral("frmMain220"));
    }

    QString text = GetText(QStringLiteral("frmMain216")) + date + QStringLiteral(") :") + newLine;
    // A group's title: its count and the sum of its amounts.
    auto appendTitle = [&](const QString& before, const QString& after, size_t count, double sum) {
        text += newLine + before + u' ' + QString::number(count) + after + u' ' + PlainNumberText(sum)
                + QStringLiteral(" :") + newLine;
    };
    auto appendEntries = [&](const std::vector<DueEntry>& entries, const QString& before, const QString& after) {
        if (entries.empty())
            return;
        double sum = 0;
        // The item lines are gathered apart, because the title that stands above them needs the
        // sum, which is known only after the loop.
        QString lines;
        for (const DueEntry& entry : entries) {
            // Rounding after each addition keeps binary errors from building up: 0.1 + 0.2 is
            // stored as 0.3, not as 0.30000000000000004.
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
        appendTitle(GetText(QStringLiteral("frmMain225")), GetText(QStringLiteral("frmMain226")),
                    items.transfers.size(), sum);
        text += lines;
    }
    return text;
}

}  // namespace brivna
