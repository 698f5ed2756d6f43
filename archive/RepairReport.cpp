#include "archive/RepairReport.h"

#include "archive/ContentWitnesses.h"
#include "archive/KeptTotalsQueries.h"
#include "archive/Placeholders.h"
#include "archive/ProgramRules.h"
#include "archive/Reconciliation.h"
#include "archive/ShownRowQueries.h"
#include "archive/SoundDataFile.h"
#include "core/data/Database.h"
#include "core/data/Formats.h"
#include "core/platform/TemporaryNames.h"

#include <QDir>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>

namespace brivna {

namespace {

const QString Indent = QStringLiteral("  ");
const QString Categories = QStringLiteral("kategorie");

QString titleLine(const ReportGroup& group) { return Indent + group.title + u':'; }

// The lines of the groups, each titled group under its title; at most
// `limit` items.
QStringList groupLines(const std::vector<ReportGroup>& groups, qsizetype limit)
{
    QStringList lines;
    for (const ReportGroup& group : groups) {
        if (limit <= 0 || group.items.empty())
            continue;
        if (!group.title.isEmpty())
            lines << titleLine(group);
        for (const ReportItem& item : group.items) {
            if (limit-- <= 0)
                break;
            lines << item.lines;
        }
    }
    return lines;
}

qsizetype itemCount(const std::vector<ReportGroup>& groups)
{
    qsizetype count = 0;
    for (const ReportGroup& group : groups)
        count += group.items.size();
    return count;
}

}  // namespace

bool ReportPart::hasItems() const { return itemCount(groups) > 0; }

QStringList ReportSummary(const RepairReport& report, const DevededuTexts& texts, bool* cut)
{
    const auto more = [&](qsizetype count) {
        *cut = true;
        return ForCount(texts.moreInLog, count - ShownInSummary).arg(count - ShownInSummary);
    };
    QStringList lines;
    for (const ReportPart& part : report) {
        if (part.shown == ReportPart::Shown::InLogOnly)
            continue;
        if (!part.heading.isEmpty())
            lines << part.heading;
        switch (part.shown) {
        case ReportPart::Shown::Whole:
        case ReportPart::Shown::InSummaryOnly:
            lines << groupLines(part.groups, itemCount(part.groups));
            break;
        case ReportPart::Shown::FirstItems: {
            lines << groupLines(part.groups, ShownInSummary);
            if (const qsizetype count = itemCount(part.groups); count > ShownInSummary)
                lines << Indent + more(count);
            break;
        }
        case ReportPart::Shown::Names:
            for (const ReportGroup& group : part.groups) {
                if (group.items.empty())
                    continue;
                QStringList names;
                for (const ReportItem& item : group.items)
                    names << item.name;
                QString line = Indent + names.mid(0, ShownInSummary).join(QStringLiteral(", "));
                if (names.size() > ShownInSummary)
                    line += u' ' + more(names.size());
                lines << line;
            }
            break;
        case ReportPart::Shown::Counts:
            for (const ReportGroup& group : part.groups) {
                if (!group.items.empty())
                    lines << QStringLiteral("%1%2: %3").arg(Indent, group.title).arg(group.items.size());
            }
            break;
        case ReportPart::Shown::Heading:
        case ReportPart::Shown::InLogOnly:
            break;
        }
    }
    return lines;
}

bool HasItemsOnlyTheLogLists(const RepairReport& report)
{
    return std::any_of(report.begin(), report.end(), [](const ReportPart& part) {
        using Shown = ReportPart::Shown;
        return (part.shown == Shown::Heading || part.shown == Shown::Counts || part.shown == Shown::InLogOnly)
               && part.hasItems();
    });
}

QStringList ReportLog(const RepairReport& report)
{
    QStringList lines;
    for (const ReportPart& part : report) {
        if (part.shown == ReportPart::Shown::InSummaryOnly)
            continue;
        lines << QString();
        if (!part.heading.isEmpty())
            lines << part.heading;
        lines << groupLines(part.groups, itemCount(part.groups));
    }
    return lines;
}

namespace {

// Which amount of its row an amount column is, in the user's words.
QString amountWords(const QString& column, const DevededuTexts& texts)
{
    static const std::map<QString, QString DevededuTexts::*> words{
        {QStringLiteral("przychod"), &DevededuTexts::income},
        {QStringLiteral("wydatek"), &DevededuTexts::expense},
        {QStringLiteral("kwota"), &DevededuTexts::amount},
        {QStringLiteral("bowinien"), &DevededuTexts::openingBalance},
        {QStringLiteral("boma"), &DevededuTexts::openingDebt},
        {QStringLiteral("limit"), &DevededuTexts::limit},
    };
    const auto word = words.find(column);
    return word != words.end() ? texts.*(word->second) : column;
}

// A column of text as the window that shows it calls it, else by its name.
QString textColumnWords(const QString& column, const DevededuTexts& texts)
{
    const auto words = texts.textColumns.find(column);
    return words != texts.textColumns.end() ? words->second : column;
}

// An amount as it is stored: a number with its cents, a text or bytes as
// not one, with what was read.
QString storedAmount(const QVariant& value, const DevededuTexts& texts)
{
    if (value.typeId() == QMetaType::QString)
        return texts.notANumberRead.arg(value.toString());
    if (value.typeId() == QMetaType::QByteArray)
        return texts.notANumberRead.arg(QStringLiteral("x'%1'").arg(QString::fromLatin1(value.toByteArray().toHex())));
    const bool number = value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong;
    if (!number)
        return texts.notANumber;
    const double amount = value.toDouble();
    // Past the cents a double holds, in the short form; an amount that is
    // not a whole cent with every digit it holds.
    if (std::abs(amount) >= 1e15)
        return QLocale::system().toString(amount);
    return RoundToCent(amount) == amount ? QLocale::system().toString(amount, 'f', 2)
                                         : QLocale::system().toString(amount, 'f', QLocale::FloatingPointShortest);
}

// An amount the program cannot use, by the row it stands in.
QString unusableLine(const UnusableAmount& amount, const DevededuTexts& texts)
{
    const QString value = storedAmount(amount.value, texts);
    const QString which = amountWords(amount.column, texts);
    if (amount.table == QLatin1String("konta"))
        return texts.unusableAccount.arg(amount.owner, which, value);
    if (amount.table == QLatin1String("kategorie"))
        return texts.unusableCategory.arg(amount.owner, which, value);
    if (amount.table == QLatin1String("transakcje") || amount.table == QLatin1String("zaplanowane"))
        return (amount.table == QLatin1String("transakcje") ? texts.unusableEntry : texts.unusablePlannedEntry)
            .arg(amount.date, amount.owner, amount.description, which, value);
    return (amount.table == QLatin1String("wewnetrzne") ? texts.unusableTransfer : texts.unusablePlannedTransfer)
        .arg(amount.date, amount.owner, amount.otherAccount, amount.description, value);
}

// Tables of one kind of data as one (the program's own): their rows added
// up, their losses as far as each is known.
TableRecovery programTablesTogether(const std::vector<TableRecovery>& tables)
{
    TableRecovery together;
    together.whole = true;
    qint64 lost = 0, atMost = 0;
    bool lostKnown = true, atMostKnown = true;
    for (const TableRecovery& table : tables) {
        together.saved += table.saved;
        together.whole = together.whole && table.whole;
        together.lostAtLeast += table.lost.value_or(table.lostAtLeast);
        lost += table.lost.value_or(0);
        atMost += table.lost ? *table.lost : table.lostAtMost.value_or(0);
        lostKnown = lostKnown && table.lost.has_value();
        atMostKnown = atMostKnown && (table.lost || table.lostAtMost);
        together.rebuilt.insert(together.rebuilt.end(), table.rebuilt.begin(), table.rebuilt.end());
        together.undecided.insert(together.undecided.end(), table.undecided.begin(), table.undecided.end());
        together.found.insert(together.found.end(), table.found.begin(), table.found.end());
        together.notFound = together.notFound || table.notFound;
    }
    if (lostKnown)
        together.lost = lost;
    else if (atMostKnown)
        together.lostAtMost = atMost;
    return together;
}

// How many rows of each kind of data could not be saved, as far as it is
// known: "entries: 51", "accounts: at least 2".
QStringList notSavedByKind(const std::vector<TableRecovery>& tables, const DevededuTexts& texts)
{
    std::vector<std::pair<QString, std::vector<TableRecovery>>> kinds;
    for (const TableRecovery& table : tables) {
        const QString& words = TableInUserWords(texts, table.table);
        auto kind = std::find_if(kinds.begin(), kinds.end(), [&](const auto& k) { return k.first == words; });
        if (kind == kinds.end())
            kind = kinds.insert(kinds.end(), {words, {}});
        kind->second.push_back(table);
    }
    QStringList counts;
    for (const auto& [words, ofKind] : kinds) {
        TableRecovery kind = programTablesTogether(ofKind);
        if (kind.lost == 0 && kind.lostAtLeast == 0 && !kind.notFound)
            continue;
        if (!kind.lost && kind.lostAtMost == kind.lostAtLeast)
            kind.lost = kind.lostAtLeast;
        const QString count = kind.lost              ? QString::number(*kind.lost)
                              : kind.lostAtLeast > 0 ? texts.notSavedAtLeast.arg(kind.lostAtLeast)
                                                     : texts.notSavedUnknown;
        counts << QStringLiteral("%1: %2").arg(words, count);
    }
    return counts;
}

// "  entries: N saved (R of them rebuilt from the indexes)", how many rows
// could not be saved, as far as it is known, and how many kept may have been
// deleted before the damage.
QString recoveryLine(const QString& words, const TableRecovery& table, const DevededuTexts& texts)
{
    QString line = QStringLiteral("  ") + texts.rowsSaved.arg(words).arg(table.saved);
    if (!table.rebuilt.empty())
        line += ForCount(texts.rowsRebuilt, table.rebuilt.size()).arg(table.rebuilt.size());
    if (table.lost || table.lostAtMost == table.lostAtLeast) {
        if (const qint64 lost = table.lost.value_or(table.lostAtLeast); lost > 0)
            line += texts.rowsLost.arg(lost);
    } else if (table.lostAtMost) {
        line += texts.rowsLostBetween.arg(table.lostAtLeast).arg(*table.lostAtMost);
    } else if (table.lostAtLeast > 0) {
        line += texts.rowsLostAtLeast.arg(table.lostAtLeast);
    } else {
        line += texts.rowsLostUnknown;
    }
    if (!table.undecided.empty())
        line += ForCount(texts.rowsUndecided, table.undecided.size()).arg(table.undecided.size());
    if (!table.found.empty())
        line += ForCount(texts.rowsFound, table.found.size()).arg(table.found.size());
    return line;
}

// Items joined by commas in indented lines that fit a message box.
QStringList wrappedList(const QStringList& items)
{
    constexpr qsizetype Width = 90;
    QStringList lines;
    QString line;
    for (const QString& item : items) {
        if (!line.isEmpty() && line.size() + 2 + item.size() > Width) {
            lines << QStringLiteral("  ") + line + u',';
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(", ")) + item;
    }
    if (!line.isEmpty())
        lines << QStringLiteral("  ") + line;
    return lines;
}

// A line for each account and month whose kept totals differ.
QStringList totalsDifferenceLines(const std::vector<TotalsDifference>& differences, const DevededuTexts& texts)
{
    const auto amount = [](qint64 cents) { return QString::number(double(cents) / 100, 'f', 2); };
    const auto balance = [](const std::array<qint64, 5>& f) { return f[0] - f[1] + f[2] - f[3]; };
    QStringList lines;
    for (const TotalsDifference& d : differences) {
        const QString account = d.accountName.isEmpty()
                                    ? texts.accountNumbered.arg(d.account)
                                    : texts.accountNamed.arg(QString::number(d.account), d.accountName);
        const qint64 change = d.balanceChange();
        QString line = texts.totalsDifference.arg(account, d.month.isEmpty() ? texts.allMonths : d.month,
                                                  amount(balance(d.kept)), amount(balance(d.now)),
                                                  (change > 0 ? QStringLiteral("+") : QString()) + amount(change));
        if (d.kept[4] != d.now[4])
            line += texts.entriesDiffer.arg(d.kept[4]).arg(d.now[4]);
        lines << line;
    }
    return lines;
}

// A text of a row on one line of the log, whatever bytes a damaged page gave it.
QString oneLine(const QString& text)
{
    QString line = text;
    for (QChar& c : line) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return line;
}

// How many characters a quote of a long text shows on either side of what
// it points to.
constexpr qsizetype QuotedAround = 32;

// A piece of `text` short enough for a line: the characters from `from` to
// `to` and up to QuotedAround on either side, an ellipsis where the text
// goes on; a character of two UTF-16 units is never cut in half.
QString quotedPiece(QStringView text, qsizetype from, qsizetype to)
{
    qsizetype begin = std::max<qsizetype>(0, from - QuotedAround);
    qsizetype end = std::min(text.size(), to + QuotedAround);
    if (begin > 0 && text[begin].isLowSurrogate())
        ++begin;
    if (end < text.size() && text[end].isLowSurrogate())
        ++end;
    const QString ellipsis(QChar(0x2026));
    return (begin > 0 ? ellipsis : QString()) + text.sliced(begin, end - begin).toString()
           + (end < text.size() ? ellipsis : QString());
}

// A text whose bytes are no UTF-8, quoted around the first of them: a piece
// of it as read (the byte as \xHH) and as kept or shown (U+FFFD), which
// differ first there.
std::pair<QString, QString> quotedAroundFirstFlaw(const QString& read, const QString& kept)
{
    const auto at = qsizetype(std::mismatch(read.begin(), read.end(), kept.begin(), kept.end()).first - read.begin());
    constexpr qsizetype ByteShown = 4;  // \xHH
    return {quotedPiece(read, at, at + ByteShown), quotedPiece(kept, at, at + 1)};
}

// A row as shownRowLine shows it, each of its texts cut to a short piece of
// its beginning: where the row only leads to a text quoted below it.
ShownRow withShortTexts(ShownRow row)
{
    for (QString* text :
         {&row.date, &row.account, &row.toAccount, &row.category, &row.counterparty, &row.name, &row.description})
        *text = quotedPiece(*text, 0, 0);
    return row;
}

// A row as the user sees it in Brivna: its date, amounts, accounts,
// category, counterparty, name and description, then its number.
QString shownRowLine(const ShownRow& row, const DevededuTexts& texts)
{
    QStringList parts;
    if (!row.date.isEmpty())
        parts << oneLine(row.date);
    const auto amount = [&](const QVariant& value, const QString& text, bool evenZero) {
        if (!value.isNull() && (evenZero || value.toDouble() != 0))
            parts << text.arg(FormatAmount(value.toDouble()).trimmed());
    };
    amount(row.income, texts.shownIncome, false);
    amount(row.expense, texts.shownExpense, false);
    amount(row.amount, texts.shownAmount, true);
    if (!row.toAccount.isEmpty())
        parts << texts.shownTransfer.arg(oneLine(row.account), oneLine(row.toAccount));
    else if (!row.account.isEmpty())
        parts << texts.shownAccount.arg(oneLine(row.account));
    if (!row.category.isEmpty())
        parts << texts.shownCategory.arg(oneLine(row.category));
    if (!row.counterparty.isEmpty())
        parts << texts.shownCounterparty.arg(oneLine(row.counterparty));
    if (!row.name.isEmpty())
        parts << QStringLiteral("\"%1\"").arg(oneLine(row.name));
    if (!row.description.isEmpty())
        parts << texts.shownDescription.arg(oneLine(row.description));
    return QStringLiteral("    ") + parts.join(QStringLiteral(", ")) + u' ' + texts.shownNumber.arg(row.rowid);
}

// What the witness that contradicts a row holds.
QString witnessLine(const Contradiction& contradiction, const KnownNames& names, const DevededuTexts& texts)
{
    const QString named = NamedWords(contradiction.about, contradiction.value, names, texts);
    const QString month = contradiction.month.isEmpty() ? texts.allMonths : contradiction.month;
    switch (contradiction.witness) {
    case Contradiction::Witness::Reference:
        return texts.witnessHoldsNo.arg(named);
    case Contradiction::Witness::TotalsCountNone:
        return texts.witnessCountsNone.arg(named, month);
    case Contradiction::Witness::TotalsOneTooMany:
        return texts.witnessOneTooMany.arg(named, month);
    case Contradiction::Witness::TotalsDamagedPage:
        break;
    }
    return texts.witnessFromDamagedPage.arg(named, month);
}

// A line for each category or counterparty and month whose kept totals
// differ.
QStringList groupDifferenceLines(const std::vector<KeptGroupDifference>& differences, const KnownNames& names,
                                 const DevededuTexts& texts)
{
    QStringList lines;
    for (const KeptGroupDifference& d : differences) {
        const qint64 change = (d.now[1] - d.now[2]) - (d.kept[1] - d.kept[2]);
        lines << ForCount(texts.groupTotalsDifference, d.kept[0])
                     .arg(NamedWords(d.totals, d.key, names, texts), d.month)
                     .arg(d.kept[0])
                     .arg(d.now[0])
                     .arg((change > 0 ? QStringLiteral("+") : QString())
                          + QString::number(double(change) / 100, 'f', 2));
    }
    return lines;
}

// A row named with a note on the line below it.
struct NotedRow {
    QString table;
    qint64 rowid = 0;
    QString note;
};

// Whether a row's line shows its texts whole, or a short piece of each
// where its note quotes the text that matters (withShortTexts).
enum class RowTexts { Whole, Short };

// The rows of `table` with the given rowids as the user sees them, read from
// the repaired file where there is one, in the order of their rowids; a row
// of the program's own tables, or one the file cannot show, by its number.
std::map<qint64, QString> shownRows(const QString& table, const std::vector<qint64>& rowids, Database* repaired,
                                    const DevededuTexts& texts, RowTexts rowTexts = RowTexts::Whole)
{
    std::map<qint64, QString> shown;
    for (const qint64 rowid : rowids)
        shown[rowid] = QStringLiteral("    ") + texts.shownNumber.arg(rowid);
    for (const ShownRow& row : repaired ? ReadShownRows(*repaired, table, rowids) : std::vector<ShownRow>())
        shown[row.rowid] = shownRowLine(rowTexts == RowTexts::Short ? withShortTexts(row) : row, texts);
    return shown;
}

// Rows in order of their tables, a group for each table, each row as the
// user sees it with its note on the line below.
std::vector<ReportGroup> notedRowGroups(const std::vector<NotedRow>& noted, Database* repaired,
                                        const DevededuTexts& texts, RowTexts rowTexts = RowTexts::Whole)
{
    std::vector<ReportGroup> groups;
    for (auto first = noted.begin(); first != noted.end();) {
        const auto end = std::find_if(first, noted.end(), [&](const NotedRow& n) { return n.table != first->table; });
        std::vector<qint64> rowids;
        for (auto n = first; n != end; ++n)
            rowids.push_back(n->rowid);
        const std::map<qint64, QString> shown = shownRows(first->table, rowids, repaired, texts, rowTexts);
        ReportGroup& group = groups.emplace_back(ReportGroup{TableInList(texts, first->table), {}});
        for (auto n = first; n != end; ++n)
            group.items.push_back({{shown.at(n->rowid), QStringLiteral("      ") + n->note}, {}});
        first = end;
    }
    return groups;
}

// The rows other witnesses contradict, each with what the witness holds.
std::vector<ReportGroup> contradictedGroups(const std::vector<Contradiction>& contradicted, Database* repaired,
                                            const KnownNames& names, const DevededuTexts& texts)
{
    std::vector<NotedRow> noted;
    for (const Contradiction& c : contradicted)
        noted.push_back({c.table, c.rowid, witnessLine(c, names, texts)});
    std::stable_sort(noted.begin(), noted.end(),
                     [](const NotedRow& a, const NotedRow& b) { return a.table < b.table; });
    return notedRowGroups(noted, repaired, texts);
}

// The rows whose references were mended, each with the value it was read with.
std::vector<ReportGroup> mendedReferenceGroups(std::vector<ReferenceMended> mended, Database* repaired,
                                               const KnownNames& names, const DevededuTexts& texts)
{
    std::stable_sort(mended.begin(), mended.end(), [](const ReferenceMended& a, const ReferenceMended& b) {
        return a.table != b.table ? a.table < b.table : a.rowid < b.rowid;
    });
    std::vector<NotedRow> noted;
    for (const ReferenceMended& m : mended)
        noted.push_back({m.table, m.rowid, texts.referenceReadAs.arg(NamedWords(m.referred, m.read, names, texts))});
    return notedRowGroups(noted, repaired, texts);
}

// Rows of each table, a group for each table that has any: as the user sees
// them, or where the file holds nothing more of them, by their numbers.
// What could be read of rows not saved whose records broke part-way, by
// table and rowid.
using PartlyRead = std::map<std::pair<QString, qint64>, QString>;

std::vector<ReportGroup> rowGroups(const std::vector<std::pair<QString, std::vector<qint64>>>& tables, bool lost,
                                   Database* repaired, const DevededuTexts& texts, const PartlyRead& partlyRead = {})
{
    std::vector<ReportGroup> groups;
    for (const auto& [table, rowids] : tables) {
        if (rowids.empty())
            continue;
        ReportGroup& group = groups.emplace_back(ReportGroup{TableInList(texts, table), {}});
        if (lost) {
            for (const qint64 rowid : rowids) {
                const auto read = partlyRead.find({table, rowid});
                group.items.push_back({{QStringLiteral("    ")
                                        + (read != partlyRead.end() ? texts.partlyReadRow.arg(rowid).arg(read->second)
                                                                    : texts.lostRow.arg(rowid))},
                                       {}});
            }
            continue;
        }
        for (const auto& [rowid, line] : shownRows(table, rowids, repaired, texts))
            group.items.push_back({{line}, {}});
    }
    return groups;
}

// Lines as the items of a part of one group.
std::vector<ReportGroup> oneGroup(const QStringList& lines)
{
    ReportGroup group;
    for (const QString& line : lines)
        group.items.push_back({{line}, {}});
    return {group};
}

// The placeholders made, a group for each kind of data: each by its name,
// and in the log as the user sees it.
std::vector<ReportGroup> placeholderGroups(const std::vector<Placeholder>& placeholders, Database* repaired,
                                           const DevededuTexts& texts, const PartlyRead& partlyRead)
{
    std::vector<ReportGroup> groups;
    for (const Placeholder::Kind kind :
         {Placeholder::Kind::Account, Placeholder::Kind::Category, Placeholder::Kind::Counterparty}) {
        const QString table = PlaceholderTable(kind);
        std::vector<qint64> ids;
        for (const Placeholder& placeholder : placeholders) {
            if (placeholder.kind == kind)
                ids.push_back(placeholder.id);
        }
        if (ids.empty())
            continue;
        const std::map<qint64, QString> shown = shownRows(table, ids, repaired, texts);
        ReportGroup& group = groups.emplace_back(ReportGroup{TableInList(texts, table), {}});
        for (const Placeholder& placeholder : placeholders) {
            if (placeholder.kind != kind)
                continue;
            QStringList lines{shown.at(placeholder.id)};
            // A placeholder stands for a row of which this much was read.
            if (const auto read = partlyRead.find({table, placeholder.id}); read != partlyRead.end())
                lines << QStringLiteral("      ") + texts.partlyRead.arg(read->second);
            group.items.push_back({lines, placeholder.name});
        }
    }
    return groups;
}

// Rows named by their table, in the order given.
std::map<QString, std::vector<qint64>> rowsByTable(const std::vector<std::pair<QString, qint64>>& rows)
{
    std::map<QString, std::vector<qint64>> byTable;
    for (const auto& [table, rowid] : rows)
        byTable[table].push_back(rowid);
    return byTable;
}

// The rows of a list of the program's rules, a group for each table.
std::vector<ReportGroup> rowsByTableGroups(const std::vector<std::pair<QString, qint64>>& rows, Database* repaired,
                                           const DevededuTexts& texts)
{
    const std::map<QString, std::vector<qint64>> grouped = rowsByTable(rows);
    return rowGroups({grouped.begin(), grouped.end()}, false, repaired, texts);
}

// What became of the rows of the tables read, as the summary's first line
// says it.
struct RowsFate {
    bool lost = false;       // a row is known lost
    bool maybeLost = false;  // a table's loss is not known exactly
    bool undecided = false;  // a record found in damaged bytes may have been a row: it is to check
    bool rebuilt = false;    // a row was rebuilt from the indexes
};

RowsFate rowsFate(const std::vector<TableRecovery>& recovered)
{
    RowsFate fate;
    for (const TableRecovery& table : recovered) {
        fate.lost = fate.lost || table.lost.value_or(table.lostAtLeast) > 0 || table.notFound;
        fate.maybeLost = fate.maybeLost || !table.lost;
        fate.undecided = fate.undecided || !table.undecided.empty() || !table.found.empty();
        fate.rebuilt = fate.rebuilt || !table.rebuilt.empty();
    }
    return fate;
}

// Whether a witness contradicts a row, kept totals disagree, or the
// program's rules mended a row: the repair is then never passed over.
bool witnessesDisagree(const RepairOutcome& outcome)
{
    return !outcome.contradicted.empty() || !outcome.groupsDiffer.empty() || !outcome.rules.codes.empty()
           || !outcome.rules.keptFromPastCount.empty() || !outcome.rules.referencesGivenBack.empty()
           || !outcome.rules.referencesNumbered.empty() || !outcome.rules.amounts.empty()
           || !outcome.rules.dates.empty() || !outcome.rules.values.empty() || !outcome.rules.textsCut.empty()
           || !outcome.rules.textsMadeWhole.empty()
           || outcome.journalPagesUnproven > 0                                // pages that may hold half a change
           || outcome.journalUnbounded || !outcome.columnsOtherwise.empty();  // values given a default, or left behind
}

// The rows whose amounts the program could not use, each with the value read
// and what became of it.
std::vector<ReportGroup> mendedAmountGroups(std::vector<AmountMended> mended, Database* repaired,
                                            const DevededuTexts& texts)
{
    std::stable_sort(mended.begin(), mended.end(), [](const AmountMended& a, const AmountMended& b) {
        return a.table != b.table ? a.table < b.table : a.rowid < b.rowid;
    });
    std::vector<NotedRow> noted;
    for (const AmountMended& m : mended) {
        const QString which = amountWords(m.column, texts), read = storedAmount(m.read, texts);
        const QString given = FormatAmount(m.given).trimmed();
        noted.push_back(
            {m.table, m.rowid,
             m.witness == AmountMended::Witness::Indexes         ? texts.amountByIndexes.arg(which, read, given)
             : m.witness == AmountMended::Witness::KeptTotals    ? texts.amountByKeptTotals.arg(which, read, given)
             : m.witness == AmountMended::Witness::EveryWitness  ? texts.amountByEveryWitness.arg(which, read, given)
             : m.witness == AmountMended::Witness::PastTheTotals ? texts.amountPastTheTotals.arg(which, read)
                                                                 : texts.amountSetToZero.arg(which, read)});
    }
    return notedRowGroups(noted, repaired, texts);
}

// The rows whose dates were no date, each with the date read and the one given.
std::vector<ReportGroup> mendedDateGroups(const std::vector<DateMended>& mended, Database* repaired,
                                          const DevededuTexts& texts)
{
    std::vector<NotedRow> noted;
    for (const DateMended& m : mended)
        noted.push_back({m.table, m.rowid,
                         (m.byIndexes ? texts.dateByIndexes : texts.dateSetEarliest).arg(oneLine(m.read), m.given)});
    return notedRowGroups(noted, repaired, texts);
}

// The rows holding a value every witness contradicted, each with the value
// read and the one given back, in the user's words.
std::vector<ReportGroup> mendedValueGroups(const std::vector<ValueMended>& mended, Database* repaired,
                                           const KnownNames& names, const DevededuTexts& texts)
{
    const auto words = [&](const ValueMended& m, const QVariantList& value) {
        if (!m.referred.isEmpty())
            return NamedWords(m.referred, value, names, texts);
        if (m.columns.value(0) == QLatin1String("data"))
            return texts.dateNamed.arg(oneLine(value.value(0).toString()));
        return texts.descriptionNamed.arg(oneLine(value.value(0).toString()));
    };
    std::vector<NotedRow> noted;
    for (const ValueMended& m : mended) {
        const QString note = (m.byKeptTotals ? texts.valueByIndexesAndTotals : texts.valueByIndexes)
                                 .arg(words(m, m.read), words(m, m.given));
        if (!noted.empty() && noted.back().table == m.table && noted.back().rowid == m.rowid)
            noted.back().note += QStringLiteral("; ") + note;
        else
            noted.push_back({m.table, m.rowid, note});
    }
    return notedRowGroups(noted, repaired, texts);
}

// The rows whose texts were mended, each with a note (`noteOf`) of every
// such text, which quotes what matters of it: the row's own texts short.
std::vector<ReportGroup> mendedTextGroups(const std::vector<TextMended>& mended, Database* repaired,
                                          const DevededuTexts& texts,
                                          const std::function<QString(const TextMended&)>& noteOf)
{
    std::vector<NotedRow> noted;
    for (const TextMended& text : mended) {
        const QString note = noteOf(text);
        if (!noted.empty() && noted.back().table == text.table && noted.back().rowid == text.rowid)
            noted.back().note += QStringLiteral("; ") + note;
        else
            noted.push_back({text.table, text.rowid, note});
    }
    return notedRowGroups(noted, repaired, texts, RowTexts::Short);
}

// A record's values one after another, as stored: numbers as they are,
// texts in quotes, an empty value as "-", bytes in hexadecimal.
QString foundRecordLine(const SalvagedRow& row)
{
    QStringList values;
    for (const QVariant& value : row.values) {
        if (value.isNull())
            values << QStringLiteral("-");
        else if (value.typeId() == QMetaType::QString)
            values << QStringLiteral("\"%1\"").arg(oneLine(value.toString()));
        else if (value.typeId() == QMetaType::QByteArray)
            values << QStringLiteral("x'%1'").arg(QString::fromLatin1(value.toByteArray().toHex()));
        else
            values << value.toString();
    }
    return values.join(QStringLiteral(", "));
}

// The lines in order, each once: one found more than once followed by how
// many times (the engine repeats a finding for every cell that leads to
// the same page).
QStringList linesCounted(const QStringList& lines, const DevededuTexts& texts)
{
    QStringList counted;
    std::vector<qint64> times;
    std::map<QString, size_t> placeOf;
    for (const QString& line : lines) {
        const auto [place, first] = placeOf.try_emplace(line, times.size());
        if (first) {
            counted << line;
            times.push_back(0);
        }
        ++times[place->second];
    }
    for (size_t i = 0; i < times.size(); ++i) {
        if (times[i] > 1)
            counted[qsizetype(i)] = texts.foundTimes.arg(counted[qsizetype(i)]).arg(times[i]);
    }
    return counted;
}

// A line for each category whose code was settled, named with what became
// of its code.
QStringList codesMendedLines(const RulesMended& mended, const DevededuTexts& texts)
{
    if (mended.codes.empty())
        return {};
    QStringList lines{texts.codesMended.arg(mended.codes.size()),
                      QStringLiteral("  %1:").arg(TableInUserWords(texts, Categories))};
    for (const CodeMended& code : mended.codes) {
        const QString what = code.given.isEmpty()      ? texts.codeNotKept.arg(code.read)
                             : code.byIndex            ? texts.codeGivenBack.arg(code.read, code.given)
                             : code.given == code.read ? texts.codeOutOfPlaceKept.arg(code.read)
                             : code.outOfPlace         ? texts.codeOutOfPlaceGiven.arg(code.read, code.given)
                                                       : texts.codeSettled.arg(code.read, code.given);
        lines << QStringLiteral("    %1 %2").arg(what, texts.shownNumber.arg(code.rowid));
    }
    return lines;
}

}  // namespace

QStringList DamagedKinds(const std::vector<DamageFinding>& findings, const DevededuTexts& texts)
{
    QStringList kinds;
    const auto add = [&](const QString& kind) {
        if (!kinds.contains(kind))
            kinds << kind;
    };
    for (const DamageFinding& finding : findings) {
        if (finding.headerFault == HeaderFault::PageCount)
            add(texts.cutShortPages);
        else if (finding.headerFault == HeaderFault::EndsWithinAPage)
            add(texts.cutShortWithinAPage);
        else if (finding.freePages || !finding.table.isEmpty())
            add(finding.freePages ? texts.freePages : TableInUserWords(texts, finding.table));
    }
    if (kinds.isEmpty() && !findings.empty())
        kinds << texts.otherParts;
    return kinds;
}

QStringList UnusableLines(const UnusableAmounts& amounts, const DevededuTexts& texts)
{
    QStringList lines = amounts.count == 0 ? QStringList{texts.unusableTogether, texts.largestTogether}
                                           : QStringList{texts.unusableAmounts};
    for (const UnusableAmount& amount : amounts.shown)
        lines << unusableLine(amount, texts);
    if (const qint64 more = amounts.count - qint64(amounts.shown.size()); more > 0)
        lines << QStringLiteral("  ") + texts.moreLines.arg(more);
    return lines;
}

QString WhyRefused(const DataFileVerdict& verdict, const DevededuTexts& texts)
{
    switch (verdict.flaw) {
    case DataFileFlaw::NotADatabase:
        return texts.cannotBeOpened;
    case DataFileFlaw::NoDataBase:
        return texts.noDataBase;
    case DataFileFlaw::Damaged:
        return texts.fileDamaged + QStringLiteral("\n  ")
               + DamagedKinds(verdict.damage, texts).join(QStringLiteral(", "));
    case DataFileFlaw::MissingTablesOrColumns:
        return texts.missingTablesOrColumns + u'\n' + verdict.details.join(QStringLiteral(", "));
    case DataFileFlaw::WrongVersionRow:
        return texts.wrongVersionRow;
    case DataFileFlaw::OtherPassword:
        return texts.otherPassword;
    case DataFileFlaw::ForeignSchemaObjects: {
        QStringList lines{texts.foreignSchemaObjects};
        for (const SchemaDifference& difference : verdict.schema) {
            const QString& how = difference.how == SchemaDifference::How::Changed   ? texts.schemaObjectChanged
                                 : difference.how == SchemaDifference::How::Missing ? texts.schemaObjectMissing
                                                                                    : texts.schemaObjectNotOurs;
            lines << QStringLiteral("  %1 %2: %3").arg(difference.type, difference.name, how);
        }
        return lines.join(u'\n');
    }
    case DataFileFlaw::UnusableAmounts:
        return UnusableLines(verdict.unusable, texts).join(u'\n');
    case DataFileFlaw::KeptTotalsDiffer: {
        KnownNames names;
        for (const auto& [group, name] : verdict.totals) {
            const qint64 id = group.key.value(0).toLongLong();
            if (name.isEmpty())
                continue;
            if (NamedBy(group.table) == Named::Category)
                names.categories[{int(id), group.key.value(1).toString()}] = name;
            else
                (NamedBy(group.table) == Named::Counterparty ? names.counterparties : names.accounts)[id] = name;
        }
        QStringList lines{texts.totalsDiffer};
        for (const auto& [group, name] : verdict.totals)
            lines << QStringLiteral("  %1, %2")
                         .arg(NamedWords(group.table, group.key, names, texts),
                              group.month.isEmpty() ? texts.allMonths : group.month);
        if (const qint64 more = verdict.totalsCount - qint64(verdict.totals.size()); more > 0)
            lines << QStringLiteral("  ") + texts.moreLines.arg(more);
        return lines.join(u'\n');
    }
    case DataFileFlaw::RulesBroken: {
        QStringList lines{texts.rulesBroken};
        for (const RuleBreak& rule : verdict.rules) {
            lines << QStringLiteral("  %1: %2")
                         .arg(TableInUserWords(texts, rule.table, false), RuleBreakText(rule, texts));
            for (const RuleBreak::Text& text : rule.texts)
                lines << shownRowLine(withShortTexts(text.row), texts)
                      << QStringLiteral("      ")
                             + texts.textNoUtf8.arg(textColumnWords(text.column, texts),
                                                    oneLine(quotedAroundFirstFlaw(text.read, text.shown).first));
        }
        return lines.join(u'\n');
    }
    case DataFileFlaw::NotWritable:
        return texts.notWritable;
    case DataFileFlaw::None:
        break;
    }
    return {};
}

KnownNames ReadKnownNames(Database* repaired)
{
    return repaired
               ? KnownNames{ReadAccountNames(*repaired), ReadCategoryNames(*repaired), ReadCounterpartyNames(*repaired)}
               : KnownNames{};
}

QString NamedWords(const QString& table, const QVariantList& value, const KnownNames& names, const DevededuTexts& texts)
{
    switch (NamedBy(table)) {
    case Named::Category: {
        const qint64 kind = value.value(0).toLongLong();
        const QString code = value.value(1).toString();
        const QString& kindWords = kind == 1 ? texts.income : texts.expense;
        const auto name = names.categories.find({int(kind), code});
        return name != names.categories.end() ? texts.categoryNamed.arg(kindWords, oneLine(name->second))
                                              : texts.categoryCoded.arg(kindWords, oneLine(code));
    }
    case Named::Counterparty: {
        const qint64 id = value.value(0).toLongLong();
        if (id == 0)
            return texts.noCounterparty;
        const auto name = names.counterparties.find(id);
        return name != names.counterparties.end() ? texts.counterpartyNamed.arg(oneLine(name->second))
                                                  : texts.counterpartyNumbered.arg(value.value(0).toString());
    }
    case Named::Account:
        break;
    }
    const auto name = names.accounts.find(value.value(0).toLongLong());
    return name != names.accounts.end() ? texts.accountNamed.arg(value.value(0).toString(), oneLine(name->second))
                                        : texts.accountNumbered.arg(value.value(0).toString());
}

RepairReport DamageReport(const RepairOutcome& outcome, const DevededuTexts& texts)
{
    using Shown = ReportPart::Shown;
    RepairReport report;
    if (!outcome.header.isEmpty())
        report.push_back({Shown::Whole, QString(), oneGroup(outcome.header)});
    QStringList kinds = DamagedKinds(outcome.findings, texts);
    for (const QString& table : outcome.pagesLost) {
        if (const QString named = TableInUserWords(texts, table); !kinds.contains(named))
            kinds << named;
    }
    for (const ColumnsDeclaredOtherwise& table : outcome.columnsOtherwise)
        kinds << texts.tableDeclaration.arg(TableInUserWords(texts, table.table, false));
    if (!kinds.isEmpty())
        report.push_back({Shown::InSummaryOnly, texts.damageFound, oneGroup(wrappedList(kinds))});
    if (!outcome.findings.empty()) {
        QStringList findings;
        for (const DamageFinding& finding : outcome.findings) {
            const QString about = finding.freePages         ? texts.freePages
                                  : finding.table.isEmpty() ? QString()
                                                            : TableInList(texts, finding.table);
            // The engine numbers a row by its place in the table; the user knows it by its number.
            const QString text =
                finding.rowid ? texts.shownNumber.arg(*finding.rowid)
                                    + finding.text.mid(finding.text.indexOf(QLatin1String(" missing from index ")))
                              : finding.text;
            findings << QStringLiteral("  ") + (about.isEmpty() ? text : about + QStringLiteral(": ") + text);
        }
        report.push_back({Shown::InLogOnly, texts.listEngineFindings, oneGroup(linesCounted(findings, texts))});
    }
    if (!outcome.done) {
        QStringList error;
        for (const QString& line : outcome.error.description.split(u'\n', Qt::SkipEmptyParts))
            error << QStringLiteral("  ") + line;
        report.push_back({Shown::InLogOnly, texts.errorNumber + QString::number(outcome.error.code), oneGroup(error)});
    }
    return report;
}

RepairReport BuildRepairReport(const RepairOutcome& outcome, Database* repaired, const KnownNames& names,
                               const DevededuTexts& texts)
{
    using Shown = ReportPart::Shown;
    RepairReport report = DamageReport(outcome, texts);
    const auto add = [&](Shown shown, const QString& heading, std::vector<ReportGroup> groups) {
        ReportPart part{shown, heading, std::move(groups)};
        if (part.hasItems())
            report.push_back(std::move(part));
    };
    if (outcome.reindexed)
        report.push_back({Shown::InSummaryOnly, texts.indexesRebuilt, {}});
    const RowsFate fate = rowsFate(outcome.recovered);
    // Made anew from the tables, the indexes of a file lose no row: its
    // tables are named only where the witnesses find one lost.
    if (!outcome.recovered.empty() && (!outcome.reindexed || fate.lost || fate.maybeLost)) {
        QStringList recovered;
        std::vector<TableRecovery> programTables;
        for (const TableRecovery& table : outcome.recovered) {
            if (IsProgramTable(table.table))
                programTables.push_back(table);
            else
                recovered << recoveryLine(TableInUserWords(texts, table.table), table, texts);
        }
        if (!programTables.empty())
            recovered << recoveryLine(texts.programTables, programTablesTogether(programTables), texts);
        for (const TableRecovery& table : outcome.recovered) {
            if (table.notFound)
                recovered << QStringLiteral("  ") + texts.tableNotFound.arg(TableInList(texts, table.table));
        }
        report.push_back({Shown::InSummaryOnly, texts.rowsRecovered, oneGroup(recovered)});
    }
    add(Shown::FirstItems, texts.keptTotalsDiffer, oneGroup(totalsDifferenceLines(outcome.totalsDiffer, texts)));
    std::vector<std::pair<QString, std::vector<qint64>>> doubtful;
    for (const DoubtfulRows& rows : outcome.doubtful)
        doubtful.push_back({rows.table, rows.rowids});
    add(Shown::Counts, texts.doubtfulRows, rowGroups(doubtful, false, repaired, texts));
    std::vector<std::pair<QString, std::vector<qint64>>> journalRows;
    for (const DoubtfulRows& rows : outcome.journalRows)
        journalRows.push_back({rows.table, rows.rowids});
    add(Shown::Counts, texts.journalRows, rowGroups(journalRows, false, repaired, texts));
    add(Shown::FirstItems, texts.keptGroupsDiffer, oneGroup(groupDifferenceLines(outcome.groupsDiffer, names, texts)));
    add(Shown::Counts, texts.contradictedRows, contradictedGroups(outcome.contradicted, repaired, names, texts));
    // Rows a witness contradicts, or kept totals that disagree, are never
    // passed over: nothing was lost only where every witness agrees.
    if ((!outcome.keptAs.isEmpty() || outcome.reindexed) && EveryRowSaved(outcome.recovered) && !fate.undecided
        && outcome.doubtful.empty() && outcome.totalsDiffer.empty() && !witnessesDisagree(outcome)
        && outcome.usersObjectsNotKept.empty())
        report.push_back({Shown::InSummaryOnly, texts.nothingLost, {}});
    // Each by its name; a view, trigger or index also by its kind, in the
    // engine's words, as Archive names it.
    QStringList usersObjects;
    for (const UsersObject& object : outcome.usersObjectsNotKept)
        usersObjects << (object.type == QLatin1String("table")
                             ? ForCount(texts.usersTableRows, object.rows).arg(object.name).arg(object.rows)
                             : QStringLiteral("%1 %2").arg(object.type, object.name));
    add(Shown::Whole, texts.usersObjectsNotKept, oneGroup(usersObjects));
    QStringList columns;
    for (const ColumnsDeclaredOtherwise& table : outcome.columnsOtherwise) {
        const QString name = TableInList(texts, table.table);
        for (const auto& [column, given] : table.lacking)
            columns << QStringLiteral("  ")
                           + texts.columnLacking.arg(name, column,
                                                     given.isNull() ? texts.columnNoDefault : given.toString());
        for (const QString& column : table.notKept)
            columns << QStringLiteral("  ") + texts.columnNotKept.arg(name, column);
    }
    add(Shown::Whole, texts.columnsOtherwise, oneGroup(columns));
    std::vector<std::pair<QString, std::vector<qint64>>> lostRows, rebuilt, undecidedRows, perhapsLost;
    for (const TableRecovery& table : outcome.recovered) {
        lostRows.push_back({table.table, table.lostRowids});
        rebuilt.push_back({table.table, table.rebuilt});
        undecidedRows.push_back({table.table, table.undecided});
        perhapsLost.push_back({table.table, table.perhapsLost});
    }
    add(Shown::InLogOnly, texts.listUndecided, rowGroups(undecidedRows, false, repaired, texts));
    add(Shown::InLogOnly, texts.listRebuilt, rowGroups(rebuilt, false, repaired, texts));
    PartlyRead partlyRead;
    for (const TableRecovery& table : outcome.recovered) {
        for (const SalvagedRow& row : table.partlyRead)
            partlyRead[{table.table, row.rowid}] = foundRecordLine(row);
    }
    add(Shown::InLogOnly, texts.listLost, rowGroups(lostRows, true, repaired, texts, partlyRead));
    add(Shown::InLogOnly, texts.listPerhapsLost, rowGroups(perhapsLost, true, repaired, texts, partlyRead));
    // A placeholder stands for a row not saved: as much of it as is known.
    add(Shown::Names, texts.placeholdersMade, placeholderGroups(outcome.placeholders, repaired, texts, partlyRead));
    const RulesMended& rules = outcome.rules;
    if (rules.settingsRowLost)
        report.push_back({Shown::Whole, texts.settingsRowLost, {}});
    if (rules.wizardMarkLost)
        report.push_back({Shown::Whole, texts.wizardMarkLost, {}});
    if (rules.versionRowMended)
        report.push_back({Shown::Whole, texts.versionRowMended, {}});
    if (rules.shippedRowsPutBack)
        report.push_back({Shown::Whole, texts.shippedRowsPutBack, {}});
    if (rules.versionRowMadeAnew)
        report.push_back({Shown::Whole, texts.versionRowMadeAnew, {}});
    if (!rules.codes.empty()) {
        std::vector<ReportGroup> codes = oneGroup(codesMendedLines(rules, texts));
        codes.front().title = TableInUserWords(texts, Categories);
        add(Shown::Heading, texts.codesMended.arg(rules.codes.size()), std::move(codes));
    }
    add(Shown::Counts, texts.keptFromPastCount, rowsByTableGroups(rules.keptFromPastCount, repaired, texts));
    add(Shown::Counts, texts.referencesGivenBack,
        mendedReferenceGroups(rules.referencesGivenBack, repaired, names, texts));
    add(Shown::Counts, texts.referencesNumbered,
        mendedReferenceGroups(rules.referencesNumbered, repaired, names, texts));
    add(Shown::Counts, texts.amountsMended, mendedAmountGroups(rules.amounts, repaired, texts));
    add(Shown::Counts, texts.datesMended, mendedDateGroups(rules.dates, repaired, texts));
    add(Shown::Counts, texts.valuesMended, mendedValueGroups(rules.values, repaired, names, texts));
    add(Shown::Counts, texts.textsCut, mendedTextGroups(rules.textsCut, repaired, texts, [&](const TextMended& text) {
            const qsizetype notKept = text.read.size() - text.kept.size();
            return ForCount(texts.textCut, notKept).arg(text.column, oneLine(text.kept)).arg(notKept);
        }));
    add(Shown::Counts, texts.textsMadeWhole,
        mendedTextGroups(rules.textsMadeWhole, repaired, texts, [&](const TextMended& text) {
            const auto [read, kept] = quotedAroundFirstFlaw(text.read, text.kept);
            return texts.textMadeWhole.arg(textColumnWords(text.column, texts), oneLine(read), oneLine(kept));
        }));
    // What a record found in damaged bytes held, value by value: it is in no file.
    std::vector<ReportGroup> found;
    for (const TableRecovery& table : outcome.recovered) {
        if (table.found.empty())
            continue;
        ReportGroup& group = found.emplace_back(ReportGroup{TableInList(texts, table.table), {}});
        for (const SalvagedRow& row : table.found)
            group.items.push_back(
                {{QStringLiteral("    ") + foundRecordLine(row) + u' ' + texts.shownNumber.arg(row.rowid)}, {}});
    }
    add(Shown::InLogOnly, texts.listFound, std::move(found));
    return report;
}

QString RepairLog(const RepairReport& report, const RepairOutcome& outcome, const DevededuTexts& texts)
{
    QStringList lines{texts.listTitle.arg(QDir::toNativeSeparators(FinalPath(DataFilePath())))};
    if (!outcome.keptAs.isEmpty())
        lines << texts.damagedKeptAs + QDir::toNativeSeparators(outcome.keptAs);
    lines << ReportLog(report);
    return lines.join(u'\n') + u'\n';
}

QStringList CompletedRepairSummary(const RepairOutcome& outcome, const QString& repairedPath,
                                   const DevededuTexts& texts,
                                   const std::function<QString(const QString& log)>& writeLog)
{
    std::unique_ptr<Database> repaired = Database::openExisting(repairedPath);
    const RepairReport report = BuildRepairReport(outcome, repaired.get(), ReadKnownNames(repaired.get()), texts);
    repaired.reset();
    bool cut = false;  // set where a part is shown in part: the log then holds the rest
    QStringList lines = ReportSummary(report, texts, &cut);
    if (!outcome.keptAs.isEmpty())
        lines << texts.damagedKeptAs + QDir::toNativeSeparators(outcome.keptAs);
    if (!outcome.findings.empty() || !outcome.header.isEmpty() || !outcome.columnsOtherwise.empty() || cut
        || HasItemsOnlyTheLogLists(report))
        lines << writeLog(RepairLog(report, outcome, texts));
    return lines;
}

QString RuleBreakText(const RuleBreak& rule, const DevededuTexts& texts)
{
    switch (rule.rule) {
    case RuleBreak::Rule::WrongTypes:
        return texts.ruleWrongTypes.arg(rule.rows);
    case RuleBreak::Rule::OtherTablesRecords:
        return texts.ruleOtherTable.arg(rule.rows);
    case RuleBreak::Rule::AboveCounter:
        return texts.ruleAboveCounter.arg(rule.rows);
    case RuleBreak::Rule::SettingsRows:
        return texts.ruleSettingsRows;
    case RuleBreak::Rule::ShippedRows:
        return texts.ruleShippedRows;
    case RuleBreak::Rule::References:
        return texts.ruleReferences.arg(rule.rows);
    case RuleBreak::Rule::Dates:
        return texts.ruleDates.arg(rule.rows);
    case RuleBreak::Rule::ZeroInText:
        return texts.ruleZeroInText.arg(rule.rows);
    case RuleBreak::Rule::TextNoUtf8:
        return texts.ruleTextNoUtf8.arg(rule.rows);
    case RuleBreak::Rule::Codes:
        break;
    }
    return texts.ruleCodes.arg(rule.rows);
}

RepairHeadline HeadlineOf(const RepairOutcome& outcome, const DevededuTexts& texts)
{
    const RowsFate fate = rowsFate(outcome.recovered);
    // Plain "completed" only when every row came back as the file held it.
    const bool toCheck = fate.undecided || fate.rebuilt || !outcome.doubtful.empty() || !outcome.totalsDiffer.empty()
                         || witnessesDisagree(outcome);
    const QString done = fate.lost        ? texts.repairDoneWithLoss
                         : fate.maybeLost ? texts.repairDoneMaybeWithLoss
                         : toCheck        ? texts.repairDoneToCheck
                                          : texts.repairDone;
    RepairHeadline headline{{done}, fate.lost || fate.maybeLost || toCheck};
    if (fate.lost)
        headline.lines << texts.rowsNotSaved.arg(notSavedByKind(outcome.recovered, texts).join(QStringLiteral(", ")));
    return headline;
}

}  // namespace brivna
