/*
 * Applies a single shipping service edit to the run setup's draft defaults and returns new
 * defaults, leaving the input untouched. Both edits take the same path:
 * editableLegacyShippingDetails derives the details to work on, LegacyShippingFieldEdits changes
 * one service, and storedRunSetupShippingEdit normalises the outcome and brings the field values
 * in line with it.
 */
#include "QuendralWorkflowCore/DraftWorkflows/RunSetupShippingServiceEdits.h"

#include <utility>

#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralWorkflowCore/DraftFields/LegacyShippingFieldEdits.h"

namespace quendral::RunSetupShippingServiceEdits {

namespace {

/// The edited details stored normalised (none when nothing is left) and their
/// first domestic service mirrored into the draft-default fields.
DraftDefaults storedRunSetupShippingEdit(const DraftDefaults& defaults, const TradingShippingDetailsSnapshot& edited)
{
    DraftDefaults result{.legacyShippingDetails = edited.normalizedLegacyShippingDetails()};
    // The mirroring works on a ListingEditorSnapshot, so one is filled with just the field values
    // and serves as a carrier. It starts from the existing values so that fields the mirroring
    // leaves alone are carried over.
    ListingEditorSnapshot fields;
    fields.fieldValuesByName = defaults.fieldValuesByName;
    LegacyShippingWorkingDetails::mirrorPrimaryDomesticLegacyShippingFields(result.legacyShippingDetails, fields);
    result.fieldValuesByName = std::move(fields.fieldValuesByName);
    return result;
}

} // namespace

TradingShippingDetailsSnapshot editableLegacyShippingDetails(const DraftDefaults& defaults)
{
    ListingEditorSnapshot fields;
    fields.fieldValuesByName = defaults.fieldValuesByName;
    return LegacyShippingWorkingDetails::editableLegacyShippingDetails(fields, defaults.legacyShippingDetails);
}

// The working details are derived anew from `defaults` on each call, so successive edits must each
// start from the previous result; starting again from older defaults loses the edit made in
// between.
DraftDefaults withServiceSelection(const DraftDefaults& defaults, ActiveLegacyShippingServiceScope scope, int index,
                                   std::string_view text, const std::vector<EbayShippingServiceSummary>& serviceOptions)
{
    return storedRunSetupShippingEdit(
        defaults, LegacyShippingFieldEdits::withServiceSelection(editableLegacyShippingDetails(defaults), scope, index,
                                                                 text, serviceOptions));
}

DraftDefaults withFreeShipping(const DraftDefaults& defaults, ActiveLegacyShippingServiceScope scope, int index,
                               bool freeShipping)
{
    return storedRunSetupShippingEdit(
        defaults, LegacyShippingFieldEdits::withServiceFreeShipping(editableLegacyShippingDetails(defaults), scope,
                                                                    index, freeShipping));
}

} // namespace quendral::RunSetupShippingServiceEdits
