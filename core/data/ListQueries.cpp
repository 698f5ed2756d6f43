#include "core/data/ListQueries.h"

#include "core/data/AccountTotals.h"

#include <QCollator>
#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace brivna {

// The table names are chosen here, never taken from outside.
QString EntryTable(Ledger ledger)
{
    return ledger == Ledger::Planned ? QStringLiteral("zaplanowane") : QStringLiteral("transakcje");
}

QString TransferTable(Ledger ledger)
{
    return ledger == Ledger::Planned ? QStringLiteral("zaplanowanewewnetrzne") : QStringLiteral("wewnetrzne");
}

namespace {

RowDelete deleteRow(Database& db, const QString& table, qint64 id)
{
    if (!db.execute({QStringLiteral("DELETE FROM %1 WHERE id=?").arg(table), {id}}))
        return RowDelete::Failed;
    return db.changes() > 0 ? RowDelete::Deleted : RowDelete::NotFound;
}

// ---- Orders, and where a row stands in one ---------------------------------------------

// One term of a list's order: what it orders by in the statement that
// chooses the rows, and the name a part gives that column (id, data, text).
struct OrderTerm {
    QString expression;
    QString name;
    bool descending = false;
    bool collated = false;  // a text under the lists' collation
};
using Order = std::vector<OrderTerm>;

// A list's own order on a table: by date, then by id.
Order ownOrder(const QString& t, ListOrder order)
{
    const bool dateDown = order == ListOrder::NewestFirst;
    const bool idDown = order != ListOrder::OldestFirst;
    return {{t + QStringLiteral(".data"), QStringLiteral("data"), dateDown},
            {t + QStringLiteral(".id"), QStringLiteral("id"), idDown}};
}

// The order of a list sorted by a text: the text, then the list's own order.
Order sortedOrder(const QString& text, const ListSort& sort, Order own)
{
    own.insert(own.begin(), {text, QStringLiteral("text"), sort.descending, true});
    return own;
}

// An order as it is read: from its end backwards, each term turns round.
Order readingOrder(Order order, bool backwards)
{
    if (backwards) {
        for (OrderTerm& term : order)
            term.descending = !term.descending;
    }
    return order;
}

QString collated(const QString& term, bool collate)
{
    return collate ? term + QStringLiteral(" COLLATE ") + QLatin1String(ListSortCollation) : term;
}

// The ORDER BY of a statement that chooses rows, or, by the names of its
// columns, of the part that `part` names (empty: of a union of choices).
SqlCondition orderBy(const Order& order, const std::optional<QString>& part = std::nullopt)
{
    QStringList terms;
    for (const OrderTerm& term : order) {
        const QString column = !part ? term.expression : part->isEmpty() ? term.name : *part + u'.' + term.name;
        terms << collated(column, term.collated) + QLatin1String(term.descending ? " DESC" : "");
    }
    return QStringLiteral(" ORDER BY ") + terms.join(u',');
}

// For a part of a given length, one row more than the part holds: whether
// that row comes tells whether rows follow the part.
SqlCondition limitTo(int rows)
{
    if (rows <= 0)
        return {};
    return {" LIMIT ?", {rows}};
}

// The rows that come after a key in an order: each term's own bound comes
// first, so that an index on the first term serves it; rows equal in a term
// go on by the next.
SqlCondition after(const Order& order, const ListKey& key, std::size_t term = 0)
{
    const OrderTerm& t = order[term];
    const QVariant value = t.name == QLatin1String("text")   ? QVariant(key.text)
                           : t.name == QLatin1String("data") ? QVariant(key.date)
                                                             : QVariant(key.id);
    const QString column = collated(t.expression, t.collated);
    const char* beyond = t.descending ? "<" : ">";
    if (term + 1 == order.size())
        return {QStringLiteral("%1%2?").arg(column, QLatin1String(beyond)), {value}};
    return SqlCondition(QStringLiteral("%1%2=? AND (%1%2? OR ").arg(column, QLatin1String(beyond)), {value, value})
           + after(order, key, term + 1) + ")";
}

SqlCondition following(const Order& order, const std::optional<ListKey>& key)
{
    if (!key)
        return {};
    return " AND " + after(order, *key) + " ";
}

// Reads the rows of a part of a list from one statement or several in turn
// (a sorted list group by group): each statement's first two columns are the
// row's id and stored date. Rows of one key (an entry listed under each of
// two categories that share its code) count as one; one more than the part
// holds tells that rows follow it.
template <typename Row>
class PartReader {
public:
    PartReader(std::vector<Row>& rows, int limit) : rows_(rows), first_(rows.size()), limit_(limit) {}

    // How many rows a statement is to give at most: the rest of the part and
    // one more; 0 for no end.
    int wanted() const { return limit_ > 0 ? limit_ - count_ + 1 : 0; }
    bool full() const { return end_.more; }

