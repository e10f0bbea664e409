#include "QuendralMornex/Store/AppStore.h"

#include <gtest/gtest.h>

#include "QuendralMornex/Platform/SecureStorage.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

struct AppStoreTest : ::testing::Test, test_support::AppStoreFixture {};

TEST_F(AppStoreTest, StandsOnTheFolderSecretsClockAndAddressesItIsGiven)
{
    AppStore& appStore = store();
    EXPECT_EQ(appStore.appDirectoryURL(), dataFolder.path());
    EXPECT_FALSE(appStore.lastErrorMessage());

    // Secrets go to the given store, in its one record, never to the desktop's keyring.
    EXPECT_EQ(appStore.secureStore(), secureStore);
    EXPECT_NE(appStore.secureStore(), DefaultQuendralMornexSecureStoreHolder::shared());
    appStore.secureStore()->setString("value", "key");
    EXPECT_TRUE(keyring->data(std::string(QuendralMornexSecureStoreConfiguration::unifiedRecordKey)));
    // Another test's store does not see them.
    test_support::AppStoreFixture other;
    EXPECT_FALSE(other.store().secureStore()->data("key"));

    // The store reads the time from the given clock.
    EXPECT_EQ(appStore.now(), now);
    now += std::chrono::hours(1);
    EXPECT_EQ(appStore.now(), now);

    // Every service is at the given address.
    const std::string origin = services.baseUrl();
    EXPECT_EQ(appStore.addresses().ebay.apiBaseURL(EbayEnvironment::production).string(), origin);
    EXPECT_EQ(appStore.addresses().ebay.authBaseURL(EbayEnvironment::sandbox).string(), origin);
    EXPECT_EQ(appStore.addresses().ebayGraphQLBaseURL(EbayEnvironment::production).string(), origin);
    EXPECT_EQ(appStore.addresses().llmProviderAPIBaseURL(LLMProvider::anthropic).string(), origin);
}

TEST_F(AppStoreTest, PublishesItsLastError)
{
    AppStore& appStore = store();
    int changes = 0;
    QObject::connect(&appStore, &AppStore::lastErrorMessageChanged, [&] { ++changes; });
    appStore.setLastErrorMessage("Failed to initialize app storage: disk full");
    appStore.setLastErrorMessage("Failed to initialize app storage: disk full");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(appStore.lastErrorMessageText(), QStringLiteral("Failed to initialize app storage: disk full"));
    appStore.setLastErrorMessage(std::nullopt);
    EXPECT_TRUE(appStore.lastErrorMessageText().isNull());
    EXPECT_EQ(changes, 2);
}

} // namespace
} // namespace quendral
