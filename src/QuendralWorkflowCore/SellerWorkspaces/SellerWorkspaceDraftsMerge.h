#pragma once
// The saved drafts of a pending workspace and of the seller's own, when both
// hold some as the pending one is attached: one list, merged by draft id, in
// which no draft and no content is lost. Pure.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral::SellerWorkspaceDraftsMerge {

struct Result {
    /// Every draft of both sides, newest `createdAt` first (equal dates: the
    /// seller's before the pending ones).
    std::vector<SavedListingDraft> drafts;
    /// Drafts only the pending workspace held.
    std::size_t addedDrafts = 0;
    /// Drafts both held with different contents: the newer save is the
    /// draft now, and the other is kept among its versions.
    std::size_t draftsKeptWithOtherVersion = 0;

    friend bool operator==(const Result&, const Result&) = default;
};

/// Drafts of one id on both sides: the later save (`lastSavedAt`, else
/// `createdAt`; a tie goes to the seller's) wins; the versions of both are
/// kept, and the other side's content becomes a version unless the draft or
/// one of its versions holds it already. When more versions result than a
/// draft keeps, the oldest go, never the one just kept. A publish that eBay
/// never confirmed stays marked. `makeVersionID` names each version made.
Result mergedSavedDrafts(const std::vector<SavedListingDraft>& sellers, const std::vector<SavedListingDraft>& pending,
                         const std::function<Uuid()>& makeVersionID = Uuid::random);

/// The one sentence that tells the seller what the merge did.
std::string mergedNotice(const Result& result);

} // namespace quendral::SellerWorkspaceDraftsMerge
