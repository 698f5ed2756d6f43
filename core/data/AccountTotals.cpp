#include "core/data/AccountTotals.h"

#include "core/data/Formats.h"

#include <sqlite3.h>

#include <array>
#include <bit>
#include <cmath>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

namespace brivna {

// Amounts are stored rounded to the cent. The triggers hold this text, and the
// schema upgrade compares a file's triggers by their text: it stays as it is.
QString CentsOf(const QString& amount) { return QStringLiteral("CAST(round(%1*100) AS INTEGER)").arg(amount); }

double AmountFromCents(const Recordset& rs, int field) { return CentsToAmount(rs.value(field).toLongLong()); }

// The triggers hold this text too: it stays as it is.
QString AmountOutsideCounted(const QString& amount)
{
    return QStringLiteral("%1 NOT BETWEEN 0 AND %2").arg(amount, QString::number(LargestCountedAmount, 'f', 2));
}

namespace {

// One statement of a trigger: adds amounts to (or takes them from) one row
// of a totals table, making the row on its first entry. The keys pair each
// key column of the table with the value that picks the row; the sums pair
// each summed column with the value in whole cents that feeds it.
using ColumnValues = std::vector<std::pair<QString, QString>>;
QString addToRow(const QString& table, const ColumnValues& keys, const ColumnValues& sums, bool subtract)
{
    QStringList keyColumns, columns, values, updates;
    for (const auto& [column, value] : keys) {
        keyColumns << column;
        columns << column;
        values << value;
    }
    for (const auto& [column, amount] : sums) {
        columns << column;
        values << (subtract ? QStringLiteral("-") : QString()) + amount;
        updates << QStringLiteral("%1=%1+excluded.%1").arg(column);
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT (%4) DO UPDATE SET %5;")
        .arg(table, columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")),
             keyColumns.join(QStringLiteral(", ")), updates.join(QStringLiteral(", ")));
}

// The month of a date column, the key of the monthly totals ('YYYY-MM').
QString monthOf(const QString& date) { return QStringLiteral("substr(%1, 1, 7)").arg(date); }

// What one row of an entry table adds, for the row NEW or OLD: one entry and
// its amounts to its account over all dates, to its account in its month,
// to its kind and category in its month and to its counterparty in its month.
QString entrySums(const QString& row, bool subtract)
{
    const QString account = row + QStringLiteral(".konto");
    const ColumnValues sums{{QStringLiteral("ile"), QStringLiteral("1")},
                            {QStringLiteral("przychody"), CentsOf(row + QStringLiteral(".przychod"))},
                            {QStringLiteral("wydatki"), CentsOf(row + QStringLiteral(".wydatek"))}};
    const QString next = QStringLiteral("\n  ");
    return addToRow(QStringLiteral("sumykont"), {{QStringLiteral("konto"), account}}, sums, subtract) + next
           + addToRow(QStringLiteral("sumymiesiecznekont"),
                      {{QStringLiteral("konto"), account},
                       {QStringLiteral("miesiac"), monthOf(row + QStringLiteral(".data"))}},
                      sums, subtract)
           + next
           + addToRow(QStringLiteral("sumymiesiecznekategorii"),
                      {{QStringLiteral("rodzaj"), row + QStringLiteral(".rodzaj")},
                       {QStringLiteral("kategoria"), row + QStringLiteral(".kategoria")},
                       {QStringLiteral("miesiac"), monthOf(row + QStringLiteral(".data"))}},
                      sums, subtract)
           + next
           + addToRow(QStringLiteral("sumymiesiecznekontrahentow"),
                      {{QStringLiteral("kontrahent"), row + QStringLiteral(".kontrahent")},
                       {QStringLiteral("miesiac"), monthOf(row + QStringLiteral(".data"))}},
                      sums, subtract);
}

// A transfer adds to both its accounts, over all dates and in its month: in
// to the one it goes to, out to the one it comes from (the same rows when
// both are one account).
QString transferSums(const QString& row, bool subtract)
{
    const QString amount = CentsOf(row + QStringLiteral(".kwota"));
    QStringList statements;
    for (const auto& [side, column] : {std::pair{QStringLiteral(".nakonto"), QStringLiteral("przelewyna")},
                                       std::pair{QStringLiteral(".zkonta"), QStringLiteral("przelewyz")}}) {
        const QString account = row + side;
        statements << addToRow(QStringLiteral("sumykont"), {{QStringLiteral("konto"), account}}, {{column, amount}},
                               subtract)
                   << addToRow(QStringLiteral("sumymiesiecznekont"),
                               {{QStringLiteral("konto"), account},
                                {QStringLiteral("miesiac"), monthOf(row + QStringLiteral(".data"))}},
                               {{column, amount}}, subtract);
    }
    return statements.join(QStringLiteral("\n  "));
}

// Whether one of the amounts lies outside what the program counts (0.00 to
// LargestCountedAmount). The triggers refuse such a row, whoever writes it:
// each amount is then exact in whole cents.
QString amountsOutside(const QStringList& amounts)
{
    QStringList outside;
    for (const QString& amount : amounts)
        outside << AmountOutsideCounted(amount);
    return outside.join(QStringLiteral(" OR "));
}

// A table whose rows the totals count: the columns whose change counts (the
// date among them, as it picks the month), its amount columns, its account
// columns (keys of the totals' rows) and what one of its rows adds to the totals.
struct CountedTable {
    QString table;
    QString countedColumns;
    QStringList amountColumns;
    QStringList accountColumns;
    QString (*sums)(const QString& row, bool subtract);
};
const std::vector<CountedTable>& countedTables()
{
    static const std::vector<CountedTable> tables{
        {QStringLiteral("transakcje"),
         QStringLiteral("data, rodzaj, kategoria, konto, kontrahent, przychod, wydatek"),
         {QStringLiteral("przychod"), QStringLiteral("wydatek")},
         {QStringLiteral("konto")},
         entrySums},
        {QStringLiteral("wewnetrzne"),
         QStringLiteral("data, kwota, zkonta, nakonto"),
         {QStringLiteral("kwota")},
         {QStringLiteral("zkonta"), QStringLiteral("nakonto")},
         transferSums},
    };
    return tables;
}

// The statement that refuses a row NEW of the table whose amounts lie out of range.
QString newAmountsCheck(const CountedTable& counted)
{
    QStringList newAmounts;
    for (const QString& column : counted.amountColumns)
        newAmounts << QStringLiteral("NEW.") + column;
    return QStringLiteral("SELECT RAISE(ABORT, 'amount out of range') WHERE %1;").arg(amountsOutside(newAmounts));
}

SchemaObject trigger(const QString& name, const QString& event, const QString& table, const QString& body)
{
    return {QStringLiteral("trigger"), name,
            QStringLiteral("CREATE TRIGGER %1 AFTER %2 ON %3 BEGIN\n  %4\nEND").arg(name, event, table, body)};
}

// The three triggers of a table: an insert adds the new row, a delete takes
// the old one away, an update of the columns that count does both. An update
// of any other column (the description, the counterparty) does nothing. New
// amounts are checked first.
void addTriggers(std::vector<SchemaObject>& objects, const CountedTable& counted)
{
    const QString fresh = QStringLiteral("NEW"), old = QStringLiteral("OLD");
    const QString check = newAmountsCheck(counted) + QStringLiteral("\n  ");
    const QString triggers[][3] = {
        {QStringLiteral("insert"), QStringLiteral("INSERT"), check + counted.sums(fresh, false)},
        {QStringLiteral("delete"), QStringLiteral("DELETE"), counted.sums(old, true)},
        {QStringLiteral("update"), QStringLiteral("UPDATE OF ") + counted.countedColumns,
         check + counted.sums(old, true) + QStringLiteral("\n  ") + counted.sums(fresh, false)},
    };
    for (const auto& [suffix, event, body] : triggers)
        objects.push_back(
            trigger(QStringLiteral("sumykont_%1_%2").arg(counted.table, suffix), event, counted.table, body));
}

// The grouped figures of konta with their sums, of the accounts a condition
// keeps; the group's key comes first, the kind second.
SqlCondition totalsSql(const char* groupBy, const SqlCondition& where = {})
{
    return SqlCondition(QStringLiteral("SELECT %1, konta.rodzaj, SUM(%2), SUM(%3), IFNULL(SUM(sumykont.przychody), 0), "
                                       "IFNULL(SUM(sumykont.wydatki), 0), IFNULL(SUM(sumykont.przelewyna), 0), "
                                       "IFNULL(SUM(sumykont.przelewyz), 0), IFNULL(SUM(sumykont.ile), 0) "
                                       "FROM konta LEFT JOIN sumykont ON sumykont.konto = konta.id WHERE 1=1")
                            .arg(QLatin1String(groupBy), CentsOf(QStringLiteral("konta.bowinien")),
                                 CentsOf(QStringLiteral("konta.boma"))))
           + where + SqlCondition(QStringLiteral(" GROUP BY %1 ORDER BY %1").arg(QLatin1String(groupBy)));
}

TotalsInCents totalsAt(const Recordset& rs, int first)
{
    auto at = [&](int column) { return Cents(rs.value(first + column).toLongLong()); };
    return {at(0), at(1), at(2), at(3), at(4), at(5)};
}

// The count of done entries that follows the sums.
qint64 entriesAt(const Recordset& rs) { return rs.value(8).toLongLong(); }

// The sums one group of kept totals holds, in whole cents (the count of done
// entries aside). A group of a table that has no such column keeps 0 in it.
struct GroupSums {
    Cents incomes = 0;
    Cents expenses = 0;
    Cents transfersIn = 0;
    Cents transfersOut = 0;
    qint64 entries = 0;
    bool operator==(const GroupSums&) const = default;
};

// Appends a whole number to a sort key: its sign bit turned and its bytes
// from the highest, so that keys of numbers sort as the numbers do.
void appendInteger(std::string& key, char kind, quint64 bits)
{
    key += kind;
    for (int shift = 56; shift >= 0; shift -= 8)
        key += char(bits >> shift);
}

// Appends a text or bytes to a sort key after the byte of its kind: they end
// in two zero bytes, a zero byte within them written as a zero and a one.
void appendBytes(std::string& key, char kind, std::string_view bytes)
{
    key += kind;
    for (const char byte : bytes) {
        key += byte;
        if (byte == '\0')
            key += '\1';
    }
    key += std::string_view("\0\0", 2);
}

constexpr char TextKind = '\3';

// Appends the value of a column of the current row to a sort key: a byte
// for its kind, then the value. Two values have one key only where the
// engine takes them for one (a whole number held as a real as the integer),
// and keys sort as the engine sorts the values: nothing, numbers, text,
// bytes.
void appendKeyValue(std::string& key, const Recordset::Field& field)
{
    constexpr quint64 SignBit = quint64(1) << 63;
    switch (field.type()) {
    case SQLITE_NULL:
        key += '\0';
        return;
    case SQLITE_INTEGER:
        appendInteger(key, '\1', quint64(field.integer()) ^ SignBit);
        return;
    case SQLITE_FLOAT: {
        const double value = field.real();
        if (value == std::trunc(value) && std::abs(value) < 0x1p63) {
            appendInteger(key, '\1', quint64(qint64(value)) ^ SignBit);
        } else {
            // Numbers that are no whole numbers come after the whole ones.
            const quint64 bits = std::bit_cast<quint64>(value);
            appendInteger(key, '\2', (bits & SignBit) ? ~bits : bits ^ SignBit);
        }
        return;
    }
    default: {
        const QByteArrayView bytes = field.bytes();
        appendBytes(key, field.type() == SQLITE_TEXT ? TextKind : '\4',
                    std::string_view(bytes.data(), size_t(bytes.size())));
    }
    }
}

// Numbers the values of one kind of key (accounts, months...), so that a
// group's key is a few small numbers and a million rows are grouped without
// building a key of bytes for each. A whole number from 0 to 2^32 - 1 (an
// id, a kind) is its own number; any other value is numbered above those as
// first met, told from the others by its sort key. A text (a month, a
// category's code) met before is found by its bytes alone, and one like the
// text before it (the month of rows in date order) without a search.
class KeyNumbers {
public:
    quint64 numberOf(const Recordset::Field& field)
    {
        const int type = field.type();
        if (type == SQLITE_INTEGER) {
            const qint64 whole = field.integer();
            if (whole >= 0 && whole < qint64(Numbered))
                return quint64(whole);
        } else if (type == SQLITE_FLOAT) {
            const double real = field.real();
            if (real >= 0 && real < double(Numbered) && real == std::trunc(real))
                return quint64(real);
        } else if (type == SQLITE_TEXT) {
            return numberOfText(field.bytes());
        }
        return Numbered + numberByKey(field);
    }
    // A text by its bytes, as the engine holds it.
    quint64 numberOfText(QByteArrayView bytes)
    {
        const std::string_view text(bytes.data(), size_t(bytes.size()));
        if (lastText_ && text == lastText_->first)
            return Numbered + lastText_->second;
        auto known = texts_.find(text);
        if (known == texts_.end()) {
            std::string sortKey;
            appendBytes(sortKey, TextKind, text);
            known = texts_.emplace(std::string(text), values_.size()).first;
            values_.push_back({QString::fromUtf8(bytes), std::move(sortKey)});
        }
        lastText_ = &*known;
        return Numbered + known->second;
    }
    QVariant value(quint64 number) const
    {
        return number < Numbered ? QVariant(qint64(number)) : values_[number - Numbered].value;
    }
    void appendSortKey(std::string& key, quint64 number) const
    {
        if (number < Numbered)
            appendInteger(key, '\1', number ^ (quint64(1) << 63));
        else
            key += values_[number - Numbered].sortKey;
    }

private:
    static constexpr quint64 Numbered = quint64(1) << 32;
    // The number of the value of the current row above Numbered, by its
    // sort key, the value numbered anew where it is met first.
    size_t numberByKey(const Recordset::Field& field)
    {
        encoded_.clear();
        appendKeyValue(encoded_, field);
        const auto [found, made] = numbers_.try_emplace(encoded_, values_.size());
        if (made)
            values_.push_back({valueOf(field), encoded_});
        return found->second;
    }
    // The value of a field that is no text (texts are numbered by their bytes).
    static QVariant valueOf(const Recordset::Field& field)
    {
        switch (field.type()) {
        case SQLITE_INTEGER:
            return qint64(field.integer());
        case SQLITE_FLOAT:
            return field.real();
        case SQLITE_BLOB:
            return field.bytes().toByteArray();
        }
        return {};
    }
    struct Value {
        QVariant value;
        std::string sortKey;
    };
    // Looks a text up by a view of its bytes, without a copy of them.
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    using TextNumbers = std::unordered_map<std::string, size_t, TextHash, std::equal_to<>>;
    std::vector<Value> values_;
    std::unordered_map<std::string, size_t> numbers_;
    TextNumbers texts_;
    const TextNumbers::value_type* lastText_ = nullptr;  // the text numbered last
    std::string encoded_;
};

// The numbering of each kind of key the kept totals group by.
struct KeyKinds {
    KeyNumbers accounts, kinds, categories, counterparties, months;
};

// One table of kept totals: its key columns with the numbering of each, and
// its summed columns with the sum each holds.
struct KeptTotals {
    QString table;
    std::vector<std::pair<QString, KeyNumbers KeyKinds::*>> keys;
    std::vector<std::pair<QString, qint64 GroupSums::*>> sums;
};

// In the order a refill fills them and a recount gives them.
const std::vector<KeptTotals>& keptTotals()
{
    const std::pair<QString, KeyNumbers KeyKinds::*> account{QStringLiteral("konto"), &KeyKinds::accounts},
        kind{QStringLiteral("rodzaj"), &KeyKinds::kinds}, category{QStringLiteral("kategoria"), &KeyKinds::categories},
        counterparty{QStringLiteral("kontrahent"), &KeyKinds::counterparties},
        month{QStringLiteral("miesiac"), &KeyKinds::months};
    const std::pair<QString, qint64 GroupSums::*> incomes{QStringLiteral("przychody"), &GroupSums::incomes},
        expenses{QStringLiteral("wydatki"), &GroupSums::expenses},
        transfersIn{QStringLiteral("przelewyna"), &GroupSums::transfersIn},
        transfersOut{QStringLiteral("przelewyz"), &GroupSums::transfersOut},
        entries{QStringLiteral("ile"), &GroupSums::entries};
    static const std::vector<KeptTotals> tables{
        {QStringLiteral("sumymiesiecznekont"),
         {account, month},
         {incomes, expenses, transfersIn, transfersOut, entries}},
        {QStringLiteral("sumymiesiecznekategorii"), {kind, category, month}, {incomes, expenses, entries}},
        {QStringLiteral("sumymiesiecznekontrahentow"), {counterparty, month}, {incomes, expenses, entries}},
        {QStringLiteral("sumykont"), {account}, {incomes, expenses, transfersIn, transfersOut, entries}},
    };
    return tables;
}

// The columns of a table of kept totals, its keys first.
QStringList columnsOf(const KeptTotals& totals)
{
    QStringList columns;
    for (const auto& [column, numbers] : totals.keys)
        columns << column;
    for (const auto& [column, sum] : totals.sums)
        columns << column;
    return columns;
}

// A group's key: the numbers of its key values, in the order of its table's keys.
using GroupKey = std::array<quint64, 3>;
struct GroupKeyHash {
    size_t operator()(const GroupKey& key) const
    {
        return std::hash<quint64>()((key[0] * 0x9E3779B97F4A7C15ULL) ^ (key[1] * 0xC2B2AE3D27D4EB4FULL) ^ key[2]);
    }
};
using Groups = std::unordered_map<GroupKey, GroupSums, GroupKeyHash>;

// The groups of each table of kept totals, in the order of keptTotals(),
// with the numbering of their keys.
struct Recount {
    KeyKinds keys;
    std::vector<Groups> tables;
};

// The month a date falls in as monthOf reads a date that is a text: its
// first seven characters as the engine counts them (a byte, with the
// continuation bytes that follow a leading one), up to a zero byte.
QByteArrayView monthOfText(QByteArrayView date)
{
    qsizetype end = 0;
    for (int characters = 0; characters < 7 && end < date.size() && date[end] != '\0'; ++characters) {
        if (uchar(date[end++]) >= 0xc0) {
            while (end < date.size() && (uchar(date[end]) & 0xc0) == 0x80)
                ++end;
        }
    }
    return date.first(end);
}

// An amount the program counts as read, and in whole cents as CentsOf
// counts it: the engine's round() adds a half and cuts the fraction off up
// to 2^52, and leaves a larger number as it is.
struct CountedAmount {
    double amount = 0;
    Cents cents = 0;
};
// None for a value that is no amount the program counts.
std::optional<CountedAmount> countedAmount(const Recordset::Field& field)
{
    const int type = field.type();
    if (type == SQLITE_INTEGER) {
        const qint64 amount = field.integer();
        return IsCountedAmount(double(amount)) ? std::optional(CountedAmount{double(amount), amount * 100})
                                               : std::nullopt;
    }
    const double amount = type == SQLITE_FLOAT ? field.real() : -1;
    if (!IsCountedAmount(amount))
        return std::nullopt;
    const double cents = amount * 100;
    return CountedAmount{amount, Cents(cents <= 0x1p52 ? cents + 0.5 : cents)};
}

// The rows of a table the kept totals count, read once: its rowid, the
// columns `keys`, its date, then its `Amounts` amount columns. Each row's
// month and amounts count as the triggers count them (monthOf, CentsOf):
// they are worked out here for a date that is a text and amounts the
// program counts, all a sound file holds, and by the engine from the row
// for any other value.
template <size_t Amounts>
class CountedRows {
public:
    CountedRows(Database& db, const QString& table, const QString& keys, const std::array<QString, Amounts>& amounts) :
        db_(db)
    {
        QStringList cents;
        for (const QString& amount : amounts)
            cents << CentsOf(amount);
        rows = db.query(QStringLiteral("SELECT rowid, %1, data, %2 FROM %3")
                            .arg(keys, QStringList(amounts.begin(), amounts.end()).join(QStringLiteral(", ")), table));
        byEngine_ = QStringLiteral("SELECT %1, %2 FROM %3 WHERE rowid = ?")
                        .arg(monthOf(QStringLiteral("data")), cents.join(QStringLiteral(", ")), table);
        date_ = rows.fieldCount() - int(Amounts) - 1;
    }
    Recordset rows;
    quint64 month = 0;
    std::array<Cents, Amounts> cents{};
    // Whether every amount read so far is one the program counts, and their sum.
    bool countedAmountsOnly = true;
    double amountsTogether = 0;
    // Numbers the current row's month in `months` and counts its amounts;
    // false where the engine could not read them.
    bool readCounted(KeyNumbers& months)
    {
        bool counted = true;
        for (size_t i = 0; i < Amounts; ++i) {
            const std::optional<CountedAmount> amount = countedAmount(rows.field(date_ + 1 + int(i)));
            counted = counted && amount;
            if (amount) {
                cents[i] = amount->cents;
                amountsTogether += amount->amount;
            }
        }
        countedAmountsOnly = countedAmountsOnly && counted;
        const Recordset::Field date = rows.field(date_);
        if (counted && date.type() == SQLITE_TEXT) {
            month = months.numberOfText(monthOfText(date.bytes()));
            return true;
        }
        Recordset row = db_.query({byEngine_, {rows.integer(0)}});
        month = months.numberOf(row.field(0));
        for (size_t i = 0; i < Amounts; ++i)
            cents[i] = row.integer(1 + int(i));
        return row.ok();
    }

private:
    Database& db_;
    QString byEngine_;
    int date_ = 0;
};

// Counts every kept total afresh: one pass over the done entries and one
// over the done transfers give each group, so that a million entries are
// read once and never sorted. Amounts count as the triggers count them
// (CentsOf). No groups where a table cannot be read or a sum would leave
// 64 bits; `amounts` tells what the pass found of the amounts.
std::optional<Recount> recountKeptTotals(Database& db, KeptTotalsRecount* amounts = nullptr)
{
    Recount recount{{}, std::vector<Groups>(keptTotals().size())};
    KeyKinds& keys = recount.keys;
    Groups &accountMonths = recount.tables[0], &categoryMonths = recount.tables[1],
           &counterpartyMonths = recount.tables[2], &accounts = recount.tables[3];
    bool fits = true;
    const auto add = [&fits](qint64& sum, qint64 value) { fits = !__builtin_add_overflow(sum, value, &sum) && fits; };

    CountedRows<2> entries(db, QStringLiteral("transakcje"), QStringLiteral("konto, rodzaj, kategoria, kontrahent"),
                           {QStringLiteral("przychod"), QStringLiteral("wydatek")});
    bool read = true;
    for (Recordset& rs = entries.rows; read && !rs.isEof(); rs.moveNext()) {
        read = entries.readCounted(keys.months);
        const quint64 account = keys.accounts.numberOf(rs.field(1)), month = entries.month;
        for (GroupSums* sums :
             {&accountMonths[{account, month}],
              &categoryMonths[{keys.kinds.numberOf(rs.field(2)), keys.categories.numberOf(rs.field(3)), month}],
              &counterpartyMonths[{keys.counterparties.numberOf(rs.field(4)), month}]}) {
            add(sums->incomes, entries.cents[0]);
            add(sums->expenses, entries.cents[1]);
            add(sums->entries, 1);
        }
    }
    // A transfer counts in on the account it goes to and out on the one it
    // comes from, the same groups where both are one account.
    CountedRows<1> transfers(db, QStringLiteral("wewnetrzne"), QStringLiteral("zkonta, nakonto"),
                             {QStringLiteral("kwota")});
    for (Recordset& rs = transfers.rows; read && !rs.isEof(); rs.moveNext()) {
        read = transfers.readCounted(keys.months);
        for (const auto& [field, sum] :
             {std::pair{2, &GroupSums::transfersIn}, std::pair{1, &GroupSums::transfersOut}}) {
            add(accountMonths[{keys.accounts.numberOf(rs.field(field)), transfers.month}].*sum, transfers.cents[0]);
        }
    }
    // An account's totals over all dates are the sums of its months.
    for (const auto& [key, sums] : accountMonths) {
        GroupSums& all = accounts[{key[0]}];
        for (const auto sum : {&GroupSums::incomes, &GroupSums::expenses, &GroupSums::transfersIn,
                               &GroupSums::transfersOut, &GroupSums::entries})
            add(all.*sum, sums.*sum);
    }
    const bool whole = read && entries.rows.ok() && transfers.rows.ok();
    if (amounts) {
        amounts->countedAmountsOnly = whole && entries.countedAmountsOnly && transfers.countedAmountsOnly;
        amounts->amountsTogether = entries.amountsTogether + transfers.amountsTogether;
    }
    if (!whole || !fits)
        return std::nullopt;
    return recount;
}

// The values of a group's key, in the order of its table's keys.
QVariantList keyValues(const KeptTotals& totals, KeyKinds& keys, const GroupKey& key)
{
    QVariantList values;
    for (size_t i = 0; i < totals.keys.size(); ++i)
        values << (keys.*(totals.keys[i].second)).value(key[i]);
    return values;
}

bool refill(Database& db, const KeptTotals& totals, KeyKinds& keys, const Groups& groups)
{
    const QStringList columns = columnsOf(totals);
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(totals.table, columns.join(QStringLiteral(", ")),
                                    QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    if (!db.execute(QStringLiteral("DELETE FROM %1").arg(totals.table)))
        return false;
    for (const auto& [key, sums] : groups) {
        QVariantList values = keyValues(totals, keys, key);
        for (const auto& [column, sum] : totals.sums)
            values << sums.*sum;
        if (!db.execute({insert, values}))
            return false;
    }
    return true;
}

// The sums of the current row of a kept totals table, read from `first` on;
// none where one is no whole number, which no recount gives.
std::optional<GroupSums> keptSums(const Recordset& rs, const KeptTotals& totals, int first)
{
    GroupSums sums;
    int field = first;
    for (const auto& [column, sum] : totals.sums) {
        const Recordset::Field read = rs.field(field);
        const double value = read.real();
        if (read.type() == SQLITE_INTEGER)
            sums.*sum = read.integer();
        else if (read.type() == SQLITE_FLOAT && value == std::trunc(value) && std::abs(value) < 0x1p63)
            sums.*sum = qint64(value);
        else
            return std::nullopt;
        ++field;
    }
    return sums;
}

}  // namespace

const std::vector<SchemaObject>& AccountTotalsSchema()
{
    static const std::vector<SchemaObject> objects = [] {
        std::vector<SchemaObject> list{
            {QStringLiteral("table"), QStringLiteral("sumykont"),
             QStringLiteral("CREATE TABLE sumykont (\n"
                            "  konto INTEGER PRIMARY KEY,\n"
                            "  przychody INTEGER NOT NULL DEFAULT 0,\n"
                            "  wydatki INTEGER NOT NULL DEFAULT 0,\n"
                            "  przelewyna INTEGER NOT NULL DEFAULT 0,\n"
                            "  przelewyz INTEGER NOT NULL DEFAULT 0,\n"
                            "  ile INTEGER NOT NULL DEFAULT 0\n"
                            ")")},
            {QStringLiteral("table"), QStringLiteral("sumymiesiecznekont"),
             QStringLiteral("CREATE TABLE sumymiesiecznekont (\n"
                            "  konto INTEGER NOT NULL,\n"
                            "  miesiac TEXT NOT NULL,\n"
                            "  przychody INTEGER NOT NULL DEFAULT 0,\n"
                            "  wydatki INTEGER NOT NULL DEFAULT 0,\n"
                            "  przelewyna INTEGER NOT NULL DEFAULT 0,\n"
                            "  przelewyz INTEGER NOT NULL DEFAULT 0,\n"
                            "  ile INTEGER NOT NULL DEFAULT 0,\n"
                            "  PRIMARY KEY (konto, miesiac)\n"
                            ") WITHOUT ROWID")},
            {QStringLiteral("table"), QStringLiteral("sumymiesiecznekategorii"),
             QStringLiteral("CREATE TABLE sumymiesiecznekategorii (\n"
                            "  rodzaj INTEGER NOT NULL,\n"
                            "  kategoria TEXT NOT NULL,\n"
                            "  miesiac TEXT NOT NULL,\n"
                            "  przychody INTEGER NOT NULL DEFAULT 0,\n"
                            "  wydatki INTEGER NOT NULL DEFAULT 0,\n"
                            "  ile INTEGER NOT NULL DEFAULT 0,\n"
                            "  PRIMARY KEY (rodzaj, kategoria, miesiac)\n"
                            ") WITHOUT ROWID")},
            {QStringLiteral("table"), QStringLiteral("sumymiesiecznekontrahentow"),
             QStringLiteral("CREATE TABLE sumymiesiecznekontrahentow (\n"
                            "  kontrahent INTEGER NOT NULL,\n"
                            "  miesiac TEXT NOT NULL,\n"
                            "  przychody INTEGER NOT NULL DEFAULT 0,\n"
                            "  wydatki INTEGER NOT NULL DEFAULT 0,\n"
                            "  ile INTEGER NOT NULL DEFAULT 0,\n"
                            "  PRIMARY KEY (kontrahent, miesiac)\n"
                            ") WITHOUT ROWID")},
        };
        for (const CountedTable& counted : countedTables())
            addTriggers(list, counted);
        return list;
    }();
    return objects;
}

QString TotalsRulesBroken(const QString& table)
{
    for (const CountedTable& counted : countedTables()) {
        if (counted.table != table)
            continue;
        // The totals of an account are the row of its id: an account that
        // is no whole number has none, and its upsert would fail.
        QStringList broken{amountsOutside(counted.amountColumns)};
        for (const QString& column : counted.accountColumns)
            broken << QStringLiteral("typeof(%1) <> 'integer'").arg(column);
        return broken.join(QStringLiteral(" OR "));
    }
    return {};
}

bool RefillAccountTotals(Database& db)
{
    std::optional<Recount> recount = recountKeptTotals(db);
    if (!recount)
        return false;
    for (size_t table = 0; table < keptTotals().size(); ++table) {
        if (!refill(db, keptTotals()[table], recount->keys, recount->tables[table]))
            return false;
    }
    return true;
}

std::optional<std::vector<KeptTotalsGroup>> KeptTotalsDifferingFromRecount(Database& db)
{
    return RecountAgainstKeptTotals(db).differing;
}

KeptTotalsRecount RecountAgainstKeptTotals(Database& db)
{
    KeptTotalsRecount found;
    std::optional<Recount> recount = recountKeptTotals(db, &found);
    if (!recount)
        return found;
    std::vector<KeptTotalsGroup> differing;
    for (size_t table = 0; table < keptTotals().size(); ++table) {
        const KeptTotals& totals = keptTotals()[table];
        Groups& recounted = recount->tables[table];
        // A group differs where its kept sums and its recount differ, or it
        // is on one side only. Rows that came down to nothing stay in the
        // kept tables and never come out of a recount: on both sides only
        // groups with a figure count.
        std::vector<GroupKey> differs;
        Recordset kept = db.query(
            QStringLiteral("SELECT %1 FROM %2").arg(columnsOf(totals).join(QStringLiteral(", ")), totals.table));
        const int keyCount = int(totals.keys.size());
        for (; !kept.isEof(); kept.moveNext()) {
            GroupKey key{};
            for (int i = 0; i < keyCount; ++i)
                key[size_t(i)] = (recount->keys.*(totals.keys[size_t(i)].second)).numberOf(kept.field(i));
            const std::optional<GroupSums> sums = keptSums(kept, totals, keyCount);
            const auto counted = recounted.find(key);
            if (!sums || *sums != (counted == recounted.end() ? GroupSums{} : counted->second))
                differs.push_back(key);
            if (counted != recounted.end())
                recounted.erase(counted);
        }
        if (!kept.ok())
            return found;
        for (const auto& [key, sums] : recounted) {
            if (sums != GroupSums{})
                differs.push_back(key);
        }
        // In key order, each group once.
        std::map<std::string, GroupKey> ordered;
        for (const GroupKey& key : differs) {
            std::string sortKey;
            for (int i = 0; i < keyCount; ++i)
                (recount->keys.*(totals.keys[size_t(i)].second)).appendSortKey(sortKey, key[size_t(i)]);
            ordered.try_emplace(std::move(sortKey), key);
        }
        for (const auto& [sortKey, key] : ordered) {
            const QVariantList values = keyValues(totals, recount->keys, key);
            KeptTotalsGroup group{totals.table, {}, {}};
            for (int i = 0; i < keyCount; ++i) {
                if (totals.keys[size_t(i)].second == &KeyKinds::months)
                    group.month = values[i].toString();
                else
                    group.key << values[i];
            }
            differing.push_back(std::move(group));
        }
    }
    found.differing = std::move(differing);
    return found;
}

std::vector<AccountTotalsRow> QueryAccountTotals(Database& db)
{
    return ReadRows(db.query(totalsSql("konta.id")), [](const Recordset& rs) {
        return AccountTotalsRow{rs.value(0).toLongLong(), rs.value(1).toInt(), totalsAt(rs, 2), entriesAt(rs)};
    });
}

std::optional<AccountTotalsRow> QueryAccountTotalsOf(Database& db, qint64 accountId)
{
    Recordset rs = db.query(totalsSql("konta.id", {" AND konta.id=?", {accountId}}));
    if (rs.isEof())
        return std::nullopt;
    return AccountTotalsRow{rs.value(0).toLongLong(), rs.value(1).toInt(), totalsAt(rs, 2), entriesAt(rs)};
}

std::optional<std::vector<KindTotalsRow>> QueryKindTotals(Database& db)
{
    return TryReadRows(db.query(totalsSql("konta.rodzaj")), [](const Recordset& rs) {
        return KindTotalsRow{rs.value(1).toInt(), totalsAt(rs, 2), entriesAt(rs)};
    });
}

}  // namespace brivna
