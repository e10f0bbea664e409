#pragma once
// The store's eBay account data and catalogs of each environment, as cached
// in the seller workspace of that environment, the state of the account data
// sync, and the sync itself.
//
// Each setter announces its change, and the shipping-service catalog and the
// return-policy rules are refreshed here. What the operations need of the
// rest of the store comes through `EbayAccountStoreRoot`; the category
// catalogs stay with the root, as the drafts' caches depend on them.

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <cstddef>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/SellerAccounts/EbayAccountDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayLegacyReturnPolicyMetadataDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayShippingServiceCatalogDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStoreRoot.h"
#include "QuendralMornex/StoreShared/AsyncJobs.h"

namespace quendral {

class RunFileLogger;
struct EbayAccountDataSyncAttemptStarted;
struct EbayAccountDataSyncCooldown;
namespace EbaySyncCoordinator {
struct Dependencies;
struct AccountDataSyncRequest;
} // namespace EbaySyncCoordinator
class EbayLeafCategoryFile;
struct EbayCategoryFieldCatalogSnapshot;
struct EbayCategoryPolicyCatalogSnapshot;
struct EbayCategoryPolicyCoverageReport;

class EbayAccountStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The store owns it.")

public:
    EbayAccountStore(EbayAccountStoreRoot& root, QObject* parent = nullptr);
    ~EbayAccountStore() override;

    /// Cached account data of each environment.
    const std::map<EbayEnvironment, EbayAccountDataSnapshot>& ebayAccountDataByEnvironment() const
    {
        return ebayAccountDataByEnvironment_;
    }
    void setEbayAccountDataByEnvironment(std::map<EbayEnvironment, EbayAccountDataSnapshot> value);
    /// Cached shipping services of each environment.
    const std::map<EbayEnvironment, EbayShippingServiceCatalogSnapshot>& ebayShippingServiceCatalogByEnvironment() const
    {
        return ebayShippingServiceCatalogByEnvironment_;
    }
    void setEbayShippingServiceCatalogByEnvironment(
        std::map<EbayEnvironment, EbayShippingServiceCatalogSnapshot> value);
    /// Cached return-policy rules per marketplace-and-category key.
    const std::map<EbayEnvironment, std::map<std::string, EbayLegacyReturnPolicyCategoryPolicy>>&
    ebayLegacyReturnPolicyMetadataByEnvironment() const
    {
        return ebayLegacyReturnPolicyMetadataByEnvironment_;
    }
    void setEbayLegacyReturnPolicyMetadataByEnvironment(
        std::map<EbayEnvironment, std::map<std::string, EbayLegacyReturnPolicyCategoryPolicy>> value);
    /// An account data sync is under way.
    const bool& isSyncingEbayAccountData() const { return isSyncingEbayAccountData_; }
    void setIsSyncingEbayAccountData(bool value);
    /// The account data sync waits before a retry.
    const bool& isEbayAccountDataSyncCoolingDown() const { return isEbayAccountDataSyncCoolingDown_; }
    void setIsEbayAccountDataSyncCoolingDown(bool value);
    /// The status line of the account data sync.
    const std::optional<std::string>& ebayAccountDataSyncStatusMessage() const
    {
        return ebayAccountDataSyncStatusMessage_;
    }
    void setEbayAccountDataSyncStatusMessage(std::optional<std::string> value);
    /// The running account data sync's operation lock.
    const std::optional<Uuid>& activeEbayAccountSyncOperationID() const { return activeEbayAccountSyncOperationID_; }
    void setActiveEbayAccountSyncOperationID(std::optional<Uuid> value);
    /// The seller asked the account data sync to stop.
    const bool& isEbayAccountDataSyncCancellationRequested() const
    {
        return isEbayAccountDataSyncCancellationRequested_;
    }
    void setIsEbayAccountDataSyncCancellationRequested(bool value);

    /// The leaf-category list of one file, parsed once and kept; it reads the
    /// file again only when the file changed. One handle per file for the
    /// life of the store.
    std::shared_ptr<const EbayLeafCategoryFile> leafCategoryFile(const std::filesystem::path& file) const;

    // --- A marketplace's category field and policy catalogs -----------------------
    // Parsed once and kept; a file is read again only when it (or, for the
    // field catalog, its summary) changed on disk. Every member may be called
    // from any thread.

