/*
 * Reads and writes the two kinds of templates: income and expense ones in szablony, transfer ones
 * in szablonywewnetrzne. For each kind the list query and the single-row query share one FROM
 * clause, so a template whose account or category is gone is missing from both. The list queries
 * add the search condition and the sort order to that clause; values are bound as parameters and
 * columns are read back by their aliases. Inserts return the new id or 0, updates and deletes
 * whether the statement succeeded.
 */
#include "transactions/TemplateQueries.h"

#include <initializer_list>

namespace brivna {

namespace {

// " AND (a LIKE ? OR b LIKE ? ...)" over the given columns with the search
// text as a bound, escaped pattern; empty when the text is blanks only.
SqlCondition SearchCondition(const QString& search, std::initializer_list<const char*> columns)
{
    const QString trimmed = search.trimmed();
    if (trimmed.isEmpty())
        return {};
    const QString pattern = ContainsPattern(trimmed);
    // Starts with AND, so the query it is added to must already have a WHERE clause. The brackets
    // keep the ORs together; without them a match in a later column would bypass the conditions
    // before it.
    SqlCondition condition(QStringLiteral(" AND ("));
    bool first = true;
    for (const char* column : columns) {
        if (!first)
            condition.sql += QStringLiteral(" OR ");
        // For the columns a and b this gives (a LIKE ? ESCAPE '\' OR b LIKE ? ESCAPE '\'). The
        // column names go into the SQL as text and must therefore be constants from the code,
        // never user input.
        condition.sql += QLatin1String(column) + QStringLiteral(" LIKE ? ESCAPE '\\'");
        // The same pattern is added once per column, because each placeholder takes its own value.
        condition.params << pattern;
        first = false;
    }
    condition.sql += u')';
    return condition;
}

// 0 stands for a failed insert. The id is asked for right after the insert, before another
// statement on the connection can change it.
qint64 insertRow(Database& db, const SqlCondition& statement) { return db.execute(statement) ? db.lastInsertId() : 0; }

// An income or expense template with its account and category (without
// either it is not listed) and its counterparty, if any.
const QString ExternalTemplateSource = QStringLiteral(
    " FROM ((szablony INNER JOIN konta ON szablony.konto = konta.id) "
    "INNER JOIN kategorie ON (szablony.rodzaj = kategorie.rodzaj AND szablony.kategoria = kategorie.identyfikator)) "
    "LEFT JOIN kontrahent ON szablony.kontrahent = kontrahent.id ");

// A transfer template with its two accounts: konta the one the money leaves,
// kontaprim the one it goes to; without either it is not listed.
const QString InternalTemplateSource = QStringLiteral(
    " FROM szablonywewnetrzne, konta, konta AS kontaprim "
    "WHERE konta.id=szablonywewnetrzne.zkonta AND kontaprim.id=szablonywewnetrzne.nakonto ");

}  // namespace

// ---- Income and expense templates ---------------------------------------------------

std::vector<ExternalTemplateRow> QueryExternalTemplates(Database& db, int kind, const QString& search)
{
    // The account's kind gets the alias rodzajkonta, since rodzaj is also a column of the template
    // and of the category. The template kind is the first parameter; the search patterns follow
    // it, in the order of the placeholders.
    SqlCondition query(
        QStringLiteral(
            "SELECT szablony.id AS id, szablony.nazwa AS nazwa, szablony.opis AS opis, konta.nazwa AS konto, "
            "konta.rodzaj AS rodzajkonta, kategorie.nazwa AS kategoria, kontrahent.skrocona AS kontrahent")
            + ExternalTemplateSource + QStringLiteral("WHERE szablony.rodzaj=?"),
        {kind});
    // A template without a counterparty has NULL in skrocona, which LIKE never matches, but it can
    // still be found through the other four columns.
    query += SearchCondition(
        search, {"kontrahent.skrocona", "szablony.nazwa", "szablony.opis", "konta.nazwa", "kategorie.nazwa"});
    // The id settles the order of templates with equal names, so they do not change places between
    // reloads. A collation name cannot be bound as a parameter, so it is put into the text.
    query += QStringLiteral(" ORDER BY szablony.nazwa COLLATE %1, szablony.id").arg(QLatin1String(NameCollation));
    return ReadRows(db.query(query), [](const Recordset& rs) {
        // The values follow the field order of ExternalTemplateRow, with the category before the
        // account, unlike the SELECT. Reading by alias makes the order of the columns irrelevant,
        // but the order here matters.
        return ExternalTemplateRow{rs.id(QStringLiteral("id")),
                                   rs.text(QStringLiteral("nazwa")),
                                   rs.text(QStringLiteral("kategoria")),
                                   rs.text(QStringLiteral("konto")),
                                   int(rs.id(QStringLiteral("rodzajkonta"))),
                                   rs.text(QStringLiteral("kontrahent")),
                                   rs.text(QStringLiteral("opis"))};
    });
}

std::optional<ExternalTemplate> QueryExternalTemplate(Database& db, qint64 id)
{
    Recordset rs = db.query(
        {QStringLiteral("SELECT szablony.id AS id, szablony.rodzaj AS rodzaj, szablony.nazwa AS nazwa, "
                        "szablony.opis AS opis, szablony.konto AS konto, szablony.kategoria AS kategoria, "
                        "szablony.kontrahent AS kontrahent, konta.nazwa AS nazwakonta, konta.rodzaj AS rodzajkonta, "
                        "kategorie.nazwa AS nazwakategorii, kontrahent.skrocona AS nazwakontrahenta")
             + ExternalTemplateSource + QStringLiteral("WHERE szablony.id=?"),
         {id}});
    // Also reached for a template that exists but whose account or category does not, because the
    // inner joins drop its row.
    if (rs.isEof())
        return std::nullopt;
    ExternalTemplate t;
    t.id = rs.id(QStringLiteral("id"));
    t.kind = int(rs.id(QStringLiteral("rodzaj")));
    t.name = rs.text(QStringLiteral("nazwa"));
    t.description = rs.text(QStringLiteral("opis"));
    t.accountId = rs.id(QStringLiteral("konto"));
    t.accountName = rs.text(QStringLiteral("nazwakonta"));
    t.accountKind = int(rs.id(QStringLiteral("rodzajkonta")));
    t.categoryCode = rs.text(QStringLiteral("kategoria"));
    t.categoryName = rs.text(QStringLiteral("nazwakategorii"));
    // Taken from the template itself and not from the joined counterparty, so the stored id is
    // returned even where the join finds no such counterparty. The short name below comes from the
    // joined row.
    t.counterpartyId = rs.id(QStringLiteral("kontrahent"));
    t.counterpartyShortName = rs.text(QStringLiteral("nazwakontrahenta"));
    return t;
}

qint64 InsertExternalTemplate(Database& db, const ExternalTemplateValues& v)
{
    return insertRow(db, {"INSERT INTO szablony (rodzaj,nazwa,konto,kategoria,kontrahent,opis) VALUES (?,?,?,?,?,?)",
                          {v.kind, v.name, v.accountId, v.categoryCode, v.counterpartyId, v.description}});
}

bool UpdateExternalTemplate(Database& db, qint64 id, const ExternalTemplateValues& v)
{
    // The kind is not among the columns written, so v.kind has no effect here: an income template
    // stays one. The id comes last, to match the WHERE placeholder.
    return db.execute({"UPDATE szablony SET konto=?, kategoria=?, kontrahent=?, nazwa=?, opis=? WHERE id=?",
                       {v.accountId, v.categoryCode, v.counterpartyId, v.name, v.description, id}});
}

bool DeleteExternalTemplate(Database& db, qint64 id) { return db.execute({"DELETE FROM szablony WHERE id=?", {id}}); }

// ---- Transfer templates ------------------------------------------------------------

std::vector<InternalTemplateRow> QueryInternalTemplates(Database& db, const QString& search)
{
    // The accounts table is joined twice, so both names and both kinds need aliases of their own:
    // zkonta and rodzajzkonta for the source, nakonto and rodzajnakonto for the destination. In
    // this query zkonta and nakonto are names, whereas QueryInternalTemplate uses the same aliases
    // for ids.
    SqlCondition query(
        QStringLiteral(
            "SELECT szablonywewnetrzne.id AS id, szablonywewnetrzne.nazwa AS nazwa, szablonywewnetrzne.opis AS opis, "
            "konta.nazwa AS zkonta, kontaprim.nazwa AS nakonto, konta.rodzaj AS rodzajzkonta, "
            "kontaprim.rodzaj AS rodzajnakonto")
        + InternalTemplateSource);
    // The shared source already ends in a WHERE condition, so the search can be added directly
    // with its AND. The text is looked for in the names of both accounts.
    query += SearchCondition(search,
                             {"szablonywewnetrzne.nazwa", "szablonywewnetrzne.opis", "konta.nazwa", "kontaprim.nazwa"});
    query += QStringLiteral(" ORDER BY szablonywewnetrzne.nazwa COLLATE %1, szablonywewnetrzne.id")
                 .arg(QLatin1String(NameCollation));
    return ReadRows(db.query(query), [](const Recordset& rs) {
        // Here too the order is that of the struct's fields: each account name is followed by its
        // kind, while the SELECT lists both names first.
        return InternalTemplateRow{rs.id(QStringLiteral("id")),        rs.text(QStringLiteral("nazwa")),
                                   rs.text(QStringLiteral("zkonta")),  int(rs.id(QStringLiteral("rodzajzkonta"))),
                                   rs.text(QStringLiteral("nakonto")), int(rs.id(QStringLiteral("rodzajnakonto"))),
                                   rs.text(QStringLiteral("opis"))};
    });
}

std::optional<InternalTemplate> QueryInternalTemplate(Database& db, qint64 id)
{
    // The condition on the id starts with AND and not WHERE, because the source already contains
    // the two join conditions.
    Recordset rs = db.query(
        {QStringLiteral(
             "SELECT szablonywewnetrzne.id AS id, szablonywewnetrzne.nazwa AS nazwa, szablonywewnetrzne.opis AS opis, "
             "szablonywewnetrzne.zkonta AS zkonta, szablonywewnetrzne.nakonto AS nakonto, konta.nazwa AS nazwazkonta, "
             "kontaprim.nazwa AS nazwanakonto, konta.rodzaj AS rodzajzkonta, kontaprim.rodzaj AS rodzajnakonto")
             + InternalTemplateSource + QStringLiteral("AND szablonywewnetrzne.id=?"),
         {id}});
    // A transfer template with either account missing ends here as well, as it has no row in the
    // join.
    if (rs.isEof())
        return std::nullopt;
    InternalTemplate t;
    t.id = rs.id(QStringLiteral("id"));
    t.name = rs.text(QStringLiteral("nazwa"));
    t.description = rs.text(QStringLiteral("opis"));
    t.sourceAccountId = rs.id(QStringLiteral("zkonta"));
    t.sourceName = rs.text(QStringLiteral("nazwazkonta"));
    t.sourceKind = int(rs.id(QStringLiteral("rodzajzkonta")));
    t.destinationAccountId = rs.id(QStringLiteral("nakonto"));
    t.destinationName = rs.text(QStringLiteral("nazwanakonto"));
    t.destinationKind = int(rs.id(QStringLiteral("rodzajnakonto")));
    return t;
}

qint64 InsertInternalTemplate(Database& db, const InternalTemplateValues& v)
{
    // Source before destination, as in the column list; swapped, the template would move the money
    // the other way, and no statement would fail.
    return insertRow(db, {"INSERT INTO szablonywewnetrzne (nazwa,zkonta,nakonto,opis) VALUES (?,?,?,?)",
                          {v.name, v.sourceAccountId, v.destinationAccountId, v.description}});
}

bool UpdateInternalTemplate(Database& db, qint64 id, const InternalTemplateValues& v)
{
    // The parameters follow the SET list, which has the accounts before the name, unlike the
    // INSERT above.
    return db.execute({"UPDATE szablonywewnetrzne SET zkonta=?, nakonto=?, nazwa=?, opis=? WHERE id=?",
                       {v.sourceAccountId, v.destinationAccountId, v.name, v.description, id}});
}

bool DeleteInternalTemplate(Database& db, qint64 id)
{
    return db.execute({"DELETE FROM szablonywewnetrzne WHERE id=?", {id}});
}

}  // namespace brivna
