/*
 * Turns each row edit into a read, change and store cycle over one draft's working copy. An edit
 * method takes the current editable details, lets a LegacyShippingFieldEdits function return the
 * changed ones, and passes them to store, which normalises them and picks the write path by scope.
 * No details are cached here, so every edit starts from what the closures return at that moment.
 */
#include "QuendralMornex/LegacyShipping/SavedDraftLegacyShippingServiceRows.h"

#include <memory>

#include "QuendralMornex/DraftWorkingCopies/DraftWorkingCopies.h"
#include "QuendralWorkflowCore/DraftFields/LegacyShippingWorkingDetails.h"

namespace quendral {

namespace Edits = LegacyShippingFieldEdits;

// The row snapshot is held apart from the working copy: edits through store do not touch it, and
// it changes only through setRowSnapshot.
SavedDraftLegacyShippingServiceRows::SavedDraftLegacyShippingServiceRows(WorkingCopy workingCopy,
                                                                         ListingEditorSnapshot rowSnapshot)
    : workingCopy_(std::move(workingCopy)), rowSnapshot_(std::move(rowSnapshot))
{
}

SavedDraftLegacyShippingServiceRows::WorkingCopy SavedDraftLegacyShippingServiceRows::workingCopyOf(
    DraftWorkingCopies& copies, const Uuid& draftID, ListingEditorSnapshot fallback)
{
    // The fallback is moved into one shared immutable snapshot, so copying the closures copies a
    // pointer and not the whole snapshot. The draft id is captured by value, while copies is
    // captured by reference.
    auto shared = std::make_shared<const ListingEditorSnapshot>(std::move(fallback));
    return {
        .snapshot = [&copies, draftID, shared] { return copies.savedDraftSnapshot(draftID, *shared); },
        .legacyShippingDetails = [&copies, draftID,
                                  shared] { return copies.savedDraftLegacyShippingDetails(draftID, *shared); },
        .storeLegacyShippingDetailsOnly =
            [&copies, draftID](const std::optional<Details>& normalizedDetails, bool shouldQueueAutosave) {
                copies.setSavedDraftWorkingLegacyShippingDetailsOnly(draftID, normalizedDetails, shouldQueueAutosave);
            },
        .storeSnapshot =
            [&copies, draftID, shared](const ListingEditorSnapshot& snapshot) {
                copies.setSavedDraftWorkingSnapshot(draftID, snapshot, *shared);
            },
    };
}

TradingShippingDetailsSnapshot SavedDraftLegacyShippingServiceRows::editableDetails() const
{
    return LegacyShippingWorkingDetails::editableLegacyShippingDetails(workingCopy_.snapshot(),
                                                                       workingCopy_.legacyShippingDetails());
}

void SavedDraftLegacyShippingServiceRows::store(Scope scope, const Details& edited)
{
    // Normalising may yield no details; that empty value is passed on as it is, to the mirror as
    // well as to the store.
    const std::optional<Details> normalized = edited.normalizedLegacyShippingDetails();
    if (!Edits::storesWithSnapshot(scope)) {
        workingCopy_.storeLegacyShippingDetailsOnly(normalized, true);
        return;
    }
    // The mirror works on a local copy of the snapshot, which has no effect until storeSnapshot
    // writes it back. The details go first, without queuing an autosave, so that call does not
    // queue one while the snapshot still has the old flat fields.
    ListingEditorSnapshot snapshot = workingCopy_.snapshot();
    LegacyShippingWorkingDetails::mirrorPrimaryDomesticLegacyShippingFields(normalized, snapshot);
    workingCopy_.storeLegacyShippingDetailsOnly(normalized, false);
    workingCopy_.storeSnapshot(snapshot);
}

void SavedDraftLegacyShippingServiceRows::addService(Scope scope)
{
    store(scope, Edits::withAddedService(editableDetails(), scope));
}

void SavedDraftLegacyShippingServiceRows::removeService(Scope scope, int index)
{
    store(scope, Edits::withRemovedService(editableDetails(), scope, index));
}

void SavedDraftLegacyShippingServiceRows::moveService(Scope scope, int index, int direction)
{
    store(scope, Edits::withMovedService(editableDetails(), scope, index, direction));
}

// The text is resolved against the options the caller passes in, so these must be the ones the row
// offers for this scope.
void SavedDraftLegacyShippingServiceRows::setServiceSelection(
    Scope scope, int index, std::string_view text, const std::vector<EbayShippingServiceSummary>& serviceOptions)
{
    store(scope, Edits::withServiceSelection(editableDetails(), scope, index, text, serviceOptions));
}

void SavedDraftLegacyShippingServiceRows::setServiceFreeShipping(Scope scope, int index, bool freeShipping)
{
    store(scope, Edits::withServiceFreeShipping(editableDetails(), scope, index, freeShipping));
}

void SavedDraftLegacyShippingServiceRows::setServiceAmount(Scope scope, int index, AmountField field,
                                                           std::string_view text)
{
    // Any field other than cost is written as the additional cost.
    const auto textField = field == AmountField::cost ? Edits::ServiceTextField::cost
                                                      : Edits::ServiceTextField::additionalCost;
    store(scope, Edits::withServiceText(editableDetails(), scope, index, textField, text, true));
}

void SavedDraftLegacyShippingServiceRows::setServiceLocationsText(Scope scope, int index, std::string_view text)
{
    store(scope, Edits::withServiceLocationsText(editableDetails(), scope, index, text));
}

} // namespace quendral
