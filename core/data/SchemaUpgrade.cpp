#include "core/data/SchemaUpgrade.h"

#include "core/data/AccountTotals.h"
#include "core/data/Database.h"
#include "core/data/Environment.h"

#include <QElapsedTimer>

#include <sqlite3.h>

#include <algorithm>
#include <array>

namespace brivna {

namespace {

struct PatternColumn {
    const char* name;
    const char* polish;
    const char* english;
    QString* variable;
};

std::array<PatternColumn, 7> patternColumns()
{
    return {{
        {"pubFormatDaty_ddpmmm", "dd-mmm", "dd-mmm", &Env.pubFormatDaty_ddpmmm},
        {"pubFormatDaty_ddpmmmpyy", "dd-mmm-yy", "dd-mmm-yy", &Env.pubFormatDaty_ddpmmmpyy},
        {"pubFormatDaty_ddlmmmlyyyy", "dd/mmm/yyyy", "dd/mmm/yyyy", &Env.pubFormatDaty_ddlmmmlyyyy},
        {"pubFormatDaty_ddsmmmmsyyyy", "dd mmmm yyyy", "mmmm dd yyyy", &Env.pubFormatDaty_ddsmmmmsyyyy},
        {"pubFormatDaty_dd_mmm_yy", "dd_mmm_yy", "dd_mmm_yy", &Env.pubFormatDaty_dd_mmm_yy},
        {"pubFormatDaty_ddpmmmmpyy", "dd-mmmm-yy", "mmmm-dd-yy", &Env.pubFormatDaty_ddpmmmmpyy},
        {"pubFormatDaty_ddpmmmmpyyyy", "dd-mmmm-yyyy", "mm-dd-yyyy", &Env.pubFormatDaty_ddpmmmmpyyyy},
    }};
}

// Objects made anew with nothing to refill: the indexes that sums by period,
// by category and by counterparty read alone (the date index carries the
// kind and code, so a category's sums over a year need no table reads, and
// keeps each day's entries in the order of their ids, so a whole list in
// date order is read in its order with nothing left to sort; the category
// index carries the date, so a category's days of a month are one stretch
// of it); the indexes that read a part of a long list: the entries
// by account, category, counterparty and description, the transfers by
// either account and description, each in the lists' order of date and id,
// so that a list over a kind of accounts, or sorted by one of those texts,
// reads each account's (or text's) rows in order and stops at the part's
// end; and the mark that a first-run wizard keeps in the file while it
// runs (see IsWizardUnderWay).
const std::vector<SchemaObject>& plainObjects()
{
    static const std::vector<SchemaObject> objects{
        {QStringLiteral("index"), QStringLiteral("transakcje_data"),
         QStringLiteral("CREATE INDEX transakcje_data ON transakcje (data, id, rodzaj, kategoria, przychod, wydatek)")},
        {QStringLiteral("index"), QStringLiteral("transakcje_konto"),
         QStringLiteral("CREATE INDEX transakcje_konto ON transakcje (konto, data, id, przychod, wydatek)")},
        {QStringLiteral("index"), QStringLiteral("transakcje_kategoria"),
         QStringLiteral(
             "CREATE INDEX transakcje_kategoria ON transakcje (rodzaj, kategoria, data, id, przychod, wydatek)")},
        {QStringLiteral("index"), QStringLiteral("transakcje_kontrahent"),
         QStringLiteral("CREATE INDEX transakcje_kontrahent ON transakcje (kontrahent, data, id, przychod, wydatek)")},
        {QStringLiteral("index"), QStringLiteral("transakcje_opis"),
         QStringLiteral("CREATE INDEX transakcje_opis ON transakcje (opis, data, id)")},
        {QStringLiteral("index"), QStringLiteral("wewnetrzne_zkonta"),
         QStringLiteral("CREATE INDEX wewnetrzne_zkonta ON wewnetrzne (zkonta, data, id, kwota)")},
        {QStringLiteral("index"), QStringLiteral("wewnetrzne_nakonto"),
         QStringLiteral("CREATE INDEX wewnetrzne_nakonto ON wewnetrzne (nakonto, data, id, kwota)")},
        {QStringLiteral("index"), QStringLiteral("wewnetrzne_opis"),
         QStringLiteral("CREATE INDEX wewnetrzne_opis ON wewnetrzne (opis, data, id)")},
        {QStringLiteral("table"), QStringLiteral("kreatorwtoku"),
         QStringLiteral("CREATE TABLE kreatorwtoku (rozpoczety TEXT NOT NULL)")},
    };
    return objects;
}

// The objects of a list that the file lacks or holds with another definition;
// false when the schema could not be read.
bool findStale(Database& db, const std::vector<SchemaObject>& objects, std::vector<SchemaObject>& stale)
{
    for (const SchemaObject& object : objects) {
        Recordset rs = db.query({"SELECT sql FROM sqlite_master WHERE type=? AND name=?", {object.type, object.name}});
        if (!rs.ok())
            return false;
        if (rs.isEof() || rs.text(QStringLiteral("sql")) != object.sql)
            stale.push_back(object);
    }
    return true;
}

// The name a statement declares its object under, as the engine takes it:
// the word after CREATE [TEMP|TEMPORARY] [UNIQUE] kind [IF NOT EXISTS],
// unquoted, the schema's name before a dot left out; empty where the
// statement is not of that form.
QString declaredName(const QString& statement)
{
    qsizetype at = 0;
    const auto skipSpace = [&] {
        while (at < statement.size() && statement[at].isSpace())
            ++at;
    };
    // The next word, unquoted as the engine unquotes it.
    const auto word = [&] {
        skipSpace();
        if (at >= statement.size())
            return QString();
        const QChar open = statement[at];
        const QChar close = open == u'[' ? QChar(u']') : open;
        if (open == u'"' || open == u'\'' || open == u'`' || open == u'[') {
            QString name;
            for (++at; at < statement.size(); ++at) {
                if (statement[at] != close) {
                    name += statement[at];
                } else if (close != u']' && at + 1 < statement.size() && statement[at + 1] == close) {
                    name += close;  // a doubled quote stands for one
                    ++at;
                } else {
                    ++at;
                    return name;
                }
            }
            return QString();  // never closed
        }
        const qsizetype start = at;
        while (at < statement.size()
               && (statement[at].isLetterOrNumber() || statement[at] == u'_' || statement[at] == u'$'))
            ++at;
        return statement.mid(start, at - start);
    };
    const auto keyword = [](const QString& text, const char* expected) {
        return text.compare(QLatin1String(expected), Qt::CaseInsensitive) == 0;
    };
    if (!keyword(word(), "CREATE"))
        return QString();
    QString next = word();
    for (const char* optional : {"TEMP", "TEMPORARY", "UNIQUE"}) {
        if (keyword(next, optional))
            next = word();
    }
    if (!keyword(next, "TABLE") && !keyword(next, "INDEX") && !keyword(next, "TRIGGER") && !keyword(next, "VIEW"))
        return QString();
    const qsizetype afterKind = at;
    if (!keyword(word(), "IF") || !keyword(word(), "NOT") || !keyword(word(), "EXISTS"))
        at = afterKind;
    QString name = word();
    skipSpace();
    if (at < statement.size() && statement[at] == u'.') {
        ++at;
        name = word();
    }
    return name;
}

// What the derived schema needs done: the objects to make anew.
struct DerivedWork {
    std::vector<SchemaObject> totals;
    std::vector<SchemaObject> plain;
    bool empty() const { return totals.empty() && plain.empty(); }
};

bool findDerivedWork(Database& db, DerivedWork& work)
{
    return findStale(db, AccountTotalsSchema(), work.totals) && findStale(db, plainObjects(), work.plain);
}

bool makeAnew(Database& db, const std::vector<SchemaObject>& objects)
{
    // Types and names are fixed texts of ours, never outside input.
    for (const SchemaObject& object : objects) {
        if (!db.execute(QStringLiteral("DROP %1 IF EXISTS %2").arg(object.type.toUpper(), object.name))
            || !db.execute(object.sql))
            return false;
    }
    return true;
}

// Totals made by a trigger that was missing or different may be wrong: they
// are counted afresh whenever the table or one of its triggers is made anew.
bool doDerivedWork(Database& db, const DerivedWork& work)
{
    return makeAnew(db, work.totals) && (work.totals.empty() || RefillAccountTotals(db)) && makeAnew(db, work.plain);
}

// Calls `working` from the engine while the connection runs statements: at
// once, then at most every WorkingEveryMs.
class WorkingCalls {
public:
    WorkingCalls(Database& db, const std::function<void()>& working) : db_(db), working_(working)
    {
        if (working_)
            sqlite3_progress_handler(db_.handle(), InstructionsBetweenCalls, &WorkingCalls::onProgress, this);
    }
    ~WorkingCalls()
    {
        if (working_)
            sqlite3_progress_handler(db_.handle(), 0, nullptr, nullptr);
    }
    WorkingCalls(const WorkingCalls&) = delete;
    WorkingCalls& operator=(const WorkingCalls&) = delete;

private:
    static constexpr int InstructionsBetweenCalls = 1000;
    static constexpr qint64 WorkingEveryMs = 40;
    static int onProgress(void* self)
    {
        auto* calls = static_cast<WorkingCalls*>(self);
        if (!calls->since_.isValid() || calls->since_.hasExpired(WorkingEveryMs)) {
            calls->working_();
            calls->since_.start();
        }
        return 0;  // the statement goes on
    }
    Database& db_;
    const std::function<void()>& working_;
    QElapsedTimer since_;
};

bool upgrade(Database& db, const UpgradeProgress& progress)
{
    DerivedWork derived;
    if (!findDerivedWork(db, derived))
        return false;

    const QStringList existing = db.columnNames(QStringLiteral("wersjabazy"));
    auto has = [&](const QString& column) { return existing.contains(column, Qt::CaseInsensitive); };
    QStringList columns;
    for (const PatternColumn& c : patternColumns())
        columns << QLatin1String(c.name);
    columns << QStringLiteral("DrukowacZera");

    // Up to date when every column exists and none is empty: a file left half
    // way by an interrupted upgrade is completed, not only a first-version one.
    bool needed = false;
    QStringList nullChecks;
    for (const QString& column : columns) {
        needed = needed || !has(column);
        nullChecks << column + QStringLiteral(" IS NULL");
    }
    if (!needed) {
        const QVariant incomplete = db.scalar(
            QStringLiteral("SELECT COUNT(*) FROM wersjabazy WHERE %1").arg(nullChecks.join(QStringLiteral(" OR "))));
        if (!incomplete.isValid())
            return false;
        if (incomplete.toLongLong() == 0 && derived.empty())
            return true;
    }

    if (progress.starting)
        progress.starting();
    const WorkingCalls calls(db, progress.working);
    // Nothing is written into a damaged file. The check reads the whole file,
    // so it runs only when there is something to write.
    if (!db.checkPagesOnce())
        return false;

    // Column names are fixed texts of ours, never outside input.
    Transaction transaction(db);
    if (!transaction.active())
        return false;
    for (const PatternColumn& c : patternColumns()) {
        const QString name = QLatin1String(c.name);
        if (!has(name) && !db.execute(QStringLiteral("ALTER TABLE wersjabazy ADD COLUMN %1 TEXT").arg(name)))
            return false;
        const char* pattern = Env.EditionLanguage == 1 ? c.polish : c.english;
        if (!db.execute(
                {QStringLiteral("UPDATE wersjabazy SET %1=COALESCE(%1, ?)").arg(name), {QString::fromUtf8(pattern)}}))
            return false;
    }
    if (!has(QStringLiteral("DrukowacZera")) && !db.execute("ALTER TABLE wersjabazy ADD COLUMN DrukowacZera INTEGER"))
        return false;
    if (!db.execute("UPDATE wersjabazy SET DrukowacZera=COALESCE(DrukowacZera, 1)"))
        return false;
    return doDerivedWork(db, derived) && transaction.commit();
}

}  // namespace

const std::vector<SchemaObject>& DerivedSchema()
{
    static const std::vector<SchemaObject> objects = [] {
        std::vector<SchemaObject> all = AccountTotalsSchema();
        all.insert(all.end(), plainObjects().begin(), plainObjects().end());
        return all;
    }();
    return objects;
}

bool UpgradeRenews(const SchemaObject& object)
{
    return std::any_of(
               DerivedSchema().begin(), DerivedSchema().end(),
               [&](const SchemaObject& own) {
        return own.type == object.type && own.name.compare(object.name, Qt::CaseInsensitive) == 0;
               })
        && declaredName(object.sql) == object.name;
}

bool UpgradeDerivedSchema(Database& db)
{
    DerivedWork work;
    return findDerivedWork(db, work) && doDerivedWork(db, work);
}

bool UpgradeSchema(Database& db) { return upgrade(db, {}); }

bool UpgradeSchemaAndLoadFormats(const UpgradeProgress& progress)
{
    if (!ConnectDatabase())
        return false;
    Database& db = *SharedDatabase();
    if (!upgrade(db, progress))
        return false;

    QStringList names;
    for (const PatternColumn& c : patternColumns())
        names << QLatin1String(c.name);
    Recordset rs = db.query(QStringLiteral("SELECT %1, DrukowacZera FROM wersjabazy LIMIT 1").arg(names.join(u',')));
    if (rs.isEof())
        return true;  // no row: the patterns stay empty and dates use the locale's form
    int index = 0;
    for (const PatternColumn& c : patternColumns()) {
        const QVariant value = rs.value(index++);
        if (value.isNull())
            break;  // a null pattern stops the copying, as the stored row is incomplete
        *c.variable = value.toString();
    }
    return true;
}

}  // namespace brivna
