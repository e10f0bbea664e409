#pragma once
// Turns the run's description detail level into one instruction paragraph and
// appends it to the run's additional instructions.

#include <string>
#include <string_view>

#include "QuendralDomain/RunSessions/RunSessionDomain.h"

namespace quendral::ListingDescriptionDetailPromptCoordinator {

/// The description requirement for the level, one paragraph.
std::string instruction(ListingDescriptionDetailLevel level);

/// The trimmed instructions and the level's requirement, one empty line
/// between them; the requirement alone when there are no instructions.
std::string mergedAdditionalInstructions(std::string_view additionalInstructions, ListingDescriptionDetailLevel level);

} // namespace quendral::ListingDescriptionDetailPromptCoordinator
