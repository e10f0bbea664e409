#pragma once
// The central store: the one object that holds state worth keeping. It is a
// thin root on the UI thread. What it holds itself is what every area shares:
// the profile, the seller workspaces, the operation locks, the messages told,
// the data folder's locations and the services over the secure store. The
// rest lives in one area backend each, owned here and shown to QML as a
// constant property:
//
//   photoLibrary   (PhotoLibraryStore/)   photo library, rows, selections,
//                                          notes, row results and statuses,
//                                          the fixed-count intake, and the
//                                          run workspaces put aside per preset
//                                          and per seller workspace
//   runs           (RunStore/)            run contexts, the next run's setup,
//                                          templates and last-used setups, run
//                                          flags and texts, usage reports, and
//                                          the runs themselves, their results
//                                          files and the per-preset workspaces
//   drafts         (DraftStore/)          saved and published drafts and
//                                          their lookups, upload logs, the
//                                          category caches; the draft files,
//                                          saving run rows, draft updates,
//                                          deletions and copies
//   ebayAccount    (EbayAccountStore/)    account data, shipping-service and
//                                          return-policy catalogs per
//                                          environment, and the account sync
//                                          and those catalogs' refreshes
//   sellerListings (SellerListingsStore/) cached live listings per
//                                          environment, detail refreshes,
//                                          update logs, and the listings sync
//                                          and the cached row after a publish
//                                          or a revision themselves
//   publishing     (PublishingStore/)     a saved draft published as a new
//                                          listing and archived, a live
//                                          listing's edits revised, the
//                                          bundles handed to their
//                                          coordinators, and the creates on
//                                          their way
//
// The areas hold state and announce its changes. The photo library, drafts,
// runs, account, listings and publishing areas own their operations too,
// each reaching what it needs of the store through its own small interface
// the store implements (PhotoLibraryStoreRoot, DraftStoreRoot, and, on the
// EbaySellerRoot the areas that call eBay for the seller share,
// EbayAccountStoreRoot, SellerListingsStoreRoot, PublishingRoot and
// RunStoreRoot; the drafts' and eBay's roots share SellerMarketplaceRoot;
// the publishing area is handed the four areas it reads as well); the
// store's other operations, here and in the AppStore*.cpp files beside this
// one, read and change the areas.
// Construction prepares and loads the data folder synchronously; a failure
// is reported in `lastErrorMessage` and the store stays usable.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralCore/SecureStorageCore.h"
#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/CategoryPolicy/EbayCategoryOptionDomain.h"
#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralDomain/Drafts/SavedDraftEditingDomain.h"
#include "QuendralDomain/OperationLocks/ActivityOperationDomain.h"
#include "QuendralDomain/PhotoWorkspace/WorkflowWorkspaceStateDomain.h"
#include "QuendralDomain/Profile/SellerWorkspaceDomain.h"
#include "QuendralDomain/Profile/UserProfileDomain.h"
#include "QuendralDomain/RunSessions/RunSessionDomain.h"
#include "QuendralDomain/RunSessions/RunUsageReportingDomain.h"
#include "QuendralDomain/SellerAccounts/EbayMarketplaceDomain.h"
#include "QuendralDomain/SellerAccounts/EbayOAuthDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralMornex/DraftStore/DraftStoreRoot.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStoreRoot.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStoreRoot.h"
#include "QuendralMornex/PublishingStore/PublishingRoot.h"
#include "QuendralMornex/RunStore/RunStoreRoot.h"
#include "QuendralMornex/StoreShared/AppServiceAddresses.h"
#include "QuendralMornex/StoreShared/AppStoreLocations.h"
#include "QuendralMornex/StoreShared/AsyncJobs.h"
#include "QuendralMornex/StoreShared/SellerFileReads.h"
#include "QuendralWorkflowCore/OperationLocks/DraftSaveWaitRules.h"
#include "QuendralWorkflowCore/OperationLocks/StoreMessages.h"
#include "QuendralWorkflowCore/RunServices/RunVisionModel.h"