    // Reads a statement's rows, each made by `read` from the recordset and the
    // row's date, in a group of a sorted list, with the text the list is
    // sorted by in the column `textColumn` when it is read whole; false (with
    // nothing of this part kept) when it failed.
    template <typename Read>
    bool read(Database& db, const SqlCondition& statement, Read read, int group = 0, int textColumn = -1)
    {
        const int wanted = this->wanted();
        int returned = 0;
        Recordset rs = db.query(statement);
        for (; !rs.isEof(); rs.moveNext(), ++returned) {
            ListKey key{rs.value(1).toString(), rs.value(0).toLongLong(),
                        textColumn >= 0 ? rs.value(textColumn).toString() : QString(), group};
            const bool anotherRow = count_ == 0 || key != end_.last;
            if (anotherRow && limit_ > 0 && count_ == limit_) {
                end_.more = true;
                return true;
            }
            rows_.push_back(read(static_cast<const Recordset&>(rs), rs.isoDate(1)));
            count_ += anotherRow ? 1 : 0;
            end_.last = std::move(key);
        }
        if (!rs.ok()) {
            rows_.resize(first_);
            return false;
        }
        // A statement that gave all it was asked for may have left rows of
        // its last key out: the next part goes on after that key.
        end_.more = wanted > 0 && returned == wanted;
        return true;
    }
    const ListPartEnd& end() const { return end_; }

private:
    std::vector<Row>& rows_;
    std::size_t first_;
    int limit_;
    int count_ = 0;
    ListPartEnd end_;
};

// The marks of a list of bound values: "?,?,?".
QString placeholders(const QVariantList& values)
{
    QStringList marks;
    for (qsizetype i = 0; i < values.size(); ++i)
        marks << QStringLiteral("?");
    return marks.join(u',');
}

// An amount column in whole cents, as the statements sum it; null counts as nothing.
QString centsOf(const QString& amount) { return QStringLiteral("IFNULL(%1, 0)").arg(CentsOf(amount)); }

SqlCondition sideCondition(const QString& t, EntrySide side)
{
    switch (side) {
    case EntrySide::Incomes:
        return QStringLiteral(" AND %1.przychod<>0 ").arg(t);
    case EntrySide::Expenses:
        return QStringLiteral(" AND %1.wydatek<>0 ").arg(t);
    case EntrySide::WithoutExpense:
        return QStringLiteral(" AND %1.wydatek=0 ").arg(t);
    case EntrySide::WithoutIncome:
        return QStringLiteral(" AND %1.przychod=0 ").arg(t);
    case EntrySide::Any:
        break;
    }
    return {};
}

// Where a statement finds the names of an entry's account, category and
// counterparty: joined to the entries (a whole list, its totals, a search,
// which reads every entry anyway), or apart from the entry table, whose rows
// a part chooses alone before the names are joined to them. A group of a
// sorted list is chosen through the index of its sorted column: the filter's
// accounts, categories and counterparties are then only checked, never read
// by (a unary plus keeps the planner from their indexes). A whole list read
// to its end takes the names from memory, which also leaves out an entry
// whose account is gone.
enum class Names { Joined, Apart, ApartByGroup, InMemory };

// The phrase as a bound pattern: "*" and "?" keep their wildcard meaning,
// every other character matches itself. The amounts are matched as the lists
// show them, so the blanks that group their thousands are left out.
SqlCondition searchCondition(const QString& t, const QString& phrase, const QString& separator)
{
    const QString pattern = ContainsPattern(phrase);
    const QString amountPattern = ContainsPattern(QString(phrase).remove(u' '));
    return {QStringLiteral(" AND (%1.opis LIKE ? ESCAPE '\\'"
                           " OR replace(printf('%.2f', %1.przychod), '.', ?) LIKE ? ESCAPE '\\'"
                           " OR replace(printf('%.2f', %1.wydatek), '.', ?) LIKE ? ESCAPE '\\'"
                           " OR kategorie.nazwa LIKE ? ESCAPE '\\'"
                           " OR kontrahent.skrocona LIKE ? ESCAPE '\\'"
                           " OR konta.nazwa LIKE ? ESCAPE '\\')")
                .arg(t),
            {pattern, separator, amountPattern, separator, amountPattern, pattern, pattern, pattern}};
}

// The filter's conditions. Apart from the names they also keep out an entry
// whose account is gone; an entry whose category is gone is kept out by the
// part (categoryListed), which may ask for one group of categories instead.
// A search phrase needs the names joined.
SqlCondition entryConditions(const QString& t, const EntryListFilter& f, Names names = Names::Joined)
{
    const QString checked = names == Names::ApartByGroup ? QStringLiteral("+") : QString();
    auto column = [&](const char* name) { return checked + t + u'.' + QLatin1String(name); };
    SqlCondition where;
    if (names != Names::Joined) {
        // The accounts of a kind as a list of ids lets the planner read each
        // account's entries in the list's order and stop at the part's end.
        const QString accountListed = QStringLiteral("EXISTS (SELECT 1 FROM konta WHERE konta.id = %1.konto)").arg(t);
        if (f.Account.level == AccountScope::Level::Kind)
            where += {QStringLiteral(" AND %1 IN (SELECT id FROM konta WHERE rodzaj=?) ").arg(column("konto")),
                      {f.Account.id}};
        else if (f.Account.level == AccountScope::Level::Account)
            where += {QStringLiteral(" AND %1=? AND %2 ").arg(column("konto"), accountListed), {f.Account.id}};
        else if (names != Names::InMemory)
            where += QStringLiteral(" AND %1 ").arg(accountListed);
    } else if (f.Account.level == AccountScope::Level::Kind) {
        where += {" AND konta.rodzaj=? ", {f.Account.id}};
    } else if (f.Account.level == AccountScope::Level::Account) {
        where += {QStringLiteral(" AND %1=? ").arg(column("konto")), {f.Account.id}};
    }
    if (f.CategoryKind != 0) {
        where += {QStringLiteral(" AND %1=? ").arg(column("rodzaj")), {f.CategoryKind}};
        if (f.CategorySubtree)
            where += {QStringLiteral(" AND %1>=? AND %1<? ").arg(column("kategoria")),
                      {f.CategoryCode, SubtreeEnd(f.CategoryCode)}};
        else if (!f.CategoryCode.isEmpty())
            where += {QStringLiteral(" AND %1=? ").arg(column("kategoria")), {f.CategoryCode}};
    }
    if (f.Counterparty && f.Counterparty->all)
        where += QStringLiteral(" AND %1>0 ").arg(column("kontrahent"));
    else if (f.Counterparty)
        where += {QStringLiteral(" AND %1=? ").arg(column("kontrahent")), {f.Counterparty->id}};
    where += sideCondition(t, f.Side);
    if (!f.SearchPhrase.isEmpty())
        where += searchCondition(t, f.SearchPhrase, f.DecimalSeparator);
    where += DateRangeCondition(t + QStringLiteral(".data"), f.First, f.Last);
    return where;
}

// An amount column in whole cents; null counts as nothing.
qint64 centsField(const Recordset& rs, int field) { return ToCents(rs.real(field)); }

}  // namespace

