#include "QuendralWorkflowCore/ActiveListingEditing/ActiveListingEditorRules.h"

#include "QuendralDomain/Drafts/ReadableStoredImageFile.h"
#include "QuendralDomain/Profile/UserProfileDomain.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/Profile/ProfileLLMSelectionCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/RunCredentialEvaluator.h"

namespace quendral::ActiveListingEditorRules {

std::string listingFallbackName(const EbaySellerActiveListing& listing)
{
    std::string name = text::trimmed(listing.title);
    return name.empty() ? std::string("Untitled eBay Listing") : name;
}

std::string displayName(const SellerActiveListingEditSession& session, const ListingEditorSnapshot& workingSnapshot)
{
    // The listing's fallback name is never blank.
    std::string edited = text::trimmed(workingSnapshot.title);
    return edited.empty() ? listingFallbackName(session.listing) : edited;
}

std::optional<std::string> latestUpdateLogPath(const std::map<std::string, std::string>& logPathByListingID,
                                               const std::optional<std::string>& listingID)
{
    const std::string key = text::lowercased(text::trimmed(listingID.value_or(std::string())));
    if (key.empty()) return std::nullopt;
    const auto found = logPathByListingID.find(key);
    if (found == logPathByListingID.end()) return std::nullopt;
    std::string path = text::trimmed(found->second);
    if (path.empty()) return std::nullopt;
    return path;
}

LLMProvider effectiveProvider(const std::optional<LLMProvider>& chosen, const UserProfile& profile)
{
    return ProfileLLMSelectionCoordinator::resolvedEditorProvider(
        chosen, RunCredentialEvaluator::configuredLLMProviders(profile), profile.selectedLLMProvider);
}

AppOperationLockCoordinator::BeginRequest publishLock(const std::string& displayName)
{
    return {.kind = AppOperationKind::updateSellerActiveListing,
            .scope = AppOperationScope::sellerActiveListings(),
            .title = "Updating Live eBay Listing",
            .detail = "Updating " + displayName + " on eBay.",
            .isBlocking = false,
            .isCancelable = false,
            .progressLabel = std::string("Sending changes to eBay..."),
            .relatedEntityID = std::nullopt,
            .logPath = std::nullopt,
            .maxCompletedHistoryCount = AppOperationLockCoordinator::defaultMaxCompletedHistoryCount};
}

AppOperationLockCoordinator::BeginRequest fillLock(const std::string& displayName)
{
    return {.kind = AppOperationKind::fillSellerActiveListingSpecifics,
            .scope = AppOperationScope::sellerActiveListings(),
            .title = "Filling Blank Specifics",
            .detail = "Analyzing listing photos for " + displayName + ".",
            .isBlocking = false,
            .isCancelable = false,
            .progressLabel = std::string("Inferring blank item specifics..."),
            .relatedEntityID = std::nullopt,
            .logPath = std::nullopt,
            .maxCompletedHistoryCount = AppOperationLockCoordinator::defaultMaxCompletedHistoryCount};
}

AppOperationLockCoordinator::FinishRequest finishedLock(const Uuid& operationID, const AppOperationStatus& status,
                                                        const std::string& detail,
                                                        const std::optional<std::string>& logPath)
{
    return {.operationID = operationID,
            .status = status,
            .detail = detail,
            .progressLabel = std::nullopt,
            .relatedEntityID = std::nullopt,
            .logPath = logPath,
            .maxCompletedHistoryCount = AppOperationLockCoordinator::defaultMaxCompletedHistoryCount};
}

std::optional<std::filesystem::path> sessionImageFile(const Url& imageFolder, std::string_view storedFilename)
{
    const std::optional<std::filesystem::path> folder = imageFolder.filePath();
    if (!folder) return std::nullopt;
    return readableStoredImageFile(*folder, storedFilename);
}

FillImageFiles fillImageFiles(const Url& imageFolder, const std::vector<SavedDraftImage>& chosenImages)
{
    FillImageFiles result;
    for (const SavedDraftImage& image : chosenImages) {
        if (auto file = sessionImageFile(imageFolder, image.storedFilename)) {
            result.files.push_back(std::move(*file));
        } else {
            result.unreadableImageIDs.insert(image.id);
        }
    }
    return result;
}

bool isCurrentSession(const std::optional<SellerActiveListingEditSession>& openSession, const Uuid& taskDraftID)
{
    return openSession && openSession->draftID == taskDraftID;
}

} // namespace quendral::ActiveListingEditorRules
