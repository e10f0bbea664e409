/*
 * Checks that a profile's secrets written through one ProfileSecretsStore can be read by a second
 * one built over the same keychain account, and that clearing them deletes the keychain item. Both
 * stores share one KeychainSecureValueStore, so the last check can query the keychain directly.
 */
#include "QuendralMornex/Platform/SecureStorage.h"
#include "QuendralWorkflowCore/Profile/ProfileSecretsStore.h"

#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

#include "QuendralFoundation/Uuid.h"

namespace quendral {
namespace {

// The profile's secrets through the private Secret Service that
// scripts/with-test-session starts: written by one store object, read back by
// a fresh one as the next launch would, and cleared.
TEST(ProfileSecretsKeychainTest, SecretsSurviveANewStoreThroughTheSecretService)
{
    const char* available = std::getenv("QUENDRAL_SECRET_SERVICE_AVAILABLE");
    // The pointer is tested first because building a std::string from a null one is undefined; a
    // failure returns before any keychain access.
    ASSERT_TRUE(available && std::string(available) == "1")
        << "run inside scripts/with-test-session, which provides a private Secret Service";

    const std::string service(QuendralMornexSecureStoreConfiguration::unifiedService);
    // A random account gives each run its own record under the service name.
    const std::string account = "profile-secrets-test." + Uuid::random().uuidString();
    const auto keychain = std::make_shared<KeychainSecureValueStore>(service);
    // Each call wraps the keychain in a new single-record store, so the reopened store shares no
    // wrapper state with the first.
    const auto makeStore = [&] {
        return ProfileSecretsStore(std::make_shared<SingleRecordSecureValueStore>(keychain, account), nullptr,
                                   ProfileSecretsStore::defaultSecureStoreKey,
                                   ProfileSecretsStore::defaultProgrammedAdditionalKeyNames());
    };

    {
        ProfileSecretsStore store = makeStore();
        UserProfile profile;
        store.overlaySecrets(profile);
        profile.openAIAPIKey = "sk-keyring";
        profile.ebayProductionCredentials.clientSecret = "client-secret";
        // Set only to show that persistFrom leaves it out: the reload expects an empty string.
        profile.ebayProductionCredentials.accessToken = "never stored here";
        profile.additionalKeys = store.normalizedAdditionalKeys({{Uuid::random(), "Google API Key", "goog"}});
        store.persistFrom(profile);
    }

    ProfileSecretsStore reopened = makeStore();
    UserProfile loaded;
    reopened.overlaySecrets(loaded);
    EXPECT_EQ(loaded.openAIAPIKey, "sk-keyring");
    EXPECT_EQ(loaded.ebayProductionCredentials.clientSecret, "client-secret");
    EXPECT_EQ(loaded.ebayProductionCredentials.accessToken, "");
    // Fatal on mismatch, since the next line indexes element 1.
    ASSERT_EQ(loaded.additionalKeys.size(), 3u);
    EXPECT_EQ(loaded.additionalKeys[1].value, "goog");

    reopened.clear();
    EXPECT_FALSE(keychain->data(account)) << "the last value gone removes the item";
}

} // namespace
} // namespace quendral