namespace {

// The entries with the names of their account, category and counterparty.
QString entryJoins(const QString& t)
{
    return QStringLiteral(
               "%1 INNER JOIN konta ON %1.konto = konta.id "
               "INNER JOIN kategorie ON kategorie.rodzaj = %1.rodzaj "
               "AND %1.kategoria = kategorie.identyfikator "
               "LEFT JOIN kontrahent ON %1.kontrahent = kontrahent.id")
        .arg(t);
}

// The joins of an entry list with the filter's conditions.
SqlCondition entrySource(const QString& t, const EntryListFilter& filter)
{
    return SqlCondition(QStringLiteral("FROM %1 WHERE 1=1 ").arg(entryJoins(t))) + entryConditions(t, filter);
}

// The joins of a transfer list with the filter's conditions.
SqlCondition transferSource(const QString& t, const TransferListFilter& filter)
{
    SqlCondition source(
        QStringLiteral("FROM %1,konta,konta AS kontaprim WHERE konta.id=%1.zkonta AND kontaprim.id=%1.nakonto ")
            .arg(t));
    if (filter.Account.level == AccountScope::Level::Kind)
        source += {" AND (konta.rodzaj=? OR kontaprim.rodzaj=?) ", {filter.Account.id, filter.Account.id}};
    else if (filter.Account.level == AccountScope::Level::Account)
        source +=
            {QStringLiteral(" AND (%1.zkonta=? OR %1.nakonto=?) ").arg(t), {filter.Account.id, filter.Account.id}};
    return source + DateRangeCondition(t + QStringLiteral(".data"), filter.First, filter.Last);
}

// The totals of every done entry of an account scope, with no other
// condition. The per-account totals of the existing accounts count each done
// entry once; the list leaves out an entry whose category is gone and shows
// an entry twice whose kind and code two categories share. The entries of
// such codes (found among the codes of the monthly category totals, and in a
// sound file there are none) are counted apart, each as many times less one
// as categories have its code; CROSS JOIN keeps those few codes the outer
// loop, where a condition on the accounts would make the planner walk the
// accounts' entries instead.
SqlCondition doneEntryTotalsOf(const AccountScope& scope)
{
    SqlCondition accounts;
    if (scope.level == AccountScope::Level::Kind)
        accounts = {" WHERE konta.rodzaj = ?", {scope.id}};
    else if (scope.level == AccountScope::Level::Account)
        accounts = {" WHERE konta.id = ?", {scope.id}};
    return SqlCondition(
               "WITH codes AS MATERIALIZED ("
               "SELECT rodzaj, kategoria, matches FROM ("
               "SELECT used.rodzaj, used.kategoria, (SELECT COUNT(*) FROM kategorie WHERE kategorie.rodzaj = "
               "used.rodzaj AND kategorie.identyfikator = used.kategoria) AS matches "
               "FROM (SELECT DISTINCT rodzaj, kategoria FROM sumymiesiecznekategorii) AS used) WHERE matches <> 1), "
               "kept AS (SELECT IFNULL(SUM(sumykont.ile), 0) AS n, IFNULL(SUM(sumykont.przychody), 0) AS i, "
               "IFNULL(SUM(sumykont.wydatki), 0) AS e FROM sumykont INNER JOIN konta ON konta.id = sumykont.konto")
           + accounts
           + SqlCondition(
               QStringLiteral("), odd AS (SELECT IFNULL(SUM(codes.matches - 1), 0) AS n, "
                              "IFNULL(SUM((codes.matches - 1) * %1), 0) AS i, "
                              "IFNULL(SUM((codes.matches - 1) * %2), 0) AS e FROM codes "
                              "CROSS JOIN transakcje ON transakcje.rodzaj = codes.rodzaj "
                              "AND transakcje.kategoria = codes.kategoria "
                              "CROSS JOIN konta ON konta.id = transakcje.konto")
                   .arg(centsOf(QStringLiteral("transakcje.przychod")), centsOf(QStringLiteral("transakcje.wydatek"))))
           + accounts + SqlCondition(") SELECT kept.n + odd.n, kept.i + odd.i, kept.e + odd.e FROM kept, odd");
}

// The shown amount of the current row of a transfer statement, in SQL, as TransferShownCents counts it.
SqlCondition transferShownCents(const QString& t, const AccountScope& scope)
{
    const QString amount = centsOf(t + QStringLiteral(".kwota"));
    if (scope.level == AccountScope::Level::Kind && scope.id != 0)
        return {QStringLiteral("CASE WHEN konta.rodzaj = kontaprim.rodzaj THEN %1 "
                               "ELSE %1 * ((kontaprim.rodzaj = ?) + (konta.rodzaj = ?)) END")
                    .arg(amount),
                {scope.id, scope.id}};
    if (scope.level == AccountScope::Level::Account && scope.id != 0)
        return {QStringLiteral("%1 * ((kontaprim.id = ?) + (konta.id = ?))").arg(amount), {scope.id, scope.id}};
    return amount;
}

// ---- Parts of a list ---------------------------------------------------------------------

// A part's rows chosen from the table alone (or with the one table its sort
// needs) in the order they are read, then the names joined to them. Each
// choice is one select; a transfer list over an account scope unites one for
// each side, so that each walks its side's index in the order and stops at
// the part's end.
struct Part {
    QString from;                       // what the rows are chosen from
    std::vector<SqlCondition> choices;  // each one select's conditions
    QString carried;                    // more columns the chosen rows carry to the names' joins
    bool joined = false;                // the names are joined to choose: each entry once (DISTINCT)
};

SqlCondition chosenRows(const Part& part, const Order& order, const std::optional<ListKey>& key, int limit)
{
    auto select = [&](const SqlCondition& choice) {
        QStringList columns;
        for (const OrderTerm& term : order)
            columns << term.expression + QStringLiteral(" AS ") + term.name;
        return SqlCondition(
                   QStringLiteral("SELECT %1%2%3 FROM %4 WHERE 1=1 ")
                       .arg(QLatin1String(part.joined ? "DISTINCT " : ""), columns.join(u','), part.carried, part.from))
               + choice + following(order, key) + orderBy(order) + limitTo(limit);
    };
    if (part.choices.size() == 1)
        return select(part.choices.front());
    SqlCondition rows;
    for (const SqlCondition& choice : part.choices) {
        if (!rows.isEmpty())
            rows += " UNION ";
        rows += "SELECT * FROM (" + select(choice) + ")";
    }
    return rows + orderBy(order, QString()) + limitTo(limit);
}

// The columns of the chosen rows of a table with the names joined to them,
// in the order read.
SqlCondition partOf(const QString& columns, const Part& part, const QString& t, const SqlCondition& names,
                    const Order& order, const std::optional<ListKey>& key, int limit)
{
    return SqlCondition(columns) + " FROM (" + chosenRows(part, order, key, limit)
           + QStringLiteral(") AS page CROSS JOIN %1 ON %1.id = page.id ").arg(t) + names
           + orderBy(order, QStringLiteral("page"));
}

// A sorted list read group by group, from the key's group on, in the
// direction it is read: each group's rows in the list's own order, chosen by
// the statement `partOfGroup` makes for the group's keys.
template <typename Row, typename PartOfGroup>
bool readGroups(Database& db, const ListPage& page, PartReader<Row>& reader,
                Row (*read)(const Recordset&, const QDate&), PartOfGroup partOfGroup)
{
    const TextGroups& groups = *page.groups;
    const int step = page.sort.descending != page.backwards ? -1 : 1;
    int group = page.after ? page.after->group : step > 0 ? 0 : int(groups.size()) - 1;
    std::optional<ListKey> key = page.after;
    for (; group >= 0 && group < int(groups.size()) && !reader.full(); group += step, key.reset()) {
        if (!reader.read(db, partOfGroup(groups[std::size_t(group)].keys, key, reader.wanted()), read, group))
            return false;
    }
    return true;
}

// The one statement that reads a part of a list not read group by group,
// with the column of the text the list is sorted by when it carries it.
struct PartStatement {
    SqlCondition statement;
    int textColumn = -1;
};

// Reads a part of an entry or transfer list: a sorted list whose page names
// its groups group by group, each by the statement `partOfGroup` makes;
// any other by the one statement `oneStatement` makes for the rows wanted.
template <typename Row, typename PartOfGroup, typename OneStatement>
std::optional<ListPartEnd> readPart(Database& db, const ListPage& page, std::vector<Row>& rows,
                                    Row (*read)(const Recordset&, const QDate&), PartOfGroup partOfGroup,
                                    OneStatement oneStatement)
{
    PartReader<Row> reader(rows, page.limit);
    bool done = false;
    if (page.sort.by != ListText::None && page.groups) {
        done = readGroups(db, page, reader, read, partOfGroup);
    } else {
        const PartStatement part = oneStatement(reader.wanted());
        done = reader.read(db, part.statement, read, 0, part.textColumn);
    }
    if (!done)
        return std::nullopt;
    return reader.end();
}

// A list read as one part of at most `limit` rows (0: every row).
template <typename Row, typename Filter>
std::optional<std::vector<Row>> wholeList(Database& db, const Filter& filter, ListOrder order, int limit,
                                          std::optional<ListPartEnd> (*queryPart)(Database&, const Filter&, ListOrder,
                                                                                  const ListPage&, std::vector<Row>&))
{
    std::vector<Row> rows;
    ListPage whole;
    whole.limit = limit;
    if (!queryPart(db, filter, order, whole, rows))
        return std::nullopt;
    return rows;
}

// The keys of the texts of a column with the texts: the distinct values of a
// column of a table, found one after the other through its index on them.
QString distinctValues(const QString& table, const QString& column)
{
    return QStringLiteral(
               "WITH RECURSIVE found(value) AS (SELECT min(%2) FROM %1 UNION ALL "
               "SELECT (SELECT min(%2) FROM %1 WHERE %2 > found.value) FROM found "
               "WHERE found.value IS NOT NULL) SELECT value AS key, value AS text FROM found WHERE value IS NOT NULL")
        .arg(table, column);
}

// The groups of the keys whose texts the lists' collation finds equal, in
// its order, from a statement of keys and their texts.
std::optional<TextGroups> groupsOf(Database& db, const QString& keyedTexts)
{
    struct Keyed {
        QCollatorSortKey text;
        QVariant key;
    };
    const QCollator& collator = NamesCollator();
    std::vector<Keyed> keyed;
    Recordset rs = db.query(keyedTexts);
    for (; !rs.isEof(); rs.moveNext())
        keyed.push_back({collator.sortKey(rs.value(1).toString()), rs.value(0)});
    if (!rs.ok())
        return std::nullopt;
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const Keyed& a, const Keyed& b) { return a.text.compare(b.text) < 0; });
    TextGroups groups;
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        if (i == 0 || keyed[i - 1].text.compare(keyed[i].text) != 0)
            groups.emplace_back();
        groups.back().keys << keyed[i].key;
    }
    return groups;
}

