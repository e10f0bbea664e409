#include "QuendralWorkflowCore/Profile/ProfileSecretsStore.h"

#include <map>
#include <utility>

#include "QuendralCore/SecureStorageCore.h"
#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"

namespace quendral {

// ---------------------------------------------------------------------------
// StoredProfileSecrets

const StoredProfileSecrets& StoredProfileSecrets::empty()
{
    static const StoredProfileSecrets value{
        "", EbayOAuthEnvironmentCredentials::empty(), EbayOAuthEnvironmentCredentials::empty(), {}};
    return value;
}

bool StoredProfileSecrets::hasAnyValue() const
{
    if (!text::isBlank(openAIAPIKey)) return true;
    if (ebayProductionCredentials != EbayOAuthEnvironmentCredentials::empty()) return true;
    if (ebaySandboxCredentials != EbayOAuthEnvironmentCredentials::empty()) return true;
    for (const UserAPIKey& key : additionalKeys) {
        if (!text::isBlank(key.value)) return true;
    }
    return false;
}

void to_json(Json& json, const StoredProfileSecrets& value)
{
    json = JsonWriter()
               .set("openAIAPIKey", value.openAIAPIKey)
               .set("ebayProductionCredentials", value.ebayProductionCredentials)
               .set("ebaySandboxCredentials", value.ebaySandboxCredentials)
               .set("additionalKeys", value.additionalKeys)
               .take();
}

void from_json(const Json& json, StoredProfileSecrets& value)
{
    JsonReader r(json);
    value.openAIAPIKey = r.required<std::string>("openAIAPIKey");
    value.ebayProductionCredentials = r.required<EbayOAuthEnvironmentCredentials>("ebayProductionCredentials");
    value.ebaySandboxCredentials = r.required<EbayOAuthEnvironmentCredentials>("ebaySandboxCredentials");
    value.additionalKeys = r.required<std::vector<UserAPIKey>>("additionalKeys");
}

// ---------------------------------------------------------------------------
// ProfileSecretsNormalizer

namespace ProfileSecretsNormalizer {

std::vector<UserAPIKey> normalizedAdditionalKeys(const std::vector<UserAPIKey>& keys,
                                                 const std::vector<std::string>& programmedNames)
{
    std::map<std::string, const UserAPIKey*> keysByName;
    for (const UserAPIKey& key : keys) {
        std::string name = text::trimmed(key.name);
        if (name.empty()) continue;
        keysByName[std::move(name)] = &key;
    }
    std::vector<UserAPIKey> result;
    result.reserve(programmedNames.size());
    for (const std::string& name : programmedNames) {
        const auto found = keysByName.find(name);
        if (found != keysByName.end()) {
            result.push_back(UserAPIKey{found->second->id, name, text::trimmed(found->second->value)});
        } else {
            result.push_back(UserAPIKey{Uuid::random(), name, ""});
        }
    }
    return result;
}

std::vector<UserAPIKey> mergedStoredAdditionalKeys(const std::vector<UserAPIKey>& current,
                                                   const std::vector<UserAPIKey>& incoming,
                                                   const std::vector<std::string>& programmedNames)
{
    std::vector<UserAPIKey> table;
    const auto entryNamed = [&table](const std::string& name) -> UserAPIKey* {
        for (UserAPIKey& entry : table) {
            if (text::trimmed(entry.name) == name) return &entry;
        }
        return nullptr;
    };
    for (const UserAPIKey& key : normalizedAdditionalKeys(current, programmedNames)) {
        table.push_back(key);
    }
    for (const UserAPIKey& key : normalizedAdditionalKeys(incoming, programmedNames)) {
        std::string name = text::trimmed(key.name);
        std::string value = text::trimmed(key.value);
        if (name.empty() || value.empty()) continue;
        UserAPIKey* entry = entryNamed(name);
        if (!entry) {
            table.push_back(UserAPIKey{key.id, std::move(name), std::move(value)});
        } else if (text::isBlank(entry->value)) {
            *entry = UserAPIKey{key.id, std::move(name), std::move(value)};
        }
    }
    return normalizedAdditionalKeys(table, programmedNames);
}

} // namespace ProfileSecretsNormalizer

// ---------------------------------------------------------------------------
// ProfileSecretsStore

ProfileSecretsUnreadError::ProfileSecretsUnreadError()
    : std::runtime_error("The system keyring could not be read when Quendral Mornex started, so nothing was written "
                         "over the keys it holds.")
{
}

const std::vector<std::string>& ProfileSecretsStore::defaultProgrammedAdditionalKeyNames()
{
    static const std::vector<std::string> names{"Anthropic API Key", "Google API Key", "Moonshot API Key"};
    return names;
}

ProfileSecretsStore::ProfileSecretsStore(std::shared_ptr<SecureValueStore> secureStore,
                                         std::shared_ptr<SecureValueStore> legacySecureStore,
                                         std::string secureStoreKey,
                                         std::vector<std::string> programmedAdditionalKeyNames)
    : secureStore_(std::move(secureStore)),
      legacySecureStore_(std::move(legacySecureStore)),
      secureStoreKey_(std::move(secureStoreKey)),
      programmedAdditionalKeyNames_(std::move(programmedAdditionalKeyNames))
{
}

std::optional<StoredProfileSecrets> ProfileSecretsStore::load() const
{
    if (auto stored = secureStore_->codableValue<StoredProfileSecrets>(secureStoreKey_)) return stored;
    if (!legacySecureStore_) return std::nullopt;
    auto legacy = legacySecureStore_->codableValue<StoredProfileSecrets>(secureStoreKey_);
    if (!legacy) return std::nullopt;
    // The legacy copy stays where it is until clear().
    secureStore_->setCodableValue(*legacy, secureStoreKey_);
    return legacy;
}

void ProfileSecretsStore::persist(const StoredProfileSecrets& secrets) const
{
    secureStore_->setCodableValue(secrets, secureStoreKey_);
}

void ProfileSecretsStore::persistFrom(const UserProfile& profile)
{
    // The profile never received the stored secrets: its blanks would erase
    // them, and a value typed over one the seller never saw would replace it.
    if (!hasLoadedSecrets_.load()) throw ProfileSecretsUnreadError();
    const StoredProfileSecrets secrets{
        text::trimmed(profile.openAIAPIKey),
        profile.ebayProductionCredentials.developerCredentialsOnly(),
        profile.ebaySandboxCredentials.developerCredentialsOnly(),
        normalizedAdditionalKeys(profile.additionalKeys),
    };
    // Every launch rewrites the record from the profile it was just laid
    // over: a record that would not change (or an empty one where none is
    // stored) is not written again, so the launch only reads the keyring,
    // and a locked one asks nothing for it.
    const std::optional<SecureValueStore::Data> stored = secureStore_->data(secureStoreKey_);
    if (!stored && !secrets.hasAnyValue()) return;
    const std::string encoded = quendralMornexSecureEncode(Json(secrets));
    if (stored && SecureValueStore::Data(encoded.begin(), encoded.end()) == *stored) return;
    persist(secrets);
}

void ProfileSecretsStore::clear()
{
    secureStore_->removeValue(secureStoreKey_);
    if (legacySecureStore_) legacySecureStore_->removeValue(secureStoreKey_);
    hasLoadedSecrets_.store(true);
}

bool ProfileSecretsStore::migrateLegacyProfileSecretsIfNeeded(const UserProfile& profile) const
{
    const StoredProfileSecrets candidate{
        text::trimmed(profile.openAIAPIKey),
        profile.ebayProductionCredentials.normalized(),
        profile.ebaySandboxCredentials.normalized(),
        profile.additionalKeys,
    };
    if (!candidate.hasAnyValue()) return false;

    StoredProfileSecrets stored = load().value_or(StoredProfileSecrets::empty());
    bool changed = false;
    if (text::isBlank(stored.openAIAPIKey) && !candidate.openAIAPIKey.empty()) {
        stored.openAIAPIKey = candidate.openAIAPIKey;
        changed = true;
    }
    const auto takeCredentials = [&changed](EbayOAuthEnvironmentCredentials& storedCredentials,
                                            const EbayOAuthEnvironmentCredentials& candidateCredentials) {
        if (storedCredentials == EbayOAuthEnvironmentCredentials::empty() &&
            candidateCredentials != EbayOAuthEnvironmentCredentials::empty()) {
            storedCredentials = candidateCredentials.developerCredentialsOnly();
            changed = true;
        }
    };
    takeCredentials(stored.ebayProductionCredentials, candidate.ebayProductionCredentials);
    takeCredentials(stored.ebaySandboxCredentials, candidate.ebaySandboxCredentials);

    auto mergedKeys = mergedStoredAdditionalKeys(stored.additionalKeys, profile.additionalKeys);
    if (mergedKeys != stored.additionalKeys) {
        stored.additionalKeys = std::move(mergedKeys);
        changed = true;
    }
    if (changed) persist(stored);
    // The record now holds everything it keeps, whether or not it had to be
    // written: the profile file must lose its copies of the secrets either way.
    return true;
}

void ProfileSecretsStore::overlaySecrets(UserProfile& profile)
{
    if (const auto stored = load()) {
        profile.openAIAPIKey = text::trimmed(stored->openAIAPIKey);
        profile.ebayProductionCredentials = stored->ebayProductionCredentials.developerCredentialsOnly();
        profile.ebaySandboxCredentials = stored->ebaySandboxCredentials.developerCredentialsOnly();
        profile.additionalKeys = normalizedAdditionalKeys(stored->additionalKeys);
    }
    hasLoadedSecrets_.store(true);
}

std::vector<UserAPIKey> ProfileSecretsStore::normalizedAdditionalKeys(const std::vector<UserAPIKey>& keys) const
{
    return ProfileSecretsNormalizer::normalizedAdditionalKeys(keys, programmedAdditionalKeyNames_);
}

std::vector<UserAPIKey> ProfileSecretsStore::mergedStoredAdditionalKeys(const std::vector<UserAPIKey>& current,
                                                                        const std::vector<UserAPIKey>& incoming) const
{
    return ProfileSecretsNormalizer::mergedStoredAdditionalKeys(current, incoming, programmedAdditionalKeyNames_);
}

EbayOAuthEnvironmentCredentials ProfileSecretsStore::normalizedEbayCredentials(
    const EbayOAuthEnvironmentCredentials& credentials) const
{
    return credentials.developerCredentialsOnly();
}

} // namespace quendral
