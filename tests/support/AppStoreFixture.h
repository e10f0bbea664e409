#pragma once
// The application's real store for a test: a scratch data folder, secrets in
// one record of an in-memory store (or, on request, of the desktop's Secret
// Service under a service name of the test's own), a clock the test sets, and
// every service address at a loopback server. Only the application's tests
// include it.
//
// Set the members before the first `store()`: the store prepares and loads
// its data folder when it is made. `reopenStore()` makes a new store on the
// same folder and secrets, as a second launch would.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

#include "QuendralCore/SecureStorageCore.h"
#include "QuendralFoundation/Date.h"
#include "QuendralMornex/Platform/SecureStorage.h"
#include "QuendralMornex/Store/AppStore.h"
#include "support/LoopbackHttpServer.h"
#include "support/ScratchFolder.h"

namespace quendral::test_support {

class AppStoreFixture {
public:
    AppStoreFixture() = default;
    AppStoreFixture(const AppStoreFixture&) = delete;
    AppStoreFixture& operator=(const AppStoreFixture&) = delete;
    virtual ~AppStoreFixture() = default;

    /// What the store stands on; also what a test hands the application object.
    AppStore::Environment environment()
    {
        return {.appDirectoryURL = appDirectoryURL,
                .legacyAppDirectoryURL = legacyAppDirectoryURL,
                .secureStore = secureStore,
                .now = [this] { return now; },
                .addresses = addresses,
                .sleep = sleep};
    }

    /// The store, made on first use from the members as they are then.
    AppStore& store()
    {
        if (adoptedStore_) return *adoptedStore_;
        if (!store_) store_ = std::make_unique<AppStore>(environment());
        return *store_;
    }

    /// Makes `store()` answer a store made elsewhere (an application
    /// object's own) until it is given null again; the caller keeps it alive.
    void adoptStore(AppStore* store) { adoptedStore_ = store; }

    /// Closes the store and opens a new one on the same folder and keyring,
    /// with a fresh single-record store over it, as a second launch would.
    AppStore& reopenStore()
    {
        store_.reset();
        std::shared_ptr<SecureValueStore> backing = realSecretService;
        if (!backing) backing = keyring;
        secureStore = std::make_shared<SingleRecordSecureValueStore>(
            std::move(backing), std::string(QuendralMornexSecureStoreConfiguration::unifiedRecordKey));
        return store();
    }

    /// Secrets go to the desktop's Secret Service (the test session's), in
    /// one item of a service named for this process, which `removeRealSecrets`
    /// deletes again. Call before the first `store()`.
    void useRealSecretService()
    {
        realSecretService = std::make_shared<KeychainSecureValueStore>(
            std::string(QuendralMornexSecureStoreConfiguration::unifiedService) + ".test-" +
            std::to_string(::getpid()));
        secureStore = std::make_shared<SingleRecordSecureValueStore>(
            realSecretService, std::string(QuendralMornexSecureStoreConfiguration::unifiedRecordKey));
    }
    void removeRealSecrets()
    {
        if (realSecretService) {
            realSecretService->removeValue(std::string(QuendralMornexSecureStoreConfiguration::unifiedRecordKey));
        }
    }

    ScratchFolder dataFolder;
    /// The data folder the store uses; the scratch folder itself unless a test moves it.
    std::filesystem::path appDirectoryURL = dataFolder.path();
    /// The older data folder; none unless a test sets one.
    std::optional<std::filesystem::path> legacyAppDirectoryURL;
    /// Where the secure store keeps its one record, as the keyring would.
    std::shared_ptr<VolatileSecureValueStore> keyring = std::make_shared<VolatileSecureValueStore>();
    std::shared_ptr<SecureValueStore> secureStore = std::make_shared<SingleRecordSecureValueStore>(
        keyring, std::string(QuendralMornexSecureStoreConfiguration::unifiedRecordKey));
    /// Set by `useRealSecretService`.
    std::shared_ptr<KeychainSecureValueStore> realSecretService;
    /// The clock's reading; set it to move time.
    Date now = date::fromUnixSeconds(1'800'000'000);
    /// Answers every service; script it, or point `addresses` at a fake of its own.
    LoopbackHttpServer services;
    AppServiceAddresses addresses = AppServiceAddresses::allAt(*Url::parse(services.baseUrl()));
    /// The store's waits (request back-off, cool-down ticks); empty: real ones.
    std::function<void(std::chrono::duration<double>, const CancellationToken&)> sleep;

private:
    std::unique_ptr<AppStore> store_;
    AppStore* adoptedStore_ = nullptr;
};

} // namespace quendral::test_support