// ---- The entries ---------------------------------------------------------------------------

QString entryColumns(const QString& t)
{
    return QStringLiteral(
               "SELECT %1.id, %1.data, %1.przychod, %1.wydatek, %1.opis, kategorie.nazwa, "
               "kontrahent.skrocona, konta.nazwa")
        .arg(t);
}

EntryListRow entryRow(const Recordset& rs, const QDate& date)
{
    return EntryListRow{rs.integer(0), date,         centsField(rs, 2), centsField(rs, 3),
                        rs.string(5),  rs.string(7), rs.string(6),      rs.string(4)};
}

// An entry is listed while a category of its kind has its code.
SqlCondition categoryListed(const QString& t)
{
    return QStringLiteral(
               " AND EXISTS (SELECT 1 FROM kategorie WHERE kategorie.rodzaj = %1.rodzaj "
               "AND kategorie.identyfikator = %1.kategoria) ")
        .arg(t);
}

// How the entries of a part are chosen: by the filter, and by the category
// that is listed, or the group of a sorted list; an entry whose code two
// categories share is listed under each, so a part chosen by its categories
// carries the category into the join of the names.
struct EntryChoice {
    Part part;
    SqlCondition categories;  // which of the entry's categories the names' join takes
};

EntryChoice entryChoice(const QString& t, const EntryListFilter& filter, Names names = Names::Apart,
                        const SqlCondition& choice = {})
{
    // A search reads every entry: with the names joined once for each, as the whole list does.
    EntryChoice chosen;
    if (!filter.SearchPhrase.isEmpty()) {
        chosen.part.from = entryJoins(t);
        chosen.part.choices = {entryConditions(t, filter) + choice};
        chosen.part.joined = true;
    } else {
        chosen.part.from = t;
        chosen.part.choices = {entryConditions(t, filter, names) + (choice.isEmpty() ? categoryListed(t) : choice)};
    }
    return chosen;
}