namespace quendral {

// The six areas. Each caller includes the area it uses, so that a change to
// one area's header recompiles its own callers and not every user of the store.
class PhotoLibraryStore;
class RunStore;
class DraftStore;
class EbayAccountStore;
class SellerListingsStore;
class PublishingStore;
class EbayOAuthSessionStore;
struct EbayCategoryFieldCatalogSnapshot;
struct DraftCategoryFieldResolution;
struct DraftSaveFailedRow;
struct EbaySellerActiveListingDetail;
class EbaySnapshotStore;
struct EbayCredentialTestResult;
struct FavoriteDraftCategoryToggleResult;
struct EbayIdentityUserResponse;
struct ResolvedLLMConfiguration;
struct LLMAPIKeyValidationResult;
class ProfileSecretsStore;
namespace EbayAuthorizationCoordinator {
struct Dependencies;
} // namespace EbayAuthorizationCoordinator
namespace OpenAIItemIdentifier {
struct Transport;
} // namespace OpenAIItemIdentifier
class SellerWorkspaceStorageCoordinator;
class DataFolderLock;
class HttpClient;
class RunFileLogger;
class RunUsageReportWrites;
// The readiness bundle (AppStoreReadinessBindings.cpp).
namespace DraftReadinessEvaluator {
struct Dependencies;
struct Request;
} // namespace DraftReadinessEvaluator
class DraftReadinessStoreReads;
// The live listing detail load (AppStoreActiveListingDetail.cpp).
namespace EbayActiveListingDetailCoordinator {
struct Dependencies;
} // namespace EbayActiveListingDetailCoordinator
// The run's wiring (AppStoreRunSessionWiring.cpp,
// AppStoreDraftBuilderRun.cpp, AppStoreFastIdentificationRun.cpp).
class RunVisionModel;
class RunEbayServices;
struct FastIdentificationWorkflowExecutionRequest;
struct DraftBuilderWorkflowExecutionRequest;
namespace RunSessionStartCoordinator {
struct Dependencies;
} // namespace RunSessionStartCoordinator
namespace RunSessionOperationCoordinator {
struct Dependencies;
} // namespace RunSessionOperationCoordinator
namespace RunSessionPlanningCoordinator {
struct Dependencies;
} // namespace RunSessionPlanningCoordinator
namespace RunSessionWorkflowCoordinator {
struct Dependencies;
} // namespace RunSessionWorkflowCoordinator
namespace RunPreparationCoordinator {
struct Dependencies;
} // namespace RunPreparationCoordinator
namespace LLMAPIKeyValidationCoordinator {
struct Dependencies;
} // namespace LLMAPIKeyValidationCoordinator
namespace DraftBuilderRunPreparationCoordinator {
struct Dependencies;
struct CategoryHierarchyRefreshRequest;
} // namespace DraftBuilderRunPreparationCoordinator
namespace DraftBuilderWorkflowCoordinator {
struct Dependencies;
} // namespace DraftBuilderWorkflowCoordinator
namespace FastIdentificationWorkflowCoordinator {
struct Dependencies;
} // namespace FastIdentificationWorkflowCoordinator
namespace FastIdentificationRowCoordinator {
struct PricingConfiguration;
} // namespace FastIdentificationRowCoordinator
// Category catalogs (AppStoreCategoryCatalogs.cpp)
struct EbayCategoryHierarchySnapshot;
namespace DraftBuilderCategoryFieldRequirementsCoordinator {
struct Dependencies;
} // namespace DraftBuilderCategoryFieldRequirementsCoordinator
namespace EbayCategoryHierarchyStorageCoordinator {
struct RefreshDecision;
} // namespace EbayCategoryHierarchyStorageCoordinator
namespace EbayShippingServiceCatalogStorageCoordinator {
struct RefreshDecision;
} // namespace EbayShippingServiceCatalogStorageCoordinator
// Draft rebuild on category change (AppStoreDraftCategoryChange.cpp)
struct SavedDraftCategoryChangeRequest;
struct PostRunDraftCategoryChangeRequest;
struct DraftCategoryRebuildResult;
namespace DraftCategoryChangeRebuildCoordinator {
struct Request;
} // namespace DraftCategoryChangeRebuildCoordinator
// Fill Blank Specifics (AppStoreSpecificsFill.cpp)
struct ListingBlankSpecificsFillResult;
struct SellerActiveListingFillSpecificsRequest;
struct SavedDraftSpecificsFillRequest;
struct PostRunDraftSpecificsFillRequest;
namespace ListingSpecificsFillCoordinator {
struct Dependencies;
} // namespace ListingSpecificsFillCoordinator

class AppStore : public QObject,
                 public DraftStoreRoot,
                 public EbayAccountStoreRoot,
                 public PhotoLibraryStoreRoot,
                 public PublishingRoot,
                 public RunStoreRoot {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application creates the one store.")
    // The area properties are pointers to types declared ahead; moc's
    // registration of them needs their full types.
    Q_MOC_INCLUDE("QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h")
    Q_MOC_INCLUDE("QuendralMornex/RunStore/RunStore.h")
    Q_MOC_INCLUDE("QuendralMornex/DraftStore/DraftStore.h")
    Q_MOC_INCLUDE("QuendralMornex/EbayAccountStore/EbayAccountStore.h")
    Q_MOC_INCLUDE("QuendralMornex/SellerListingsStore/SellerListingsStore.h")
    Q_MOC_INCLUDE("QuendralMornex/PublishingStore/PublishingStore.h")

    /// Empty while there is no error.
    Q_PROPERTY(QString lastErrorMessage READ lastErrorMessageText NOTIFY lastErrorMessageChanged)
    Q_PROPERTY(quendral::PhotoLibraryStore* photoLibrary READ photoLibrary CONSTANT)
    Q_PROPERTY(quendral::RunStore* runs READ runs CONSTANT)
    Q_PROPERTY(quendral::DraftStore* drafts READ drafts CONSTANT)
    Q_PROPERTY(quendral::EbayAccountStore* ebayAccount READ ebayAccount CONSTANT)
    Q_PROPERTY(quendral::SellerListingsStore* sellerListings READ sellerListings CONSTANT)
    Q_PROPERTY(quendral::PublishingStore* publishing READ publishing CONSTANT)

public:
    /// What the store stands on. The application passes the user's data
    /// folder and the older one beside it, the Secret Service, the system
    /// clock and the build's addresses; tests pass scratch folders, an
    /// in-memory store, their own clock and loopback fakes.
    struct Environment {
        std::filesystem::path appFolder;
        /// The older data folder ("Varnhollow"), moved into place at start-up
        /// when the data folder does not exist yet. None: nothing to move.
        std::optional<std::filesystem::path> legacyAppFolder;
        std::shared_ptr<SecureValueStore> secureStore;
        std::function<Date()> now;
        AppServiceAddresses addresses;
        /// Every wait of the store's eBay work (the request runner's back-off,
        /// the Inventory Mapping's polls, the account sync's cool-down ticks); it throws CancellationError
        /// when the token fires. Empty: a real wait.
        std::function<void(std::chrono::duration<double>, const CancellationToken&)> sleep;
        /// The client of the store's eBay requests; empty: the process's shared one.
        std::shared_ptr<HttpClient> httpClient;
        /// The wait between attempts of an AI call (vision operations and key
        /// tests); empty: a real wait that ends when the operation is cancelled.
        SleepFunction llmRetrySleep{};
    };

    /// Prepares and loads the data folder. Throws only DataFolderUnavailableError,
    /// before touching the folder: DataFolderInUseError while another process's
    /// store stands on it, the base where no lock can be taken on it.
    explicit AppStore(Environment environment, QObject* parent = nullptr);
    /// Closes the running jobs first, so none reaches a half-destroyed store.
    ~AppStore() override;
    /// What the store's end does, for a quit that then ends the process
    /// without freeing what the store holds: every change the seller made is
    /// made durable (the journal appended to, a fold under way stopped, a
    /// photo copy cut short), and every job is stopped and waited for. From
    /// here on the store writes nothing and runs no job. Called once; the
    /// destructor then does nothing more of it.
    void close();

    // --- Shared state ---------------------------------------------------------

    /// What the store told the seller and the seller has not read yet, oldest
    /// first: each source's own, so that no outcome wipes another (a source
    /// clears only its own). A failure of work is kept in the Activity Center
    /// too, in an entry of its own or in its operation's, until dismissed.
    const std::vector<StoreMessage>& lastErrorMessages() const { return messages_.unread(); }
    /// The slot's message; none once read or cleared.
    std::optional<std::string> lastErrorMessage(const MessageSlot& slot) const;
    /// The newest of the source's messages still unread.
    std::optional<std::string> newestLastErrorMessage(MessageSource source) const;
    /// The newest message still unread, of whichever source.
    const std::optional<std::string>& lastErrorMessage() const { return newestLastErrorMessage_; }
    /// Tells `message` in its source's slot, in place of what that slot told
    /// before, or clears the slot (none); the other slots keep theirs.
    void setLastErrorMessage(const MessageSlot& slot, std::optional<std::string> message,
                             const MessageTelling& telling) override;
    void setLastErrorMessage(const MessageSlot& slot, std::optional<std::string> message)
    {
        setLastErrorMessage(slot, std::move(message), {});
    }
    /// Moves on with every message of the slot set or cleared.
    std::uint64_t lastErrorMessageMark(const MessageSlot& slot) const override { return messages_.mark(slot); }
    /// Clears the slot's message when it is still the one that stood at `mark`.
    void clearLastErrorMessageToldBefore(const MessageSlot& slot, std::uint64_t mark) override;
    /// Keeps a failure told elsewhere (over a sheet, by its own result) in the
    /// Activity Center as the store keeps the ones it tells itself.
    void keepToldFailure(MessageSource source, const std::string& message, bool partly = false);
    /// The seller read the message (its alert's OK).
    void readLastErrorMessage(const Uuid& messageID);
    /// Every message counts as read (the factory reset erases what they told of).
    void clearLastErrorMessages();
    QString lastErrorMessageText() const;
    /// What a sign-in told the seller of the drafts it moved (merged, sent
    /// back to their seller, kept apart): news, not a failure, and no run's:
    /// it stays, whatever starts meanwhile, until the seller has read it.
    const std::optional<std::string>& sellerWorkspaceNotice() const { return sellerWorkspaceNotice_; }
    void setSellerWorkspaceNotice(std::optional<std::string> notice);

    /// The seller's profile with the stored secrets laid over it.
    const UserProfile& profile() const override { return profile_; }
    void setProfile(UserProfile profile);
    const std::vector<AppOperationLock>& operationLocks() const override { return operationLocks_; }
    void setOperationLocks(std::vector<AppOperationLock> locks) override;
    /// The first running (or stopping) operation, whose title a refusal names; null when none runs.
    const AppOperationLock* firstActiveOperationLock() const;
    /// The known seller workspaces of each environment, in list order.
    const std::map<EbayEnvironment, std::vector<SellerWorkspaceSummary>>& sellerWorkspacesByEnvironment() const
    {
        return sellerWorkspacesByEnvironment_;
    }
    void setSellerWorkspacesByEnvironment(std::map<EbayEnvironment, std::vector<SellerWorkspaceSummary>> workspaces);

    // --- Areas ------------------------------------------------------------------

    PhotoLibraryStore* photoLibrary() const override { return photoLibrary_; }
    RunStore* runs() const override { return runs_; }
    DraftStore* drafts() const { return drafts_; }
    EbayAccountStore* ebayAccount() const { return ebayAccount_; }
    SellerListingsStore* sellerListings() const { return sellerListings_; }
    PublishingStore* publishing() const { return publishing_; }

    /// The one way the store's operations run long work off the UI thread.
    AsyncJobs& jobs() override { return *jobs_; }
    /// The jobs writing into the bound seller workspace; a sign-in, a switch
    /// and a deletion run only at a moment none of them copies.
    SellerWorkspaceWrites& sellerWorkspaceWrites() override { return *sellerWorkspaceWrites_; }

    // --- Workspace changes that wait for draft saves (AppStoreDraftSaveWait.cpp) ---

    /// Waits on the worker, never on the UI thread; meanwhile the window shows
    /// the wait as a blocking lock, whose stop cancels the saves waited for.
    void onUiThreadOnceDraftSavesSettle(const AsyncJobs::Context& context, const std::function<void()>& work) override;
    /// On the UI thread: runs the workspace change now when no save copies,
    /// otherwise once none does, the event loop running meanwhile. `finished`
    /// gets its error, or none, on the UI thread; never once the store closed.
    /// Changes asked for meanwhile run after the same wait, in the order asked.
    /// `told` is what the seller reads of the wait, for where they are, made
    /// once every change asked meanwhile has run: given to the first of them.
    using WorkspaceChangeFinished =
        std::function<void(std::exception_ptr error, const std::optional<DraftSaveWaitRules::Told>& told)>;
    void changeSellerWorkspaceOnceDraftSavesSettle(std::function<void()> change, WorkspaceChangeFinished finished);
    /// The deletion of a seller workspace, as the change above: its wait says
    /// the workspace is deleted once the save has ended (and the drafts with
    /// it, when they copy into it).
    void deleteSellerWorkspaceOnceDraftSavesSettle(SellerWorkspaceID workspaceID, WorkspaceChangeFinished finished);
    /// While a save copies photos: what the deletion's confirmation of the
    /// workspace adds, that the save still runs and where its drafts go. It
    /// follows the saves: `draftSavesCopyingChanged` says when to read it again.
    std::optional<std::string> sellerWorkspaceDeletionSaveNote(const SellerWorkspaceID& workspaceID) const;
    /// As the deletion's confirmation opens and closes unconfirmed: from the
    /// opening, every save copying or begun meanwhile is the deletion's to
    /// tell, over the sheet, should it be confirmed (those that ended while
    /// the seller read it too); closed unconfirmed, each tells its own end.
    void beginSellerWorkspaceDeletionConfirmation();
    void endSellerWorkspaceDeletionConfirmation();
    /// On the UI thread, where a sign-in is asked, before its job starts: the
    /// wait for the saves copying now begins here and shows at once, so that
    /// what becomes of each is told with the sign-in's news, however long the
    /// job takes to reach its change. The job's first wait takes it over
    /// (onUiThreadOnceDraftSavesSettle); `endSignInDraftSaveWait`, called as
    /// the job ends, settles one that no wait took (a sign-in that failed first).
    void beginSignInDraftSaveWait();
    void endSignInDraftSaveWait();
    /// The stop of a wait's lock: the saves it waits for stop copying, remove
    /// their copies and save nothing; the change then goes on.
    void cancelAwaitedDraftSaves(const Uuid& waitLockID);
    /// The seller workspace whose Draft Queue holds the rows an ended wait's
    /// saves left unsaved, while it is known and not the one in use; none otherwise.
    std::optional<SellerWorkspaceID> draftSaveWaitRowsWorkspace(const Uuid& waitLockID) const;

    // --- What the store stands on -------------------------------------------------

    const std::filesystem::path& appFolder() const { return locations_.appFolder; }
    const std::shared_ptr<SecureValueStore>& secureStore() const { return environment_.secureStore; }
    Date now() const override { return environment_.now(); }
    const AppServiceAddresses& addresses() const { return environment_.addresses; }
    const AppStoreLocations& locations() const override { return locations_; }
    /// Where the current seller workspaces' files are; see AppStoreLocations.h.
    const SellerWorkspaceBackings& backings() const override { return backings_; }
    /// The eBay snapshot files of both environments' current workspaces, made afresh on each use.
    EbaySnapshotStore ebaySnapshotStore() const override;
    ProfileSecretsStore& profileSecretsStore() const { return *profileSecretsStore_; }
    EbayOAuthSessionStore& ebayOAuthSessionStore() const { return *ebayOAuthSessionStore_; }
    const SellerWorkspaceStorageCoordinator& sellerWorkspaceStorageCoordinator() const
    {
        return *sellerWorkspaceStorageCoordinator_;
    }
    const std::vector<std::string>& programmedAdditionalKeyNames() const { return programmedAdditionalKeyNames_; }
    const SellerWorkspaceRegistry& sellerWorkspaceRegistry() const { return sellerWorkspaceRegistry_; }
    /// The OAuth sessions an older "profile.json" carried, for the workspace migration.
    const std::map<EbayEnvironment, EbayOAuthSessionState>& legacyProfileOAuthSessionByEnvironment() const
    {
        return legacyProfileOAuthSessionByEnvironment_;
    }

    // --- Profile and workspace state (AppStore.cpp) ------------------------------------

    /// Writes "profile.json" (no secrets) atomically. A "profile.json" that
    /// failed to load and could not be moved aside then is first set aside as
    /// "<name>.damaged-<stamp>" and the failure reported in `lastErrorMessage`.
    /// Throws SellerFileNotReadError while the file has not been read, and the
    /// encoding, set-aside or write error.
    void saveProfileToDisk();
    /// The same for a profile not published yet, so that a profile reaches
    /// memory only once it reached the disk (the profile sheet's Save).
    void saveProfileToDisk(const UserProfile& profile);
    /// Copies both environments' workspace draft defaults, the production
    /// workspace's favourites and the credentials shown for editing into the
    /// profile. Writes nothing; never throws.
    void refreshProfileWorkspaceMirrors();
    /// Checks each environment's workspace draft defaults against its cached
    /// account data (and seeds the legacy defaults once) and saves them when
    /// they change. Reports a failed save in `lastErrorMessage`; never throws.
    void reconcileProfileEbayDraftDefaultsForCachedData(const std::vector<EbayEnvironment>& environments) override;
    /// The photo library and rows now shown, as one state.
    WorkflowWorkspaceState currentWorkflowWorkspaceState() const override;
    /// Cleans the state for the configuration and shows it.
    void applyWorkflowWorkspaceState(const WorkflowWorkspaceState& state,
                                     const RunSessionConfiguration& configuration) override;
    /// A stored run setup with its texts normalised and its run context
    /// chosen from the contexts found now.
    RunSessionConfiguration normalizedRunSessionConfiguration(
        const RunSessionConfiguration& configuration) const override;

    // --- Run gating and shared run members (AppStoreRunGating.cpp) -------------------

    /// The six category files of one marketplace, all in "metadata".
    struct EbayCategoryStorageURLs {
        std::filesystem::path hierarchy;
        std::filesystem::path hierarchyMetadata;
        std::filesystem::path fieldCatalog;
        std::filesystem::path fieldCatalogMetadata;
        std::filesystem::path policyCatalog;
        std::filesystem::path policyCoverage;

        friend bool operator==(const EbayCategoryStorageURLs&, const EbayCategoryStorageURLs&) = default;
    };

    /// No run in progress, a run context selected, and the keys the next run needs.
    bool canStartRun() const;
    /// A run holds the rows (the runs area's flag).
    bool isRunInProgress() const override;
    /// A fixed photos-per-row option and a fixed-count phase are both set.
    bool isFixedCountRowBuildActive() const;
    bool isFixedCountIntakeActive() const override;
    bool isFixedCountBuiltReviewActive() const override;
    /// During intake, when the library does not split evenly into rows.
    std::optional<std::string> fixedCountIntakeBuildWarningMessage() const;
    /// No id: the seller's marketplace, else the default one. The US
    /// marketplace keeps its fixed file names; others are prefixed with their
    /// storage component.
    EbayCategoryStorageURLs ebayCategoryStorageURLs(const std::optional<std::string>& marketplaceID) const;
    /// No profile given: the store's.
    ResolvedLLMConfiguration resolvedLLMConfiguration(const std::optional<RunSessionConfiguration>& configuration,
                                                      const std::optional<UserProfile>& profile,
                                                      std::optional<LLMProvider> providerOverride) const;
    /// Every run, account refresh and sync log line passes here, so no token
    /// or key reaches a log file in clear.
    static std::string sanitizedRunLogMessage(std::string_view message);
    /// What the seller is told when the keyring could not be read for `reason`:
    /// nothing of it was changed.
    static std::string keyringUnreadMessage(const std::string& reason);

    // --- Seller marketplace and cached account data (AppStoreRunGating.cpp) ------------

    /// The active workspace's registration marketplace when it is a supported
    /// one; none otherwise. Both environments read production.
    std::optional<EbayMarketplace> activeSellerMarketplace(EbayEnvironment environment) const override;
    /// The cached account data only when its identity and its business
    /// policies both belong to the seller's marketplace.
    std::optional<EbayAccountDataSnapshot> cachedEbayAccountData(EbayEnvironment environment) const override;

    // --- eBay authorization and the credential test (AppStoreEbayAuthorization.cpp) ------
    // The members that take a job's context run on a worker of `jobs()` and
    // hop to the UI thread for every read or write of store state.

    /// The eBay transports over the store's addresses and clock, bound to `cancellation`.
    OpenAIItemIdentifier::Transport ebayTransport(const CancellationToken& cancellation) const override;
    /// The store's wait between eBay attempts, bound to the job's token.
    SleepFunction ebaySleep(const CancellationToken& cancellation) const override;
    /// The code exchange and refresh over the store's eBay addresses.
    EbayAuthorizationCoordinator::Dependencies ebayAuthorizationDependencies(
        const CancellationToken& cancellation) const;
    /// The credentials as given while their access token has time left;
    /// otherwise refreshed, saved at once (while the store lives) and returned.
    EbayOAuthEnvironmentCredentials ensureEbayAuthorizationReadyForRun(
        const AsyncJobs::Context& context, EbayEnvironment environment,
        const EbayOAuthEnvironmentCredentials& credentials) override;
    /// Files the saved credentials' session: over a pending sign-in when one
    /// is under way, else in the active workspace, else as pending. Throws the
    /// secure store's error.
    void persistWorkspaceSessionFromProfileSave(const EbayOAuthEnvironmentCredentials& credentials,
                                                EbayEnvironment environment);
    /// Developer keys into the profile and its secrets, the session where it
    /// belongs, then "profile.json". Never throws: a failure is reported in
    /// `lastErrorMessage` and what was written stays written.
    void persistEbayCredentials(const EbayOAuthEnvironmentCredentials& credentials, EbayEnvironment environment);
    /// Tests the keys against the environment given (no developer-mode
    /// resolution). A rejected access token is refreshed once and the test run
    /// once more. The result tells a passed test from an inconclusive one.
    EbayCredentialTestResult testEbayCredentials(const AsyncJobs::Context& context, EbayEnvironment environment,
                                                 const EbayOAuthEnvironmentCredentials& credentials);

    // --- The signed-in seller (AppStoreSellerResolution.cpp) ----------------------------

    /// Finishes a pending sign-in: asks eBay who signed in and activates that
    /// seller's workspace. Returns quietly when nothing usable is pending.
    /// Another seller than the expected one removes the pending sign-in and
    /// throws; no workspace is switched then.
    void resolvePendingSellerWorkspace(const AsyncJobs::Context& context, EbayEnvironment environment,
                                       const std::optional<SellerWorkspaceID>& expectedWorkspaceID) override;
    /// The active seller's supported marketplace; throws the sentence that
    /// tells the seller why there is none.
    EbayMarketplace requiredSellerMarketplace(EbayEnvironment environment) const override;
    /// The developer keys with the active workspace's session laid over them.
    EbayOAuthEnvironmentCredentials activeWorkspaceEbayCredentials(EbayEnvironment environment) const override;
    /// Makes the seller of freshly downloaded account data the active one,
    /// once the data is known to belong to the seller's own marketplace.
    /// Changes nothing when it throws.
    void activateSellerWorkspace(const EbayAccountDataSnapshot& snapshot) override;

    // --- Category edit metadata and field resolution (AppStoreCategoryFieldResolution.cpp) ---

    /// What the stored field catalog says a category asks of a draft; the
    /// empty metadata for a blank id or a category the catalog lacks. Never
    /// touches the network; after the first call one lookup per category.
    DraftCategoryEditMetadata draftCategoryEditMetadata(const std::string& categoryID);
    /// The field catalog of the seller's marketplace as last loaded or saved;
    /// read from disk once, on first use. Valid until the next catalog save.
    const EbayCategoryFieldCatalogSnapshot& cachedDraftCategoryFieldCatalogSnapshot();
    /// A category's fields and conditions: from the stored catalog while its
    /// entry is current, else fetched from eBay (tried per candidate
    /// marketplace) and stored; when that fails, the stale entry or the empty
    /// answer. Runs on a worker of `jobs()`; every request carries the job's
    /// token. The read, update and save of one catalog file are done by one
    /// job at a time, so overlapping resolutions keep each other's entries.
    /// Throws only CancellationError, when the store closes under it.
    DraftCategoryFieldResolution resolvedDraftCategoryFieldResolution(const AsyncJobs::Context& context,
                                                                      const std::string& categoryID,
                                                                      const std::string& categoryPath,
                                                                      const std::string& marketplaceID);
    /// Whether the resolution can ask eBay for a category's fields: the active
    /// workspace holds the application keys and a seller's sign-in. Without
    /// them only the stored catalog answers. UI thread.
    bool canLookUpCategoryMetadataOnEbay() const;
    /// The same resolution as the edit metadata the upload and the field fill
    /// judge a draft by.
    DraftCategoryEditMetadata refreshedDraftCategoryEditMetadata(const AsyncJobs::Context& context,
                                                                 const std::string& categoryID,
                                                                 const std::string& categoryPath,
                                                                 const std::string& marketplaceID) override;

    // --- The seller's category catalog (AppStoreSellerCategoryCatalog.cpp) -------------------

    /// Brings the signed-in seller's leaf category list and generated policy
    /// catalog up to date (the tree at most once a calendar day) and answers
    /// one summary line. Runs in a job; throws a marketplace mismatch, missing
    /// client keys, and the steps' errors unchanged.
    std::string refreshSellerEbayCategoryCatalog(const AsyncJobs::Context& context, EbayEnvironment environment,
                                                 const std::optional<std::string>& marketplaceID);

    // --- The readiness bundle (AppStoreReadinessBindings.cpp) ---------------------------------
    // Made for one pass over the drafts; it only forwards to the store's rules
    // and none of its closures changes store state.

    /// The readiness checks' bundle, used on the UI thread: its closures read
    /// the store directly. Category metadata comes from the store's memo (one
    /// catalog lookup per category until the catalog changes); the account
    /// data and the shipping-service catalog are handed out as shared copies
    /// taken once per bundle, so a pass over thousands of drafts copies each once.
    DraftReadinessEvaluator::Dependencies draftReadinessEvaluatorDependencies() override;
    /// What the readiness checks read of the store, for checks made on
    /// workers of `jobs()` (never call it on the UI thread): each value is
    /// read once, on the UI thread through a hop of `context`, and shared by
    /// every bundle made over it, on any thread. `context` must outlive it.
    std::shared_ptr<DraftReadinessStoreReads> draftReadinessStoreReads(const AsyncJobs::Context& context);
    /// A readiness checks' bundle over those reads, for one thread at a time.
    static DraftReadinessEvaluator::Dependencies draftReadinessEvaluatorDependencies(
        std::shared_ptr<DraftReadinessStoreReads> reads);
    /// What keeps a listing from being published, as the publish and the
    /// screens judge it: the snapshot stamped with the environment's seller
    /// marketplace and currency (when the workspace has a marketplace), then
    /// checked with `dependencies`. The draft itself is not changed. UI thread.
    SavedDraftListingReadiness sellerMarketplaceListingReadiness(
        const DraftReadinessEvaluator::Request& request,
        const DraftReadinessEvaluator::Dependencies& dependencies) override;
    /// The same judgement with the environment's seller marketplace given,
    /// for any thread.
    static SavedDraftListingReadiness listingReadinessInMarketplace(
        const DraftReadinessEvaluator::Request& request, const std::optional<EbayMarketplace>& marketplace,
        const DraftReadinessEvaluator::Dependencies& dependencies);

    // --- Live listings: logs, detail load, cache clearing ------------------------------------
    // (AppStoreActiveListingLog.cpp, AppStoreActiveListingDetail.cpp)

    /// The log of one live listing operation, "ebay-active-listing-<action>-
    /// <environment>-<listing>-<local start>.log" in "logs", where <listing>
    /// keeps only the id's letters and digits (lower-cased, at most 12;
    /// "unknown" when none). Null when the file cannot be opened: the
    /// operation then runs without a log. Write it with
    /// `ActiveListingLogFiles::lineWriter`, so a message stays on one line.
    std::shared_ptr<RunFileLogger> makeEbayActiveListingLogger(Date startedAt, EbayEnvironment environment,
                                                               const std::string& listingID,
                                                               const std::string& actionToken) const override;

    /// Deletes the environment's cached listings (its listings file and
    /// listing photo folder) and forgets them; the status line says so and
    /// the last error clears. Refused while a listings sync or any listing's
    /// detail load runs. Throws the refusal, or the file system's error, in
    /// which case the cache stays. UI thread.
    void clearCachedEbaySellerListings(EbayEnvironment environment);

    /// Loads one cached listing's full, editable detail from eBay: GetItem,
    /// its category's fields, and its photos (https only, at most 24) into a
    /// fresh edit folder. The trimmed id is in the refreshing set while the
    /// load runs. The store keeps no copy; `forceRefresh` changes nothing,
    /// every call loads. Runs on a worker of `jobs()`. Throws the refusals
    /// (blank id, listing not cached, no sign-in, no client keys) before
    /// anything is marked or fetched, and the load's errors unchanged.
    EbaySellerActiveListingDetail refreshEbaySellerActiveListingDetail(const AsyncJobs::Context& context,
                                                                       const std::string& listingID,
                                                                       EbayEnvironment environment, bool forceRefresh);
    /// The detail load's bundle, on a worker of `jobs()`: the store's
    /// authorization step, the marketplace check and GetItem, the local
    /// category list and field resolution, the edit folder of the active
    /// workspace, https-only photo downloads bound to the job's token, atomic
    /// writes, and the detail assembled from the store's published drafts.
    EbayActiveListingDetailCoordinator::Dependencies ebayActiveListingDetailCoordinatorDependencies(
        const AsyncJobs::Context& context);

    // --- Favourite categories (AppStoreFavoriteCategories.cpp) ---------------------------

    /// The production workspace's favourites that still name a category of
    /// the seller's list, as that list names them; at most 25. Writes nothing.
    std::vector<EbayCategoryOption> favoriteDraftCategoryOptions() const;
    /// Saves the favourites as listed when the stored ones differ.
    void reconcileFavoriteDraftCategoriesIfNeeded();
    /// Adds or removes one favourite; a failed save answers `unchanged` and
    /// is reported in `lastErrorMessage`.
    FavoriteDraftCategoryToggleResult toggleFavoriteDraftCategory(const EbayCategoryOption& option);

    // --- Category field and policy catalogs (AppStoreCategoryCatalogs.cpp) ----------------
    // A marketplace's six category files (ebayCategoryStorageURLs). Members
    // given a marketplace id touch only those files and the parsed copies
    // `ebayAccount` keeps, so they run on any thread; each holds the
    // marketplace's catalog lock while it reads and writes, and the store
    // calls them from jobs only, so the UI thread never waits for that lock.
    // Members that fall back to the seller's marketplace read store state: on
    // the UI thread, or through the job's context where they take one.

    /// The field requirements stage's bundle over the store's eBay transports,
    /// each bound to the job's cancellation. Built and used inside the job;
    /// the closures that need store state hop to the UI thread.
    DraftBuilderCategoryFieldRequirementsCoordinator::Dependencies
    draftBuilderCategoryFieldRequirementsCoordinatorDependencies(const AsyncJobs::Context& context);
    /// Writes the field catalog (marketplace: its own, else the seller's, else
    /// the default one), then brings the policy catalog and its coverage
    /// report up to date with it; then, on the UI thread, keeps the catalog as
    /// the drafts' cached one and forgets the cached edit metadata. Throws the
    /// first failing write; the caches change only when every write succeeded.
    void saveStoredEbayCategoryFieldCatalog(const AsyncJobs::Context& context,
                                            const EbayCategoryFieldCatalogSnapshot& catalog);
    /// Rebuilds the policy catalog and its report when they no longer match
    /// the stored leaf list (tree, version, leaf count, library schema);
    /// rewrites only a stale report. Returns the policy count; 0, with nothing
    /// written, when there is no leaf list or no readable summary of it.
    /// Every caller knows the marketplace (the field catalog's, the seller's
    /// checked one). Throws the write error.
    int ensureStoredEbayCategoryPolicyCatalog(const std::string& marketplaceID, Date generatedAt);
    /// Builds and writes the hierarchy's policy catalog, then its coverage
    /// report; returns the policy count. Throws the write error.
    int saveEbayCategoryPolicyCatalog(const EbayCategoryHierarchySnapshot& hierarchy, Date generatedAt);
    /// "EBAY_MOTORS_US" for a path under eBay Motors; else the trimmed id;
    /// else the seller's marketplace, or "". UI thread.
    std::string resolvedTaxonomyMarketplaceID(const std::string& marketplaceID, const std::string& categoryPath) const;
    /// The marketplaces a taxonomy lookup tries, in order: US and Motors try
    /// each other next; any other id (even "") is tried alone. UI thread.
    std::vector<std::string> candidateTaxonomyMarketplaceIDs(const std::string& marketplaceID,
                                                             const std::string& categoryPath) const;
    /// Whether the environment's cached shipping-service catalog must be
    /// fetched again, and why. UI thread.
    EbayShippingServiceCatalogStorageCoordinator::RefreshDecision ebayShippingServiceCatalogRefreshDecision(
        EbayEnvironment environment, const std::string& marketplaceID, Date asOf) const override;
    /// Whether the marketplace's leaf list is due for a download, and why.
    /// No id: the seller's marketplace (UI thread only).
    EbayCategoryHierarchyStorageCoordinator::RefreshDecision ebayCategoryHierarchyRefreshDecision(
        Date asOf, const std::optional<std::string>& marketplaceID) const;

    /// What bringing a marketplace's leaf list up to date did.
    struct EbayCategoryHierarchyUpdate {
        /// The list was due and was downloaded and written; false: it was
        /// current, nothing was downloaded and only the policy catalog was
        /// made sure of.
        bool downloaded = false;
        /// The refresh decision's reason ("missing local category file", "last updated …").
        std::string reason;
        /// Downloaded only: the new list's leaf count and tree version.
        std::size_t leafCategoryCount = 0;
        std::string categoryTreeVersion;
        /// Downloaded: the policies generated; else the policy catalog's count.
        int policyCount = 0;
    };
    /// The leaf list of the marketplace, downloaded at most once a calendar
    /// day: when due, the tree is fetched with the credentials, the leaf file
    /// and its summary are written and the policy catalog rebuilt, all stamped
    /// with one time; otherwise the policy catalog is only made sure of. A
    /// tree without leaf categories fails, and every file stays as it was.
    /// Runs in a job; throws the fetch's, the files' or the cancellation's error.
    EbayCategoryHierarchyUpdate updateEbayCategoryHierarchyIfDue(const AsyncJobs::Context& context,
                                                                 const std::string& marketplaceID,
                                                                 EbayEnvironment environment,
                                                                 const EbayOAuthEnvironmentCredentials& credentials);

    // --- Run wiring utilities (AppStoreRunWiring.cpp) ----------------------------------

    /// The category a run is fixed to: the listed category the configuration
    /// names by id, else by path; else one of the configured id and path; none
    /// when both are blank.
    static std::optional<EbayCategoryOption> resolvedFixedRunCategoryOption(
        const RunSessionConfiguration& configuration, const std::vector<EbayCategoryOption>& availableCategories);
    /// "2026-03-14 09:15:02 GMT-04:00": run log lines and result files, in the current time zone.
    static std::string formatLogDate(Date date);
    /// The warning added on a line of its own unless blank or already there.
    static std::optional<std::string> mergedWarning(const std::optional<std::string>& existing,
                                                    std::string_view additional);
    /// The run start's `normalizeRunConfiguration`: the setup normalised
    /// against the run contexts found now. With a job's context it hops to
    /// the UI thread; without one it must be called there. Holds the store
    /// weakly: once the store is gone the configuration comes back unchanged.
    std::function<RunSessionConfiguration(const RunSessionConfiguration&)> runConfigurationNormalizer(
        const AsyncJobs::Context* context);

    // --- Vision operations through the selected provider (AppStoreVisionDispatch.cpp) ----
    // The six ways runs and draft operations reach an AI provider. Each sends
    // its call to the configuration's provider and model under the shared
    // retry policy (one "AI Retry Scheduled: " line per retry to `retryLogger`)
    // and returns the answer with its usage. They read no store state, so a
    // job calls them on its worker; `cancellation` ends a request in flight
    // and every wait between attempts.

    /// The six operations as one object, for the run coordinators' bundles.
    /// Must not outlive the store.
    std::unique_ptr<RunVisionModel> runVisionModel(const CancellationToken& cancellation) const override;
    /// The validated answer text itself.
    LLMOperationResult<std::string> identifyItemUsingSelectedLLM(
        const CancellationToken& cancellation, const ResolvedLLMConfiguration& configuration,
        const RunVisionModel::ItemIdentification& input, const RunVisionModel::RetryLogger& retryLogger = {}) const;
    LLMOperationResult<FastItemIdentificationAnalysis> fastIdentifyItemUsingSelectedLLM(
        const CancellationToken& cancellation, const ResolvedLLMConfiguration& configuration,
        const RunVisionModel::FastIdentification& input, const RunVisionModel::RetryLogger& retryLogger = {}) const;
    LLMOperationResult<PresetCategoryVisionAnalysis> analyzePresetCategoryUsingSelectedLLM(
        const CancellationToken& cancellation, const ResolvedLLMConfiguration& configuration,
        const RunVisionModel::PresetCategoryAnalysis& input, const RunVisionModel::RetryLogger& retryLogger = {}) const;
    LLMOperationResult<EbayCategorySelection> selectEbayCategoryUsingSelectedLLM(
        const CancellationToken& cancellation, const ResolvedLLMConfiguration& configuration,
        const RunVisionModel::CategorySelection& input, const RunVisionModel::RetryLogger& retryLogger = {}) const;
    LLMOperationResult<EbayListingTextRefinement> refineEbayListingTextUsingSelectedLLM(
        const CancellationToken& cancellation, const ResolvedLLMConfiguration& configuration,
        const RunVisionModel::ListingTextRefinement& input, const RunVisionModel::RetryLogger& retryLogger = {}) const;
    /// Field name to value; no request when no target name is left after cleaning.
    LLMOperationResult<std::map<std::string, std::string>> inferEbayCategoryFieldValuesUsingSelectedLLM(
        const CancellationToken& cancellation, const ResolvedLLMConfiguration& configuration,
        const RunVisionModel::FieldValueInference& input, const RunVisionModel::RetryLogger& retryLogger = {}) const;

    // --- AI key tests (AppStoreKeyTests.cpp) --------------------------------------------

    /// The provider's key test under the shared retry policy ("API key
    /// validation"), at the store's address: the confirmation, the tokens it
    /// spent (Moonshot only) and the model it exercised. Reads no store state;
    /// `cancellation` ends the test and its waits. Throws the test's failure.
    LLMAPIKeyValidationResult validateLLMAPIKey(const CancellationToken& cancellation, LLMProvider provider,
                                                const std::string& key) const;
    /// The profile sheet's Test buttons, on a worker of `jobs()`: the message
    /// to show, or the test's failure thrown. Either way the test is recorded
    /// as a usage report of the profile area; a report that cannot be written
    /// is dropped and never fails the test.
    std::string testProfileLLMAPIKey(const AsyncJobs::Context& context, LLMProvider provider, const std::string& key);
    std::string testOpenAIAPIKey(const AsyncJobs::Context& context, const std::string& key);
    std::string testAnthropicAPIKey(const AsyncJobs::Context& context, const std::string& key);
    std::string testGoogleAPIKey(const AsyncJobs::Context& context, const std::string& key);
    std::string testMoonshotAPIKey(const AsyncJobs::Context& context, const std::string& key);
    /// Adds one report, or replaces the one with its id, in
    /// "run-usage-reports.json" and then in `runs()`. Throws the encoding or
    /// write error, after which nothing has changed. UI thread.
    void storeRunUsageReport(const RunUsageReport& report);
    /// The same from a job on a worker, where the file is written: the UI
    /// thread only takes the written list. Reports stored meanwhile by other
    /// jobs go into the same write. Throws as above (CancellationError when
    /// the store closed before the list was taken).
    void storeRunUsageReport(const AsyncJobs::Context& context, const RunUsageReport& report);
    /// Start-up only counts the usage reports, on a worker: decoded they are
    /// tens of megabytes, and only the AI Usage screen and the run ribbons
    /// show them. The list is read, and its prompt-cache counts filled in,
    /// when one of them first needs it: this starts that read on a worker;
    /// the reports reach `runs()` on a later turn of the event loop. Nothing
    /// once asked for or shown. UI thread.
    void requestRunUsageReports();
    /// Reads the usage reports here unless a worker already is (then waits
    /// for it) and shows them at once. Nothing once they are shown. UI thread.
    void finishLoadingRunUsageReports();
    /// For tests: runs on the reading thread as each full read of the usage
    /// reports starts, with the read's token. Set it before the first request.
    void setBeforeRunUsageReportsRead(std::function<void(const CancellationToken&)> hook)
    {
        beforeRunUsageReportsRead_ = std::move(hook);
    }

    // --- Start-up steps, in the order start-up runs them (AppStore.cpp) -----------

    /// Moves the older data folder into place when only it exists.
    static void migrateLegacyStorageIfNeeded(const std::filesystem::path& legacyAppFolder,
                                             const std::filesystem::path& appFolder);
    void ensureStorageDirectories() const;
    /// Resets the in-memory session and empties the photo library folder and
    /// both environments' live listing edit folders; deletes "state.json".
    void resetTransientSessionState(std::optional<RunPresetID> activePresetID);
    /// Empties the run workspace and its photo folder and starts the preset's
    /// default setup (the current preset's when none is given). Refused while
    /// any operation runs.
    void resetWorkspace(std::optional<RunPresetID> preserving);
    // The loaders of the seller's files. A file that fails to read is moved
    // aside beside itself ("<name>.damaged-<stamp>") and reported as that
    // file's own failure (`noteSellerFileProblem`); the record is then empty
    // (the default profile, with the stored secrets) and the loader goes on,
    // so one damaged file never stops the others being read. Only a failure
    // of the secure store is thrown.
    void loadProfile();
    void loadRunSetupTemplates();
    void loadLastUsedRunSetupSnapshots();
    void loadSavedDrafts();
    void loadPublishedDrafts() override;
    /// Reads "run-usage-reports.json" and fills in missing prompt-cache counts from the run logs.
    void loadRunUsageReports();
    /// Counts the reports on a worker; the count reaches `runs()` when it is
    /// done. A file that does not decode is read whole then, to be set aside
    /// and told as loadRunUsageReports does.
    void startCountingRunUsageReports();
    /// Opens the image library on a worker when the folder holds any photo:
    /// its screens size some of them on the UI thread as they first show.
    void startImageLibraryIfTheFolderHoldsPhotos();
    /// Which of the seller's files were read, and where; saves write only those.
    const SellerFileReads& sellerFileReads() const override { return sellerFileReads_; }
    /// Tells the seller of trouble with one of their files: at once, or,
    /// while a gathering lives, in its one message.
    void noteSellerFileProblem(const std::string& message);
    /// While one lives (start-up, a workspace change), trouble with the
    /// seller's files is gathered and told in one message, a line each, when
    /// the outermost one goes.
    class SellerFileProblemsGathering {
    public:
        explicit SellerFileProblemsGathering(AppStore& store);
        ~SellerFileProblemsGathering();
        SellerFileProblemsGathering(const SellerFileProblemsGathering&) = delete;
        SellerFileProblemsGathering& operator=(const SellerFileProblemsGathering&) = delete;

    private:
        AppStore& store_;
        std::vector<std::string>* outer_;
        std::vector<std::string> problems_;
    };
    /// Fills in the reports' missing prompt-cache counts from their run logs
    /// and writes the file when anything changed.
    std::vector<RunUsageReport> backfilledRunUsageReportsIfNeeded(std::vector<RunUsageReport> reports) const;
    void persistRunUsageReports(const std::vector<RunUsageReport>& reports) const;

    // --- Run contexts (AppStoreRunContexts.cpp) --------------------------------------

    /// Writes the default run-context files that are missing or unedited.
    void ensureDefaultRunContextFiles();
    /// Scans "contexts" into the run contexts; reports its own failure.
    void refreshRunContexts();

    // --- Seller workspaces (AppStoreSellerWorkspaces.cpp) -----------------------------

    /// Moves single-folder data into seller workspace folders; where the
    /// workspace already held other versions, tells the seller where the
    /// copies not in use lie. A profile that came from no file (missing or
    /// set aside) gains, for an environment it names no workspace of, the
    /// most recently used one the registry lists, so that the seller's work
    /// stays in sight.
    void migrateSellerWorkspaceStorageIfNeeded();
    /// Points the workspace backings at the active workspaces and creates their folders.
    void rebuildSellerWorkspaceBackings();
    void refreshSellerWorkspacesByEnvironment();
    /// The profile's active workspace of the environment, when the registry knows it.
    std::optional<SellerWorkspaceID> activeSellerWorkspaceID(EbayEnvironment environment) const;
    /// The developer credentials with the pending or the active workspace's session laid over them.
    EbayOAuthEnvironmentCredentials mergedEbayCredentialsForEditing(EbayEnvironment environment) const override;
    /// Puts the shown run workspaces aside under the old owner and brings back the new owner's.
    void switchWorkflowWorkspaceOwnerIfNeeded(const std::string& ownerKey);
    /// After a sign-in moved the pending folder into the seller's: the run
    /// workspaces of the pending owner join the seller's, for the backings to show.
    void takePendingRunWorkspacesInto(const SellerWorkspaceID& workspaceID);
    /// Removes the folder when present and creates it again, empty.
    static void clearDirectoryContents(const std::filesystem::path& directoryPath);

    /// The known workspaces of the environment the profile works in (sandbox
    /// resolves to production), in list order.
    std::vector<SellerWorkspaceSummary> sellerWorkspaces(EbayEnvironment environment) const;
    /// Makes the signed-in seller's workspace the active one of its
    /// environment, moving in what the pending workspace gathered. Throws a
    /// whole sentence when the identity names no seller or an unsupported
    /// marketplace, and the storage or secure store's error unchanged.
    void activateSellerWorkspace(const EbayIdentityUserResponse& identity, EbayEnvironment environment);
    void activateResolvedSellerWorkspace(const SellerWorkspaceSummary& summary);
    /// Start-up: finishes each activation a crash cut short while it moved
    /// the pending workspace, when the registry and the profile name it, and
    /// tells what the move sent elsewhere.
    void finishInterruptedSellerWorkspaceActivations();
    /// Throws "That seller workspace is no longer available." for an unknown
    /// workspace. The id is taken by value: a caller's may live in a list the
    /// change rebuilds (the profile sheet's cards).
    void switchSellerWorkspace(SellerWorkspaceID workspaceID);
    /// Deletes the workspace's folder and stored session; refused while any
    /// operation is running.
    void deleteSellerWorkspace(SellerWorkspaceID workspaceID);
    /// The end of every workspace change: publishes the registry, saves it and
    /// the profile, and binds the workspaces again, in that order. Refused
    /// (SellerFileNotReadError) while "registry.json" has not been read.
    void commitSellerWorkspaceChange(SellerWorkspaceRegistry registry);
    /// The same without binding the workspaces again.
    void saveSellerWorkspaceChange(SellerWorkspaceRegistry registry);
    /// The start of every workspace change: refused while a save still copies
    /// photos (its drafts would join the next workspace's list); the saves
    /// that copied everything add their drafts to the list first.
    void finishDraftSavesBeforeWorkspaceChange();
    /// One wait for draft saves: its lock and the saves it saw.
    struct DraftSaveWait;
    /// The change of `changeSellerWorkspaceOnceDraftSavesSettle`, the wait telling what it holds back.
    /// `begun`: the wait the change's confirmation began, if one did.
    void changeOnceDraftSavesSettle(std::function<void()> change, WorkspaceChangeFinished finished,
                                    const DraftSaveWaitRules::Held& held, std::shared_ptr<DraftSaveWait> begun);
    /// What the deletion of the workspace holds back while saves copy.
    DraftSaveWaitRules::Held sellerWorkspaceDeletionHeld(const SellerWorkspaceID& workspaceID) const;
    /// What a wait tells, asked once the change it waited for has run.
    using DraftSaveWaitTelling = std::function<std::optional<DraftSaveWaitRules::Told>()>;
    /// Waits, then runs `work` in the hop that ends the wait, handing it what
    /// the seller is to read of the wait, to ask for once its change has run.
    /// `begun`: the wait as the UI thread began showing it, if it did.
    void settleDraftSavesThen(const AsyncJobs::Context& context,
                              const std::function<void(const DraftSaveWaitTelling& tell)>& work,
                              const std::shared_ptr<DraftSaveWait>& begun = nullptr);
    /// The lock of one wait for draft saves: begun with the first sum, its
    /// progress after; ended as what became of the saves it saw (as canceled
    /// when the wait itself was `thrown` out).
    void showDraftSaveWait(DraftSaveWait& wait, const DraftSaveWaitRules::Copying& copying);
    /// What became of the saves a wait saw, and the workspace they were made in
    /// (none for the one used before signing in), as it stood before the change.
    struct EndedDraftSaveWait {
        Uuid lockID;
        /// Its `failure` is made when told, from `failures` and the queue as it then stands.
        DraftSaveWaitRules::Ended ended;
        /// The rows that failed, with why, each numbered as its queue stood
        /// once the wait ended (told so only should no queue hold it by then).
        std::vector<DraftSaveFailedRow> failures;
        /// The rows the saves saved, which leave their queue.
        std::set<Uuid> savedRowIDs;
        std::optional<SellerWorkspaceID> madeIn;
        std::string madeInName;
    };
    std::optional<EndedDraftSaveWait> endDraftSaveWait(DraftSaveWait& wait, bool thrown);
    /// Once the change has run: what the seller is told of the saves, also
    /// as the wait's lock's last word, and where their unsaved rows are.
    std::optional<DraftSaveWaitRules::Told> tellEndedDraftSaveWait(const EndedDraftSaveWait& ended);
    /// By wait lock: the workspace its saves' unsaved rows stayed in.
    std::map<Uuid, SellerWorkspaceID> draftSaveWaitRowsWorkspaces_;
    /// By lock of a wait still shown: what it holds back, for its words.
    std::map<Uuid, DraftSaveWaitRules::Held> shownDraftSaveWaits_;
    /// The lock's words as the saves stand now: how many drafts copy, and the photo being copied.
    void followDraftSaveWait(std::vector<AppOperationLock>& locks, const Uuid& lockID,
                             const DraftSaveWaitRules::Held& held, const DraftSaveWaitRules::Copying& copying) const;
    /// On the UI thread, after the saves' writes moved: every wait shown says
    /// what it waits for now, however long its worker takes to start, and
    /// `draftSavesCopyingChanged` tells the rest.
    void draftSaveWritesMoved();
    /// One call queued at a time, however many photos copy meanwhile.
    std::shared_ptr<std::atomic<bool>> draftSaveWritesMoveQueued_ = std::make_shared<std::atomic<bool>>(false);
    /// A workspace by its trimmed user name, else its user id.
    std::string sellerWorkspaceDisplayName(const SellerWorkspaceID& workspaceID) const;
    /// Where the change left the saves' drafts and rows.
    DraftSaveWaitRules::Whereabouts draftSaveWhereabouts(const EndedDraftSaveWait& ended) const;
    struct QueuedWorkspaceChange {
        std::function<void()> change;
        WorkspaceChangeFinished finished;
    };
    /// The workspace changes waiting for one wait, in the order asked.
    std::vector<QueuedWorkspaceChange> queuedWorkspaceChanges_;
    /// The wait a sign-in began where it was asked, until its job's first wait takes it.
    std::shared_ptr<DraftSaveWait> signInDraftSaveWait_;
    /// The saves a deletion's confirmation watches while the seller reads it.
    std::shared_ptr<DraftSaveWait> deletionConfirmationDraftSaveWait_;
    /// A sign-in's wait: ends with what the saves did told in the workspace's news.
    void settleDraftSavesForSignIn(const AsyncJobs::Context& context, const std::function<void()>& work,
                                   const std::shared_ptr<DraftSaveWait>& begun);
    /// Before the folder the workspace files are bound to moves or goes: every
    /// draft write queued or under way lands in it first, and then the files
    /// count as read nowhere, so that nothing more is written at the old place
    /// until the next load reads them where they are. Answers what the reads
    /// were, for putting back when the folder stays after all.
    SellerFileReads letBoundWorkspaceFilesGo();
    /// Keeps the developer half in the profile and the session half as the
    /// environment's pending session. Reports a failure in `lastErrorMessage`.
    void saveEbayOAuthEditingCredentials(const EbayOAuthEnvironmentCredentials& credentials,
                                         EbayEnvironment environment);

    /// The factory reset's refusal while an operation runs; its text is the whole message.
    class FactoryResetError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };
    /// The factory reset's refusal while an operation runs (the first active
    /// lock, cancel-requested ones included, names it); none when a reset may
    /// go ahead. The main view asks before it stops any work of its own.
    std::optional<std::string> factoryResetBusyMessage() const;
    /// Deletes everything in the data folder, the profile secrets and every
    /// eBay OAuth session, then loads the empty folder as at a first launch.
    /// Throws FactoryResetError while an operation runs (nothing changed),
    /// else the first failing step's error (what was done stays done).
    void eraseAllLocalAppDataForFactoryReset();

