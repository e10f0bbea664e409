#pragma once
// The store's publishing to eBay: a saved draft published as a new listing
// and archived into the published drafts, a live listing's edits revised on
// eBay (with the account data refresh a business-policy edit needs first),
// and the bundles handed to the coordinators on the way: the single publish's
// store steps, the payload resolver's and the listing mutation's. Of its own
// it holds the listing creates on their way, which closing the store marks on
// their drafts.
//
// It is given the four sibling areas it reads and changes (drafts, runs,
// account data, live listings); what else it needs of the store comes
// through `PublishingRoot`. Each publish runs on a worker of the root's
// `jobs()` and hops to the UI thread for every read or write of store state.
// No lock is taken here: the publish workflows and the live listing editor
// hold theirs around it.

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/Drafts/SavedDraftEditingDomain.h"
#include "QuendralFoundation/Cancellation.h"
#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Url.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralMornex/PublishingStore/PublishingRoot.h"
#include "QuendralMornex/StoreShared/AsyncJobs.h"

namespace quendral {

class DraftStore;
class RunStore;
class EbayAccountStore;
class SellerListingsStore;
class RunFileLogger;
struct EbayDraftUploadResult;
struct EbaySellerActiveListingUpdateResult;
struct SellerActiveListingPublishEditsRequest;
namespace EbayListingPayloadResolver {
struct Dependencies;
} // namespace EbayListingPayloadResolver
namespace EbayListingMutationCoordinator {
struct Dependencies;
} // namespace EbayListingMutationCoordinator
namespace DraftSinglePublishCoordinator {
struct SavedDependencies;
struct PostRunDependencies;
} // namespace DraftSinglePublishCoordinator

class PublishingStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The store owns it.")

public:
    /// The root and the four areas outlive it.
    PublishingStore(PublishingRoot& root, DraftStore& drafts, RunStore& runs, EbayAccountStore& ebayAccount,
                    SellerListingsStore& sellerListings, QObject* parent = nullptr);

    // --- Saved draft publish (SavedDraftPublish.cpp) ----------------------------------
    // One job of the root's `jobs()`: the steps up to eBay's answer run on its
    // worker and hop to the UI thread for store state; the finalisation
    // (archive, the two lists, the cached listings) is one UI-thread step.

    struct SavedDraftPublishRequest {
        Uuid draftID{};
        /// The draft as the editor holds it now; need not equal the stored draft.
        ListingEditorSnapshot snapshot{};
        /// The photos in listing order.
        std::vector<SavedDraftImage> images{};
        /// The seller's Stop. It counts until the request that creates the
        /// listing is written; after that the publish waits for eBay's answer.
        CancellationToken stop{};
    };
    /// Publishes the draft as a new production listing with its own upload
    /// log ("ebay-draft-upload-production-<id>-<stamp>.log"), then archives it
    /// into the published drafts and seeds the cached listings. Throws the
    /// step's error (its status and sanitised text are logged), or
    /// CancellationError for a Stop before the listing request was sent. Once
    /// eBay accepted the listing nothing fails the publish: a local problem is
    /// a log warning and, when the draft could not be archived, a
    /// `lastErrorMessage` that warns against publishing it again. A create
    /// whose outcome eBay did not confirm throws ListingCreateOutcomeUnknownError
    /// and leaves the draft marked (`unconfirmedPublishAt`); so does the store
    /// closing while the create is on its way.
    EbayDraftUploadResult publishSavedDraftToEbay(const AsyncJobs::Context& context,
                                                  const SavedDraftPublishRequest& request);
    using SavedDraftPublishFinished =
        std::function<void(std::optional<EbayDraftUploadResult> result, std::exception_ptr error)>;
    /// Starts the publish as a job; `finished` is called on the UI thread.
    void startSavedDraftPublish(SavedDraftPublishRequest request, SavedDraftPublishFinished finished = {});
    /// Opens the draft's upload log in "logs"; throws when it cannot be created.
    std::shared_ptr<RunFileLogger> makeEbayDraftUploadLogger(Date startedAt, EbayEnvironment environment,
                                                             const Uuid& draftID) const;
    /// The first photo of the newest published record of the draft, when that record has photos.
    std::optional<Url> publishedDraftPreviewImageURL(const Uuid& sourceDraftID) const;
    /// Marks the saved draft: a create of it was sent and eBay never confirmed
    /// what it did, with the digest of the content it sent
    /// (savedDraftPublishContentDigest). The first mark is kept; it is
    /// written like any draft change.
    void markSavedDraftPublishUnconfirmed(const Uuid& draftID, const std::string& sentContentDigest);
    /// Closing the store: marks each draft whose create is on its way, and
    /// forgets them. UI thread.
    void markListingCreatesInFlightUnconfirmed();

    // --- Live listing edits (ActiveListingPublish.cpp) ---------------------------------

