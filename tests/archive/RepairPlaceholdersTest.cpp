// Repair of a data file that lost the page of its accounts, its categories or
// its counterparties (and perhaps the index that still named them) while
// every entry, transfer and template that names them was kept. Each case
// damages a copy of a generated household, repairs it with Devededu's command
// and compares what the program's own lists, totals and category tree read
// from it with what they read from the original: every row is reached again
// as before, each lost row that rows name is replaced by one under a
// recovered name, and the summary names those.
#include "archive/DataFileCommands.h"
#include "archive/DevededuTexts.h"
#include "archive/Placeholders.h"
#include "archive/SoundDataFile.h"
#include "core/data/AccountTotals.h"
#include "core/data/Database.h"
#include "core/data/ListQueries.h"
#include "core/data/Today.h"
#include "data/DataGenerator.h"
#include "tests/archive/RepairedFile.h"
#include "tests/support/DamagedFile.h"
#include "tests/support/RepairLog.h"
#include "tests/support/RowComparison.h"
#include "tests/support/ScriptedConversation.h"
#include "tests/support/TestDataFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <tuple>

namespace brivna {
namespace {

using CategoryCode = std::pair<int, QString>;  // kind and code

// What the program reads of a file, each list by the ids of its rows.
struct Reachable {
    std::vector<qint64> entries[2];  // done, planned
    std::vector<qint64> transfers[2];
    std::map<qint64, std::vector<qint64>> entriesByAccount;
    std::map<CategoryCode, std::vector<qint64>> entriesByCategory;
    std::map<qint64, std::vector<qint64>> entriesByCounterparty;
    std::optional<EntryListTotals> allEntryTotals;
    std::map<qint64, AccountTotalsRow> totals;  // the balances, by account
};

std::vector<qint64> entryIds(Database& db, const EntryListFilter& filter)
{
    std::vector<qint64> ids;
    const auto rows = QueryEntryList(db, filter, ListOrder::OldestFirst);
    EXPECT_TRUE(rows);
    for (const EntryListRow& row : rows.value_or(std::vector<EntryListRow>{}))
        ids.push_back(row.id);
    return ids;
}

// What the program's lists and balances reach: every entry and transfer
// list, and the entries of each account, category and counterparty the
// original holds.
Reachable reachable(Database& db, const std::set<qint64>& accounts, const std::set<CategoryCode>& categories,
                    const std::set<qint64>& counterparties)
{
    Reachable r;
    for (const Ledger ledger : {Ledger::Done, Ledger::Planned}) {
        EntryListFilter entries;
        entries.Book = ledger;
        r.entries[ledger == Ledger::Planned] = entryIds(db, entries);
        TransferListFilter transfers;
        transfers.Book = ledger;
        const auto rows = QueryTransferList(db, transfers, ListOrder::OldestFirst);
        EXPECT_TRUE(rows);
        for (const TransferListRow& row : rows.value_or(std::vector<TransferListRow>{}))
            r.transfers[ledger == Ledger::Planned].push_back(row.id);
    }
    for (const qint64 account : accounts) {
        EntryListFilter filter;
        filter.Account = AccountScope::account(account);
        r.entriesByAccount[account] = entryIds(db, filter);
    }
    for (const auto& [kind, code] : categories) {
        EntryListFilter filter;
        filter.CategoryKind = kind;
        filter.CategoryCode = code;
        r.entriesByCategory[{kind, code}] = entryIds(db, filter);
    }
    for (const qint64 counterparty : counterparties) {
        EntryListFilter filter;
        filter.Counterparty = CounterpartyScope::one(counterparty);
        r.entriesByCounterparty[counterparty] = entryIds(db, filter);
    }
    r.allEntryTotals = QueryEntryTotals(db, EntryListFilter{});
    for (const AccountTotalsRow& row : QueryAccountTotals(db))
        r.totals[row.account] = row;
    return r;
}

// The rows of a table by id, every column as text.
using Rows = std::map<qint64, QStringList>;
Rows rowsOf(Database& db, const QString& table)
{
    Rows rows;
    for (Recordset rs = db.query(QStringLiteral("SELECT * FROM %1").arg(table)); !rs.isEof(); rs.moveNext()) {
        QStringList values;
        for (int i = 0; i < rs.fieldCount(); ++i)
            values << rs.value(i).toString();
        rows[rs.id(QStringLiteral("id"))] = values;
    }
    return rows;
}

// The ids (of accounts or counterparties) that the rows of a file name, read
// by one UNION of `column FROM table` selects.
std::set<qint64> namedIds(Database& db, const char* selects)
{
    std::set<qint64> ids;
    for (Recordset rs = db.query(QStringLiteral("SELECT DISTINCT n FROM (%1) WHERE n > 0").arg(QLatin1String(selects)));
         !rs.isEof(); rs.moveNext())
        ids.insert(rs.value(0).toLongLong());
    return ids;
}

const char* const AccountColumns =
    "SELECT konto AS n FROM transakcje UNION ALL SELECT konto FROM zaplanowane UNION ALL SELECT konto FROM szablony "
    "UNION ALL SELECT zkonta FROM wewnetrzne UNION ALL SELECT nakonto FROM wewnetrzne "
    "UNION ALL SELECT zkonta FROM zaplanowanewewnetrzne UNION ALL SELECT nakonto FROM zaplanowanewewnetrzne "
    "UNION ALL SELECT zkonta FROM szablonywewnetrzne UNION ALL SELECT nakonto FROM szablonywewnetrzne";
const char* const CounterpartyColumns =
    "SELECT kontrahent AS n FROM transakcje UNION ALL SELECT kontrahent FROM zaplanowane "
    "UNION ALL SELECT kontrahent FROM szablony";

// The rows of any table that name an account, a category or a counterparty
// the file lacks: each is a row no list shows.
qint64 orphans(Database& db)
{
    return db
        .scalar(QStringLiteral(
                    "SELECT (SELECT COUNT(*) FROM (%1) WHERE n > 0 AND n NOT IN (SELECT id FROM konta))"
                    " + (SELECT COUNT(*) FROM (%2) WHERE n > 0 AND n NOT IN (SELECT id FROM kontrahent))"
                    " + (SELECT COUNT(*) FROM (SELECT rodzaj, kategoria FROM transakcje UNION ALL SELECT rodzaj, "
                    "kategoria FROM zaplanowane UNION ALL SELECT rodzaj, kategoria FROM szablony) AS e "
                    "WHERE kategoria <> '' AND NOT EXISTS (SELECT 1 FROM kategorie AS k "
                    "WHERE k.rodzaj = e.rodzaj AND k.identyfikator = e.kategoria))")
                    .arg(QLatin1String(AccountColumns), QLatin1String(CounterpartyColumns)))
        .toLongLong();
}

// A category's parent column in the original's scheme.
QString parentColumnOf(const QString& code) { return code.size() > 1 ? code.chopped(1) : QStringLiteral("-"); }

struct Lost {
    const char* name;
    std::vector<const char*> trees;     // whose every page is zeroed
    const char* firstLeafOf = nullptr;  // a tree of which only the first leaf is
};

void PrintTo(const Lost& lost, std::ostream* out) { *out << lost.name; }

class RepairPlaceholdersTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        previousPassword_ = new QString(DataFilePassword());
        SetDataFilePassword(QStringLiteral("qeh"));
        originalDir_ = new QTemporaryDir;
        original_ = originalDir_->filePath(QStringLiteral("original.fns"));
        GeneratorOptions options;
        options.lastDay = QDate(2024, 6, 30);
        ASSERT_EQ(GenerateDataFile(original_, options), QString());
        std::unique_ptr<Database> db = Database::openExisting(original_);
        ASSERT_TRUE(db);
        // Templates name accounts, categories and counterparties too.
        ASSERT_TRUE(db->execute(
            "INSERT INTO szablony (rodzaj, nazwa, konto, kategoria, kontrahent) "
            "SELECT rodzaj, 'Template ' || id, konto, kategoria, kontrahent FROM transakcje WHERE id % 500 = 7"));
        ASSERT_TRUE(
            db->execute("INSERT INTO szablonywewnetrzne (nazwa, zkonta, nakonto) "
                        "SELECT 'Template ' || id, zkonta, nakonto FROM wewnetrzne WHERE id % 100 = 3"));
        original_rows_ = new std::map<QString, Rows>;
        for (const char* table : {"konta", "kategorie", "kontrahent"})
            (*original_rows_)[QLatin1String(table)] = rowsOf(*db, QLatin1String(table));
        named_ = new Named{namedIds(*db, AccountColumns), {}, {}, namedIds(*db, CounterpartyColumns)};
        for (Recordset rs = db->query("SELECT rodzaj, kategoria FROM transakcje UNION SELECT rodzaj, kategoria FROM "
                                      "zaplanowane UNION SELECT rodzaj, kategoria FROM szablony");
             !rs.isEof(); rs.moveNext())
            named_->categories.insert({rs.value(0).toInt(), rs.value(1).toString()});
        for (Recordset rs = db->query(
                 "SELECT n, MIN(data) FROM (SELECT konto AS n, data FROM transakcje UNION ALL SELECT konto, data FROM "
                 "zaplanowane UNION ALL SELECT zkonta, data FROM wewnetrzne UNION ALL SELECT nakonto, data FROM "
                 "wewnetrzne UNION ALL SELECT zkonta, data FROM zaplanowanewewnetrzne UNION ALL SELECT nakonto, data "
                 "FROM zaplanowanewewnetrzne) GROUP BY n");
             !rs.isEof(); rs.moveNext())
            named_->firstDays[rs.value(0).toLongLong()] = rs.value(1).toString();
        for (Recordset rs = db->query("SELECT rodzaj, identyfikator FROM kategorie"); !rs.isEof(); rs.moveNext())
            categories_.insert({rs.value(0).toInt(), rs.value(1).toString()});
        for (const auto& [id, row] : original_rows_->at(QStringLiteral("konta")))
            accounts_.insert(id);
        for (const auto& [id, row] : original_rows_->at(QStringLiteral("kontrahent")))
            counterparties_.insert(id);
        ASSERT_EQ(orphans(*db), 0);
        before_ = new Reachable(reachable(*db, accounts_, categories_, counterparties_));
        ASSERT_EQ(before_->entries[0].size(), 6000u);
    }
    static void TearDownTestSuite()
    {
        delete before_;
        delete named_;
        delete original_rows_;
        delete originalDir_;
        SetDataFilePassword(*previousPassword_);
        delete previousPassword_;
        accounts_.clear();
        categories_.clear();
        counterparties_.clear();
    }

