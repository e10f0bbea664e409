// What a live listing names by id or only by name (its product identifier,
// business policies, store category, condition) resolved into the values of
// its editable snapshot, and the mapping reference of a listing this system
// published from a saved draft.

#include <array>
#include <utility>

#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/ActiveListingEditing/ActiveListingDetailAssembly.h"
#include "QuendralWorkflowCore/DraftReadiness/DraftReadinessEvaluator.h"

namespace quendral::ActiveListingDetailAssembly {

namespace {

// Both lookups below walk this order, so it settles ties: a key that holds both "upc" and
// "barcode" is a UPC, because productIdentifier, with the broadest words, is tried last. Moving it
// forward would let it claim fields that name a specific code.
constexpr std::array<ActiveListingIdentifierKind, 7> activeListingIdentifierKindsByPriority{
    ActiveListingIdentifierKind::upc,  ActiveListingIdentifierKind::isbn, ActiveListingIdentifierKind::ean,
    ActiveListingIdentifierKind::gtin, ActiveListingIdentifierKind::mpn,  ActiveListingIdentifierKind::epid,
    ActiveListingIdentifierKind::productIdentifier};

// Expects a key already reduced by normalizedListingFieldKey, since the words compared here are
// lower-case and unspaced. A word may stand anywhere in the key, except that "epid" has to be the
// whole key.
bool activeListingIdentifierKindFits(ActiveListingIdentifierKind kind, const std::string& key)
{
    switch (kind) {
    case ActiveListingIdentifierKind::upc: return text::contains(key, "upc");
    case ActiveListingIdentifierKind::isbn: return text::contains(key, "isbn");
    case ActiveListingIdentifierKind::ean: return text::contains(key, "ean");
    case ActiveListingIdentifierKind::gtin: return text::contains(key, "gtin");
    case ActiveListingIdentifierKind::mpn: return text::contains(key, "mpn");
    case ActiveListingIdentifierKind::epid: return key == "epid" || text::contains(key, "ebayproductid");
    case ActiveListingIdentifierKind::productIdentifier:
        return text::contains(key, "identifier") || text::contains(key, "barcode");
    }
    // Reached just for a value outside the enumeration, as the named kinds all return inside the
    // switch.
    return false;
}

// Tells normalizedActiveListingIdentifierValue which kinds may lose their separators. A part
// number or a generic identifier can carry letters that matter, so mpn and productIdentifier are
// left out.
bool activeListingIdentifierKindIsNumeric(ActiveListingIdentifierKind kind)
{
    return kind == ActiveListingIdentifierKind::upc || kind == ActiveListingIdentifierKind::isbn ||
           kind == ActiveListingIdentifierKind::ean || kind == ActiveListingIdentifierKind::gtin ||
           kind == ActiveListingIdentifierKind::epid;
}

} // namespace

// Takes the first kind in priority order whose words fit the field's key; nothing means the field
// is no identifier at all.
std::optional<ActiveListingIdentifierKind> activeListingIdentifierKind(std::string_view fieldName)
{
    const std::string key = normalizedListingFieldKey(fieldName);
    for (const ActiveListingIdentifierKind kind : activeListingIdentifierKindsByPriority) {
        if (activeListingIdentifierKindFits(kind, key)) return kind;
    }
    return std::nullopt;
}

// The named kinds get a fixed label however the listing spelled the field. The generic kind keeps
// the field's own trimmed name, with "Item Identifier" standing in for a blank one.
std::string activeListingIdentifierLabel(std::string_view fieldName, ActiveListingIdentifierKind kind)
{
    switch (kind) {
    case ActiveListingIdentifierKind::upc: return "UPC";
    case ActiveListingIdentifierKind::isbn: return "ISBN";
    case ActiveListingIdentifierKind::ean: return "EAN";
    case ActiveListingIdentifierKind::gtin: return "GTIN";
    case ActiveListingIdentifierKind::mpn: return "MPN";
    case ActiveListingIdentifierKind::epid: return "EPID";
    case ActiveListingIdentifierKind::productIdentifier: break;
    }
    std::string name = text::trimmed(fieldName);
    return name.empty() ? "Item Identifier" : name;
}

// For a numeric kind the number characters are kept and the rest dropped: a UPC of "0 12345-67890
// 5" becomes "012345678905". Other kinds are just trimmed.
std::string normalizedActiveListingIdentifierValue(std::string_view value, ActiveListingIdentifierKind kind)
{
    std::string trimmedValue = text::trimmed(value);
    if (trimmedValue.empty() || !activeListingIdentifierKindIsNumeric(kind)) return trimmedValue;
    std::u32string numerals;
    for (const char32_t codePoint : text::codePoints(trimmedValue)) {
        if (text::isNumber(codePoint)) numerals.push_back(codePoint);
    }
    // A value without a single number, such as "Does not apply", is kept as written rather than
    // turned into a blank.
    return numerals.empty() ? trimmedValue : text::fromCodePoints(numerals);
}

// The kinds are the outer loop, so priority beats the order of the fields: with an MPN and a UPC
// both filled, the UPC is returned. Within one kind the first filled field in container order
// wins, and no match gives an empty identifier.
ActiveListingIdentifier resolvedActiveListingIdentifier(const FieldValues& fieldValuesByName)
{
    for (const ActiveListingIdentifierKind kind : activeListingIdentifierKindsByPriority) {
        for (const auto& [name, value] : fieldValuesByName) {
            // Blank values are passed over here, so an empty UPC field does not hide a filled MPN.
            if (text::isBlank(value) || activeListingIdentifierKind(name) != kind) continue;
            return {.type = activeListingIdentifierLabel(name, kind),
                    .value = normalizedActiveListingIdentifierValue(value, kind)};
        }
    }
    return {};
}

// An id the listing carries is returned without being looked up in the policies. The name is
// consulted just when the id is blank, and the first policy of that name, case ignored, supplies
// the id.
std::string resolvedActiveListingPolicyID(std::string_view id, std::string_view name,
                                          const std::vector<EbayPolicySummary>& policies)
{
    std::string trimmedID = text::trimmed(id);
    if (!trimmedID.empty()) return trimmedID;
    const std::string trimmedName = text::trimmed(name);
    if (trimmedName.empty()) return {};
    for (const EbayPolicySummary& policy : policies) {
        if (text::equalsCaseInsensitive(text::trimmed(policy.name), trimmedName)) return policy.policyID;
    }
    return {};
}

// Prefers the account's current name for the policy over the one the listing carries, then falls
// back to the listing's name and last to the id, so the result is blank only when no name is found
// and the id is blank too.
std::string resolvedActiveListingPolicyName(std::string_view id, std::string_view fallbackName,
                                            const std::vector<EbayPolicySummary>& policies)
{
    const std::string trimmedID = text::trimmed(id);
    for (const EbayPolicySummary& policy : policies) {
        if (!text::equalsCaseInsensitive(policy.policyID, trimmedID)) continue;
        std::string policyName = text::trimmed(policy.name);
        if (!policyName.empty()) return policyName;
        // The first policy with this id decides; if its name is blank, the search stops and the
        // fallback name is used.
        break;
    }
    std::string trimmedFallback = text::trimmed(fallbackName);
    return trimmedFallback.empty() ? trimmedID : trimmedFallback;
}

// As with policies, the listing's own id wins unchecked, and a name is resolved only when the id
// is blank.
std::string resolvedActiveListingStoreCategoryID(std::string_view id, std::string_view name,
                                                 const std::vector<EbayStoreCategorySummary>& categories)
{
    std::string trimmedID = text::trimmed(id);
    if (!trimmedID.empty()) return trimmedID;
    return DraftReadinessEvaluator::resolvedStoreCategoryID(name, categories);
}

// Asks for the category's path label by id, and uses the listing's own name when the id is blank
// or gets no label.
std::string resolvedActiveListingStoreCategoryName(std::string_view categoryID, std::string_view fallbackName,
                                                   const std::vector<EbayStoreCategorySummary>& categories)
{
    const std::string trimmedID = text::trimmed(categoryID);
    if (!trimmedID.empty()) {
        // Of two categories with one id, the first keeps it.
        DraftReadinessEvaluator::StoreCategoriesByID categoriesByID;
        // The index holds pointers into `categories`, so it must not outlive that vector;
        // categories with a blank id are left out.
        for (const EbayStoreCategorySummary& category : categories) {
            std::string key = text::lowercased(text::trimmed(category.categoryID));
            if (!key.empty()) categoriesByID.emplace(std::move(key), &category);
        }
        if (auto label = DraftReadinessEvaluator::storeCategoryPathLabel(trimmedID, categoriesByID)) return *label;
    }
    return text::trimmed(fallbackName);
}

// One filled policy id or name is enough: a listing with nothing but a return policy name counts
// as using business policies. The account snapshot has no influence on the result.
EbayDraftPublishStructureMode resolvedActiveListingPublishStructureMode(
    const EbayTradingActiveListingDetailSeed& detailSeed, const std::optional<EbayAccountDataSnapshot>&)
{
    for (const std::string* named : {&detailSeed.fulfillmentPolicyID, &detailSeed.fulfillmentPolicyName,
                                     &detailSeed.paymentPolicyID, &detailSeed.paymentPolicyName,
                                     &detailSeed.returnPolicyID, &detailSeed.returnPolicyName}) {
        if (!text::isBlank(*named)) return EbayDraftPublishStructureMode::businessPolicies;
    }
    return EbayDraftPublishStructureMode::legacyTrading;
}

// Tries the listing's display name, then the category's description for the condition id, then the
// bare id. An id of "3000" that the category describes as "Used" gives "Used", and without that
// description it stays "3000".
std::string resolvedActiveListingCondition(const EbayTradingActiveListingDetailSeed& detailSeed,
                                           const DraftCategoryEditMetadata& categoryEditMetadata,
                                           std::optional<bool> itemConditionRequired)
{
    // An unset requirement does not equal false, so the condition is dropped only when it is known
    // not to be required and the category lists no conditions.
    if (itemConditionRequired == false && categoryEditMetadata.conditionMetadata.empty()) return {};
    std::string displayName = text::trimmed(detailSeed.conditionDisplayName);
    if (!displayName.empty()) return displayName;
    std::string conditionID = text::trimmed(detailSeed.conditionID);
    if (conditionID.empty()) return {};
    for (const EbayCategoryConditionMetadata& condition : categoryEditMetadata.conditionMetadata) {
        if (!text::equalsCaseInsensitive(text::trimmed(condition.conditionID), conditionID)) continue;
        std::string description = text::trimmed(condition.conditionDescription);
        return description.empty() ? conditionID : description;
    }
    return conditionID;
}

// Finds the first draft with a publish event for this listing in this environment. Both must
// match, so an event with the same id in another environment does not count. That draft settles
// the answer even when its reference is blank.
std::string publishedDraftMappingReferenceID(std::string_view listingID, EbayEnvironment environment,
                                             std::span<const PublishedDraftRecord> publishedDrafts)
{
    const std::string trimmedListingID = text::trimmed(listingID);
    if (trimmedListingID.empty()) return {};
    for (const PublishedDraftRecord& record : publishedDrafts) {
        for (const PublishedDraftPublishEvent& event : record.publishEvents) {
            if (event.environment != environment || text::trimmed(event.listingID) != trimmedListingID) continue;
            // The limit of 25 counts graphemes rather than bytes, so a character made of several
            // code points is not cut in half.
            return text::graphemePrefix(text::trimmed(record.editorSnapshot.ebayMappingReferenceID), 25);
        }
    }
    return {};
}

} // namespace quendral::ActiveListingDetailAssembly