    /// Makes sure the cached account data can carry a business-policy edit of
    /// a live listing: when it is missing, incomplete, not opted in or a day
    /// old, downloads it once (four attempts with cool-downs), activates the
    /// seller's workspace and stores it. No lock, no log of its own: its lines
    /// go to `requestLogger`. Runs on a worker of `jobs()`. Throws the
    /// marketplace check's and the two credential refusals' sentences, and any
    /// failure of the download or of storing it as one sentence that says the
    /// data must refresh before the publish.
    void refreshEbayAccountDataForLiveBusinessPolicyPublishIfNeeded(
        const AsyncJobs::Context& context, const ListingEditorSnapshot& snapshot, EbayEnvironment environment,
        const std::function<void(const std::string&)>& requestLogger);
    /// Sends the seller's edits of one live listing to eBay, with the
    /// listing's update log ("ebay-active-listing-update-..."), whose path is
    /// kept under the lower-cased listing id: the seller's marketplace stamped
    /// in, the account data or legacy catalogs it needs made current, the
    /// payload resolved, the revision sent, and the cached row updated. No
    /// lock: the editor's workflow holds it. Runs on a worker of `jobs()`.
    /// Every failure is logged and thrown as one request failure with the
    /// seller's explanation (a CancellationError, only when the store closes
    /// before eBay was asked, as itself). Once eBay accepted the revision
    /// nothing fails the update: a cached row that cannot be stored is a log
    /// warning and a `lastErrorMessage` saying the local list is behind.
    EbaySellerActiveListingUpdateResult publishEbaySellerActiveListingEdits(
        const AsyncJobs::Context& context, const SellerActiveListingPublishEditsRequest& request);

    // --- The publishes' bundles (SinglePublishBindings.cpp, ListingPayloadBindings.cpp,
    // ListingMutationBindings.cpp) ---
    // Each is made for one publish and only forwards to the store's rules and
    // transports; none of the payload resolver's or the mutation's closures
    // changes store state.

    /// The store's steps of a single publish coordinator's bundle, for one
    /// that runs on a worker of `jobs()`: the publish of a saved draft (the
    /// job's token is the seller's Stop), the draft's latest upload log and
    /// its message, both on the UI thread through a hop. The main view
    /// fills in the rest. `context` must outlive the bundle.
    DraftSinglePublishCoordinator::SavedDependencies savedDraftSinglePublishDependencies(
        const AsyncJobs::Context& context);
    /// The same steps for a row of the last run, which is published as the saved draft it is saved as.
    DraftSinglePublishCoordinator::PostRunDependencies postRunDraftSinglePublishDependencies(
        const AsyncJobs::Context& context);

    /// The payload resolver's bundle for a resolution that runs on a worker
    /// of `jobs()` (never call its closures on the UI thread): the closures
    /// that read store state hop to the UI thread, the category metadata
    /// refresh runs on the worker with the job's token, and the photo files
    /// are looked at on the worker. `context` must outlive the bundle.
    EbayListingPayloadResolver::Dependencies ebayListingPayloadResolverDependencies(const AsyncJobs::Context& context);
    /// The listing mutation coordinator's bundle, on a worker of `jobs()`: the
    /// store's authorization step, and the Trading publish and revision over
    /// the store's transports (every send carries the job's token). `stop`
    /// (the job's token when absent) is checked up to the moment the listing
    /// request is written and never after it, so a caller whose Stop must not
    /// abandon a sent request passes its stop token here. The credentials'
    /// RuName and sign-in leftovers never reach the transport.
    /// `createWillBeSent` runs on the worker just before AddFixedPriceItem is
    /// sent. The sends themselves are the workflow layer's
    /// (OpenAIItemIdentifier::ebayListingMutationDependencies).
    EbayListingMutationCoordinator::Dependencies ebayListingMutationCoordinatorDependencies(
        const AsyncJobs::Context& context, std::optional<CancellationToken> stop = std::nullopt,
        std::function<void()> createWillBeSent = {});

private:
    // Each publish's state and its named steps, in the files above.
    struct SavedDraftPublishRun;
    struct PublishedDraftFinalization;
    struct PublishedDraftArchiveRun;
    struct ActiveListingEditsPublishRun;
    struct LiveBusinessPolicyAccountRefreshRun;
    /// The local half of a saved draft publish, once eBay accepted the listing. UI thread.
    void finalizePublishedDraft(const PublishedDraftFinalization& finalization);

    PublishingRoot& root_;
    DraftStore& drafts_;
    RunStore& runs_;
    EbayAccountStore& ebayAccount_;
    SellerListingsStore& sellerListings_;
    /// Saved drafts whose AddFixedPriceItem is on its way and whose outcome no
    /// job has recorded yet, with the digest of the content it sends (UI
    /// thread). The store closing marks them first.
    std::map<Uuid, std::string> listingCreatesInFlight_;
};

} // namespace quendral
