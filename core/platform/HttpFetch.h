#pragma once
// Fetches a web address as text. The call reads as a synchronous one: it
// waits for the answer inside an event loop, so the caller's window keeps
// painting (and must itself refuse input while it waits).
//
// Only https goes out; plain http only to a loopback address (a help desk
// run on the same machine, as the tests do). No redirect is followed. The
// reply is asked for uncompressed; it counts only when it comes whole within
// the time-out, fits within the size cap, is not compressed after all and
// carries a success status (2xx), whatever its body; the body is
// then returned as it came, decoded as UTF-8 when it is valid UTF-8 and as
// Windows-1250 otherwise (the code page the requests themselves are written in).

#include <QString>
#include <QUrl>

#include <chrono>

namespace brivna {

struct FetchLimits {
    std::chrono::milliseconds timeout{30'000};  // the whole exchange, connection to last byte
    qint64 maxBytes = 1024 * 1024;              // the body; the connection is dropped beyond it
};

// The limits every fetch uses; SetFetchLimits returns the previous ones
// (tests shorten the time-out so that a stalled reply ends at once).
FetchLimits CurrentFetchLimits();
FetchLimits SetFetchLimits(const FetchLimits& limits);

enum class FetchOutcome {
    Ok,
    AddressRefused,    // not https, nor http to a loopback address
    ConnectionFailed,  // no connection, an unknown host, a broken transfer, a body compressed against the request
    TimedOut,
    TooLarge,
    HttpError,  // a status other than 2xx (httpStatus holds it)
};

struct FetchResult {
    FetchOutcome outcome = FetchOutcome::ConnectionFailed;
    int httpStatus = 0;
    QString text;  // the body; empty unless the outcome is Ok
    bool ok() const { return outcome == FetchOutcome::Ok; }
};

// Whether an address may be fetched: https with a host, or http to a loopback address.
bool IsAllowedAddress(const QUrl& address);

// The address as a message may name it: scheme, host, port and path, without
// user name, password, query or fragment (the query carries the credentials).
QString AddressForMessages(const QUrl& address);

FetchResult FetchText(const QUrl& address);

}  // namespace brivna
