#include "QuendralWorkflowCore/DraftConditionFields/DraftConditionFieldCoordinator.h"

#include <algorithm>

#include "QuendralDomain/Drafts/SellerSpelledValue.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/ListingText/TradingCardConditionDescriptors.h"

namespace quendral::DraftConditionFieldCoordinator {
namespace {

bool isGenericConditionKey(const std::string& key) { return key == "condition" || key == "itemcondition"; }

/// The condition whose descriptors the editor offers: the one the upload
/// sends, so that its rows are the descriptors readiness and the publish ask.
std::optional<EbayCategoryConditionMetadata> resolvedSelectedConditionMetadata(
    const ListingEditorSnapshot& snapshot, const DraftCategoryEditMetadata& metadata, const Dependencies& dependencies)
{
    return dependencies.sentCondition(snapshot, metadata);
}

std::map<std::string, EbayCategoryAspectMetadata> tradingCardConditionFieldMetadataMap(
    const std::vector<std::string>& keys, const std::string& categoryID, const Dependencies& dependencies)
{
    std::map<std::string, EbayCategoryAspectMetadata> metadata;
    for (const std::string& key : keys) {
        if (auto found = dependencies.tradingCardFieldMetadata(key, categoryID)) metadata.emplace(key, *found);
    }
    return metadata;
}

std::vector<std::string> normalizedSnapshotFieldKeys(const ListingEditorSnapshot& snapshot,
                                                     const Dependencies& dependencies)
{
    std::vector<std::string> names = snapshot.requiredFieldNames;
    names.insert(names.end(), snapshot.recommendedFieldNames.begin(), snapshot.recommendedFieldNames.end());
    names.insert(names.end(), snapshot.optionalFieldNames.begin(), snapshot.optionalFieldNames.end());
    std::vector<std::string> keys;
    for (const std::string& name : dependencies.normalizeDraftFieldNames(names)) {
        keys.push_back(dependencies.normalizeFieldKey(name));
    }
    return keys;
}

std::optional<ConditionDrivenFieldRules> heuristicConditionFieldRules(const ListingEditorSnapshot& snapshot,
                                                                      const DraftCategoryEditMetadata& metadata,
                                                                      const Dependencies& dependencies)
{
    const std::string categoryID = text::trimmed(snapshot.categoryID);
    // Wherever the built-in card lists judge the draft (readiness and the
    // upload ask their grader, grade or card condition), the editor offers
    // their rows, whatever the draft's own field lists name; elsewhere the
    // rows follow the fields the draft was given.
    if (!TradingCardConditionDescriptorCatalog::judgesDraftCardDescriptors(categoryID, metadata)) {
        const auto keys = normalizedSnapshotFieldKeys(snapshot, dependencies);
        const auto has = [&keys](const char* key) { return std::find(keys.begin(), keys.end(), key) != keys.end(); };
        if (!has("cardcondition") || !has("grade") || !has("professionalgrader")) return std::nullopt;
    }
    const std::string editorKey = dependencies.normalizeFieldKey(
        resolvedEditorConditionValue(snapshot, metadata, dependencies));
    if (editorKey == "graded") {
        return ConditionDrivenFieldRules{
            .orderedVisibleConditionFieldNames = {"grade", "professionalgrader", "certificationnumber"},
            .visibleConditionFieldNames = std::set<std::string>{"grade", "professionalgrader", "certificationnumber"},
            .requiredConditionFieldNames = {"grade", "professionalgrader"},
            .fieldDisplayNamesByNormalizedFieldName = {{"grade", "Grade"},
                                                       {"professionalgrader", "Professional Grader"},
                                                       {"certificationnumber", "Certification Number"}},
            .fieldMetadataByNormalizedName = tradingCardConditionFieldMetadataMap({"grade", "professionalgrader"},
                                                                                  categoryID, dependencies),
        };
    }
    if (editorKey == "ungraded") {
        return ConditionDrivenFieldRules{
            .orderedVisibleConditionFieldNames = {"cardcondition"},
            .visibleConditionFieldNames = std::set<std::string>{"cardcondition"},
            .requiredConditionFieldNames = {"cardcondition"},
            .fieldDisplayNamesByNormalizedFieldName = {{"cardcondition", "Card Condition"}},
            .fieldMetadataByNormalizedName = tradingCardConditionFieldMetadataMap({"cardcondition"}, categoryID,
                                                                                  dependencies),
        };
    }
    return std::nullopt;
}

} // namespace

const std::vector<std::string>& defaultConditionEnumValueList()
{
    static const std::vector<std::string> values = {"NEW",
                                                    "NEW_OTHER",
                                                    "NEW_WITH_DEFECTS",
                                                    "USED_EXCELLENT",
                                                    "USED_VERY_GOOD",
                                                    "USED_GOOD",
                                                    "USED_ACCEPTABLE",
                                                    "FOR_PARTS_OR_NOT_WORKING",
                                                    "OPEN_BOX",
                                                    "CERTIFIED_REFURBISHED",
                                                    "SELLER_REFURBISHED",
                                                    "MANUFACTURER_REFURBISHED",
                                                    "LIKE_NEW"};
    return values;
}

bool isGenericConditionFieldName(const std::string& name, const Dependencies& dependencies)
{
    return isGenericConditionKey(dependencies.normalizeFieldKey(name));
}

bool isConditionSupportFieldName(const std::string& name, const Dependencies& dependencies)
{
    const std::string key = dependencies.normalizeFieldKey(name);
    if (isGenericConditionKey(key)) return false;
    return text::contains(key, "condition") || key == "graded" || key == "grade" || key == "professionalgrader";
}

std::vector<std::string> editorConditionDisplayValues(const DraftCategoryEditMetadata& categoryEditMetadata,
                                                      const Dependencies& dependencies)
{
    // The upload's own list of the values a Graded/Ungraded category offers,
    // so that the editor offers what it reads.
    std::vector<std::string> specialized = dependencies.specializedConditionValues(
        categoryEditMetadata.conditionMetadata);
    return specialized.empty() ? categoryEditMetadata.allowedConditionValues : specialized;
}

std::optional<std::string> resolvedMatchingConditionDisplayValue(const std::string& text,
                                                                 const std::vector<std::string>& allowedValues,
                                                                 const Dependencies&)
{
    return sellerSpelledAllowedValue(text, allowedValues);
}

std::string resolvedEditorConditionValue(const ListingEditorSnapshot& snapshot,
                                         const DraftCategoryEditMetadata& categoryEditMetadata,
                                         const Dependencies& dependencies)
{
    return dependencies.shownCondition(snapshot, categoryEditMetadata);
}

std::string rootConditionFieldTitle(const ListingEditorSnapshot& snapshot,
                                    const DraftCategoryEditMetadata& categoryEditMetadata,
                                    const Dependencies& dependencies)
{
    if (const auto found = categoryEditMetadata.fieldMetadataByNormalizedName.find("conditiontype");
        found != categoryEditMetadata.fieldMetadataByNormalizedName.end()) {
        std::string title = text::trimmed(found->second.fieldName);
        if (!title.empty()) return title;
    }
    if (dependencies.isTradingCardCategory(text::trimmed(snapshot.categoryID))) return "Condition Type";
    for (const std::string& key : normalizedSnapshotFieldKeys(snapshot, dependencies)) {
        if (key == "conditiontype") return "Condition Type";
    }
    return "Condition";
}

ConditionDrivenFieldRules conditionDrivenFieldRules(const ListingEditorSnapshot& snapshot,
                                                    const DraftCategoryEditMetadata& categoryEditMetadata,
                                                    const Dependencies& dependencies)
{
    const auto selected = resolvedSelectedConditionMetadata(snapshot, categoryEditMetadata, dependencies);
    if (selected && !selected->conditionDescriptors.empty()) {
        const auto resolved = dependencies.resolveDescriptorFields(*selected, snapshot.fieldValuesByName,
                                                                   {"graded", "conditiontype"});
        if (!resolved.fields.empty()) return conditionDrivenFieldRulesFromDescriptorFields(resolved);
    }
    if (auto heuristic = heuristicConditionFieldRules(snapshot, categoryEditMetadata, dependencies)) return *heuristic;
    return ConditionDrivenFieldRules{};
}

std::map<std::string, std::string> synchronizedConditionFieldValues(
    const std::map<std::string, std::string>& fieldValuesByName, const std::vector<std::string>& fieldNames,
    const std::string& selectedCondition, const Dependencies& dependencies)
{
    const std::string condition = text::trimmed(selectedCondition);
    std::vector<std::string> names = fieldNames;
    for (const auto& entry : fieldValuesByName) names.push_back(entry.first);
    names = dependencies.normalizeDraftFieldNames(names);
    std::map<std::string, std::string> values = fieldValuesByName;
    if (names.empty()) return values;
    for (const std::string& name : names) {
        if (!isGenericConditionKey(dependencies.normalizeFieldKey(name))) continue;
        if (condition.empty()) {
            values.erase(name);
        } else {
            values[name] = condition;
        }
        break;
    }
    const std::string conditionKey = dependencies.normalizeFieldKey(condition);
    for (const std::string& name : names) {
        if (dependencies.normalizeFieldKey(name) != "graded") continue;
        if (conditionKey == "graded") values[name] = "Yes";
        if (conditionKey == "ungraded") values[name] = "No";
        break;
    }
    return values;
}

} // namespace quendral::DraftConditionFieldCoordinator
