/*
 * Works out which category fields the run setup can offer with a fixed list of values, and keeps
 * the stored field values in step with them. resolvedFieldDefinitions is the core: it builds a
 * preview listing from the request, asks the injected Dependencies for the condition rules, and
 * feeds candidates to a collector in order of priority. The status message and the refresh
 * preparation only ask whether its result is empty. reconciledFieldState runs it repeatedly,
 * because stored values shape the preview and so the fields offered. Field names are matched by
 * their normalized key, not by spelling.
 */
#include "QuendralWorkflowCore/RunSetup/RunSetupCategoryDefaultsCoordinator.h"

#include <set>
#include <utility>

#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupDraftCoordinator.h"

namespace quendral::RunSetupCategoryDefaultsCoordinator {

namespace {

const std::vector<std::string>& tradingCardConditionValues()
{
    static const std::vector<std::string> values{"Graded", "Ungraded"};
    return values;
}

// These names only fill the preview that is handed to the condition rules. They are not offered as
// fields from here, since a field also needs allowed values.
const std::vector<std::string>& tradingCardPreviewOptionalFieldNames()
{
    static const std::vector<std::string> names{"Grade", "Professional Grader", "Certification Number",
                                                "Card Condition"};
    return names;
}

/// The first entry (in map order) under each of the condition keys that has a
/// non-blank value, "conditiontype" before "condition".
std::string previewConditionValue(const std::map<std::string, std::string>& fieldValuesByName,
                                  const Dependencies& dependencies)
{
    // The inner break ends the search for one key only. With "Condition Type" blank and
    // "Condition" set to "Used", the first key stops at its blank entry and the second gives
    // "Used". A further entry with the same key as a blank one is not tried.
    for (const std::string_view key : {std::string_view("conditiontype"), std::string_view("condition")}) {
        for (const auto& [name, value] : fieldValuesByName) {
            if (dependencies.normalizeFieldKey(name) != key) continue;
            std::string trimmedValue = text::trimmed(value);
            if (!trimmedValue.empty()) return trimmedValue;
            break;
        }
    }
    return {};
}

ListingEditorSnapshot previewSnapshot(const CategoryFieldsRequest& request, const Dependencies& dependencies)
{
    const DraftCategoryEditMetadata& metadata = request.categoryMetadata;
    ListingEditorSnapshot preview;
    preview.requiredFieldNames = dependencies.normalizeDraftFieldNames(metadata.requiredFieldNames);
    preview.recommendedFieldNames = dependencies.normalizeDraftFieldNames(metadata.recommendedFieldNames);
    preview.optionalFieldNames = dependencies.normalizeDraftFieldNames(metadata.optionalFieldNames);
    // Optional names are filled in only when the category lists no required or recommended ones.
    // The aspects' own names come first, in key order; the trading card names are used only if
    // that still leaves nothing.
    if (preview.requiredFieldNames.empty() && preview.recommendedFieldNames.empty()) {
        if (preview.optionalFieldNames.empty()) {
            for (const auto& [key, aspect] : metadata.fieldMetadataByNormalizedName) {
                std::string name = text::trimmed(aspect.fieldName);
                if (!name.empty()) preview.optionalFieldNames.push_back(std::move(name));
            }
        }
        if (preview.optionalFieldNames.empty() &&
            dependencies.isTradingCardCategory(text::trimmed(request.categoryID))) {
            preview.optionalFieldNames = tradingCardPreviewOptionalFieldNames();
        }
    }
    preview.categoryPath = request.categoryPath;
    preview.categoryID = text::trimmed(request.categoryID);
    preview.condition = previewConditionValue(request.fieldValuesByName, dependencies);
    preview.fieldValuesByName = request.fieldValuesByName;
    preview.publishStructureMode = EbayDraftPublishStructureMode::businessPolicies;
    return preview;
}

// The setup's field offers the listed values only (a typed query narrows the
// list and is dropped when it closes), so it never invites typing a value.
std::string choosePlaceholder(const std::string& name) { return "Choose a " + text::lowercased(name); }

// For a field named "Color" this gives "Choose a color" when the aspect has allowed values and
// "Enter color" when it has none or there is no aspect. A blank name gives "Enter a value".
std::string dynamicPlaceholder(std::string_view fieldName, const EbayCategoryAspectMetadata* metadata)
{
    const std::string name = text::trimmed(fieldName);
    if (name.empty()) return "Enter a value";
    if (!metadata || metadata->allowedValues.empty()) return "Enter " + text::lowercased(name);
    return choosePlaceholder(name);
}

// The result points into the map passed in, so that map must outlive it and stay unchanged while
// the pointer is used. Null means there is no aspect under the key.
const EbayCategoryAspectMetadata* findAspect(const std::map<std::string, EbayCategoryAspectMetadata>& aspects,
                                             const std::string& key)
{
    const auto found = aspects.find(key);
    return found == aspects.end() ? nullptr : &found->second;
}

/// Collects the offered fields, the first candidate of each key winning.
class FieldDefinitionCollector {
public:
    // Only a reference to the dependencies is kept, so they must outlive the collector.
    explicit FieldDefinitionCollector(const Dependencies& dependencies) : dependencies_(dependencies) {}