    // --- Run session wiring (AppStoreRunSessionWiring.cpp) ------------------------------------

    RunSessionStartCoordinator::Dependencies runSessionStartCoordinatorDependencies() override;
    RunSessionOperationCoordinator::Dependencies runSessionOperationCoordinatorDependencies() const;
    RunSessionWorkflowCoordinator::Dependencies runSessionWorkflowCoordinatorDependencies(
        const RunJobServices& services) override;
    RunSessionPlanningCoordinator::Dependencies runSessionPlanningCoordinatorDependencies(
        const RunJobServices& services);
    RunPreparationCoordinator::Dependencies runPreparationCoordinatorDependencies(const RunJobServices& services);
    /// The live AI key tests of the run's preparation, at the store's provider
    /// addresses, bound to `cancellation` (which must outlive the closures).
    LLMAPIKeyValidationCoordinator::Dependencies runKeyValidationDependencies(
        const CancellationToken& cancellation) const;

    // --- Draft Builder run wiring (AppStoreDraftBuilderRun.cpp) -------------------------------

    DraftBuilderRunPreparationCoordinator::Dependencies draftBuilderRunPreparationCoordinatorDependencies(
        const RunJobServices& services);
    /// Called on the UI thread; the closures hop back to it themselves.
    DraftBuilderWorkflowCoordinator::Dependencies draftBuilderWorkflowCoordinatorDependencies(
        const DraftBuilderWorkflowExecutionRequest& request, const std::vector<ImageRow>& rowSnapshot,
        const Uuid& runOperationID, const RunJobServices& services) override;
    /// Downloads the seller marketplace's category tree when it is due and
    /// answers the run log's "SKIPPED for ..." or "SUCCESS for ..." line.
    /// Throws when there is no seller marketplace or any step fails.
    std::string ensureEbayCategoryHierarchyIsCurrent(
        const AsyncJobs::Context& context,
        const DraftBuilderRunPreparationCoordinator::CategoryHierarchyRefreshRequest& request);