    void SetUp() override
    {
        ASSERT_TRUE(before_);
        program_.emplace(original_);
        ASSERT_TRUE(program_->isValid());
    }

    // Zeroes every page of each tree, and the first leaf of another.
    static void zeroPages(const std::vector<const char*>& trees, const char* firstLeafOf = nullptr)
    {
        std::vector<qint64> pages;
        for (const char* tree : trees) {
            const std::vector<qint64> treePages = test::TreePages(DataFilePath(), QLatin1String(tree));
            ASSERT_FALSE(treePages.empty()) << tree;
            pages.insert(pages.end(), treePages.begin(), treePages.end());
        }
        if (firstLeafOf) {
            const std::vector<qint64> leaves =
                test::TreePages(DataFilePath(), QLatin1String(firstLeafOf), QStringLiteral("leaf"));
            ASSERT_GT(leaves.size(), 1u);
            pages.push_back(leaves.front());
        }
        for (const qint64 page : pages)
            test::ZeroPage(DataFilePath(), page);
    }
    // Repairs the data file; the summary.
    static QString repair(const DevededuTexts& texts)
    {
        test::ScriptedConversation conversation;
        DataFileCommands commands(conversation, texts);
        EXPECT_TRUE(commands.Repair());
        EXPECT_EQ(conversation.messages.size(), 1);
        return conversation.messages.value(0).text;
    }

