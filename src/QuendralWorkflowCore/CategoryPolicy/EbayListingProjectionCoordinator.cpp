#include "QuendralWorkflowCore/CategoryPolicy/EbayListingProjectionCoordinator.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/CategoryPolicy/EbayCategoryPolicyCoordinator.h"
#include "QuendralWorkflowCore/CategorySelection/EbayCategoryCandidateCoordinator.h"

namespace quendral::EbayListingProjectionCoordinator {

namespace {

using EbayCategoryPolicyCoordinator::normalize;
using EbayCategoryPolicyCoordinator::uniqueStrings;

constexpr std::array<std::string_view, 5> projectionPlaceholderValues = {"unknown", "doesnotapply", "notapplicable",
                                                                         "na", "none"};
constexpr std::array<std::string_view, 2> projectionTitleNoise = {"yes", "no"};
constexpr std::array<std::string_view, 4> projectionVariantNoise = {"yes", "no", "graded", "ungraded"};
constexpr std::array<std::string_view, 3> projectionGradingKeys = {"conditiontype", "graded", "condition"};
constexpr std::array<std::string_view, 3> projectionGradedAnswers = {"yes", "true", "graded"};
constexpr std::array<std::string_view, 4> projectionUngradedAnswers = {"no", "false", "ungraded", "raw"};
constexpr std::array<std::string_view, 7> projectionDescriptorLeadWords = {"brand", "color", "colour", "material",
                                                                           "model", "size",  "type"};

template <std::size_t N>
bool projectionListHolds(const std::array<std::string_view, N>& list, std::string_view word)
{
    return std::find(list.begin(), list.end(), word) != list.end();
}

bool ignoredValue(std::string_view value)
{
    const std::string normalized = normalize(value);
    return normalized.empty() || projectionListHolds(projectionPlaceholderValues, normalized);
}

// The usable value of a field, or empty text.
std::string projectionValue(const std::string& fieldName, const std::map<std::string, std::string>& values)
{
    std::string candidate;
    if (const auto exact = values.find(fieldName); exact != values.end() && !text::isBlank(exact->second)) {
        candidate = text::trimmed(exact->second);
    } else {
        // Names that normalise alike are tried in exact text order; the first with a value wins.
        const std::string wanted = normalize(fieldName);
        for (const auto& [name, value] : values) {
            if (normalize(name) == wanted && !text::isBlank(value)) {
                candidate = text::trimmed(value);
                break;
            }
        }
    }
    return ignoredValue(candidate) ? std::string() : candidate;
}

std::string firstNonBlankTrimmed(std::initializer_list<std::string_view> texts)
{
    for (std::string_view candidate : texts) {
        if (!text::isBlank(candidate)) return text::trimmed(candidate);
    }
    return {};
}

bool isShoeSizeFieldName(std::string_view fieldName)
{
    const std::string normalized = normalize(fieldName);
    return text::contains(normalized, "shoesize") || text::contains(normalized, "footwearsize");
}

std::string shoeSizeRegion(std::string_view fieldName)
{
    const std::string normalized = normalize(fieldName);
    for (std::string_view region : {"us", "uk", "eu", "au"}) {
        if (text::startsWith(normalized, region)) return text::uppercased(region);
    }
    return {};
}

std::vector<std::string_view> preferredShoeSizeRegions(std::string_view marketplaceID)
{
    const std::string marketplace = text::uppercased(text::trimmed(marketplaceID));
    if (marketplace == "EBAY_GB") return {"UK", "EU", "US", "AU"};
    if (marketplace == "EBAY_AU") return {"AU", "UK", "US", "EU"};
    return {"US", "EU", "UK", "AU"};
}

// A footwear category lists one shoe size only: the one of the marketplace's
// preferred size system that has a value.
std::vector<std::string> projectionFieldNames(const std::vector<std::string>& fieldNames,
                                              const EbayResolvedCategoryPolicy& policy,
                                              const std::map<std::string, std::string>& values)
{
    if (policy.archetype != EbayListingArchetype::footwear) return fieldNames;
    std::vector<const std::string*> shoeFields;
    for (const auto& name : fieldNames) {
        if (isShoeSizeFieldName(name)) shoeFields.push_back(&name);
    }
    if (shoeFields.size() < 2) return fieldNames;

    std::vector<const std::string*> valued;
    for (const auto* name : shoeFields) {
        if (!projectionValue(*name, values).empty()) valued.push_back(name);
    }
    const std::string* chosen = nullptr;
    for (std::string_view region : preferredShoeSizeRegions(policy.marketplaceID)) {
        for (const auto* name : valued) {
            if (shoeSizeRegion(*name) == region) {
                chosen = name;
                break;
            }
        }
        if (chosen) break;
    }
    if (!chosen) chosen = valued.empty() ? shoeFields.front() : valued.front();

    std::vector<std::string> result;
    for (const auto& name : fieldNames) {
        if (!isShoeSizeFieldName(name) || name == *chosen) result.push_back(name);
    }
    return result;
}

std::string formattedProjectionComponent(const std::string& fieldName, const std::string& value,
                                         const EbayResolvedCategoryPolicy& policy)
{
    const std::string valueForm = normalize(value);
    if (policy.archetype == EbayListingArchetype::apparel && normalize(fieldName) == "size") {
        return text::startsWith(valueForm, "size") ? value : "Size " + value;
    }
    if (policy.archetype == EbayListingArchetype::footwear && isShoeSizeFieldName(fieldName)) {
        const std::string region = shoeSizeRegion(fieldName);
        if (region.empty()) return text::startsWith(valueForm, "size") ? value : "Size " + value;
        const bool prefixed = text::startsWith(valueForm, text::lowercased(region)) ||
                              text::startsWith(valueForm, "size");
        return prefixed ? value : region + " " + value;
    }
    return value;
}

std::vector<std::string> projectionComponents(const std::vector<std::string>& fieldNames,
                                              const std::map<std::string, std::string>& values,
                                              const EbayResolvedCategoryPolicy* formattingPolicy)
{
    std::vector<std::string> collected;
    for (const auto& name : fieldNames) {
        const std::string value = projectionValue(name, values);
        if (value.empty()) continue;
        std::string cleaned = text::collapsingWhitespace(text::replacingAll(value, ";", " "));
        if (formattingPolicy) cleaned = formattedProjectionComponent(name, cleaned, *formattingPolicy);
        collected.push_back(std::move(cleaned));
    }
    return uniqueStrings(collected);
}

// Whether `words` (comparable form) stands in `knownText` (comparable form) as
// a run of whole words: "m" is not in "titanium mesh", "men" not in "women".
bool projectionHoldsWords(const std::string& knownText, const std::string& words)
{
    return !words.empty() && text::contains(" " + knownText + " ", " " + words + " ");
}

bool componentAlreadyRepresented(const std::string& component, const std::string& knownText)
{
    const std::string componentWords = EbayCategoryCandidateCoordinator::normalizedComparableString(component);
    if (projectionHoldsWords(knownText, componentWords)) return true;
    std::vector<std::string> words = text::split(componentWords, " ");
    if (words.size() < 2 || !projectionListHolds(projectionDescriptorLeadWords, words.front())) return false;
    words.erase(words.begin());
    return projectionHoldsWords(knownText, text::join(words, " "));
}

std::string fittedText(const std::vector<std::string>& entries, int characterLimit)
{
    const std::size_t limit = static_cast<std::size_t>(std::max(characterLimit, 1));
    std::string fitted;
    bool first = true;
    for (const auto& entry : uniqueStrings(entries)) {
        std::string next = first ? entry : fitted + " " + entry;
        if (text::graphemeCount(next) <= limit) {
            fitted = std::move(next);
        } else {
            if (first) fitted = text::graphemePrefix(entry, limit);
            break;
        }
        first = false;
    }
    return text::trimmed(fitted);
}

std::string augmentedText(std::string_view fallback, const std::vector<std::string>& components,
                          std::optional<int> characterLimit)
{
    std::vector<std::string> parts;
    if (!text::isBlank(fallback)) parts.push_back(text::trimmed(fallback));
    std::string known = EbayCategoryCandidateCoordinator::normalizedComparableString(text::join(parts, " "));
    for (const auto& rawComponent : components) {
        const std::string component = text::trimmed(rawComponent);
        if (component.empty() || normalize(component).empty() || componentAlreadyRepresented(component, known))
            continue;
        std::vector<std::string> candidateParts = parts;
        candidateParts.push_back(component);
        const std::string candidate = text::join(uniqueStrings(candidateParts), " ");
        if (characterLimit && text::graphemeCount(candidate) > static_cast<std::size_t>(std::max(*characterLimit, 1))) {
            continue;
        }
        parts.push_back(component);
        known = EbayCategoryCandidateCoordinator::normalizedComparableString(candidate);
    }
    std::string result = text::join(uniqueStrings(parts), " ");
    if (characterLimit) result = fittedText({result}, *characterLimit);
    return result;
}

std::vector<std::string> withoutNoise(std::vector<std::string> components, bool variant)
{
    std::erase_if(components, [&](const std::string& component) {
        const std::string normalized = normalize(component);
        return variant ? projectionListHolds(projectionVariantNoise, normalized)
                       : projectionListHolds(projectionTitleNoise, normalized);
    });
    return components;
}

EbayProductVariant resolvedProductVariant(const EbayResolvedCategoryPolicy& policy,
                                          const std::map<std::string, std::string>& values,
                                          std::string_view conditionHint)
{
    if (policy.conditionStrategy != EbayCategoryConditionStrategy::tradingCardGradedUngraded) {
        return EbayProductVariant::standard;
    }
    // Keyed by normalised name; of names that normalise alike the first in exact text order stays.
    std::map<std::string, std::string> normalizedValues;
    for (const auto& [name, value] : values) {
        if (!text::isBlank(value)) normalizedValues.emplace(normalize(name), text::trimmed(value));
    }
    const auto valueFor = [&](std::string_view key) {
        const auto found = normalizedValues.find(std::string(key));
        return found == normalizedValues.end() ? std::string() : normalize(found->second);
    };
    for (std::string_view key : projectionGradingKeys) {
        const std::string answer = valueFor(key);
        if (projectionListHolds(projectionGradedAnswers, answer)) return EbayProductVariant::graded;
        if (projectionListHolds(projectionUngradedAnswers, answer)) return EbayProductVariant::ungraded;
    }
    if (normalizedValues.contains("professionalgrader") || normalizedValues.contains("grade")) {
        return EbayProductVariant::graded;
    }
    if (normalizedValues.contains("cardcondition")) return EbayProductVariant::ungraded;
    const std::string hint = normalize(conditionHint);
    if (text::contains(hint, "ungraded")) return EbayProductVariant::ungraded;
    if (text::contains(hint, "graded")) return EbayProductVariant::graded;
    return EbayProductVariant::unknown;
}

std::optional<std::string> matchingConditionID(EbayProductVariant variant,
                                               std::span<const EbayCategoryConditionMetadata> conditions)
{
    std::string_view target;
    if (variant == EbayProductVariant::graded) target = "graded";
    if (variant == EbayProductVariant::ungraded) target = "ungraded";
    if (target.empty()) return std::nullopt;
    for (const auto& condition : conditions) {
        if (normalize(condition.conditionDescription) == target) return text::trimmed(condition.conditionID);
    }
    return std::nullopt;
}

} // namespace

EbayListingProjection makeProjection(const EbayResolvedCategoryPolicy& policy, const ProjectionRequest& request)
{
    const auto& values = request.fieldValuesByName;
    EbayListingProjection projection;
    projection.productVariant = resolvedProductVariant(policy, values, request.conditionHint);

    const std::vector<std::string> titleFields = projectionFieldNames(policy.titleFieldNames, policy, values);
    const std::vector<std::string> variantFields = projectionFieldNames(policy.searchVariantFieldNames, policy, values);

    const std::vector<std::string> titleComponents = withoutNoise(projectionComponents(titleFields, values, &policy),
                                                                  false);
    const std::vector<std::string> identityComponents = projectionComponents(policy.searchIdentityFieldNames, values,
                                                                             nullptr);
    const std::vector<std::string> variantComponents = withoutNoise(
        projectionComponents(variantFields, values, &policy), true);

    projection.title = augmentedText(
        firstNonBlankTrimmed({request.titleFallback, request.itemNameFallback, request.searchTermFallback}),
        titleComponents, request.titleCharacterLimit);
    std::vector<std::string> searchComponents = identityComponents;
    searchComponents.insert(searchComponents.end(), variantComponents.begin(), variantComponents.end());
    projection.searchTerm = augmentedText(
        firstNonBlankTrimmed({request.searchTermFallback, request.itemNameFallback, projection.title}),
        searchComponents, std::nullopt);
    projection.catalogSearchTerm = augmentedText(
        firstNonBlankTrimmed({request.catalogSearchTermFallback, request.itemNameFallback, projection.title}),
        identityComponents, std::nullopt);

    if (policy.conditionStrategy == EbayCategoryConditionStrategy::tradingCardGradedUngraded) {
        if (const auto conditionID = matchingConditionID(projection.productVariant, request.conditionMetadata)) {
            projection.browseFilters.push_back("conditionIds:{" + *conditionID + "}");
        } else if (projection.productVariant == EbayProductVariant::graded ||
                   projection.productVariant == EbayProductVariant::ungraded) {
            projection.warnings.emplace_back(
                "The card variant was resolved but no matching eBay condition ID was available.");
        } else {
            projection.warnings.emplace_back(
                "Card grading state is unknown; do not blend graded and ungraded pricing.");
        }
    }

    std::vector<std::string> used;
    for (const auto* names : {&titleFields, &policy.searchIdentityFieldNames, &variantFields}) {
        for (const auto& name : *names) {
            if (!projectionValue(name, values).empty()) used.push_back(name);
        }
    }
    projection.usedFieldNames = uniqueStrings(used);
    return projection;
}

} // namespace quendral::EbayListingProjectionCoordinator
