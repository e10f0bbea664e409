#include "QuendralWorkflowCore/MarketComparables/EbayPricingConditionCoordinator.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "QuendralDomain/Drafts/EbayConditionIDTable.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/MarketComparables/EbayMarketAnalysisCoordinator.h"

namespace quendral::EbayPricingConditionCoordinator {
namespace {

enum class ConditionFamily { newItem, openBoxNewOther, used, parts, graded, ungraded, circulated, uncirculated, other };

struct MetadataCondition {
    std::string id;
    std::string description; ///< normalised
    ConditionFamily family = ConditionFamily::other;
    std::optional<int> qualityRank;
};

struct VariantPlanRule {
    std::vector<std::string> acceptedDescriptions;
    std::string defaultID;
};

std::string normalizeCondition(std::string_view textValue)
{
    return EbayMarketAnalysisCoordinator::normalizedComparableString(textValue);
}

std::optional<int> conditionQualityRank(const std::string& normalized)
{
    if (text::contains(normalized, "like new")) return 4;
    if (text::contains(normalized, "very good") || text::contains(normalized, "excellent")) return 3;
    if (normalized == "good" || text::contains(normalized, "pre owned good")) return 2;
    if (text::contains(normalized, "acceptable") || text::contains(normalized, "fair")) return 1;
    return std::nullopt;
}

ConditionFamily conditionFamily(const std::string& description)
{
    if (description == "graded") return ConditionFamily::graded;
    if (description == "ungraded") return ConditionFamily::ungraded;
    if (text::contains(description, "uncirculated")) return ConditionFamily::uncirculated;
    if (text::contains(description, "circulated")) return ConditionFamily::circulated;
    if (text::contains(description, "part") || text::contains(description, "not working"))
        return ConditionFamily::parts;
    if (text::contains(description, "open box") || text::contains(description, "new other")) {
        return ConditionFamily::openBoxNewOther;
    }
    if (description == "new" || description == "brand new" || text::startsWith(description, "new ")) {
        return ConditionFamily::newItem;
    }
    if (description == "used" || text::startsWith(description, "pre owned")) return ConditionFamily::used;
    if (conditionQualityRank(description)) return ConditionFamily::used;
    return ConditionFamily::other;
}

std::vector<MetadataCondition> normalizedMetadata(const std::vector<EbayCategoryConditionMetadata>& metadata)
{
    std::vector<MetadataCondition> conditions;
    for (const auto& entry : metadata) {
        std::string id = text::trimmed(entry.conditionID);
        std::string description = normalizeCondition(entry.conditionDescription);
        if (id.empty() || description.empty()) continue;
        const auto family = conditionFamily(description);
        auto rank = conditionQualityRank(description);
        conditions.push_back({std::move(id), std::move(description), family, rank});
    }
    return conditions;
}

std::vector<std::string> uniqueConditionIDs(const std::vector<std::string>& ids)
{
    std::vector<std::string> unique;
    std::set<std::string> seen;
    for (const auto& id : ids) {
        std::string trimmed = text::trimmed(id);
        if (!trimmed.empty() && seen.insert(trimmed).second) unique.push_back(std::move(trimmed));
    }
    return unique;
}

std::vector<std::string> idsOf(const std::vector<MetadataCondition>& conditions)
{
    std::vector<std::string> ids;
    for (const auto& condition : conditions) ids.push_back(condition.id);
    return ids;
}

const std::map<std::string, VariantPlanRule>& variantPlanRules()
{
    static const std::map<std::string, VariantPlanRule> rules = {
        {"sealed", {{"new", "brand new", "new with tags"}, "1000"}},
        {"parts", {{"for parts or not working", "for parts", "parts only"}, "7000"}},
        {"graded", {{"graded"}, "2750"}},
        {"ungraded", {{"ungraded"}, "4000"}},
    };
    return rules;
}

const std::map<std::string, std::vector<std::string>>& fallbackConditionIDs()
{
    static const std::map<std::string, std::vector<std::string>> table = [] {
        // The broader kinds are searched as several ids, and a card's or a
        // part's word by its id.
        std::map<std::string, std::vector<std::string>> built = {
            {"new", {"1000", "1500"}},
            {"used", {"3000", "4000", "5000", "6000"}},
            {"pre owned", {"3000", "4000", "5000", "6000"}},
            {"graded", {"2750"}},
            {"ungraded", {"4000"}},
            {"for parts", {"7000"}},
            {"parts only", {"7000"}},
        };
        // eBay's own names go by the id eBay's table gives them: "Pre-owned -
        // Good" is 3000 and "Pre-owned - Fair" 3010, never the id of a grade
        // they sound like (4000 Very Good, 5000 Good).
        for (const char* name : {"brand new", "new with tags", "new without tags", "new other", "open box",
                                 "new with defects", "new with imperfections", "pre owned excellent", "pre owned good",
                                 "very good", "pre owned fair", "good", "acceptable", "for parts or not working"}) {
            const EbayConditionIDTable::EbayConditionIDEntry* named = EbayConditionIDTable::entryNamed(name);
            if (named != nullptr) built.emplace(name, std::vector<std::string>{std::string(named->conditionID)});
        }
        return built;
    }();
    return table;
}

std::optional<Plan> variantPlan(const std::string& variant, const std::string& selectedCondition,
                                const std::vector<MetadataCondition>& conditions)
{
    const auto rule = variantPlanRules().find(variant);
    if (rule == variantPlanRules().end()) return std::nullopt;
    std::vector<std::string> ids;
    for (const auto& condition : conditions) {
        const auto& accepted = rule->second.acceptedDescriptions;
        if (std::find(accepted.begin(), accepted.end(), condition.description) != accepted.end()) {
            ids.push_back(condition.id);
        }
    }
    ids = uniqueConditionIDs(ids);
    if (ids.empty()) ids = {rule->second.defaultID};
    return Plan{selectedCondition, conditionFilter(ids), ""};
}

std::vector<MetadataCondition> exactMetadataMatches(const std::string& chosen,
                                                    const std::vector<MetadataCondition>& conditions)
{
    const auto matching = [&conditions](const auto& predicate) {
        std::vector<MetadataCondition> found;
        for (const auto& condition : conditions) {
            if (predicate(condition)) found.push_back(condition);
        }
        return found;
    };
    auto exact = matching([&chosen](const MetadataCondition& c) { return c.description == chosen; });
    if (!exact.empty()) return exact;
    if (chosen == "used" || chosen == "pre owned") {
        auto plain = matching(
            [](const MetadataCondition& c) { return c.description == "used" || c.description == "pre owned"; });
        if (!plain.empty()) return plain;
        return matching([](const MetadataCondition& c) { return c.family == ConditionFamily::used; });
    }
    if (chosen == "new other" || chosen == "open box") {
        return matching([](const MetadataCondition& c) { return c.family == ConditionFamily::openBoxNewOther; });
    }
    return {};
}

std::vector<std::string> compatibleMetadataIDs(const std::string& chosen,
                                               const std::vector<MetadataCondition>& exactMatches,
                                               const std::vector<MetadataCondition>& conditions)
{
    if (exactMatches.empty()) return {};
    const ConditionFamily family = exactMatches.front().family;
    std::vector<std::string> ids;
    if (family == ConditionFamily::openBoxNewOther) {
        for (const auto& condition : conditions) {
            if (condition.family == family) ids.push_back(condition.id);
        }
    } else if (family == ConditionFamily::used) {
        const auto chosenRank = conditionQualityRank(chosen);
        for (const auto& condition : conditions) {
            if (condition.family != ConditionFamily::used) continue;
            if (!chosenRank || (condition.qualityRank && std::abs(*condition.qualityRank - *chosenRank) <= 1)) {
                ids.push_back(condition.id);
            }
        }
    } else {
        ids = idsOf(exactMatches);
    }
    return uniqueConditionIDs(ids);
}

std::string conditionFilterName(std::string_view filter)
{
    const auto start = filter.find_first_not_of(':');
    if (start == std::string_view::npos) return {};
    const auto rest = filter.substr(start);
    return text::lowercased(text::trimmed(rest.substr(0, rest.find(':'))));
}

} // namespace

std::string conditionFilter(const std::vector<std::string>& ids)
{
    const auto unique = uniqueConditionIDs(ids);
    if (unique.empty()) return {};
    return "conditionIds:{" + text::join(unique, "|") + "}";
}

bool isConditionFilter(std::string_view filter) { return conditionFilterName(filter) == "conditionids"; }

Plan resolve(std::string_view selectedCondition, std::string_view productVariant,
             const std::vector<EbayCategoryConditionMetadata>& conditionMetadata)
{
    const std::string chosen = text::trimmed(selectedCondition);
    const std::string normalizedChosen = normalizeCondition(chosen);
    const auto conditions = normalizedMetadata(conditionMetadata);
    if (auto plan = variantPlan(normalizeCondition(productVariant), chosen, conditions)) return *plan;
    if (normalizedChosen.empty()) return {chosen, "", ""};
    if (conditions.empty()) {
        const auto& table = fallbackConditionIDs();
        const auto found = table.find(normalizedChosen);
        return {chosen, found == table.end() ? std::string() : conditionFilter(found->second), ""};
    }
    const auto exact = exactMetadataMatches(normalizedChosen, conditions);
    if (exact.empty()) return {chosen, "", ""};
    const auto exactIDs = uniqueConditionIDs(idsOf(exact));
    const auto compatibleIDs = compatibleMetadataIDs(normalizedChosen, exact, conditions);
    return {chosen, conditionFilter(exactIDs),
            compatibleIDs == exactIDs ? std::string() : conditionFilter(compatibleIDs)};
}

} // namespace quendral::EbayPricingConditionCoordinator
