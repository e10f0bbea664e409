#include "QuendralWorkflowCore/BuilderCategory/DraftCategoryChangeCoordinator.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "QuendralFoundation/CancellationFallback.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/LLMRetry/ServiceFailureWording.h"

namespace quendral::DraftCategoryChangeCoordinator {
namespace {

/// Values the seller typed that the new category has no field for stay on
/// the draft; the seller is told, so that none is kept unnoticed.
std::string keptCustomItemSpecificsSentence(std::size_t count)
{
    if (count == 0) return {};
    if (count == 1) return " 1 item specific the new category does not list was kept as a custom item specific.";
    return " " + std::to_string(count) +
           " item specifics the new category does not list were kept as custom item specifics.";
}

/// Kept values are the seller's; what eBay will refuse of them is named at
/// once, as readiness will name it, so that nothing is kept unnoticed.
std::string keptValuesEbayRefusesSentence(const std::vector<std::string>& sentences)
{
    if (sentences.empty()) return {};
    return " Kept as they were, but eBay will refuse them until they are changed: " + text::join(sentences, " ");
}

DraftCategoryChangeExecutionResult executedDraftCategoryChange(
    const std::function<DraftCategoryRebuildResult()>& rebuild, const char* successEnding)
{
    std::string description;
    try {
        if (!rebuild) throw std::runtime_error("Category change is not available.");
        DraftCategoryRebuildResult rebuilt = rebuild();
        const std::string message = "Category updated to " + readableCategoryPath(rebuilt.snapshot.categoryPath) +
                                    successEnding +
                                    keptCustomItemSpecificsSentence(rebuilt.keptCustomItemSpecificNames.size()) +
                                    keptValuesEbayRefusesSentence(rebuilt.keptValuesEbayRefuses);
        return {.updatedSnapshot = std::move(rebuilt.snapshot),
                .statusMessage = message,
                .overlayStatus = AppOperationStatus::succeeded(),
                .overlayDetail = message,
                .lastErrorMessage = std::nullopt,
                .kept = {.customItemSpecificNames = std::move(rebuilt.keptCustomItemSpecificNames),
                         .valuesEbayRefuses = std::move(rebuilt.keptValuesEbayRefuses)}};
    } catch (const std::exception&) {
        rethrowIfCancelled();
        // The sentence says what failed: a file the rebuild could not read or write is told by the disk's reason,
        // a refusal of this program's by its own sentence, eBay's category data (the only request the rebuild
        // waits on) as what happened.
        description = ServiceFailureWording::sellerSentence(ServiceFailureWording::ebay(EbayEnvironment::production),
                                                            std::current_exception());
    } catch (...) {
        description = "Unknown error";
    }
    const std::string detail = "Failed to update draft category: " + description;
    return {.updatedSnapshot = std::nullopt,
            .statusMessage = "Category update failed: " + description,
            .overlayStatus = AppOperationStatus::failed(description),
            .overlayDetail = detail,
            .lastErrorMessage = detail};
}

} // namespace

DraftCategoryChangeExecutionResult applySavedDraftChange(const SavedDraftCategoryChangeRequest& request,
                                                         const SavedDependencies& dependencies)
{
    std::function<DraftCategoryRebuildResult()> rebuild;
    if (dependencies.rebuildSnapshot) rebuild = [&] { return dependencies.rebuildSnapshot(request); };
    return executedDraftCategoryChange(rebuild, ". Review specifics and save the draft.");
}

DraftCategoryChangeExecutionResult applyPostRunDraftChange(const PostRunDraftCategoryChangeRequest& request,
                                                           const PostRunDependencies& dependencies)
{
    std::function<DraftCategoryRebuildResult()> rebuild;
    if (dependencies.rebuildSnapshot) rebuild = [&] { return dependencies.rebuildSnapshot(request); };
    return executedDraftCategoryChange(rebuild, ". Review specifics and save or publish.");
}

std::string statusAsDraftStandsNow(const std::string& status, const DraftCategoryChangeKeptNote& kept,
                                   const ListingEditorSnapshot& snapshot,
                                   const std::vector<std::string>& readinessIssues)
{
    // Only the change's own line ends with the sentences made of what it kept.
    const std::string named = keptCustomItemSpecificsSentence(kept.customItemSpecificNames.size()) +
                              keptValuesEbayRefusesSentence(kept.valuesEbayRefuses);
    if (named.empty() || !status.ends_with(named)) return status;
    std::size_t stillHeld = 0;
    for (const std::string& name : kept.customItemSpecificNames) {
        const bool held = std::any_of(
            snapshot.fieldValuesByName.begin(), snapshot.fieldValuesByName.end(),
            [&name](const auto& entry) { return text::trimmed(entry.first) == name && !text::isBlank(entry.second); });
        if (held) ++stillHeld;
    }
    std::vector<std::string> stillRefused;
    for (const std::string& sentence : kept.valuesEbayRefuses) {
        if (std::find(readinessIssues.begin(), readinessIssues.end(), sentence) != readinessIssues.end())
            stillRefused.push_back(sentence);
    }
    return status.substr(0, status.size() - named.size()) + keptCustomItemSpecificsSentence(stillHeld) +
           keptValuesEbayRefusesSentence(stillRefused);
}

} // namespace quendral::DraftCategoryChangeCoordinator
