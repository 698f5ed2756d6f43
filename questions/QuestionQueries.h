#pragma once
// Every statement of the questions to the help desk (table pytania). Each
// change is one statement with bound values and reports whether it changed
// the question's row (false when the statement failed or the row is gone).

#include "core/data/Database.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace brivna {

struct QuestionRow {
    qint64 id = 0;
    QString pytanie;         // the question, one line
    QString idpytania;       // the help desk's own id; empty until sent
    QString datawyslania;    // the day it was sent (ISO date); empty = not sent
    QString dataodpowiedzi;  // the day the answer came (ISO date); empty = not answered
    QString odpowiedz;       // the answer as received
    bool operator==(const QuestionRow&) const = default;
};

// Every question in the order the table gives them; nothing when the table
// cannot be read.
std::optional<std::vector<QuestionRow>> QueryQuestions(Database& db);
std::optional<QuestionRow> QueryQuestion(Database& db, qint64 id);

// A new question, not sent yet; its id, or nothing when it was not stored.
std::optional<qint64> InsertQuestion(Database& db, const QString& text);
bool UpdateQuestionText(Database& db, qint64 id, const QString& text);
bool DeleteQuestion(Database& db, qint64 id);

// A send that the help desk took: its id for the question and the day.
bool MarkQuestionSent(Database& db, qint64 id, const QDate& day, const QString& serverId);
// An answer fetched on the day.
bool StoreAnswer(Database& db, qint64 id, const QDate& day, const QString& answer);

}  // namespace brivna
