#pragma once
// The workspaces of the main window.

#include <array>
#include <optional>

#include "QuendralDomain/RunSessions/RunSessionDomain.h"

namespace quendral {

/// Kept in memory only; titles and symbols belong to the sidebar.
enum class MainScreenMode { draftBuilder, fastID, runUsage, drafts, publishedHistory, sellerActiveListings };

inline constexpr std::array<MainScreenMode, 6> allMainScreenModes = {
    MainScreenMode::draftBuilder, MainScreenMode::fastID,           MainScreenMode::runUsage,
    MainScreenMode::drafts,       MainScreenMode::publishedHistory, MainScreenMode::sellerActiveListings,
};

/// The preset the workspace runs; nothing for the four that run none.
constexpr std::optional<RunPresetID> workflowPresetID(MainScreenMode mode)
{
    switch (mode) {
    case MainScreenMode::draftBuilder: return RunPresetID::generalItemIdentification;
    case MainScreenMode::fastID: return RunPresetID::fastItemIdentification;
    default: return std::nullopt;
    }
}

/// True for the two run workspaces.
constexpr bool isWorkflow(MainScreenMode mode) { return workflowPresetID(mode).has_value(); }

} // namespace quendral
