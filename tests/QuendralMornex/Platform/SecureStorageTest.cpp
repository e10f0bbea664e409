#include "QuendralMornex/Platform/SecureStorage.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include <unistd.h>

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

// A quit asked for (a byte in the termination signals' pipe) ends every call
// that waits on the Secret Service, as the keyring's prompt makes it wait;
// with nothing to read the calls go on as before.
TEST(KeychainSecureValueStore, CallsEndAsCancelledWhileTheWatchedDescriptorHasSomethingToRead)
{
    const char* available = std::getenv("QUENDRAL_SECRET_SERVICE_AVAILABLE");
    ASSERT_TRUE(available && std::string(available) == "1")
        << "run inside scripts/with-test-session, which provides a private Secret Service";
    auto keychain = std::make_shared<KeychainSecureValueStore>(
        std::string(QuendralMornexSecureStoreConfiguration::unifiedService));
    const std::string probe = "probe." + Uuid::random().uuidString();
    int quit[2];
    ASSERT_EQ(::pipe(quit), 0);
    endKeychainWaitsWhenReadable(quit[0]);
    keychain->set(bytes("kept"), probe);
    EXPECT_EQ(keychain->data(probe), bytes("kept")) << "nothing to read: the calls are answered";

    const char byte = 1;
    ASSERT_EQ(::write(quit[1], &byte, 1), 1);
    for (const auto& call :
         std::vector<std::function<void()>>{[&] { keychain->data(probe); }, [&] { keychain->set(bytes("new"), probe); },
                                            [&] { keychain->removeValue(probe); }}) {
        try {
            call();
            ADD_FAILURE() << "a call went on while a quit was asked for";
        } catch (const KeychainSecureValueStoreError& error) {
            EXPECT_NE(std::string(error.what()).find("cancelled"), std::string::npos) << error.what();
        }
    }
    char kept = 0;
    EXPECT_EQ(::read(quit[0], &kept, 1), 1) << "the byte is left for the event loop to read";

    endKeychainWaitsWhenReadable(-1);
    EXPECT_EQ(keychain->data(probe), bytes("kept")) << "nothing was written or removed";
    keychain->removeValue(probe);
    ::close(quit[0]);
    ::close(quit[1]);
}

} // namespace
} // namespace quendral
