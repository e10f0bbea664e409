#pragma once
// Secrets in the desktop's Secret Service (libsecret): one item per key,
// matched by the attributes "service" and "account". The program's shared
// store wraps one such store in a single-record store, so all its secrets live
// in one item (service "com.zelmoth.quendralmornex.secure", account
// "quendralmornex.secure-state.v1").

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "QuendralCore/SecureStorageCore.h"

namespace quendral {

/// A Secret Service call that failed. `status` is the service's error code;
/// `operation` is "read", "write", "update" or "delete".
class KeychainSecureValueStoreError : public std::runtime_error {
public:
    KeychainSecureValueStoreError(int status, std::string operation, std::optional<std::string> platformMessage);
    int status() const { return status_; }
    const std::string& operation() const { return operation_; }

private:
    int status_;
    std::string operation_;
};

class KeychainSecureValueStore : public SecureValueStore {
public:
    explicit KeychainSecureValueStore(std::string service);

    std::optional<Data> data(const std::string& key) override;
    /// Creates the item or replaces its secret.
    void set(const Data& value, const std::string& key) override;
    /// Deleting an item that does not exist succeeds.
    void removeValue(const std::string& key) override;

    const std::string& service() const { return service_; }

private:
    /// Whether an item of the key is there, locked or not.
    bool hasItem(const std::string& key) const;

    std::string service_;
};

/// From now on every Secret Service call that waits (the keyring's own
/// prompt to unlock it among the waits) ends at once, failing as cancelled,
/// while `fileDescriptor` has something to read: the termination signals'
/// pipe, so that a logout is not held behind the prompt. The descriptor is
/// only watched, never read. -1 watches none.
void endKeychainWaitsWhenReadable(int fileDescriptor);
/// Ends every Secret Service wait under way on any thread, and every later
/// one as it starts, each failing as cancelled: the process is quitting.
void endKeychainWaits();

namespace DefaultQuendralMornexSecureStoreHolder {
/// The shared store of the process, made on first use. It touches the Secret
/// Service only when a value is first read or written.
std::shared_ptr<SecureValueStore> shared();
} // namespace DefaultQuendralMornexSecureStoreHolder

} // namespace quendral