    /// The stored field catalog as EbayCategoryFieldCatalogStorageCoordinator::loadCatalog reads it.
    std::shared_ptr<const EbayCategoryFieldCatalogSnapshot> storedCategoryFieldCatalog(
        const std::filesystem::path& file, const std::filesystem::path& metadataFile,
        std::string_view expectedMarketplaceID) const;
    /// Keeps the catalog just written to the two files.
    void rememberCategoryFieldCatalog(const std::filesystem::path& file, const std::filesystem::path& metadataFile,
                                      std::shared_ptr<const EbayCategoryFieldCatalogSnapshot> catalog) const;
    /// Null when the file is missing, unreadable or does not decode.
    std::shared_ptr<const EbayCategoryPolicyCatalogSnapshot> storedCategoryPolicyCatalog(
        const std::filesystem::path& file) const;
    void rememberCategoryPolicyCatalog(const std::filesystem::path& file,
                                       std::shared_ptr<const EbayCategoryPolicyCatalogSnapshot> catalog) const;
    /// Null when the file is missing, unreadable or does not decode.
    std::shared_ptr<const EbayCategoryPolicyCoverageReport> storedCategoryPolicyCoverageReport(
        const std::filesystem::path& file) const;
    void rememberCategoryPolicyCoverageReport(const std::filesystem::path& file,
                                              std::shared_ptr<const EbayCategoryPolicyCoverageReport> report) const;
    /// How many times a policy catalog file was read and parsed (for tests and benchmarks).
    int categoryPolicyCatalogLoadCount() const;
    /// Held while one marketplace's category files are read, changed and
    /// written, so two operations never lose each other's changes. The same
    /// thread may take it again (a save inside a resolution that holds it).
    /// Only workers take it, so a holder may still wait on the UI thread.
    std::unique_lock<std::recursive_mutex> lockCategoryCatalogs(const std::string& marketplaceID) const;

    // --- The account data sync (AccountDataSync.cpp) ----------------------------------
    // One job of the root's `jobs()` under a blocking, cancelable lock. The
    // member taking the job's context runs on its worker and hops to the UI
    // thread for every read or write of store state; the progress texts, the
    // cancel flag and the lock change there. Cancel only sets the flag the
    // sync checks between steps; the job's token fires when the store closes.

    /// Where the outcome of a sync started from the UI thread goes: the stored
    /// snapshot, or the error (a CancellationError for a canceled sync).
    template <class Snapshot>
    using EbaySyncFinished = std::function<void(std::optional<Snapshot>, std::exception_ptr)>;
    /// Starts the account data sync as a job; `finished` is called on the UI thread.
    void startEbayAccountDataSync(EbayEnvironment environment, std::optional<SellerWorkspaceID> expectedWorkspaceID,
                                  EbaySyncFinished<EbayAccountDataSnapshot> finished = {});
    /// Downloads the seller's account data (four attempts with cool-downs),
    /// makes the seller's workspace the active one, stores the snapshot and
    /// refreshes the shipping-service catalog. Throws the guards' sentences,
    /// the download's error, or CancellationError once canceled.
    EbayAccountDataSnapshot syncEbayAccountData(const AsyncJobs::Context& context, EbayEnvironment environment,
                                                const std::optional<SellerWorkspaceID>& expectedWorkspaceID);
    /// Asks a running account data sync to stop at its next check.
    void cancelEbayAccountDataSync();
    /// Keeps account data downloaded outside the sync (the refresh a live
    /// business-policy publish needs first), in one UI-thread step once no
    /// save of rows copies photos into the bound workspace: its seller's
    /// workspace becomes the active one, the data is stored there and cached,
    /// the profile's draft defaults are checked against it and the sync's message
    /// clears. On a worker of `jobs()`; throws the activation's or the
    /// write's error, or CancellationError once the job is cancelled.
    void keepRefreshedEbayAccountData(const AsyncJobs::Context& context, const EbayAccountDataSnapshot& snapshot,
                                      EbayEnvironment environment);
    /// "ebay-account-refresh-<environment>-<local start>.log" in "logs"; null when it cannot be opened.
    std::shared_ptr<RunFileLogger> makeEbayAccountRefreshLogger(Date startedAt, EbayEnvironment environment) const;
    /// The account snapshot download; the two listing fetches fail the sync
    /// with an internal error, since this sync never asks for listings.
    EbaySyncCoordinator::Dependencies ebayAccountDataSyncDependencies(const AsyncJobs::Context& context) const;

    // --- Shipping-service catalog and return-policy rules (ShippingCatalogs.cpp) ---
    // None of these throws (but for CancellationError once the store closes):
    // a failure is a "WARNING: " line through the optional request logger,
    // and the callers carry on with what is cached.