// The text an entry list is sorted by, on the entry table with the
// categories joined (a sort by category chooses each entry under each of
// its categories).
QString entryText(const QString& t, ListText column)
{
    switch (column) {
    case ListText::Category:
        return QStringLiteral("kategorie.nazwa");
    case ListText::Account:
        return QStringLiteral("(SELECT nazwa FROM konta WHERE konta.id = %1.konto)").arg(t);
    case ListText::Counterparty:
        return QStringLiteral("IFNULL((SELECT skrocona FROM kontrahent WHERE kontrahent.id = %1.kontrahent), '')")
            .arg(t);
    default:
        return t + QStringLiteral(".opis");
    }
}

// The choice of a list sorted by a text in one statement; sorted by its
// category, each entry is chosen under each of its categories, which the
// names' join then takes.
EntryChoice sortedChoice(const QString& t, const EntryListFilter& filter, ListText column)
{
    if (column != ListText::Category)
        return entryChoice(t, filter);
    const bool search = !filter.SearchPhrase.isEmpty();
    EntryChoice chosen;
    chosen.part.from = search ? entryJoins(t)
                              : QStringLiteral(
                                    "%1 INNER JOIN kategorie ON kategorie.rodzaj = %1.rodzaj "
                                    "AND kategorie.identyfikator = %1.kategoria")
                                    .arg(t);
    chosen.part.choices = {entryConditions(t, filter, search ? Names::Joined : Names::Apart)};
    chosen.part.carried = QStringLiteral(", kategorie.id AS category");
    chosen.categories = " AND kategorie.id = page.category ";
    return chosen;
}

// The choice of one group of a sorted list: the entries of its categories,
// accounts, counterparties or descriptions.
EntryChoice groupChoice(const QString& t, const EntryListFilter& filter, ListText column, const QVariantList& keys)
{
    const QString in = QStringLiteral(" IN (%1) ").arg(placeholders(keys));
    switch (column) {
    case ListText::Category: {
        // The kinds and codes as lists let the category index find each category's entries.
        QVariantList three = keys;
        three << keys << keys;
        EntryChoice choice = entryChoice(
            t, filter, Names::ApartByGroup,
            {QStringLiteral(" AND %1.rodzaj IN (SELECT rodzaj FROM kategorie WHERE id%2)"
                            " AND %1.kategoria IN (SELECT identyfikator FROM kategorie WHERE id%2)"
                            " AND EXISTS (SELECT 1 FROM kategorie WHERE id%2AND kategorie.rodzaj = %1.rodzaj"
                            " AND kategorie.identyfikator = %1.kategoria) ")
                 .arg(t, in),
             three});
        choice.categories = {QStringLiteral(" AND kategorie.id") + in, keys};
        return choice;
    }
    case ListText::Account:
        return entryChoice(t, filter, Names::ApartByGroup,
                           categoryListed(t) + SqlCondition(QStringLiteral(" AND %1.konto").arg(t) + in, keys));
    case ListText::Counterparty:
        return entryChoice(t, filter, Names::ApartByGroup,
                           categoryListed(t) + SqlCondition(QStringLiteral(" AND %1.kontrahent").arg(t) + in, keys));
    default:
        return entryChoice(t, filter, Names::ApartByGroup,
                           categoryListed(t) + SqlCondition(QStringLiteral(" AND %1.opis").arg(t) + in, keys));
    }
}

