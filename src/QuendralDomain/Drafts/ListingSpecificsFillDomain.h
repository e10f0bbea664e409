#pragma once
// What the Fill Blank Specifics operation hands back, and the alert that
// reports it. In memory only.

#include <string>
#include <vector>

#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral {

struct ListingBlankSpecificsFillResult {
    /// The listing after the fill, the filled values in its field values.
    ListingEditorSnapshot snapshot;
    /// Set by the producer together with the names; not checked against them.
    int updatedFieldCount = 0;
    std::vector<std::string> updatedFieldNames;

    friend bool operator==(const ListingBlankSpecificsFillResult&, const ListingBlankSpecificsFillResult&) = default;
};

struct DraftSpecificsFillResultAlertContext {
    DraftSpecificsFillResultAlertContext(std::string displayName, int updatedFieldCount, Uuid id);

    Uuid id;
    /// The draft's or listing's name, put into the message as it stands.
    std::string displayName;
    int updatedFieldCount = 0;

    /// "Specifics Filled", or "No Specifics Filled" for a count of 0.
    std::string title() const;
    /// "Filled 4 blank item specifics for Blue Vase.", or for a count of 0
    /// "No blank item specifics were updated for Blue Vase.".
    std::string message() const;

    friend bool operator==(const DraftSpecificsFillResultAlertContext&,
                           const DraftSpecificsFillResultAlertContext&) = default;
};

} // namespace quendral
