// A value of an entry changed on its page into another valid one (a bit
// flipped: a date's year, an account, a category code, a counterparty, an
// amount past its cents, a description), while every index that carries it
// and the kept totals it counts in still hold the original. Where two
// witnesses at least hold the original (the indexes carrying it, or one of
// them and the kept totals), the repair gives the value back and names the
// row in its log with the value read and the one given back; a description,
// which one index alone carries, is kept as read and named for checking.
// Each case damages a copy of a small generated household, repairs it with
// Devededu's command and holds the result against the original row by row;
// Archive and Brivna's start take the repaired file.
#include "archive/DataFileCommands.h"
#include "archive/DevededuTexts.h"
#include "archive/RepairReport.h"
#include "core/data/Database.h"
#include "core/data/Formats.h"
#include "tests/archive/RepairedFile.h"
#include "tests/support/DamagedFile.h"
#include "tests/support/RepairHousehold.h"
#include "tests/support/RepairLog.h"
#include "tests/support/TestDataFile.h"

#include <QLocale>
#include <QtEndian>

#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <optional>

namespace brivna {
namespace {

using Rows = test::RowsByRowid;

const QString Entries = QStringLiteral("transakcje");
// The entry's columns from 0, as its record stores them.
constexpr int Date = 1, Expense = 4, Description = 5, Category = 6, Account = 7, Counterparty = 8;
// The entry the damage reaches, made an expense of 10.47 on a day of March.
constexpr qint64 Entry = 12;
const QString EntryDate = QStringLiteral("2024-03-15");
constexpr double EntryExpense = 10.47;
const QString EntryDescription = QStringLiteral("Rent for March");

// The household's ids and codes the cases change the entry's into: another
// account, counterparty and category code of its kind, each stored in as
// many bytes as the entry's own.
struct OtherValues {
    qint64 account = 0;
    qint64 counterparty = 0;
    QString category;
};

struct FlippedValue {
    const char* name;
    int column;
    // The value written over the entry's own on its leaf.
    std::function<QVariant(const OtherValues&)> other;
    bool givenBack;
    // What a reference names: the table referred to, empty for a value of its own.
    const char* referred;
};

void PrintTo(const FlippedValue& value, std::ostream* out) { *out << value.name; }

// The household: a year of a few entries and transfers; the entry's own
// account and counterparty above 1 (0 and 1 take no bytes in a record).
class RepairFlippedValueTest : public ::testing::TestWithParam<FlippedValue> {
protected:
    static void SetUpTestSuite()
    {
        household_ = new test::OriginalHousehold(test::AYearOfAFewRows());
        ASSERT_EQ(household_->error(), QString());
        std::unique_ptr<Database> db = Database::openExisting(household_->path());
        ASSERT_TRUE(db);
        // Two ids of the table stored in one byte each: the entry's own, and another.
        const auto twoIds = [&](const char* table) {
            Recordset ids =
                db->query(QStringLiteral("SELECT a.id, b.id FROM %1 a, %1 b WHERE a.id BETWEEN 2 AND 127 "
                                         "AND b.id BETWEEN 2 AND 127 AND b.id <> a.id ORDER BY a.id, b.id LIMIT 1")
                              .arg(QLatin1String(table)));
            EXPECT_FALSE(ids.isEof()) << table;
            return std::pair{ids.value(0).toLongLong(), ids.value(1).toLongLong()};
        };
        const auto [account, otherAccount] = twoIds("konta");
        const auto [counterparty, otherCounterparty] = twoIds("kontrahent");
        ASSERT_GT(otherAccount * otherCounterparty, 0);
        others_.account = otherAccount;
        others_.counterparty = otherCounterparty;
        Recordset rs = db->query(
            "SELECT a.identyfikator, b.identyfikator FROM kategorie a, kategorie b WHERE a.rodzaj = 2 "
            "AND b.rodzaj = 2 AND length(a.identyfikator) = length(b.identyfikator) "
            "AND a.identyfikator <> b.identyfikator ORDER BY a.id, b.id LIMIT 1");
        ASSERT_FALSE(rs.isEof());
        const QString category = rs.value(0).toString();
        others_.category = rs.value(1).toString();
        ASSERT_TRUE(
            db->execute({"UPDATE transakcje SET data = ?, rodzaj = 2, przychod = 0, wydatek = ?, opis = ?, "
                         "kategoria = ?, konto = ?, kontrahent = ? WHERE id = ?",
                         {EntryDate, EntryExpense, EntryDescription, category, account, counterparty, Entry}}));
        ASSERT_EQ(db->changes(), 1);
        original_ = new std::map<QString, Rows>(test::HouseholdRows(*db));
    }
    static void TearDownTestSuite()
    {
        delete original_;
        delete household_;
    }
    void SetUp() override
    {
        program_.emplace(household_->path());
        ASSERT_TRUE(program_->isValid());
    }