    // What the rows of the original name.
    struct Named {
        std::set<qint64> accounts;
        std::map<qint64, QString> firstDays;  // of the accounts' dated rows
        std::set<CategoryCode> categories;
        std::set<qint64> counterparties;
    };

    static inline QString* previousPassword_ = nullptr;
    static inline QTemporaryDir* originalDir_ = nullptr;
    static inline QString original_;
    static inline std::map<QString, Rows>* original_rows_ = nullptr;
    static inline Named* named_ = nullptr;
    static inline std::set<qint64> accounts_;
    static inline std::set<CategoryCode> categories_;
    static inline std::set<qint64> counterparties_;
    static inline Reachable* before_ = nullptr;
    std::optional<test::ProgramFolderWithCopy> program_;
};

bool lostTree(const Lost& lost, const char* tree)
{
    return std::any_of(lost.trees.begin(), lost.trees.end(), [&](const char* t) { return qstrcmp(t, tree) == 0; });
}

class LostPagesTest : public RepairPlaceholdersTest, public ::testing::WithParamInterface<Lost> {};

TEST_P(LostPagesTest, EveryRowIsReachedAsBeforeThroughAPlaceholderForEachLostRowItNames)
{
    const Lost& lost = GetParam();
    zeroPages(lost.trees, lost.firstLeafOf);
    // The repair runs on a day after the first rows of some accounts and
    // before those of others, as where only planned items are left of one.
    std::vector<QString> firstDays;
    for (const auto& [id, day] : named_->firstDays)
        firstDays.push_back(day);
    std::sort(firstDays.begin(), firstDays.end());
    const QString today = firstDays.at(firstDays.size() / 2);
    ASSERT_LT(firstDays.front(), today);
    SetToday(QDate::fromString(today, Qt::ISODate));
    const DevededuTexts& texts = DevededuTextsFor(2);
    const QString message = repair(texts);
    const QStringList summary = message.split(u'\n');

    // The mended file is one the program takes: its start's checks, the
    // engine's full check, totals that agree with its entries.
    const DataFileVerdict verdict = CheckSoundDataFile(DataFilePath(), QStringLiteral("qeh"));
    EXPECT_TRUE(verdict.sound()) << verdict.details.join(u'\n').toStdString();
    std::unique_ptr<Database> repaired = Database::open(DataFilePath(), QStringLiteral("qeh"));
    ASSERT_TRUE(repaired);
    EXPECT_EQ(orphans(*repaired), 0);

    // Every list, every account's, category's and counterparty's entries,
    // and the totals of all entries read as from the original.
    const Reachable after = reachable(*repaired, accounts_, categories_, counterparties_);
    for (const int book : {0, 1}) {
        EXPECT_EQ(after.entries[book], before_->entries[book]) << "entries of book " << book;
        EXPECT_EQ(after.transfers[book], before_->transfers[book]) << "transfers of book " << book;
    }
    EXPECT_EQ(after.entriesByAccount, before_->entriesByAccount);
    EXPECT_EQ(after.entriesByCategory, before_->entriesByCategory);
    EXPECT_EQ(after.entriesByCounterparty, before_->entriesByCounterparty);
    EXPECT_EQ(after.allEntryTotals, before_->allEntryTotals);

    // The rows that are not the original's are the placeholders, one for
    // each lost row that rows name (a category also for each lost one above
    // it), named after their ids, in the order the summary lists them.
    std::vector<Placeholder> expected;
    const auto same = [](const Rows& rows, const Rows& original, qint64 id) {
        const auto row = rows.find(id);
        return row != rows.end() && row->second == original.at(id);
    };
    const auto placeholderRow = [&](const Rows& rows, qint64 id, const QString& name, int nameColumn) {
        const auto row = rows.find(id);
        EXPECT_TRUE(row != rows.end()) << name.toStdString() << " missing";
        if (row == rows.end())
            return QStringList();
        EXPECT_EQ(row->second.value(nameColumn), name);
        EXPECT_TRUE(row->second.contains(texts.placeholderDescription)) << name.toStdString();
        return row->second;
    };
    const auto placeholdersOf = [&](Placeholder::Kind kind) {
        return size_t(std::count_if(expected.begin(), expected.end(),
                                    [&](const Placeholder& placeholder) { return placeholder.kind == kind; }));
    };

    // An account keeps its kind while its index tells it, and its balance is
    // what its entries and transfers add up to: the original's, less the
    // opening balance and debt that went with its row.
    const Rows& originalAccounts = original_rows_->at(QStringLiteral("konta"));
    const Rows accounts = rowsOf(*repaired, QStringLiteral("konta"));
    size_t keptAccounts = 0;
    for (const auto& [id, original] : originalAccounts) {
        SCOPED_TRACE(id);
        const bool kept = same(accounts, originalAccounts, id);
        keptAccounts += kept;
        if (!kept && named_->accounts.count(id)) {
            const QString name = texts.recoveredAccount.arg(id);
            expected.push_back({Placeholder::Kind::Account, id, name});
            // id, name, description, kind, opening balance, opening debt, limit, creation date.
            const QStringList row = placeholderRow(accounts, id, name, 1);
            EXPECT_EQ(row.value(3).toInt(),
                      lostTree(lost, "konta_rodzaj") ? PlaceholderAccountKind : original.value(3).toInt());
            for (const QString& amount : row.mid(4, 3))
                EXPECT_EQ(amount.toDouble(), 0.0);
            // Created on its first row's day, so that none of them reads as
            // booked before it, but no later than the day of the repair.
            EXPECT_EQ(row.value(7), std::min(named_->firstDays.at(id), today));
        }
        const auto was = before_->totals.find(id);
        const auto is = after.totals.find(id);
        ASSERT_EQ(is != after.totals.end(), kept || named_->accounts.count(id));
        if (is == after.totals.end())
            continue;
        const TotalsInCents& a = was->second.totals;
        const TotalsInCents& b = is->second.totals;
        EXPECT_EQ(std::tie(b.incomes, b.expenses, b.transfersIn, b.transfersOut, is->second.entries),
                  std::tie(a.incomes, a.expenses, a.transfersIn, a.transfersOut, was->second.entries));
        EXPECT_EQ(b.balance(), kept ? a.balance() : a.balance() - a.opening + a.openingDebt);
    }
    EXPECT_EQ(accounts.size(), keptAccounts + placeholdersOf(Placeholder::Kind::Account));

    const Rows& originalCategories = original_rows_->at(QStringLiteral("kategorie"));
    const Rows categories = rowsOf(*repaired, QStringLiteral("kategorie"));
    std::map<CategoryCode, qint64> categoryIds, originalCategoryIds;
    // id, code, parent column, name, description, kind, limit, saving.
    for (const auto& [id, row] : categories)
        categoryIds[{row.value(5).toInt(), row.value(1)}] = id;
    for (const auto& [id, row] : originalCategories)
        originalCategoryIds[{row.value(5).toInt(), row.value(1)}] = id;
    std::set<CategoryCode> wanted;
    for (const auto& [kind, code] : named_->categories) {
        for (qsizetype length = 1; length <= code.size(); ++length)
            wanted.insert({kind, code.left(length)});
    }
    std::set<qint64> originalIds;
    for (const auto& [key, id] : originalCategoryIds)
        originalIds.insert(id);
    for (const CategoryCode& key : wanted) {
        SCOPED_TRACE(key.second.toStdString());
        ASSERT_TRUE(categoryIds.count(key));
        const qint64 id = categoryIds.at(key);
        if (originalCategories.count(id) && same(categories, originalCategories, id))
            continue;
        // Under its old id while the index kept it, else under one no row ever had.
        if (lostTree(lost, "kategorie_kod"))
            EXPECT_FALSE(originalIds.count(id));
        else
            EXPECT_EQ(id, originalCategoryIds.at(key));
        const QString name = texts.recoveredCategory.arg(id);
        expected.push_back({Placeholder::Kind::Category, id, name});
        const QStringList row = placeholderRow(categories, id, name, 3);
        EXPECT_EQ(row.value(2), parentColumnOf(key.second));
        EXPECT_EQ(row.value(2), originalCategories.at(originalCategoryIds.at(key)).value(2));
    }
    // A lost category that no row names and none below it stays lost.
    EXPECT_EQ(categories.size(), lostTree(lost, "kategorie") ? wanted.size() : originalCategories.size());

    const Rows& originalCounterparties = original_rows_->at(QStringLiteral("kontrahent"));
    const Rows counterparties = rowsOf(*repaired, QStringLiteral("kontrahent"));
    size_t keptCounterparties = 0;
    for (const auto& [id, original] : originalCounterparties) {
        const bool kept = same(counterparties, originalCounterparties, id);
        keptCounterparties += kept;
        if (!kept && named_->counterparties.count(id)) {
            const QString name = texts.recoveredCounterparty.arg(id);
            expected.push_back({Placeholder::Kind::Counterparty, id, name});
            // id, short name, description, full name.
            EXPECT_EQ(placeholderRow(counterparties, id, name, 1).value(3), name);
        }
    }
    EXPECT_EQ(counterparties.size(), keptCounterparties + placeholdersOf(Placeholder::Kind::Counterparty));

    // The summary names them, a line for each kind.
    ASSERT_FALSE(expected.empty());
    const qsizetype heading = summary.indexOf(texts.placeholdersMade);
    ASSERT_GT(heading, 0) << message.toStdString();
    QStringList lines;
    for (const Placeholder::Kind kind :
         {Placeholder::Kind::Account, Placeholder::Kind::Category, Placeholder::Kind::Counterparty}) {
        QStringList names;
        for (const Placeholder& placeholder : expected) {
            if (placeholder.kind == kind)
                names << placeholder.name;
        }
        if (names.isEmpty())
            continue;
        lines << QStringLiteral("  ") + names.mid(0, 10).join(QStringLiteral(", "))
                     + (names.size() > 10 ? u' ' + ForCount(texts.moreInLog, names.size() - 10).arg(names.size() - 10)
                                          : QString());
    }
    EXPECT_EQ(summary.mid(heading + 1, lines.size()), lines) << message.toStdString();

    // A placeholder is a row not saved: the first line says so, with the
    // count of each kind.
    EXPECT_EQ(summary.value(0), texts.repairDoneWithLoss) << message.toStdString();
    const QString& kind = placeholdersOf(Placeholder::Kind::Account)    ? texts.accountsTable
                          : placeholdersOf(Placeholder::Kind::Category) ? texts.categoriesTable
                                                                        : texts.counterpartiesTable;
    EXPECT_TRUE(summary.value(1).startsWith(texts.rowsNotSaved.arg(QString())) && summary.value(1).contains(kind))
        << message.toStdString();
    EXPECT_FALSE(summary.contains(texts.nothingLost)) << message.toStdString();

    // The repair's log names every one of them, a line each under its kind
    // of data, with its name and number.
    const auto logLine = std::find_if(summary.begin(), summary.end(),
                                      [&](const QString& line) { return line.startsWith(texts.rowsListedIn); });
    ASSERT_NE(logLine, summary.end()) << message.toStdString();
    QFile logFile(QDir::fromNativeSeparators(logLine->mid(texts.rowsListedIn.size())));
    ASSERT_TRUE(logFile.open(QIODevice::ReadOnly));
    const QStringList log = QString::fromUtf8(logFile.readAll()).split(u'\n');
    const qsizetype listed = log.indexOf(texts.placeholdersMade);
    ASSERT_GT(listed, 0);
    const QStringList section = log.mid(listed + 1, log.indexOf(QString(), listed) - listed - 1);
    for (const Placeholder& placeholder : expected) {
        const QString number = texts.shownNumber.arg(placeholder.id);
        EXPECT_EQ(section.filter(QStringLiteral("\"%1\"").arg(placeholder.name)).filter(number).size(), 1)
            << placeholder.name.toStdString() << "\n"
            << section.join(u'\n').toStdString();
    }
    EXPECT_EQ(section.filter(QStringLiteral("    ")).size(), qsizetype(expected.size()));
}