    void admit(std::string_view candidateName, const EbayCategoryAspectMetadata* metadata,
               const std::vector<std::string>& rawValues)
    {
        std::string name = text::trimmed(candidateName);
        const std::string key = dependencies_.normalizeFieldKey(name);
        std::vector<std::string> allowedValues = dependencies_.normalizeAllowedValues(rawValues);
        // Unusable candidates leave before their key is recorded. A candidate without values
        // therefore does not block a later one with the same key that has some.
        if (name.empty() || key.empty() || allowedValues.empty()) return;
        if (!seenKeys_.insert(key).second) return;
        // A candidate without an aspect still has values at this point, so it gets the "Choose a"
        // wording directly; dynamicPlaceholder would answer a null aspect with "Enter". The text
        // must be built before the name is moved away below.
        std::string placeholder = metadata ? dynamicPlaceholder(name, metadata) : choosePlaceholder(name);
        definitions_.push_back({std::move(name), std::move(placeholder), std::move(allowedValues)});
    }

    // Moves the definitions out but leaves the seen keys behind, so call it once, after the last
    // admit.
    std::vector<RunSetupResolvedFieldDefinition> take() { return std::move(definitions_); }

private:
    const Dependencies& dependencies_;
    std::set<std::string> seenKeys_;
    std::vector<RunSetupResolvedFieldDefinition> definitions_;
};

// Brings values into a form that can be compared: blank ones are dropped, the rest are trimmed,
// and of several names with the same key the first in map order wins. {"Color": " Red ", "Size":
// ""} leaves one entry, "Red" under the key of "Color".
std::map<std::string, std::string> fieldValuesByNormalizedKey(const std::map<std::string, std::string>& values,
                                                              const Dependencies& dependencies)
{
    std::map<std::string, std::string> normalized;
    for (const auto& [name, value] : values) {
        std::string key = dependencies.normalizeFieldKey(name);
        std::string trimmedValue = text::trimmed(value);
        if (key.empty() || trimmedValue.empty()) continue;
        normalized.emplace(std::move(key), std::move(trimmedValue));
    }
    return normalized;
}

std::set<std::string> normalizedFieldKeySet(const std::set<std::string>& names, const Dependencies& dependencies)
{
    std::set<std::string> keys;
    for (const auto& name : names) {
        std::string key = dependencies.normalizeFieldKey(name);
        if (!key.empty()) keys.insert(std::move(key));
    }
    return keys;
}

} // namespace

// Candidates are admitted in four steps: the condition itself, the fields its rules make visible,
// the other required and recommended fields, then the country of origin. The order is that of the
// result and also decides duplicates, as the first usable candidate of a key wins.
std::vector<RunSetupResolvedFieldDefinition> resolvedFieldDefinitions(const CategoryFieldsRequest& request,
                                                                      const Dependencies& dependencies)
{
    const DraftCategoryEditMetadata& metadata = request.categoryMetadata;
    const ListingEditorSnapshot preview = previewSnapshot(request, dependencies);
    const std::string trimmedID = text::trimmed(request.categoryID);
    const bool isTradingCard = dependencies.isTradingCardCategory(trimmedID);
    const std::string conditionTitle = dependencies.rootConditionFieldTitle(preview, metadata);
    std::vector<std::string> conditionValues = dependencies.editorConditionDisplayValues(metadata);
    // Trading card categories can offer a condition even when their metadata yields no condition
    // values.
    if (conditionValues.empty() && isTradingCard) conditionValues = tradingCardConditionValues();
    const ConditionDrivenFieldRules rules = dependencies.conditionDrivenFieldRules(preview, metadata);

    // Only required and recommended names count as listed. These keys serve just to decide whether
    // the condition field is offered.
    std::set<std::string> listedKeys;
    for (const auto* names : {&metadata.requiredFieldNames, &metadata.recommendedFieldNames}) {
        for (const auto& name : dependencies.normalizeDraftFieldNames(*names)) {
            listedKeys.insert(dependencies.normalizeFieldKey(name));
        }
    }
    const EbayCategoryAspectMetadata* countryAspect = findAspect(
        metadata.fieldMetadataByNormalizedName, dependencies.normalizeFieldKey(countryOfOriginFieldName));

    FieldDefinitionCollector collector(dependencies);

    if (listedKeys.contains(dependencies.normalizeFieldKey("Condition")) ||
        listedKeys.contains(dependencies.normalizeFieldKey("Condition Type")) || isTradingCard) {
        // The title can differ from "Condition", so the aspect is looked up under the title's own
        // key. The values come from the condition list above, not from that aspect.
        collector.admit(
            conditionTitle,
            findAspect(metadata.fieldMetadataByNormalizedName, dependencies.normalizeFieldKey(conditionTitle)),
            conditionValues);
    }

    for (const auto& key : rules.orderedVisibleConditionFieldNames) {
        // The rules' own aspect goes before the category's, so values the rules supply for the
        // current condition take precedence. The pointer may lead into the local rules object,
        // which has to live through this loop.
        const EbayCategoryAspectMetadata* aspect = findAspect(rules.fieldMetadataByNormalizedName, key);
        if (!aspect) aspect = findAspect(metadata.fieldMetadataByNormalizedName, key);
        // The name is the rules' display name, else the aspect's field name, else the bare key. A
        // key without an aspect has no values to pass on.
        std::string name = key;
        if (const auto display = rules.fieldDisplayNamesByNormalizedFieldName.find(key);
            display != rules.fieldDisplayNamesByNormalizedFieldName.end()) {
            name = display->second;
        } else if (aspect) {
            name = aspect->fieldName;
        }
        collector.admit(name, aspect, aspect ? aspect->allowedValues : std::vector<std::string>{});
    }

    std::vector<std::string> listedNames = metadata.requiredFieldNames;
    listedNames.insert(listedNames.end(), metadata.recommendedFieldNames.begin(), metadata.recommendedFieldNames.end());
    for (const auto& listedName : dependencies.normalizeDraftFieldNames(listedNames)) {
        const std::string key = dependencies.normalizeFieldKey(listedName);
        // Condition fields and their supporting fields were settled by the steps above. Without
        // this skip, a supporting field that the rules hide for the current condition would come
        // back through the category's list.
        if (key.empty() || dependencies.isGenericConditionFieldName(listedName) ||
            dependencies.isConditionSupportFieldName(listedName)) {
            continue;
        }
        const EbayCategoryAspectMetadata* aspect = findAspect(metadata.fieldMetadataByNormalizedName, key);
        // The aspect's spelling is preferred to the listed one; a blank aspect name falls back to
        // the listed name.
        std::string name = aspect ? text::trimmed(aspect->fieldName) : std::string();
        if (name.empty()) name = listedName;
        collector.admit(name, aspect, aspect ? aspect->allowedValues : std::vector<std::string>{});
    }

    // The country of origin is offered whenever the category has an aspect with values for it,
    // listed or not. If the loop above already admitted it, the collector drops this second
    // candidate.
    if (countryAspect) {
        const std::string name = text::isBlank(countryAspect->fieldName) ? std::string(countryOfOriginFieldName)
                                                                         : countryAspect->fieldName;
        collector.admit(name, countryAspect, countryAspect->allowedValues);
    }
    return collector.take();
}

std::optional<std::string> metadataStatusMessage(const CategoryFieldsRequest& request, const Dependencies& dependencies)
{
    // An empty field list has two explanations, and couldAskEbay picks the one to show. As soon as
    // one field is offered there is no message, connected or not.
    if (!resolvedFieldDefinitions(request, dependencies).empty()) return std::nullopt;
    return std::string(request.couldAskEbay ? noDefaultsMessage : ebayNotConnectedMessage);
}

RunSetupFieldState reconciledFieldState(const ReconcileRequest& request, const Dependencies& dependencies)
{
    // Empty metadata says nothing about which fields exist. Going on with it could drop the
    // seller's stored values as not offered, so the state is returned unchanged.
    if (request.categoryMetadata == RunSetupDraftCoordinator::emptyCategoryMetadata()) return request.currentState;

    CategoryFieldsRequest fields{request.categoryID, request.categoryPath, request.categoryMetadata,
                                 request.currentState.fieldValuesByName};
    std::set<std::string> cleared = request.currentState.clearedFieldNames;
    // Each pass can change the condition value that the next preview is built from. For example, a
    // pass fills in the sole condition value "Used", the next resolves the fields for "Used" and
    // may add or drop some, and a pass that changes nothing ends the loop. The limit stops values
    // that keep changing; the last pass's result is then returned as it is.
    for (int pass = 0; pass < maximumReconciliationPasses; ++pass) {
        const auto definitions = resolvedFieldDefinitions(fields, dependencies);
        std::set<std::string> definitionKeys;
        for (const auto& definition : definitions) definitionKeys.insert(definition.id());

        std::map<std::string, std::string> newValues;
        for (const auto& [name, value] : fields.fieldValuesByName) {
            // Values whose field is no longer offered are dropped here. Those kept retain the name
            // they were stored under, not the normalized key.
            if (definitionKeys.contains(dependencies.normalizeFieldKey(name))) newValues.emplace(name, value);
        }
        std::set<std::string> newCleared;
        for (const auto& name : cleared) {
            if (definitionKeys.contains(dependencies.normalizeFieldKey(name))) newCleared.insert(name);
        }
        for (const auto& definition : definitions) {
            // A field with a single allowed value is filled in without asking, unless it already
            // has an entry, even a blank one, or the seller cleared it. Checking the cleared names
            // keeps a cleared field from being filled again on the next pass.
            if (definition.allowedValues.size() != 1) continue;
            const std::string key = definition.id();
            const auto hasKey = [&](const std::string& name) { return dependencies.normalizeFieldKey(name) == key; };
            bool present = false;
            for (const auto& entry : newValues) present = present || hasKey(entry.first);
            for (const auto& name : newCleared) present = present || hasKey(name);
            if (!present) newValues.emplace(definition.fieldName, definition.allowedValues.front());
        }

        // The normalized forms are compared, so differences in spelling or blank values do not
        // cost another pass. This has to come before the moves below, which replace the old values
        // it compares against.
        const bool stable = fieldValuesByNormalizedKey(newValues, dependencies) ==
                                fieldValuesByNormalizedKey(fields.fieldValuesByName, dependencies) &&
                            normalizedFieldKeySet(newCleared, dependencies) ==
                                normalizedFieldKeySet(cleared, dependencies);
        fields.fieldValuesByName = std::move(newValues);
        cleared = std::move(newCleared);
        if (stable) break;
    }
    return {std::move(fields.fieldValuesByName), std::move(cleared)};
}

MetadataRefreshPreparation metadataRefreshPreparation(const MetadataRefreshPreparationRequest& request,
                                                      const Dependencies& dependencies)
{
    // The Fast ID preset gets the default answer, even when a category is selected.
    if (request.preset.id == RunPresetID::fastItemIdentification) return {};
    if (request.selectedCategory) {
        // The flag is worked out from the metadata already held, before any refresh, and tells
        // whether the selected category offers no field so far.
        const bool offersNothing = resolvedFieldDefinitions({request.selectedCategory->categoryID,
                                                             request.selectedCategory->categoryPath,
                                                             request.categoryMetadata, request.fieldValuesByName},
                                                            dependencies)
                                       .empty();
        return {true, request.selectedCategory, std::nullopt, offersNothing};
    }
    MetadataRefreshPreparation preparation;
    // The prompt to select a category is given only when the preset does not bring a fixed one.
    if (request.preset.fixedCategoryID.empty()) {
        preparation.statusMessage = std::string(RunSetupDraftCoordinator::categorySelectionPrompt);
    }
    return preparation;
}

} // namespace quendral::RunSetupCategoryDefaultsCoordinator
