#pragma once
// Small rules the store's run paths share: the category a run is fixed to,
// and how a run's warnings add up into one text. The log time stamp of lines
// and result files is RunSessionBootstrapCoordinator::formatLogDate.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/CategoryPolicy/EbayCategoryOptionDomain.h"
#include "QuendralDomain/RunSessions/RunSessionDomain.h"

namespace quendral::RunWiringUtilities {

/// The run's fixed category: the first available category whose id equals the
/// configuration's trimmed preferred id (ignoring case), else the first whose
/// path equals its trimmed preferred path; when neither matches, an option of the
/// trimmed id and path as configured; none when both are blank.
std::optional<EbayCategoryOption> resolvedFixedRunCategoryOption(const RunSessionConfiguration& configuration,
                                                                 const std::vector<EbayCategoryOption>& available);

/// Adds the trimmed warning on a line of its own, unless it is blank or the
/// existing text already holds it; a blank addition leaves `existing` as it is.
std::optional<std::string> mergedWarning(const std::optional<std::string>& existing, std::string_view additional);

} // namespace quendral::RunWiringUtilities
