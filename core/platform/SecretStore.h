#pragma once
// Secrets kept in the desktop's own password store (the Secret Service or
// KWallet on Linux, the credential store on Windows, the keychain on macOS),
// through Qt Keychain. A store that is missing, locked away or refuses
// answers nothing, and the caller keeps the secret elsewhere. Secrets are
// never written anywhere else by this service: there is no fallback file.

#include <QString>

#include <optional>

namespace brivna {

class SecretStore {
public:
    virtual ~SecretStore() = default;
    // The secret under the key: "" when there is none; nothing when the store did not answer.
    virtual std::optional<QString> read(const QString& key) = 0;
    // Keeps the secret under the key (an empty secret removes the entry);
    // false when the store did not take it.
    virtual bool write(const QString& key, const QString& secret) = 0;
};

// The desktop's store, unless another has been installed.
SecretStore& Secrets();
// Installs a store (null: the desktop's again) and returns the one installed before.
SecretStore* SetSecretStore(SecretStore* store);

}  // namespace brivna
