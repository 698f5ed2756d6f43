#pragma once
// A secret store of the tests' own: it answers or not as the test says and
// keeps its entries in memory. The test main installs one that never
// answers, as on a machine without a desktop session; a test that needs
// another installs it for its scope with ScopedSecretStore.

#include "core/platform/SecretStore.h"

#include <QString>

#include <map>

namespace brivna::test {

class FakeSecretStore : public SecretStore {
public:
    explicit FakeSecretStore(bool answers = true) : answers(answers) {}

    bool answers;
    bool takesWrites = true;  // false: it answers reads but refuses to keep anything
    std::map<QString, QString> entries;
    int reads = 0;
    int writes = 0;

    std::optional<QString> read(const QString& key) override
    {
        ++reads;
        if (!answers)
            return std::nullopt;
        const auto it = entries.find(key);
        return it == entries.end() ? QString() : it->second;
    }
    bool write(const QString& key, const QString& secret) override
    {
        if (!answers || !takesWrites)
            return false;
        ++writes;
        if (secret.isEmpty())
            entries.erase(key);
        else
            entries[key] = secret;
        return true;
    }
};

class ScopedSecretStore {
public:
    explicit ScopedSecretStore(SecretStore& store) : previous_(SetSecretStore(&store)) {}
    ~ScopedSecretStore() { SetSecretStore(previous_); }
    ScopedSecretStore(const ScopedSecretStore&) = delete;
    ScopedSecretStore& operator=(const ScopedSecretStore&) = delete;

private:
    SecretStore* previous_;
};

}  // namespace brivna::test