INSTANTIATE_TEST_SUITE_P(Lost, LostPagesTest,
                         ::testing::Values(Lost{"Accounts", {"konta"}},
                                           Lost{"AccountsAndTheirKindIndex", {"konta", "konta_rodzaj"}},
                                           Lost{"Categories", {"kategorie"}},
                                           Lost{"CategoriesAndTheirCodeIndex", {"kategorie", "kategorie_kod"}},
                                           Lost{"Counterparties", {"kontrahent"}},
                                           Lost{"OneLeafOfCounterparties", {}, "kontrahent"},
                                           Lost{"AllThreeAndTheirIndexes",
                                                {"konta", "konta_rodzaj", "kategorie", "kategorie_kod", "kontrahent"}}),
                         [](const ::testing::TestParamInfo<Lost>& info) { return std::string(info.param.name); });

// The id counter of a table in the data file.
qint64 idCounter(Database& db, const char* table)
{
    return db.scalar({"SELECT seq FROM sqlite_sequence WHERE name=?", {QLatin1String(table)}}).toLongLong();
}

// A row kept as read though damaged may name an account, a category or a
// counterparty the file never had: it is not out of sight for that, a
// placeholder stands for each value it names, and the summary names them.
// An id above the table's counter, which no row was ever given, is the
// counter's next one: the placeholder takes it, and the row names it.
TEST_F(RepairPlaceholdersTest, EveryValueRowsKeptNameGetsANamedPlaceholder)
{
    qint64 accounts = 0, counterparties = 0;
    test::WithDataFile([&](Database& db) {
        accounts = idCounter(db, "konta");
        counterparties = idCounter(db, "kontrahent");
        ASSERT_LT(std::max(accounts, counterparties), 900);
        ASSERT_TRUE(db.execute("UPDATE transakcje SET konto=900, kategoria='Q7', kontrahent=900 WHERE id=1"));
        ASSERT_TRUE(db.execute("UPDATE transakcje SET rodzaj=7 WHERE id=2"));
        ASSERT_TRUE(db.execute("UPDATE zaplanowane SET kategoria='abcde' WHERE id=1"));
    });
    zeroPages({"konta", "konta_rodzaj", "kategorie", "kategorie_kod", "kontrahent"});
    const DevededuTexts& texts = DevededuTextsFor(2);
    const QString message = repair(texts);

    std::unique_ptr<Database> repaired = Database::open(DataFilePath(), QStringLiteral("qeh"));
    ASSERT_TRUE(repaired);
    // Every row is kept and every value they name is a row of the file.
    EXPECT_EQ(repaired->scalar("SELECT COUNT(*) FROM transakcje").toLongLong(), 6000);
    EXPECT_EQ(orphans(*repaired), 0) << message.toStdString();
    EXPECT_EQ(repaired->scalar("SELECT konto FROM transakcje WHERE id=1").toLongLong(), accounts + 1);
    EXPECT_EQ(repaired->scalar("SELECT kontrahent FROM transakcje WHERE id=1").toLongLong(), counterparties + 1);
    EXPECT_EQ(repaired->scalar({"SELECT nazwa FROM konta WHERE id=?", {accounts + 1}}).toString(),
              texts.recoveredAccount.arg(accounts + 1));
    EXPECT_EQ(repaired->scalar({"SELECT skrocona FROM kontrahent WHERE id=?", {counterparties + 1}}).toString(),
              texts.recoveredCounterparty.arg(counterparties + 1));
    EXPECT_EQ(idCounter(*repaired, "konta"), accounts + 1);
    EXPECT_EQ(idCounter(*repaired, "kontrahent"), counterparties + 1);
    const QString log = test::RepairLogText(message.split(u'\n'));
    EXPECT_TRUE(log.contains(texts.recoveredAccount.arg(accounts + 1))) << log.toStdString();
    EXPECT_TRUE(log.contains(texts.recoveredCounterparty.arg(counterparties + 1))) << log.toStdString();
    EXPECT_TRUE(log.contains(texts.referencesNumbered)) << log.toStdString();
}

