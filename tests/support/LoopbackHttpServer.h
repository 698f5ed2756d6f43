#pragma once
// A small web server on 127.0.0.1 inside the test: it records the request
// line of each request and answers from a queue of scripted replies (with
// none left, 404). It runs on the test's own thread: the program's fetch
// waits in an event loop, which serves the server too, so nothing sleeps.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTcpServer>

#include <deque>
#include <functional>
#include <map>

class QTcpSocket;

namespace brivna::test {

struct ScriptedReply {
    enum class Kind { Answer, Stall } kind = Kind::Answer;  // Stall: takes the request and never answers
    int status = 200;
    QByteArray body;
    bool declareLength = true;  // false: no Content-Length; the body ends when the connection does
    QByteArray headers{};       // more header lines, each ending in "\r\n"
};

// A 200 reply with the body as UTF-8.
ScriptedReply Reply(const QString& body, int status = 200);
ScriptedReply StallingReply();

class LoopbackHttpServer : public QObject {
    Q_OBJECT
public:
    LoopbackHttpServer();
    ~LoopbackHttpServer() override;

    quint16 port() const { return server_.serverPort(); }
    // "http://127.0.0.1:<port>" followed by the path.
    QString address(const QString& path = QStringLiteral("/")) const;

    std::deque<ScriptedReply> replies;
    QStringList requestLines;        // "GET /path?query HTTP/1.1", in order
    QList<QByteArray> requestHeads;  // each request's head, its request line and header lines, in order
    // Called as each request has come in, before it is answered.
    std::function<void()> onRequest;

private:
    void accept();
    void read(QTcpSocket* socket);
    QTcpServer server_;
    std::map<QTcpSocket*, QByteArray> received_;
};

// A loopback port where nothing listens: a connection to it is refused.
quint16 RefusingPort();

}  // namespace brivna::test
