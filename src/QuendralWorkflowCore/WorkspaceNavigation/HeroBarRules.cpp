#include "QuendralWorkflowCore/WorkspaceNavigation/HeroBarRules.h"

#include "QuendralDomain/PhotoWorkspace/WorkflowTerminologyDomain.h"

namespace quendral::HeroBarRules {

std::string heroTitleText(MainScreenMode mode, RunPresetID selectedWorkflowPresetID)
{
    switch (mode) {
    case MainScreenMode::draftBuilder:
    case MainScreenMode::fastID: return runPresetDefinition(selectedWorkflowPresetID).workflowName;
    case MainScreenMode::runUsage: return "AI Usage";
    case MainScreenMode::drafts: return std::string(WorkflowTerminology::savedDrafts);
    case MainScreenMode::publishedHistory: return std::string(WorkflowTerminology::publishedListings);
    case MainScreenMode::sellerActiveListings: return std::string(WorkflowTerminology::liveEbayListings);
    }
    return {};
}

std::vector<StatChipValue> heroChips(const WorkspaceNavigationState& state, const HeroBarCounts& counts)
{
    const auto count = [](std::size_t value) { return std::to_string(value); };
    switch (state.mainScreenMode) {
    case MainScreenMode::sellerActiveListings: return {{"Active", count(counts.sellerActiveListingCount)}};
    case MainScreenMode::runUsage: {
        std::vector<StatChipValue> chips{{"Entries", count(counts.runUsageReportCount)}};
        if (counts.selectedRunUsageReportItemCount) {
            chips.push_back({"Items", std::to_string(*counts.selectedRunUsageReportItemCount)});
        }
        return chips;
    }
    case MainScreenMode::drafts: return {{"Drafts", count(counts.savedDraftCount)}};
    case MainScreenMode::publishedHistory: return {{"Published", count(counts.publishedDraftCount)}};
    case MainScreenMode::draftBuilder:
    case MainScreenMode::fastID: break;
    }
    if (WorkspaceNavigationRules::shouldShowWorkflowSetupLanding(state)) return {{"Next", "Setup"}};
    if (state.isRunningRows && !WorkspaceNavigationRules::shouldShowPostRunListingWorkspace(state)) {
        return {{"Groups", count(state.rowCount)}, {"Done", count(state.completedRunRowCount)}};
    }
    if (state.isFixedCountIntakeActive) {
        return {{"Library", count(state.availableImageCount)}, {"Selected", count(state.selectedImageCount)}};
    }
    if (state.isFixedCountBuiltReviewActive) {
        return {{"Groups", count(state.fixedCountBuiltRowCount)}, {"Photos", count(state.fixedCountBuiltPhotoCount)}};
    }
    return {{"Library", count(state.availableImageCount)},
            {"Groups", count(state.rowCount)},
            {"Selected", count(state.selectedImageCount)}};
}

bool showsSellerActiveListingsHeroControls(MainScreenMode mode) { return mode == MainScreenMode::sellerActiveListings; }

ActivityButtonLook activityButtonLook(std::size_t activeOperationCount, std::size_t attentionOperationCount)
{
    const std::size_t total = activeOperationCount + attentionOperationCount;
    if (total == 0) return {.systemImage = "bell", .countText = std::nullopt};
    return {.systemImage = "bell.badge.fill", .countText = std::to_string(total)};
}

} // namespace quendral::HeroBarRules
