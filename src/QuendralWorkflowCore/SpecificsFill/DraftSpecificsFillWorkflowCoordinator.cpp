#include "QuendralWorkflowCore/SpecificsFill/DraftSpecificsFillWorkflowCoordinator.h"

#include "QuendralFoundation/CountedWords.h"
#include "QuendralFoundation/ErrorDescription.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/LLMRetry/ServiceFailureWording.h"

namespace quendral::DraftSpecificsFillWorkflowCoordinator {

bool execute(const DraftSpecificsFillWorkflowRequest& request, bool isAlreadyRunning, const Dependencies& dependencies)
{
    if (isAlreadyRunning) return false;
    dependencies.setInProgress(true);
    dependencies.setStatusMessage(std::string(inProgressMessage));
    dependencies.setFillResultAlertContext(std::nullopt);

    std::optional<ListingBlankSpecificsFillResult> result;
    std::exception_ptr failure;
    try {
        result = dependencies.fill();
    } catch (...) {
        failure = std::current_exception();
    }
    if (result) {
        dependencies.applySnapshot(result->snapshot);
        dependencies.setFillResultAlertContext(DraftSpecificsFillResultAlertContext(
            request.displayName, result->updatedFieldCount, dependencies.makeUuid()));
        dependencies.setStatusMessage(
            successMessage(result->updatedFieldCount, request.displayName, request.successSuffix));
    } else {
        // Told once, on the draft's own status line under the button the
        // seller pressed; the window's error alert stays for what has no line.
        dependencies.setStatusMessage(failureStatusMessage(failure, request.provider));
    }
    dependencies.setInProgress(false);
    return true;
}

std::string displayName(const ListingEditorSnapshot& liveSnapshot, const std::string& fallbackName)
{
    return text::trimmed(liveSnapshot.title).empty() ? fallbackName : liveSnapshot.title;
}

std::string successMessage(int updatedFieldCount, std::string_view displayName, std::string_view successSuffix)
{
    if (updatedFieldCount == 0) return "No blank item specifics changed for " + std::string(displayName) + ".";
    return "Filled " + text::counted(updatedFieldCount, "blank item specific", "blank item specifics") + " for " +
           std::string(displayName) + ". " + std::string(successSuffix);
}

std::string failureStatusMessage(const std::exception_ptr& error, LLMProvider provider)
{
    return "Fill blank specifics failed: " +
           ServiceFailureWording::sellerSentence(ServiceFailureWording::aiProvider(provider), error);
}

FailureSubject failureSubject(const ListingEditorSnapshot& filledSnapshot, bool providerHasKey)
{
    if (text::isBlank(filledSnapshot.categoryID)) return FailureSubject::category;
    if (!providerHasKey) return FailureSubject::providerKey;
    return FailureSubject::none;
}

bool failureAnswered(FailureSubject subject, const ListingEditorSnapshot& currentSnapshot, bool providerHasKey)
{
    switch (subject) {
    case FailureSubject::none: return false;
    case FailureSubject::category: return !text::isBlank(currentSnapshot.categoryID);
    case FailureSubject::providerKey: return providerHasKey;
    }
    return false;
}

} // namespace quendral::DraftSpecificsFillWorkflowCoordinator
