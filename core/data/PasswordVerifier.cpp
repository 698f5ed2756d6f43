#include "core/data/PasswordVerifier.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QStringList>

#include <openssl/evp.h>
#include <optional>

namespace brivna {

namespace {

const QString Scheme = QStringLiteral("pbkdf2-sha256");
constexpr int MaxIterations = 10000000;  // a damaged row must not stall the start-up
constexpr int SaltBytes = 16;
constexpr int KeyBytes = 32;
constexpr int MaxKeyBytes = 1024;

// PBKDF2 (RFC 8018) with HMAC-SHA-256, the password as UTF-8; empty when
// the derivation failed, which matches no stored key.
QByteArray DeriveKey(const QString& password, const QByteArray& salt, int iterations, int keyBytes)
{
    const QByteArray secret = password.toUtf8();
    QByteArray key(keyBytes, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()), iterations,
                          EVP_sha256(), keyBytes, reinterpret_cast<unsigned char*>(key.data()))
        != 1)
        return {};
    return key;
}

// Compares without stopping at the first difference, so the time taken does
// not tell how much of a guess was right.
bool EqualInConstantTime(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

// A stored verifier taken apart: its work factor, salt and key.
struct ParsedVerifier {
    int iterations = 0;
    QByteArray salt;
    QByteArray key;
};

// A verifier in either stored form; nothing where the text is none.
std::optional<ParsedVerifier> parseVerifier(const QString& stored)
{
    const bool hexForm = !stored.contains(u'$');
    const QStringList parts = stored.split(hexForm ? u':' : u'$');
    if (parts.size() != 4 || parts[0] != Scheme)
        return std::nullopt;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    const auto decode = [hexForm](const QString& text) {
        return hexForm ? QByteArray::fromHex(text.toLatin1()) : QByteArray::fromBase64(text.toLatin1());
    };
    ParsedVerifier verifier{iterations, decode(parts[2]), decode(parts[3])};
    if (!ok || iterations < 1 || iterations > MaxIterations || verifier.salt.isEmpty() || verifier.key.isEmpty()
        || verifier.key.size() > MaxKeyBytes)
        return std::nullopt;
    return verifier;
}

PasswordWorkFactors workFactors;

}  // namespace

void SetPasswordWorkFactors(const PasswordWorkFactors& factors) { workFactors = factors; }

QString MakePasswordVerifier(const QString& password, int iterations)
{
    QByteArray salt(SaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    return QStringList{Scheme, QString::number(iterations), QString::fromLatin1(salt.toBase64()),
                       QString::fromLatin1(DeriveKey(password, salt, iterations, KeyBytes).toBase64())}
        .join(u'$');
}

bool IsPasswordVerifier(const QString& stored) { return parseVerifier(stored).has_value(); }

bool CheckPasswordVerifier(const QString& typed, const QString& stored)
{
    const std::optional<ParsedVerifier> verifier = parseVerifier(stored);
    return verifier
           && EqualInConstantTime(DeriveKey(typed, verifier->salt, verifier->iterations, int(verifier->key.size())),
                                  verifier->key);
}

QString ProgramPasswordOf(const QString& typed) { return typed.trimmed(); }

QString MakeStoredPassword(const QString& password)
{
    return password.isEmpty() ? QString() : MakePasswordVerifier(password, workFactors.programPassword);
}

bool IsPlainStoredPassword(const QString& stored)
{
    return !stored.isEmpty() && !stored.startsWith(Scheme + u'$') && !stored.startsWith(Scheme + u':');
}

bool CheckStoredPassword(const QString& typed, const QString& stored)
{
    if (!IsPlainStoredPassword(stored))
        return CheckPasswordVerifier(typed, stored);
    // Equal-length digests, so that neither the length nor the first
    // difference shows in the time taken.
    const auto digest = [](const QString& text) {
        return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256);
    };
    return EqualInConstantTime(digest(typed), digest(stored));
}

QString MakeAccessVerifier(const QString& password) { return MakePasswordVerifier(password, workFactors.access); }

bool CheckAccessVerifier(const QString& verifier, const QString& password)
{
    return CheckPasswordVerifier(password, verifier);
}

}  // namespace brivna
