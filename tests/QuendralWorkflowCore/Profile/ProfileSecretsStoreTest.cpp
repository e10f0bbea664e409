/*
 * Checks how a profile's API keys and eBay developer credentials travel between a UserProfile and
 * one JSON record in secure storage. Tests seed that record in the in-memory stores of a Fixture,
 * call the store under test, then read the record back and often compare the number of writes. The
 * store remembers whether secrets have been overlaid: overlaySecrets has to succeed before
 * persistFrom will write, while load and migration work without it. The normalizer tests cover the
 * fixed, ordered list of named keys that a written record follows.
 */
#include "QuendralWorkflowCore/Profile/ProfileSecretsStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "QuendralCore/SecureStorageCore.h"
#include "QuendralFoundation/Json.h"

namespace quendral {
namespace {

/// An in-memory store that counts writes and can behave like a locked keyring.
class ScriptedSecureStore : public SecureValueStore {
public:
    // Makes data() and set() throw but has no effect on removeValue(). Values already held
    // survive, so unlocking shows them again.
    bool locked = false;
    // Throws before the value is touched, so a failed removal leaves it in place.
    bool failRemoval = false;
    // Tests set this back to 0 after seeding a record, so that the seeding is not counted as a
    // write by the store under test.
    int writes = 0;

    std::optional<Data> data(const std::string& key) override
    {
        if (locked) throw std::runtime_error("Keychain read failed: the keyring is locked");
        return values_.data(key);
    }
    void set(const Data& value, const std::string& key) override
    {
        if (locked) throw std::runtime_error("Keychain write failed: the keyring is locked");
        // Counted after the lock check, so a refused write does not raise the number.
        ++writes;
        values_.set(value, key);
    }
    void removeValue(const std::string& key) override
    {
        if (failRemoval) throw std::runtime_error("Keychain delete failed");
        values_.removeValue(key);
    }
    // Goes straight to values_, past the lock and the write count, to plant text that need not be
    // a valid record.
    void setText(std::string_view text, const std::string& key) { values_.setString(text, key); }

private:
    VolatileSecureValueStore values_;
};

const std::string recordKey = ProfileSecretsStore::defaultSecureStoreKey;

// Holds on to both backends so a test can lock, seed or inspect them after the store is built. The
// store is initialised from primary and legacy, so these must stay declared above it.
struct Fixture {
    std::shared_ptr<ScriptedSecureStore> primary = std::make_shared<ScriptedSecureStore>();
    std::shared_ptr<ScriptedSecureStore> legacy = std::make_shared<ScriptedSecureStore>();
    ProfileSecretsStore store{primary, legacy, recordKey, ProfileSecretsStore::defaultProgrammedAdditionalKeyNames()};