// The accounts' id counter damaged, while an entry names account 99 999,
// which the file never had: every account is read whole, so the highest of
// them is the highest id the file proves given. The counter, no witness,
// decides nothing: the placeholder takes the next id after that highest, the
// entry names it, and the repaired file's counter stands there.
struct CounterDamage {
    const char* name;
    const char* statement;  // on the id counters, through the engine
};

void PrintTo(const CounterDamage& damage, std::ostream* out) { *out << damage.name; }

class DamagedCounterTest : public RepairPlaceholdersTest, public ::testing::WithParamInterface<CounterDamage> {};

TEST_P(DamagedCounterTest, APlaceholderForAnIdNoRowHadTakesTheNextIdTheFileProves)
{
    constexpr qint64 Dangling = 99999;
    qint64 highest = 0, entry = 0;
    test::WithDataFile([&](Database& db) {
        highest = db.scalar("SELECT MAX(id) FROM konta").toLongLong();
        entry = db.scalar("SELECT MIN(id) FROM transakcje").toLongLong();
        ASSERT_TRUE(db.execute({"UPDATE transakcje SET konto=? WHERE id=?", {Dangling, entry}}));
    });
    const std::map<QString, test::RowsByRowid> original = test::DataFileRows();
    test::WithDataFile([&](Database& db) { ASSERT_TRUE(db.execute(QString::fromLatin1(GetParam().statement))); });
    const DevededuTexts& texts = DevededuTextsFor(2);
    const QString message = repair(texts);

    std::unique_ptr<Database> repaired = Database::open(DataFilePath(), QStringLiteral("qeh"));
    ASSERT_TRUE(repaired);
    EXPECT_EQ(repaired->scalar({"SELECT konto FROM transakcje WHERE id=?", {entry}}).toLongLong(), highest + 1)
        << message.toStdString();
    EXPECT_EQ(repaired->scalar({"SELECT nazwa FROM konta WHERE id=?", {highest + 1}}).toString(),
              texts.recoveredAccount.arg(highest + 1));
    EXPECT_FALSE(repaired->scalar({"SELECT 1 FROM konta WHERE id=?", {Dangling}}).isValid());
    EXPECT_EQ(idCounter(*repaired, "konta"), highest + 1);
    EXPECT_EQ(orphans(*repaired), 0);
    // Row by row, the household is the original's but for that entry's
    // account and the placeholder.
    for (const auto& [table, compared] : test::CompareRows(*repaired, original)) {
        EXPECT_TRUE(compared.missing.empty()) << table.toStdString();
        EXPECT_EQ(compared.differing,
                  table == QLatin1String("transakcje") ? std::set<qint64>{entry} : std::set<qint64>{})
            << table.toStdString();
        EXPECT_EQ(compared.added, table == QLatin1String("konta") ? std::set<qint64>{highest + 1} : std::set<qint64>{})
            << table.toStdString();
    }
    repaired.reset();
    const QString log = test::RepairLogText(message.split(u'\n'));
    EXPECT_TRUE(log.contains(texts.referencesNumbered)) << log.toStdString();
    EXPECT_TRUE(log.contains(texts.recoveredAccount.arg(highest + 1))) << log.toStdString();
    test::ExpectTakenByBothPrograms();
}

