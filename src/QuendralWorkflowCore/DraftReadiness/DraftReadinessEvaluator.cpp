#include "QuendralWorkflowCore/DraftReadiness/DraftReadinessEvaluator.h"

#include <exception>
#include <set>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralDomain/CategoryPolicy/EbayItemSpecificConstraintPolicy.h"
#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralDomain/Drafts/SellerTypedAmount.h"
#include "QuendralDomain/SellerAccounts/EbayCountryDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayLegacyTradingFieldSanitizerDomain.h"
#include "QuendralFoundation/CountedWords.h"
#include "QuendralFoundation/Locale.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftFields/DraftCategoryFieldValueRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftUploadConditionSelectionRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftUploadOptionRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftUploadPackageSpecificsRules.h"
#include "QuendralWorkflowCore/DraftFields/ListingTextLimits.h"
#include "QuendralWorkflowCore/DraftFields/PackageMeasurementSystemRules.h"
#include "QuendralWorkflowCore/ListingText/TradingCardConditionDescriptors.h"

namespace quendral::DraftReadinessEvaluator {

namespace ReadinessKey = EbayDraftPublishFieldKey;

std::string Dependencies::defaultResolvedDraftPublishFieldValue(std::string_view fieldKey,
                                                                const ListingEditorSnapshot& snapshot,
                                                                std::string_view fallback)
{
    return ReadinessKey::resolvedValue(snapshot.fieldValuesByName, fieldKey, text::trimmed(fallback));
}

bool Dependencies::defaultAspectRequiresAllowedValue(const EbayCategoryAspectMetadata* aspect)
{
    return aspect != nullptr && text::uppercased(text::trimmed(aspect->aspectMode)) == "SELECTION_ONLY";
}

std::optional<std::string> Dependencies::defaultResolvedSellerTextAspectSubmissionValue(
    const std::string& value, const EbayCategoryAspectMetadata* aspect)
{
    return DraftCategoryFieldValueRules::resolvedSellerTextDraftAspectSubmissionValue(value, aspect);
}

namespace {

std::optional<std::string> readinessOptionalMapValue(const ListingEditorSnapshot& snapshot, std::string_view key)
{
    const auto found = snapshot.fieldValuesByName.find(std::string(key));
    if (found == snapshot.fieldValuesByName.end()) return std::nullopt;
    return found->second;
}

const Decimal& minimumListPrice()
{
    static const Decimal minimum = *Decimal::parse("0.99");
    return minimum;
}

enum class ReadinessPolicyKind { shipping, payment, returns };

void appendBusinessPolicyIssue(std::vector<std::string>& issues, ReadinessPolicyKind kind,
                               const std::vector<EbayPolicySummary>& policies, const ListingEditorSnapshot& snapshot,
                               LegacyTradingValidationMode mode, const Dependencies& dependencies)
{
    const char* label = kind == ReadinessPolicyKind::shipping  ? "shipping"
                        : kind == ReadinessPolicyKind::payment ? "payment"
                                                               : "return";
    const char* title = kind == ReadinessPolicyKind::shipping  ? "Shipping"
                        : kind == ReadinessPolicyKind::payment ? "Payment"
                                                               : "Return";
    const std::string_view key = kind == ReadinessPolicyKind::shipping  ? ReadinessKey::fulfillmentPolicyID
                                 : kind == ReadinessPolicyKind::payment ? ReadinessKey::paymentPolicyID
                                                                        : ReadinessKey::returnPolicyID;
    if (policies.empty()) {
        issues.push_back(std::string("No ") + label + " policies are synced on this eBay account.");
        return;
    }
    const std::string fallback = mode == LegacyTradingValidationMode::fullDraft ? policies.front().policyID
                                                                                : std::string();
    const std::string value = dependencies.resolvedDraftPublishFieldValue(key, snapshot, fallback);
    const std::string id = dependencies.resolvedPolicyID ? dependencies.resolvedPolicyID(value, policies) : value;
    for (const auto& policy : policies) {
        if (text::equalsCaseInsensitive(policy.policyID, id)) return;
    }
    issues.push_back(std::string(title) + " policy is required and must match a synced eBay policy.");
}

} // namespace

std::optional<Decimal> decimalAmount(std::string_view text)
{
    const auto amount = SellerTypedAmount::amount(text);
    if (!amount || *amount <= Decimal(0)) return std::nullopt;
    return amount;
}

std::optional<Decimal> listPriceAmount(std::string_view text)
{
    const auto amount = decimalAmount(text);
    if (!amount || *amount < minimumListPrice()) return std::nullopt;
    return amount;
}

OptionalDecimalFieldValue optionalDecimalFieldValue(std::string_view fieldKey, const ListingEditorSnapshot& snapshot)
{
    const std::string value = text::trimmed(snapshot.fieldValue(fieldKey));
    if (value.empty()) return {true, std::nullopt};
    return {false, decimalAmount(value)};
}

bool isBooleanFieldEnabled(std::string_view fieldKey, const ListingEditorSnapshot& snapshot, bool defaultValue)
{
    const std::string value = text::trimmed(snapshot.fieldValue(fieldKey));
    if (value.empty()) return defaultValue;
    const std::string word = text::keepingAlphanumerics(text::lowercased(value));
    return word == "true" || word == "yes" || word == "on" || word == "enabled" || word == "1";
}

std::vector<std::string> normalizedStoredFieldNames(const std::vector<std::string>& values)
{
    std::vector<std::string> result;
    std::set<std::string> seen;
    for (const auto& value : values) {
        std::string trimmedValue = text::trimmed(value);
        if (trimmedValue.empty()) continue;
        if (!seen.insert(text::lowercased(trimmedValue)).second) continue;
        result.push_back(std::move(trimmedValue));
    }
    return result;
}

std::vector<std::string> directLocationIssues(const DirectLocationRequest& request, const Dependencies& dependencies)
{
    constexpr std::size_t postalCodeMaximumLength = 64;
    const ListingEditorSnapshot& snapshot = request.snapshot;
    const std::string key = text::trimmed(snapshot.fieldValue(ReadinessKey::merchantLocationKey));
    const std::string name = text::trimmed(
        dependencies.resolvedDraftPublishFieldValue(ReadinessKey::legacyLocationName, snapshot, ""));
    const std::string postal = EbayLegacyTradingFieldSanitizer::sanitizedPostalCode(
        dependencies.resolvedDraftPublishFieldValue(ReadinessKey::legacyPostalCode, snapshot, ""),
        postalCodeMaximumLength);
    const bool useFirst = request.defaultToFirstInventoryLocation && key.empty() && name.empty() && postal.empty();

    std::string candidate = key;
    if (candidate.empty() && useFirst && !request.inventoryLocations.empty())
        candidate = request.inventoryLocations.front().merchantLocationKey;
    const EbayInventoryLocationSummary* location = nullptr;
    if (!key.empty() || useFirst) {
        const std::string resolved = dependencies.resolvedInventoryLocationKey
                                         ? dependencies.resolvedInventoryLocationKey(candidate,
                                                                                     request.inventoryLocations)
                                         : candidate;
        for (const auto& inventoryLocation : request.inventoryLocations) {
            if (text::equalsCaseInsensitive(inventoryLocation.merchantLocationKey, resolved)) {
                location = &inventoryLocation;
                break;
            }
        }
    }

    const std::string effectiveName = location ? text::trimmed(location->name) : name;
    const std::string effectivePostal = location ? EbayLegacyTradingFieldSanitizer::sanitizedPostalCode(
                                                       location->postalCode, postalCodeMaximumLength)
                                                 : postal;
    std::vector<std::string> issues;
    if (effectiveName.empty() && effectivePostal.empty())
        issues.emplace_back("Item location or postal code is required.");
    if (auto refusal = ListingTextLimits::lengthRefusal("Item location", effectiveName,
                                                        ListingTextLimits::locationNameMaxLength))
        issues.push_back(std::move(*refusal));
    const std::string country = location ? location->country
                                         : dependencies.resolvedDraftPublishFieldValue(
                                               ReadinessKey::legacyCountry, snapshot, request.defaultCountryCode);
    if (EbayCountryResolver::normalizedCountryCode(country, request.defaultCountryCode).empty())
        issues.emplace_back("Country is required.");
    return issues;
}

namespace {

/// What the readiness steps of one draft share; the issues gather as they go.
struct DraftReadinessPass {
    const Request& request;
    const Dependencies& dependencies;
    const ListingEditorSnapshot& snapshot = request.snapshot;
    const bool fullDraft = request.legacyTradingValidationMode == LegacyTradingValidationMode::fullDraft;
    std::vector<std::string> issues{};
    std::vector<std::string> notes{};