    // Reads the primary backend directly instead of calling store.load(), which could copy a
    // legacy record and so change what is being checked. It throws while primary is locked.
    std::optional<StoredProfileSecrets> stored() { return primary->codableValue<StoredProfileSecrets>(recordKey); }
};

// Sets the three developer fields and leaves the rest as empty() gives it, so the result is also
// the expected value once tokens have been dropped.
EbayOAuthEnvironmentCredentials developerCredentials(std::string clientID, std::string secret, std::string ruName)
{
    EbayOAuthEnvironmentCredentials credentials = EbayOAuthEnvironmentCredentials::empty();
    credentials.clientID = std::move(clientID);
    credentials.clientSecret = std::move(secret);
    credentials.ruName = std::move(ruName);
    return credentials;
}

StoredProfileSecrets fullRecord()
{
    // The ids are static so that repeated calls return equal records. Fresh ids on each call would
    // break comparisons such as load() against fullRecord().
    static const Uuid anthropicID = Uuid::random();
    static const Uuid googleID = Uuid::random();
    static const Uuid moonshotID = Uuid::random();
    StoredProfileSecrets record = StoredProfileSecrets::empty();
    record.openAIAPIKey = "sk-stored";
    record.ebayProductionCredentials = developerCredentials("app-id", "app-secret", "ru-name");
    // All three programmed names are supplied, so normalising adds no entry with a new random id.
    // The record is already in the form persistFrom builds, which the tests expecting no write
    // depend on.
    record.additionalKeys = ProfileSecretsNormalizer::normalizedAdditionalKeys(
        {{anthropicID, "Anthropic API Key", "ant-stored"},
         {googleID, "Google API Key", "goog-stored"},
         {moonshotID, "Moonshot API Key", "moon-stored"}},
        ProfileSecretsStore::defaultProgrammedAdditionalKeyNames());
    return record;
}

// Returns "<missing>" for an absent name, so a failed check tells a lost entry from one that is
// present with a blank value.
std::string keyValue(const std::vector<UserAPIKey>& keys, std::string_view name)
{
    for (const auto& key : keys) {
        if (key.name == name) return key.value;
    }
    return "<missing>";
}

TEST(StoredProfileSecretsTest, RequiresAllFourKeysAndWritesDeveloperCredentialsOnly)
{
    const Json written = fullRecord();
    EXPECT_EQ(written.size(), 4u);
    EXPECT_EQ(written["ebayProductionCredentials"]["accessToken"], "");
    // An unset expiry is left out of the JSON, while a blank access token is written as an empty
    // string.
    EXPECT_FALSE(written["ebayProductionCredentials"].contains("accessTokenExpiresAt"));
    EXPECT_EQ(written.get<StoredProfileSecrets>(), fullRecord());

    // Dropping any one of the four keys must make load throw instead of reading that part as
    // blank. Each pass has its own Fixture, so no record from an earlier pass can be read.
    for (const char* key : {"openAIAPIKey", "ebayProductionCredentials", "ebaySandboxCredentials", "additionalKeys"}) {
        Fixture fixture;
        Json partial = written;
        partial.erase(key);
        fixture.primary->setCodableJson(partial, recordKey);
        EXPECT_THROW(fixture.store.load(), JsonReadError) << key;
    }
}

TEST(StoredProfileSecretsTest, HasAnyValueIgnoresNamesWithoutValues)
{
    StoredProfileSecrets record = StoredProfileSecrets::empty();
    // The entry has an id and a name, but a value of two spaces counts as no value.
    record.additionalKeys = {{Uuid::random(), "Google API Key", "  "}};
    EXPECT_FALSE(record.hasAnyValue());
    record.additionalKeys[0].value = "g";
    EXPECT_TRUE(record.hasAnyValue());

    record = StoredProfileSecrets::empty();
    // One developer field in one environment is enough, here the sandbox RuName alone.
    record.ebaySandboxCredentials.ruName = "ru";
    EXPECT_TRUE(record.hasAnyValue());
}

TEST(ProfileSecretsNormalizerTest, KeepsOneEntryPerProgrammedNameInProgrammedOrder)
{
    const auto& names = ProfileSecretsStore::defaultProgrammedAdditionalKeyNames();
    const Uuid earlier = Uuid::random();
    const Uuid later = Uuid::random();
    const Uuid moonshot = Uuid::random();
    // Five entries become three. Both spellings of "Google API Key" match once trimmed, and the
    // later one wins with its own id and the value "second". "google api key" fails because case
    // counts, and "Other Key" is not a programmed name. Moonshot comes first in the input but last
    // in the result, which follows the order of names.
    const auto keys = ProfileSecretsNormalizer::normalizedAdditionalKeys(
        {{moonshot, "Moonshot API Key", "m"},
         {earlier, "  Google API Key \n", "first"},
         {later, "Google API Key", "  second  "},
         {Uuid::random(), "google api key", "wrong case"},
         {Uuid::random(), "Other Key", "dropped"}},
        names);

    ASSERT_EQ(keys.size(), 3u);
    // No input entry had this name, so the normalizer adds one with a blank value and a new id.
    EXPECT_EQ(keys[0].name, "Anthropic API Key");
    EXPECT_EQ(keys[0].value, "");
    EXPECT_FALSE(keys[0].id.isNil());
    EXPECT_EQ(keys[1], (UserAPIKey{later, "Google API Key", "second"}));
    EXPECT_EQ(keys[2], (UserAPIKey{moonshot, "Moonshot API Key", "m"}));

    const auto first = ProfileSecretsNormalizer::normalizedAdditionalKeys({}, names);
    const auto second = ProfileSecretsNormalizer::normalizedAdditionalKeys({}, names);
    ASSERT_EQ(first.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(first[i].name, names[i]);
        EXPECT_NE(first[i].id, second[i].id) << "every normalisation of a missing name makes a new id";
    }
    // With no programmed names there is nothing to match, so every entry is dropped.
    EXPECT_TRUE(ProfileSecretsNormalizer::normalizedAdditionalKeys(keys, {}).empty());
}

TEST(ProfileSecretsNormalizerTest, MergeKeepsCurrentValuesAndFillsBlanksFromIncoming)
{
    const auto& names = ProfileSecretsStore::defaultProgrammedAdditionalKeyNames();
    const Uuid storedGoogle = Uuid::random();
    const Uuid incomingAnthropic = Uuid::random();
    // Stored entries are the first argument and incoming ones the second. A stored value of one
    // space counts as blank, so Anthropic takes the incoming entry with its id and the value
    // trimmed to "ant". Google already has a value, so its stored id and value both stay.
    const auto merged = ProfileSecretsNormalizer::mergedStoredAdditionalKeys(
        {{storedGoogle, "Google API Key", "stored"}, {Uuid::random(), "Anthropic API Key", " "}},
        {{Uuid::random(), "Google API Key", "incoming"}, {incomingAnthropic, "Anthropic API Key", " ant "}}, names);

    ASSERT_EQ(merged.size(), 3u);
    EXPECT_EQ(merged[0], (UserAPIKey{incomingAnthropic, "Anthropic API Key", "ant"}));
    EXPECT_EQ(merged[1], (UserAPIKey{storedGoogle, "Google API Key", "stored"}));
    // Moonshot is in neither list and still gets an entry, with a blank value.
    EXPECT_EQ(merged[2].value, "");
}

TEST(ProfileSecretsStoreTest, LoadCopiesALegacyRecordAndClearRemovesBothCopies)
{
    Fixture fixture;
    // With no record in either backend, load returns an empty optional and does not throw.
    EXPECT_FALSE(fixture.store.load());

    fixture.legacy->setCodableValue(fullRecord(), recordKey);
    EXPECT_EQ(fixture.store.load(), fullRecord());
    EXPECT_EQ(fixture.stored(), fullRecord()) << "copied into the primary store";
    EXPECT_TRUE(fixture.legacy->data(recordKey)) << "the legacy copy stays";

    // Both copies have to go: a legacy record left behind would be copied back into primary by the
    // next load.
    fixture.store.clear();
    EXPECT_FALSE(fixture.primary->data(recordKey));
    EXPECT_FALSE(fixture.legacy->data(recordKey));

    // A failed primary removal leaves the legacy store untouched.
    fixture.legacy->setCodableValue(fullRecord(), recordKey);
    fixture.primary->failRemoval = true;
    EXPECT_THROW(fixture.store.clear(), std::runtime_error);
    EXPECT_TRUE(fixture.legacy->data(recordKey));
}

TEST(ProfileSecretsStoreTest, PersistFromProfileKeepsDeveloperCredentialsOnly)
{
    Fixture fixture;
    UserProfile profile;
    profile.openAIAPIKey = "  sk-new \n";
    profile.ebayProductionCredentials = developerCredentials(" app-id ", "secret", "ru");
    // This scope is not carried over: the stored record is expected to hold the recommended
    // scopes.
    profile.ebayProductionCredentials.scopes = "https://api.ebay.com/oauth/api_scope";
    profile.ebayProductionCredentials.accessToken = "v^1.1#access";
    profile.ebayProductionCredentials.refreshToken = "refresh";
    profile.ebayProductionCredentials.accessTokenExpiresAt = date::fromUnixSeconds(1'800'000'000);
    profile.ebayProductionCredentials.authorizationCode = "code";
    profile.ebayProductionCredentials.state = "state";
    profile.ebayProductionCredentials.codeVerifier = "verifier";
    UserProfile loaded;
    // There is no record yet, so this changes nothing in the profile, but it is the successful
    // read that persistFrom requires. It need not be the same profile object that is saved later.
    fixture.store.overlaySecrets(loaded);
    fixture.store.persistFrom(profile);

    const auto stored = fixture.stored();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->openAIAPIKey, "sk-new");
    EXPECT_EQ(stored->ebayProductionCredentials, developerCredentials("app-id", "secret", "ru"));
    EXPECT_EQ(stored->ebayProductionCredentials.scopes, EbayOAuthDefaults::recommendedScopes());
    // The profile had no additional keys, yet the record lists all three programmed names.
    EXPECT_EQ(stored->additionalKeys.size(), 3u);
}

// Every launch rewrites the record from the profile it was laid over: only
// a record that changes reaches the keyring, so a launch only reads it.
TEST(ProfileSecretsStoreTest, PersistFromWritesOnlyARecordThatChanges)
{
    Fixture fixture;
    UserProfile profile;
    profile.additionalKeys = fixture.store.normalizedAdditionalKeys({});
    fixture.store.overlaySecrets(profile);
    fixture.store.persistFrom(profile);
    EXPECT_EQ(fixture.primary->writes, 0) << "no record stored and nothing to store";

    fixture.primary->setCodableValue(fullRecord(), recordKey);
    fixture.primary->writes = 0;
    // Lays the full record over the profile, so that saving it straight back yields the same
    // record.
    fixture.store.overlaySecrets(profile);
    fixture.store.persistFrom(profile);
    EXPECT_EQ(fixture.primary->writes, 0) << "the record as stored";

    // Tokens an older record held are dropped: that record is written.
    StoredProfileSecrets withTokens = fullRecord();
    withTokens.ebayProductionCredentials.refreshToken = "refresh";
    fixture.primary->setCodableValue(withTokens, recordKey);
    fixture.primary->writes = 0;
    // The profile still holds the values of fullRecord(), so the refresh token in the stored
    // record is the one difference, and it is enough to cause a write.
    fixture.store.persistFrom(profile);
    EXPECT_EQ(fixture.primary->writes, 1);
    EXPECT_EQ(fixture.stored(), fullRecord());

    profile.openAIAPIKey = "sk-typed";
    fixture.store.persistFrom(profile);
    // The count was not reset, so 2 is the earlier write plus this one.
    EXPECT_EQ(fixture.primary->writes, 2);
    EXPECT_EQ(fixture.stored()->openAIAPIKey, "sk-typed");
}

TEST(ProfileSecretsStoreTest, MigrationWithoutSecretsReadsAndWritesNothing)
{
    Fixture fixture;
    fixture.primary->locked = true; // any read would throw
    UserProfile profile;
    // A named key holding one space is not a secret, so migration returns false before it touches
    // the locked store.
    profile.additionalKeys = {{Uuid::random(), "Google API Key", " "}};
    EXPECT_FALSE(fixture.store.migrateLegacyProfileSecretsIfNeeded(profile));
    EXPECT_EQ(fixture.primary->writes, 0);
}

TEST(ProfileSecretsStoreTest, MigrationNeverOverwritesStoredValues)
{
    Fixture fixture;
    StoredProfileSecrets record = fullRecord();
    record.additionalKeys.pop_back(); // lacks "Moonshot API Key": not in normalised form
    fixture.primary->setCodableValue(record, recordKey);
    fixture.primary->writes = 0;

    UserProfile profile;
    profile.openAIAPIKey = "sk-from-old-profile";
    profile.ebaySandboxCredentials = developerCredentials("sandbox-id", "", "");
    profile.additionalKeys = {{Uuid::random(), "Moonshot API Key", "moon-old"},
                              {Uuid::random(), "Google API Key", "goog-old"}};
    // Stored values win and gaps are filled: the OpenAI and Google keys stay, while the blank
    // sandbox credentials and the absent Moonshot key come from the profile.
    EXPECT_TRUE(fixture.store.migrateLegacyProfileSecretsIfNeeded(profile));

    const auto stored = fixture.stored();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->openAIAPIKey, "sk-stored");
    EXPECT_EQ(stored->ebayProductionCredentials.clientID, "app-id");
    EXPECT_EQ(stored->ebaySandboxCredentials, developerCredentials("sandbox-id", "", ""));
    EXPECT_EQ(keyValue(stored->additionalKeys, "Google API Key"), "goog-stored");
    EXPECT_EQ(keyValue(stored->additionalKeys, "Moonshot API Key"), "moon-old");
    // Both filled gaps go out in a single write.
    EXPECT_EQ(fixture.primary->writes, 1);
}

// A profile file that still carries secrets must be rewritten without them even
// when the secure record already held every value and nothing was written.
TEST(ProfileSecretsStoreTest, MigrationAsksForTheProfileRewriteWhenTheRecordAlreadyHoldsEverything)
{
    Fixture fixture;
    fixture.primary->setCodableValue(fullRecord(), recordKey);
    fixture.primary->writes = 0;

    UserProfile profile;
    profile.openAIAPIKey = "sk-other";
    // The result is true because the profile holds a secret, not because anything was stored.
    // "sk-other" loses to the stored "sk-stored".
    EXPECT_TRUE(fixture.store.migrateLegacyProfileSecretsIfNeeded(profile));
    EXPECT_EQ(fixture.primary->writes, 0) << "nothing new to store";
    EXPECT_EQ(fixture.stored(), fullRecord());
}

TEST(ProfileSecretsStoreTest, OverlayReplacesSecretFieldsAndDropsTokens)
{
    Fixture fixture;
    UserProfile untouched;
    untouched.name = "Ann";
    untouched.openAIAPIKey = "sk-in-memory";
    // "Custom" is not a programmed name. It survives while no record exists, and is gone once a
    // record replaces the whole list.
    untouched.additionalKeys = {{Uuid::random(), "Custom", "c"}};
    UserProfile profile = untouched;
    fixture.store.overlaySecrets(profile);
    EXPECT_EQ(profile, untouched) << "no record leaves the profile as it is";

    fixture.primary->setCodableValue(fullRecord(), recordKey);
    profile.ebayProductionCredentials.accessToken = "token";
    fixture.store.overlaySecrets(profile);
    EXPECT_EQ(profile.name, "Ann");
    EXPECT_EQ(profile.openAIAPIKey, "sk-stored");
    EXPECT_EQ(profile.ebayProductionCredentials, developerCredentials("app-id", "app-secret", "ru-name"));
    EXPECT_EQ(profile.additionalKeys, fullRecord().additionalKeys);
}

TEST(ProfileSecretsStoreTest, AnUndecodableRecordFailsAndIsLeftAsItIs)
{
    Fixture fixture;
    // Has one of the four required keys, so it is valid JSON but not a valid record.
    fixture.primary->setText(R"({"openAIAPIKey": "sk"})", recordKey);
    UserProfile profile;
    profile.openAIAPIKey = "sk-profile";
    const UserProfile before = profile;
    EXPECT_THROW(fixture.store.overlaySecrets(profile), JsonReadError);
    // Decoding fails before any field is assigned, so the profile is not left half overlaid.
    EXPECT_EQ(profile, before);
    EXPECT_THROW(fixture.store.migrateLegacyProfileSecretsIfNeeded(profile), JsonReadError);
    // The text is compared as a whole, so neither a rewrite nor a removal would pass.
    EXPECT_EQ(fixture.primary->string(recordKey), R"({"openAIAPIKey": "sk"})");
}

// A keyring that was locked while the profile loaded: the profile holds no
// secrets, so no save of it writes the record, even once the keyring reads
// again: a blank would erase a stored value and a value typed would replace
// one the user never saw.
TEST(ProfileSecretsStoreTest, AProfileThatNeverReceivedTheSecretsIsNeverWrittenOverThem)
{
    Fixture fixture;
    fixture.primary->setCodableValue(fullRecord(), recordKey);
    fixture.primary->writes = 0;
    fixture.primary->locked = true;

    UserProfile profile;
    EXPECT_THROW(fixture.store.overlaySecrets(profile), std::runtime_error);
    EXPECT_FALSE(fixture.store.hasLoadedSecrets());
    profile.additionalKeys = fixture.store.normalizedAdditionalKeys({});

    EXPECT_THROW(fixture.store.persistFrom(profile), ProfileSecretsUnreadError) << "locked";
    fixture.primary->locked = false;
    // Index 1 is "Google API Key" in the programmed order.
    profile.additionalKeys[1].value = "goog-typed";
    // The error is the same after unlocking: the refusal depends on the missing overlay, not on
    // the state of the keyring.
    EXPECT_THROW(fixture.store.persistFrom(profile), ProfileSecretsUnreadError) << "unlocked, a key typed";
    EXPECT_EQ(fixture.primary->writes, 0);
    EXPECT_EQ(fixture.stored(), fullRecord());

    // Once the secrets reached the profile, what it holds is written, and a blank value erases.
    fixture.store.overlaySecrets(profile);
    EXPECT_TRUE(fixture.store.hasLoadedSecrets());
    profile.openAIAPIKey = "";
    fixture.store.persistFrom(profile);
    const auto stored = fixture.stored();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->openAIAPIKey, "");
    // Blanking the OpenAI key erases that value alone, and the other stored keys stay.
    EXPECT_EQ(keyValue(stored->additionalKeys, "Anthropic API Key"), "ant-stored");
}

} // namespace
} // namespace quendral
