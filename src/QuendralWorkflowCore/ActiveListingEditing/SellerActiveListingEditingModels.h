#pragma once
// The records of the live listing editor: the transient edit session of one
// live eBay listing, the sheet that shows it, the results whose `next…` fields
// the listings screen applies to its own state, the header, the photo viewer
// and custom item specific editor, the fill alert, the publish and fill
// requests, and the business-policy warning. In memory only: nothing of an
// edit session is ever written to a file.

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/SellerListings/EbaySellerListingsDomain.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral {

/// One live listing open in the editor. The detail's snapshot is what was
/// loaded and never changes; the seller's edits live in the working snapshot
/// the screen keeps under `draftID`, fresh for every load.
struct SellerActiveListingEditSession {
    Uuid draftID;
    EbaySellerActiveListing listing;
    EbaySellerActiveListingDetail detail;

    friend bool operator==(const SellerActiveListingEditSession&, const SellerActiveListingEditSession&) = default;
};

/// The open edit sheet, named by the listing id exactly as the row holds it.
struct SellerActiveListingEditSheetContext {
    std::string id;

    friend bool operator==(const SellerActiveListingEditSheetContext&,
                           const SellerActiveListingEditSheetContext&) = default;
};

namespace SellerActiveListingEditorCoordinator {
struct LoadRequest {
    /// Trimmed before use.
    std::string listingID;
    EbayEnvironment environment = EbayEnvironment::production;
    /// The sheet the load was asked for; a detail for another sheet is dropped.
    std::string requestedSheetContextID;
};
} // namespace SellerActiveListingEditorCoordinator

struct SellerActiveListingEditLoadResult {
    enum class Kind { loaded, failed, stale };
    Kind kind = Kind::stale;
    std::optional<SellerActiveListingEditSession> session;
    std::string failureMessage;

    static SellerActiveListingEditLoadResult loaded(SellerActiveListingEditSession session)
    {
        return {Kind::loaded, std::move(session), {}};
    }
    static SellerActiveListingEditLoadResult failed(std::string message)
    {
        return {Kind::failed, {}, std::move(message)};
    }
    static SellerActiveListingEditLoadResult stale() { return {}; }
};

/// A load result as the screen applies it: stale becomes no change at all.
struct SellerActiveListingEditPresentationLoadApplication {
    enum class Kind { loaded, failed, noChanges };
    Kind kind = Kind::noChanges;
    std::optional<SellerActiveListingEditSession> session;
    std::string failureMessage;
};

/// What the sheet shows: the editor, the row while its detail loads, or nothing.
struct SellerActiveListingEditSheetContentState {
    enum class Kind { loaded, loading, unavailable };
    Kind kind = Kind::unavailable;
    std::optional<SellerActiveListingEditSession> session;
    std::optional<EbaySellerActiveListing> listing;
};

/// The placeholder shown instead of the editor while there is no session.
struct SellerActiveListingEditLoadingState {
    bool showsProgress = false;
    std::string title;
    /// A symbol name ("exclamationmark.triangle"); absent while loading.
    std::optional<std::string> systemImage;
    std::string description;
    bool showsRetryButton = false;

    friend bool operator==(const SellerActiveListingEditLoadingState&,
                           const SellerActiveListingEditLoadingState&) = default;
};

/// The fill result alert; each fill shows a new one.
struct SellerActiveListingFillResultAlertContext {
    Uuid id = Uuid::random();
    int updatedFieldCount = 0;

    /// "Specifics Filled", or "No Specifics Filled" for a count of 0.
    std::string title() const;
    /// "Filled 12 blank item specifics from the listing photos.", or for a count
    /// of 0 "No blank item specifics were updated from the listing photos."
    std::string message() const;

    friend bool operator==(const SellerActiveListingFillResultAlertContext&,
                           const SellerActiveListingFillResultAlertContext&) = default;
};

struct SellerActiveListingEditPresentationResult {
    std::string nextSelectedListingID;
    SellerActiveListingEditSheetContext nextSheetContext;
    std::optional<std::string> nextFailureMessage;
    std::optional<SellerActiveListingFillResultAlertContext> nextFillResultAlertContext;
    std::set<std::string> nextRecentlyFilledFieldKeys;
    /// Absent: the profile's selected provider.
    std::optional<LLMProvider> nextLLMProvider;
    bool shouldLoadSession = false;
};

struct SellerActiveListingEditPresentationWorkflowResult {
    bool shouldCancelActiveTasks = false;
    bool shouldDiscardExistingSession = false;
    std::string nextSelectedListingID;
    std::optional<std::string> nextFailureMessage;
    std::optional<SellerActiveListingFillResultAlertContext> nextFillResultAlertContext;
    std::set<std::string> nextRecentlyFilledFieldKeys;
    std::optional<LLMProvider> nextLLMProvider;
    SellerActiveListingEditSheetContext nextSheetContext;
    /// Absent: start no load.
    std::optional<SellerActiveListingEditorCoordinator::LoadRequest> loadRequest;
};

/// One photo in the full-size viewer.
struct PhotoViewerItem {
    Uuid id;
    std::filesystem::path imageFilePath;
    double rotationDegrees = 0;
    bool isPrimary = false;
    std::string caption;

    friend bool operator==(const PhotoViewerItem&, const PhotoViewerItem&) = default;
};

/// One presentation of the photo viewer; a new context is a new presentation.
struct PhotoViewerContext {
    PhotoViewerContext(std::string title, std::vector<PhotoViewerItem> items, int initialIndex,
                       Uuid id = Uuid::random());

    Uuid id;
    std::string title;
    std::vector<PhotoViewerItem> items;
    int initialIndex = 0;

    friend bool operator==(const PhotoViewerContext&, const PhotoViewerContext&) = default;
};

/// The editor of one custom item specific, added or changed.
struct CustomItemSpecificEditorContext {
    CustomItemSpecificEditorContext(Uuid draftID, ListingEditorSnapshot fallbackSnapshot,
                                    DraftCategoryEditMetadata categoryEditMetadata,
                                    std::optional<std::string> existingFieldName, std::string initialFieldName,
                                    std::string initialValue);

    Uuid id;
    /// The draft or live listing session whose specifics are edited.
    Uuid draftID;
    /// Where the change starts when the screen holds no working copy.
    ListingEditorSnapshot fallbackSnapshot;
    DraftCategoryEditMetadata categoryEditMetadata;
    /// Absent when a new specific is added.
    std::optional<std::string> existingFieldName;
    std::string initialFieldName;
    std::string initialValue;
    /// The name edited is a second spelling of a shown name, in a row of its
    /// own: saving replaces that spelling alone.
    bool editsOneSpelling = false;

    /// "Add Custom Item Specific", or "Edit Custom Item Specific" for an existing one (also an empty name).
    std::string title() const;

    friend bool operator==(const CustomItemSpecificEditorContext&, const CustomItemSpecificEditorContext&) = default;
};

struct SellerActiveListingEditSheetCloseResult {
    std::optional<PhotoViewerContext> nextPhotoViewerContext;
    std::optional<CustomItemSpecificEditorContext> nextCustomItemSpecificEditorContext;
    std::optional<SellerActiveListingEditSheetContext> nextSheetContext;
};

struct SellerActiveListingEditSessionDiscardResult {
    std::optional<SellerActiveListingEditSession> nextSession;
    std::optional<LLMProvider> nextLLMProvider;
    std::optional<std::string> nextFailureMessage;
    std::optional<SellerActiveListingFillResultAlertContext> nextFillResultAlertContext;
    std::set<std::string> nextRecentlyFilledFieldKeys;
};

struct SellerActiveListingSheetPresentationReconciliation {
    std::optional<SellerActiveListingEditSheetContext> nextSheetContext;
    bool shouldDiscardSession = false;
};

struct SellerActiveListingsClearCacheResult {
    bool shouldDiscardSession = false;
    std::optional<SellerActiveListingEditSheetContext> nextSheetContext;
    std::optional<std::string> nextSelectedListingID;
    std::optional<std::string> errorMessage;
};

struct SellerActiveListingEditHeaderState {
    std::string titleText;
    std::string itemIDText;
    std::optional<std::string> latestUpdateLogPath;
    /// "Ready to Update", "Valid" or "Needs Attention"; absent with no readiness.
    std::optional<std::string> editorStateLabel;
    bool editorStateIsReady = false;
    bool hasPendingChanges = false;
    bool canPublishEdits = false;
    /// 1.0 enabled or publishing, 0.58 pending but blocked, 0.28 nothing to publish.
    double publishButtonOpacity = 0.28;
    bool areEditorActionsDisabled = false;
    bool isPublishing = false;

    friend bool operator==(const SellerActiveListingEditHeaderState&,
                           const SellerActiveListingEditHeaderState&) = default;
};

struct SellerActiveListingPublishExecutionRequest {
    SellerActiveListingEditSession session;
    ListingEditorSnapshot workingSnapshot;
    std::optional<TradingShippingDetailsSnapshot> workingLegacyShippingDetails;
    std::optional<TradingReturnPolicySnapshot> workingLegacyReturnPolicy;
    EbayEnvironment environment = EbayEnvironment::production;
    std::string displayName;
    std::optional<std::string> logPath;
};

struct SellerActiveListingSpecificsFillExecutionRequest {
    SellerActiveListingEditSession session;
    ListingEditorSnapshot workingSnapshot;
    /// The photos chosen for the fill, in order.
    std::vector<std::filesystem::path> imageFilePaths;
    EbayEnvironment environment = EbayEnvironment::production;
    /// Absent: the profile's selected provider.
    std::optional<LLMProvider> providerOverride;
    std::string displayName;
    std::optional<std::string> logPath;
};

enum class SellerActiveListingBusinessPolicyWarningSeverity { warning, danger };

struct SellerActiveListingBusinessPolicyWarningState {
    SellerActiveListingBusinessPolicyWarningSeverity severity =
        SellerActiveListingBusinessPolicyWarningSeverity::warning;
    std::string badgeText;
    std::string headline;
    std::string body;

    friend bool operator==(const SellerActiveListingBusinessPolicyWarningState&,
                           const SellerActiveListingBusinessPolicyWarningState&) = default;
};

} // namespace quendral
