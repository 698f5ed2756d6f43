#include "core/platform/SecretStore.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <qt6keychain/keychain.h>

#include <chrono>

namespace brivna {

namespace {

// The name the program's entries are filed under in the desktop's store.
const QString ServiceName = QStringLiteral("brivna");

// The store may ask the user to unlock it: wait long enough for an answer,
// but never for ever on a store that hangs.
constexpr std::chrono::minutes AnswerTimeout{2};

// Runs a job and waits for it; false when it did not finish in time (the
// job then deletes itself whenever it ends).
bool RunJob(QKeychain::Job* job)
{
    QPointer<QKeychain::Job> running(job);
    bool finished = false;
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(AnswerTimeout, &loop, &QEventLoop::quit);
    job->start();
    if (!finished)
        loop.exec();
    if (!finished && running)
        running->setAutoDelete(true);
    return finished;
}

class DesktopSecretStore : public SecretStore {
public:
    std::optional<QString> read(const QString& key) override
    {
        auto* job = new QKeychain::ReadPasswordJob(ServiceName);
        job->setAutoDelete(false);
        job->setKey(key);
        if (!RunJob(job))
            return std::nullopt;
        std::optional<QString> secret;
        if (job->error() == QKeychain::NoError)
            secret = job->textData();
        else if (job->error() == QKeychain::EntryNotFound)
            secret = QString();
        delete job;
        return secret;
    }

    bool write(const QString& key, const QString& secret) override
    {
        QKeychain::Job* job = nullptr;
        if (secret.isEmpty()) {
            job = new QKeychain::DeletePasswordJob(ServiceName);
        } else {
            auto* writeJob = new QKeychain::WritePasswordJob(ServiceName);
            writeJob->setTextData(secret);
            job = writeJob;
        }
        job->setAutoDelete(false);
        job->setKey(key);
        if (!RunJob(job))
            return false;
        const bool taken =
            job->error() == QKeychain::NoError || (secret.isEmpty() && job->error() == QKeychain::EntryNotFound);
        delete job;
        return taken;
    }
};

SecretStore* installed = nullptr;

}  // namespace

SecretStore& Secrets()
{
    static DesktopSecretStore desktop;
    return installed ? *installed : desktop;
}

SecretStore* SetSecretStore(SecretStore* store)
{
    SecretStore* previous = installed;
    installed = store;
    return previous;
}

}  // namespace brivna
