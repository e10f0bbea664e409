#pragma once
// The draft editor's service rows: a draft's working legacy shipping details
// and working snapshot, reached through the working copies' own calls (handed
// in as closures, so this folder does not depend on the main view's). An edit
// is made by DraftFields' LegacyShippingFieldEdits over the editable details;
// a domestic change is also mirrored into the snapshot's flat fields and
// stored with it, an international one is stored alone with the autosave
// queued. Removing the last domestic service stores one blank service.

#include <functional>
#include <optional>

#include "QuendralFoundation/Uuid.h"

#include "QuendralMornex/LegacyShipping/LegacyShippingServiceRowsSource.h"

namespace quendral {

class DraftWorkingCopies;

class SavedDraftLegacyShippingServiceRows final : public LegacyShippingServiceRowsSource {
public:
    /// The working copies of one draft.
    struct WorkingCopy {
        std::function<ListingEditorSnapshot()> snapshot;
        /// The draft's legacy details as currently edited; none outside legacy Trading.
        std::function<std::optional<Details>()> legacyShippingDetails;
        /// Stores normalised details as the draft's legacy edit copy.
        std::function<void(const std::optional<Details>& normalizedDetails, bool shouldQueueAutosave)>
            storeLegacyShippingDetailsOnly;
        std::function<void(const ListingEditorSnapshot& snapshot)> storeSnapshot;
    };

    /// One draft's working copy in the main view's working copies (`copies` outlives the closures).
    static WorkingCopy workingCopyOf(DraftWorkingCopies& copies, const Uuid& draftID, ListingEditorSnapshot fallback);

    /// `rowSnapshot` is the snapshot the section draws (its available quantity).
    SavedDraftLegacyShippingServiceRows(WorkingCopy workingCopy, ListingEditorSnapshot rowSnapshot);

    Details editableDetails() const override;
    ListingEditorSnapshot rowSnapshot() const override { return rowSnapshot_; }
    void setRowSnapshot(ListingEditorSnapshot snapshot) { rowSnapshot_ = std::move(snapshot); }

    void addService(Scope scope) override;
    void removeService(Scope scope, int index) override;
    void moveService(Scope scope, int index, int direction) override;
    void setServiceSelection(Scope scope, int index, std::string_view text,
                             const std::vector<EbayShippingServiceSummary>& serviceOptions) override;
    void setServiceFreeShipping(Scope scope, int index, bool freeShipping) override;
    void setServiceAmount(Scope scope, int index, AmountField field, std::string_view text) override;
    void setServiceLocationsText(Scope scope, int index, std::string_view text) override;

private:
    void store(Scope scope, const Details& edited);

    WorkingCopy workingCopy_;
    ListingEditorSnapshot rowSnapshot_;
};

} // namespace quendral
