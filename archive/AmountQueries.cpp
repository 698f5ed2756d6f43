/*
 * Finds stored amounts that cannot be counted, either singly or because their sum goes past
 * LargestCountedAmount, and can set them to 0. The list in AmountColumns drives the checks, the
 * sums and the updates; a table added to it also needs a statement in namingRows.
 * ReadUnusableAmounts only reads and reports, while the two Zero functions write and hand back the
 * old values. They open no transaction, so a failure halfway leaves the earlier updates to
 * whatever transaction the caller holds. A failed statement gives nullopt, which must not be taken
 * for an empty result.
 */
#include "archive/AmountQueries.h"

#include "archive/KeptTotalsQueries.h"

#include <algorithm>

namespace brivna {

// The order here is also the order in which tables are read, and so decides which rows fill a
// short list of shown amounts first.
const std::vector<AmountColumn>& AmountColumns()
{
    // The third member marks a column that may be empty: only the limit of kategorie may, while an
    // empty limit in konta counts as unusable.
    static const std::vector<AmountColumn> columns{
        {QStringLiteral("transakcje"), QStringLiteral("przychod")},
        {QStringLiteral("transakcje"), QStringLiteral("wydatek")},
        {QStringLiteral("zaplanowane"), QStringLiteral("przychod")},
        {QStringLiteral("zaplanowane"), QStringLiteral("wydatek")},
        {QStringLiteral("wewnetrzne"), QStringLiteral("kwota")},
        {QStringLiteral("zaplanowanewewnetrzne"), QStringLiteral("kwota")},
        {QStringLiteral("konta"), QStringLiteral("bowinien")},
        {QStringLiteral("konta"), QStringLiteral("boma")},
        {QStringLiteral("konta"), QStringLiteral("limit")},
        {QStringLiteral("kategorie"), QStringLiteral("limit"), true},
    };
    return columns;
}

// A table that holds no amounts gives an empty list, so callers looping over it do nothing.
std::vector<AmountColumn> AmountColumnsOf(const QString& table)
{
    std::vector<AmountColumn> columns;
    for (const AmountColumn& column : AmountColumns()) {
        if (column.table == table)
            columns.push_back(column);
    }
    return columns;
}

// The counterpart in C++ of the SQL condition that unusable() builds; the two must agree on what
// passes.
bool IsUsableAmount(const QVariant& value, bool nullable)
{
    if (value.isNull())
        return nullable;
    if (value.typeId() != QMetaType::Double && value.typeId() != QMetaType::LongLong)
        return false;
    return IsCountedAmount(value.toDouble());
}

namespace {

// The condition that one amount column's value is one the program cannot
// use: no number (empty where it must hold one, text, bytes), below zero or
// above what the program counts (infinity among them). The column is named
// after `table`, the table's name or alias in the statement, when given.
QString unusable(const AmountColumn& amount, const QString& table = {})
{
    // The quotes are needed: limit is a keyword of SQL and could not stand bare as a column name.
    const QString column = (table.isEmpty() ? QString() : table + u'.') + QStringLiteral("\"%1\"").arg(amount.column);
    // typeof gives 'null' for an empty value, so NOT IN ('integer', 'real') catches it, while the
    // nullable form names only text and blob and lets it pass.
    const QString noNumber = amount.nullable ? QStringLiteral("typeof(%1) IN ('text', 'blob')")
                                             : QStringLiteral("typeof(%1) NOT IN ('integer', 'real')");
    return QStringLiteral("(%1 OR %2)").arg(noNumber.arg(column), AmountOutsideCounted(column));
}

// The statement that reads the rows of a table holding amounts with what
// names them to the user: the amount (column %1 of alias t), the name of the
// account or category, a transfer's to-account, the date and the description.
QString namingRows(const QString& table)
{
    // Each statement yields the same five columns in the same order, as readNamingRows reads them
    // by position. The LEFT JOINs keep a row whose account no longer exists; its name is then
    // empty.
    static const std::map<QString, QString> statements{
        {QStringLiteral("konta"), QStringLiteral("SELECT t.\"%1\", t.nazwa, NULL, NULL, NULL FROM konta t")},
        {QStringLiteral("kategorie"), QStringLiteral("SELECT t.\"%1\", t.nazwa, NULL, NULL, NULL FROM kategorie t")},
        {QStringLiteral("transakcje"),
         QStringLiteral("SELECT t.\"%1\", k.nazwa, NULL, t.data, t.opis FROM transakcje t "
                        "LEFT JOIN konta k ON k.id = t.konto")},
        {QStringLiteral("zaplanowane"),
         QStringLiteral("SELECT t.\"%1\", k.nazwa, NULL, t.data, t.opis FROM zaplanowane t "
                        "LEFT JOIN konta k ON k.id = t.konto")},
        {QStringLiteral("wewnetrzne"),
         QStringLiteral("SELECT t.\"%1\", z.nazwa, n.nazwa, t.data, t.opis FROM wewnetrzne t "
                        "LEFT JOIN konta z ON z.id = t.zkonta "
                        "LEFT JOIN konta n ON n.id = t.nakonto")},
        {QStringLiteral("zaplanowanewewnetrzne"),
         QStringLiteral("SELECT t.\"%1\", z.nazwa, n.nazwa, t.data, t.opis FROM zaplanowanewewnetrzne t "
                        "LEFT JOIN konta z ON z.id = t.zkonta LEFT JOIN konta n ON n.id = t.nakonto")},
    };
    // at() throws for a table without a statement, so only tables of AmountColumns may be asked
    // for.
    return statements.at(table);
}

// The tables of AmountColumns, each once, in their order.
QStringList tablesWithAmounts()
{
    QStringList tables;
    for (const AmountColumn& amount : AmountColumns()) {
        if (!tables.contains(amount.table))
            tables << amount.table;
    }
    return tables;
}

// Reads the rows of `table` that the condition (on alias t) picks, at most
// `limit` of them, with what names them to the user, each amount of `column`.
std::optional<std::vector<UnusableAmount>> readNamingRows(Database& db, const QString& table, const QString& column,
                                                          const QString& condition, qint64 limit,
                                                          const QVariantList& values = {})
{
    // The limit is bound last, after the condition's own values, to match the order of the
    // question marks. It is held at 0 or more because SQLite takes a negative LIMIT as no limit at
    // all.
    return TryReadRows(db.query({namingRows(table).arg(column) + QStringLiteral(" WHERE ") + condition
                                     + QStringLiteral(" ORDER BY t.id LIMIT ?"),
                                 QVariantList(values) << std::max<qint64>(limit, 0)}),
                       [&](const Recordset& r) {
        return UnusableAmount{table,
                              column,
                              r.value(0),
                              r.value(1).toString(),
                              r.value(2).toString(),
                              r.value(3).toString(),
                              r.value(4).toString()};
    });
}

}  // namespace

// For transakcje this joins the conditions of przychod and wydatek with OR. The whole is not in
// brackets, so a caller adding AND must bracket it; a table without amounts gives an empty string.
QString UnusableAmountsCondition(const QString& table)
{
    QStringList conditions;
    for (const AmountColumn& amount : AmountColumnsOf(table))
        conditions << unusable(amount);
    return conditions.join(QStringLiteral(" OR "));
}

// At most `shown` amounts are listed, but the count covers every unusable amount in the tables
// read here.
std::optional<UnusableAmounts> ReadUnusableAmounts(Database& db, int shown, const KeptTotalsRecount* recount)
{
    UnusableAmounts found;
    // The recount's pass has read the amounts of the tables it counts.
    const bool counted = recount && recount->countedAmountsOnly;
    // The sum starts from what the recount added up, since the tables it counted are skipped below
    // and would otherwise be missing from it.
    double together = counted ? recount->amountsTogether : 0;
    for (const QString& table : tablesWithAmounts()) {
        if (counted && CountedInKeptTotals(table))
            continue;
        const std::vector<AmountColumn> columns = AmountColumnsOf(table);
        // One pass over the table: whether any amount is unusable, and their
        // sum. An amount is usable where it lies between 0 and the bound
        // (or is empty where it may be), which no text, bytes or nothing
        // does: the cheap form of the condition, for a million rows.
        QStringList usable, sums;
        for (const AmountColumn& amount : columns) {
            const QString column = QStringLiteral("t.\"%1\"").arg(amount.column);
            usable << QStringLiteral("total(%1NOT %2)")
                          .arg(amount.nullable ? column + QStringLiteral(" IS NULL OR ") : QString(),
                               AmountOutsideCounted(column));
            // total() gives 0.0 for an empty table, where sum() would give NULL, and it adds in
            // floating point, so large integers cannot overflow.
            sums << QStringLiteral("total(%1)").arg(column);
        }
        // Names of the program's own.
        Recordset rs = db.query(QStringLiteral("SELECT COUNT(*) * %2 - (%3), %4 FROM \"%1\" t")
                                    .arg(table)
                                    .arg(columns.size())
                                    .arg(usable.join(QStringLiteral(" + ")), sums.join(QStringLiteral(" + "))));
        // An aggregate without GROUP BY always returns one row, so no row here means a failure
        // too.
        if (!rs.ok() || rs.isEof())
            return std::nullopt;
        // Value 0 is all amounts less the usable ones: 3 rows of transakcje with 2 columns make 6,
        // and 5 usable leave 1 unusable.
        const bool any = rs.value(0).toDouble() != 0;
        together += rs.value(1).toDouble();
        rs.close();
        // Only a table with something amiss pays for the further queries, which go through it once
        // more per column.
        if (!any)
            continue;
        QStringList rowConditions;
        for (const AmountColumn& amount : columns) {
            rowConditions << unusable(amount, QStringLiteral("t"));
            const QVariant count =
                db.scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\" t WHERE ").arg(table) + rowConditions.last());
            // The limit is what is left of the list: with 20 to show and 15 found, 5 more are
            // read. At 0 nothing is read, yet the counting goes on.
            const std::optional<std::vector<UnusableAmount>> first = readNamingRows(
                db, table, amount.column, rowConditions.last(), qint64(shown) - qint64(found.shown.size()));
            if (!count.isValid() || !first)
                return std::nullopt;
            found.count += count.toLongLong();
            found.shown.insert(found.shown.end(), first->begin(), first->end());
        }
        // Rows are counted apart from amounts: one with both przychod and wydatek unusable adds 2
        // to found.count but 1 here.
        const QVariant rows = db.scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\" t WHERE ").arg(table)
                                        + rowConditions.join(QStringLiteral(" OR ")));
        if (!rows.isValid())
            return std::nullopt;
        if (rows.toLongLong() > 0)
            found.rows[table] = rows.toLongLong();
    }
    // The sum is judged only when no single amount is unusable, as one such amount could push it
    // past the bound by itself.
    found.tooMuchTogether = found.count == 0 && together > LargestCountedAmount;
    if (found.tooMuchTogether) {
        const std::optional<std::vector<AmountPastTheTotals>> past = ReadAmountsPastTheTotals(db);
        if (!past)
            return std::nullopt;
        for (const AmountPastTheTotals& amount : *past) {
            if (qsizetype(found.shown.size()) >= shown)
                break;
            // These amounts are usable one by one, so they are listed as examples while
            // found.count stays 0.
            const std::optional<std::vector<UnusableAmount>> row =
                readNamingRows(db, amount.table, amount.column, QStringLiteral("t.rowid = ?"), 1, {amount.rowid});
            if (!row)
                return std::nullopt;
            found.shown.insert(found.shown.end(), row->begin(), row->end());
        }
    }
    return found;
}

