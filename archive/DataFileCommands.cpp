#include "archive/DataFileCommands.h"

#include "archive/EngineQueries.h"
#include "archive/FileSteps.h"
#include "archive/JournalRollBack.h"
#include "archive/KeptTotalsQueries.h"
#include "archive/PlaceholderQueries.h"
#include "archive/ProgramRules.h"
#include "archive/Reconciliation.h"
#include "archive/Repair.h"
#include "archive/RepairReport.h"
#include "archive/ShownRowQueries.h"
#include "archive/SoundDataFile.h"
#include "core/data/DataFileChecks.h"
#include "core/data/Database.h"
#include "core/data/Formats.h"
#include "core/data/Today.h"
#include "core/platform/DataFileJournal.h"
#include "core/platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QStorageInfo>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <set>

namespace brivna {

namespace {

using namespace std::chrono_literals;

// A reminder run of Brivna holds the lock for a moment: a command waits that long.
constexpr auto LockWait = 2s;

const QByteArray SqliteHeader("SQLite format 3\0", 16);

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

QString joinLines(const QStringList& lines) { return lines.join(u'\n'); }

// What a failed file step tells the user: a full disk and the chosen file's
// problems in the program's words, anything else in the system's.
QString describe(const FileStepError& error, const DevededuTexts& texts)
{
    switch (error.kind) {
    case FileStepError::Kind::Missing:
        return texts.fileMissing;
    case FileStepError::Kind::Unreadable:
        return texts.fileUnreadable;
    case FileStepError::Kind::NotARegularFile:
        return texts.notARegularFile;
    case FileStepError::Kind::NoRoom:
        return texts.diskFull + u'\n' + error.detail;
    case FileStepError::Kind::Other:
        break;
    }
    return error.detail;
}

// The engine's failure to write the file at `path`.
FileStepError writeFailure(const EngineError& engine, const QString& path)
{
    const int primary = engine.code & 0xff;
    // A commit after a write that found the disk full fails on its own
    // ("no transaction is active"): the system's error still tells.
    if (primary == SQLITE_FULL || IsNoRoomError(engine.systemError))
        return {FileStepError::Kind::NoRoom, native(QFileInfo(path).absolutePath())};
    return {FileStepError::Kind::Other, engine.description};
}

// Whether the engine found the file it read damaged, or no data base at all.
bool foundDamaged(const EngineError& engine)
{
    const int primary = engine.code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Writes the compact copy the engine makes of the database open as `db`
// into a temporary file beside `target`, under a name of the program's own,
// puts it on disk and renames it into place. No other file there is
// touched: any name the program chose for itself could be one the user gave
// a copy. The database has passed the check first: a compact copy reads a
// leaf whose cells do not add up as fewer rows, and a row out of its place
// under its wrong rowid, without a word. `damaged` tells a failure because
// the engine found the database damaged all the same.
bool compactInPlace(std::unique_ptr<Database> db, const QString& target, FileStepError* error, bool* damaged)
{
    TemporaryFileBeside partial(target);
    if (!partial.isValid()) {
        *error = partial.error();
        return false;
    }
    EngineError engine;
    if (!VacuumInto(*db, partial.path(), &engine)) {
        *error = writeFailure(engine, partial.path());
        *damaged = foundDamaged(engine);
        return false;
    }
    db.reset();
    if (!SyncFile(partial.path(), error) || !ReplaceDatabaseFile(partial.path(), target, error))
        return false;
    partial.keep();
    return true;
}

// Copies the data file byte for byte into a new file beside `target`, put on
// disk, then renames it into place. The file has passed the check under the
// data folder's lock, which rolled back a journal a crashed write left: its
// bytes are the whole data base, and a plain copy takes a third of the time
// of the engine's page by page.
bool copyDataFile(const QString& source, const QString& target, FileStepError* error)
{
    // What a killed copy to the same place left there goes first.
    const QFileInfo place(FinalPath(target));
    RemoveTemporaryLeftovers(place.absolutePath(), place.fileName());
    TemporaryFileBeside partial(target);
    if (!partial.isValid()) {
        *error = partial.error();
        return false;
    }
    if (!CopyFileContents(source, partial.path(), error) || !ReplaceDatabaseFile(partial.path(), target, error))
        return false;
    partial.keep();
    return true;
}

// True when two paths lead to one file, once every link on the way is followed.
bool leadToOneFile(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// The kinds of data damage was found in, in the user's words, each once;
// the engine's lines that name no place (a closing "malformed") count only
// when none does.
QStringList damagedKinds(const std::vector<DamageFinding>& findings, const DevededuTexts& texts)
{
    QStringList kinds;
    for (const DamageFinding& finding : findings) {
        if (!finding.freePages && finding.table.isEmpty())
            continue;
        const QString& kind = finding.freePages ? texts.freePages : TableInUserWords(texts, finding.table);
        if (!kinds.contains(kind))
            kinds << kind;
    }
    if (kinds.isEmpty() && !findings.empty())
        kinds << texts.otherParts;
    return kinds;
}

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
    // Past the cents a double holds, in the short form.
    return std::abs(amount) < 1e15 ? QLocale::system().toString(amount, 'f', 2) : QLocale::system().toString(amount);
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

QStringList unusableLines(const UnusableAmounts& amounts, const DevededuTexts& texts)
{
    if (amounts.count == 0)
        return {texts.unusableTogether};
    QStringList lines{texts.unusableAmounts};
    for (const UnusableAmount& amount : amounts.shown)
        lines << unusableLine(amount, texts);
    if (const qint64 more = amounts.count - qint64(amounts.shown.size()); more > 0)
        lines << QStringLiteral("  ") + texts.moreLines.arg(more);
    return lines;
}

struct RestoreOutcome {
    QString why;           // empty when the file was restored
    bool refused = false;  // the chosen file is no sound data file of ours
    QString keptAs;        // where the replaced data file was kept
};

RestoreOutcome restoreDataFile(const QString& chosen, const QString& dataFile, const DevededuTexts& texts,
                               const WorkProgress& progress)
{
    RestoreOutcome outcome;
    const auto refuse = [&](const QString& why) {
        outcome.why = why;
        outcome.refused = true;
        return outcome;
    };
    const auto fail = [&](const FileStepError& error) {
        outcome.why = describe(error, texts);
        return outcome;
    };
    const auto isChosenFilesFault = [](const FileStepError& error) {
        return error.kind == FileStepError::Kind::Missing || error.kind == FileStepError::Kind::Unreadable
               || error.kind == FileStepError::Kind::NotARegularFile;
    };
    // Only a regular file is read: a pipe never holds the command, and the
    // data folder's lock, up.
    FileStepError error;
    QByteArray start;
    if (!ReadFileStart(chosen, SqliteHeader.size(), &start, &error))
        return isChosenFilesFault(error) ? refuse(describe(error, texts)) : fail(error);
    if (start != SqliteHeader)
        return refuse(texts.notAnSqliteDatabase);
    // The file is checked as the copy that will take the data file's place,
    // so what was checked is what goes in.
    TemporaryFileBeside partial(dataFile);
    if (!partial.isValid())
        return fail(partial.error());
    progress.at(texts.stepCopying);
    if (!CopyFileContents(chosen, partial.path(), &error))
        return isChosenFilesFault(error) ? refuse(describe(error, texts)) : fail(error);
    progress.at(texts.stepChecking);
    if (const DataFileVerdict verdict = CheckSoundDataFile(partial.path(), DataFilePassword(), progress.tick);
        !verdict.sound())
        return refuse(WhyRefused(verdict, texts));
    // The replaced file is kept as it lies on disk, byte for byte, whatever
    // its state: a damaged one never stands in the way of a sound archive.
    if (QFileInfo::exists(FinalPath(dataFile))) {
        progress.at(texts.stepKeeping);
        outcome.keptAs = DatedNameBeside(dataFile, QStringLiteral("before-restore"));
        if (!KeepDatabaseFileAs(dataFile, outcome.keptAs, &error)) {
            outcome.keptAs.clear();
            return fail(error);
        }
    }
    if (!SyncFile(partial.path(), &error) || !ReplaceDatabaseFile(partial.path(), dataFile, &error))
        return fail(error);
    partial.keep();
    return outcome;
}

// The engine writes a compact copy that takes the data file's place (beside
// the file the data file's path names, where that is a link); `damaged` as
// for compactInPlace.
bool compactDataFile(const QString& dataFile, FileStepError* error, bool* damaged, const std::function<void()>& tick)
{
    QString openError;
    std::unique_ptr<Database> db = Database::open(dataFile, DataFilePassword(), &openError, damaged);
    if (!db) {
        *error = {FileStepError::Kind::Other, native(dataFile) + QStringLiteral(": ") + openError};
        return false;
    }
    ReportEngineProgress(*db, tick);
    return compactInPlace(std::move(db), dataFile, error, damaged);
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
        line += texts.rowsRebuilt.arg(table.rebuilt.size());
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
        line += texts.rowsUndecided.arg(table.undecided.size());
    if (!table.found.empty())
        line += texts.rowsFound.arg(table.found.size());
    return line;
}

// A table in the user's words; one of the program's own with its name, so
// that a list tells which.
QString tableInList(const QString& table, const DevededuTexts& texts)
{
    const QString& words = TableInUserWords(texts, table, false);
    return IsProgramTable(table) ? QStringLiteral("%1 (%2)").arg(words, table) : words;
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

// What the household calls the accounts, categories and counterparties that
// the summary and the log speak of: the names the repaired file gives them
// (a placeholder's being the one it is shown under until renamed).
struct KnownNames {
    std::map<qint64, QString> accounts;
    std::map<CategoryKey, QString> categories;
    std::map<qint64, QString> counterparties;
};

KnownNames knownNames(Database* repaired)
{
    return repaired
               ? KnownNames{ReadAccountNames(*repaired), ReadCategoryNames(*repaired), ReadCounterpartyNames(*repaired)}
               : KnownNames{};
}

// What a reference or a group of kept totals names, in the user's words:
// an account (by its number and name, as the summary's totals name it), a
// category of a kind, a counterparty (by its name); by its code or number
// alone only where the repaired file gives it no name.
QString namedWords(const QString& table, const QVariantList& value, const KnownNames& names, const DevededuTexts& texts)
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

// What the witness that contradicts a row holds.
QString witnessLine(const Contradiction& contradiction, const KnownNames& names, const DevededuTexts& texts)
{
    const QString named = namedWords(contradiction.about, contradiction.value, names, texts);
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
        lines << texts.groupTotalsDifference.arg(namedWords(d.totals, d.key, names, texts), d.month)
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

// The rows of `table` with the given rowids as the user sees them, read from
// the repaired file where there is one, in the order of their rowids; a row
// of the program's own tables, or one the file cannot show, by its number.
std::map<qint64, QString> shownRows(const QString& table, const std::vector<qint64>& rowids, Database* repaired,
                                    const DevededuTexts& texts)
{
    std::map<qint64, QString> shown;
    for (const qint64 rowid : rowids)
        shown[rowid] = QStringLiteral("    ") + texts.shownNumber.arg(rowid);
    for (const ShownRow& row : repaired ? ReadShownRows(*repaired, table, rowids) : std::vector<ShownRow>())
        shown[row.rowid] = shownRowLine(row, texts);
    return shown;
}

// Rows in order of their tables, a group for each table, each row as the
// user sees it with its note on the line below.
std::vector<ReportGroup> notedRowGroups(const std::vector<NotedRow>& noted, Database* repaired,
                                        const DevededuTexts& texts)
{
    std::vector<ReportGroup> groups;
    for (auto first = noted.begin(); first != noted.end();) {
        const auto end = std::find_if(first, noted.end(), [&](const NotedRow& n) { return n.table != first->table; });
        std::vector<qint64> rowids;
        for (auto n = first; n != end; ++n)
            rowids.push_back(n->rowid);
        const std::map<qint64, QString> shown = shownRows(first->table, rowids, repaired, texts);
        ReportGroup& group = groups.emplace_back(ReportGroup{tableInList(first->table, texts), {}});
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
        noted.push_back({m.table, m.rowid, texts.referenceReadAs.arg(namedWords(m.referred, m.read, names, texts))});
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
        ReportGroup& group = groups.emplace_back(ReportGroup{tableInList(table, texts), {}});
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
        ReportGroup& group = groups.emplace_back(ReportGroup{tableInList(table, texts), {}});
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

// The rows of a list of the program's rules, a group for each table.
std::vector<ReportGroup> rowsByTableGroups(const std::vector<std::pair<QString, qint64>>& rows, Database* repaired,
                                           const DevededuTexts& texts)
{
    const std::map<QString, std::vector<qint64>> grouped = RowsByTable(rows);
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
           || !outcome.rules.keptFromPastCount.empty() || !outcome.rules.codesWrittenAsRead.empty()
           || !outcome.rules.referencesGivenBack.empty() || !outcome.rules.referencesNumbered.empty()
           || !outcome.rules.amounts.empty() || !outcome.rules.dates.empty()
           || outcome.journalPagesUnproven > 0  // pages that may hold half a change
           || outcome.journalUnbounded;
}

// The parts of the report that say what damage the repair found: the
// header's faults, the kinds of data damage was found in (the summary's
// words) and what the engine found (the log's), and why the repair failed.
RepairReport damageReport(const RepairOutcome& outcome, const DevededuTexts& texts)
{
    using Shown = ReportPart::Shown;
    RepairReport report;
    if (!outcome.header.isEmpty())
        report.push_back({Shown::Whole, QString(), oneGroup(outcome.header)});
    if (!outcome.findings.empty()) {
        report.push_back(
            {Shown::InSummaryOnly, texts.damageFound, oneGroup(wrappedList(damagedKinds(outcome.findings, texts)))});
        QStringList findings;
        for (const DamageFinding& finding : outcome.findings) {
            const QString about = finding.freePages         ? texts.freePages
                                  : finding.table.isEmpty() ? QString()
                                                            : tableInList(finding.table, texts);
            // The engine numbers a row by its place in the table; the user knows it by its number.
            const QString text =
                finding.rowid ? texts.shownNumber.arg(*finding.rowid)
                                    + finding.text.mid(finding.text.indexOf(QLatin1String(" missing from index ")))
                              : finding.text;
            findings << QStringLiteral("  ") + (about.isEmpty() ? text : about + QStringLiteral(": ") + text);
        }
        report.push_back({Shown::InLogOnly, texts.listEngineFindings, oneGroup(findings)});
    }
    if (!outcome.done) {
        QStringList error;
        for (const QString& line : outcome.error.description.split(u'\n', Qt::SkipEmptyParts))
            error << QStringLiteral("  ") + line;
        report.push_back({Shown::InLogOnly, texts.errorNumber + QString::number(outcome.error.code), oneGroup(error)});
    }
    return report;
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
        noted.push_back({m.table, m.rowid,
                         m.witness == AmountMended::Witness::Indexes ? texts.amountByIndexes.arg(which, read, given)
                         : m.witness == AmountMended::Witness::KeptTotals
                             ? texts.amountByKeptTotals.arg(which, read, given)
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

// The repair's report: the damage found, then what became of the rows, the
// kept totals that differ, every doubtful, contradicted, undecided, rebuilt
// and lost row as the user sees it (read from the repaired file `repaired`,
// when there is one), the placeholders made and what the program's rules
// mended.
RepairReport repairReport(const RepairOutcome& outcome, Database* repaired, const KnownNames& names,
                          const DevededuTexts& texts)
{
    using Shown = ReportPart::Shown;
    RepairReport report = damageReport(outcome, texts);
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
                recovered << QStringLiteral("  ") + texts.tableNotFound.arg(tableInList(table.table, texts));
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
        && outcome.usersTablesNotKept.empty())
        report.push_back({Shown::InSummaryOnly, texts.nothingLost, {}});
    QStringList usersTables;
    for (const auto& [table, rows] : outcome.usersTablesNotKept)
        usersTables << texts.usersTableRows.arg(table).arg(rows);
    add(Shown::Whole, texts.usersTablesNotKept, oneGroup(usersTables));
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
    if (!rules.codes.empty()) {
        std::vector<ReportGroup> codes = oneGroup(CodesMendedLines(rules, texts));
        codes.front().title = TableInUserWords(texts, QStringLiteral("kategorie"));
        add(Shown::Heading, texts.codesMended.arg(rules.codes.size()), std::move(codes));
    }
    add(Shown::Counts, texts.keptFromPastCount, rowsByTableGroups(rules.keptFromPastCount, repaired, texts));
    add(Shown::Counts, texts.codesWrittenAsRead, rowsByTableGroups(rules.codesWrittenAsRead, repaired, texts));
    add(Shown::Counts, texts.referencesGivenBack,
        mendedReferenceGroups(rules.referencesGivenBack, repaired, names, texts));
    add(Shown::Counts, texts.referencesNumbered,
        mendedReferenceGroups(rules.referencesNumbered, repaired, names, texts));
    add(Shown::Counts, texts.amountsMended, mendedAmountGroups(rules.amounts, repaired, texts));
    add(Shown::Counts, texts.datesMended, mendedDateGroups(rules.dates, repaired, texts));
    // What a record found in damaged bytes held, value by value: it is in no file.
    std::vector<ReportGroup> found;
    for (const TableRecovery& table : outcome.recovered) {
        if (table.found.empty())
            continue;
        ReportGroup& group = found.emplace_back(ReportGroup{tableInList(table.table, texts), {}});
        for (const SalvagedRow& row : table.found)
            group.items.push_back(
                {{QStringLiteral("    ") + foundRecordLine(row) + u' ' + texts.shownNumber.arg(row.rowid)}, {}});
    }
    add(Shown::InLogOnly, texts.listFound, std::move(found));
    return report;
}

// The repair's log: where it was made, the damaged file kept, and every line
// of the report.
QString repairLog(const RepairReport& report, const RepairOutcome& outcome, const DevededuTexts& texts)
{
    QStringList lines{texts.listTitle.arg(native(FinalPath(DataFilePath())))};
    if (!outcome.keptAs.isEmpty())
        lines << texts.damagedKeptAs + native(outcome.keptAs);
    lines << ReportLog(report);
    return joinLines(lines) + u'\n';
}

// Writes the log in the data folder, beside the damaged file kept, whole
// or not at all; its path.
QString writeRepairLog(const QString& log, FileStepError* error)
{
    const QFileInfo place(DataFilePath());
    const QString path =
        DatedNameBeside(QDir(place.absolutePath()).filePath(place.completeBaseName() + QStringLiteral(".txt")),
                        QStringLiteral("repair"));
    TemporaryFileBeside partial(path);
    if (!partial.isValid()) {
        *error = partial.error();
        return {};
    }
    QFile file(partial.path());
    const QByteArray bytes = log.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
        *error = {IsNoRoomError(errno) ? FileStepError::Kind::NoRoom : FileStepError::Kind::Other,
                  native(path) + QStringLiteral(": ") + file.errorString()};
        return {};
    }
    file.close();
    if (!SyncFile(partial.path(), error) || !ReplaceFile(partial.path(), path, error))
        return {};
    partial.keep();
    return path;
}

// What killed runs left of their temporary files, now that no other run
// works on the data file: in the data folder, and beside the file the data
// file's path names where that lies elsewhere; and copies that a killed
// command was keeping of a file it did not replace.
void removeLeftovers()
{
    RemoveUnfinishedKeptCopies(DataFilePath());
    RemoveTemporaryLeftovers(DataFolder());
    const QFileInfo place(FinalPath(DataFilePath()));
    if (QDir(place.absolutePath()) != QDir(DataFolder()))
        RemoveTemporaryLeftovers(place.absolutePath(), place.fileName());
}

}  // namespace

// The data folder's lock for one command.
class DataFileCommands::Lock {
public:
    Lock() : instance_(std::make_unique<RunningInstance>()) {}
    bool take() { return instance_->claim(QString(), LockWait) == RunningInstance::Claim::Alone; }
    // Which program holds the data file (Brivna's main window answers under
    // the product's name), then what the lock file says of it.
    QString holder(const DevededuTexts& texts) const
    {
        QString who;
        switch (instance_->lockHolderKind(texts.product)) {
        case RunningInstance::Holder::MainProgram:
            who = texts.mainProgramRunning;
            break;
        case RunningInstance::Holder::Reminder:
            who = texts.reminderRunning;
            break;
        case RunningInstance::Holder::ArchiveProgram:
            who = texts.archiveProgramRunning;
            break;
        case RunningInstance::Holder::Uninstaller:
            who = texts.uninstallerRunning;
            break;
        case RunningInstance::Holder::Other:
            who = texts.otherProgramRunning;
            break;
        }
        return who + u'\n' + instance_->lockHolder();
    }

private:
    std::unique_ptr<RunningInstance> instance_;
};

QString WhyRefused(const DataFileVerdict& verdict, const DevededuTexts& texts)
{
    switch (verdict.flaw) {
    case DataFileFlaw::NotADatabase:
        return texts.cannotBeOpened;
    case DataFileFlaw::NoDataBase:
        return texts.noDataBase;
    case DataFileFlaw::Damaged:
        return texts.fileDamaged + QStringLiteral("\n  ")
               + damagedKinds(verdict.damage, texts).join(QStringLiteral(", "));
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
        return joinLines(lines);
    }
    case DataFileFlaw::UnusableAmounts:
        return joinLines(unusableLines(verdict.unusable, texts));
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
                         .arg(namedWords(group.table, group.key, names, texts),
                              group.month.isEmpty() ? texts.allMonths : group.month);
        if (const qint64 more = verdict.totalsCount - qint64(verdict.totals.size()); more > 0)
            lines << QStringLiteral("  ") + texts.moreLines.arg(more);
        return joinLines(lines);
    }
    case DataFileFlaw::RulesBroken: {
        QStringList lines{texts.rulesBroken};
        for (const RuleBreak& rule : verdict.rules)
            lines << QStringLiteral("  %1: %2")
                         .arg(TableInUserWords(texts, rule.table, false), RuleBreakText(rule, texts));
        return joinLines(lines);
    }
    case DataFileFlaw::NotWritable:
        return texts.notWritable;
    case DataFileFlaw::None:
        break;
    }
    return {};
}

QString ArchiveFolder()
{
    const QString last = QSettings().value(ArchiveFolderSetting).toString();
    return !last.isEmpty() && QFileInfo(last).isDir() ? last : QDir::homePath();
}

QString DefaultArchiveName(const DevededuTexts& texts, const QDate& day)
{
    return texts.archivePrefix + QLocale::system().toString(day, QStringLiteral("dd_MMM_yy"));
}

QString ArchiveFileName(const QString& chosen)
{
    const QString extension = QStringLiteral(".fns");
    return chosen.right(extension.size()).toLower() == extension ? chosen : chosen + extension;
}

void DataFileCommands::working(bool on)
{
    if (onWorking)
        onWorking(on);
}

WorkProgress DataFileCommands::progress() const { return {onStep, onProgress}; }

QString DataFileCommands::fileFilter() const { return texts_.fileFilter + QStringLiteral(" (*.fns)"); }

const QString& DataFileCommands::repairFirst() const
{
    return front_ == Front::CommandLine ? texts_.repairFirstCommandLine : texts_.repairFirst;
}

const QString& DataFileCommands::restoreArchive() const
{
    return front_ == Front::CommandLine ? texts_.restoreArchiveCommandLine : texts_.restoreArchive;
}

QString DataFileCommands::whyNoDataFile(bool mayBeMissing) const
{
    // Only a regular file is read: a pipe never holds the command up.
    QByteArray start;
    FileStepError error;
    if (ReadFileStart(DataFilePath(), 0, &start, &error)
        || (mayBeMissing && error.kind == FileStepError::Kind::Missing))
        return {};
    return native(FinalPath(DataFilePath())) + u'\n' + describe(error, texts_);
}

QString DataFileCommands::whyDataFileRefused()
{
    if (QString why = whyNoDataFile(); !why.isEmpty())
        return why;
    // The engine would delete a journal it cannot read and take the file
    // with the unfinished change half in it: the repair puts it back.
    if (JudgeJournal(DataFilePath()) == JournalStanding::Damaged)
        return texts_.journalDamaged + u'\n' + repairFirst();
    progress().at(texts_.stepChecking);
    const DataFileVerdict verdict = CheckDataFileContent(DataFilePath(), DataFilePassword(), progress().tick);
    switch (verdict.flaw) {
    case DataFileFlaw::None:
        return {};
    // A data file that cannot be opened at all (gone, not to be read) is
    // no damage that a repair mends.
    case DataFileFlaw::NotADatabase:
        return native(DataFilePath()) + QStringLiteral(": ") + verdict.details.join(u' ');
    case DataFileFlaw::NoDataBase:
        return WhyRefused(verdict, texts_) + u'\n' + restoreArchive();
    default:
        return RepairMends(verdict) ? WhyRefused(verdict, texts_) + u'\n' + repairFirst() : WhyRefused(verdict, texts_);
    }
}

bool DataFileCommands::writeCheckedDataFile(const QString& step, const QString& failed,
                                            const std::function<bool(FileStepError*, bool*)>& write)
{
    working(true);
    QString why = whyDataFileRefused();
    if (why.isEmpty()) {
        progress().at(step);
        FileStepError error;
        bool damaged = false;
        if (!write(&error, &damaged))
            why = damaged ? repairFirst() : describe(error, texts_);
    }
    working(false);
    if (why.isEmpty())
        return true;
    conversation_.fail(failed + u'\n' + why, QString(), MessageIcon::Critical);
    return false;
}

bool DataFileCommands::lockDataFile(Lock& lock)
{
    if (lock.take()) {
        removeLeftovers();
        return setAsideForeignJournal();
    }
    conversation_.fail(lock.holder(texts_), QString(), MessageIcon::None);
    return false;
}

bool DataFileCommands::setAsideForeignJournal()
{
    if (JudgeJournalByItsRollBack(DataFilePath(), DataFilePassword(), progress().tick) != JournalStanding::Foreign)
        return true;
    QString error;
    const QString setAside = SetAsideForeignJournal(DataFilePath(), &error);
    if (setAside.isEmpty()) {
        conversation_.fail(joinLines({texts_.journalForeignStays, native(JournalOf(FinalPath(DataFilePath()))), error}),
                           QString(), MessageIcon::Critical);
        return false;
    }
    conversation_.tell(texts_.journalForeignSetAside + u'\n' + native(setAside), QString(), MessageIcon::Exclamation);
    return true;
}

bool DataFileCommands::CheckDataFileFree()
{
    Lock lock;
    return lockDataFile(lock);
}

bool DataFileCommands::Archive()
{
    const QString chosen = conversation_.chooseFile(QDir(ArchiveFolder()).filePath(DefaultArchiveName(texts_, Today())),
                                                    fileFilter(), FileChoice::Save);
    if (chosen.isEmpty())
        return false;
    // A folder (named on the command line) takes the archive under the name
    // the window offers, as a copy into a folder keeps the file's name.
    const QString named =
        QFileInfo(chosen).isDir() ? QDir(chosen).filePath(DefaultArchiveName(texts_, Today())) : chosen;
    const QString target = QFileInfo(ArchiveFileName(named)).absoluteFilePath();
    Lock lock;
    if (!lockDataFile(lock))
        return false;

    if (leadToOneFile(target, DataFilePath())) {
        conversation_.fail(texts_.archiveFailed + u'\n' + texts_.archiveOntoDataFile + u'\n' + native(target),
                           QString(), MessageIcon::Exclamation);
        return false;
    }
    if (!writeCheckedDataFile(texts_.stepCopying, texts_.archiveFailed,
                              [&](FileStepError* error, bool*) { return copyDataFile(DataFilePath(), target, error); }))
        return false;
    QSettings().setValue(ArchiveFolderSetting, QFileInfo(target).absolutePath());
    conversation_.tell(texts_.archiveDone, QString(), MessageIcon::None);
    return true;
}

bool DataFileCommands::Restore()
{
    if (!conversation_.ask(texts_.restoreFirstQuestion, texts_.restoreFirstTitle, MessageIcon::None)
        || !conversation_.ask(texts_.restoreSecondQuestion, texts_.restoreSecondTitle, MessageIcon::Exclamation))
        return false;
    const QString chosen = conversation_.chooseFile(ArchiveFolder(), fileFilter(), FileChoice::Open);
    if (chosen.isEmpty())
        return false;
    Lock lock;
    if (!lockDataFile(lock))
        return false;
    // A folder in the data file's place is no fault of the chosen file.
    if (const QString why = whyNoDataFile(true); !why.isEmpty()) {
        conversation_.fail(texts_.restoreFailed + u'\n' + why, QString(), MessageIcon::Critical);
        return false;
    }

    working(true);
    const RestoreOutcome outcome = restoreDataFile(chosen, DataFilePath(), texts_, progress());
    working(false);
    // A refused file is the user's to mend or replace, not a failure of the program.
    if (!outcome.why.isEmpty()) {
        conversation_.fail((outcome.refused ? texts_.restoreRefused : texts_.restoreFailed) + u'\n' + native(chosen)
                               + u'\n' + outcome.why,
                           QString(), outcome.refused ? MessageIcon::Exclamation : MessageIcon::Critical);
        return false;
    }
    conversation_.tell(
        outcome.keptAs.isEmpty()
            ? texts_.restoreDone
            : joinLines({texts_.restoreDone, texts_.previousKeptAs + native(outcome.keptAs), texts_.previousMayGo}),
        QString(), MessageIcon::None);
    return true;
}

bool DataFileCommands::Compact()
{
    Lock lock;
    if (!lockDataFile(lock))
        return false;
    if (!writeCheckedDataFile(texts_.stepCompacting, texts_.compactFailed, [&](FileStepError* error, bool* damaged) {
            return compactDataFile(DataFilePath(), error, damaged, progress().tick);
        }))
        return false;
    conversation_.tell(texts_.compactDone, QString(), MessageIcon::None);
    return true;
}

bool DataFileCommands::Repair()
{
    Lock lock;
    if (!lockDataFile(lock))
        return false;
    if (const QString why = whyNoDataFile(); !why.isEmpty()) {
        conversation_.fail(joinLines({texts_.repairFailed, why}), QString(), MessageIcon::Critical);
        return false;
    }
    // The repair works on copies beside the data file. Where none can be
    // made there (a folder the user may only read), the file is only
    // checked: a sound one needs no repair, any other none can be made there.
    if (const TemporaryFileBeside probe(DataFilePath()); !probe.isValid()) {
        working(true);
        const bool sound = whyDataFileRefused().isEmpty();
        working(false);
        if (sound) {
            conversation_.tell(texts_.repairDone, QString(), MessageIcon::None);
            return true;
        }
        conversation_.fail(joinLines({texts_.repairFailed, texts_.repairLeftFile, describe(probe.error(), texts_)}),
                           QString(), MessageIcon::Critical);
        return false;
    }
    // The summary speaks of kinds of data in the user's words; what the
    // engine found and every row to check go to the log, which is written
    // where the summary does not say it all. The line that tells the user
    // where it is; its path in `path`.
    const auto writeLog = [&](const RepairReport& report, const RepairOutcome& about, QString* path = nullptr) {
        FileStepError error;
        const QString written = writeRepairLog(repairLog(report, about, texts_), &error);
        if (path)
            *path = written;
        return written.isEmpty() ? texts_.rowsListFailed + describe(error, texts_)
                                 : texts_.rowsListedIn + native(written);
    };
    const auto logNeeded = [](const RepairReport& report, const RepairOutcome& about, bool cut) {
        return !about.findings.empty() || !about.header.isEmpty() || cut || HasItemsOnlyTheLogLists(report);
    };
    // The summary of a repaired file that takes the data file's place is
    // made, and its log written, while the file still waits under its
    // temporary name: the log is in place before the file is.
    QStringList lines;
    bool made = false;
    const auto beforeSwap = [&](const RepairOutcome& swapped, const QString& repairedPath) {
        std::unique_ptr<Database> repaired = Database::openExisting(repairedPath);
        const RepairReport report = repairReport(swapped, repaired.get(), knownNames(repaired.get()), texts_);
        repaired.reset();
        bool cut = false;  // set where a part is shown in part: the log then holds the rest
        lines = ReportSummary(report, texts_, &cut);
        lines << texts_.damagedKeptAs + native(swapped.keptAs);
        made = true;
        QString path;
        if (logNeeded(report, swapped, cut))
            lines << writeLog(report, swapped, &path);
        return path;
    };
    working(true);
    const RepairOutcome outcome = RepairDataFile(DataFilePath(), texts_, progress(), beforeSwap);
    working(false);
    if (!outcome.refused.isEmpty()) {
        QStringList refusal{texts_.repairFailed, outcome.refused, texts_.repairLeftFile};
        if (outcome.noDataBase)
            refusal << restoreArchive();
        conversation_.fail(joinLines(refusal), QString(), MessageIcon::Exclamation);
        return false;
    }

    if (!outcome.done) {
        // A full disk is said as the other commands say it, with the
        // folder; any other failure in the log. Where the disk has less
        // room than the repair's way needed, whatever the engine said of it
        // (an "Unknown error" at the end of the room, or a commit of a
        // transaction it rolled back when a write found no room), the disk
        // is full. The repair's files are gone again: the room there is now
        // is the room it had.
        const QFileInfo place(FinalPath(DataFilePath()));
        FileStepError failure = writeFailure(outcome.error, place.absoluteFilePath());
        if (const QStorageInfo disk(place.absolutePath()); disk.isValid() && disk.bytesAvailable() < outcome.roomNeeded)
            failure = {FileStepError::Kind::NoRoom, native(place.absolutePath())};
        QStringList why = failure.kind == FileStepError::Kind::NoRoom
                              ? QStringList{describe(failure, texts_)}
                              : QStringList{texts_.repairLeftFile,
                                            writeLog(repairReport(outcome, nullptr, KnownNames(), texts_), outcome)};
        if (!outcome.notTaken.isEmpty() && failure.kind != FileStepError::Kind::NoRoom)
            why.prepend(texts_.repairNotTaken + u'\n' + outcome.notTaken);
        bool cut = false;
        conversation_.fail(joinLines(QStringList{texts_.repairFailed} + why
                                     + ReportSummary(damageReport(outcome, texts_), texts_, &cut)),
                           QString(), MessageIcon::Critical);
        return false;
    }
    // A file left in place (found sound) changed nothing: its summary is made now.
    if (!made) {
        std::unique_ptr<Database> repaired = Database::openExisting(DataFilePath());
        const RepairReport report = repairReport(outcome, repaired.get(), knownNames(repaired.get()), texts_);
        repaired.reset();
        bool cut = false;
        lines = ReportSummary(report, texts_, &cut);
        if (!outcome.keptAs.isEmpty())
            lines << texts_.damagedKeptAs + native(outcome.keptAs);
        if (logNeeded(report, outcome, cut))
            lines << writeLog(report, outcome);
    }
    const RowsFate fate = rowsFate(outcome.recovered);
    // Plain "completed" only when every row came back as the file held it.
    const bool toCheck = fate.undecided || fate.rebuilt || !outcome.doubtful.empty() || !outcome.totalsDiffer.empty()
                         || witnessesDisagree(outcome);
    const QString done = fate.lost        ? texts_.repairDoneWithLoss
                         : fate.maybeLost ? texts_.repairDoneMaybeWithLoss
                         : toCheck        ? texts_.repairDoneToCheck
                                          : texts_.repairDone;
    const bool warn = fate.lost || fate.maybeLost || toCheck;
    QStringList first{done};
    if (fate.lost)
        first << texts_.rowsNotSaved.arg(notSavedByKind(outcome.recovered, texts_).join(QStringLiteral(", ")));
    conversation_.tell(joinLines(first + lines), QString(), warn ? MessageIcon::Exclamation : MessageIcon::None);
    return true;
}

}  // namespace brivna
