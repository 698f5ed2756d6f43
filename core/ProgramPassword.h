#pragma once
// The program password as the settings row keeps it: never the typed text,
// but a salted, slow hash of it (PBKDF2 with SHA-256) in the form
//     pbkdf2-sha256$<iterations>$<salt, base64>$<key, base64>
// An empty stored text means that the program has no password.

#include <QString>

namespace brivna {

// The stored form of a password; "" for an empty password (no password).
QString MakeStoredPassword(const QString& password);

// True when the typed text is the password of the stored form (exact and
// case-sensitive; compared in constant time). A stored text that is not in
// the form above matches nothing.
bool CheckStoredPassword(const QString& typed, const QString& stored);

}  // namespace brivna
