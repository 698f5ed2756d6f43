#pragma once
// The one password verifier: a salted, slow hash (PBKDF2 with HMAC-SHA-256),
// compared in constant time. It serves the program password of the settings
// row and the data file's access check, each with its own work factor.

#include <QString>

namespace brivna {

// The work factors (PBKDF2 iterations) of new verifiers: deliberately slow,
// so that a stolen verifier is slow to guess at.
struct PasswordWorkFactors {
    int programPassword = 200000;
    int access = 20000;
};
// Sets the factors new verifiers are made with. The program keeps the ones
// above; only a test suite lowers them (tests/support/TestMain.cpp), so that
// its many verifiers cost no time. A verifier keeps its own factor, so each
// is checked with the factor it was made with.
void SetPasswordWorkFactors(const PasswordWorkFactors& factors);

// "pbkdf2-sha256$<iterations>$<salt, base64>$<key, base64>" with a new salt.
QString MakePasswordVerifier(const QString& password, int iterations);
// True when the typed password matches a stored verifier. Besides the form
// above it reads "pbkdf2-sha256:<iterations>:<salt, hex>:<key, hex>", which
// data files of earlier builds hold. A damaged verifier matches nothing.
bool CheckPasswordVerifier(const QString& typed, const QString& stored);
// True when `stored` is a verifier in either form above, whatever password
// made it: a text that is none (a damaged one, another table's value) is
// no verifier of any password.
bool IsPasswordVerifier(const QString& stored);

// A program password typed into a box, as it is stored and checked: the
// blanks around it do not count (" pass 1 " is "pass 1").
QString ProgramPasswordOf(const QString& typed);
// The program password as the settings row stores it; empty for no password.
QString MakeStoredPassword(const QString& password);
// True when the typed password matches the stored one. Data files of older
// Brivna versions hold it as typed: such a text is compared as it stands (in
// constant time) and is to be replaced by its stored form once accepted.
bool CheckStoredPassword(const QString& typed, const QString& stored);
// True for a password stored as typed, not yet in its hashed form.
bool IsPlainStoredPassword(const QString& stored);

// The data file's access verifier (wersjabazy.dostep).
QString MakeAccessVerifier(const QString& password);
bool CheckAccessVerifier(const QString& verifier, const QString& password);

}  // namespace brivna
