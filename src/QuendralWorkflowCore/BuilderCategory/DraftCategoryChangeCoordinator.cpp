#include "QuendralWorkflowCore/BuilderCategory/DraftCategoryChangeCoordinator.h"

#include <exception>
#include <functional>
#include <stdexcept>

namespace quendral::DraftCategoryChangeCoordinator {
namespace {

DraftCategoryChangeExecutionResult executedDraftCategoryChange(const std::function<ListingEditorSnapshot()>& rebuild,
                                                               const char* successEnding)
{
    std::string description;
    try {
        if (!rebuild) throw std::runtime_error("Category change is not available.");
        ListingEditorSnapshot rebuilt = rebuild();
        const std::string message = "Category updated to " + rebuilt.categoryPath + successEnding;
        return {.updatedSnapshot = std::move(rebuilt),
                .statusMessage = message,
                .overlayStatus = AppOperationStatus::succeeded(),
                .overlayDetail = message,
                .lastErrorMessage = std::nullopt};
    } catch (const std::exception& error) {
        description = error.what();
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
    std::function<ListingEditorSnapshot()> rebuild;
    if (dependencies.rebuildSnapshot) rebuild = [&] { return dependencies.rebuildSnapshot(request); };
    return executedDraftCategoryChange(rebuild, ". Review specifics and save the draft.");
}

DraftCategoryChangeExecutionResult applyPostRunDraftChange(const PostRunDraftCategoryChangeRequest& request,
                                                           const PostRunDependencies& dependencies)
{
    std::function<ListingEditorSnapshot()> rebuild;
    if (dependencies.rebuildSnapshot) rebuild = [&] { return dependencies.rebuildSnapshot(request); };
    return executedDraftCategoryChange(rebuild, ". Review specifics and save or publish.");
}

} // namespace quendral::DraftCategoryChangeCoordinator
