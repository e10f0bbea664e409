#pragma once
// The save guardrails' view of each saved draft (display title, normalised
// title, fingerprint), kept between analyses and made again only when a text
// it is made of or the first photo's digest changes, so an analysis over
// thousands of drafts costs a lookup per draft. Safe to use from several
// threads.

#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral {

class DraftSaveGuardrailEntryCache {
public:
    /// The draft's entry, as DraftSaveGuardrails::makeEntry makes it from its
    /// snapshot, its identified item and its first photo's digest.
    DraftSaveGuardrails::Entry entry(const SavedListingDraft& draft, std::string_view firstPhotoSHA256);

    /// Forgets the drafts not among `keptDraftIDs` (those no longer saved).
    void retainOnly(const std::map<Uuid, std::size_t>& keptDraftIDs);
    std::size_t size() const;

private:
    struct Cached {
        std::string title;
        std::string identifiedItem;
        std::string identifierValue;
        std::string condition;
        std::string firstPhotoSHA256;
        DraftSaveGuardrails::Entry entry;
    };

    mutable std::mutex mutex_;
    std::map<Uuid, Cached> entries_;
};

} // namespace quendral