    // --- Fast ID wiring (AppStoreFastIdentificationRun.cpp) -----------------------------------

    /// Called on the UI thread; the closures hop back to it themselves.
    FastIdentificationWorkflowCoordinator::Dependencies fastIdentificationWorkflowCoordinatorDependencies(
        const FastIdentificationWorkflowExecutionRequest& request, const std::vector<ImageRow>& rowSnapshot,
        const Uuid& runOperationID, const RunJobServices& services) override;
    /// Production pricing with the profile's production keys, whatever environment the profile is in.
    FastIdentificationRowCoordinator::PricingConfiguration fastIdentificationPricingConfiguration() const;

    // --- Draft rebuild on category change (AppStoreDraftCategoryChange.cpp) -------------
    // Each runs inside the caller's job, on a worker of `jobs()`, and hops to the
    // UI thread for the store's state (the profile and the run's additional
    // instructions are read once the field resolution has answered). The
    // rebuilt snapshot is returned, never saved, with the number of the
    // seller's item specifics it kept as custom ones; a model call that used
    // tokens adds a usage report. A photo whose stored name is not a plain
    // file name is not sent.

    /// Throws requestFailed(-1, "Draft not found.") for an unknown draft, and
    /// the rebuild's own category errors.
    DraftCategoryRebuildResult rebuildSavedDraftSnapshotForCategoryChange(
        const AsyncJobs::Context& context, const SavedDraftCategoryChangeRequest& request);
    /// Throws requestFailed(-1, "Draft group not found.") for an unknown row
    /// or a row without a run result. Sends every photo of the row.
    DraftCategoryRebuildResult rebuildPostRunSnapshotForCategoryChange(
        const AsyncJobs::Context& context, const PostRunDraftCategoryChangeRequest& request);