INSTANTIATE_TEST_SUITE_P(
    Counter, DamagedCounterTest,
    ::testing::Values(CounterDamage{"GarbledHigh", "UPDATE sqlite_sequence SET seq=1000000000000 WHERE name='konta'"},
                      CounterDamage{"Lowered", "UPDATE sqlite_sequence SET seq=5 WHERE name='konta'"},
                      CounterDamage{"RowDeleted", "DELETE FROM sqlite_sequence WHERE name='konta'"}),
    [](const ::testing::TestParamInfo<CounterDamage>& info) { return std::string(info.param.name); });

// The accounts are lost with their index and the id counters, and one bit
// of an entry's account is flipped (10 reads 74): the entries' intact index
// over the account still holds 10 for it. The entry is kept as read and
// named as doubtful with what the index holds, and account 74 is a named
// placeholder, so that the entry is in sight to be put right.
TEST_F(RepairPlaceholdersTest, AnAccountAnIntactIndexContradictsIsANamedPlaceholder)
{
    constexpr qint64 Account = 10, Flipped = Account ^ 0x40;
    const QByteArray marker("account-flip-marker");
    qint64 entry = 0;
    QString category;
    {
        std::unique_ptr<Database> db = Database::openExisting(DataFilePath());
        ASSERT_TRUE(db);
        ASSERT_FALSE(db->scalar({"SELECT 1 FROM konta WHERE id=?", {Flipped}}).isValid());
        entry = db->scalar({"SELECT MIN(id) FROM transakcje WHERE konto=?", {Account}}).toLongLong();
        ASSERT_GT(entry, 0);
        category = db->scalar({"SELECT kategoria FROM transakcje WHERE id=?", {entry}}).toString();
        ASSERT_TRUE(db->execute({"UPDATE transakcje SET opis=? WHERE id=?", {QString::fromLatin1(marker), entry}}));
    }
    // The record ends with the description, the category, the account (one byte) and the counterparty.
    bool flipped = false;
    for (const qint64 page : test::TreePages(DataFilePath(), QStringLiteral("transakcje"), QStringLiteral("leaf"))) {
        const QByteArray bytes = test::PageBytes(DataFilePath(), page);
        const qsizetype at = bytes.indexOf(marker + category.toUtf8());
        if (at < 0)
            continue;
        const qsizetype account = at + marker.size() + category.toUtf8().size();
        ASSERT_EQ(bytes.at(account), char(Account));
        test::OverwriteInPage(DataFilePath(), page, account, QByteArray(1, char(Flipped)));
        flipped = true;
        break;
    }
    ASSERT_TRUE(flipped);
    zeroPages({"konta", "konta_rodzaj", "sqlite_sequence"});
    const DevededuTexts& texts = DevededuTextsFor(2);
    const QString message = repair(texts);

    std::unique_ptr<Database> repaired = Database::open(DataFilePath(), QStringLiteral("qeh"));
    ASSERT_TRUE(repaired);
    EXPECT_TRUE(repaired->scalar({"SELECT 1 FROM konta WHERE id=?", {Account}}).isValid()) << message.toStdString();
    EXPECT_EQ(repaired->scalar({"SELECT nazwa FROM konta WHERE id=?", {Flipped}}).toString(),
              texts.recoveredAccount.arg(Flipped))
        << message.toStdString();
    EXPECT_EQ(orphans(*repaired), 0) << message.toStdString();
    EXPECT_EQ(repaired->scalar({"SELECT konto FROM transakcje WHERE id=?", {entry}}).toLongLong(), Flipped);
    const QStringList summary = message.split(u'\n');
    const qsizetype doubtful = summary.indexOf(texts.doubtfulRows);
    ASSERT_GT(doubtful, 0) << message.toStdString();
    EXPECT_TRUE(summary.value(doubtful + 1).startsWith(QStringLiteral("  %1: ").arg(texts.entriesTable)));
    // The log names the row.
    const auto logLine = std::find_if(summary.begin(), summary.end(),
                                      [&](const QString& line) { return line.startsWith(texts.rowsListedIn); });
    ASSERT_NE(logLine, summary.end()) << message.toStdString();
    const QString log = QString::fromUtf8(test::FileBytes(logLine->mid(texts.rowsListedIn.size())));
    EXPECT_TRUE(log.contains(texts.shownNumber.arg(entry))) << log.toStdString();
}

