#pragma once
// The one password verifier: a salted, slow hash (PBKDF2 with HMAC-SHA-256),
// compared in constant time. It serves the program password of the settings
// row and the data file's access check, each with its own work factor.

#include <QString>

namespace brivna {

// "pbkdf2-sha256$<iterations>$<salt, base64>$<key, base64>" with a new salt.
QString MakePasswordVerifier(const QString& password, int iterations);
// True when the typed password matches a stored verifier. Besides the form
// above it reads "pbkdf2-sha256:<iterations>:<salt, hex>:<key, hex>", which
// data files of earlier builds hold. A damaged verifier matches nothing.
bool CheckPasswordVerifier(const QString& typed, const QString& stored);

// The program password as the settings row stores it; empty for no password.
QString MakeStoredPassword(const QString& password);
// True when the typed password matches the stored one. Data files of the
// earlier program hold it as typed: such a text is compared as it stands (in
// constant time) and is to be replaced by its stored form once accepted.
bool CheckStoredPassword(const QString& typed, const QString& stored);
// True for a password stored as typed, not yet in its hashed form.
bool IsPlainStoredPassword(const QString& stored);

// The data file's access verifier (wersjabazy.dostep).
QString MakeAccessVerifier(const QString& password);
bool CheckAccessVerifier(const QString& verifier, const QString& password);

}  // namespace brivna