    // --- Fill Blank Specifics (AppStoreSpecificsFill.cpp) -------------------------------
    // Each runs inside the caller's job, on a worker of `jobs()`, and hops to the
    // UI thread for the store's state; the model call and the category's field
    // resolution run on the worker. The filled snapshot is returned, never
    // saved: the caller's workflow applies it. A fill that used tokens adds one
    // usage report; a report that cannot be stored never fails the fill. A
    // photo whose stored name is not a plain file name is not sent.

    /// A live listing open in the editor, with its own log in "logs"
    /// ("ebay-active-listing-fill-specifics-..."), whose path is kept for the
    /// listing. Every error is logged and rethrown unchanged.
    ListingBlankSpecificsFillResult fillBlankEbaySellerActiveListingSpecifics(
        const AsyncJobs::Context& context, const SellerActiveListingFillSpecificsRequest& request);
    /// Throws checkRefused("Draft not found.") for an unknown draft, before anything else.
    ListingBlankSpecificsFillResult fillBlankSavedDraftSpecifics(const AsyncJobs::Context& context,
                                                                 const SavedDraftSpecificsFillRequest& request);
    /// Throws checkRefused("Draft group not found.") for an unknown row or a
    /// row without a run result, before anything else.
    ListingBlankSpecificsFillResult fillBlankPostRunDraftSpecifics(const AsyncJobs::Context& context,
                                                                   const PostRunDraftSpecificsFillRequest& request);

