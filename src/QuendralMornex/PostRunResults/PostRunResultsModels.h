#pragma once
// The values the post-run results workspace keeps in the main view: the
// prepared card of each draft in the queue and the Fast ID table's sort key.
// The workspace itself (its lists and detail pane) builds on these.

#include <optional>
#include <string>

#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/PhotoWorkspace/WorkspaceImageDomain.h"
#include "QuendralDomain/RunSessions/RunResultDomain.h"
#include "QuendralFoundation/Uuid.h"
// The Fast ID table's sort key, FastIDSortField, is a rule of the workflow layer.
#include "QuendralWorkflowCore/FastIdentification/FastIDResultEntries.h"

namespace quendral {

/// One card of the draft queue, prepared off the drawing path.
struct PostRunListingEntry {
    Uuid rowID{};
    RowRunResult result{};
    std::string titleText{};
    std::string priceText{};
    std::optional<SavedDraftListingReadiness> readiness{};
    std::optional<ListingEditorSnapshot> snapshot{};
    std::optional<ImportedImage> previewImage{};

    friend bool operator==(const PostRunListingEntry&, const PostRunListingEntry&) = default;
};

} // namespace quendral
