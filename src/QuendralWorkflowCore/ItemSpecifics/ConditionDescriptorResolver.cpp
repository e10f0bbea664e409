#include "QuendralWorkflowCore/ItemSpecifics/ConditionDescriptorResolver.h"

#include <optional>

#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/Drafts/SellerSpelledValue.h"
#include "QuendralFoundation/Text.h"

namespace quendral {

std::vector<std::string> ResolvedConditionDescriptorFields::orderedVisibleConditionFieldNames() const
{
    std::vector<std::string> names;
    for (const auto& field : fields) names.push_back(field.normalizedFieldName);
    return names;
}

std::set<std::string> ResolvedConditionDescriptorFields::visibleConditionFieldNames() const
{
    std::set<std::string> names;
    for (const auto& field : fields) names.insert(field.normalizedFieldName);
    return names;
}

std::set<std::string> ResolvedConditionDescriptorFields::requiredConditionFieldNames() const
{
    std::set<std::string> names;
    for (const auto& field : fields) {
        if (field.descriptor.usage == "REQUIRED") names.insert(field.normalizedFieldName);
    }
    return names;
}

std::map<std::string, std::string> ResolvedConditionDescriptorFields::fieldDisplayNamesByNormalizedName() const
{
    std::map<std::string, std::string> names;
    for (const auto& field : fields) names[field.normalizedFieldName] = field.displayName;
    return names;
}

std::map<std::string, EbayCategoryAspectMetadata> ResolvedConditionDescriptorFields::fieldMetadataByNormalizedName()
    const
{
    std::map<std::string, EbayCategoryAspectMetadata> metadata;
    for (const auto& field : fields) metadata[field.normalizedFieldName] = field.metadata;
    return metadata;
}

namespace ConditionDescriptorResolver {
namespace {

using DescriptorValue = EbayCategoryConditionDescriptorValueMetadata;
using DescriptorValues = std::vector<DescriptorValue>;

struct DescriptorFieldValueLookup {
    std::map<std::string, std::string> valuesByNormalizedKey;
    std::map<std::string, std::string> nonBlankValuesByNormalizedKey;
};

DescriptorFieldValueLookup makeDescriptorFieldValueLookup(const std::map<std::string, std::string>& values)
{
    DescriptorFieldValueLookup lookup;
    for (const auto& [name, value] : values) {
        const std::string key = normalizedListingFieldKey(name);
        if (key.empty()) continue;
        lookup.valuesByNormalizedKey.emplace(key, value);
        if (!text::isBlank(value)) lookup.nonBlankValuesByNormalizedKey.emplace(key, value);
    }
    return lookup;
}

std::string lookedUpDescriptorValue(std::string_view normalizedFieldName, const DescriptorFieldValueLookup& lookup)
{
    const auto aliases = fieldAliases(normalizedFieldName);
    for (const std::string& alias : aliases) {
        if (const auto found = lookup.nonBlankValuesByNormalizedKey.find(alias);
            found != lookup.nonBlankValuesByNormalizedKey.end()) {
            return found->second;
        }
    }
    for (const std::string& alias : aliases) {
        if (const auto found = lookup.valuesByNormalizedKey.find(alias); found != lookup.valuesByNormalizedKey.end()) {
            return found->second;
        }
    }
    return {};
}

DescriptorValues filteredDescriptorValues(const DescriptorValues& values,
                                          const std::map<std::string, std::vector<std::string>>& selectedByDescriptor)
{
    DescriptorValues kept;
    for (const DescriptorValue& value : values) {
        const std::string requiredDescriptor = text::trimmed(value.applicableDescriptorID.value_or(""));
        if (requiredDescriptor.empty()) {
            kept.push_back(value);
            continue;
        }
        const auto selected = selectedByDescriptor.find(requiredDescriptor);
        if (selected == selectedByDescriptor.end() || selected->second.empty()) continue;
        std::vector<std::string> requiredValueIDs;
        for (const std::string& id : value.applicableDescriptorValueIDs.value_or(std::vector<std::string>{})) {
            if (!text::isBlank(id)) requiredValueIDs.push_back(text::trimmed(id));
        }
        bool passes = requiredValueIDs.empty();
        for (const std::string& id : requiredValueIDs) {
            for (const std::string& chosen : selected->second) passes |= text::equalsCaseInsensitive(id, chosen);
        }
        if (passes) kept.push_back(value);
    }
    return kept;
}

std::optional<DescriptorValue> matchingDescriptorValue(std::string_view rawText, const DescriptorValues& allowed)
{
    // A stored grade is the seller's text (or the model's, read off a slab):
    // it names a value only as the one matcher of a seller's text reads it,
    // so "1.0" is the grade 1 and never 10, and "95" is no grade at all.
    // Each value is read as two entries, its ID and then its name.
    const auto index = sellerSpelledEntryIndex(
        rawText, {.count = 2 * allowed.size(), .text = [&](std::size_t i) -> std::string_view {
                      const DescriptorValue& value = allowed[i / 2];
                      return i % 2 == 0 ? std::string_view(value.valueID) : std::string_view(value.valueName);
                  }});
    if (!index) return std::nullopt;
    return allowed[*index / 2];
}

bool descriptorAllowsMultipleValues(const EbayCategoryConditionDescriptorMetadata& descriptor)
{
    const std::string cardinality = text::uppercased(text::trimmed(descriptor.cardinality));
    return cardinality == "MULTI" || cardinality == "MULTIPLE";
}

std::string descriptorValueIdentity(const DescriptorValue& value)
{
    const std::string id = text::trimmed(value.valueID);
    if (!id.empty()) return "id:" + text::folded(id, true, false);
    const std::string name = text::trimmed(value.valueName);
    return "key:" + normalizedListingFieldKey(name.empty() ? id : name);
}

DescriptorValues resolvedSelectedDescriptorValues(std::string_view raw,
                                                  const EbayCategoryConditionDescriptorMetadata& descriptor,
                                                  const DescriptorValues& allowed)
{
    if (text::isBlank(raw) || allowed.empty()) return {};
    if (auto whole = matchingDescriptorValue(raw, allowed)) return {*whole};
    std::vector<std::string> pieces;
    std::string current;
    const std::string trimmedRaw = text::trimmed(raw);
    for (const char character : trimmedRaw) {
        if (character == ',' || character == ';' || character == '|') {
            pieces.push_back(current);
            current.clear();
        } else {
            current.push_back(character);
        }
    }
    pieces.push_back(current);
    std::erase_if(pieces, [](const std::string& piece) { return text::isBlank(piece); });
    if (!descriptorAllowsMultipleValues(descriptor) || pieces.size() < 2) return {};
    DescriptorValues selected;
    std::set<std::string> seen;
    for (const std::string& piece : pieces) {
        auto match = matchingDescriptorValue(piece, allowed);
        if (!match) return {};
        if (seen.insert(descriptorValueIdentity(*match)).second) selected.push_back(*match);
    }
    return selected;
}

std::string descriptorDisplayName(const std::string& descriptorName, const std::string& normalizedFieldName)
{
    if (normalizedFieldName == "professionalgrader" || normalizedFieldName == "grader") return "Professional Grader";
    if (normalizedFieldName == "certificationnumber") return "Certification Number";
    if (normalizedFieldName == "cardcondition") return "Card Condition";
    if (normalizedFieldName == "conditiontype") return "Condition Type";
    const std::string trimmedName = text::trimmed(descriptorName);
    return trimmedName.empty() ? normalizedFieldName : trimmedName;
}

EbayCategoryAspectMetadata syntheticDescriptorAspectMetadata(const EbayCategoryConditionDescriptorMetadata& descriptor,
                                                             const std::string& displayName,
                                                             const DescriptorValues& allowed)
{
    std::vector<std::string> names;
    for (const DescriptorValue& value : allowed) {
        std::string name = valueDisplayName(value);
        if (!text::isBlank(name)) names.push_back(std::move(name));
    }
    std::string mode = text::uppercased(text::trimmed(descriptor.mode));
    if (mode.empty()) mode = names.empty() ? "FREE_TEXT" : "SELECTION_ONLY";
    return EbayCategoryAspectMetadata{
        .fieldName = displayName,
        .aspectUsage = descriptor.usage,
        .aspectRequired = descriptor.usage == "REQUIRED",
        .aspectMode = mode,
        .itemToAspectCardinality = descriptor.cardinality,
        .allowedValues = std::move(names),
        .maxLength = descriptor.maxLength,
    };
}

} // namespace

std::string normalizedDescriptorFieldName(std::string_view name)
{
    std::string key = normalizedListingFieldKey(name);
    return key == "grader" ? std::string("professionalgrader") : key;
}

std::vector<std::string> fieldAliases(std::string_view normalizedFieldName)
{
    if (normalizedFieldName == "professionalgrader" || normalizedFieldName == "grader") {
        return {"professionalgrader", "grader"};
    }
    if (normalizedFieldName == "graded" || normalizedFieldName == "conditiontype") return {"graded", "conditiontype"};
    return {std::string(normalizedFieldName)};
}

std::set<std::string> controlledFieldNames(const std::vector<EbayCategoryConditionMetadata>& conditions)
{
    std::set<std::string> names;
    for (const auto& condition : conditions) {
        for (const auto& descriptor : condition.conditionDescriptors) {
            for (std::string& alias : fieldAliases(normalizedDescriptorFieldName(descriptor.descriptorName))) {
                names.insert(std::move(alias));
            }
        }
    }
    return names;
}

std::string resolvedFieldValue(std::string_view normalizedFieldName,
                               const std::map<std::string, std::string>& fieldValuesByName)
{
    return lookedUpDescriptorValue(normalizedFieldName, makeDescriptorFieldValueLookup(fieldValuesByName));
}

std::string valueDisplayName(const EbayCategoryConditionDescriptorValueMetadata& value)
{
    std::string name = text::trimmed(value.valueName);
    return name.empty() ? text::trimmed(value.valueID) : name;
}

ResolvedConditionDescriptorFields resolveFields(const EbayCategoryConditionMetadata& condition,
                                                const std::map<std::string, std::string>& fieldValuesByName,
                                                const std::set<std::string>& excludedNormalizedFieldNames)
{
    const auto lookup = makeDescriptorFieldValueLookup(fieldValuesByName);
    ResolvedConditionDescriptorFields result;
    std::set<std::string> resolvedIDs;
    std::map<std::string, std::vector<std::string>> selectedByDescriptor;
    std::vector<EbayCategoryConditionDescriptorMetadata> pending = condition.conditionDescriptors;
    // eBay links descriptors that go together both ways (the Professional
    // Grader with the Grade, each naming the other): when a pass finds every
    // remaining descriptor waiting, the ones that wait only on each other are
    // resolved together in one more pass. When that finds nothing either, a
    // required descriptor is resolved whatever it waits on: a Grade that names
    // a blank or merely recommended grader is still the Grade eBay demands,
    // so it shows and is asked for. Any other descriptor waiting on one that
    // resolved to nothing, or that the condition lacks, still shows none.
    enum class Pass { ordinary, mutualWaits, requiredRegardless };
    Pass pass = Pass::ordinary;
    while (!pending.empty()) {
        std::set<std::string> pendingIDs;
        if (pass == Pass::mutualWaits) {
            for (const auto& descriptor : pending) pendingIDs.insert(text::trimmed(descriptor.descriptorID));
        }
        std::vector<EbayCategoryConditionDescriptorMetadata> deferred;
        bool progress = false;
        for (const auto& descriptor : pending) {
            const std::string id = text::trimmed(descriptor.descriptorID);
            bool waiting = false;
            if (pass != Pass::requiredRegardless || descriptor.usage != "REQUIRED") {
                for (const std::string& dependency : descriptor.applicableDescriptorIDs) {
                    const std::string trimmedDependency = text::trimmed(dependency);
                    if (!trimmedDependency.empty() && !resolvedIDs.contains(trimmedDependency) &&
                        !pendingIDs.contains(trimmedDependency))
                        waiting = true;
                }
            }
            if (waiting) {
                deferred.push_back(descriptor);
                continue;
            }
            const std::string key = normalizedDescriptorFieldName(descriptor.descriptorName);
            const std::string raw = lookedUpDescriptorValue(key, lookup);
            DescriptorValues allowed = filteredDescriptorValues(descriptor.descriptorValues, selectedByDescriptor);
            // Only what the seller's text selects: eBay's default value is
            // a suggestion, never the seller's answer (a blank grade is a
            // missing grade, not eBay's "10").
            DescriptorValues selected = resolvedSelectedDescriptorValues(raw, descriptor, allowed);
            std::vector<std::string> selectedIDs;
            for (const DescriptorValue& value : selected) {
                if (!text::isBlank(value.valueID)) selectedIDs.push_back(text::trimmed(value.valueID));
            }
            if (!id.empty() && !selectedIDs.empty()) selectedByDescriptor[id] = selectedIDs;
            if (!id.empty() && (!selectedIDs.empty() || !text::isBlank(raw))) resolvedIDs.insert(id);
            if (!excludedNormalizedFieldNames.contains(key)) {
                const std::string displayName = descriptorDisplayName(descriptor.descriptorName, key);
                EbayCategoryAspectMetadata metadata = syntheticDescriptorAspectMetadata(descriptor, displayName,
                                                                                        allowed);
                result.fields.push_back(ResolvedConditionDescriptorField{
                    .descriptor = descriptor,
                    .normalizedFieldName = key,
                    .displayName = displayName,
                    .rawValue = raw,
                    .allowedValues = std::move(allowed),
                    .selectedValues = std::move(selected),
                    .metadata = std::move(metadata),
                });
            }
            progress = true;
        }
        if (deferred.empty() || (!progress && pass == Pass::requiredRegardless)) break;
        pass = progress ? Pass::ordinary : pass == Pass::ordinary ? Pass::mutualWaits : Pass::requiredRegardless;
        pending = std::move(deferred);
    }
    return result;
}

} // namespace ConditionDescriptorResolver
} // namespace quendral
