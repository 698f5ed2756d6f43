/*
 * Reads and changes the table pytania on the database the caller passes in. Rows become
 * QuestionRow values through ReadQuestion, while changes to an existing question go through
 * ChangeQuestion, which asks for a changed row as well as a statement that succeeded. An insert
 * has no row to look for, so it reports the new id instead.
 */
#include "questions/QuestionQueries.h"

namespace brivna {

namespace {

QuestionRow ReadQuestion(const Recordset& rs)
{
    // Filled by position, so this order must follow the fields of QuestionRow. All but the id are
    // QString, and two swapped columns would still compile.
    return {rs.id(QStringLiteral("id")),
            rs.text(QStringLiteral("pytanie")),
            rs.text(QStringLiteral("idpytania")),
            rs.text(QStringLiteral("datawyslania")),
            rs.text(QStringLiteral("dataodpowiedzi")),
            rs.text(QStringLiteral("odpowiedz"))};
}

// One statement that must change exactly the question's row.
bool ChangeQuestion(Database& db, const SqlCondition& statement) { return db.execute(statement) && db.changes() > 0; }

}  // namespace

std::optional<std::vector<QuestionRow>> QueryQuestions(Database& db)
{
    return TryReadRows(db.query("SELECT * FROM pytania"), ReadQuestion);
}

std::optional<QuestionRow> QueryQuestion(Database& db, qint64 id)
{
    Recordset rs = db.query({"SELECT * FROM pytania WHERE id=?", {id}});
    if (rs.isEof())
        return std::nullopt;
    return ReadQuestion(rs);
}

std::optional<qint64> InsertQuestion(Database& db, const QString& text)
{
    if (!db.execute({"INSERT INTO pytania (pytanie) VALUES (?)", {text}}))
        return std::nullopt;
    // Takes no argument that names the row, so it must be asked before anything else is inserted
    // through db.
    return db.lastInsertId();
}

bool UpdateQuestionText(Database& db, qint64 id, const QString& text)
{
    return ChangeQuestion(db, {"UPDATE pytania SET pytanie=? WHERE id=?", {text, id}});
}

bool DeleteQuestion(Database& db, qint64 id) { return ChangeQuestion(db, {"DELETE FROM pytania WHERE id=?", {id}}); }

bool MarkQuestionSent(Database& db, qint64 id, const QDate& day, const QString& serverId)
{
    // The day and the help desk's id go in with one statement, so a question cannot end up with
    // only one of them.
    return ChangeQuestion(db, {"UPDATE pytania SET datawyslania=?, idpytania=? WHERE id=?", {day, serverId, id}});
}

bool StoreAnswer(Database& db, qint64 id, const QDate& day, const QString& answer)
{
    return ChangeQuestion(db, {"UPDATE pytania SET dataodpowiedzi=?, odpowiedz=? WHERE id=?", {day, answer, id}});
}

}  // namespace brivna