    void append(std::vector<std::string> more)
    {
        for (auto& issue : more) issues.push_back(std::move(issue));
    }
};

/// 3. A full draft needs a photo; a live listing must be fixed-price.
void appendPhotoOrListingTypeIssue(DraftReadinessPass& pass)
{
    if (pass.fullDraft) {
        if (pass.request.images.empty()) pass.issues.emplace_back("Add at least one photo.");
        return;
    }
    const std::string listingType = text::trimmed(pass.snapshot.fieldValue(ReadinessKey::sourceListingType));
    if (!listingType.empty() && !ReadinessKey::isSupportedFixedPriceListingType(listingType)) {
        pass.issues.push_back("This editor can only publish fixed-price listings; eBay reports this listing as " +
                              EbayItemSpecificConstraintPolicy::refusalQuote(listingType) + ".");
    }
}

/// 8. A whole quantity: above zero for a full draft, zero or more for a live listing.
void appendQuantityIssue(DraftReadinessPass& pass)
{
    const std::string quantityText = pass.dependencies.resolvedDraftPublishFieldValue(
        ReadinessKey::availableQuantity, pass.snapshot, ReadinessKey::defaultAvailableQuantity);
    const std::optional<long long> quantity = locale::parseStrictDecimalInteger(quantityText);
    if (!quantity || *quantity <= (pass.fullDraft ? 0 : -1)) {
        pass.issues.emplace_back(pass.fullDraft ? "Quantity is required and must be a whole number greater than zero."
                                                : "Quantity must be a whole number zero or greater.");
    }
}

/// 10. The item specifics' values and counts, and the condition, against the category.
/// A condition description past eBay's limit, named where the upload would
/// send it: with a condition that brings no descriptors. The selection is
/// resolved only for a description long enough to be refused.
void appendConditionDescriptionIssue(DraftReadinessPass& pass, const DraftCategoryEditMetadata& metadata)
{
    const auto refusal = ListingTextLimits::conditionDescriptionRefusal(pass.snapshot);
    if (!refusal) return;
    try {
        if (!DraftCategoryFieldValueRules::resolvedDraftUploadConditionSelection(pass.snapshot, metadata)
                 .conditionDescriptors.empty())
            return;
    } catch (const std::exception&) {
        // The selection's own refusal is named; the description waits for it.
        return;
    }
    pass.issues.push_back(*refusal);
}

void appendCategoryFieldIssues(DraftReadinessPass& pass, const std::string& categoryID)
{
    const Dependencies& dependencies = pass.dependencies;
    const auto metadata = dependencies.categoryMetadataForID ? dependencies.categoryMetadataForID(categoryID) : nullptr;
    const DraftCategoryEditMetadata empty;
    const DraftCategoryEditMetadata& categoryMetadata = metadata ? *metadata : empty;
    pass.append(invalidAspectValueIssues(pass.snapshot, categoryMetadata, dependencies));
    pass.append(itemSpecificLimitIssues(pass.snapshot, categoryMetadata));
    // A trading-card category whose policy names no conditions is listed by
    // the built-in grades and card conditions, so readiness judges it by them
    // too and names first what the upload would refuse, by the rule that
    // makes every editor offer their rows.
    const bool judgesCondition = !categoryMetadata.conditionMetadata.empty() ||
                                 TradingCardConditionDescriptorCatalog::judgesDraftCardDescriptors(categoryID,
                                                                                                   categoryMetadata);
    if (judgesCondition && dependencies.validateConditionSelection) {
        try {
            dependencies.validateConditionSelection(pass.snapshot, categoryMetadata);
        } catch (const std::exception& error) {
            pass.issues.emplace_back(error.what());
        }
    }
    appendConditionDescriptionIssue(pass, categoryMetadata);
}

/// 11. Best Offer's two amounts: numbers above zero, below the list price,
/// the minimum below the auto accept price.
void appendBestOfferIssues(DraftReadinessPass& pass, const std::optional<Decimal>& listPrice)
{
    const ListingEditorSnapshot& snapshot = pass.snapshot;
    std::vector<std::string>& issues = pass.issues;
    if (!isBooleanFieldEnabled(ReadinessKey::allowOffers, snapshot, false)) return;
    const OptionalDecimalFieldValue autoAccept = optionalDecimalFieldValue(ReadinessKey::offerAutoAcceptAmount,
                                                                           snapshot);
    const OptionalDecimalFieldValue minimum = optionalDecimalFieldValue(ReadinessKey::offerMinimumAmount, snapshot);
    if (!autoAccept.isBlank && !autoAccept.value)
        issues.emplace_back("Best Offer auto accept price must be a number greater than zero.");
    if (!minimum.isBlank && !minimum.value)
        issues.emplace_back("Best Offer minimum offer must be a number greater than zero.");
    if (listPrice) {
        if (autoAccept.value && !(*autoAccept.value < *listPrice))
            issues.emplace_back("Best Offer auto accept price must be lower than list price.");
        if (minimum.value && !(*minimum.value < *listPrice))
            issues.emplace_back("Best Offer minimum offer must be lower than list price.");
    }
    if (autoAccept.value && minimum.value && !(*minimum.value < *autoAccept.value))
        issues.emplace_back("Best Offer minimum offer must be lower than auto accept price.");
}

/// The package as publishing sends it, in the one system the draft's
/// marketplace reads (a blank marketplace is the default one), or why not;
/// and where its weight goes to eBay rounded up to a whole ounce or gram,
/// a note that says so (it does not keep the draft from being published).
/// The numbers are judged by the rule the upload reads them with, so a
/// weight the publish refuses ("0", "0.0000", "-1", "abc") is named here
/// first, never taken for no weight.
void appendPackageIssueOrNote(DraftReadinessPass& pass)
{
    const auto field = [&](std::string_view key, std::string_view fallback = "") {
        return pass.dependencies.resolvedDraftPublishFieldValue(key, pass.snapshot, fallback);
    };
    const std::string weightUnit = DraftCategoryFieldValueRules::resolvedDraftPackageWeightUnit(
        field(ReadinessKey::packageWeightUnit, ReadinessKey::defaultPackageWeightUnit));
    const std::string dimensionUnit = DraftCategoryFieldValueRules::resolvedDraftPackageDimensionUnit(
        field(ReadinessKey::packageDimensionUnit, ReadinessKey::defaultPackageDimensionUnit));
    std::optional<DraftUploadPackageWeightAndSize> package;
    try {
        package = DraftCategoryFieldValueRules::resolvedDraftPackageWeightAndSize(
            {.weight = field(ReadinessKey::packageWeightValue),
             .weightUnit = weightUnit,
             .length = field(ReadinessKey::packageDimensionLength),
             .width = field(ReadinessKey::packageDimensionWidth),
             .height = field(ReadinessKey::packageDimensionHeight),
             .dimensionUnit = dimensionUnit});
    } catch (const OpenAIItemIdentifierError& refusal) {
        pass.issues.emplace_back(refusal.what());
        return;
    }
    const bool hasWeight = package && package->weightValue;
    const auto resolution = PackageMeasurementSystemRules::resolvedPackageSystem(
        {.hasWeight = hasWeight,
         .weightUnit = weightUnit,
         .hasDimensions = package && package->length,
         .dimensionUnit = dimensionUnit},
        text::trimmed(pass.snapshot.fieldValue(ReadinessKey::marketplaceID)));
    if (!resolution.refusal.empty()) {
        pass.issues.push_back(resolution.refusal);
        return;
    }
    const std::optional<Decimal> weight = decimalAmount(field(ReadinessKey::packageWeightValue));
    if (!hasWeight || !weight) return;
    const auto sent = PackageMeasurementSystemRules::sentWeight(*weight, weightUnit);
    if (sent && sent->roundedUp) pass.notes.push_back(PackageMeasurementSystemRules::roundedWeightNote(*sent));
}

/// 12. Shipping, payment, returns and location: the legacy Trading fields,
/// or the business policies and the item's location.
void appendPolicyAndLocationIssues(DraftReadinessPass& pass, const EbayAccountDataSnapshot* account,
                                   EbayDraftPublishStructureMode structure)
{
    const ListingEditorSnapshot& snapshot = pass.snapshot;
    const Dependencies& dependencies = pass.dependencies;
    const LegacyTradingValidationMode mode = pass.request.legacyTradingValidationMode;
    std::optional<std::string_view> registrationMarketplaceID;
    if (account) registrationMarketplaceID = account->identity.registrationMarketplaceID;
    const std::optional<std::string> marketplaceID = readinessOptionalMapValue(snapshot, ReadinessKey::marketplaceID);
    const std::string defaultCountry = EbayCountryResolver::defaultCountryCode(
        registrationMarketplaceID, marketplaceID ? std::optional<std::string_view>(*marketplaceID) : std::nullopt);
    if (structure == EbayDraftPublishStructureMode::legacyTrading) {
        pass.append(legacyTradingIssues({.snapshot = snapshot,
                                         .legacyShippingDetails = pass.request.legacyShippingDetails,
                                         .validationMode = mode,
                                         .environment = pass.request.environment,
                                         .defaultCountryCode = defaultCountry},
                                        dependencies));
        return;
    }
    if (account) {
        appendBusinessPolicyIssue(pass.issues, ReadinessPolicyKind::shipping, account->policies.fulfillmentPolicies,
                                  snapshot, mode, dependencies);
        appendBusinessPolicyIssue(pass.issues, ReadinessPolicyKind::payment, account->policies.paymentPolicies,
                                  snapshot, mode, dependencies);
        appendBusinessPolicyIssue(pass.issues, ReadinessPolicyKind::returns, account->policies.returnPolicies, snapshot,
                                  mode, dependencies);
    } else {
        pass.issues.emplace_back("Sync eBay account data to validate business policy values.");
    }
    const std::vector<EbayInventoryLocationSummary> noLocations;
    pass.append(directLocationIssues({.snapshot = snapshot,
                                      .defaultCountryCode = pass.fullDraft ? defaultCountry : std::string(),
                                      .inventoryLocations = account ? account->inventoryLocations : noLocations,
                                      .defaultToFirstInventoryLocation = account && pass.fullDraft},
                                     dependencies));
}

} // namespace

SavedDraftListingReadiness evaluate(const Request& request, const Dependencies& dependencies)
{
    DraftReadinessPass pass{.request = request, .dependencies = dependencies};
    const ListingEditorSnapshot& snapshot = request.snapshot;
    std::vector<std::string>& issues = pass.issues;

    // 1-2: without account data the snapshot's own structure holds.
    const std::shared_ptr<const EbayAccountDataSnapshot> account =
        dependencies.cachedAccountData ? dependencies.cachedAccountData(request.environment) : nullptr;
    const EbayDraftPublishStructureMode structure = account && !account->sellerProfileOptedIn
                                                        ? EbayDraftPublishStructureMode::legacyTrading
                                                        : snapshot.publishStructureMode;

    appendPhotoOrListingTypeIssue(pass);
    // 4-6
    if (text::isBlank(snapshot.title)) issues.emplace_back("Title is required.");
    if (pass.fullDraft && text::isBlank(snapshot.description)) issues.emplace_back("Description is required.");
    pass.append(ListingTextLimits::listingTextRefusals(snapshot));
    const std::string categoryID = text::trimmed(snapshot.categoryID);
    if (categoryID.empty()) issues.emplace_back("eBay category is required.");
    // 7
    const std::optional<Decimal> listPrice = listPriceAmount(snapshot.listPrice);
    if (!listPrice) issues.emplace_back("List price is required and must be at least 0.99.");
    appendQuantityIssue(pass);
    // 9
    const std::vector<std::string> missing = missingRequiredFieldNames(snapshot, dependencies);
    if (!missing.empty()) {
        issues.push_back(std::string(text::inNumber(missing.size(), "Required field missing a value",
                                                    "Required fields missing values")) +
                         ": " + text::join(missing, ", ") + ".");
    }
    if (!categoryID.empty()) appendCategoryFieldIssues(pass, categoryID);
    appendBestOfferIssues(pass, listPrice);
    appendPackageIssueOrNote(pass);
    appendPolicyAndLocationIssues(pass, account.get(), structure);
    // 13
    if (account && !account->storeCategories.empty()) {
        const std::string storeCategory = text::trimmed(snapshot.fieldValue(ReadinessKey::storeCategoryID));
        if (!storeCategory.empty() && resolvedStoreCategoryID(storeCategory, account->storeCategories).empty())
            issues.emplace_back("Store category must match a synced eBay store category.");
    }
    if (auto refusal = DraftCategoryFieldValueRules::unlistedListingDurationRefusal(
            snapshot.fieldValue(ReadinessKey::listingDuration)))
        issues.push_back(std::move(*refusal));
    // 14
    return {.issues = normalizedStoredFieldNames(issues), .notes = std::move(pass.notes)};
}

} // namespace quendral::DraftReadinessEvaluator