    /// The fill all three entries share.
    struct ListingSpecificsFillRequest {
        ListingEditorSnapshot snapshot{};
        std::vector<Url> imageFileURLs{};
        /// Where the usage report is filed.
        AIUsageArea usageArea = AIUsageArea::savedDrafts;
        /// The report's item name when the snapshot has no title.
        std::string itemNameFallback{};
        std::optional<LLMProvider> providerOverride{};
        /// Gets every line of the fill, sanitised; empty: nothing is logged.
        std::function<void(const std::string& line)> appendLog{};
    };
    ListingBlankSpecificsFillResult fillBlankListingSpecifics(const AsyncJobs::Context& context,
                                                              const ListingSpecificsFillRequest& request);
    /// The fill's store rules, the configuration over the profile, the
    /// seller's marketplace, the category's field resolution and the store's
    /// model dispatch, all bound to the job.
    ListingSpecificsFillCoordinator::Dependencies listingSpecificsFillCoordinatorDependencies(
        const AsyncJobs::Context& context);
    /// A stored photo's file as an address for the model; none for a name that
    /// is not a plain file name, or a folder in its place.
    static std::optional<Url> storedPhotoFileURL(const std::filesystem::path& folder,
                                                 const std::string& storedFilename);
    /// A saved draft's photos as addresses for the model, in order; refused
    /// names left out.
    std::vector<Url> savedDraftPhotoFileURLs(const std::vector<SavedDraftImage>& images) const;
    /// What the draft operations take of a draft of the last run.
    struct PostRunDraftInputs {
        /// The row's photos, in the row's order, as addresses for the model.
        std::vector<Url> imageURLs;
        RowRunResult runResult;
        /// The editor's title when it is not blank, else the identified item.
        std::string itemName;
    };
    /// UI thread. Only the photos `selectedImageIDs` names, when given.
    /// Throws requestFailed(-1, "Draft group not found.") for an unknown row
    /// or a row without a run result.
    PostRunDraftInputs postRunDraftInputs(const Uuid& rowID, const ListingEditorSnapshot& currentSnapshot,
                                          const std::set<Uuid>* selectedImageIDs) const;

signals:
    void lastErrorMessageChanged();
    /// What the saves of rows as drafts write moved (one began, copied a
    /// photo, landed or ended); the waits' locks follow it already.
    void draftSavesCopyingChanged();
    void sellerWorkspaceNoticeChanged();
    void profileChanged();
    void operationLocksChanged();
    void sellerWorkspacesByEnvironmentChanged();
    // --- Saved draft editing (the main view's autosave) ---
    /// Just before another seller workspace becomes the active one, while the
    /// drafts and files are still the current workspace's: the last moment to
    /// write pending draft edits where they were made.
    void aboutToSwitchSellerWorkspace();

private:
    // The rebuild behind both category change entries (AppStoreDraftCategoryChange.cpp).
    DraftCategoryRebuildResult rebuildDraftSnapshotForCategoryChange(
        const AsyncJobs::Context& context, const DraftCategoryChangeRebuildCoordinator::Request& request);

