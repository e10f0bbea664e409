#include "QuendralWorkflowCore/ActiveListingEditing/SellerActiveListingEditWorkflowCoordinator.h"

#include "QuendralFoundation/CountedWords.h"
#include "QuendralFoundation/ErrorDescription.h"

#include <exception>

#include "QuendralFoundation/Cancellation.h"
#include "QuendralWorkflowCore/ActiveListingEditing/SellerActiveListingUpdateFailureMessages.h"
#include "QuendralWorkflowCore/LLMRetry/ServiceFailureWording.h"

namespace quendral::SellerActiveListingEditWorkflowCoordinator {

namespace {

/// Sets the failure on the editor (and on the store, when it is given one),
/// then fails the lock with the reason alone.
void finishFailed(const Uuid& operationID, const std::string& prefix, const std::string& reason,
                  const std::optional<std::string>& logPath,
                  const std::function<void(const std::optional<std::string>&)>& setFailureMessage,
                  const std::function<void(const std::optional<std::string>&)>& setLastErrorMessage,
                  const FinishOperation& finishOperation)
{
    const std::string message = prefix + reason;
    setFailureMessage(message);
    if (setLastErrorMessage) setLastErrorMessage(message);
    finishOperation(operationID, AppOperationStatus::failed(reason), reason, logPath);
}

/// What happened to the fill's request, the provider named when the editor
/// chose it (it always does); without one, the failure by its reason.
std::string fillFailureReason(const SellerActiveListingSpecificsFillExecutionRequest& request,
                              const std::exception_ptr& error)
{
    if (!request.providerOverride) return errorReason(error);
    return ServiceFailureWording::sellerSentence(ServiceFailureWording::aiProvider(*request.providerOverride), error);
}

} // namespace

void publish(const SellerActiveListingPublishExecutionRequest& request, const PublishDependencies& dependencies)
{
    // An earlier failure disappears when the seller tries again.
    dependencies.setFailureMessage(std::nullopt);
    const Uuid operationID = dependencies.beginOperation();
    const SellerActiveListingEditSession& session = request.session;
    try {
        dependencies.publishEdits({.listing = session.listing,
                                   .originalSnapshot = session.detail.snapshot,
                                   .snapshot = request.workingSnapshot,
                                   .originalLegacyShippingDetails = session.detail.legacyShippingDetails,
                                   .workingLegacyShippingDetails = request.workingLegacyShippingDetails,
                                   .originalLegacyReturnPolicy = session.detail.legacyReturnPolicy,
                                   .workingLegacyReturnPolicy = request.workingLegacyReturnPolicy,
                                   .images = session.detail.images,
                                   .imageDirectoryURL = session.detail.imageDirectoryURL,
                                   .sourcePictureURLs = session.detail.sourcePictureURLs,
                                   .environment = request.environment});
    } catch (const CancellationError&) {
        dependencies.finishOperation(operationID, AppOperationStatus::canceled(),
                                     "Canceled the live listing update for " + request.displayName + ".",
                                     request.logPath);
        return;
    } catch (...) {
        // The store's failure carries the seller's explanation as its message; the status stays in the update log.
        finishFailed(operationID, "Failed to publish live listing edits: ",
                     sellerActiveListingUpdateFailureReason(std::current_exception()), request.logPath,
                     dependencies.setFailureMessage, dependencies.setLastErrorMessage, dependencies.finishOperation);
        return;
    }
    dependencies.finishOperation(operationID, AppOperationStatus::succeeded(),
                                 "Updated " + request.displayName + " on eBay.", request.logPath);
    dependencies.closeEditor();
}

void fillBlankSpecifics(const SellerActiveListingSpecificsFillExecutionRequest& request,
                        const FillDependencies& dependencies)
{
    dependencies.setFailureMessage(std::nullopt);
    dependencies.setFillResultAlertContext(std::nullopt);
    dependencies.setRecentlyFilledFieldKeys({});
    const Uuid operationID = dependencies.beginOperation();
    ListingBlankSpecificsFillResult result;
    try {
        result = dependencies.fillBlankSpecifics({.snapshot = request.workingSnapshot,
                                                  .imageFilePaths = request.imageFilePaths,
                                                  .listingID = request.session.listing.listingID,
                                                  .environment = request.environment,
                                                  .providerOverride = request.providerOverride});
    } catch (const CancellationError&) {
        dependencies.finishOperation(operationID, AppOperationStatus::canceled(),
                                     "Canceled blank item specific inference for " + request.displayName + ".",
                                     request.logPath);
        return;
    } catch (...) {
        // Told once, on the editor's failure line beside the fill's button.
        finishFailed(operationID,
                     "Failed to infer blank item specifics: ", fillFailureReason(request, std::current_exception()),
                     request.logPath, dependencies.setFailureMessage, {}, dependencies.finishOperation);
        return;
    }

    // The filled snapshot becomes a pending change; nothing is published.
    dependencies.setWorkingSnapshot(request.session.draftID, result.snapshot);
    std::set<std::string> filledKeys;
    for (const auto& name : result.updatedFieldNames) filledKeys.insert(normalizedListingFieldKey(name));
    dependencies.setRecentlyFilledFieldKeys(filledKeys);
    dependencies.setFillResultAlertContext(
        SellerActiveListingFillResultAlertContext{.id = Uuid::random(), .updatedFieldCount = result.updatedFieldCount});
    const int count = result.updatedFieldCount;
    const std::string detail = count != 0
                                   ? "Filled " + text::counted(count, "blank item specific", "blank item specifics") +
                                         " for " + request.displayName + "."
                                   : "No blank item specifics changed for " + request.displayName + ".";
    dependencies.finishOperation(operationID, AppOperationStatus::succeeded(), detail, request.logPath);
}

} // namespace quendral::SellerActiveListingEditWorkflowCoordinator
