#pragma once
// The editable listing of one post-run draft: what a finished Draft Builder
// run proposes for a row of photos before the seller saves it. It is built
// from the row's run result (the flat texts the run wrote: field values as
// JSON, field names as separated lists) and converts to and from the editor's
// snapshot, which is what the editor shows, change detection compares and
// saving stores. The main view keeps the rows the seller edited by row id.
// Pure; never fails: unreadable texts give empty values.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "QuendralDomain/Drafts/EbayDraftPublishStructureModeDomain.h"
#include "QuendralDomain/Drafts/ListingFieldNormalization.h"

namespace quendral {

struct RowRunResult;

struct ListingEditorDraft {
    EbayDraftPublishStructureMode publishStructureMode = EbayDraftPublishStructureMode::businessPolicies;
    std::string title{};
    std::string sku{};
    /// As the seller sees it; never parsed here.
    std::string listPrice{};
    std::string categoryPath{};
    std::string categoryID{};
    std::string ebayMappingReferenceID{};
    std::string condition{};
    std::string conditionDescription{};
    std::string identifierType{};
    std::string identifierValue{};
    std::string description{};
    std::vector<std::string> requiredFieldNames{};
    std::vector<std::string> recommendedFieldNames{};
    std::vector<std::string> optionalFieldNames{};
    /// Item specifics and the reserved "__ebay_" publish settings.
    std::map<std::string, std::string> fieldValuesByName{};
    /// Normalised keys of the fields the eBay catalog fixes.
    std::set<std::string> lockedFieldKeys{};

    ListingEditorDraft() = default;
    /// The draft a run result proposes: its field values (category values
    /// over catalog values), its three name lists cleaned of reserved and
    /// repeated names (defaults when all three are blank), every valued field
    /// given a place, the title cut to 80 characters, the preferred price,
    /// and condition, identifier and description with their fallbacks.
    explicit ListingEditorDraft(const RowRunResult& result);
    /// Every field copied; repeated locked keys collapse.
    explicit ListingEditorDraft(const ListingEditorSnapshot& snapshot);

    /// Every field copied, the locked keys listed in plain text order.
    ListingEditorSnapshot snapshot() const;

    /// The first of the suggested list, median and quick-sale prices that is
    /// not blank, trimmed; "" when all three are blank.
    static std::string preferredPriceValue(const RowRunResult& result);

    friend bool operator==(const ListingEditorDraft&, const ListingEditorDraft&) = default;
};

} // namespace quendral
