#pragma once
// The two long operations of the live listing editor: publishing the edits
// back to eBay and filling blank item specifics from the listing's photos.
// Each records one operation lock, calls the store, and finishes the lock
// exactly once: succeeded, canceled (recognised by the error's type; no
// failure message) or failed (the message set on the editor and as the
// store's last error before the lock is finished). A failure never loses the
// seller's edits. Both run on a worker; every closure that touches the
// session or the store hops to the UI thread.

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuendralDomain/Drafts/ListingSpecificsFillDomain.h"
#include "QuendralDomain/OperationLocks/ActivityOperationDomain.h"
#include "QuendralWorkflowCore/ActiveListingEditing/SellerActiveListingEditingModels.h"

namespace quendral {

/// What the store's revise of a live listing is given: the loaded and the
/// working values side by side.
struct SellerActiveListingPublishEditsRequest {
    EbaySellerActiveListing listing;
    ListingEditorSnapshot originalSnapshot;
    ListingEditorSnapshot snapshot;
    std::optional<TradingShippingDetailsSnapshot> originalLegacyShippingDetails;
    std::optional<TradingShippingDetailsSnapshot> workingLegacyShippingDetails;
    std::optional<TradingReturnPolicySnapshot> originalLegacyReturnPolicy;
    std::optional<TradingReturnPolicySnapshot> workingLegacyReturnPolicy;
    std::vector<SavedDraftImage> images;
    Url imageDirectoryURL;
    std::vector<Url> sourcePictureURLs;
    EbayEnvironment environment = EbayEnvironment::production;
};

/// What the store's fill of a live listing's blank specifics is given.
struct SellerActiveListingFillSpecificsRequest {
    ListingEditorSnapshot snapshot;
    std::vector<std::filesystem::path> imageFilePaths;
    std::string listingID;
    EbayEnvironment environment = EbayEnvironment::production;
    std::optional<LLMProvider> providerOverride;
};

namespace SellerActiveListingEditWorkflowCoordinator {

using FinishOperation = std::function<void(const Uuid& operationID, const AppOperationStatus& status,
                                           const std::string& detail, const std::optional<std::string>& logPath)>;

struct PublishDependencies {
    /// Records a running lock and returns its id.
    std::function<Uuid()> beginOperation;
    /// The store's revise; throws CancellationError when cancelled before eBay was asked.
    std::function<EbaySellerActiveListingUpdateResult(const SellerActiveListingPublishEditsRequest&)> publishEdits;
    FinishOperation finishOperation;
    /// Closes the sheet, which discards the session.
    std::function<void()> closeEditor;
    std::function<void(const std::optional<std::string>&)> setFailureMessage;
    std::function<void(const std::optional<std::string>&)> setLastErrorMessage;
};

struct FillDependencies {
    std::function<Uuid()> beginOperation;
    std::function<ListingBlankSpecificsFillResult(const SellerActiveListingFillSpecificsRequest&)> fillBlankSpecifics;
    std::function<void(const Uuid& draftID, const ListingEditorSnapshot&)> setWorkingSnapshot;
    std::function<void(const std::set<std::string>&)> setRecentlyFilledFieldKeys;
    std::function<void(const std::optional<SellerActiveListingFillResultAlertContext>&)> setFillResultAlertContext;
    FinishOperation finishOperation;
    std::function<void(const std::optional<std::string>&)> setFailureMessage;
};

/// Never throws.
void publish(const SellerActiveListingPublishExecutionRequest& request, const PublishDependencies& dependencies);
/// Never throws.
void fillBlankSpecifics(const SellerActiveListingSpecificsFillExecutionRequest& request,
                        const FillDependencies& dependencies);

} // namespace SellerActiveListingEditWorkflowCoordinator
} // namespace quendral
