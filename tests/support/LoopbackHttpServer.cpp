/*
 * Serves HTTP to the code under test from sockets driven by the test thread's event loop. A new
 * connection gets an entry in received_, its bytes gather there up to the blank line that ends the
 * head, and then the front of replies decides the answer. A connection is answered at most once,
 * whatever it sends after its first head.
 */
#include "tests/support/LoopbackHttpServer.h"

#include <QHostAddress>
#include <QTcpSocket>

#include <vector>

namespace brivna::test {

ScriptedReply Reply(const QString& body, int status)
{
    return {ScriptedReply::Kind::Answer, status, body.toUtf8(), true};
}

ScriptedReply StallingReply() { return {ScriptedReply::Kind::Stall, 0, {}, true}; }

LoopbackHttpServer::LoopbackHttpServer()
{
    server_.listen(QHostAddress::LocalHost);
    connect(&server_, &QTcpServer::newConnection, this, &LoopbackHttpServer::accept);
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    // Aborting ends in the disconnected handler, which forgets the socket.
    std::vector<QTcpSocket*> open;
    // The disconnected handler erases from received_, which would invalidate this loop's iterator,
    // so the sockets are copied out before the first abort.
    for (const auto& entry : received_)
        open.push_back(entry.first);
    for (QTcpSocket* socket : open)
        socket->abort();
}

QString LoopbackHttpServer::address(const QString& path) const
{
    // The path goes in last, so a sequence such as %20 in it is not taken for a place marker.
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path);
}

void LoopbackHttpServer::accept()
{
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        socket->setParent(this);
        received_[socket];
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            received_.erase(socket);
            socket->deleteLater();
        });
    }
}

void LoopbackHttpServer::read(QTcpSocket* socket)
{
    QByteArray& data = received_[socket];
    // Taken before the new bytes are added: if the head was whole already, these bytes are a body
    // or a second request.
    const bool complete = data.contains("\r\n\r\n");
    data += socket->readAll();
    if (complete || !data.contains("\r\n\r\n"))
        return;  // answered already, or the head is not all there yet
    requestLines << QString::fromLatin1(data.left(data.indexOf("\r\n")));
    requestHeads << data.left(data.indexOf("\r\n\r\n"));
    // Runs before the queue is read, so the callback can still add the reply to this very request.
    if (onRequest)
        onRequest();
    ScriptedReply reply = replies.empty() ? Reply(QStringLiteral("not found"), 404) : replies.front();
    if (!replies.empty())
        replies.pop_front();
    if (reply.kind == ScriptedReply::Kind::Stall)
        return;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " Scripted\r\n"
                      "Content-Type: text/plain\r\nConnection: close\r\n";
    if (reply.declareLength)
        head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    socket->write(head + reply.headers + "\r\n" + reply.body);
    socket->disconnectFromHost();
}

quint16 RefusingPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    // Read while the probe listens, as serverPort() is 0 after close().
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

}  // namespace brivna::test