// Picks the largest amounts until the rest fits the bound. Were the bound 100 and the amounts 70,
// 50 and 20, the sum 140 would lose 70 and stop, giving only that one.
std::optional<std::vector<AmountPastTheTotals>> ReadAmountsPastTheTotals(Database& db)
{
    // Names of the program's own.
    QStringList sums, amounts;
    for (const AmountColumn& amount : AmountColumns()) {
        sums << QStringLiteral("(SELECT total(\"%1\") FROM \"%2\")").arg(amount.column, amount.table);
        amounts << QStringLiteral("SELECT '%1', rowid, '%2', \"%2\" FROM \"%1\" WHERE \"%2\" > 0")
                       .arg(amount.table, amount.column);
    }
    const QVariant together = db.scalar(QStringLiteral("SELECT ") + sums.join(QStringLiteral(" + ")));
    if (!together.isValid())
        return std::nullopt;
    std::vector<AmountPastTheTotals> past;
    double rest = together.toDouble();
    if (rest <= LargestCountedAmount)
        return past;
    // Largest first keeps the list short; table, column and rowid settle ties, so that the amounts
    // reported are the same ones that are later set to 0.
    Recordset rs = db.query(amounts.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY 4 DESC, 1, 3, 2"));
    for (; rs.ok() && !rs.isEof() && rest > LargestCountedAmount; rs.moveNext()) {
        past.push_back(
            {rs.value(0).toString(), rs.value(1).toLongLong(), rs.value(2).toString(), rs.value(3).toDouble()});
        rest -= past.back().value;
    }
    // The loop also stops on a read error, and a list cut short that way must not pass for a whole
    // one.
    if (!rs.ok())
        return std::nullopt;
    return past;
}

// Answers true when amounts were set to 0 and false when the sum already fitted. `mended` is added
// to, not cleared, and holds each update that went through, even if a later one fails.
std::optional<bool> ZeroAmountsPastTheTotals(Database& db, std::vector<AmountMended>* mended)
{
    const std::optional<std::vector<AmountPastTheTotals>> past = ReadAmountsPastTheTotals(db);
    if (!past)
        return std::nullopt;
    for (const AmountPastTheTotals& amount : *past) {
        // Names of the program's own.
        if (!db.execute(
                {QStringLiteral("UPDATE \"%1\" SET \"%2\" = 0 WHERE rowid = ?").arg(amount.table, amount.column),
                 {amount.rowid}}))
            return std::nullopt;
        mended->push_back(
            {amount.table, amount.rowid, amount.column, amount.value, 0, AmountMended::Witness::PastTheTotals});
    }
    return !past->empty();
}

// Rows are tested again here, so `rowids` may name rows that are sound or gone.
std::optional<std::vector<AmountMended>> ZeroUnusableAmounts(Database& db, const QString& table,
                                                             const std::vector<qint64>& rowids)
{
    std::vector<AmountMended> mended;
    for (const AmountColumn& amount : AmountColumnsOf(table)) {
        // Names of the program's own.
        const QString where = QStringLiteral(" FROM \"%1\" WHERE rowid = ?1 AND %2").arg(table, unusable(amount));
        for (const qint64 rowid : rowids) {
            Recordset rs = db.query({QStringLiteral("SELECT \"%1\"").arg(amount.column) + where, {rowid}});
            if (!rs.ok())
                return std::nullopt;
            // No row means that the rowid does not exist or that this amount is usable; either way
            // it stays untouched.
            if (rs.isEof())
                continue;
            // The old value is kept before the update overwrites it, as the caller has no other
            // record of it from here.
            mended.push_back({table, rowid, amount.column, rs.value(0)});
            rs.close();
            if (!db.execute({QStringLiteral("UPDATE \"%1\" SET \"%2\" = 0 WHERE rowid = ?1").arg(table, amount.column),
                             {rowid}}))
                return std::nullopt;
        }
    }
    return mended;
}

}  // namespace brivna
