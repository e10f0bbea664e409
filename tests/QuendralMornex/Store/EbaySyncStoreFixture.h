#pragma once
// The real store with a signed-in seller on EBAY_US, its developer keys and
// a workspace session, against the fake eBay (Account, Stores, Inventory,
// Identity, Trading); every wait of the store is recorded and returns at once.
// `run` starts a job and waits on the event loop for its outcome; `timeline`
// records the texts of a sync's lock each time the lock list changes.

#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "QuendralFoundation/Files.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayOAuthSessionStore.h"
#include "support/AppStoreFixture.h"
#include "support/FakeEbayAccount.h"
#include "support/FakeEbayService.h"
#include "support/FakeEbayTrading.h"

namespace quendral::test_support {

class EbaySyncStoreFixture : public AppStoreFixture {
public:
    static constexpr const char* sellerID = "t8xq2b9tkmn";
    static constexpr const char* clientSecret = "cert-secret-9f3";
    static constexpr const char* accessToken = "v^1.1#i^1#seller-access";
    static constexpr const char* refreshToken = "v^1.1#i^1#seller-refresh";
    static constexpr const char* scopes = "https://api.ebay.com/oauth/api_scope";

    FakeEbayService ebay;
    FakeEbayAccount account{ebay};
    FakeEbayTrading trading{ebay};

    EbaySyncStoreFixture()
    {
        ebay.setDeveloperKeys({"app-id", clientSecret, "Seller-RuName"});
        ebay.setUser({.userId = sellerID, .username = "vintage_finds_co", .registrationMarketplaceId = "EBAY_US"});
        ebay.acceptUserAccessToken(accessToken);
        ebay.issueRefreshToken(refreshToken, scopes);
        trading.setAnswer("GetUserPreferences",
                          FakeEbayTrading::answer("GetUserPreferences", "Success",
                                                  "  <SellerProfilePreferences>\n    <SellerProfileOptedIn>true"
                                                  "</SellerProfileOptedIn>\n  </SellerProfilePreferences>"));
        addresses = AppServiceAddresses::allAt(ebay.origin());
        sleep = [this](std::chrono::duration<double> duration, const CancellationToken& token) {
            token.throwIfCancelled();
            std::lock_guard guard(sleepsMutex_);
            sleeps_.push_back(duration.count());
        };
    }

    /// The seller's workspace on EBAY_US, active, with the developer keys and
    /// a session whose access token has two hours left.
    void signIn(const std::string& registeredMarketplace = "EBAY_US")
    {
        const SellerWorkspaceID id(EbayEnvironment::production, sellerID);
        SellerWorkspaceRegistry registry;
        registry.workspaces = {SellerWorkspaceSummary(id, "vintage_finds_co", "INDIVIDUAL", registeredMarketplace, true,
                                                      {}, {}, std::nullopt)};
        store().commitSellerWorkspaceChange(registry);
        UserProfile profile = store().profile();
        profile.activeProductionSellerWorkspaceID = id;
        profile.ebayProductionCredentials.clientID = "app-id";
        profile.ebayProductionCredentials.clientSecret = clientSecret;
        profile.ebayProductionCredentials.ruName = "Seller-RuName";
        store().setProfile(profile);
        store().rebuildSellerWorkspaceBackings();
        // The workspace's own records, read as a real sign-in reads them:
        // the store writes no file of the workspace it did not read.
        store().loadRunSetupTemplates();
        store().loadLastUsedRunSetupSnapshots();
        store().loadSavedDrafts();
        store().loadPublishedDrafts();
        saveSession(accessToken, now + std::chrono::hours(2));
    }
    void saveSession(const std::string& access, std::optional<Date> accessExpiresAt)
    {
        EbayOAuthSessionState session;
        session.grantedScopes = scopes;
        session.accessToken = access;
        session.accessTokenExpiresAt = accessExpiresAt;
        session.refreshToken = refreshToken;
        session.refreshTokenExpiresAt = now + std::chrono::hours(24 * 500);
        EbayOAuthSessionStore(secureStore)
            .saveWorkspaceSession(session, SellerWorkspaceID(EbayEnvironment::production, sellerID));
    }