SqlCondition entryPart(const QString& t, const EntryChoice& choice, const Order& order,
                       const std::optional<ListKey>& key, int limit, bool sorted)
{
    const SqlCondition names = SqlCondition(QStringLiteral("INNER JOIN konta ON %1.konto = konta.id "
                                                           "INNER JOIN kategorie ON kategorie.rodzaj = %1.rodzaj "
                                                           "AND %1.kategoria = kategorie.identyfikator")
                                                .arg(t))
                               + choice.categories
                               + QStringLiteral(" LEFT JOIN kontrahent ON %1.kontrahent = kontrahent.id").arg(t);
    const QString columns = entryColumns(t) + (sorted ? QStringLiteral(", page.text") : QString());
    return partOf(columns, choice.part, t, names, order, key, limit);
}

// ---- The transfers -------------------------------------------------------------------------

QString transferColumns(const QString& t)
{
    return QStringLiteral(
               "SELECT %1.id, %1.data, %1.kwota, %1.opis, konta.nazwa, kontaprim.nazwa, "
               "konta.id, kontaprim.id, konta.rodzaj, kontaprim.rodzaj")
        .arg(t);
}

TransferListRow transferRow(const Recordset& rs, const QDate& date)
{
    return TransferListRow{rs.integer(0), date,          centsField(rs, 2), rs.string(4),       rs.string(5),
                           rs.string(3),  rs.integer(6), rs.integer(7),     int(rs.integer(8)), int(rs.integer(9))};
}

// The text a transfer list is sorted by, with the accounts joined.
QString transferText(const QString& t, ListText column)
{
    switch (column) {
    case ListText::Source:
        return QStringLiteral("konta.nazwa");
    case ListText::Destination:
        return QStringLiteral("kontaprim.nazwa");
    default:
        return t + QStringLiteral(".opis");
    }
}

// The transfers of one group of a sorted list: from, or to, its accounts, or of its descriptions.
SqlCondition transferGroup(const QString& t, ListText column, const QVariantList& keys)
{
    const char* by = column == ListText::Source ? "zkonta" : column == ListText::Destination ? "nakonto" : "opis";
    return {QStringLiteral(" AND %1.%2 IN (%3) ").arg(t, QLatin1String(by), placeholders(keys)), keys};
}

// A part of a transfer list in its own order, or of one group of a sorted
// list: both accounts exist, and over an account scope the transfers from it
// and those to it are chosen apart.
SqlCondition transferPart(const QString& t, const TransferListFilter& filter, const Order& order,
                          const std::optional<ListKey>& key, int limit, const SqlCondition& group = {})
{
    const SqlCondition listed =
        SqlCondition(QStringLiteral(" AND EXISTS (SELECT 1 FROM konta WHERE konta.id = %1.zkonta)"
                                    " AND EXISTS (SELECT 1 FROM konta WHERE konta.id = %1.nakonto) ")
                         .arg(t))
        + DateRangeCondition(t + QStringLiteral(".data"), filter.First, filter.Last) + group;
    Part part{t, {}, {}};
    for (const char* side : {"zkonta", "nakonto"}) {
        // A group is chosen through its own column's index; the scope is only checked then.
        const QString column = (group.isEmpty() ? QString() : QStringLiteral("+")) + t + u'.' + QLatin1String(side);
        if (filter.Account.level == AccountScope::Level::Kind)
            part.choices.push_back(
                listed
                + SqlCondition(QStringLiteral(" AND %1 IN (SELECT id FROM konta WHERE rodzaj=?) ").arg(column),
                               {filter.Account.id}));
        else if (filter.Account.level == AccountScope::Level::Account)
            part.choices.push_back(listed
                                   + SqlCondition(QStringLiteral(" AND %1=? ").arg(column), {filter.Account.id}));
    }
    if (part.choices.empty())
        part.choices.push_back(listed);
    const SqlCondition names = QStringLiteral(
                                   "INNER JOIN konta ON konta.id = %1.zkonta "
                                   "INNER JOIN konta AS kontaprim ON kontaprim.id = %1.nakonto")
                                   .arg(t);
    return partOf(transferColumns(t), part, t, names, order, key, limit);
}

// The categories, accounts or counterparties by their names, or the
// descriptions, of an entry list's column; an entry's counterparty that is
// gone, or none, shows as an empty text.
QString entryKeyedTexts(ListText column)
{
    const QString t = EntryTable(Ledger::Done);
    switch (column) {
    case ListText::Category:
        return QStringLiteral("SELECT id, nazwa FROM kategorie");
    case ListText::Account:
        return QStringLiteral("SELECT id, nazwa FROM konta");
    case ListText::Counterparty:
        return QStringLiteral(
                   "SELECT id, skrocona FROM kontrahent UNION ALL SELECT key, '' FROM (%1) "
                   "WHERE key NOT IN (SELECT id FROM kontrahent)")
            .arg(distinctValues(t, QStringLiteral("kontrahent")));
    default:
        return distinctValues(t, QStringLiteral("opis"));
    }
}

// Hands each row of a whole list to `take` as the statement reads it, until
// `take` answers false.
template <typename Row, typename Take>
bool forEachRow(Database& db, const SqlCondition& statement, Row (*read)(const Recordset&, const QDate&), Take& take)
{
    Recordset rs = db.query(statement);
    for (; !rs.isEof(); rs.moveNext()) {
        if (!take(read(rs, rs.isoDate(1))))
            break;
    }
    return rs.ok();
}

}  // namespace

