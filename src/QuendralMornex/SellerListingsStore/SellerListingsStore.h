#pragma once
// The store's live eBay listings: the cached active listings of each
// environment, the listings sync state, the listings whose detail is being
// refreshed and the latest update log of each listing; with the operations
// that are this area's own: the listings sync and the cached row written
// after a publish or a revision.
//
// Each setter announces its change. What the operations need of the rest of
// the store comes through `SellerListingsStoreRoot`; the detail load of a
// live listing stays with the root and its revision is the publishing area's,
// as both span the drafts and the account data too.

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/SellerListings/EbaySellerListingsDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Url.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralMornex/SellerListingsStore/SellerActiveListingsModel.h"
#include "QuendralMornex/SellerListingsStore/SellerListingsStoreRoot.h"
#include "QuendralMornex/StoreShared/AsyncJobs.h"

namespace quendral {

class RunFileLogger;
struct EbaySellerListingsFullRefreshPage;
namespace EbaySyncCoordinator {
struct Dependencies;
struct SellerListingsSyncRequest;
} // namespace EbaySyncCoordinator

class SellerListingsStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The store owns it.")
    /// The active listings of the environment the store works in (production).
    Q_PROPERTY(quendral::SellerActiveListingsModel* activeListings READ activeListings CONSTANT)

public:
    SellerListingsStore(SellerListingsStoreRoot& root, QObject* parent = nullptr);

    using EbaySellerListingsByEnvironment = std::map<EbayEnvironment, EbaySellerListingsSnapshot>;
    /// Cached active listings of each environment; read from their files here
    /// the first time, when start-up left them there.
    const EbaySellerListingsByEnvironment& ebaySellerListingsByEnvironment() const;
    /// The active listings of an environment (none when it has no cached
    /// listings), shared: they stay as they are while held, however the
    /// store's listings change meanwhile, so a worker may read them.
    std::shared_ptr<const std::vector<EbaySellerActiveListing>> sharedActiveListings(EbayEnvironment environment) const;
    /// Also resets `activeListings` once with the production listings. What
    /// it sets stands: a read start-up left for later no longer happens.
    void setEbaySellerListingsByEnvironment(EbaySellerListingsByEnvironment value);
    /// Start-up: `read` runs now for the counts, and again when the listings
    /// are first asked for; tens of thousands of rows are not held for a
    /// screen that may never show. Announces as the setter does.
    void readEbaySellerListingsWhenFirstNeeded(std::function<EbaySellerListingsByEnvironment()> read);
    /// Runs the read start-up left on a worker now, so that the first need
    /// finds the listings held instead of reading them on the UI thread;
    /// nothing when they are held already. A read the store no longer waits
    /// for when it ends (the listings set, another workspace's read left) is
    /// dropped; one that fails leaves the read to the first need and says so.
    void readEbaySellerListingsAhead();
    /// The listings start-up left in their files are held now.
    bool holdsEbaySellerListings() const { return !unreadListings_; }

    /// What the hero bar and navigation show of an environment's cached
    /// listings, known without their rows.
    struct CachedListingsSummary {
        std::size_t activeListingCount = 0;
        Date syncedAt{};
        friend bool operator==(const CachedListingsSummary&, const CachedListingsSummary&) = default;
    };
    /// An environment is here exactly when it has cached listings.
    const std::map<EbayEnvironment, CachedListingsSummary>& ebaySellerListingsSummaryByEnvironment() const
    {
        return ebaySellerListingsSummary_;
    }
    SellerActiveListingsModel* activeListings() const { return activeListings_; }
    /// Live listings whose detail is being refreshed.
    const std::set<std::string>& refreshingEbaySellerActiveListingDetailIDs() const
    {
        return refreshingEbaySellerActiveListingDetailIDs_;
    }
    void setRefreshingEbaySellerActiveListingDetailIDs(std::set<std::string> value);
    /// A seller listings sync is under way.
    const bool& isSyncingEbaySellerListings() const { return isSyncingEbaySellerListings_; }
    void setIsSyncingEbaySellerListings(bool value);
    /// The status line of the seller listings sync.
    const std::optional<std::string>& ebaySellerListingsSyncStatusMessage() const
    {
        return ebaySellerListingsSyncStatusMessage_;
    }
    void setEbaySellerListingsSyncStatusMessage(std::optional<std::string> value);
    /// The latest update log of each live listing.
    const std::map<std::string, std::string>& latestActiveListingUpdateLogPathByListingID() const
    {
        return latestActiveListingUpdateLogPathByListingID_;
    }
    void setLatestActiveListingUpdateLogPathByListingID(std::map<std::string, std::string> value);
    /// The running listings sync's operation lock.
    const std::optional<Uuid>& activeEbaySellerListingsSyncOperationID() const
    {
        return activeEbaySellerListingsSyncOperationID_;
    }
    void setActiveEbaySellerListingsSyncOperationID(std::optional<Uuid> value);
    /// The seller asked the listings sync to stop.
    const bool& isEbaySellerListingsSyncCancellationRequested() const
    {
        return isEbaySellerListingsSyncCancellationRequested_;
    }
    void setIsEbaySellerListingsSyncCancellationRequested(bool value);