    static inline test::OriginalHousehold* household_ = nullptr;
    static inline std::map<QString, Rows>* original_ = nullptr;
    static inline OtherValues others_;
    std::optional<test::ProgramFolderWithCopy> program_;
};

// Writes `value` over the entry's stored value of `column`, in as many bytes.
void overwriteStored(int column, const QVariant& value)
{
    const auto stored = test::StoredValueOf(Entries, Entry, column);
    ASSERT_TRUE(stored);
    const test::StoredValue& at = stored->second;
    QByteArray bytes;
    if (value.typeId() == QMetaType::QString) {
        bytes = value.toString().toUtf8();
    } else if (value.typeId() == QMetaType::Double) {
        ASSERT_EQ(at.type, 7);
        bytes.resize(8);
        qToBigEndian(std::bit_cast<quint64>(value.toDouble()), bytes.data());
    } else {
        ASSERT_EQ(at.type, 1);
        bytes = QByteArray(1, char(value.toLongLong()));
    }
    ASSERT_EQ(bytes.size(), at.length);
    test::OverwriteInPage(DataFilePath(), stored->first, at.at, bytes);
}

// The value's words in the log, as the repaired file names it.
QString inWords(const FlippedValue& value, const QVariant& stored, const QVariantList& row, const KnownNames& names)
{
    const DevededuTexts& texts = DevededuTextsFor(2);
    if (value.column == Date)
        return texts.dateNamed.arg(stored.toString());
    if (value.column == Category)
        return NamedWords(QLatin1String(value.referred), {row.value(2), stored}, names, texts);
    return NamedWords(QLatin1String(value.referred), {stored}, names, texts);
}

TEST_P(RepairFlippedValueTest, TheValueEveryWitnessHoldsIsGivenBackAndTheRowNamedWithBoth)
{
    const FlippedValue& value = GetParam();
    const QVariant read = value.other(others_);
    ASSERT_NO_FATAL_FAILURE(overwriteStored(value.column, read));

    const QString message = test::RepairDataFile();
    const QString log = test::RepairLogText(message.split(u'\n'));
    std::map<QString, Rows> wanted = *original_;
    QVariantList& row = wanted[Entries][Entry];
    const QVariant original = row[value.column];
    if (!value.givenBack)
        row[value.column] = read;
    std::unique_ptr<Database> repaired = Database::openExisting(DataFilePath());
    ASSERT_TRUE(repaired);
    for (const auto& [table, rows] : wanted) {
        const Rows saved = test::RowsOf(*repaired, table);
        EXPECT_EQ(saved.size(), rows.size()) << table.toStdString();
        for (const auto& [rowid, values] : rows) {
            const auto found = saved.find(rowid);
            EXPECT_TRUE(found != saved.end() && test::SameRow(found->second, values))
                << table.toStdString() << " row " << rowid << '\n'
                << log.toStdString();
        }
    }

    const DevededuTexts& texts = DevededuTextsFor(2);
    const auto named = test::RowsNamedInRepairLog(message.split(u'\n'), {Entries});
    const QString heading = !value.givenBack          ? texts.doubtfulRows
                            : value.column == Expense ? texts.amountsMended
                                                      : texts.valuesMended;
    ASSERT_TRUE(named.count(heading)) << log.toStdString();
    EXPECT_EQ(named.at(heading).at(Entries), std::set<qint64>{Entry}) << log.toStdString();
    if (value.givenBack) {
        QString note;
        if (value.column == Expense) {
            note = texts.amountByEveryWitness.arg(
                texts.expense, QLocale::system().toString(read.toDouble(), 'f', QLocale::FloatingPointShortest),
                FormatAmount(EntryExpense).trimmed());
        } else {
            // Each counts in the kept totals of another account, category,
            // counterparty or month as read: the totals tell the two apart.
            const KnownNames names = ReadKnownNames(repaired.get());
            note = texts.valueByIndexesAndTotals.arg(inWords(value, read, row, names),
                                                     inWords(value, original, row, names));
        }
        EXPECT_TRUE(log.contains(QStringLiteral("      ") + note + u'\n')) << note.toStdString() << '\n'
                                                                           << log.toStdString();
    }
    repaired.reset();
    test::ExpectTakenByBothPrograms();
}

INSTANTIATE_TEST_SUITE_P(
    OnItsPage, RepairFlippedValueTest,
    ::testing::Values(
        FlippedValue{"ADatesYear", Date, [](const OtherValues&) { return QVariant(QStringLiteral("2022-03-15")); },
                     true, ""},
        FlippedValue{"AnAccount", Account, [](const OtherValues& o) { return QVariant(o.account); }, true, "konta"},
        FlippedValue{"ACategoryCode", Category, [](const OtherValues& o) { return QVariant(o.category); }, true,
                     "kategorie"},
        FlippedValue{"ACounterparty", Counterparty, [](const OtherValues& o) { return QVariant(o.counterparty); }, true,
                     "kontrahent"},
        // 10.47 with a bit of its last digits flipped (10.470000000029104):
        // the same cents, which the kept totals count alike, but not the
        // amount every index holds.
        FlippedValue{"AnAmountPastItsCents", Expense,
                     [](const OtherValues&) {
    return QVariant(std::bit_cast<double>(std::bit_cast<quint64>(EntryExpense) ^ (quint64(1) << 14)));
                     },
                     true, ""},
        // One index alone carries it: which of the two was damaged cannot be told.
        FlippedValue{"ADescription", Description,
                     [](const OtherValues&) { return QVariant(QStringLiteral("Rent for Marci")); }, false, ""}),
    [](const ::testing::TestParamInfo<FlippedValue>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brivna
