#include "QuendralMornex/Platform/SecureStorage.h"

#include <libsecret/secret.h>

#include <utility>

namespace quendral {

namespace {

// Matched by attributes only, so the items of any earlier schema name are found.
const SecretSchema* itemSchema()
{
    static const SecretSchema schema = {
        "org.freedesktop.Secret.Generic",
        SECRET_SCHEMA_DONT_MATCH_NAME,
        {
            {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
    };
    return &schema;
}

std::string describe(int status, const std::string& operation, const std::optional<std::string>& message)
{
    if (message && !message->empty()) return "Keychain " + operation + " failed: " + *message;
    return "Keychain " + operation + " failed with status " + std::to_string(status) + ".";
}

[[noreturn]] void failWith(GError* error, const char* operation)
{
    const int status = error->code;
    std::optional<std::string> message;
    if (error->message) message = std::string(error->message);
    g_error_free(error);
    throw KeychainSecureValueStoreError(status, operation, std::move(message));
}

} // namespace

KeychainSecureValueStoreError::KeychainSecureValueStoreError(int status, std::string operation,
                                                             std::optional<std::string> platformMessage)
    : std::runtime_error(describe(status, operation, platformMessage)),
      status_(status),
      operation_(std::move(operation))
{
}

KeychainSecureValueStore::KeychainSecureValueStore(std::string service) : service_(std::move(service)) {}

std::optional<SecureValueStore::Data> KeychainSecureValueStore::data(const std::string& key)
{
    GError* error = nullptr;
    SecretValue* value = secret_password_lookup_binary_sync(itemSchema(), nullptr, &error, "service", service_.c_str(),
                                                            "account", key.c_str(), nullptr);
    if (error) failWith(error, "read");
    if (!value) return std::nullopt;
    gsize length = 0;
    const gchar* bytes = secret_value_get(value, &length);
    if (!bytes && length > 0) {
        secret_value_unref(value);
        throw SecureValueStoreError();
    }
    Data result(reinterpret_cast<const std::uint8_t*>(bytes), reinterpret_cast<const std::uint8_t*>(bytes) + length);
    secret_value_unref(value);
    return result;
}

void KeychainSecureValueStore::set(const Data& value, const std::string& key)
{
    SecretValue* secret = secret_value_new(reinterpret_cast<const gchar*>(value.data()),
                                           static_cast<gssize>(value.size()), "application/octet-stream");
    GError* error = nullptr;
    // Storing replaces the secret of an item with the same attributes.
    secret_password_store_binary_sync(itemSchema(), SECRET_COLLECTION_DEFAULT, "Quendral Mornex", secret, nullptr,
                                      &error, "service", service_.c_str(), "account", key.c_str(), nullptr);
    secret_value_unref(secret);
    if (error) failWith(error, "write");
}

void KeychainSecureValueStore::removeValue(const std::string& key)
{
    GError* error = nullptr;
    secret_password_clear_sync(itemSchema(), nullptr, &error, "service", service_.c_str(), "account", key.c_str(),
                               nullptr);
    if (error) failWith(error, "delete");
}

namespace DefaultQuendralMornexSecureStoreHolder {

std::shared_ptr<SecureValueStore> shared()
{
    static const std::shared_ptr<SecureValueStore> store = std::make_shared<SingleRecordSecureValueStore>(
        std::make_shared<KeychainSecureValueStore>(std::string(QuendralMornexSecureStoreConfiguration::unifiedService)),
        std::string(QuendralMornexSecureStoreConfiguration::unifiedRecordKey));
    return store;
}

} // namespace DefaultQuendralMornexSecureStoreHolder

} // namespace quendral
