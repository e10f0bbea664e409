#include "QuendralWorkflowCore/WorkspaceNavigation/WorkspaceNavigationRules.h"

#include "QuendralDomain/PhotoWorkspace/WorkflowTerminologyDomain.h"
#include "QuendralDomain/PhotoWorkspace/WorkspaceImageDomain.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupSheetRules.h"

namespace quendral::WorkspaceNavigationRules {

RunPresetID selectedWorkflowPresetID(MainScreenMode mode, RunPresetID activeConfigurationPresetID)
{
    return workflowPresetID(mode).value_or(activeConfigurationPresetID);
}

RunPresetID selectedWorkflowPresetID(const WorkspaceNavigationState& state)
{
    return selectedWorkflowPresetID(state.mainScreenMode, state.activeConfigurationPresetID);
}

bool shouldShowPostRunListingWorkspace(const WorkspaceNavigationState& state)
{
    const auto preset = workflowPresetID(state.mainScreenMode);
    return preset && state.isPostRunCollapseMode && state.postRunWorkflowPresetID == preset;
}

bool shouldShowWorkflowSetupLanding(const WorkspaceNavigationState& state)
{
    return !state.hasCompletedWorkflowSetup && !state.isFixedCountRowBuildActive && !state.isRunningRows &&
           !shouldShowPostRunListingWorkspace(state) && state.availableImageCount == 0 && state.rowCount == 0;
}

std::size_t completedRunRowCount(const std::vector<ImageRow>& rows,
                                 const std::map<Uuid, RowQueueStatus>& rowQueueStatusByRowID)
{
    std::size_t count = 0;
    for (const ImageRow& row : rows) {
        const auto status = rowQueueStatusByRowID.find(row.id);
        if (status == rowQueueStatusByRowID.end()) continue;
        if (status->second == RowQueueStatus::completed || status->second == RowQueueStatus::failed) ++count;
    }
    return count;
}

std::optional<std::string> workflowNavigationBadgeText(const WorkspaceNavigationState& state)
{
    const bool showsPostRun = shouldShowPostRunListingWorkspace(state);
    if (state.isRunningRows && !showsPostRun && state.rowCount > 0) {
        return std::to_string(state.completedRunRowCount) + "/" + std::to_string(state.rowCount);
    }
    if (showsPostRun && state.rowsWithRunResultsCount > 0) return std::to_string(state.rowsWithRunResultsCount);
    if (shouldShowWorkflowSetupLanding(state)) return std::nullopt;
    if (state.isFixedCountBuiltReviewActive && state.fixedCountBuiltRowCount > 0) {
        return std::to_string(state.fixedCountBuiltRowCount);
    }
    if (state.rowCount > 0) return std::to_string(state.rowCount);
    if (state.availableImageCount > 0) return std::to_string(state.availableImageCount);
    return std::nullopt;
}

std::string sellerActiveListingsNavigationBadgeText(std::optional<std::size_t> cachedActiveListingCount)
{
    return std::to_string(cachedActiveListingCount.value_or(0));
}

std::string suggestedRunSetupTemplateName(const RunSessionConfiguration& configuration,
                                          const RunPresetDefinition& preset)
{
    const std::string path = RunSetupSheetRules::selectedCategoryLabel(configuration.preferredCategoryPath);
    if (!path.empty()) {
        std::vector<std::string> pieces;
        for (const std::string& piece : text::split(path, ">")) {
            if (!piece.empty()) pieces.push_back(text::trimmed(piece));
        }
        if (!pieces.empty() && !pieces.back().empty()) return pieces.back() + " Setup";
    }
    const std::string categoryID = text::trimmed(configuration.preferredCategoryID);
    if (!categoryID.empty()) return "Category " + categoryID + " Setup";
    return preset.workflowName + " Setup";
}

WorkflowNavigation resolveWorkflowNavigation(const WorkflowNavigationRequest& request)
{
    WorkflowNavigation navigation;
    navigation.target = WorkflowNavigationResolver::resolve({
        .presetID = request.presetID,
        .activeConfiguration = request.activeConfiguration,
        .currentWorkflowTemplateID = request.currentWorkflowTemplateID,
        .hasCompletedWorkflowSetup = request.hasCompletedWorkflowSetup,
        .lastUsedRunSetupSnapshot = request.lastUsedRunSetupSnapshot,
    });
    if (!request.isRunningRows && request.activeConfiguration.presetID != request.presetID) {
        navigation.configurationToApply = navigation.target.configuration;
    }
    return navigation;
}

std::vector<SidebarNavigationItem> sidebarNavigationItems(const WorkspaceNavigationState& state,
                                                          const SidebarCounts& counts)
{
    const auto workflowItem = [&state](std::string title, std::string systemImage, MainScreenMode mode) {
        const bool isOnScreen = state.mainScreenMode == mode;
        return SidebarNavigationItem{
            .title = std::move(title),
            .systemImage = std::move(systemImage),
            .mode = mode,
            .badgeText = isOnScreen ? workflowNavigationBadgeText(state) : std::nullopt,
            .isSelected = isOnScreen,
            .isEnabled = !state.isRunningRows || isOnScreen,
        };
    };
    const auto countItem = [&state](std::string_view title, std::string systemImage, MainScreenMode mode,
                                    std::optional<std::string> badgeText) {
        return SidebarNavigationItem{
            .title = std::string(title),
            .systemImage = std::move(systemImage),
            .mode = mode,
            .badgeText = std::move(badgeText),
            .isSelected = state.mainScreenMode == mode,
            .clearsSelectedRunUsageReport = mode == MainScreenMode::runUsage,
        };
    };
    return {
        workflowItem("Draft Builder", "square.stack.3d.up.fill", MainScreenMode::draftBuilder),
        workflowItem("Fast ID", "bolt.circle.fill", MainScreenMode::fastID),
        countItem(WorkflowTerminology::savedDrafts, "doc.on.doc.fill", MainScreenMode::drafts,
                  std::to_string(counts.savedDraftCount)),
        countItem(WorkflowTerminology::publishedListings, "clock.arrow.trianglehead.counterclockwise.rotate.90",
                  MainScreenMode::publishedHistory, std::to_string(counts.publishedDraftCount)),
        countItem("AI Usage", "chart.bar.doc.horizontal", MainScreenMode::runUsage,
                  counts.runUsageReportCount ? std::optional(std::to_string(*counts.runUsageReportCount))
                                             : std::nullopt),
        countItem(WorkflowTerminology::liveEbayListings, "shippingbox.circle.fill",
                  MainScreenMode::sellerActiveListings, counts.sellerActiveListingsBadgeText),
    };
}

const std::vector<SidebarToolItem>& sidebarToolItems()
{
    static const std::vector<SidebarToolItem> items{
        {"Profile", "person.crop.circle", SidebarTool::profile},
        {"eBay Account", "person.text.rectangle", SidebarTool::ebayAccount},
        {"Run Logs", "doc.text.magnifyingglass", SidebarTool::runLogs},
        {"Run Results", "tablecells.badge.ellipsis", SidebarTool::runResults},
    };
    return items;
}

RunWorkspaceFace runWorkspaceFace(const WorkspaceNavigationState& state)
{
    if (shouldShowWorkflowSetupLanding(state)) return RunWorkspaceFace::setupLanding;
    if (state.isFixedCountRowBuildActive) return RunWorkspaceFace::fixedCountBuild;
    return RunWorkspaceFace::working;
}

WorkflowSetupLaunchButton workflowSetupLaunchButton(RunPresetID preset)
{
    return {
        .title = preset == RunPresetID::fastItemIdentification ? "New Fast ID" : "New Draft Builder",
        .systemImage = runPresetDefinition(preset).systemImage,
    };
}

} // namespace quendral::WorkspaceNavigationRules