    /// Runs `job` as a store job and waits for it; its value, or its error rethrown.
    template <class Job>
    auto run(Job job) -> decltype(job(std::declval<const AsyncJobs::Context&>()))
    {
        using Value = decltype(job(std::declval<const AsyncJobs::Context&>()));
        bool done = false;
        std::exception_ptr error;
        std::optional<Value> value;
        store().jobs().start([job](const AsyncJobs::Context& context) { return job(context); },
                             [&](Value result) { value.emplace(std::move(result)), done = true; },
                             [&](std::exception_ptr failure) { error = failure, done = true; });
        EXPECT_TRUE(testing_support::processEventsUntil([&] { return done; }, std::chrono::seconds(60)));
        if (error) std::rethrow_exception(error);
        return std::move(*value);
    }
    /// The message of the error `call` throws, or "<no error>".
    static std::string messageOf(const std::function<void()>& call)
    {
        try {
            call();
        } catch (const CancellationError&) {
            return "<canceled>";
        } catch (const std::exception& error) {
            return error.what();
        }
        return "<no error>";
    }

    /// The waits the store asked for, in seconds.
    std::vector<double> sleeps() const
    {
        std::lock_guard guard(sleepsMutex_);
        return sleeps_;
    }

    /// One moment of a sync's lock.
    struct Moment {
        std::string status;
        std::string detail;
        std::string progressLabel;
        std::string statusMessage;
        friend bool operator==(const Moment&, const Moment&) = default;
        friend std::ostream& operator<<(std::ostream& out, const Moment& m)
        {
            return out << "{" << m.status << " | " << m.detail << " | " << m.progressLabel << " | " << m.statusMessage
                       << "}";
        }
    };
    /// Records the lock of `kind` whenever the lock list changes and it
    /// differs from the last moment; `onMoment` may act on the store.
    void recordTimeline(AppOperationKind kind, std::function<std::string()> statusMessage,
                        std::function<void(const Moment&)> onMoment = {})
    {
        QObject::connect(&store(), &AppStore::operationLocksChanged, &store(), [this, kind, statusMessage, onMoment] {
            for (const AppOperationLock& lock : store().operationLocks()) {
                if (lock.kind != kind) continue;
                Moment moment{std::string(statusText(lock.status)), lock.detail, lock.progressLabel.value_or(""),
                              statusMessage()};
                if (!timeline.empty() && timeline.back() == moment) return;
                timeline.push_back(moment);
                if (onMoment) onMoment(moment);
                return;
            }
        });
    }
    static std::string statusText(const AppOperationStatus& status)
    {
        switch (status.kind) {
        case AppOperationStatus::Kind::running: return "running";
        case AppOperationStatus::Kind::cancelRequested: return "cancelRequested";
        case AppOperationStatus::Kind::succeeded: return "succeeded";
        case AppOperationStatus::Kind::failed: return "failed: " + status.message;
        case AppOperationStatus::Kind::canceled: return "canceled";
        case AppOperationStatus::Kind::partlySucceeded: return "partlySucceeded: " + status.message;
        }
        return "?";
    }
    std::vector<Moment> timeline;

    /// Every log file whose name starts with `prefix`, in name order.
    std::vector<std::filesystem::path> logs(const std::string& prefix) const
    {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(appFolder / "logs")) {
            if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
        }
        std::sort(found.begin(), found.end());
        return found;
    }
    /// The lines of a log with their "[time] " stamps taken off.
    static std::vector<std::string> unstampedLines(const std::filesystem::path& log)
    {
        std::vector<std::string> lines;
        std::string text = files::readTextFile(log);
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            std::string line = text.substr(start, end - start);
            const std::size_t stamp = line.find("] ");
            lines.push_back(line.rfind("[", 0) == 0 && stamp != std::string::npos ? line.substr(stamp + 2) : line);
            start = end + 1;
        }
        return lines;
    }
    /// Every token the fake issued, the fixture's refresh token and its client secret.
    std::vector<std::string> ebaySecrets() const
    {
        std::vector<std::string> secrets = ebay.issuedTokens();
        secrets.insert(secrets.end(), {accessToken, refreshToken, clientSecret});
        return secrets;
    }
    /// No issued token, refresh token or client secret in any file of the data folder.
    void expectNoSecretInAnyFile() const
    {
        const std::vector<std::string> secrets = ebaySecrets();
        for (const auto& entry : std::filesystem::recursive_directory_iterator(appFolder)) {
            if (!entry.is_regular_file()) continue;
            const std::string contents = files::readTextFile(entry.path());
            for (const std::string& secret : secrets) {
                EXPECT_EQ(contents.find(secret), std::string::npos) << entry.path() << " holds " << secret;
            }
        }
    }

private:
    mutable std::mutex sleepsMutex_;
    std::vector<double> sleeps_;
};

} // namespace quendral::test_support
