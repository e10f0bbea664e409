#pragma once
// What the store answers when asked to write a saved draft's edits. Each
// answer carries its own message, so a caller never reports a failure with an
// older message that happened to be left on the store.

#include <string>
#include <utility>

namespace quendral {

struct SavedDraftUpdateResult {
    enum class Kind {
        /// The draft now holds the given content.
        saved,
        /// The draft already held that content (once the store had normalised
        /// it), so nothing was written; the edits are as good as saved.
        unchanged,
        /// Nothing was stored: the draft is gone or the write failed.
        failed,
    };

    Kind kind = Kind::failed;
    /// Why this call failed, for the seller (`failed` only; may be empty).
    std::string failureMessage;

    static SavedDraftUpdateResult saved() { return {Kind::saved, {}}; }
    static SavedDraftUpdateResult unchanged() { return {Kind::unchanged, {}}; }
    static SavedDraftUpdateResult failed(std::string message) { return {Kind::failed, std::move(message)}; }

    /// The draft holds the edits after this call, written now or already there.
    bool isStored() const { return kind != Kind::failed; }

    friend bool operator==(const SavedDraftUpdateResult&, const SavedDraftUpdateResult&) = default;
};

} // namespace quendral
