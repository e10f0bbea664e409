#pragma once
// The user's secrets (the OpenAI key, each environment's developer
// credentials and the additional provider keys) kept as one record in the
// secure store, never in "profile.json"; and the store object that reads,
// writes, clears and migrates that record and lays it over the profile.

#include <atomic>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "QuendralDomain/Profile/UserProfileDomain.h"
#include "QuendralDomain/SellerAccounts/EbayOAuthDomain.h"

namespace quendral {

class SecureValueStore;

/// A write of the secrets record refused because the record never reached
/// the profile it would be written from.
class ProfileSecretsUnreadError : public std::runtime_error {
public:
    ProfileSecretsUnreadError();
};

struct StoredProfileSecrets {
    /// Trimmed.
    std::string openAIAPIKey;
    /// Developer credentials only: no tokens, expiry dates or pending sign-in values.
    EbayOAuthEnvironmentCredentials ebayProductionCredentials;
    EbayOAuthEnvironmentCredentials ebaySandboxCredentials;
    std::vector<UserAPIKey> additionalKeys;

    /// No OpenAI key, empty credentials in both environments, no additional keys.
    static const StoredProfileSecrets& empty();

    /// A non-blank OpenAI key, credentials other than the empty ones, or an
    /// additional key with a non-blank value (a name alone does not count).
    bool hasAnyValue() const;

    friend bool operator==(const StoredProfileSecrets&, const StoredProfileSecrets&) = default;
};

/// All four keys written and required; no field has a default.
void to_json(nlohmann::json& json, const StoredProfileSecrets& value);
void from_json(const nlohmann::json& json, StoredProfileSecrets& value);

/// The two list rules of the additional keys, with the known key names passed in.
namespace ProfileSecretsNormalizer {

/// Exactly one entry per programmed name, in programmed order: the last key
/// whose trimmed name equals it exactly (its id, the programmed name, its
/// value trimmed), else a new entry with a random id and an empty value.
/// Every other key is dropped.
std::vector<UserAPIKey> normalizedAdditionalKeys(const std::vector<UserAPIKey>& keys,
                                                 const std::vector<std::string>& programmedNames);

/// The current values win; a blank current value is filled from `incoming`.
std::vector<UserAPIKey> mergedStoredAdditionalKeys(const std::vector<UserAPIKey>& current,
                                                   const std::vector<UserAPIKey>& incoming,
                                                   const std::vector<std::string>& programmedNames);

} // namespace ProfileSecretsNormalizer

/// Every operation reads or writes the secure store afresh and passes the
/// store's and the JSON reader's errors on unchanged. Safe to share between
/// threads; the secure store serialises access to the record.
class ProfileSecretsStore {
public:
    /// The names the application knows, in display order.
    static const std::vector<std::string>& defaultProgrammedAdditionalKeyNames();
    /// The record's key in the application's secure store.
    static constexpr const char* defaultSecureStoreKey = "profile.secrets.v1";

    /// `legacySecureStore` may be null: an older store read when the primary
    /// one holds no record, and cleared with it.
    ProfileSecretsStore(std::shared_ptr<SecureValueStore> secureStore,
                        std::shared_ptr<SecureValueStore> legacySecureStore, std::string secureStoreKey,
                        std::vector<std::string> programmedAdditionalKeyNames);

    /// The stored record, falling back to the legacy store; a record found
    /// only there is copied into the primary store first. Nothing when
    /// neither holds one.
    std::optional<StoredProfileSecrets> load() const;
    /// Writes the record as given, replacing the stored one.
    void persist(const StoredProfileSecrets& secrets) const;
    /// Writes the profile's secrets: the OpenAI key trimmed, the developer
    /// half of each environment's credentials and the normalised additional
    /// keys; a blank value erases the stored one. Before the stored secrets
    /// have been laid over the profile (the secure store could not be read
    /// when the profile was loaded, as with a locked keyring), the profile's
    /// values, blank or typed, say nothing of the ones stored: nothing is
    /// written and ProfileSecretsUnreadError is thrown.
    void persistFrom(const UserProfile& profile);
    /// Removes the record from the primary store, then from the legacy one.
    void clear();

    /// Moves secrets an older "profile.json" still carried into the record,
    /// never overwriting a value the record already holds. True when the
    /// profile held any secret and the record now keeps everything it has to:
    /// the caller then rewrites "profile.json", whose JSON form has no
    /// secrets. False, with nothing read or written, when the profile held none.
    bool migrateLegacyProfileSecretsIfNeeded(const UserProfile& profile) const;

    /// Replaces the profile's OpenAI key, credentials (developer half only,
    /// so any token in memory is dropped) and additional keys with the stored
    /// ones. No stored record leaves the profile untouched; so does a failure
    /// to read, which is thrown.
    void overlaySecrets(UserProfile& profile);

    std::vector<UserAPIKey> normalizedAdditionalKeys(const std::vector<UserAPIKey>& keys) const;
    std::vector<UserAPIKey> mergedStoredAdditionalKeys(const std::vector<UserAPIKey>& current,
                                                       const std::vector<UserAPIKey>& incoming) const;
    /// The developer half with the recommended scopes.
    EbayOAuthEnvironmentCredentials normalizedEbayCredentials(const EbayOAuthEnvironmentCredentials& credentials) const;

    /// Whether the stored secrets have reached the in-memory profile (or there
    /// were none), so that a blank profile value means the user erased it.
    bool hasLoadedSecrets() const { return hasLoadedSecrets_.load(); }

private:
    std::shared_ptr<SecureValueStore> secureStore_;
    std::shared_ptr<SecureValueStore> legacySecureStore_;
    std::string secureStoreKey_;
    std::vector<std::string> programmedAdditionalKeyNames_;
    std::atomic<bool> hasLoadedSecrets_{false};
};

} // namespace quendral
