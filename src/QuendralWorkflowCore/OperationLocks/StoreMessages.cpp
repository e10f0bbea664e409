#include "QuendralWorkflowCore/OperationLocks/StoreMessages.h"

#include <algorithm>

namespace quendral {

MessageKeeping keeping(MessageSource source)
{
    switch (source) {
    // Refusals of a click, told where it was made.
    case MessageSource::photoRows:
    case MessageSource::draftQueue:
    case MessageSource::draftEditor:
    case MessageSource::categoryPicker:
    case MessageSource::specificsFill:
    case MessageSource::activeListingDetail:
    case MessageSource::logs:
    // Operations whose own entry ends as the failure.
    case MessageSource::run:
    case MessageSource::categoryChange:
    case MessageSource::publishing:
    case MessageSource::activeListingEditor:
    case MessageSource::accountSync:
    case MessageSource::listingsSync: return MessageKeeping::alertOnly;
    case MessageSource::sellerFiles:
    case MessageSource::workspaceReset:
    case MessageSource::runWorkspace:
    case MessageSource::runSetups:
    case MessageSource::runUsageReports:
    case MessageSource::photoImport:
    case MessageSource::draftSave:
    case MessageSource::draftEdits:
    case MessageSource::draftDeletion:
    case MessageSource::publishedDrafts:
    case MessageSource::draftFiles:
    case MessageSource::activeListingUpdate:
    case MessageSource::listingsCache:
    case MessageSource::ebaySignIn:
    case MessageSource::ebayDraftDefaults:
    case MessageSource::favoriteCategories:
    case MessageSource::resultsExport:
    case MessageSource::workspaceSwitch: return MessageKeeping::activityEntry;
    }
    return MessageKeeping::activityEntry;
}

std::string_view activityTitle(MessageSource source)
{
    switch (source) {
    case MessageSource::sellerFiles: return "Reading the Seller's Files";
    case MessageSource::workspaceReset: return "Workspace Reset";
    case MessageSource::runWorkspace: return "Run Workspace";
    case MessageSource::runSetups: return "Run Setups";
    case MessageSource::run: return "Run";
    case MessageSource::runUsageReports: return "AI Usage Reports";
    case MessageSource::photoRows: return "Groups";
    case MessageSource::photoImport: return "Photo Import";
    case MessageSource::draftQueue: return "Draft Queue";
    case MessageSource::draftSave: return "Draft Save";
    case MessageSource::draftEdits: return "Draft Edit";
    case MessageSource::draftDeletion: return "Draft Deletion";
    case MessageSource::publishedDrafts: return "Published Listings";
    case MessageSource::draftFiles: return "Saved Drafts File";
    case MessageSource::draftEditor: return "Draft Editor";
    case MessageSource::categoryChange: return "Category Change";
    case MessageSource::categoryPicker: return "Category Picker";
    case MessageSource::specificsFill: return "Fill Blank Specifics";
    case MessageSource::publishing: return "Publish";
    case MessageSource::activeListingUpdate: return "eBay Listing Update";
    case MessageSource::activeListingEditor: return "eBay Listing Editor";
    case MessageSource::activeListingDetail: return "eBay Listing Detail";
    case MessageSource::accountSync: return "eBay Account Refresh";
    case MessageSource::listingsSync: return "eBay Listings Sync";
    case MessageSource::listingsCache: return "eBay Listings Cache";
    case MessageSource::ebaySignIn: return "eBay Sign-In";
    case MessageSource::ebayDraftDefaults: return "eBay Draft Defaults";
    case MessageSource::favoriteCategories: return "Favorite Categories";
    case MessageSource::resultsExport: return "Results Export";
    case MessageSource::logs: return "Logs";
    case MessageSource::workspaceSwitch: return "Seller Workspace Switch";
    }
    return "Notice";
}

bool StoreMessages::tell(const MessageSlot& slot, std::string text, MessageTelling telling)
{
    ++marks_[slot];
    const auto standing = std::find_if(unread_.begin(), unread_.end(),
                                       [&](const StoreMessage& message) { return message.slot == slot; });
    if (standing != unread_.end()) {
        // Told again as it stands: the seller has one thing to read, not two.
        if (standing->text == text && standing->telling == telling) return false;
        unread_.erase(standing);
    }
    unread_.push_back({.id = Uuid::random(), .slot = slot, .text = std::move(text), .telling = std::move(telling)});
    return true;
}

bool StoreMessages::clear(const MessageSlot& slot)
{
    ++marks_[slot];
    return std::erase_if(unread_, [&](const StoreMessage& message) { return message.slot == slot; }) > 0;
}

std::uint64_t StoreMessages::mark(const MessageSlot& slot) const
{
    const auto found = marks_.find(slot);
    return found == marks_.end() ? 0 : found->second;
}

bool StoreMessages::clearToldBefore(const MessageSlot& slot, std::uint64_t mark)
{
    if (this->mark(slot) != mark) return false;
    return clear(slot);
}

bool StoreMessages::read(const Uuid& messageID)
{
    return std::erase_if(unread_, [&](const StoreMessage& message) { return message.id == messageID; }) > 0;
}

bool StoreMessages::clearAll()
{
    for (const StoreMessage& message : unread_) ++marks_[message.slot];
    return std::exchange(unread_, {}).size() > 0;
}

const StoreMessage* StoreMessages::inSlot(const MessageSlot& slot) const
{
    const auto found = std::find_if(unread_.begin(), unread_.end(),
                                    [&](const StoreMessage& message) { return message.slot == slot; });
    return found == unread_.end() ? nullptr : &*found;
}

const StoreMessage* StoreMessages::newest(MessageSource source) const
{
    const auto found = std::find_if(unread_.rbegin(), unread_.rend(),
                                    [&](const StoreMessage& message) { return message.slot.source == source; });
    return found == unread_.rend() ? nullptr : &*found;
}

} // namespace quendral
