/*
 * Turns a password into a text that carries its own salt and iteration count, and checks a typed
 * password by deriving the key again from those two. Texts made with another count therefore still
 * match after Iterations changes, up to MaxIterations.
 */
#include "ProgramPassword.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace brivna {

namespace {

const QString Scheme = QStringLiteral("pbkdf2-sha256");
constexpr int Iterations = 200000;
constexpr int MaxIterations = 10000000;  // a damaged row must not stall the start-up
constexpr int SaltBytes = 16;
constexpr int KeyBytes = 32;

QByteArray DeriveKey(const QString& password, const QByteArray& salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations,
                                              KeyBytes);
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

}  // namespace

QString MakeStoredPassword(const QString& password)
{
    if (password.isEmpty())
        return {};
    QByteArray salt(SaltBytes, Qt::Uninitialized);
    // A fresh salt makes two stored texts of one password differ, so they cannot be compared as
    // strings.
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    // Base64 has no '$', so splitting there gives back exactly four parts.
    return QStringList{Scheme, QString::number(Iterations), QString::fromLatin1(salt.toBase64()),
                       QString::fromLatin1(DeriveKey(password, salt, Iterations).toBase64())}
        .join(u'$');
}

bool CheckStoredPassword(const QString& typed, const QString& stored)
{
    const QStringList parts = stored.split(u'$');
    // An empty stored text splits into one part and fails here, even for an empty typed password:
    // a caller handles "no password" itself.
    if (parts.size() != 4 || parts[0] != Scheme)
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray key = QByteArray::fromBase64(parts[3].toLatin1());
    // Checked before deriving, as the work grows with the count.
    if (!ok || iterations < 1 || iterations > MaxIterations || salt.isEmpty() || key.size() != KeyBytes)
        return false;
    return EqualInConstantTime(DeriveKey(typed, salt, iterations), key);
}

}  // namespace brivna
