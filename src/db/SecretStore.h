#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace jxc {

// Where a secret (the database server's password) is kept outside the configuration file.
// Calls block until the store answers or gives up; a store that cannot be reached reports failure.
class SecretStore {
public:
    virtual ~SecretStore() = default;
    // nullopt when the store holds nothing under the key or cannot be reached.
    virtual std::optional<QString> read(const QString& key) = 0;
    virtual bool write(const QString& key, const QString& secret) = 0;
    virtual bool remove(const QString& key) = 0;
};

// The system's credential store when this build has one and a session bus is announced
// (DBUS_SESSION_BUS_ADDRESS); otherwise nullptr, and the caller keeps the secret in its own file.
std::unique_ptr<SecretStore> SystemSecretStore();

} // namespace jxc
