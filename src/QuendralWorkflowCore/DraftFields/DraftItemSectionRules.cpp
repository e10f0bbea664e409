#include "QuendralWorkflowCore/DraftFields/DraftItemSectionRules.h"

#include <utility>

#include "QuendralDomain/CategoryPolicy/EbayCategoryOptionDomain.h"
#include "QuendralDomain/CategoryPolicy/EbayItemSpecificConstraintPolicy.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftConditionFields/DraftConditionFieldCoordinator.h"
#include "QuendralWorkflowCore/DraftConditionFields/DraftConditionValueLabels.h"
#include "QuendralWorkflowCore/DraftEditing/SavedDraftFieldEditorRules.h"
#include "QuendralWorkflowCore/DraftFields/CustomItemSpecificRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftListingFieldRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftUploadConditionRules.h"
#include "QuendralWorkflowCore/ListingText/IdentifierFieldResolutionCoordinator.h"
#include "QuendralWorkflowCore/ListingText/TradingCardConditionDescriptors.h"

namespace quendral::DraftItemSectionRules {

namespace {

const std::vector<std::string> noItemSectionValues;

DraftFieldGroupingCoordinator::Dependencies itemSectionGroupingDependencies()
{
    const auto& condition = DraftListingFieldRules::draftConditionFieldDependencies();
    return {
        .conditionDrivenFieldRules =
            [&condition](const ListingEditorSnapshot& draft, const DraftCategoryEditMetadata& metadata) {
                return DraftConditionFieldCoordinator::conditionDrivenFieldRules(draft, metadata, condition);
            },
        .isEPIDSpecificFieldName =
            [](const std::string& name) {
                const std::string key = normalizedListingFieldKey(name);
                return key == "epid" || key == "ebayproductid";
            },
        .isGenericConditionFieldName =
            [&condition](const std::string& name) {
                return DraftConditionFieldCoordinator::isGenericConditionFieldName(name, condition);
            },
        .isConditionSupportFieldName =
            [&condition](const std::string& name) {
                return DraftConditionFieldCoordinator::isConditionSupportFieldName(name, condition);
            },
        .normalizeDraftFieldNames =
            [](const std::vector<std::string>& names) {
                return DraftConditionValueLabels::normalizedDraftFieldNames(names);
            },
        .normalizeFieldKey = [](const std::string& name) { return normalizedListingFieldKey(name); },
        .resolvedIdentifierFieldNameInSpecifics =
            [](const std::vector<std::string>& names, const std::string& type) {
                return IdentifierFieldResolutionCoordinator::resolvedIdentifierFieldNameInSpecifics(
                    names, type,
                    {.normalizeFieldKey = [](std::string_view name) { return normalizedListingFieldKey(name); }});
            },
        .fallbackIdentifierFieldName =
            [](const std::string& type, const std::string& value) {
                return IdentifierFieldResolutionCoordinator::fallbackIdentifierFieldName(type, value);
            },
    };
}

/// The row of a category aspect or condition descriptor: a dropdown over its
/// eBay values unless it has none or the category picker owns it.
FieldRow itemSectionAspectRow(const std::string& fieldName, FieldRowGroup group, FieldRowBinding binding,
                              const SectionInputs& inputs, const ConditionDrivenFieldRules& rules)
{
    FieldRow row;
    row.key = normalizedListingFieldKey(fieldName);
    row.title = fieldName;
    row.group = group;
    row.binding = binding;
    const EbayCategoryAspectMetadata* metadata = itemSpecificFieldMetadata(
        fieldName, inputs.categoryEditMetadata.fieldMetadataByNormalizedName, rules);
    const std::vector<std::string>& allowed = metadata ? metadata->allowedValues : noItemSectionValues;
    row.placeholder = metadata && !allowed.empty() ? inputs.choicePlaceholder : inputs.textEntryPlaceholder;
    row.isLocked = SavedDraftFieldEditorRules::isCategoryControlledField(fieldName);
    row.maxLength = EbayItemSpecificConstraintPolicy::editorMaxLength(metadata);
    row.isHighlighted = inputs.highlightedFieldKeys.contains(row.key);
    const bool listedOnly = SavedDraftFieldEditorRules::savedDraftFieldRequiresListedValue(fieldName, metadata,
                                                                                           allowed);
    row.allowsCustomValue = SavedDraftFieldEditorRules::savedDraftFieldAllowsCustomValue(metadata, !allowed.empty(),
                                                                                         listedOnly);
    row.allowsClearButton = group != FieldRowGroup::required;
    row.control = !row.isLocked && !allowed.empty() ? FieldRowControl::dropdown : FieldRowControl::textBox;
    row.allowedValues = allowed.empty() ? nullptr : &allowed;
    row.dropdownKey = SavedDraftFieldEditorRules::dropdownKey(inputs.draftID, fieldName);
    return row;
}

/// The rows of one item specifics group.
void appendItemSectionGroupRows(std::vector<FieldRow>& rows, const std::vector<std::string>& fieldNames,
                                FieldRowGroup group, const ItemSpecificFieldGroups& groups, const SectionInputs& inputs,
                                const ConditionDrivenFieldRules& rules)
{
    const std::string identifierKey = groups.identifierFieldName
                                          ? normalizedListingFieldKey(*groups.identifierFieldName)
                                          : std::string();
    for (const std::string& fieldName : fieldNames) {
        const bool isIdentifier = groups.identifierFieldName && identifierKey == normalizedListingFieldKey(fieldName);
        rows.push_back(itemSectionAspectRow(
            fieldName, group, isIdentifier ? FieldRowBinding::identifier : FieldRowBinding::aspect, inputs, rules));
    }
}

FieldRow itemSectionCustomRow(const std::string& name, const SectionInputs& inputs)
{
    FieldRow row;
    row.key = normalizedListingFieldKey(name);
    row.title = name;
    row.group = FieldRowGroup::custom;
    row.binding = FieldRowBinding::aspect;
    row.placeholder = std::string(draftTextEntryPlaceholder);
    row.maxLength = customItemSpecificValueMaxLength;
    row.isHighlighted = inputs.highlightedFieldKeys.contains(row.key);
    row.allowsClearButton = true;
    row.dropdownKey = SavedDraftFieldEditorRules::dropdownKey(inputs.draftID, name);
    return row;
}

/// Each aspect row reads the spelling that holds its value, as readiness and
/// the upload do; every further spelling with a value of its own ("COLOR"
/// = Blue beside "Color" = Red) would show nowhere while readiness and the
/// upload still read it, so it gets a Custom row of its own, titled as
/// stored, to edit or remove alone.
void appendOtherSpellingRows(ItemSpecificsSection& section, const ListingEditorSnapshot& snapshot,
                             const SectionInputs& inputs)
{
    std::vector<std::string> others;
    for (auto* rows : {&section.suggestedRows, &section.customRows}) {
        for (FieldRow& row : *rows) {
            if (row.binding != FieldRowBinding::aspect) continue;
            row.valueName = DraftListingFieldRules::aspectValueFieldName(snapshot, row.title);
            for (std::string& other : DraftListingFieldRules::otherValueSpellings(snapshot, row.title))
                others.push_back(std::move(other));
        }
    }
    for (const std::string& name : others) {
        FieldRow row = itemSectionCustomRow(name, inputs);
        row.valueName = name;
        row.editsOneSpelling = true;
        section.customRows.push_back(std::move(row));
    }
}

} // namespace

const EbayCategoryAspectMetadata* itemSpecificFieldMetadata(
    std::string_view fieldName, const std::map<std::string, EbayCategoryAspectMetadata>& fieldMetadataByNormalizedName,
    const ConditionDrivenFieldRules& conditionFieldRules)
{
    const std::string key = normalizedListingFieldKey(fieldName);
    for (const auto* map : {&conditionFieldRules.fieldMetadataByNormalizedName, &fieldMetadataByNormalizedName}) {
        if (map->empty()) continue;
        if (const auto found = map->find(key); found != map->end()) return &found->second;
    }
    return nullptr;
}

std::vector<std::string> orderedConditionSectionFieldNames(const ConditionDrivenFieldRules& conditionFieldRules)
{
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (const std::string& name : conditionFieldRules.orderedVisibleConditionFieldNames) {
        if (name.empty() || !seen.insert(name).second) continue;
        if (const auto display = conditionFieldRules.fieldDisplayNamesByNormalizedFieldName.find(name);
            display != conditionFieldRules.fieldDisplayNamesByNormalizedFieldName.end()) {
            names.push_back(display->second);
        } else if (const auto metadata = conditionFieldRules.fieldMetadataByNormalizedName.find(name);
                   metadata != conditionFieldRules.fieldMetadataByNormalizedName.end()) {
            names.push_back(metadata->second.fieldName);
        } else {
            names.push_back(name);
        }
    }
    return names;
}

bool showsRootConditionField(const ListingEditorSnapshot& snapshot, const std::vector<std::string>& conditionChoices)
{
    if (!conditionChoices.empty()) return true;
    if (!text::trimmed(snapshot.condition).empty()) return true;
    for (const auto* names :
         {&snapshot.requiredFieldNames, &snapshot.recommendedFieldNames, &snapshot.optionalFieldNames}) {
        for (const std::string& name : *names) {
            const std::string key = normalizedListingFieldKey(name);
            if (key == "condition" || key == "itemcondition") return true;
        }
    }
    return false;
}

std::string rootConditionPlaceholder(std::string_view rootFieldTitle, bool hasChoices,
                                     std::string_view textEntryPlaceholder, std::string_view choicePlaceholder)
{
    if (hasChoices) return choicePlaceholder.empty() ? std::string() : "Select " + text::lowercased(rootFieldTitle);
    return textEntryPlaceholder.empty() ? std::string() : "Enter " + text::lowercased(rootFieldTitle);
}

std::vector<std::string> customItemSpecificFieldNames(const ListingEditorSnapshot& snapshot,
                                                      const DraftCategoryEditMetadata& categoryEditMetadata)
{
    std::vector<std::string> names = snapshot.optionalFieldNames;
    for (const auto& entry : snapshot.fieldValuesByName) names.push_back(entry.first);
    std::vector<std::string> custom;
    for (std::string& name : DraftConditionValueLabels::normalizedDraftFieldNames(names)) {
        if (CustomItemSpecificRules::isCustomItemSpecificFieldName(name, categoryEditMetadata)) {
            custom.push_back(std::move(name));
        }
    }
    return custom;
}

ItemSpecificFieldGroups groupedItemSpecificFieldNames(const DraftFieldGroupingCoordinator::GroupingRequest& request)
{
    return DraftFieldGroupingCoordinator::groupedFieldNames(request, itemSectionGroupingDependencies());
}

ItemSpecificFieldGroups groupedItemSpecificFieldNames(const ListingEditorSnapshot& snapshot,
                                                      const DraftCategoryEditMetadata& categoryEditMetadata)
{
    return groupedItemSpecificFieldNames({.snapshot = snapshot,
                                          .requiredFieldNames = snapshot.requiredFieldNames,
                                          .recommendedFieldNames = snapshot.recommendedFieldNames,
                                          .optionalFieldNames = snapshot.optionalFieldNames,
                                          .identifierType = snapshot.identifierType,
                                          .identifierValue = snapshot.identifierValue,
                                          .categoryEditMetadata = categoryEditMetadata});
}

std::string categoryPathText(std::string_view categoryPath)
{
    return text::trimmed(categoryPath).empty() ? std::string("Category path unavailable")
                                               : readableCategoryPath(categoryPath);
}

std::string_view groupTitle(FieldRowGroup group)
{
    switch (group) {
    case FieldRowGroup::required: return "Required";
    case FieldRowGroup::recommended: return "Recommended";
    case FieldRowGroup::optional: return "Optional";
    case FieldRowGroup::custom: return "Custom";
    case FieldRowGroup::condition: return "";
    }
    return "";
}

bool FieldRow::sameLook(const FieldRow& other) const
{
    return key == other.key && title == other.title && group == other.group && binding == other.binding &&
           control == other.control && placeholder == other.placeholder && maxLength == other.maxLength &&
           isLocked == other.isLocked && isHighlighted == other.isHighlighted &&
           allowsCustomValue == other.allowsCustomValue && allowsClearButton == other.allowsClearButton &&
           dropdownKey == other.dropdownKey && valueName == other.valueName &&
           editsOneSpelling == other.editsOneSpelling;
}

SectionInputs makeSectionInputs(SectionInputsRequest request)
{
    SectionInputs inputs{.draftID = request.draftID,
                         .categoryEditMetadata = std::move(request.categoryEditMetadata),
                         .textEntryPlaceholder = std::move(request.textEntryPlaceholder),
                         .choicePlaceholder = std::move(request.choicePlaceholder),
                         .highlightedFieldKeys = std::move(request.highlightedFieldKeys),
                         .conditionChoices = {}};
    inputs.conditionChoices = DraftConditionFieldCoordinator::editorConditionDisplayValues(
        inputs.categoryEditMetadata, DraftListingFieldRules::draftConditionFieldDependencies());
    return inputs;
}

ConditionDrivenFieldRules conditionFieldRules(const ListingEditorSnapshot& snapshot,
                                              const DraftCategoryEditMetadata& categoryEditMetadata)
{
    return DraftConditionFieldCoordinator::conditionDrivenFieldRules(
        snapshot, categoryEditMetadata, DraftListingFieldRules::draftConditionFieldDependencies());
}

std::optional<int> builtInCardDescriptorMaxLength(std::string_view rowKey, const ListingEditorSnapshot& snapshot,
                                                  const ConditionDrivenFieldRules& rules)
{
    if (rowKey != "certificationnumber" || rules.fieldMetadataByNormalizedName.contains(std::string(rowKey)))
        return std::nullopt;
    // The grade the rows offer is the built-in list's: the upload then sends
    // the card by those lists, and refuses a longer certification number.
    const auto grade = rules.fieldMetadataByNormalizedName.find("grade");
    if (grade == rules.fieldMetadataByNormalizedName.end()) return std::nullopt;
    const auto builtIn = TradingCardConditionDescriptorCatalog::fieldMetadata("grade", snapshot.categoryID);
    if (!builtIn || !(*builtIn == grade->second)) return std::nullopt;
    return DraftCategoryFieldValueRules::tradingCardCertificationNumberMaxLength;
}

bool exceedsBuiltInCardDescriptorMaxLength(std::string_view rowKey, std::string_view value,
                                           const ListingEditorSnapshot& snapshot,
                                           const ConditionDrivenFieldRules& rules)
{
    const std::optional<int> limit = builtInCardDescriptorMaxLength(rowKey, snapshot, rules);
    return limit && text::graphemeCount(text::trimmed(value)) > static_cast<std::size_t>(*limit);
}

ConditionSection conditionSection(const ListingEditorSnapshot& snapshot, const SectionInputs& inputs,
                                  const ConditionDrivenFieldRules& rules)
{
    ConditionSection section;
    section.rootFieldTitle = DraftConditionFieldCoordinator::rootConditionFieldTitle(
        snapshot, inputs.categoryEditMetadata, DraftListingFieldRules::draftConditionFieldDependencies());
    const bool hasChoices = !inputs.conditionChoices.empty();
    if (showsRootConditionField(snapshot, inputs.conditionChoices)) {
        FieldRow root;
        root.key = normalizedListingFieldKey(section.rootFieldTitle);
        root.title = section.rootFieldTitle;
        root.group = FieldRowGroup::condition;
        root.binding = FieldRowBinding::condition;
        root.control = hasChoices ? FieldRowControl::dropdown : FieldRowControl::textBox;
        root.placeholder = rootConditionPlaceholder(section.rootFieldTitle, hasChoices, inputs.textEntryPlaceholder,
                                                    inputs.choicePlaceholder);
        root.maxLength = EbayItemSpecificConstraintPolicy::standardValueMaxLength;
        root.isHighlighted = inputs.highlightedFieldKeys.contains(root.key);
        root.allowsCustomValue = !hasChoices;
        root.allowsClearButton = true;
        root.dropdownKey = SavedDraftFieldEditorRules::dropdownKey(inputs.draftID, section.rootFieldTitle);
        root.allowedValues = hasChoices ? &inputs.conditionChoices : nullptr;
        section.rows.push_back(std::move(root));
    }
    const std::vector<std::string> descriptors = orderedConditionSectionFieldNames(rules);
    section.showsDescription = descriptors.empty();
    for (const std::string& name : descriptors) {
        FieldRow row = itemSectionAspectRow(name, FieldRowGroup::condition, FieldRowBinding::descriptor, inputs, rules);
        // The built-in lists bring no metadata for the certification number;
        // the row takes the limit the upload refuses a longer one by.
        if (const auto limit = builtInCardDescriptorMaxLength(row.key, snapshot, rules)) row.maxLength = limit;
        section.rows.push_back(std::move(row));
    }
    return section;
}

ItemSpecificsSection itemSpecificsSection(const ListingEditorSnapshot& snapshot, const SectionInputs& inputs,
                                          const ConditionDrivenFieldRules& rules)
{
    const ItemSpecificFieldGroups groups = groupedItemSpecificFieldNames(snapshot, inputs.categoryEditMetadata);
    // Each specific shows once, in the first group that lists it: Required,
    // Recommended, Custom, then Optional. The draft's own field lists say what
    // the category asks for even while its metadata is missing (offline, or
    // before the editor's refresh lands); without that, every value under
    // Required and Recommended would show again as a custom row, whose trash
    // would empty the category's field too. The Condition section's rows come
    // first: a grader, grade or certification number typed there is held by
    // the draft's values like any specific, and would show again as Custom.
    std::set<std::string> shownKeys;
    for (const std::string& name : orderedConditionSectionFieldNames(rules))
        shownKeys.insert(normalizedListingFieldKey(name));
    const auto notShownYet = [&shownKeys](const std::vector<std::string>& names) {
        std::vector<std::string> kept;
        for (const std::string& name : names) {
            if (shownKeys.insert(normalizedListingFieldKey(name)).second) kept.push_back(name);
        }
        return kept;
    };
    const std::vector<std::string> required = notShownYet(groups.requiredFieldNames);
    const std::vector<std::string> recommended = notShownYet(groups.recommendedFieldNames);
    const std::vector<std::string> custom = notShownYet(
        customItemSpecificFieldNames(snapshot, inputs.categoryEditMetadata));
    const std::vector<std::string> optionalShown = notShownYet(groups.optionalFieldNames);

    ItemSpecificsSection section;
    appendItemSectionGroupRows(section.suggestedRows, required, FieldRowGroup::required, groups, inputs, rules);
    appendItemSectionGroupRows(section.suggestedRows, recommended, FieldRowGroup::recommended, groups, inputs, rules);
    appendItemSectionGroupRows(section.suggestedRows, optionalShown, FieldRowGroup::optional, groups, inputs, rules);
    for (const std::string& name : custom) section.customRows.push_back(itemSectionCustomRow(name, inputs));
    appendOtherSpellingRows(section, snapshot, inputs);
    return section;
}

std::string fieldRowValue(const ListingEditorSnapshot& snapshot, const FieldRow& row,
                          const DraftCategoryEditMetadata& categoryEditMetadata)
{
    switch (row.binding) {
    case FieldRowBinding::identifier: return DraftListingFieldRules::identifierFieldValue(snapshot, row.title);
    case FieldRowBinding::aspect:
    case FieldRowBinding::descriptor:
        return DraftListingFieldRules::aspectFieldValue(snapshot, row.valueName.empty() ? row.title : row.valueName);
    case FieldRowBinding::condition: break;
    }
    return DraftListingFieldRules::conditionValue(snapshot, categoryEditMetadata);
}

void setFieldRowValue(ListingEditorSnapshot& snapshot, const FieldRow& row, std::string_view text)
{
    switch (row.binding) {
    case FieldRowBinding::identifier: return DraftListingFieldRules::setIdentifierFieldValue(snapshot, row.title, text);
    // The row's box refuses growth past its limit; what reaches here is the
    // seller's, a stored value past the limit included, and is kept whole.
    case FieldRowBinding::aspect:
    case FieldRowBinding::descriptor:
        return DraftListingFieldRules::setAspectFieldValue(snapshot, row.valueName.empty() ? row.title : row.valueName,
                                                           text);
    case FieldRowBinding::condition: return DraftListingFieldRules::setConditionValue(snapshot, text);
    }
}

} // namespace quendral::DraftItemSectionRules
