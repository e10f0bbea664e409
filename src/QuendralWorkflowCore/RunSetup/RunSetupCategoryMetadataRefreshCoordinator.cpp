#include "QuendralWorkflowCore/RunSetup/RunSetupCategoryMetadataRefreshCoordinator.h"

#include <exception>
#include <utility>

#include "QuendralWorkflowCore/LLMRetry/ServiceFailureWording.h"

namespace quendral::RunSetupCategoryMetadataRefreshCoordinator {

namespace {

void runAsOneUnit(const Dependencies& dependencies, const std::function<void()>& job)
{
    if (dependencies.runOnMainThread) {
        dependencies.runOnMainThread(job);
    } else {
        job();
    }
}

} // namespace

RunSetupCategoryMetadataRefreshOutcome refresh(const RunSetupCategoryMetadataRefreshRequest& request,
                                               const Dependencies& dependencies)
{
    RunSetupCategoryMetadataRefreshStartResult start;
    runAsOneUnit(dependencies, [&] {
        start = dependencies.beginRefresh(request.preset, dependencies.currentSnapshot(), request.availableCategories);
        dependencies.applyStart(start);
    });
    if (!start.shouldFetchMetadata || !start.selectedCategory) {
        return RunSetupCategoryMetadataRefreshOutcome::notFetched;
    }
    const EbayCategoryOption category = *start.selectedCategory;

    RunSetupCategoryMetadataRefreshCompletionRequest completion;
    completion.requestedSelectionKey = start.requestKey;
    completion.selectedCategory = category;
    try {
        completion.refreshedMetadata = dependencies.fetchMetadata(category.categoryID, category.categoryPath,
                                                                  request.marketplaceID);
    } catch (const std::exception& error) {
        // The sheet's status line tells what happened; category data comes from eBay's live site.
        completion.fetchFailure = ServiceFailureWording::sellerSentence(
            ServiceFailureWording::ebay(EbayEnvironment::production), error);
    } catch (...) {
        completion.fetchFailure = "unknown error";
    }

    bool applied = false;
    runAsOneUnit(dependencies, [&] {
        completion.currentSelectionKey = dependencies.currentSelectionKey(request.preset);
        completion.snapshot = dependencies.currentSnapshot();
        if (const auto result = dependencies.completeRefresh(completion)) {
            dependencies.applyCompletion(*result);
            applied = true;
        }
    });
    if (!applied) return RunSetupCategoryMetadataRefreshOutcome::stale;
    return completion.fetchFailure ? RunSetupCategoryMetadataRefreshOutcome::failed
                                   : RunSetupCategoryMetadataRefreshOutcome::applied;
}

} // namespace quendral::RunSetupCategoryMetadataRefreshCoordinator
