/*
 * Decides whether the condition of several drafts can be edited together, and works out the fields
 * a chosen condition brings with it. Category metadata and the editor's condition rules are
 * reduced to signatures made of names and tokens in sorted order, and `availability` compares the
 * signature of the first draft with those of the others. `resolvedFieldDefinitions` is the shared
 * core: signatures run it once per offered condition without entered values, while
 * `validationMessage` runs it once with what was entered. `validationMessage` needs the result of
 * `availability`, because it takes its draft and category from the representative context stored
 * there. Nothing is kept between calls; the editor's rules come in through `Dependencies`.
 */
#include "QuendralWorkflowCore/MassUpdate/MassUpdateConditionCoordinator.h"

#include <algorithm>
#include <tuple>

#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/ItemSpecifics/ConditionDescriptorResolver.h"

namespace quendral::MassUpdateConditionCoordinator {

namespace {

/// Stable, ascending, plain code-unit order of one text key (UTF-8 bytes sort
/// like Unicode scalar values).
template <class T, class Key>
void sortByConditionKey(std::vector<T>& values, Key key)
{
    // Stability matters when two entries share a key: they stay in incoming order, so equal input
    // gives equal output. The signatures are compared as sequences, which is why the lists are
    // sorted at all.
    std::stable_sort(values.begin(), values.end(), [&key](const T& a, const T& b) { return key(a) < key(b); });
}

// Required names first, then recommended, then optional. A name present in two of the lists
// appears twice, since nothing is removed here.
std::vector<std::string> conditionFieldNames(const ListingEditorSnapshot& snapshot)
{
    std::vector<std::string> names = snapshot.requiredFieldNames;
    names.insert(names.end(), snapshot.recommendedFieldNames.begin(), snapshot.recommendedFieldNames.end());
    names.insert(names.end(), snapshot.optionalFieldNames.begin(), snapshot.optionalFieldNames.end());
    return names;
}

// Works in two passes over the descriptors. The first collects names by id for the whole
// condition, the second builds the signatures; a descriptor may refer to one listed after it, so
// the lookups have to be complete before any reference is resolved.
MassUpdateConditionSemanticSignature conditionSemanticSignature(const EbayCategoryConditionMetadata& condition,
                                                                const Dependencies& dependencies)
{
    // An empty description falls back to the condition id, so in that case an id does take part in
    // the comparison.
    MassUpdateConditionSemanticSignature signature{
        .normalizedConditionValue = dependencies.semanticToken(
            condition.conditionDescription.empty() ? condition.conditionID : condition.conditionDescription),
    };
    // Ids only connect descriptors and values here; a repeated id keeps its first entry.
    std::map<std::string, std::string> fieldNameByDescriptorID;
    // Nested by descriptor because a value id is looked up within its own descriptor: id "1" under
    // two descriptors can stand for two different names.
    std::map<std::string, std::map<std::string, std::string>> valueNamesByDescriptorID;
    for (const auto& descriptor : condition.conditionDescriptors) {
        const std::string descriptorID = text::trimmed(descriptor.descriptorID);
        fieldNameByDescriptorID.emplace(descriptorID, dependencies.descriptorFieldName(descriptor.descriptorName));
        // `operator[]` creates the entry even for a descriptor without values. A repeated
        // descriptor id adds its further values to the same inner map, while its field name stays
        // that of the first.
        auto& valueNames = valueNamesByDescriptorID[descriptorID];
        for (const auto& value : descriptor.descriptorValues) {
            valueNames.emplace(text::trimmed(value.valueID),
                               dependencies.semanticToken(dependencies.descriptorValueDisplayName(value)));
        }
    }
    // Ids are trimmed here exactly as they were when the maps were filled; trimming on one side
    // alone would make " 12 " and "12" miss each other.
    const auto fieldNameOf = [&](const std::string& descriptorID) -> std::optional<std::string> {
        const auto found = fieldNameByDescriptorID.find(text::trimmed(descriptorID));
        if (found == fieldNameByDescriptorID.end()) return std::nullopt;
        return found->second;
    };
    // Needs both ids to resolve: an unknown descriptor and an unknown value under a known
    // descriptor both give nothing.
    const auto valueNameOf = [&](const std::string& descriptorID,
                                 const std::string& valueID) -> std::optional<std::string> {
        const auto descriptor = valueNamesByDescriptorID.find(text::trimmed(descriptorID));
        if (descriptor == valueNamesByDescriptorID.end()) return std::nullopt;
        const auto value = descriptor->second.find(text::trimmed(valueID));
        if (value == descriptor->second.end()) return std::nullopt;
        return value->second;
    };

    for (const auto& descriptor : condition.conditionDescriptors) {
        // Usage, mode and cardinality are trimmed and uppercased, so " single" and "SINGLE" do not
        // count as different rules. A default value id that resolves to no name becomes an empty
        // name.
        MassUpdateConditionDescriptorSignature descriptorSignature{
            .normalizedFieldName = dependencies.descriptorFieldName(descriptor.descriptorName),
            .usage = text::uppercased(text::trimmed(descriptor.usage)),
            .mode = text::uppercased(text::trimmed(descriptor.mode)),
            .cardinality = text::uppercased(text::trimmed(descriptor.cardinality)),
            .maxLength = descriptor.maxLength,
            .defaultValueName = valueNameOf(descriptor.descriptorID, descriptor.defaultValueID).value_or(""),
        };
        // An id that matches no descriptor of this condition is left out, so it does not show up
        // as a difference between two categories.
        for (const auto& applicableID : descriptor.applicableDescriptorIDs) {
            if (auto name = fieldNameOf(applicableID)) descriptorSignature.applicableFieldNames.push_back(*name);
        }
        // Two categories may list the same applicable fields in another order; sorting makes them
        // compare equal. The applicable value names below are sorted for the same reason.
        std::sort(descriptorSignature.applicableFieldNames.begin(), descriptorSignature.applicableFieldNames.end());
        for (const auto& value : descriptor.descriptorValues) {
            // A value without an applicable descriptor goes on with an empty id. If no descriptor
            // has a blank id, the lookups find nothing, and the field name and value names stay
            // empty.
            const std::string applicableDescriptorID = value.applicableDescriptorID.value_or("");
            MassUpdateConditionDescriptorValueSignature valueSignature{
                .normalizedDisplayValue = dependencies.semanticToken(dependencies.descriptorValueDisplayName(value)),
                .applicableFieldName = fieldNameOf(applicableDescriptorID).value_or(""),
            };
            // `value_or` returns a temporary vector, which the range-for keeps alive for the whole
            // loop; a missing list simply gives no iterations.
            for (const auto& applicableValueID :
                 value.applicableDescriptorValueIDs.value_or(std::vector<std::string>{})) {
                if (auto name = valueNameOf(applicableDescriptorID, applicableValueID))
                    valueSignature.applicableValueNames.push_back(*name);
            }
            std::sort(valueSignature.applicableValueNames.begin(), valueSignature.applicableValueNames.end());
            descriptorSignature.valueSignatures.push_back(std::move(valueSignature));
        }
        sortByConditionKey(descriptorSignature.valueSignatures,
                           [](const MassUpdateConditionDescriptorValueSignature& v) -> const std::string& {
                               return v.normalizedDisplayValue;
                           });
        signature.descriptorSignatures.push_back(std::move(descriptorSignature));
    }
    // Done last, once each descriptor signature is complete, so that the order of descriptors in
    // the metadata has no effect unless two share a field name.
    sortByConditionKey(
        signature.descriptorSignatures,
        [](const MassUpdateConditionDescriptorSignature& d) -> const std::string& { return d.normalizedFieldName; });
    return signature;
}

} // namespace

// `availability` relies on this to tell whether the drafts share one current value, so a
// replacement must also fold case and surrounding blanks.
std::vector<std::string> Dependencies::defaultNormalizeAllowedValues(const std::vector<std::string>& values)
{
    return text::deduplicatedTrimmedIgnoringCase(values);
}

std::string Dependencies::defaultSemanticToken(const std::string& text) { return normalizedListingFieldKey(text); }

std::string Dependencies::defaultDescriptorFieldName(const std::string& descriptorName)
{
    return ConditionDescriptorResolver::normalizedDescriptorFieldName(descriptorName);
}

std::string Dependencies::defaultDescriptorValueDisplayName(const EbayCategoryConditionDescriptorValueMetadata& value)
{
    return ConditionDescriptorResolver::valueDisplayName(value);
}

// Each closure captures its own copy of `editor`, so none of them refers back to the argument
// after the return. The token, descriptor name and normalizing closures keep their defaults.
// Dependencies built without this function must set the editor rules themselves: calling an empty
// `std::function` throws `std::bad_function_call`.
Dependencies editorDependencies(const DraftConditionFieldCoordinator::Dependencies& editor)
{
    Dependencies dependencies;
    dependencies.resolvedEditorConditionValue = [editor](const ListingEditorSnapshot& snapshot,
                                                         const DraftCategoryEditMetadata& metadata) {
        return DraftConditionFieldCoordinator::resolvedEditorConditionValue(snapshot, metadata, editor);
    };
    dependencies.editorConditionDisplayValues = [editor](const DraftCategoryEditMetadata& metadata) {
        return DraftConditionFieldCoordinator::editorConditionDisplayValues(metadata, editor);
    };
    dependencies.resolvedMatchingConditionDisplayValue = [editor](const std::string& text,
                                                                  const std::vector<std::string>& allowedValues) {
        return DraftConditionFieldCoordinator::resolvedMatchingConditionDisplayValue(text, allowedValues, editor);
    };
    dependencies.synchronizedConditionFieldValues = [editor](const std::map<std::string, std::string>& values,
                                                             const std::vector<std::string>& fieldNames,
                                                             const std::string& selectedCondition) {
        return DraftConditionFieldCoordinator::synchronizedConditionFieldValues(values, fieldNames, selectedCondition,
                                                                                editor);
    };
    dependencies.conditionDrivenFieldRules = [editor](const ListingEditorSnapshot& snapshot,
                                                      const DraftCategoryEditMetadata& metadata) {
        return DraftConditionFieldCoordinator::conditionDrivenFieldRules(snapshot, metadata, editor);
    };
    return dependencies;
}

// The snapshot has no influence on the answer: drafts with equal category metadata get the same
// options.
std::vector<std::string> displayOptions(const ListingEditorSnapshot&,
                                        const DraftCategoryEditMetadata& categoryEditMetadata,
                                        const Dependencies& dependencies)
{
    return dependencies.editorConditionDisplayValues(categoryEditMetadata);
}

// One signature per condition entry, repeats included. The result depends on metadata alone, which
// lets `availability` compute it once per distinct metadata and reuse it for many drafts.
std::vector<MassUpdateConditionSemanticSignature> semanticSignatures(
    const DraftCategoryEditMetadata& categoryEditMetadata, const Dependencies& dependencies)
{
    std::vector<MassUpdateConditionSemanticSignature> signatures;
    for (const auto& condition : categoryEditMetadata.conditionMetadata)
        signatures.push_back(conditionSemanticSignature(condition, dependencies));
    sortByConditionKey(signatures, [](const MassUpdateConditionSemanticSignature& s) -> const std::string& {
        return s.normalizedConditionValue;
    });
    return signatures;
}

// Builds a reduced working draft with the chosen condition, runs the editor's rules on it, then
// turns the visible field names into definitions. The request holds references, so its arguments
// must outlive the call; nothing in the draft itself is changed.
std::vector<MassUpdateConditionFieldDefinition> resolvedFieldDefinitions(const FieldDefinitionsRequest& request,
                                                                         const Dependencies& dependencies)
{
    const std::string condition = text::trimmed(request.selectedCondition);
    if (condition.empty()) return {};

    // The condition rules read only these fields of a draft; its description,
    // title and the rest are not copied for them.
    ListingEditorSnapshot working{.publishStructureMode = request.snapshot.publishStructureMode,
                                  .categoryID = request.snapshot.categoryID,
                                  .condition = condition,
                                  .requiredFieldNames = request.snapshot.requiredFieldNames,
                                  .recommendedFieldNames = request.snapshot.recommendedFieldNames,
                                  .optionalFieldNames = request.snapshot.optionalFieldNames};
    // Must come before the entered values are laid over: this step derives values from the draft
    // and the condition, and what the user typed has to win over them.
    working.fieldValuesByName = dependencies.synchronizedConditionFieldValues(
        request.snapshot.fieldValuesByName, conditionFieldNames(request.snapshot), condition);
    // With "grade" = "9" after the step above, an entry of " 10 " under the same key makes it
    // "10", and an entry of "  " removes it. Keys without an entry keep the value they had.
    for (const auto& [key, value] : request.currentFieldValuesByNormalizedName) {
        std::string entered = text::trimmed(value);
        if (entered.empty())
            working.fieldValuesByName.erase(key);
        else
            working.fieldValuesByName[key] = std::move(entered);
    }

    // The rules see the entered values too, so visible and required fields can follow what has
    // been typed so far, not just the chosen condition.
    const ConditionDrivenFieldRules rules = dependencies.conditionDrivenFieldRules(working,
                                                                                   request.categoryEditMetadata);
    std::vector<MassUpdateConditionFieldDefinition> definitions;
    definitions.reserve(rules.orderedVisibleConditionFieldNames.size());
    for (const std::string& name : rules.orderedVisibleConditionFieldNames) {
        // Metadata supplied by the rules takes precedence; the category's own is the fallback. The
        // pointer leads into one of those two maps, so `rules` has to stay alive while the loop
        // uses it.
        const EbayCategoryAspectMetadata* aspect = nullptr;
        if (const auto found = rules.fieldMetadataByNormalizedName.find(name);
            found != rules.fieldMetadataByNormalizedName.end())
            aspect = &found->second;
        else if (const auto fromCategory = request.categoryEditMetadata.fieldMetadataByNormalizedName.find(name);
                 fromCategory != request.categoryEditMetadata.fieldMetadataByNormalizedName.end())
            aspect = &fromCategory->second;

        MassUpdateConditionFieldDefinition definition{.normalizedFieldName = name};
        // The label comes from the first source that has one: the rules' display name, then the
        // field name in the metadata, then the normalized name itself.
        if (const auto label = rules.fieldDisplayNamesByNormalizedFieldName.find(name);
            label != rules.fieldDisplayNamesByNormalizedFieldName.end())
            definition.displayName = label->second;
        else
            definition.displayName = aspect ? aspect->fieldName : name;
        // A field known to neither map still gets a row, just without allowed values and with the
        // definition's default length limit.
        if (aspect) {
            definition.allowedValues = aspect->allowedValues;
            definition.maxLength = aspect->maxLength;
        }
        definition.isRequired = rules.requiredConditionFieldNames.contains(name);
        definitions.push_back(std::move(definition));
    }
    return definitions;
}

namespace {
// Declared ahead because `signature` calls it before its definition. The reopened unnamed
// namespace further down is the same one, so both name a single function.
std::optional<MassUpdateConditionSignature> signatureWithSemantics(
    const ListingEditorSnapshot& snapshot, const DraftCategoryEditMetadata& categoryEditMetadata,
    const Dependencies& dependencies, std::optional<std::vector<MassUpdateConditionSemanticSignature>> semantics);
} // namespace

std::optional<MassUpdateConditionSignature> signature(const ListingEditorSnapshot& snapshot,
                                                      const DraftCategoryEditMetadata& categoryEditMetadata,
                                                      const Dependencies& dependencies)
{
    // Without ready semantics the helper computes them itself; `availability` goes to the helper
    // directly to avoid repeating that work for each draft.
    return signatureWithSemantics(snapshot, categoryEditMetadata, dependencies, std::nullopt);
}

namespace {

/// A draft's signature; the category's semantic signatures are taken as
/// given when the caller already worked them out for the same metadata.
std::optional<MassUpdateConditionSignature> signatureWithSemantics(
    const ListingEditorSnapshot& snapshot, const DraftCategoryEditMetadata& categoryEditMetadata,
    const Dependencies& dependencies, std::optional<std::vector<MassUpdateConditionSemanticSignature>> semantics)
{
    const auto offered = displayOptions(snapshot, categoryEditMetadata, dependencies);
    // An empty list means there are no cases to compare, so it is reported as no signature. An
    // empty signature would make two such drafts look alike.
    if (offered.empty()) return std::nullopt;

    MassUpdateConditionSignature result;
    // Sorted tokens, so "New, Used" and "Used, New" give the same list. Repeats stay in, so the
    // number of options counts as well.
    for (const auto& value : offered) result.conditionOptions.push_back(dependencies.semanticToken(value));
    std::sort(result.conditionOptions.begin(), result.conditionOptions.end());
    result.semanticSignatures = semantics ? std::move(*semantics)
                                          : semanticSignatures(categoryEditMetadata, dependencies);

    const std::map<std::string, std::string> noEnteredValues;
    // One case per offered condition: the rules are run as if that condition had been chosen, with
    // no entries laid over the draft's own values. Drafts in one category can therefore still
    // differ, if their stored values lead the rules to other fields.
    for (const auto& value : offered) {
        MassUpdateConditionCaseSignature caseSignature{.normalizedConditionValue = dependencies.semanticToken(value)};
        const auto definitions = resolvedFieldDefinitions({.selectedCondition = value,
                                                           .currentFieldValuesByNormalizedName = noEnteredValues,
                                                           .snapshot = snapshot,
                                                           .categoryEditMetadata = categoryEditMetadata},
                                                          dependencies);
        for (const auto& definition : definitions) {
            // The display name is not carried over, so a different label alone does not separate
            // two drafts. Allowed values become tokens in the order they came, unlike the
            // condition options, which are sorted.
            MassUpdateConditionFieldSignature field{.normalizedFieldName = definition.normalizedFieldName,
                                                    .maxLength = definition.maxLength,
                                                    .isRequired = definition.isRequired};
            for (const auto& allowed : definition.allowedValues)
                field.allowedValues.push_back(dependencies.semanticToken(allowed));
            caseSignature.fieldSignatures.push_back(std::move(field));
        }
        sortByConditionKey(
            caseSignature.fieldSignatures,
            [](const MassUpdateConditionFieldSignature& f) -> const std::string& { return f.normalizedFieldName; });
        result.caseSignatures.push_back(std::move(caseSignature));
    }
    sortByConditionKey(result.caseSignatures, [](const MassUpdateConditionCaseSignature& c) -> const std::string& {
        return c.normalizedConditionValue;
    });
    return result;
}

} // namespace

// Runs in stages: current-value summary, category check, one signature per draft, then comparison
// with the first. Each stage covers the whole selection before the next begins, so a draft without
// a category at the end of the list is reported ahead of missing rules in the first draft.
MassUpdateConditionAvailability availability(const std::vector<MassUpdateConditionContext>& contexts,
                                             const Dependencies& dependencies)
{
    MassUpdateConditionAvailability result;
    if (contexts.empty()) {
        result.disabledReason = std::string(noSelectionReason);
        return result;
    }

    std::vector<std::string> currentValues;
    for (const auto& context : contexts) {
        std::string value = text::trimmed(
            dependencies.resolvedEditorConditionValue(context.snapshot, context.categoryEditMetadata));
        if (!value.empty()) currentValues.push_back(std::move(value));
    }
    // Drafts with a blank condition were left out above, so "New", "" and "new " still give
    // "Current value: New" with the default normalizing. Two distinct values, or none, leave the
    // summary unset.
    const auto distinctValues = dependencies.normalizeAllowedValues(currentValues);
    if (distinctValues.size() == 1) result.currentConditionSummary = "Current value: " + distinctValues.front();

    // Returns a copy of `result` as it stands, so a refusal carries the summary set above. The
    // representative context and the options are filled in at the very end and are therefore
    // missing from a refusal.
    const auto refuse = [&result](std::string_view reason) {
        result.disabledReason = std::string(reason);
        return result;
    };
    for (const auto& context : contexts) {
        if (text::isBlank(context.snapshot.categoryID)) return refuse(missingCategoryReason);
    }
    // A signature depends only on the category's metadata and on the draft's
    // category id, field names and field values (the condition rules read
    // nothing else), so drafts alike in those share one computation.
    using SignatureKey = std::tuple<std::map<std::string, std::string>, std::size_t, std::string,
                                    std::vector<std::string>, std::vector<std::string>, std::vector<std::string>>;
    // Holds pointers into `contexts`, which does not change during the call. Entry i of
    // `semanticsByMetadata` belongs to entry i here, so the two must grow together.
    std::vector<const DraftCategoryEditMetadata*> distinctMetadata;
    std::vector<std::vector<MassUpdateConditionSemanticSignature>> semanticsByMetadata;
    std::map<SignatureKey, std::size_t> signatureIndexByKey;
    std::vector<MassUpdateConditionSignature> distinctSignatures;
    std::vector<std::size_t> signatureIndexByContext;
    signatureIndexByContext.reserve(contexts.size());
    for (const auto& context : contexts) {
        const auto& metadata = context.categoryEditMetadata;
        std::size_t metadataIndex = 0;
        // A linear search by equality; the position found then stands for the whole metadata in
        // the key. Drafts with metadata M, N, M get the indexes 0, 1, 0.
        while (metadataIndex < distinctMetadata.size() && !(*distinctMetadata[metadataIndex] == metadata))
            ++metadataIndex;
        if (metadataIndex == distinctMetadata.size()) {
            distinctMetadata.push_back(&metadata);
            semanticsByMetadata.push_back(semanticSignatures(metadata, dependencies));
        }
        const auto& snapshot = context.snapshot;
        // Field values first: they tell drafts apart soonest.
        SignatureKey key{snapshot.fieldValuesByName,
                         metadataIndex,
                         snapshot.categoryID,
                         snapshot.requiredFieldNames,
                         snapshot.recommendedFieldNames,
                         snapshot.optionalFieldNames};
        if (const auto known = signatureIndexByKey.find(key); known != signatureIndexByKey.end()) {
            signatureIndexByContext.push_back(known->second);
            continue;
        }
        // The cached semantics are passed as a copy, because a later draft with the same metadata
        // but other field values needs them again.
        auto contextSignature = signatureWithSemantics(snapshot, metadata, dependencies,
                                                       semanticsByMetadata[metadataIndex]);
        if (!contextSignature) return refuse(unavailableRulesReason);
        // The size is read before the `push_back`, so it is the index the new signature is about
        // to get; both index entries must be written first. If the first and third of three drafts
        // share a key, `signatureIndexByContext` ends as 0, 1, 0 with two signatures stored.
        signatureIndexByKey.emplace(std::move(key), distinctSignatures.size());
        signatureIndexByContext.push_back(distinctSignatures.size());
        distinctSignatures.push_back(std::move(*contextSignature));
    }
    // Pointers are taken only now that `distinctSignatures` has stopped growing; a `push_back` may
    // move its elements, which is why the loop above recorded indexes. Each draft that got this
    // far added one index, and the selection is not empty, so `front()` is valid.
    std::vector<const MassUpdateConditionSignature*> signatures;
    for (std::size_t index : signatureIndexByContext) signatures.push_back(&distinctSignatures[index]);
    const auto& reference = *signatures.front();
    for (std::size_t index = 1; index < signatures.size(); ++index) {
        // The options are part of the signature as well, so they are tested first to give the more
        // specific reason. The earliest differing draft decides: if the second differs in rules
        // and the third in options, the answer is different rules. A single draft skips the loop
        // and is accepted.
        if (signatures[index]->conditionOptions != reference.conditionOptions) return refuse(differentOptionsReason);
        if (*signatures[index] != reference) return refuse(differentRulesReason);
    }

    // With all signatures equal, the first draft can stand for the rest. The options given out are
    // its display texts in offered order, not the sorted tokens used for comparing.
    const auto& first = contexts.front();
    result.representativeContext = first;
    result.conditionOptions = displayOptions(first.snapshot, first.categoryEditMetadata, dependencies);
    return result;
}

std::optional<std::string> validationMessage(const MassUpdateConditionAvailability& availability,
                                             const SavedDraftMassUpdateConditionState& conditionState,
                                             const Dependencies& dependencies)
{
    // These cases have nothing to validate: no draft to take the rules from, an edit already
    // refused for a reason of its own, or condition editing switched off.
    if (!availability.representativeContext || availability.disabledReason || !conditionState.isEnabled)
        return std::nullopt;
    const std::string condition = text::trimmed(conditionState.selectedCondition);
    if (condition.empty()) return "Select a condition to apply.";

    const auto& representative = *availability.representativeContext;
    const auto definitions = resolvedFieldDefinitions(
        {.selectedCondition = condition,
         .currentFieldValuesByNormalizedName = conditionState.fieldValuesByNormalizedName,
         .snapshot = representative.snapshot,
         .categoryEditMetadata = representative.categoryEditMetadata},
        dependencies);
    // Stops at the first gap in the rules' order, so one message is shown at a time. Only the
    // entry itself counts: a required field left blank is reported even when the representative
    // draft already stores a value for it.
    for (const auto& definition : definitions) {
        if (!definition.isRequired) continue;
        const auto entry = conditionState.fieldValuesByNormalizedName.find(definition.normalizedFieldName);
        if (entry == conditionState.fieldValuesByNormalizedName.end() || text::isBlank(entry->second))
            return "'" + definition.displayName + "' is required for condition '" + condition + "'.";
    }
    return std::nullopt;
}

} // namespace quendral::MassUpdateConditionCoordinator
