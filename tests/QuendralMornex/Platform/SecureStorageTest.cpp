#include "QuendralMornex/Platform/SecureStorage.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral {
namespace {

using Data = SecureValueStore::Data;

Data bytes(std::string_view text) { return Data(text.begin(), text.end()); }

TEST(KeychainSecureValueStoreError, Descriptions)
{
    EXPECT_STREQ(KeychainSecureValueStoreError(2, "read", std::string("Cannot autolaunch D-Bus")).what(),
                 "Keychain read failed: Cannot autolaunch D-Bus");
    EXPECT_STREQ(KeychainSecureValueStoreError(-25293, "delete", std::nullopt).what(),
                 "Keychain delete failed with status -25293.");
    EXPECT_STREQ(KeychainSecureValueStoreError(7, "write", std::string()).what(),
                 "Keychain write failed with status 7.");
}

// Runs against the private Secret Service that scripts/with-test-session
// starts (CI runs every test inside it). Outside it the test fails rather than
// touch the user's own keyring.
TEST(KeychainSecureValueStore, StoresReadsAndRemovesThroughTheSecretService)
{
    const char* available = std::getenv("QUENDRAL_SECRET_SERVICE_AVAILABLE");
    ASSERT_TRUE(available && std::string(available) == "1")
        << "run inside scripts/with-test-session, which provides a private Secret Service";

    const std::string service(QuendralMornexSecureStoreConfiguration::unifiedService);
    const std::string account(QuendralMornexSecureStoreConfiguration::unifiedRecordKey);
    auto keychain = std::make_shared<KeychainSecureValueStore>(service);

    // Plain items: a missing key reads as none and removes without error.
    const std::string probe = "probe." + Uuid::random().uuidString();
    EXPECT_FALSE(keychain->data(probe));
    EXPECT_NO_THROW(keychain->removeValue(probe));
    keychain->set(bytes("first"), probe);
    keychain->set(Data{0x00, 0xFF, 0x10}, probe); // replaces the secret in place
    EXPECT_EQ(keychain->data(probe), (Data{0x00, 0xFF, 0x10}));
    keychain->removeValue(probe);
    EXPECT_FALSE(keychain->data(probe));

    // The program's record: one item with the unified service and account.
    keychain->removeValue(account);
    {
        SingleRecordSecureValueStore store(keychain, account);
        store.set(bytes("sk-test"), "profile.secrets.v1");
        store.set(bytes("oauth"), "ebay-oauth-session.production.pending");
    }
    const auto record = keychain->data(account);
    ASSERT_TRUE(record);
    EXPECT_EQ(quendralMornexSecureDecode(*record),
              Json::parse(R"({"valuesByKey": {"ebay-oauth-session.production.pending": "b2F1dGg=",
                                             "profile.secrets.v1": "c2stdGVzdA=="}})"));

    SingleRecordSecureValueStore reopened(keychain, account);
    EXPECT_EQ(reopened.data("profile.secrets.v1"), bytes("sk-test"));
    reopened.removeValue("profile.secrets.v1");
    reopened.removeValue("ebay-oauth-session.production.pending");
    EXPECT_FALSE(keychain->data(account)) << "removing the last value removes the item";
}

} // namespace
} // namespace quendral
