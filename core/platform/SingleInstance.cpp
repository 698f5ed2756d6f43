#include "core/platform/SingleInstance.h"

#include "core/data/Database.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

namespace brivna {

namespace {

const QByteArray RaiseRequest = "raise";
const QByteArray PingRequest = "ping";
const QByteArray Answer = "ok";
constexpr int ConnectTimeoutMs = 1000;
constexpr int AnswerTimeoutMs = 3000;

// Sends one request to the running copy; true when a copy took the connection.
// A copy busy for longer than the answer time still counts as running.
bool sendRequest(const QString& title, const QByteArray& request)
{
    QLocalSocket socket;
    socket.connectToServer(InstanceServerName(title));
    if (!socket.waitForConnected(ConnectTimeoutMs))
        return false;
    socket.write(request + '\n');
    socket.waitForBytesWritten(ConnectTimeoutMs);
    while (!socket.canReadLine() && socket.waitForReadyRead(AnswerTimeoutMs)) {
    }
    return true;
}

}  // namespace

QString InstanceServerName(const QString& title)
{
#ifdef Q_OS_WIN
    return title;
#else
    // A socket in the user's runtime folder: other users' copies are not ours.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? title : QDir(runtime).filePath(title + QStringLiteral(".instance"));
#endif
}

QString InstanceLockPath() { return QDir(DataFolder()).filePath(QStringLiteral("fendro.lock")); }

bool PreviousInstance(const QString& title) { return sendRequest(title, RaiseRequest); }

bool IsInstanceRunning(const QString& title) { return sendRequest(title, PingRequest); }

RunningInstance::RunningInstance(const QString& lockPath) : lock_(lockPath)
{
    // Held for the whole run: only a lock whose process has gone is stale.
    lock_.setStaleLockTime(0);
}

RunningInstance::Claim RunningInstance::claim(const QString& title, std::chrono::milliseconds wait)
{
    const QDeadlineTimer deadline(wait);
    while (!lock_.tryLock(0)) {
        if (lock_.error() != QLockFile::LockFailedError || deadline.hasExpired())
            return Claim::Alone;  // no lock to be had: the run goes on without it
        if (!title.isEmpty() && PreviousInstance(title))
            return Claim::AnotherCopy;
        QThread::msleep(100);
    }
    return Claim::Alone;
}

bool RunningInstance::listen(const QString& title, std::function<void()> onRaise)
{
    onRaise_ = std::move(onRaise);
    const QString name = InstanceServerName(title);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(&server_, &QLocalServer::newConnection, &server_, [this] { serve(); });
    if (server_.listen(name))
        return true;
    // Nobody answered on this name, so what is left there is a crashed run's.
    if (server_.serverError() != QAbstractSocket::AddressInUseError || IsInstanceRunning(title))
        return false;
    QLocalServer::removeServer(name);
    return server_.listen(name);
}

void RunningInstance::serve()
{
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
            if (!socket->canReadLine())
                return;
            if (socket->readLine().trimmed() == RaiseRequest && onRaise_)
                onRaise_();
            socket->write(Answer + '\n');
            socket->flush();
            socket->disconnectFromServer();
        });
    }
}

}  // namespace brivna
