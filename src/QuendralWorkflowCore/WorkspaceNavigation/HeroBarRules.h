#pragma once
// What the hero bar over every workspace shows: the workspace's title, its
// statistic chips, and the look of the activity button.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "QuendralWorkflowCore/WorkspaceNavigation/WorkspaceNavigationRules.h"

namespace quendral::HeroBarRules {

struct StatChipValue {
    std::string label;
    std::string value;

    friend bool operator==(const StatChipValue&, const StatChipValue&) = default;
};

/// The store's figures the chips of the four workspaces that run no workflow count.
struct HeroBarCounts {
    std::size_t savedDraftCount = 0;
    std::size_t publishedDraftCount = 0;
    std::size_t runUsageReportCount = 0;
    /// The item count of the AI usage report selected, while one is.
    std::optional<int> selectedRunUsageReportItemCount;
    /// The cached active listings of the environment the live listings workspace shows.
    std::size_t sellerActiveListingCount = 0;
};

std::string heroTitleText(MainScreenMode mode, RunPresetID selectedWorkflowPresetID);

/// The chips in the order they appear; exactly one row of the workspace's table applies.
std::vector<StatChipValue> heroChips(const WorkspaceNavigationState& state, const HeroBarCounts& counts);

/// The live listings workspace shows its sync controls before its chip.
bool showsSellerActiveListingsHeroControls(MainScreenMode mode);

struct ActivityButtonLook {
    /// "bell.badge.fill" while anything runs or needs attention, else "bell".
    std::string systemImage;
    /// The running and failed operations together; none when there are none.
    std::optional<std::string> countText;

    friend bool operator==(const ActivityButtonLook&, const ActivityButtonLook&) = default;
};

ActivityButtonLook activityButtonLook(std::size_t activeOperationCount, std::size_t attentionOperationCount);

} // namespace quendral::HeroBarRules