// One bit of a category's code is flipped on its page, so that the row,
// kept as read, holds the code of another category the file still has
// ("abc" reads "abb", an earlier row's), while the categories' index still gives the code its
// old id. One category of a kind holds a code: the row is given back the
// code the index holds, no placeholder is made, and the row is named.
TEST_F(RepairPlaceholdersTest, ACodeGarbledIntoAnotherKeptCodeIsGivenBackByTheIndex)
{
    // id, code, parent column, name, description, kind, limit, saving.
    const Rows& original = original_rows_->at(QStringLiteral("kategorie"));
    // A later row's code turned into an earlier row's.
    std::map<CategoryCode, qint64> ids;
    for (const auto& [id, row] : original)
        ids[{row.value(5).toInt(), row.value(1)}] = id;
    std::optional<std::pair<qint64, QStringList>> garbled;
    for (const auto& [id, row] : original) {
        QString other = row.value(1);
        other.back() = QChar(other.back().unicode() ^ 0x01);
        const CategoryCode code{row.value(5).toInt(), row.value(1)};
        const auto earlier = ids.find({code.first, other});
        if (!garbled && named_->categories.count(code) && earlier != ids.end() && earlier->second < id)
            garbled = {id, row};
    }
    ASSERT_TRUE(garbled);
    const auto& [id, row] = *garbled;
    const CategoryCode code{row.value(5).toInt(), row.value(1)};
    // The record holds the code, the parent column and the name one after another.
    const QByteArray record = (row.value(1) + row.value(2) + row.value(3)).toUtf8();
    bool flipped = false;
    for (const qint64 page : test::TreePages(DataFilePath(), QStringLiteral("kategorie"), QStringLiteral("leaf"))) {
        const qsizetype at = test::PageBytes(DataFilePath(), page).indexOf(record);
        if (at < 0)
            continue;
        test::FlipBitsInPage(DataFilePath(), page, at + row.value(1).toUtf8().size() - 1, 0x01);
        flipped = true;
        break;
    }
    ASSERT_TRUE(flipped);
    const DevededuTexts& texts = DevededuTextsFor(2);
    const QString message = repair(texts);

    std::unique_ptr<Database> repaired = Database::open(DataFilePath(), QStringLiteral("qeh"));
    ASSERT_TRUE(repaired) << message.toStdString();
    EXPECT_EQ(orphans(*repaired), 0) << message.toStdString();
    EXPECT_EQ(repaired
                  ->scalar("SELECT COUNT(*) FROM (SELECT 1 FROM kategorie GROUP BY rodzaj, identyfikator "
                           "HAVING COUNT(*) > 1)")
                  .toLongLong(),
              0);
    EXPECT_EQ(rowsOf(*repaired, QStringLiteral("kategorie")), original);
    const Reachable after = reachable(*repaired, accounts_, categories_, counterparties_);
    EXPECT_EQ(after.entriesByCategory.at(code), before_->entriesByCategory.at(code));
    EXPECT_FALSE(message.contains(texts.placeholdersMade)) << message.toStdString();
    QString read = code.second;
    read.back() = QChar(read.back().unicode() ^ 0x01);
    const QString log = test::RepairLogText(message.split(u'\n'));
    EXPECT_TRUE(log.contains(texts.codeGivenBack.arg(read, code.second))) << log.toStdString();
}

// A reference garbled into one that names no row: a value byte of an
// account or counterparty id (one byte) with its high bit set reads as an id
// below 0, an id set to 0 as a transfer's account, a category code's bytes
// typed as a blob. Where the index over the reference is whole, it holds
// the value as written; where its leaves that hold the row are zeroed, the
// kept totals of the row's month lack exactly that row under the value. The
// row is given back the value, equal to the original. A template has no
// witness: an id no row can have is given a new one, under which a
// placeholder stands. Either way the row is named.
struct GarbledReference {
    const char* name;
    const char* table;
    int column;  // in the record, from 0
    enum class Change { HighBit, Zero, Blob } change;
    const char* zeroedIndex;                // whose leaves that hold the row are zeroed; null for none
    const QString DevededuTexts::*heading;  // the log's heading the row is named under
    bool asOriginal;                        // the row comes back as the original held it
};

void PrintTo(const GarbledReference& garbled, std::ostream* out) { *out << garbled.name; }

class GarbledReferenceTest : public RepairPlaceholdersTest, public ::testing::WithParamInterface<GarbledReference> {};

