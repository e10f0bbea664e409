#pragma once
// The application's real store for a test: a scratch data folder, secrets in
// one record of an in-memory store (never the desktop's keyring), a clock the
// test sets, and every service address at a loopback server. Only the
// application's tests include it.

#include <memory>
#include <string>

#include "QuendralCore/SecureStorageCore.h"
#include "QuendralFoundation/Date.h"
#include "QuendralMornex/Store/AppStore.h"
#include "support/LoopbackHttpServer.h"
#include "support/ScratchFolder.h"

namespace quendral::test_support {

class AppStoreFixture {
public:
    AppStoreFixture() = default;
    AppStoreFixture(const AppStoreFixture&) = delete;
    AppStoreFixture& operator=(const AppStoreFixture&) = delete;

    /// What the store stands on; also what a test hands the application object.
    AppStore::Environment environment()
    {
        return {.appDirectoryURL = dataFolder.path(),
                .secureStore = secureStore,
                .now = [this] { return now; },
                .addresses = addresses};
    }

    /// The store, made on first use from the members as they are then.
    AppStore& store()
    {
        if (!store_) store_ = std::make_unique<AppStore>(environment());
        return *store_;
    }

    ScratchFolder dataFolder;
    /// Where the secure store keeps its one record, as the keyring would.
    std::shared_ptr<VolatileSecureValueStore> keyring = std::make_shared<VolatileSecureValueStore>();
    std::shared_ptr<SecureValueStore> secureStore = std::make_shared<SingleRecordSecureValueStore>(
        keyring, std::string(QuendralMornexSecureStoreConfiguration::unifiedRecordKey));
    /// The clock's reading; set it to move time.
    Date now = date::fromUnixSeconds(1'800'000'000);
    /// Answers every service; script it, or point `addresses` at a fake of its own.
    LoopbackHttpServer services;
    AppServiceAddresses addresses = AppServiceAddresses::allAt(*Url::parse(services.baseUrl()));

private:
    std::unique_ptr<AppStore> store_;
};

} // namespace quendral::test_support