std::optional<TextGroups> QueryEntryTextGroups(Database& db, ListText column)
{
    return groupsOf(db, entryKeyedTexts(column));
}

std::optional<TextGroups> QueryTransferTextGroups(Database& db, ListText column)
{
    if (column == ListText::Description)
        return groupsOf(db, distinctValues(TransferTable(Ledger::Done), QStringLiteral("opis")));
    return groupsOf(db, QStringLiteral("SELECT id, nazwa FROM konta"));
}

namespace {

// Whether a sorted list of done rows is read group by group: a list of more
// rows than one statement reads at once in good time, and of more than a
// quarter of its table, so that each group's index finds the list's rows
// among its own without reading far (the highest id bounds the table's rows).
bool readsInGroups(Database& db, Ledger ledger, const QString& table, qint64 listedRows)
{
    constexpr qint64 RowsReadWhole = 20000;
    if (ledger != Ledger::Done || listedRows <= RowsReadWhole)
        return false;
    const QVariant highestId = db.scalar(QStringLiteral("SELECT max(id) FROM %1").arg(table));
    return highestId.isValid() && listedRows * 4 > highestId.toLongLong();
}

}  // namespace

std::optional<TextGroups> QueryEntryGroupsToRead(Database& db, Ledger ledger, ListText column, qint64 listedRows)
{
    if (!readsInGroups(db, ledger, EntryTable(ledger), listedRows))
        return std::nullopt;
    return QueryEntryTextGroups(db, column);
}

std::optional<TextGroups> QueryTransferGroupsToRead(Database& db, Ledger ledger, ListText column, qint64 listedRows)
{
    if (!readsInGroups(db, ledger, TransferTable(ledger), listedRows))
        return std::nullopt;
    return QueryTransferTextGroups(db, column);
}

std::optional<ListPartEnd> QueryEntryPart(Database& db, const EntryListFilter& filter, ListOrder order,
                                          const ListPage& page, std::vector<EntryListRow>& rows)
{
    const QString t = EntryTable(filter.Book);
    const Order own = readingOrder(ownOrder(t, order), page.backwards);
    const auto partOfGroup = [&](const QVariantList& keys, const std::optional<ListKey>& key, int limit) {
        return entryPart(t, groupChoice(t, filter, page.sort.by, keys), own, key, limit, false);
    };
    const auto oneStatement = [&](int wanted) -> PartStatement {
        if (page.sort.by != ListText::None) {
            const Order byText =
                readingOrder(sortedOrder(entryText(t, page.sort.by), page.sort, ownOrder(t, order)), page.backwards);
            return {entryPart(t, sortedChoice(t, filter, page.sort.by), byText, page.after, wanted, true), 8};
        }
        if (page.limit == 0) {
            // A whole list in one statement with its names joined.
            return {SqlCondition(entryColumns(t) + u' ') + entrySource(t, filter) + following(own, page.after)
                    + orderBy(own)};
        }
        return {entryPart(t, entryChoice(t, filter), own, page.after, wanted, false)};
    };
    return readPart(db, page, rows, entryRow, partOfGroup, oneStatement);
}

namespace {

// The names of every account, counterparty and category, for a whole list
// read to its end: a few hundred names, where joining them in the statement
// looks up three for each of up to a million entries.
struct EntryNames {
    QHash<qint64, QString> accounts;
    QHash<qint64, QString> counterparties;
    // The names of each kind and code's categories, in the order of their
    // ids, as the join gives them.
    QHash<std::pair<qint64, QString>, QStringList> categories;
};

std::optional<EntryNames> readEntryNames(Database& db)
{
    EntryNames names;
    const auto read = [&db](const char* statement, const auto& keep) {
        Recordset rs = db.query(QString::fromLatin1(statement));
        for (; !rs.isEof(); rs.moveNext())
            keep(rs);
        return rs.ok();
    };
    if (!read("SELECT id, nazwa FROM konta",
              [&](const Recordset& rs) { names.accounts.insert(rs.integer(0), rs.string(1)); })
        || !read("SELECT id, skrocona FROM kontrahent",
                 [&](const Recordset& rs) { names.counterparties.insert(rs.integer(0), rs.string(1)); })
        || !read("SELECT rodzaj, identyfikator, nazwa FROM kategorie ORDER BY id", [&](const Recordset& rs) {
               names.categories[{rs.integer(0), rs.string(1)}] << rs.string(2);
           }))
        return std::nullopt;
    return names;
}

// The entries of a list without a search phrase with their names from
// memory, as the join would give them: an entry whose account or category
// is gone is left out, one whose code two categories share is handed over
// under each, and one without a counterparty has an empty name.
bool forEachEntryNamedInMemory(Database& db, const EntryListFilter& filter, ListOrder order,
                               const std::function<bool(const EntryListRow&)>& take)
{
    const std::optional<EntryNames> names = readEntryNames(db);
    if (!names)
        return false;
    const QString t = EntryTable(filter.Book);
    Recordset rs = db.query(SqlCondition(QStringLiteral("SELECT %1.id, %1.data, %1.przychod, %1.wydatek, %1.opis, "
                                                        "%1.rodzaj, %1.kategoria, %1.konto, %1.kontrahent "
                                                        "FROM %1 WHERE 1=1 ")
                                             .arg(t))
                            + entryConditions(t, filter, Names::InMemory) + orderBy(ownOrder(t, order)));
    for (; !rs.isEof(); rs.moveNext()) {
        const auto account = names->accounts.constFind(rs.integer(7));
        const auto categories = names->categories.constFind({rs.integer(5), rs.string(6)});
        if (account == names->accounts.cend() || categories == names->categories.cend())
            continue;
        EntryListRow row{rs.integer(0),
                         rs.isoDate(1),
                         centsField(rs, 2),
                         centsField(rs, 3),
                         QString(),
                         *account,
                         names->counterparties.value(rs.integer(8)),
                         rs.string(4)};
        for (const QString& category : *categories) {
            row.category = category;
            if (!take(row))
                return rs.ok();
        }
    }
    return rs.ok();
}

}  // namespace

