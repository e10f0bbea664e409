#pragma once
// Keeps the main view's per-draft buffers to the drafts that still exist.
// Saved drafts are kept by draft id, the draft queue's rows by row id; a few
// buffers (legacy shipping edits, the editor's AI provider, the category
// picker, the open dropdown) serve both. When rows or saved drafts go (saved,
// deleted, published, a reset), what was kept for them goes too: otherwise it
// would leak, show up for another draft, or keep an autosave running for a
// draft that no longer exists. A deleted draft's photos that were imported and
// never saved are deleted with it. Neither pass adds anything, so running one
// twice changes nothing the second time.

#include <set>

#include "QuendralFoundation/Uuid.h"
#include "QuendralMornex/DraftWorkflows/DraftWorkingCopyAccess.h"

namespace quendral {

class AppStore;
class MainViewState;

class DraftEditBufferSync {
public:
    /// Both outlive the sync.
    DraftEditBufferSync(MainViewState& view, AppStore& store, DraftWorkingCopyAccess workingCopies);

    /// After the store's rows change: the row-keyed buffers keep the rows that
    /// exist; a provider choice also stays for a saved draft of that id.
    void syncListingDrafts();
    /// After the store's saved drafts change, with their ids: the draft-keyed
    /// buffers keep those drafts, the shared ones those drafts and the rows.
    /// A gone draft's autosave is cancelled (its phase cleared) and its
    /// staged photo files are deleted unless a saved photo names them.
    void syncSavedDraftEditBuffers(const std::set<Uuid>& validDraftIDs);

private:
    std::set<Uuid> currentRowIDs() const;

    MainViewState& view_;
    AppStore& store_;
    DraftWorkingCopyAccess workingCopies_;
};

} // namespace quendral
