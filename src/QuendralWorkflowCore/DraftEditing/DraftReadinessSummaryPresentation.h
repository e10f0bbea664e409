#pragma once
// The one-line verdict of a draft's edit action bar: can it be published, and
// if not, how many problems remain. The issue texts themselves are not shown.

#include <string>

namespace quendral {

struct SavedDraftListingReadiness;

struct DraftReadinessSummaryPresentation {
    bool isReady = false;
    std::string headline;
    std::string detail;

    static DraftReadinessSummaryPresentation of(const SavedDraftListingReadiness& readiness);

    friend bool operator==(const DraftReadinessSummaryPresentation&,
                           const DraftReadinessSummaryPresentation&) = default;
};

} // namespace quendral