    // "run-usage-reports.json": every change goes through one writer, which
    // holds the list the file holds (AppStoreKeyTests.cpp).
    std::unique_ptr<RunUsageReportWrites> runUsageReportWrites_;
    /// The writer's change `runs()` shows; an older one arriving late is dropped.
    std::uint64_t shownRunUsageReportsGeneration_ = 0;
    void showRunUsageReports(std::shared_ptr<const std::vector<RunUsageReport>> reports, std::uint64_t generation);
    /// The one read of the usage reports that start-up leaves for later
    /// (AppStore.cpp).
    struct RunUsageReportsLoad;
    /// Set once while the store is made and kept for its life: workers read it.
    std::shared_ptr<RunUsageReportsLoad> runUsageReportsLoad_;
    /// requestRunUsageReports has started the read.
    bool runUsageReportsRequested_ = false;
    /// Any thread: the start-up read has ended, here or where it ran. A report
    /// stored before it ended would be written onto an empty list, and the
    /// file that holds the earlier ones set aside as never loaded.
    void awaitStartUpRunUsageReports() const;
    /// One pass of startCountingRunUsageReports: by the reports' ids alone,
    /// in time for the window's first frames, then (`byTheirIDs` false) every
    /// report decoded, which alone finds a report that does not decode.
    void countRunUsageReports(const std::shared_ptr<RunUsageReportsLoad>& load, bool byTheirIDs);
    /// Reads and fills in the usage reports into `load`; any thread. What
    /// could not be read is set aside, and the notices for the seller kept.
    /// False, with nothing set aside, written or told, when `stop` ended it.
    bool readRunUsageReports(RunUsageReportsLoad& load, const CancellationToken& stop) const;
    std::function<void(const CancellationToken&)> beforeRunUsageReportsRead_;
    void showLoadedRunUsageReports(RunUsageReportsLoad& load);

