#pragma once
// The help desk's two pages and its replies. A question goes to
// "question.php", an answer is asked of "answer.php"; both are GET requests
// with the keys userid, haslo and question in that order, every value
// URL-encoded in the Windows-1250 code page (UrlEncode). The whole body of
// the reply is the answer, compared exactly: "brak" (nothing), "ok " followed
// by a text (the text may be empty), or anything else.

#include <QString>
#include <QUrl>

namespace brivna {

// The environment variable that points the program at another help desk.
inline constexpr const char* HelpDeskAddressVariable = "BRIVNA_HELPDESK_URL";

// The help desk's base address, ending in "/": the environment variable when
// it is set, else the setting HelpDesk/Address, whose default is the help
// desk's https address. Whether it may be used at all is the fetch's check
// (https, or http to this machine).
QString HelpDeskBaseAddress();

// The request for a page: the base address, the page and the three keys.
QUrl HelpDeskRequest(const QString& page, const QString& userId, const QString& password, const QString& question);

inline const QString QuestionPage = QStringLiteral("question.php");
inline const QString AnswerPage = QStringLiteral("answer.php");

enum class HelpDeskReplyKind { Nothing, Ok, Other };

struct HelpDeskReply {
    HelpDeskReplyKind kind = HelpDeskReplyKind::Other;
    QString text;  // after "ok ": the help desk's id of a question, or an answer
};

HelpDeskReply ParseHelpDeskReply(const QString& body);

}  // namespace brivna