    // --- The listings sync (SellerListingsSync.cpp) --------------------------------
    // One job of the root's `jobs()` under a blocking, cancelable lock. The
    // member taking the job's context runs on its worker and hops to the UI
    // thread for every read or write of store state; the progress texts, the
    // cancel flag and the lock change there. Cancel only sets the flag the
    // sync checks between steps; the job's token fires when the store closes.

    /// Where the outcome of a sync started from the UI thread goes: the stored
    /// snapshot, or the error (a CancellationError for a canceled sync).
    template <class Snapshot>
    using EbaySyncFinished = std::function<void(std::optional<Snapshot>, std::exception_ptr)>;
    /// Starts the listings sync as a job; `finished` is called on the UI thread.
    void startEbaySellerListingsSync(EbayEnvironment environment, bool forceFullRefresh,
                                     EbaySyncFinished<EbaySellerListingsSnapshot> finished = {});
    /// Brings the cached active listings up to date, fully (forced, first
    /// time, or six hours after the last full refresh) or by seller events,
    /// saves and publishes them. Every outcome is also told in the status
    /// message (and, for failures, the root's `lastErrorMessage`). Throws the
    /// guards' sentences, the download's error, or CancellationError once
    /// canceled.
    EbaySellerListingsSnapshot syncEbaySellerListings(const AsyncJobs::Context& context, EbayEnvironment environment,
                                                      bool forceFullRefresh);
    /// Asks a running listings sync to stop at its next check.
    void cancelEbaySellerListingsSync();
    /// "ebay-listings-sync-<environment>-<local start>.log" in "logs"; null when it cannot be opened.
    std::shared_ptr<RunFileLogger> makeEbaySellerListingsSyncLogger(Date startedAt, EbayEnvironment environment) const;
    /// The Trading page and seller event reads for the marketplace; the
    /// account snapshot fetch fails the sync with an internal error.
    EbaySyncCoordinator::Dependencies ebaySellerListingsSyncDependencies(const AsyncJobs::Context& context,
                                                                         const std::string& marketplaceID) const;

    // --- Cached listing rows after a publish or a revision (SellerListingSummary.cpp) ---
    // The store writes the one listing it has just changed on eBay into the
    // cached active listings at once, so the listings show it before the next
    // sync. UI thread; each throws only the listings file's write error, and
    // then neither the file nor the cached listings have changed.

