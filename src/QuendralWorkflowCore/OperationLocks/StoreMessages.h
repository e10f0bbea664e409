#pragma once
// What the store tells the seller and the seller has not read yet. Every
// source of a message (a save of rows as drafts, a draft's edits, the eBay
// sign-in, a sync, a photo import, ...) keeps its own and clears only its
// own, so that no outcome wipes another before the seller has seen it: the
// messages wait, oldest first, until the seller reads each one. A source
// that can run twice at once (two saves of rows copying side by side) tells
// each run in a place of its own.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "QuendralFoundation/Uuid.h"

namespace quendral {

/// Who tells the seller something through the store.
enum class MessageSource {
    /// What the store could not read or prepare of the data folder and the
    /// seller's files, at start-up and at every reload of a workspace.
    sellerFiles,
    workspaceReset,
    /// The run workspaces put aside per preset.
    runWorkspace,
    /// Run contexts, setup templates and last-used setups.
    runSetups,
    run,
    runUsageReports,
    /// The rows and their photos, as the seller moves them.
    photoRows,
    photoImport,
    /// The draft queue's edits of a run's drafts.
    draftQueue,
    /// A save of rows as drafts, one place a save.
    draftSave,
    /// A saved draft's edits and restores, one place a draft.
    draftEdits,
    draftDeletion,
    publishedDrafts,
    /// What the saved drafts' files set aside or could not keep.
    draftFiles,
    /// The editors' refusals (a custom item specific, a photo).
    draftEditor,
    categoryChange,
    categoryPicker,
    specificsFill,
    publishing,
    activeListingUpdate,
    activeListingEditor,
    activeListingDetail,
    accountSync,
    listingsSync,
    listingsCache,
    /// Signing in to eBay: the code exchange and what it saves.
    ebaySignIn,
    ebayDraftDefaults,
    favoriteCategories,
    resultsExport,
    /// A log or file opened for the seller.
    logs,
    workspaceSwitch,
};

/// Where a source's failures are kept besides the alert: in an Activity
/// Center entry of their own, or nowhere more: a refusal of a click, told
/// where the click was made, or an operation whose own entry ends as the failure.
enum class MessageKeeping { alertOnly, activityEntry };
MessageKeeping keeping(MessageSource source);
/// The title of the Activity Center entry a source's failure is kept under.
std::string_view activityTitle(MessageSource source);

/// A source's one place (no instance), or one of its places.
struct MessageSlot {
    MessageSource source = MessageSource::sellerFiles;
    Uuid instance{};

    MessageSlot(MessageSource source, Uuid instance = {}) : source(source), instance(instance) {}

    friend bool operator==(const MessageSlot&, const MessageSlot&) = default;
    friend auto operator<=>(const MessageSlot&, const MessageSlot&) = default;
};

/// What a message says besides its text.
struct MessageTelling {
    /// The alert's title; none: the window's own for an error.
    std::optional<std::string> title;
    /// Some of the work was done: its Activity Center entry reads so, not "Failed".
    bool partly = false;
    /// The operation whose own entry ended as this failure: no other entry is made.
    std::optional<Uuid> operationID;
    /// A refusal of the click, told where it was made: no entry is made.
    bool refusal = false;

    friend bool operator==(const MessageTelling&, const MessageTelling&) = default;
};

struct StoreMessage {
    Uuid id;
    MessageSlot slot;
    std::string text;
    MessageTelling telling;
};

class StoreMessages {
public:
    /// Tells `text` in `slot`: it takes the place of what the slot told before
    /// (the source's own older outcome) and goes last, unless the slot tells
    /// exactly that still. Answers whether anything changed.
    bool tell(const MessageSlot& slot, std::string text, MessageTelling telling = {});
    /// Takes the slot's message away; the other slots keep theirs.
    bool clear(const MessageSlot& slot);
    /// Moves on with every tell and clear of the slot. A change whose write
    /// lands later clears, then, only what stood in its slot when it was made
    /// (`clearToldBefore`), never a later step's refusal.
    std::uint64_t mark(const MessageSlot& slot) const;
    bool clearToldBefore(const MessageSlot& slot, std::uint64_t mark);
    /// The seller read it.
    bool read(const Uuid& messageID);
    bool clearAll();

    /// Oldest first.
    const std::vector<StoreMessage>& unread() const { return unread_; }
    const StoreMessage* inSlot(const MessageSlot& slot) const;
    /// The newest of the source's places.
    const StoreMessage* newest(MessageSource source) const;

private:
    std::vector<StoreMessage> unread_;
    std::map<MessageSlot, std::uint64_t> marks_;
};

} // namespace quendral
