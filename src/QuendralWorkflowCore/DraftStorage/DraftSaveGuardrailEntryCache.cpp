#include "QuendralWorkflowCore/DraftStorage/DraftSaveGuardrailEntryCache.h"

#include <utility>

namespace quendral {

DraftSaveGuardrails::Entry DraftSaveGuardrailEntryCache::entry(const SavedListingDraft& draft,
                                                               std::string_view firstPhotoSHA256)
{
    const ListingEditorSnapshot& snapshot = draft.editorSnapshot;
    {
        std::lock_guard lock(mutex_);
        const auto found = entries_.find(draft.id);
        if (found != entries_.end()) {
            const Cached& cached = found->second;
            if (cached.title == snapshot.title && cached.identifiedItem == draft.identifiedItem &&
                cached.identifierValue == snapshot.identifierValue && cached.condition == snapshot.condition &&
                cached.firstPhotoSHA256 == firstPhotoSHA256) {
                return cached.entry;
            }
        }
    }
    DraftSaveGuardrails::Entry made = DraftSaveGuardrails::makeEntry(draft.id, snapshot, draft.identifiedItem,
                                                                     firstPhotoSHA256);
    std::lock_guard lock(mutex_);
    entries_.insert_or_assign(draft.id, Cached{snapshot.title, draft.identifiedItem, snapshot.identifierValue,
                                               snapshot.condition, std::string(firstPhotoSHA256), made});
    return made;
}

void DraftSaveGuardrailEntryCache::retainOnly(const std::map<Uuid, std::size_t>& keptDraftIDs)
{
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [&](const auto& item) { return !keptDraftIDs.contains(item.first); });
}

std::size_t DraftSaveGuardrailEntryCache::size() const
{
    std::lock_guard lock(mutex_);
    return entries_.size();
}

} // namespace quendral