    struct SellerListingSummaryUpdate {
        std::string listingID;
        EbayEnvironment environment = EbayEnvironment::production;
        /// The edited listing.
        ListingEditorSnapshot snapshot;
        /// The cached row as it was before the edit.
        EbaySellerActiveListing currentListing;
        /// The item page eBay answered with; none keeps the cached one.
        std::optional<Url> listingURL;
    };
    /// After a revision: the edited title, SKU, price, currency and quantity
    /// over the cached row, seen now.
    void updateCachedEbaySellerActiveListingSummary(const SellerListingSummaryUpdate& update);
    struct SellerListingSummarySeed {
        std::string listingID;
        EbayEnvironment environment = EbayEnvironment::production;
        /// The published content.
        ListingEditorSnapshot snapshot;
        std::optional<Url> listingURL;
        std::optional<Url> previewImageURL;
        /// The publish time.
        Date observedAt{};
    };
    /// After a draft became a new listing: its "Active" row. Nothing for a blank listing id.
    void seedCachedEbaySellerActiveListingSummary(const SellerListingSummarySeed& seed);
    /// Folds the row into the environment's cached listings (the environment
    /// the profile works in: sandbox resolves to production), writes
    /// "ebay-seller-listings.json", then publishes the listings.
    void persistCachedEbaySellerActiveListingSummary(const EbaySellerActiveListing& listing,
                                                     EbayEnvironment environment);

signals:
    void ebaySellerListingsByEnvironmentChanged();
    /// The listings start-up left in their files are held now.
    void ebaySellerListingsHeld();
    /// The worker's read of `readEbaySellerListingsAhead` failed: the listings are still unread.
    void ebaySellerListingsReadAheadFailed();
    void refreshingEbaySellerActiveListingDetailIDsChanged();
    void isSyncingEbaySellerListingsChanged();
    void ebaySellerListingsSyncStatusMessageChanged();
    void latestActiveListingUpdateLogPathByListingIDChanged();
    void activeEbaySellerListingsSyncOperationIDChanged();
    void isEbaySellerListingsSyncCancellationRequestedChanged();

private:
    // The listings sync's steps, in the order the sync takes them; what they
    // share of one sync is in `ListingsSyncRun`.
    struct ListingsSyncRun;
    ListingsSyncRun beginListingsSyncLock(const AsyncJobs::Context& context, EbayEnvironment environment);
    void finishListingsSyncLock(const ListingsSyncRun& run, AppOperationStatus status, const std::string& detail,
                                std::optional<std::string> progressLabel, const std::string& statusMessage,
                                bool reportsError);
    void finishListingsSyncFailed(const ListingsSyncRun& run, const std::string& description);
    void finishListingsSyncCanceled(const ListingsSyncRun& run);
    void prepareListingsSyncSeller(ListingsSyncRun& run);
    void refuseListingsSyncWithoutSignIn(const ListingsSyncRun& run);
    void openListingsSyncLog(ListingsSyncRun& run);
    std::optional<EbaySellerListingsSnapshot> markListingsSyncRunning(const ListingsSyncRun& run);
    EbaySyncCoordinator::SellerListingsSyncRequest listingsSyncRequest(
        const ListingsSyncRun& run, std::optional<EbaySellerListingsSnapshot> previous, bool forceFullRefresh);
    void showListingsSyncPageProgress(const ListingsSyncRun& run, const EbaySellerListingsFullRefreshPage& page);
    void showListingsSyncDeltaProgress(const ListingsSyncRun& run);
    void storeSyncedListings(const ListingsSyncRun& run, const EbaySellerListingsSnapshot& snapshot);
    void endListingsSync(const ListingsSyncRun& run);

    void readUnreadListings() const;

    SellerListingsStoreRoot& root_;
    // Every read goes through `ebaySellerListingsByEnvironment()`, which runs
    // the read start-up left, if any, first. Replaced whole, never changed in
    // place, so that listings handed out shared stay as they were.
    mutable std::shared_ptr<const EbaySellerListingsByEnvironment> ebaySellerListingsByEnvironment_;
    mutable std::function<EbaySellerListingsByEnvironment()> unreadListings_;
    /// Counts the reads start-up left, so that a read ahead knows whether its read is still the one left.
    std::uint64_t unreadListingsGeneration_ = 0;
    bool readingAhead_ = false;
    mutable std::map<EbayEnvironment, CachedListingsSummary> ebaySellerListingsSummary_;
    std::set<std::string> refreshingEbaySellerActiveListingDetailIDs_;
    bool isSyncingEbaySellerListings_ = false;
    std::optional<std::string> ebaySellerListingsSyncStatusMessage_;
    std::map<std::string, std::string> latestActiveListingUpdateLogPathByListingID_;
    std::optional<Uuid> activeEbaySellerListingsSyncOperationID_;
    bool isEbaySellerListingsSyncCancellationRequested_ = false;
    SellerActiveListingsModel* activeListings_ = nullptr;
};

} // namespace quendral
