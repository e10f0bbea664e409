#include "QuendralWorkflowCore/DraftEditing/DraftReadinessSummaryPresentation.h"

#include "QuendralDomain/Drafts/DraftRecordDomain.h"

namespace quendral {

DraftReadinessSummaryPresentation DraftReadinessSummaryPresentation::of(const SavedDraftListingReadiness& readiness)
{
    if (readiness.isReady()) return {true, "Ready to list", "All required checks are passing."};
    const std::size_t count = readiness.issues.size();
    // "1 issue need attention." is the wording for one issue as for several.
    return {false, "Needs attention", std::to_string(count) + " issue" + (count == 1 ? "" : "s") + " need attention."};
}

} // namespace quendral
