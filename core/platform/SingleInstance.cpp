#include "core/platform/SingleInstance.h"

#include "core/data/Database.h"
#include "core/platform/PrivateFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>

#include <cstdlib>
#include <optional>

#ifdef Q_OS_LINUX
#include <sys/socket.h>
#endif
#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace brivna {

namespace {

const QByteArray RaiseRequest = "raise";
const QByteArray PingRequest = "ping";
const QByteArray Answer = "ok";
constexpr int ConnectTimeoutMs = 1000;
constexpr int AnswerTimeoutMs = 3000;
constexpr std::chrono::milliseconds LockRetry{100};

LockClock realClock;
LockClock* installedClock = nullptr;

LockClock& clock() { return installedClock ? *installedClock : realClock; }

// True when the other end of a connected channel runs as this user. The
// channel's place is the user's own, but the administrator reaches every
// user's: a copy of another user is not ours to hand over to.
bool peerIsThisUser(const QLocalSocket& socket)
{
#ifdef Q_OS_LINUX
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0
           && peer.uid == ::geteuid();
#else
    Q_UNUSED(socket);
    return true;
#endif
}

// Sends one request to this user's running copy; true when it answered.
bool sendRequest(const QString& title, const QByteArray& request)
{
    QLocalSocket socket;
    socket.connectToServer(InstanceServerName(title));
    if (!socket.waitForConnected(ConnectTimeoutMs) || !peerIsThisUser(socket))
        return false;
    socket.write(request + '\n');
    socket.waitForBytesWritten(ConnectTimeoutMs);
    while (!socket.canReadLine() && socket.waitForReadyRead(AnswerTimeoutMs)) {
    }
    return socket.canReadLine() && socket.readLine().trimmed() == Answer;
}

// How long ago a lock file that names no owner was last written; nothing
// when there is no such file. A time far ahead of the clock (set back since)
// counts as old: it says nothing of how fresh the file is.
std::optional<std::chrono::milliseconds> ownerlessFor(const QLockFile& lock, const QString& lockPath)
{
    qint64 pid = 0;
    QString host, program;
    if (lock.getLockInfo(&pid, &host, &program))
        return std::nullopt;
    const QFileInfo file(lockPath);
    if (!file.exists())
        return std::nullopt;
    const qint64 age = file.lastModified().msecsTo(clock().now());
    return std::chrono::milliseconds(std::abs(age));
}

// True when the lock file is there, names no owner and has not been written
// for OwnerlessLockAge.
bool isOwnerless(const QLockFile& lock, const QString& lockPath)
{
    const auto age = ownerlessFor(lock, lockPath);
    return age && *age >= RunningInstance::OwnerlessLockAge;
}

// True while a lock file that names no owner is too young to be taken over:
// whoever made it may still be about to write its name.
bool isOwnerlessAndYoung(const QLockFile& lock, const QString& lockPath)
{
    const auto age = ownerlessFor(lock, lockPath);
    return age && *age < RunningInstance::OwnerlessLockAge;
}

}  // namespace

QDateTime LockClock::now() const { return QDateTime::currentDateTime(); }

void LockClock::pause(std::chrono::milliseconds length) { QThread::msleep(length.count()); }

LockClock* SetLockClock(LockClock* clock)
{
    LockClock* previous = installedClock;
    installedClock = clock;
    return previous;
}

QString InstanceServerName(const QString& title)
{
    return InstanceServerNameIn(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation), title);
}

QString InstanceServerNameIn(const QString& runtimeFolder, const QString& title)
{
#ifdef Q_OS_WIN
    Q_UNUSED(runtimeFolder);
    return title + u'-' + qEnvironmentVariable("USERNAME");
#else
    if (!runtimeFolder.isEmpty())
        return QDir(runtimeFolder).filePath(title + QStringLiteral(".instance"));
    return QDir(QDir::tempPath()).filePath(QStringLiteral("%1-%2.instance").arg(title).arg(::geteuid()));
#endif
}

QString InstanceLockPath() { return QDir(DataFolder()).filePath(QStringLiteral("fendro.lock")); }

bool PreviousInstance(const QString& title) { return sendRequest(title, RaiseRequest); }

bool IsInstanceRunning(const QString& title) { return sendRequest(title, PingRequest); }

RunningInstance::RunningInstance(const QString& lockPath) : lockPath_(lockPath), lock_(lockPath)
{
    // Held for the whole run: only a lock whose process has gone is stale.
    lock_.setStaleLockTime(0);
}

RunningInstance::Claim RunningInstance::claim(const QString& title, std::chrono::milliseconds wait)
{
    const QDateTime deadline = clock().now().addMSecs(wait.count());
    while (!lock_.tryLock(0)) {
        if (lock_.error() != QLockFile::LockFailedError)
            return Claim::Alone;  // no lock file can be made: the run goes on without one
        if (!title.isEmpty() && PreviousInstance(title))
            return Claim::HandedOver;
        if (removeOwnerlessLock())
            continue;
        // A lock of this very process is not given up while it waits.
        qint64 pid = 0;
        QString host, program;
        const bool ownLock = lock_.getLockInfo(&pid, &host, &program) && pid == QCoreApplication::applicationPid()
                             && host == QSysInfo::machineHostName();
        // A lock that names no owner is waited for until it may be taken
        // over, however short the wait: a run that ended just after making
        // it keeps nobody out.
        if (ownLock || (clock().now() >= deadline && !isOwnerlessAndYoung(lock_, lockPath_)))
            return Claim::InUse;
        clock().pause(LockRetry);
    }
    // It names the program, its process and the machine: the user's alone.
    MakeFilePrivate(lockPath_);
    return Claim::Alone;
}

bool RunningInstance::removeOwnerlessLock()
{
    if (!isOwnerless(lock_, lockPath_))
        return false;
    // One remover at a time, or a second one could remove the lock that the
    // first has just made in its place: the guard QLockFile itself takes to
    // remove a stale lock. The removal fails while a live process holds the
    // file open under its lock, whatever the file says.
    QLockFile guard(lockPath_ + QStringLiteral(".rmlock"));
    return guard.tryLock(0) && isOwnerless(lock_, lockPath_) && lock_.removeStaleLockFile();
}

QString RunningInstance::lockHolder() const
{
    const QString file = QDir::toNativeSeparators(lockPath_);
    qint64 pid = 0;
    QString host, program;
    if (!lock_.getLockInfo(&pid, &host, &program))
        return file;
    QString holder = QStringLiteral("%1 (%2)").arg(program).arg(pid);
    if (host != QSysInfo::machineHostName())
        holder += QStringLiteral(" @ ") + host;
    return holder + u'\n' + file;
}

QString RunningInstance::lockHolderProgram() const
{
    qint64 pid = 0;
    QString host, program;
    return lock_.getLockInfo(&pid, &host, &program) ? program : QString();
}

RunningInstance::Holder RunningInstance::lockHolderKind(const QString& title) const
{
    // Brivna's main window answers on its channel; every other run is known
    // by the program its lock file names (by its executable).
    if (IsInstanceRunning(title))
        return Holder::MainProgram;
    const QString program = lockHolderProgram();
    if (program == QLatin1String("brivna"))
        return Holder::Reminder;
    if (program == QLatin1String("devededu"))
        return Holder::ArchiveProgram;
    if (program == QLatin1String("plondra"))
        return Holder::Uninstaller;
    return Holder::Other;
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