    /// The start-up sequence. A damaged file of the seller's is set aside and
    /// reported on its own; any other failing step ends the sequence, and
    /// the files not read by then are not written over.
    void prepareStorage();
    /// Moves a file that failed to read beside itself and reports it; answers
    /// the reason when it could not be moved (it then stays where it is).
    std::optional<std::string> setAsideUnreadableSellerFile(const std::filesystem::path& file,
                                                            const std::string& reason);
    /// Why "profile.json" failed to load, while it still lies unread in place.
    std::optional<std::string> unreadableProfileReason_;
    /// The profile came from a "profile.json" that read.
    bool profileCameFromFile_ = false;
    bool closed_ = false;
    SellerFileReads sellerFileReads_;
    /// Below what the seller has not read yet of the seller's files.
    void tellSellerFileProblems(const std::string& lines);
    /// The innermost gathering's lines; null while none lives.
    std::vector<std::string>* gatheredFileProblems_ = nullptr;

    Environment environment_;
    /// Held before anything of the data folder is read or written (AppStore's
    /// constructor throws DataFolderUnavailableError where it cannot be held).
    std::shared_ptr<const DataFolderLock> dataFolderLock_;
    AppStoreLocations locations_;
    SellerWorkspaceBackings backings_;
    std::vector<std::string> programmedAdditionalKeyNames_;
    std::unique_ptr<ProfileSecretsStore> profileSecretsStore_;
    std::unique_ptr<EbayOAuthSessionStore> ebayOAuthSessionStore_;
    std::unique_ptr<SellerWorkspaceStorageCoordinator> sellerWorkspaceStorageCoordinator_;

    StoreMessages messages_;
    std::optional<std::string> newestLastErrorMessage_;
    /// A failure of work told in `slot`, kept in the Activity Center: an
    /// entry of its own, or the slot's entry still unread brought up to date.
    void keepInTheActivityCenter(const MessageSlot& slot, const std::string& message, bool partly);
    /// Announces a change of the messages, the newest one kept at hand first.
    void lastErrorMessagesMoved();
    /// Per slot: its latest Activity Center entry and what that entry says, so
    /// that a failure told again as it stands keeps one entry.
    std::map<MessageSlot, std::pair<Uuid, std::string>> toldFailureEntries_;
    std::optional<std::string> sellerWorkspaceNotice_;
    UserProfile profile_;
    std::vector<AppOperationLock> operationLocks_;
    std::map<EbayEnvironment, std::vector<SellerWorkspaceSummary>> sellerWorkspacesByEnvironment_;
    SellerWorkspaceRegistry sellerWorkspaceRegistry_;
    std::map<EbayEnvironment, EbayOAuthSessionState> legacyProfileOAuthSessionByEnvironment_;

    PhotoLibraryStore* photoLibrary_ = nullptr;
    RunStore* runs_ = nullptr;
    DraftStore* drafts_ = nullptr;
    EbayAccountStore* ebayAccount_ = nullptr;
    SellerListingsStore* sellerListings_ = nullptr;
    PublishingStore* publishing_ = nullptr;
    std::unique_ptr<AsyncJobs> jobs_;
    std::unique_ptr<SellerWorkspaceWrites> sellerWorkspaceWrites_;
};

} // namespace quendral