TEST_P(GarbledReferenceTest, IsGivenBackWhatAWitnessHoldsAndNamed)
{
    const GarbledReference& garbled = GetParam();
    const QString table = QLatin1String(garbled.table);
    test::RowsByRowid original;
    {
        std::unique_ptr<Database> db = Database::openExisting(DataFilePath());
        ASSERT_TRUE(db);
        original = test::RowsOf(*db, table);
    }
    // The first row whose value is stored as the change needs: an id in one
    // byte, a code as text.
    qint64 rowid = 0;
    for (const qint64 page : test::TreePages(DataFilePath(), table, QStringLiteral("leaf"))) {
        for (int cell = 0; cell < test::CellCount(DataFilePath(), page) && !rowid; ++cell) {
            const test::StoredValue value = test::ValueInCell(DataFilePath(), page, cell, garbled.column);
            const bool text = value.type >= 13 && value.type % 2 == 1 && value.length > 0;
            if (garbled.change == GarbledReference::Change::Blob ? !text : value.type != 1)
                continue;
            rowid = test::CellRowid(DataFilePath(), page, cell);
            switch (garbled.change) {
            case GarbledReference::Change::HighBit:
                test::FlipBitsInPage(DataFilePath(), page, value.at, char(0x80));
                break;
            case GarbledReference::Change::Zero:
                test::OverwriteInPage(DataFilePath(), page, value.at, QByteArray(1, '\0'));
                break;
            case GarbledReference::Change::Blob:
                test::OverwriteInPage(DataFilePath(), page, value.typeAt, QByteArray(1, char(value.type - 1)));
                break;
            }
        }
        if (rowid)
            break;
    }
    ASSERT_GT(rowid, 0);
    if (garbled.zeroedIndex) {
        const QString index = QLatin1String(garbled.zeroedIndex);
        for (const qint64 page : test::TreePages(DataFilePath(), index, QStringLiteral("leaf"))) {
            for (int cell = 0; cell < test::CellCount(DataFilePath(), page); ++cell) {
                if (test::CellValues(DataFilePath(), page, cell).value(-1).toLongLong() == rowid) {
                    test::ZeroPage(DataFilePath(), page);
                    break;
                }
            }
        }
    }
    const DevededuTexts& texts = DevededuTextsFor(2);
    const QString message = repair(texts);

    std::unique_ptr<Database> repaired = Database::open(DataFilePath(), QStringLiteral("qeh"));
    ASSERT_TRUE(repaired) << message.toStdString();
    const test::RowsByRowid rows = test::RowsOf(*repaired, table);
    EXPECT_EQ(rows.size(), original.size());
    ASSERT_TRUE(rows.count(rowid));
    EXPECT_EQ(test::SameRow(rows.at(rowid), original.at(rowid)), garbled.asOriginal) << message.toStdString();
    EXPECT_EQ(orphans(*repaired), 0) << message.toStdString();
    EXPECT_EQ(message.contains(texts.placeholdersMade), !garbled.asOriginal) << message.toStdString();
    // Named once, with the value it was read with.
    EXPECT_FALSE(message.contains(texts.contradictedRows)) << message.toStdString();
    const QStringList log = test::RepairLogText(message.split(u'\n')).split(u'\n');
    const qsizetype heading = log.indexOf(texts.*garbled.heading);
    ASSERT_GE(heading, 0) << message.toStdString();
    EXPECT_TRUE(log.value(heading + 2).endsWith(texts.shownNumber.arg(rowid))) << log.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Garbled, GarbledReferenceTest,
    ::testing::Values(
        GarbledReference{"EntrysCounterpartyBelowZero", "transakcje", 8, GarbledReference::Change::HighBit, nullptr,
                         &DevededuTexts::referencesGivenBack, true},
        GarbledReference{"TransfersAccountZero", "wewnetrzne", 4, GarbledReference::Change::Zero, nullptr,
                         &DevededuTexts::referencesGivenBack, true},
        GarbledReference{"EntrysAccountBelowZeroItsIndexLeafLost", "transakcje", 7, GarbledReference::Change::HighBit,
                         "transakcje_konto", &DevededuTexts::referencesGivenBack, true},
        GarbledReference{"EntrysCategoryCodeABlobItsIndexLeafLost", "transakcje", 6, GarbledReference::Change::Blob,
                         "transakcje_kategoria", &DevededuTexts::referencesGivenBack, true},
        GarbledReference{"TemplatesAccountBelowZero", "szablony", 3, GarbledReference::Change::HighBit, nullptr,
                         &DevededuTexts::referencesNumbered, false}),
    [](const ::testing::TestParamInfo<GarbledReference>& info) { return std::string(info.param.name); });

// A template's counterparty garbled on its page into an id above the
// counterparties' counter, every page else whole: templates have no index
// and no kept totals, so nothing gives the value back. The placeholder
// takes the counter's next id, the template names it and is named with the
// value it was read with, and the counter stands at that id.
TEST_F(RepairPlaceholdersTest, AReferenceAboveTheCounterTakesTheCountersNextId)
{
    constexpr int Counterparty = 5;  // in a template's record, from 0
    constexpr qint64 Garbled = 125;
    qint64 counter = 0;
    test::WithDataFile([&](Database& db) { counter = idCounter(db, "kontrahent"); });
    ASSERT_LT(counter, Garbled);
    const QString table = QStringLiteral("szablony");
    qint64 rowid = 0;
    const qint64 leaf = test::TreePages(DataFilePath(), table, QStringLiteral("leaf")).front();
    for (int cell = 0; cell < test::CellCount(DataFilePath(), leaf) && !rowid; ++cell) {
        const test::StoredValue value = test::ValueInCell(DataFilePath(), leaf, cell, Counterparty);
        if (value.type != 1)
            continue;
        rowid = test::CellRowid(DataFilePath(), leaf, cell);
        test::OverwriteInPage(DataFilePath(), leaf, value.at, QByteArray(1, char(Garbled)));
    }
    ASSERT_GT(rowid, 0);
    const DevededuTexts& texts = DevededuTextsFor(2);
    const QString message = repair(texts);

    std::unique_ptr<Database> repaired = Database::open(DataFilePath(), QStringLiteral("qeh"));
    ASSERT_TRUE(repaired) << message.toStdString();
    EXPECT_EQ(orphans(*repaired), 0) << message.toStdString();
    EXPECT_EQ(repaired->scalar({"SELECT kontrahent FROM szablony WHERE id=?", {rowid}}).toLongLong(), counter + 1)
        << message.toStdString();
    EXPECT_EQ(repaired->scalar({"SELECT skrocona FROM kontrahent WHERE id=?", {counter + 1}}).toString(),
              texts.recoveredCounterparty.arg(counter + 1));
    EXPECT_FALSE(repaired->scalar({"SELECT 1 FROM kontrahent WHERE id=?", {Garbled}}).isValid());
    EXPECT_EQ(idCounter(*repaired, "kontrahent"), counter + 1);
    EXPECT_EQ(rowsOf(*repaired, QStringLiteral("kontrahent")).size(),
              original_rows_->at(QStringLiteral("kontrahent")).size() + 1);
    const QStringList log = test::RepairLogText(message.split(u'\n')).split(u'\n');
    const qsizetype heading = log.indexOf(texts.referencesNumbered);
    ASSERT_GE(heading, 0) << message.toStdString();
    EXPECT_TRUE(log.value(heading + 2).endsWith(texts.shownNumber.arg(rowid))) << log.join(u'\n').toStdString();
    EXPECT_TRUE(
        log.mid(heading).join(u'\n').contains(texts.referenceReadAs.arg(texts.counterpartyNumbered.arg(Garbled))))
        << log.join(u'\n').toStdString();
}

}  // namespace
}  // namespace brivna
