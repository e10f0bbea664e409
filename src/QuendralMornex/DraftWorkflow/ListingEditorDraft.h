#pragma once
// The editable listing of one post-run draft, kept by row id in the main view
// once the seller has edited it. For now it carries the edited snapshot
// whole; building it from a run result comes with the draft workflow wiring.

#include <utility>

#include "QuendralDomain/Drafts/ListingFieldNormalization.h"

namespace quendral {

struct ListingEditorDraft {
    ListingEditorDraft() = default;
    explicit ListingEditorDraft(ListingEditorSnapshot snapshot) : snapshot_(std::move(snapshot)) {}

    /// The draft as the editor sections show it.
    const ListingEditorSnapshot& snapshot() const { return snapshot_; }

    friend bool operator==(const ListingEditorDraft&, const ListingEditorDraft&) = default;

private:
    ListingEditorSnapshot snapshot_{};
};

} // namespace quendral