bool ForEachEntry(Database& db, const EntryListFilter& filter, ListOrder order,
                  const std::function<bool(const EntryListRow&)>& take)
{
    if (filter.SearchPhrase.isEmpty())
        return forEachEntryNamedInMemory(db, filter, order, take);
    // A search matches the names too: they are joined in the statement.
    const QString t = EntryTable(filter.Book);
    return forEachRow(db, SqlCondition(entryColumns(t) + u' ') + entrySource(t, filter) + orderBy(ownOrder(t, order)),
                      entryRow, take);
}

std::optional<std::vector<EntryListRow>> QueryEntryList(Database& db, const EntryListFilter& filter, ListOrder order,
                                                        int limit)
{
    return wholeList(db, filter, order, limit, QueryEntryPart);
}

std::optional<EntryListTotals> QueryEntryTotals(Database& db, const EntryListFilter& filter)
{
    const QString t = EntryTable(filter.Book);
    // Every done entry of the account scope: the separator matters only to a search.
    EntryListFilter everyDoneEntry;
    everyDoneEntry.Account = filter.Account;
    everyDoneEntry.DecimalSeparator = filter.DecimalSeparator;
    const SqlCondition statement =
        filter == everyDoneEntry
            ? doneEntryTotalsOf(filter.Account)
            : SqlCondition(QStringLiteral("SELECT COUNT(*), IFNULL(SUM(%1), 0), IFNULL(SUM(%2), 0) ")
                               .arg(centsOf(t + QStringLiteral(".przychod")), centsOf(t + QStringLiteral(".wydatek"))))
                  + entrySource(t, filter);
    Recordset rs = db.query(statement);
    if (!rs.ok() || rs.isEof())
        return std::nullopt;
    return EntryListTotals{rs.value(0).toLongLong(), rs.value(1).toLongLong(), rs.value(2).toLongLong()};
}

std::optional<ListPartEnd> QueryTransferPart(Database& db, const TransferListFilter& filter, ListOrder order,
                                             const ListPage& page, std::vector<TransferListRow>& rows)
{
    const QString t = TransferTable(filter.Book);
    const bool sorted = page.sort.by != ListText::None;
    const Order own = readingOrder(ownOrder(t, order), page.backwards);
    const auto partOfGroup = [&](const QVariantList& keys, const std::optional<ListKey>& key, int limit) {
        return transferPart(t, filter, own, key, limit, transferGroup(t, page.sort.by, keys));
    };
    const auto oneStatement = [&](int wanted) -> PartStatement {
        if (!sorted && page.limit != 0)
            return {transferPart(t, filter, own, page.after, wanted)};
        // A whole list, or a sorted one, in one statement with the accounts joined.
        Order byText = ownOrder(t, order);
        QString columns = transferColumns(t);
        if (sorted) {
            byText = sortedOrder(transferText(t, page.sort.by), page.sort, byText);
            columns += u',' + transferText(t, page.sort.by);
        }
        byText = readingOrder(byText, page.backwards);
        return {SqlCondition(columns + u' ') + transferSource(t, filter) + following(byText, page.after)
                    + orderBy(byText) + limitTo(wanted),
                sorted ? 10 : -1};
    };
    return readPart(db, page, rows, transferRow, partOfGroup, oneStatement);
}

bool ForEachTransfer(Database& db, const TransferListFilter& filter, ListOrder order,
                     const std::function<bool(const TransferListRow&)>& take)
{
    const QString t = TransferTable(filter.Book);
    return forEachRow(db,
                      SqlCondition(transferColumns(t) + u' ') + transferSource(t, filter) + orderBy(ownOrder(t, order)),
                      transferRow, take);
}

std::optional<std::vector<TransferListRow>> QueryTransferList(Database& db, const TransferListFilter& filter,
                                                              ListOrder order, int limit)
{
    return wholeList(db, filter, order, limit, QueryTransferPart);
}

std::optional<TransferListTotals> QueryTransferTotals(Database& db, const TransferListFilter& filter)
{
    const QString t = TransferTable(filter.Book);
    const SqlCondition statement = SqlCondition("SELECT COUNT(*), IFNULL(SUM(") + transferShownCents(t, filter.Account)
                                   + SqlCondition("), 0) ") + transferSource(t, filter);
    Recordset rs = db.query(statement);
    if (!rs.ok() || rs.isEof())
        return std::nullopt;
    return TransferListTotals{rs.value(0).toLongLong(), rs.value(1).toLongLong()};
}

qint64 TransferShownCents(const TransferListRow& row, const AccountScope& scope)
{
    if (scope.level == AccountScope::Level::Kind && scope.id != 0 && row.sourceKind != row.destinationKind)
        return row.amountCents * ((row.destinationKind == scope.id) + (row.sourceKind == scope.id));
    if (scope.level == AccountScope::Level::Account && scope.id != 0)
        return row.amountCents * ((row.destinationId == scope.id) + (row.sourceId == scope.id));
    return row.amountCents;
}

RowDelete DeleteEntryRow(Database& db, Ledger ledger, qint64 id) { return deleteRow(db, EntryTable(ledger), id); }

RowDelete DeleteTransferRow(Database& db, Ledger ledger, qint64 id) { return deleteRow(db, TransferTable(ledger), id); }

}  // namespace brivna
