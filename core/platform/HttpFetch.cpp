#include "core/platform/HttpFetch.h"

#include "core/platform/CodePage.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QTimer>

#include <memory>

namespace brivna {

namespace {

FetchLimits limitsInUse;

// Bytes Qt keeps waiting for us to read: the cap is checked as they come.
constexpr qint64 ReadBufferSize = 64 * 1024;

bool IsLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

FetchResult Failure(FetchOutcome outcome, int httpStatus = 0) { return {outcome, httpStatus, QString()}; }

// A body sent packed (gzip, deflate...) though it was asked for as it is:
// what came is not the text.
bool IsEncoded(const QNetworkReply& reply)
{
    const QByteArray encoding = reply.rawHeader("Content-Encoding").trimmed().toLower();
    return !encoding.isEmpty() && encoding != "identity";
}

QString DecodeBody(const QByteArray& body)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(body);
    return utf8.hasError() ? FromWindows1250(body) : text;
}

}  // namespace

FetchLimits CurrentFetchLimits() { return limitsInUse; }

FetchLimits SetFetchLimits(const FetchLimits& limits)
{
    const FetchLimits previous = limitsInUse;
    limitsInUse = limits;
    return previous;
}

bool IsAllowedAddress(const QUrl& address)
{
    if (!address.isValid() || address.host().isEmpty())
        return false;
    const QString scheme = address.scheme().toLower();
    return scheme == QLatin1String("https") || (scheme == QLatin1String("http") && IsLoopbackHost(address.host()));
}

QString AddressForMessages(const QUrl& address)
{
    return address.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toDisplayString();
}

FetchResult FetchText(const QUrl& address)
{
    if (!IsAllowedAddress(address))
        return Failure(FetchOutcome::AddressRefused);
    const FetchLimits limits = limitsInUse;

    QNetworkAccessManager manager;
    if (IsLoopbackHost(address.host()))
        manager.setProxy(QNetworkProxy::NoProxy);  // a proxy from the environment would not reach our own machine
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Asked for as it is, so that the size cap holds for what comes over the
    // wire: left to itself, Qt asks for compressed replies and unpacks them,
    // and a small reply that unpacks to a huge one held the fetch to its time-out.
    request.setRawHeader("Accept-Encoding", "identity");
    const std::unique_ptr<QNetworkReply> reply(manager.get(request));
    reply->setReadBufferSize(ReadBufferSize);

    QByteArray body;
    bool timedOut = false;
    bool tooLarge = false;
    bool encoded = false;
    const auto readSoFar = [&] {
        body += reply->readAll();
        if (body.size() > limits.maxBytes && !tooLarge) {
            tooLarge = true;
            reply->abort();
        }
    };
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, [&] {
        // A declared length over the cap, or a body packed against the
        // request, ends the transfer before the body comes.
        if (tooLarge || encoded)
            return;
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        tooLarge = length.isValid() && length.toLongLong() > limits.maxBytes;
        encoded = !tooLarge && IsEncoded(*reply);
        if (tooLarge || encoded)
            reply->abort();
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, readSoFar);
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(limits.timeout);
    if (!reply->isFinished())
        loop.exec();
    deadline.stop();

    if (timedOut)
        return Failure(FetchOutcome::TimedOut);
    if (!tooLarge && !encoded)
        readSoFar();
    if (tooLarge)
        return Failure(FetchOutcome::TooLarge);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (encoded)
        return Failure(FetchOutcome::ConnectionFailed, status);
    if (status == 0 || (reply->error() != QNetworkReply::NoError && status >= 200 && status <= 299))
        return Failure(FetchOutcome::ConnectionFailed, status);
    if (status < 200 || status > 299)
        return Failure(FetchOutcome::HttpError, status);
    return {FetchOutcome::Ok, status, DecodeBody(body)};
}

}  // namespace brivna
