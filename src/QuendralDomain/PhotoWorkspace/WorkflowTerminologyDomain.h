#pragma once
// The user-facing names of the run workflows and of the draft and listing
// workspaces.

#include <string>
#include <string_view>

namespace quendral::WorkflowTerminology {

inline constexpr std::string_view itemIdentification = "Draft Builder";
inline constexpr std::string_view identificationProfile = "Draft Builder Setup";
inline constexpr std::string_view fastItemIdentification = "Fast ID";
inline constexpr std::string_view fastIdentificationProfile = "Fast ID Setup";
inline constexpr std::string_view savedDrafts = "Saved Drafts";
inline constexpr std::string_view publishedListings = "Published History";
inline constexpr std::string_view liveEbayListings = "Live eBay Listings";

/// Today's name for a run type that an older record may carry: the older
/// preset names (spaced or hyphenated, any case) become "Draft Builder" or
/// "Fast ID"; any other name comes back trimmed.
std::string modernRunTypeName(std::string_view name);

} // namespace quendral::WorkflowTerminology