    /// The cached catalog only when it belongs to the seller's marketplace.
    std::optional<EbayShippingServiceCatalogSnapshot> cachedEbayShippingServiceCatalog(
        EbayEnvironment environment) const;
    /// Refreshes the catalog when the active seller's keys and session can call eBay; silent otherwise.
    void ensureEbayShippingServiceCatalogLoadedIfNeeded(const AsyncJobs::Context& context, EbayEnvironment environment,
                                                        const std::string& marketplaceID,
                                                        const std::function<void(const std::string&)>& requestLogger);
    /// Downloads the marketplace's catalog at most once a calendar day; saves
    /// the file, then publishes it. A failure keeps the cached copy.
    void refreshEbayShippingServiceCatalogIfNeeded(const AsyncJobs::Context& context, EbayEnvironment environment,
                                                   const std::string& marketplaceID,
                                                   const EbayOAuthEnvironmentCredentials& credentials,
                                                   const std::function<void(const std::string&)>& requestLogger);
    /// Fetches a category's return-policy rules unless fetched within the last
    /// 24 hours; kept in memory only.
    void refreshEbayLegacyReturnPolicyCategoryPolicyIfNeeded(
        const AsyncJobs::Context& context, EbayEnvironment environment, const std::string& marketplaceID,
        const std::string& categoryID, const EbayOAuthEnvironmentCredentials& credentials,
        const std::function<void(const std::string&)>& requestLogger);

signals:
    void ebayAccountDataByEnvironmentChanged();
    void ebayShippingServiceCatalogByEnvironmentChanged();
    void ebayLegacyReturnPolicyMetadataByEnvironmentChanged();
    void isSyncingEbayAccountDataChanged();
    void isEbayAccountDataSyncCoolingDownChanged();
    void ebayAccountDataSyncStatusMessageChanged();
    void activeEbayAccountSyncOperationIDChanged();
    void isEbayAccountDataSyncCancellationRequestedChanged();

private:
    // The account data sync's steps, in the order the sync takes them; what
    // they share of one sync is in `AccountSyncRun`.
    struct AccountSyncRun;
    AccountSyncRun resolveAccountSyncEnvironment(const AsyncJobs::Context& context, EbayEnvironment environment);
    void beginAccountSyncLock(AccountSyncRun& run);
    void openAccountSyncLog(AccountSyncRun& run);
    void finishAccountSyncLock(const AccountSyncRun& run, AppOperationStatus status, std::optional<std::string> detail,
                               std::optional<std::string> progressLabel);
    std::optional<EbayAccountDataSnapshot> markAccountSyncRunning(const AccountSyncRun& run);
    EbaySyncCoordinator::AccountDataSyncRequest accountSyncRequest(const AccountSyncRun& run,
                                                                   std::optional<EbayAccountDataSnapshot> previous);
    void showAccountSyncCooldown(const AccountSyncRun& run, const EbayAccountDataSyncCooldown& cooldown);
    void showAccountSyncAttempt(const AccountSyncRun& run, const EbayAccountDataSyncAttemptStarted& started);
    void storeSyncedAccountData(const AccountSyncRun& run, const EbayAccountDataSnapshot& snapshot);
    /// UI thread: the data's seller's workspace becomes the active one, and
    /// the data is stored there and cached; what both kinds of download keep.
    void adoptDownloadedAccountData(const EbayAccountDataSnapshot& snapshot, EbayEnvironment environment);
    void refreshShippingCatalogAfterAccountSync(const AccountSyncRun& run, const EbayAccountDataSnapshot& snapshot);
    void settleAccountSyncDefaults(const AccountSyncRun& run);
    void endAccountSync(const AccountSyncRun& run);

    EbayAccountStoreRoot& root_;
    std::map<EbayEnvironment, EbayAccountDataSnapshot> ebayAccountDataByEnvironment_;
    std::map<EbayEnvironment, EbayShippingServiceCatalogSnapshot> ebayShippingServiceCatalogByEnvironment_;
    std::map<EbayEnvironment, std::map<std::string, EbayLegacyReturnPolicyCategoryPolicy>>
        ebayLegacyReturnPolicyMetadataByEnvironment_;
    bool isSyncingEbayAccountData_ = false;
    bool isEbayAccountDataSyncCoolingDown_ = false;
    std::optional<std::string> ebayAccountDataSyncStatusMessage_;
    std::optional<Uuid> activeEbayAccountSyncOperationID_;
    bool isEbayAccountDataSyncCancellationRequested_ = false;
    mutable std::map<std::filesystem::path, std::shared_ptr<const EbayLeafCategoryFile>> leafCategoryFiles_;
    mutable std::mutex leafCategoryFilesMutex_;
    struct CategoryCatalogCaches;
    std::unique_ptr<CategoryCatalogCaches> categoryCatalogCaches_;
};

} // namespace quendral
