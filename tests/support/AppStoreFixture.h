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

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include "QuendralCore/SecureStorageCore.h"
#include "QuendralFoundation/Date.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/Platform/SecureStorage.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Store/AppStore.h"
#include "support/LoopbackHttpServer.h"
#include "support/ScratchFolder.h"
#include "support/StoreJobsWaiting.h"

namespace quendral::test_support {

/// The desktop's keyring as a test holds it: values in memory, and, while
/// `locked`, every read and write refused, as a keyring the desktop keeps
/// locked (or a Secret Service that does not answer) refuses them.
class LockableKeyring : public VolatileSecureValueStore {
public:
    bool locked = false;

    std::optional<Data> data(const std::string& key) override
    {
        refuseWhileLocked();
        return VolatileSecureValueStore::data(key);
    }
    void set(const Data& value, const std::string& key) override
    {
        refuseWhileLocked();
        VolatileSecureValueStore::set(value, key);
    }
    void removeValue(const std::string& key) override
    {
        refuseWhileLocked();
        VolatileSecureValueStore::removeValue(key);
    }
    std::optional<std::vector<std::string>> keys() override
    {
        refuseWhileLocked();
        return VolatileSecureValueStore::keys();
    }

private:
    void refuseWhileLocked() const
    {
        if (locked) throw std::runtime_error("The keyring is locked.");
    }
};

class AppStoreFixture {
public:
    AppStoreFixture() = default;
    AppStoreFixture(const AppStoreFixture&) = delete;
    AppStoreFixture& operator=(const AppStoreFixture&) = delete;
    /// A draft file hook a test set may reach into the test's own locals, which
    /// are gone by now; the store's last writes as it goes run without it.
    virtual ~AppStoreFixture()
    {
        if (store_) store_->drafts()->files().setDraftFileBeforeWrite({});
    }

    /// What the store stands on; also what a test hands the application object.
    AppStore::Environment environment()
    {
        return {.appFolder = appFolder,
                .legacyAppFolder = legacyAppFolder,
                .secureStore = secureStore,
                .now = [this] { return now; },
                .addresses = addresses,
                .sleep = sleep,
                .llmRetrySleep = llmRetrySleep};
    }

    /// The store, made on first use from the members as they are then.
    AppStore& store()
    {
        if (adoptedStore_) return *adoptedStore_;
        if (!store_) {
            store_ = std::make_unique<AppStore>(environment());
            // Start-up reads the usage reports on a worker; a test sees the
            // store as it stands once they are in.
            store_->finishLoadingRunUsageReports();
            waitForStoreJobs(*store_);
            AppStore* made = store_.get();
            // Every message told, each once, whichever source told it.
            const auto seen = std::make_shared<std::set<Uuid>>();
            const auto tell = [this, made, seen] {
                for (const StoreMessage& message : made->lastErrorMessages()) {
                    if (seen->insert(message.id).second) told.push_back(message.text);
                }
            };
            tell();
            QObject::connect(made, &AppStore::lastErrorMessageChanged, made, tell);
            // A notice grows a line at a time; what each change adds is told once.
            const auto followNotice = [this, made](auto read, auto changed, auto* sender) {
                const auto noticeShown = std::make_shared<std::string>();
                const auto tellNotice = [this, made, read, noticeShown] {
                    const std::string notice = read(*made).value_or("");
                    const bool grew = !noticeShown->empty() && notice.starts_with(*noticeShown + "\n");
                    const std::string added = grew ? notice.substr(noticeShown->size() + 1) : notice;
                    if (!added.empty()) told.push_back(added);
                    *noticeShown = notice;
                };
                tellNotice();
                QObject::connect(sender, changed, made, tellNotice);
            };
            followNotice([](const AppStore& store) { return store.runs()->preRunWarningMessage(); },
                         &RunStore::preRunWarningMessageChanged, made->runs());
            followNotice([](const AppStore& store) { return store.sellerWorkspaceNotice(); },
                         &AppStore::sellerWorkspaceNoticeChanged, made);
        }
        return *store_;
    }

    /// How many messages told to the seller, over every store made here, contain `text`.
    std::size_t timesTold(const std::string& text) const
    {
        return static_cast<std::size_t>(std::count_if(told.begin(), told.end(), [&](const std::string& message) {
            return message.find(text) != std::string::npos;
        }));
    }

    /// Takes every name `file` could be kept under at the clock's time
    /// ("<name>.damaged-<stamp>", then "-2" ... "-1000", as many as the
    /// set-aside tries), so that it cannot be moved aside, as on a disk that
    /// refuses the move; `releaseKeptNames` frees them again.
    void takeKeptNames(const std::filesystem::path& file)
    {
        const std::string stamped = file.filename().string() + ".damaged-" + date::format(now, "yyyyMMdd-HHmmss");
        for (int attempt = 1; attempt <= 1000; ++attempt) {
            takenKeptNames_.push_back(file.parent_path() /
                                      (attempt == 1 ? stamped : stamped + "-" + std::to_string(attempt)));
            std::filesystem::create_directories(takenKeptNames_.back());
        }
    }
    void releaseKeptNames()
    {
        for (const auto& name : takenKeptNames_) std::filesystem::remove(name);
        takenKeptNames_.clear();
    }

    /// A write of the saved drafts: into "saved-drafts.json" or its journal,
    /// as the store's draft file hook is told.
    static bool isSavedDraftsWrite(const std::filesystem::path& file)
    {
        return file.filename() == "saved-drafts.json" || file.filename() == "saved-drafts.journal";
    }

    /// Makes `store()` answer a store made elsewhere (an application
    /// object's own) until it is given null again; the caller keeps it alive.
    void adoptStore(AppStore* store) { adoptedStore_ = store; }

    /// Closes the store, as quitting would; the next `store()` or
    /// `reopenStore()` opens one again.
    void closeStore() { store_.reset(); }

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
    std::filesystem::path appFolder = dataFolder.path();
    /// The older data folder; none unless a test sets one.
    std::optional<std::filesystem::path> legacyAppFolder;
    /// Where the secure store keeps its one record, as the keyring would.
    std::shared_ptr<LockableKeyring> keyring = std::make_shared<LockableKeyring>();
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
    /// The wait between attempts of an AI call; empty: a real wait.
    SleepFunction llmRetrySleep;
    /// Every message the stores made here showed the seller, in order: the
    /// error and the notice a start-up left, then each change of the error
    /// and what each change of the notice added.
    std::vector<std::string> told;

private:
    std::vector<std::filesystem::path> takenKeptNames_;
    std::unique_ptr<AppStore> store_;
    AppStore* adoptedStore_ = nullptr;
};

} // namespace quendral::test_support
