// The required field and item specific checks of the readiness evaluation.
// Field names come spelled many ways (spaces, underscores, capitals), so they
// are compared by their normalised key, and the draft's fixed fields and
// reserved settings are found under the aliases a category may require them by.

#include <algorithm>
#include <cstddef>
#include <set>
#include <string>

#include "QuendralDomain/CategoryPolicy/EbayItemSpecificConstraintPolicy.h"
#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftFields/DraftItemSpecificLimitRules.h"
#include "QuendralWorkflowCore/DraftReadiness/DraftReadinessEvaluator.h"

namespace quendral::DraftReadinessEvaluator {

namespace {

namespace RequiredKey = EbayDraftPublishFieldKey;

/// Aliases of the fields the evaluation checks with sentences of its own.
const std::set<std::string, std::less<>>& requiredFieldNamesCoveredElsewhere()
{
    static const std::set<std::string, std::less<>> names = {"title",
                                                             "itemtitle",
                                                             "name",
                                                             "description",
                                                             "itemdescription",
                                                             "listingdescription",
                                                             "category",
                                                             "categoryid",
                                                             "itemcategory",
                                                             "categorypath",
                                                             "price",
                                                             "listprice",
                                                             "buyitnowprice",
                                                             "availablequantity",
                                                             "quantity",
                                                             "stockquantity",
                                                             "shippingpolicy",
                                                             "shippingpolicyid",
                                                             "fulfillmentpolicy",
                                                             "fulfillmentpolicyid",
                                                             "paymentpolicy",
                                                             "paymentpolicyid",
                                                             "returnpolicy",
                                                             "returnpolicyid",
                                                             "itemlocation",
                                                             "itemlocationid",
                                                             "merchantlocation",
                                                             "merchantlocationkey",
                                                             "location",
                                                             "storecategory",
                                                             "storecategoryid"};
    return names;
}

/// Fixed listing fields and reserved settings: never item specifics.
bool isNeverItemSpecificKey(const std::string& normalizedName)
{
    static const std::set<std::string, std::less<>> fixedFields = {
        "title",    "condition",     "description", "price",        "listprice",      "suggestedlistprice",
        "category", "itemcategory",  "categoryid",  "categorypath", "identifiertype", "identifiervalue",
        "sku",      "customlabelsku"};
    return fixedFields.contains(normalizedName) || RequiredKey::normalizedKeys().contains(normalizedName);
}

} // namespace

std::string coreRequiredFieldValue(std::string_view normalizedFieldName, const ListingEditorSnapshot& snapshot,
                                   const Dependencies& dependencies)
{
    const auto is = [&](std::initializer_list<std::string_view> aliases) {
        for (const auto alias : aliases) {
            if (normalizedFieldName == alias) return true;
        }
        return false;
    };
    if (is({"title", "itemtitle", "name"})) return snapshot.title;
    if (is({"description", "itemdescription", "listingdescription"})) return snapshot.description;
    if (is({"condition"})) {
        const std::string conditionEnum = text::trimmed(snapshot.fieldValue(RequiredKey::conditionEnum));
        return conditionEnum.empty() ? snapshot.condition : conditionEnum;
    }
    if (is({"category", "categoryid", "itemcategory", "categorypath"})) {
        const std::string categoryID = text::trimmed(snapshot.categoryID);
        return categoryID.empty() ? snapshot.categoryPath : categoryID;
    }
    if (is({"price", "listprice", "buyitnowprice"})) return snapshot.listPrice;
    if (is({"availablequantity", "quantity", "stockquantity"})) {
        return dependencies.resolvedDraftPublishFieldValue(RequiredKey::availableQuantity, snapshot,
                                                           RequiredKey::defaultAvailableQuantity);
    }
    if (is({"shippingpolicy", "shippingpolicyid", "fulfillmentpolicy", "fulfillmentpolicyid"}))
        return snapshot.fieldValue(RequiredKey::fulfillmentPolicyID);
    if (is({"paymentpolicy", "paymentpolicyid"})) return snapshot.fieldValue(RequiredKey::paymentPolicyID);
    if (is({"returnpolicy", "returnpolicyid"})) return snapshot.fieldValue(RequiredKey::returnPolicyID);
    if (is({"itemlocation", "itemlocationid", "merchantlocation", "merchantlocationkey", "location"})) {
        for (const auto key :
             {RequiredKey::merchantLocationKey, RequiredKey::legacyLocationName, RequiredKey::legacyPostalCode}) {
            std::string value = text::trimmed(snapshot.fieldValue(key));
            if (!value.empty()) return value;
        }
        return {};
    }
    if (is({"storecategory", "storecategoryid"})) return snapshot.fieldValue(RequiredKey::storeCategoryID);
    if (is({"postalcode"})) return snapshot.fieldValue(RequiredKey::legacyPostalCode);
    if (is({"country"})) return snapshot.fieldValue(RequiredKey::legacyCountry);
    if (is({"dispatchtime", "dispatchtimemax", "handlingtime"}))
        return snapshot.fieldValue(RequiredKey::legacyDispatchTimeMax);
    if (is({"shippingservice", "shippingservicecode"}))
        return snapshot.fieldValue(RequiredKey::legacyShippingServiceCode);
    if (is({"returnwindow", "returnswithin"})) return snapshot.fieldValue(RequiredKey::legacyReturnWindow);
    if (is({"returnshippingpayer", "returnshippingcostpayer", "shippingcostpaidby"}))
        return snapshot.fieldValue(RequiredKey::legacyReturnShippingCostPayer);
    return {};
}

bool hasRequiredFieldValue(std::string_view fieldName, const ListingEditorSnapshot& snapshot,
                           const Dependencies& dependencies)
{
    const std::string normalized = normalizedListingFieldKey(fieldName);
    if (normalized.empty()) return true;
    if (!text::isBlank(coreRequiredFieldValue(normalized, snapshot, dependencies))) return true;
    const auto exact = snapshot.fieldValuesByName.find(std::string(fieldName));
    if (exact != snapshot.fieldValuesByName.end() && !text::isBlank(exact->second)) return true;
    for (const auto& [key, value] : snapshot.fieldValuesByName) {
        if (!text::isBlank(value) && normalizedListingFieldKey(key) == normalized) return true;
    }
    return false;
}

std::vector<std::string> missingRequiredFieldNames(const ListingEditorSnapshot& snapshot,
                                                   const Dependencies& dependencies)
{
    std::vector<std::string> missing;
    for (const auto& name : normalizedStoredFieldNames(snapshot.requiredFieldNames)) {
        const std::string normalized = normalizedListingFieldKey(name);
        if (normalized.empty() || requiredFieldNamesCoveredElsewhere().contains(normalized)) continue;
        if (!hasRequiredFieldValue(name, snapshot, dependencies)) missing.push_back(name);
    }
    return missing;
}

const EbayCategoryAspectMetadata* aspectRefusingValue(std::string_view fieldName, std::string_view value,
                                                      const DraftCategoryEditMetadata& categoryMetadata,
                                                      const Dependencies& dependencies)
{
    const std::string normalized = normalizedListingFieldKey(fieldName);
    // Most fields have no aspect metadata; ruling them out first keeps a
    // check of thousands of drafts cheap. The order of the skips changes nothing else.
    const auto aspect = categoryMetadata.fieldMetadataByNormalizedName.find(normalized);
    if (aspect == categoryMetadata.fieldMetadataByNormalizedName.end()) return nullptr;
    if (isNeverItemSpecificKey(normalized)) return nullptr;
    const std::string trimmedValue = text::trimmed(value);
    if (trimmedValue.empty()) return nullptr;
    if (!dependencies.aspectRequiresAllowedValue(&aspect->second)) return nullptr;
    if (dependencies.resolvedSellerTextAspectSubmissionValue(trimmedValue, &aspect->second)) return nullptr;
    return &aspect->second;
}

std::vector<std::string> invalidAspectValueIssues(const ListingEditorSnapshot& snapshot,
                                                  const DraftCategoryEditMetadata& categoryMetadata,
                                                  const Dependencies& dependencies)
{
    constexpr std::size_t shownAllowedValueCount = 8;
    std::vector<std::string> issues;
    std::set<std::string> reported;
    // The map is ordered by key, so the sentences come in a stable order.
    for (const auto& [key, value] : snapshot.fieldValuesByName) {
        const EbayCategoryAspectMetadata* aspect = aspectRefusingValue(key, value, categoryMetadata, dependencies);
        if (aspect == nullptr) continue;
        const std::string trimmedValue = text::trimmed(value);
        if (!reported.insert(normalizedListingFieldKey(key) + "|" + text::lowercased(trimmedValue)).second) continue;
        const std::string quoted = EbayItemSpecificConstraintPolicy::refusalQuote(trimmedValue);

        std::string label = text::trimmed(aspect->fieldName);
        if (label.empty()) label = key;
        const auto& allowed = aspect->allowedValues;
        std::vector<std::string> firstAllowed(
            allowed.begin(),
            allowed.begin() + static_cast<std::ptrdiff_t>(std::min(allowed.size(), shownAllowedValueCount)));
        const std::string joined = text::join(firstAllowed, ", ");
        if (text::isBlank(text::replacingAll(joined, ",", ""))) {
            issues.push_back("Field '" + label + "' uses '" + quoted +
                             "', but this category requires a supported eBay value.");
        } else {
            const std::string shown = allowed.size() > shownAllowedValueCount ? joined + ", ..." : joined;
            issues.push_back("Field '" + label + "' uses '" + quoted + "', but this category only allows: " + shown +
                             ".");
        }
    }
    return issues;
}

std::vector<std::string> itemSpecificLimitIssues(const ListingEditorSnapshot& snapshot,
                                                 const DraftCategoryEditMetadata& categoryMetadata)
{
    std::vector<std::string> issues;
    for (const auto& refusal : DraftCategoryFieldValueRules::draftItemSpecificRefusals(snapshot, categoryMetadata))
        issues.push_back(EbayItemSpecificConstraintPolicy::refusalSentence(refusal));
    return issues;
}

} // namespace quendral::DraftReadinessEvaluator
