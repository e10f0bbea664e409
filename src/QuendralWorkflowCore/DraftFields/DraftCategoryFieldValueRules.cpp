#include "QuendralWorkflowCore/DraftFields/DraftCategoryFieldValueRules.h"

#include <algorithm>
#include <initializer_list>
#include <set>

#include <nlohmann/json.hpp>

#include "QuendralDomain/CategoryPolicy/EbayItemSpecificConstraintPolicy.h"
#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralFoundation/Locale.h"
#include "QuendralFoundation/Regex.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftConditionFields/DraftConditionValueLabels.h"
#include "QuendralWorkflowCore/ListingText/ListingDescriptionPostprocessingCoordinator.h"

namespace quendral::DraftCategoryFieldValueRules {

namespace FieldValueStage = DraftBuilderFieldValueResolutionCoordinator;

namespace {

std::optional<EbayCategoryAspectMetadata> draftFieldRulesOptionalMetadata(const EbayCategoryAspectMetadata* metadata)
{
    return metadata ? std::optional<EbayCategoryAspectMetadata>(*metadata) : std::nullopt;
}

std::vector<std::string> draftFieldRulesCleanedAllowedValues(const std::vector<std::string>& values)
{
    std::vector<std::string> cleaned;
    for (const std::string& value : values) {
        std::string trimmedValue = text::trimmed(value);
        if (!trimmedValue.empty()) cleaned.push_back(std::move(trimmedValue));
    }
    return cleaned;
}

std::string draftFieldRulesAspectMode(const EbayCategoryAspectMetadata* metadata)
{
    return metadata ? text::uppercased(text::trimmed(metadata->aspectMode)) : std::string();
}

std::string draftFieldRulesDigits(std::string_view value)
{
    std::string digits;
    for (const char c : value) {
        if (c >= '0' && c <= '9') digits.push_back(c);
    }
    return digits;
}

/// The enumeration value ("USED_GOOD") a condition text or id stands for.
std::optional<std::string> draftFieldRulesConditionEnum(std::string_view conditionText)
{
    return DraftConditionValueLabels::resolvedConditionEnumValue(conditionText, {});
}

} // namespace

std::string normalizedEbayFieldKey(std::string_view name) { return normalizedListingFieldKey(name); }

std::vector<std::string> orderedEbayCategoryFieldNames(const std::vector<std::string>& requiredFieldNames,
                                                       const std::vector<std::string>& recommendedFieldNames,
                                                       const std::vector<std::string>& optionalFieldNames)
{
    std::vector<std::string> ordered;
    std::set<std::string> seenKeys;
    for (const auto* list : {&requiredFieldNames, &recommendedFieldNames, &optionalFieldNames}) {
        for (const std::string& name : *list) {
            std::string trimmedName = text::trimmed(name);
            const std::string key = normalizedEbayFieldKey(trimmedName);
            if (trimmedName.empty() || key.empty() || !seenKeys.insert(key).second) continue;
            ordered.push_back(std::move(trimmedName));
        }
    }
    return ordered;
}

FieldValues mappedEbayCatalogValues(const FieldValues& catalogValues, const std::vector<std::string>& orderedFieldNames)
{
    std::map<std::string, std::string> orderedNameByKey;
    for (const std::string& name : orderedFieldNames) {
        orderedNameByKey.try_emplace(normalizedEbayFieldKey(name), text::trimmed(name));
    }
    FieldValues mapped;
    for (const auto& [name, value] : catalogValues) {
        const std::string trimmedValue = text::trimmed(value);
        if (trimmedValue.empty()) continue;
        const auto target = orderedNameByKey.find(normalizedEbayFieldKey(name));
        const std::string targetName = target != orderedNameByKey.end() ? target->second : text::trimmed(name);
        if (targetName.empty() || mapped.contains(targetName)) continue;
        mapped[targetName] = trimmedValue;
    }
    return mapped;
}

std::vector<std::string> deduplicatedTrimmedStrings(const std::vector<std::string>& values)
{
    std::vector<std::string> result;
    std::set<std::string> seen;
    for (const std::string& value : values) {
        std::string trimmedValue = text::trimmed(value);
        if (trimmedValue.empty() || !seen.insert(text::lowercased(trimmedValue)).second) continue;
        result.push_back(std::move(trimmedValue));
    }
    return result;
}

DraftCategoryEditMetadata makeDraftCategoryEditMetadata(
    const std::vector<std::string>& requiredFieldNames, const std::vector<std::string>& recommendedFieldNames,
    const std::vector<std::string>& optionalFieldNames, const std::vector<EbayCategoryAspectMetadata>& fieldMetadata,
    const std::vector<EbayCategoryConditionMetadata>& conditionMetadata)
{
    DraftCategoryEditMetadata metadata;
    metadata.requiredFieldNames = deduplicatedTrimmedStrings(requiredFieldNames);
    metadata.recommendedFieldNames = deduplicatedTrimmedStrings(recommendedFieldNames);
    metadata.optionalFieldNames = deduplicatedTrimmedStrings(optionalFieldNames);
    for (const EbayCategoryAspectMetadata& aspect : fieldMetadata) {
        const std::string key = normalizedEbayFieldKey(aspect.fieldName);
        if (!key.empty()) metadata.fieldMetadataByNormalizedName[key] = aspect;
    }
    std::set<std::string> seenValues;
    std::set<std::string> seenEnums;
    for (const EbayCategoryConditionMetadata& condition : conditionMetadata) {
        std::string value = text::trimmed(condition.conditionDescription);
        if (value.empty()) value = text::trimmed(condition.conditionID);
        if (!value.empty() && seenValues.insert(text::lowercased(value)).second) {
            metadata.allowedConditionValues.push_back(value);
        }
        for (const std::string& source : {condition.conditionID, condition.conditionDescription}) {
            const std::optional<std::string> mapped = draftFieldRulesConditionEnum(text::trimmed(source));
            if (!mapped) continue;
            std::string enumValue = text::uppercased(text::trimmed(*mapped));
            if (!enumValue.empty() && seenEnums.insert(enumValue).second) {
                metadata.allowedConditionEnums.push_back(std::move(enumValue));
            }
        }
    }
    metadata.conditionMetadata = conditionMetadata;
    return metadata;
}

bool draftAspectAllowsCustomValue(const EbayCategoryAspectMetadata* metadata)
{
    const std::string mode = draftFieldRulesAspectMode(metadata);
    if (mode == "SELECTION_ONLY") return false;
    if (mode == "FREE_TEXT") return true;
    return !metadata || draftFieldRulesCleanedAllowedValues(metadata->allowedValues).empty();
}

std::optional<std::string> resolvedSingleDraftAspectAllowedValue(std::string_view textValue,
                                                                 const std::vector<std::string>& allowedValues)
{
    const std::string trimmedText = text::trimmed(textValue);
    if (trimmedText.empty()) return std::nullopt;
    for (const std::string& allowed : allowedValues) {
        if (text::equalsCaseInsensitive(allowed, trimmedText)) return allowed;
    }
    const std::string key = normalizedEbayFieldKey(trimmedText);
    if (!key.empty()) {
        for (const std::string& allowed : allowedValues) {
            if (normalizedEbayFieldKey(allowed) == key) return allowed;
        }
    }
    for (const std::string& candidate : draftAspectAliasCandidates(trimmedText)) {
        const std::string candidateKey = normalizedEbayFieldKey(candidate);
        for (const std::string& allowed : allowedValues) {
            if (text::equalsCaseInsensitive(allowed, candidate) || normalizedEbayFieldKey(allowed) == candidateKey) {
                return allowed;
            }
        }
    }
    return std::nullopt;
}

std::vector<std::string> draftAspectAliasCandidates(std::string_view textValue)
{
    const std::string trimmedText = text::trimmed(textValue);
    if (trimmedText.empty()) return {};
    std::u32string letters;
    for (const char32_t codePoint : text::codePoints(text::uppercased(trimmedText))) {
        if (text::isLetter(codePoint)) letters.push_back(codePoint);
    }
    const std::string aliasKey = text::fromCodePoints(letters);
    if (aliasKey.empty()) return {};
    std::vector<std::string> candidates;
    if (letters.size() == 2) {
        const std::vector<std::string> regionCodes = locale::isoRegionCodes();
        const auto region = std::find_if(regionCodes.begin(), regionCodes.end(), [&aliasKey](const std::string& code) {
            return text::equalsCaseInsensitive(code, aliasKey);
        });
        if (region != regionCodes.end()) {
            std::string name = locale::regionDisplayName(*region, "en_US_POSIX");
            if (!name.empty()) candidates.push_back(std::move(name));
        }
    }
    // Sellers and models write countries the short way; categories list them in full.
    static const std::map<std::string, std::vector<std::string>, std::less<>> countryAliases = {
        {"USA", {"United States", "United States of America"}},
        {"UNITEDSTATESOFAMERICA", {"United States", "United States of America"}},
        {"UK", {"United Kingdom"}},
        {"GB", {"United Kingdom"}},
        {"GREATBRITAIN", {"United Kingdom"}},
        {"UAE", {"United Arab Emirates"}},
    };
    if (const auto aliases = countryAliases.find(aliasKey); aliases != countryAliases.end()) {
        candidates.insert(candidates.end(), aliases->second.begin(), aliases->second.end());
    }
    std::vector<std::string> distinct;
    std::set<std::string> seenKeys;
    for (std::string& candidate : candidates) {
        const std::string candidateKey = normalizedEbayFieldKey(candidate);
        if (candidateKey.empty() || !seenKeys.insert(candidateKey).second) continue;
        distinct.push_back(std::move(candidate));
    }
    return distinct;
}

std::optional<std::string> resolvedPartialDraftAspectAllowedValue(std::string_view textValue,
                                                                  const std::vector<std::string>& allowedValues)
{
    const std::string key = normalizedEbayFieldKey(textValue);
    if (key.empty()) return std::nullopt;
    std::optional<std::string> found;
    for (const std::string& allowed : allowedValues) {
        const std::string allowedKey = normalizedEbayFieldKey(allowed);
        if (allowedKey.empty()) continue;
        if (allowedKey.find(key) == std::string::npos && key.find(allowedKey) == std::string::npos) continue;
        if (found) return std::nullopt;
        found = allowed;
    }
    return found;
}

std::optional<std::string> normalizedDraftAspectValue(std::string_view textValue,
                                                      const std::vector<std::string>& allowedValues)
{
    const std::string trimmedText = text::trimmed(textValue);
    if (trimmedText.empty()) return std::nullopt;
    const std::vector<std::string> allowed = draftFieldRulesCleanedAllowedValues(allowedValues);
    if (allowed.empty()) return trimmedText;
    if (auto single = resolvedSingleDraftAspectAllowedValue(trimmedText, allowed)) return single;
    const std::size_t open = trimmedText.rfind('[');
    const std::size_t close = trimmedText.rfind(']');
    if (open != std::string::npos && close != std::string::npos && open < close) {
        if (auto inner = normalizedDraftAspectValue(trimmedText.substr(open + 1, close - open - 1), allowed)) {
            return inner;
        }
    }
    std::vector<std::string> parts;
    std::string current;
    for (const char c : trimmedText) {
        if (c == ',' || c == ';' || c == '|') {
            parts.push_back(current);
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    parts.push_back(current);
    std::vector<std::string> nonEmptyParts;
    for (const std::string& part : parts) {
        std::string trimmedPart = text::trimmed(part);
        if (!trimmedPart.empty()) nonEmptyParts.push_back(std::move(trimmedPart));
    }
    if (nonEmptyParts.size() >= 2) {
        std::vector<std::string> resolved;
        for (const std::string& part : nonEmptyParts) {
            std::optional<std::string> value = resolvedSingleDraftAspectAllowedValue(part, allowed);
            if (!value) value = resolvedPartialDraftAspectAllowedValue(part, allowed);
            if (!value) return std::nullopt;
            resolved.push_back(std::move(*value));
        }
        return text::join(resolved, ", ");
    }
    return resolvedPartialDraftAspectAllowedValue(trimmedText, allowed);
}

std::optional<std::string> autoFilledDraftAspectValue(const EbayCategoryAspectMetadata& metadata)
{
    if (draftFieldRulesAspectMode(&metadata) != "SELECTION_ONLY") return std::nullopt;
    const std::vector<std::string> allowed = draftFieldRulesCleanedAllowedValues(metadata.allowedValues);
    if (allowed.size() != 1) return std::nullopt;
    return allowed.front();
}

namespace {

/// Lower-cased, with "-", "/" and "&" read as spaces: 'Multi-Color' is 'multi color'.
std::string draftColorRulesSpacedForm(std::string_view value)
{
    std::string spaced = text::lowercased(value);
    for (char& c : spaced) {
        if (c == '-' || c == '/' || c == '&') c = ' ';
    }
    return spaced;
}

std::vector<std::string> draftColorRulesWords(std::string_view value)
{
    return text::alphanumericRuns(text::lowercased(value));
}

bool draftColorRulesIsMulticolorValue(std::string_view value)
{
    const std::string spaced = draftColorRulesSpacedForm(value);
    return spaced == "multicolor" || spaced == "multi color";
}

bool draftColorRulesContainsAny(std::string_view spacedValue, std::initializer_list<std::string_view> phrases)
{
    return std::any_of(phrases.begin(), phrases.end(),
                       [spacedValue](std::string_view phrase) { return text::contains(spacedValue, phrase); });
}

std::string draftColorRulesStrippingEnds(const std::string& value, std::string_view characters)
{
    const std::size_t first = value.find_first_not_of(characters);
    if (first == std::string::npos) return {};
    const std::size_t last = value.find_last_not_of(characters);
    return value.substr(first, last - first + 1);
}

} // namespace

bool draftAspectLooksLikeColorField(const EbayCategoryAspectMetadata* metadata)
{
    const std::string key = normalizedEbayFieldKey(metadata ? text::trimmed(metadata->fieldName) : std::string());
    return key == "color" || text::contains(key, "maincolor") || text::contains(key, "primarycolor");
}

bool colorValueRequestsMulticolor(std::string_view spacedValue)
{
    return draftColorRulesContainsAny(spacedValue, {"multicolor", "multi color", "multi colored", "multicolored"});
}

bool shouldTreatColorValueAsBalancedOrMixed(std::string_view spacedValue)
{
    return colorValueRequestsMulticolor(spacedValue) ||
           draftColorRulesContainsAny(spacedValue, {"rainbow", "colorful", "variegated", "assorted", "mixed color",
                                                    "mixed colors", "various colors", "multiple colors", "many colors",
                                                    "balanced", "evenly", "equal parts", "equal mix", "no dominant",
                                                    "no single dominant", "no clear dominant"});
}

std::optional<std::string> extractedPrimaryColorCandidate(std::string_view value)
{
    static const Regex withColorWord(R"((?:main|primary|dominant)\s+color\s*[:=-]?\s*([a-z0-9][a-z0-9\s/&,\-]+))",
                                     RegexOption::caseInsensitive);
    static const Regex withoutColorWord(R"((?:main|primary|dominant)\s*[:=-]?\s*([a-z0-9][a-z0-9\s/&,\-]+))",
                                        RegexOption::caseInsensitive);
    for (const Regex* pattern : {&withColorWord, &withoutColorWord}) {
        const std::optional<RegexMatch> match = pattern->firstMatch(value);
        if (!match || match->groups.empty() || !match->groups.front()) continue;
        std::string phrase = draftColorRulesStrippingEnds(text::trimmed(*match->groups.front()), ".!,;:- ");
        if (!phrase.empty()) return phrase;
    }
    return std::nullopt;
}

std::vector<std::string> primaryColorCandidateVariants(std::string_view value)
{
    static const Regex joiners(R"(\s+(?:with|and|plus|accented\s+by|accented\s+with)\s+)",
                               RegexOption::caseInsensitive);
    static const Regex accents(R"(\s+accents?\b.*$)", RegexOption::caseInsensitive);
    static const Regex trim(R"(\s+trim\b.*$)", RegexOption::caseInsensitive);
    const std::string trimmedValue = text::trimmed(value);
    if (trimmedValue.empty()) return {};
    std::vector<std::string> variants{trimmedValue};
    for (const Regex* pattern : {&joiners, &accents, &trim}) {
        std::string variant = text::trimmed(pattern->replaceAll(trimmedValue, ""));
        if (!variant.empty()) variants.push_back(std::move(variant));
    }
    std::string piece;
    for (const char c : trimmedValue + ",") {
        if (c == ',' || c == ';' || c == '/') {
            if (std::string trimmedPiece = text::trimmed(piece); !trimmedPiece.empty()) {
                variants.push_back(std::move(trimmedPiece));
            }
            piece.clear();
        } else {
            piece.push_back(c);
        }
    }
    std::vector<std::string> distinct;
    for (std::string& variant : variants) {
        const bool repeated = std::any_of(distinct.begin(), distinct.end(), [&variant](const std::string& earlier) {
            return text::equalsCaseInsensitive(earlier, variant);
        });
        if (!repeated) distinct.push_back(std::move(variant));
    }
    return distinct;
}

std::vector<std::string> colorComparableWords(std::string_view value) { return draftColorRulesWords(value); }

std::vector<std::string> resolvedDraftColorMatches(std::string_view value,
                                                   const std::vector<std::string>& allowedValues)
{
    const std::vector<std::string> wordList = draftColorRulesWords(value);
    const std::set<std::string> words(wordList.begin(), wordList.end());
    const std::string spaced = draftColorRulesSpacedForm(value);
    if (words.empty() && spaced.empty()) return {};
    std::vector<std::string> matches;
    std::set<std::string> matchedKeys;
    for (const std::string& allowed : allowedValues) {
        const std::string key = normalizedEbayFieldKey(allowed);
        if (key.empty() || draftColorRulesIsMulticolorValue(allowed)) continue;
        const std::vector<std::string> allowedWords = draftColorRulesWords(allowed);
        const bool everyWordNamed = !allowedWords.empty() &&
                                    std::all_of(allowedWords.begin(), allowedWords.end(),
                                                [&words](const std::string& word) { return words.contains(word); });
        if (!everyWordNamed && !text::contains(spaced, draftColorRulesSpacedForm(allowed))) continue;
        if (matchedKeys.insert(key).second) matches.push_back(allowed);
    }
    return matches;
}

std::optional<std::string> firstMentionedColorMatch(std::string_view value, const std::vector<std::string>& matches)
{
    const std::string spaced = draftColorRulesSpacedForm(value);
    std::optional<std::string> first;
    std::size_t firstPosition = std::string::npos;
    for (const std::string& match : matches) {
        const std::string spacedMatch = text::trimmed(draftColorRulesSpacedForm(match));
        if (spacedMatch.empty()) continue;
        std::size_t position = spaced.find(spacedMatch);
        if (position == std::string::npos) {
            for (const std::string& word : draftColorRulesWords(match))
                position = std::min(position, spaced.find(word));
        }
        if (position == std::string::npos) continue;
        if (!first || position < firstPosition) {
            first = match;
            firstPosition = position;
        }
    }
    return first;
}

std::optional<std::string> resolvedDraftColorAspectSubmissionValue(std::string_view value,
                                                                   const EbayCategoryAspectMetadata* metadata)
{
    if (!draftAspectLooksLikeColorField(metadata)) return std::nullopt;
    const std::vector<std::string> allowed = draftFieldRulesCleanedAllowedValues(metadata->allowedValues);
    if (allowed.empty()) return std::nullopt;
    const std::string trimmedValue = text::trimmed(value);
    if (trimmedValue.empty()) return std::nullopt;
    const auto multicolor = std::find_if(allowed.begin(), allowed.end(), [](const std::string& entry) {
        return draftColorRulesIsMulticolorValue(entry);
    });
    const std::optional<std::string> multicolorValue = multicolor != allowed.end() ? std::optional(*multicolor)
                                                                                   : std::nullopt;
    const std::string spaced = draftColorRulesSpacedForm(trimmedValue);
    if (multicolorValue && colorValueRequestsMulticolor(spaced)) return multicolorValue;
    if (const std::optional<std::string> primary = extractedPrimaryColorCandidate(trimmedValue)) {
        for (const std::string& variant : primaryColorCandidateVariants(*primary)) {
            if (auto single = resolvedSingleDraftAspectAllowedValue(variant, allowed)) return single;
            const std::vector<std::string> variantMatches = resolvedDraftColorMatches(variant, allowed);
            if (variantMatches.size() == 1) return variantMatches.front();
        }
    }
    const std::vector<std::string> matches = resolvedDraftColorMatches(trimmedValue, allowed);
    if (matches.empty()) return multicolorValue;
    if (matches.size() == 1) return matches.front();
    if (multicolorValue && shouldTreatColorValueAsBalancedOrMixed(spaced)) return multicolorValue;
    if (auto first = firstMentionedColorMatch(trimmedValue, matches)) return first;
    return matches.front();
}

std::optional<std::string> resolvedDraftAspectSubmissionValue(std::string_view value,
                                                              const EbayCategoryAspectMetadata* metadata)
{
    const std::optional<EbayCategoryAspectMetadata> optionalMetadata = draftFieldRulesOptionalMetadata(metadata);
    const std::vector<std::string> parts = EbayItemSpecificConstraintPolicy::separatedRawValues(value,
                                                                                                optionalMetadata);
    if (parts.empty()) return std::nullopt;
    const std::string mode = draftFieldRulesAspectMode(metadata);
    std::vector<std::string> kept;
    std::set<std::string> keptLowercased;
    for (const std::string& rawPart : parts) {
        const std::string part = text::trimmed(rawPart);
        if (part.empty()) return std::nullopt;
        // Colour phrases get their own reading before the general matching.
        std::optional<std::string> taken = resolvedDraftColorAspectSubmissionValue(part, metadata);
        if (!taken) {
            taken = mode == "FREE_TEXT" ? std::optional<std::string>(part)
                                        : normalizedDraftAspectValue(part, metadata ? metadata->allowedValues
                                                                                    : std::vector<std::string>{});
        }
        if (!taken && metadata) taken = autoFilledDraftAspectValue(*metadata);
        if (!taken) {
            if (!draftAspectAllowsCustomValue(metadata)) return std::nullopt;
            taken = part;
        }
        std::string sanitized = EbayItemSpecificConstraintPolicy::sanitizedValue(*taken, optionalMetadata);
        if (sanitized.empty() || !keptLowercased.insert(text::lowercased(sanitized)).second) continue;
        kept.push_back(std::move(sanitized));
    }
    if (kept.empty()) return std::nullopt;
    return text::join(kept, "; ");
}

FieldValueStage::AppliedFieldValuesResult applyInferredCategoryFieldValues(
    const FieldValueStage::InferredFieldValuesApplication& application)
{
    FieldValueStage::AppliedFieldValuesResult result{.fieldValuesByName = application.currentValues, .appliedCount = 0};
    std::set<std::string> lockedKeys;
    for (const std::string& name : application.lockedCatalogFieldNames) lockedKeys.insert(normalizedEbayFieldKey(name));
    for (const auto& [inferredName, inferredValue] : application.inferredValues) {
        const std::string answer = text::trimmed(inferredValue);
        if (answer.empty()) continue;
        const std::string key = normalizedEbayFieldKey(inferredName);
        if (lockedKeys.contains(key)) continue;
        const auto metadataEntry = application.categoryFieldMetadataByNormalizedName.find(key);
        std::string target = inferredName;
        const auto orderedMatch = std::find_if(
            application.orderedFieldNames.begin(), application.orderedFieldNames.end(),
            [&key](const std::string& name) { return normalizedEbayFieldKey(name) == key; });
        if (orderedMatch != application.orderedFieldNames.end()) {
            target = *orderedMatch;
        } else if (metadataEntry != application.categoryFieldMetadataByNormalizedName.end()) {
            target = metadataEntry->second.fieldName;
        }
        target = text::trimmed(target);
        if (target.empty()) continue;
        const auto existing = result.fieldValuesByName.find(target);
        if (existing != result.fieldValuesByName.end() && !text::isBlank(existing->second)) continue;
        const EbayCategoryAspectMetadata metadata = metadataEntry !=
                                                            application.categoryFieldMetadataByNormalizedName.end()
                                                        ? metadataEntry->second
                                                        : EbayCategoryAspectMetadata{};
        std::optional<std::string> stored = resolvedDraftAspectSubmissionValue(answer, &metadata);
        if (!stored) stored = autoFilledDraftAspectValue(metadata);
        if (!stored) continue;
        result.fieldValuesByName[target] = *stored;
        ++result.appliedCount;
    }
    return result;
}

FieldValues normalizedAutoGeneratedDraftAspectValues(const FieldValues& values,
                                                     const std::vector<std::string>& orderedFieldNames,
                                                     const DraftCategoryEditMetadata& categoryMetadata)
{
    struct Entry {
        std::string name;
        std::string value;
        std::string key;
    };
    std::vector<Entry> entries;
    std::vector<std::string> names;
    for (const auto& [name, value] : values) {
        const std::string key = normalizedEbayFieldKey(name);
        if (text::isBlank(name) || text::isBlank(value) || key.empty()) continue;
        entries.push_back({name, value, key});
        names.push_back(name);
    }
    std::vector<Entry> sorted;
    for (const std::size_t index : text::localizedCaseInsensitiveOrder(names)) sorted.push_back(entries[index]);

    std::map<std::string, const Entry*> firstEntryByKey;
    for (const Entry& entry : sorted) firstEntryByKey.try_emplace(entry.key, &entry);
    const std::vector<std::string> cleanedOrder = deduplicatedTrimmedStrings(orderedFieldNames);

    auto outputName = [&](const std::string& key, const std::string& fallback) {
        const auto metadata = categoryMetadata.fieldMetadataByNormalizedName.find(key);
        if (metadata != categoryMetadata.fieldMetadataByNormalizedName.end()) {
            std::string name = text::trimmed(metadata->second.fieldName);
            if (!name.empty()) return name;
        }
        for (const std::string& ordered : cleanedOrder) {
            if (normalizedEbayFieldKey(ordered) == key) return ordered;
        }
        return fallback;
    };
    auto metadataFor = [&](const std::string& key) -> const EbayCategoryAspectMetadata* {
        const auto found = categoryMetadata.fieldMetadataByNormalizedName.find(key);
        return found == categoryMetadata.fieldMetadataByNormalizedName.end() ? nullptr : &found->second;
    };

    FieldValues result;
    std::set<std::string> handledKeys;
    auto resolveEntry = [&](const Entry& entry) {
        const EbayCategoryAspectMetadata* metadata = metadataFor(entry.key);
        std::optional<std::string> value = resolvedDraftAspectSubmissionValue(entry.value, metadata);
        if (!value && metadata) value = autoFilledDraftAspectValue(*metadata);
        if (value) {
            std::string trimmedValue = text::trimmed(*value);
            if (trimmedValue.empty()) return;
            result[outputName(entry.key, entry.name)] = std::move(trimmedValue);
        } else if (!metadata) {
            result[outputName(entry.key, entry.name)] = text::trimmed(entry.value);
        } else {
            return;
        }
        handledKeys.insert(entry.key);
    };

    for (const std::string& ordered : cleanedOrder) {
        const std::string key = normalizedEbayFieldKey(ordered);
        if (key.empty()) continue;
        if (const auto entry = firstEntryByKey.find(key); entry != firstEntryByKey.end()) {
            resolveEntry(*entry->second);
        } else if (const EbayCategoryAspectMetadata* metadata = metadataFor(key)) {
            if (auto filled = autoFilledDraftAspectValue(*metadata)) result[outputName(key, ordered)] = *filled;
        }
    }
    for (const Entry& entry : sorted) {
        if (!handledKeys.contains(entry.key)) resolveEntry(entry);
    }
    return result;
}

std::string ebayFieldValuesJSONString(const FieldValues& values, const std::vector<std::string>& preferredFieldOrder)
{
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const std::string& name : preferredFieldOrder) {
        const auto found = values.find(name);
        if (found != values.end() && !object.contains(name)) object[name] = found->second;
    }
    for (const auto& [name, value] : values) {
        if (!object.contains(name)) object[name] = value;
    }
    return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool isConditionSupportFieldName(std::string_view name)
{
    const std::string key = normalizedEbayFieldKey(name);
    if (key == "condition" || key == "itemcondition") return false;
    return text::contains(key, "condition") || key == "graded" || key == "grade" || key == "professionalgrader";
}

std::string cleanedUsableConditionCandidate(std::string_view value)
{
    static const std::set<std::string, std::less<>> placeholders = {"unknown",       "unspecified", "undetermined",
                                                                    "notapplicable", "na",          "none"};
    std::string trimmedValue = text::trimmed(value);
    const std::string key = normalizedEbayFieldKey(trimmedValue);
    if (key.empty() || placeholders.contains(key)) return {};
    return trimmedValue;
}

std::vector<std::string> conditionDisplayValues(const std::vector<EbayCategoryConditionMetadata>& conditionMetadata)
{
    std::vector<std::string> values;
    std::set<std::string> seenKeys;
    for (const EbayCategoryConditionMetadata& condition : conditionMetadata) {
        std::string value = text::trimmed(condition.conditionDescription);
        if (value.empty()) value = text::trimmed(condition.conditionID);
        const std::string key = normalizedEbayFieldKey(value);
        if (key.empty() || !seenKeys.insert(key).second) continue;
        values.push_back(std::move(value));
    }
    return values;
}

std::vector<std::string> specializedConditionDisplayValues(
    const std::vector<EbayCategoryConditionMetadata>& conditionMetadata)
{
    const std::vector<std::string> values = conditionDisplayValues(conditionMetadata);
    const bool anySpecialized = std::any_of(values.begin(), values.end(), [](const std::string& value) {
        return !normalizedEbayFieldKey(value).empty() && !draftFieldRulesConditionEnum(value);
    });
    if (!anySpecialized) return {};
    std::vector<std::string> withoutUsed;
    for (const std::string& value : values) {
        if (normalizedEbayFieldKey(value) != "used") withoutUsed.push_back(value);
    }
    return withoutUsed.empty() ? values : withoutUsed;
}

std::optional<std::string> resolvedMatchingConditionDisplayValue(std::string_view value,
                                                                 const std::vector<std::string>& allowedValues)
{
    const std::string trimmedValue = text::trimmed(value);
    if (trimmedValue.empty()) return std::nullopt;
    for (const std::string& allowed : allowedValues) {
        if (text::equalsCaseInsensitive(allowed, trimmedValue)) return allowed;
    }
    const std::string key = normalizedEbayFieldKey(trimmedValue);
    if (key.empty()) return std::nullopt;
    for (const std::string& allowed : allowedValues) {
        if (normalizedEbayFieldKey(allowed) == key) return allowed;
    }
    return std::nullopt;
}

bool isAffirmativeConditionFlag(std::string_view value)
{
    const std::string key = normalizedEbayFieldKey(value);
    return key == "yes" || key == "y" || key == "true" || key == "graded";
}

bool isNegativeConditionFlag(std::string_view value)
{
    const std::string key = normalizedEbayFieldKey(value);
    return key == "no" || key == "n" || key == "false" || key == "ungraded";
}

std::optional<std::string> derivedCategorySpecificConditionValue(
    std::string_view currentValue, const FieldValues& fieldValuesByName,
    const std::vector<EbayCategoryConditionMetadata>& conditionMetadata)
{
    const std::vector<std::string> specialized = specializedConditionDisplayValues(conditionMetadata);
    if (specialized.empty()) return std::nullopt;
    if (auto match = resolvedMatchingConditionDisplayValue(currentValue, specialized)) return match;
    for (const auto& [name, value] : fieldValuesByName) {
        if (!isConditionSupportFieldName(name)) continue;
        if (auto match = resolvedMatchingConditionDisplayValue(value, specialized)) return match;
    }
    std::string gradedFlag;
    for (const auto& [name, value] : fieldValuesByName) {
        if (normalizedEbayFieldKey(name) == "graded") {
            gradedFlag = value;
            break;
        }
    }
    const std::optional<std::string> graded = resolvedMatchingConditionDisplayValue("Graded", specialized);
    const std::optional<std::string> ungraded = resolvedMatchingConditionDisplayValue("Ungraded", specialized);
    if (graded && isAffirmativeConditionFlag(gradedFlag)) return graded;
    if (ungraded && isNegativeConditionFlag(gradedFlag)) return ungraded;
    const auto anyFilled = [&fieldValuesByName](const auto& keyQualifies) {
        return std::any_of(fieldValuesByName.begin(), fieldValuesByName.end(), [&keyQualifies](const auto& entry) {
            return keyQualifies(normalizedEbayFieldKey(entry.first)) && !text::isBlank(entry.second);
        });
    };
    if (graded && anyFilled([](const std::string& key) { return key == "grade" || key == "professionalgrader"; })) {
        return graded;
    }
    if (ungraded && anyFilled([](const std::string& key) {
            return text::contains(key, "condition") && key != "condition" && key != "itemcondition";
        })) {
        return ungraded;
    }
    const std::string currentKey = normalizedEbayFieldKey(currentValue);
    if (ungraded && (currentKey == "used" || currentKey == "preowned")) return ungraded;
    return std::nullopt;
}

std::optional<std::string> resolvedConditionValueMatchingAllowedSet(
    std::string_view candidate, const std::vector<EbayCategoryConditionMetadata>& conditionMetadata)
{
    const std::string key = normalizedEbayFieldKey(candidate);
    if (key.empty() || conditionMetadata.empty()) return std::nullopt;
    struct AllowedCondition {
        std::string displayValue;
        std::string normalizedDisplay;
        std::string normalizedID;
    };
    std::vector<AllowedCondition> allowed;
    for (const EbayCategoryConditionMetadata& condition : conditionMetadata) {
        std::string displayValue = text::trimmed(condition.conditionDescription);
        if (displayValue.empty()) displayValue = text::trimmed(condition.conditionID);
        if (displayValue.empty()) continue;
        std::string normalizedDisplay = normalizedEbayFieldKey(displayValue);
        allowed.push_back(
            {std::move(displayValue), std::move(normalizedDisplay), normalizedEbayFieldKey(condition.conditionID)});
    }
    for (const AllowedCondition& condition : allowed) {
        if (condition.normalizedDisplay == key || condition.normalizedID == key) return condition.displayValue;
    }
    struct KeywordGroup {
        std::vector<std::string_view> keywords;
        std::vector<std::string_view> hints;
    };
    // Most specific first: "like new, open box" is open box, "new" alone is new.
    static const std::vector<KeywordGroup> keywordGroups = {
        {{"for parts", "not working", "parts only"}, {"forparts", "notworking", "partsonly"}},
        {{"open box", "open-box"}, {"openbox"}},
        {{"refurbished", "renewed"}, {"refurbished", "renewed"}},
        {{"new"}, {"new"}},
        {{"used", "pre-owned", "pre owned"}, {"used", "preowned"}},
    };
    const std::string lowered = text::lowercased(candidate);
    for (const KeywordGroup& group : keywordGroups) {
        const bool named = std::any_of(
            group.keywords.begin(), group.keywords.end(),
            [&lowered](std::string_view keyword) { return text::contains(lowered, keyword); });
        if (!named) continue;
        for (const AllowedCondition& condition : allowed) {
            const bool hinted = std::any_of(
                group.hints.begin(), group.hints.end(),
                [&condition](std::string_view hint) { return text::contains(condition.normalizedDisplay, hint); });
            if (hinted) return condition.displayValue;
        }
    }
    for (const AllowedCondition& condition : allowed) {
        if (condition.normalizedDisplay.empty()) continue;
        if (text::contains(condition.normalizedDisplay, key) || text::contains(key, condition.normalizedDisplay)) {
            return condition.displayValue;
        }
    }
    return std::nullopt;
}

std::string resolvedConditionFieldGuess(std::string_view currentValue, std::string_view dominantCondition,
                                        const FieldValues& fieldValuesByName,
                                        const std::vector<EbayCategoryConditionMetadata>& conditionMetadata)
{
    const std::string current = cleanedUsableConditionCandidate(currentValue);
    if (auto derived = derivedCategorySpecificConditionValue(current, fieldValuesByName, conditionMetadata)) {
        return *derived;
    }
    for (const std::string& candidate : {current, cleanedUsableConditionCandidate(dominantCondition)}) {
        if (candidate.empty()) continue;
        if (conditionMetadata.empty()) return candidate;
        if (auto matched = resolvedConditionValueMatchingAllowedSet(candidate, conditionMetadata)) return *matched;
    }
    return derivedCategorySpecificConditionValue("", fieldValuesByName, conditionMetadata).value_or("");
}

std::string resolvedConditionFieldGuess(std::string_view currentValue, std::string_view dominantCondition,
                                        const std::vector<EbayCategoryConditionMetadata>& conditionMetadata)
{
    return resolvedConditionFieldGuess(currentValue, dominantCondition, FieldValues{}, conditionMetadata);
}

std::string normalizedListingDescriptionParagraphs(std::string_view description)
{
    const std::string unified = text::replacingAll(text::replacingAll(description, "\r\n", "\n"), "\r", "\n");
    std::vector<std::string> paragraphs;
    std::vector<std::string> current;
    const auto closeParagraph = [&paragraphs, &current] {
        if (!current.empty()) paragraphs.push_back(text::join(current, " "));
        current.clear();
    };
    for (const std::string& line : text::split(unified, "\n")) {
        std::string collapsed = text::collapsingWhitespace(line);
        if (collapsed.empty()) {
            closeParagraph();
        } else {
            current.push_back(std::move(collapsed));
        }
    }
    closeParagraph();
    return text::join(paragraphs, "\n\n");
}

namespace {

// The packaging a model likes to promise: sleeves, holders, cases, top loaders.
constexpr std::string_view draftClaimPackagingWords =
    R"((?:protective\s+)?(?:sleeve|holder|case|cover|top[\s-]?loader|binder|plastic\s+(?:bag|sleeve|holder|case)|bubble\s+wrap|mailer))";
// One leading connector goes with a removed clause: ", " or "; " or " and " / " while ".
constexpr std::string_view draftClaimConnector = R"((?:\s*[,;]\s*|\s+\b(?:and|while)\s+)?)";
constexpr std::string_view draftClaimSubject =
    R"((?:\b(?:the|this)\s+)?(?:\b(?:item|card|product|collectible)\s+|\bit\s+)?)";

Regex draftClaimRegex(std::string_view pattern) { return Regex(pattern, RegexOption::caseInsensitive); }

std::string draftClaimPattern(std::initializer_list<std::string_view> parts)
{
    std::string pattern;
    for (const std::string_view part : parts) pattern += part;
    return pattern;
}

std::string draftFieldRulesTrimmingCharacters(const std::string& value, std::string_view characters)
{
    const std::size_t first = value.find_first_not_of(characters);
    if (first == std::string::npos) return {};
    const std::size_t last = value.find_last_not_of(characters);
    return value.substr(first, last - first + 1);
}

} // namespace

std::string sanitizedUnsupportedListingHandlingClaims(std::string_view description, std::string_view userNotes)
{
    static const Regex negation = draftClaimRegex(
        R"(\b(?:not|never|without|remove|removed|exclude|excluded|not\s+included|not\s+provided|photos?\s+only)\b)");
    static const Regex storageWords = draftClaimRegex(R"(\b(?:stored|kept|housed|maintained|sleeved)\b)");
    static const Regex packagingWords = draftClaimRegex(draftClaimPackagingWords);
    static const Regex inclusionWords = draftClaimRegex(
        R"(\b(?:include|included|comes?\s+with|provided|supplied|inside|within|sleeved|stored|kept|housed)\b)");
    static const Regex containerPhrase = draftClaimRegex(
        draftClaimPattern({R"(\b(?:in|with)\s+(?:a|an|the)\s+)", draftClaimPackagingWords}));
    static const Regex shippingWords = draftClaimRegex(R"(\b(?:shipped|ships|shipping|sent|mailed|packaged|packed)\b)");
    static const Regex storageClaim = draftClaimRegex(draftClaimPattern(
        {draftClaimConnector, draftClaimSubject,
         R"((?:(?:is|was|has\s+been|had\s+been)\s+)?(?:stored|kept|housed|maintained|sleeved)\b[^.!?]*)"}));
    static const Regex packagingClaimA = draftClaimRegex(
        draftClaimPattern({draftClaimConnector, draftClaimSubject,
                           R"((?:is|was|comes|arrives)\s+(?:in|inside|within|with)\s+(?:a|an|the)?\s*)",
                           draftClaimPackagingWords, R"([^.!?]*)"}));
    static const Regex packagingClaimB = draftClaimRegex(draftClaimPattern(
        {draftClaimConnector, draftClaimSubject,
         R"((?:includes?|comes\s+with|arrives\s+with|is\s+(?:provided|supplied)\s+with|sold\s+with)\s+(?:a|an|the)?\s*)",
         draftClaimPackagingWords, R"([^.!?]*)"}));
    static const Regex packagingClaimC = draftClaimRegex(
        draftClaimPattern({draftClaimConnector, R"((?:a|an|the)?\s*)", draftClaimPackagingWords,
                           R"(\s+(?:is|will\s+be)\s+(?:included|provided|supplied)[^.!?]*)"}));
    static const Regex shippingClaim = draftClaimRegex(draftClaimPattern(
        {draftClaimConnector, draftClaimSubject,
         R"((?:(?:will|would)\s+be\s+)?(?:shipped|ships|shipping|sent|mailed|packaged|packed)\s+(?:in|inside|within|with|using)\s+(?:a|an|the)?\s*)",
         draftClaimPackagingWords, R"([^.!?]*)"}));
    static const Regex blankBeforePunctuation(R"([ \t]+([,.!?;:]))");
    static const Regex sentenceEndRun(R"((?:[.!?][ \t]*){2,})");
    static const Regex blankRun(R"([ \t]{2,})");

    std::vector<std::string> positiveFragments;
    std::string fragment;
    for (const char c : std::string(userNotes) + "\n") {
        if (std::string_view(".!?;,\n\r").find(c) == std::string_view::npos) {
            fragment.push_back(c);
            continue;
        }
        std::string trimmedFragment = text::trimmed(fragment);
        fragment.clear();
        // "Not stored in a sleeve" supports nothing.
        if (!trimmedFragment.empty() && !negation.matches(trimmedFragment)) {
            positiveFragments.push_back(std::move(trimmedFragment));
        }
    }
    const auto anyFragment = [&positiveFragments](const auto& supports) {
        return std::any_of(positiveFragments.begin(), positiveFragments.end(), supports);
    };
    const bool storageSupported = anyFragment([](const std::string& note) { return storageWords.matches(note); });
    const bool packagingSupported = anyFragment([](const std::string& note) {
        return packagingWords.matches(note) && (inclusionWords.matches(note) || containerPhrase.matches(note));
    });
    const bool shippingSupported = anyFragment(
        [](const std::string& note) { return shippingWords.matches(note) && packagingWords.matches(note); });

    std::string cleaned(description);
    if (!storageSupported) cleaned = storageClaim.replaceAll(cleaned, "");
    if (!packagingSupported) {
        for (const Regex* claim : {&packagingClaimA, &packagingClaimB, &packagingClaimC}) {
            cleaned = claim->replaceAll(cleaned, "");
        }
    }
    if (!shippingSupported) cleaned = shippingClaim.replaceAll(cleaned, "");
    cleaned = blankBeforePunctuation.replaceAll(cleaned, "$1");
    cleaned = sentenceEndRun.replaceAll(cleaned, ". ");
    cleaned = blankRun.replaceAll(cleaned, " ");
    return text::trimmed(ListingDescriptionPostprocessingCoordinator::removingStrandedClausePunctuation(cleaned));
}

std::string sanitizedDefinitiveListingDescription(std::string_view description)
{
    static const std::vector<Regex> hedges = {draftClaimRegex(R"(\bappears\s+to\s+be\b)"),
                                              draftClaimRegex(R"(\bseems\s+to\s+be\b)"),
                                              draftClaimRegex(R"(\blooks\s+to\s+be\b)")};
    static const Regex repeatedIs(R"((\bis\b)\s+\1\b)");
    std::string cleaned(description);
    for (const Regex& hedge : hedges) cleaned = hedge.replaceAll(cleaned, "is");
    return text::trimmed(repeatedIs.replaceAll(cleaned, "$1"));
}

std::string normalizedConditionDescriptionFieldValue(std::string_view description, std::string_view conditionValue,
                                                     std::string_view dominantCondition, std::string_view userNotes)
{
    static constexpr std::string_view closingSentence = "See pictures for exact condition.";
    static constexpr std::size_t descriptionLimit = 4000;
    static constexpr std::string_view edgePunctuation = ".!,;:- ";
    static const Regex modelClosingSentence(Regex::escapedPattern("See pictures for exact condition"),
                                            RegexOption::caseInsensitive);
    std::string cleaned = normalizedListingDescriptionParagraphs(description);
    if (!cleaned.empty()) {
        // The closing sentence is put back once at the end, whatever the model wrote.
        cleaned = text::trimmed(modelClosingSentence.replaceFirst(cleaned, ""));
        cleaned = sanitizedUnsupportedListingHandlingClaims(cleaned, userNotes);
        cleaned = normalizedListingDescriptionParagraphs(sanitizedDefinitiveListingDescription(cleaned));
        cleaned = draftFieldRulesTrimmingCharacters(cleaned, edgePunctuation);
    }
    if (cleaned.empty()) {
        const std::string condition = text::trimmed(conditionValue);
        const std::string dominant = text::trimmed(dominantCondition);
        cleaned = !condition.empty()  ? "Condition is " + condition
                  : !dominant.empty() ? "Condition is " + dominant
                                      : std::string("Condition visible in photos");
    }
    cleaned = text::trimmed(cleaned);
    if (!text::endsWith(cleaned, ".") && !text::endsWith(cleaned, "!") && !text::endsWith(cleaned, "?")) {
        cleaned += ".";
    }
    const std::string separator = text::contains(cleaned, "\n\n") ? "\n\n" : " ";
    const std::size_t reserved = closingSentence.size() + separator.size();
    const std::size_t budget = descriptionLimit > reserved ? descriptionLimit - reserved : 0;
    if (text::graphemeCount(cleaned) > budget) {
        std::vector<std::string> clusters = text::graphemes(cleaned);
        clusters.resize(budget);
        // Cut before the last blank so that no word is split.
        for (std::size_t index = clusters.size(); index > 0; --index) {
            const std::u32string codePoints = text::codePoints(clusters[index - 1]);
            if (!codePoints.empty() && text::isWhitespace(codePoints.front())) {
                clusters.resize(index - 1);
                break;
            }
        }
        cleaned = text::trimmed(
            draftFieldRulesTrimmingCharacters(text::join(clusters, ""), std::string(edgePunctuation) + "\t\n\r"));
        if (!cleaned.empty()) cleaned += ".";
        cleaned = text::graphemePrefix(cleaned, budget);
    }
    return cleaned + separator + std::string(closingSentence);
}

bool isIdentifierFieldName(std::string_view name)
{
    static const std::set<std::string> identifierKeys = {"upc",  "ean",    "isbn",   "isbn10", "isbn13",
                                                         "gtin", "gtin13", "gtin14", "jan"};
    return identifierKeys.contains(normalizedEbayFieldKey(name));
}

std::optional<std::string> singleIdentifierTargetFieldName(const std::vector<std::string>& requiredFieldNames,
                                                           const std::vector<std::string>& orderedFieldNames)
{
    for (const auto* names : {&requiredFieldNames, &orderedFieldNames}) {
        std::vector<std::string> identifiers;
        for (const std::string& name : *names) {
            if (isIdentifierFieldName(name)) identifiers.push_back(text::trimmed(name));
        }
        if (identifiers.size() == 1) return identifiers.front();
    }
    return std::nullopt;
}

std::string resolvedIdentifierValueForFieldMapping(const FieldValueStage::IdentifierValueMapping& mapping)
{
    const std::string targetKey = normalizedEbayFieldKey(mapping.targetFieldName);
    const std::string detectedType = text::uppercased(text::trimmed(mapping.detectedIdentifierType));
    for (const std::string& rawCandidate : {mapping.detectedIdentifierValue, mapping.legacyUPCValue}) {
        const std::string candidate = text::trimmed(rawCandidate);
        if (candidate.empty() || text::equalsCaseInsensitive(candidate, "invalid")) continue;
        const std::string digits = draftFieldRulesDigits(candidate);
        std::string normalized;
        if (targetKey.find("isbn") != std::string::npos) {
            const std::string compact = text::uppercased(
                text::replacingAll(text::replacingAll(candidate, "-", ""), " ", ""));
            if (compact.size() == 10 || compact.size() == 13) {
                normalized = compact;
            } else if (digits.size() == 10 || digits.size() == 13 || (detectedType == "ISBN" && !digits.empty())) {
                normalized = digits;
            }
        } else if (digits.size() == 8 || digits.size() == 12 || digits.size() == 13 || digits.size() == 14 ||
                   ((detectedType == "UPC" || detectedType == "GTIN") && !digits.empty())) {
            normalized = digits;
        }
        if (!normalized.empty()) return normalized;
    }
    return {};
}

std::string syntheticIdentifierFallbackFieldName(std::string_view detectedIdentifierValue,
                                                 std::string_view legacyUPCValue)
{
    std::string value = text::trimmed(detectedIdentifierValue);
    if (value.empty()) value = text::trimmed(legacyUPCValue);
    const std::size_t digitCount = draftFieldRulesDigits(value).size();
    return digitCount == 8 || digitCount == 12 ? "UPC" : "GTIN";
}

EbayCategoryFieldRequirements categoryFieldRequirementsByApplyingConditionPolicy(
    const EbayCategoryFieldRequirements& requirements, std::optional<bool> itemConditionRequired,
    const std::vector<EbayCategoryConditionMetadata>& conditionMetadata)
{
    if (!itemConditionRequired && conditionMetadata.empty()) return requirements;
    EbayCategoryFieldRequirements adjusted = requirements;
    for (auto* list : {&adjusted.requiredFieldNames, &adjusted.recommendedFieldNames, &adjusted.optionalFieldNames}) {
        std::vector<std::string> kept;
        for (const std::string& name : deduplicatedTrimmedStrings(*list)) {
            if (!text::equalsCaseInsensitive(name, "Condition")) kept.push_back(name);
        }
        *list = std::move(kept);
    }
    if (itemConditionRequired.value_or(false)) {
        adjusted.requiredFieldNames.emplace_back("Condition");
    } else if (!conditionMetadata.empty()) {
        adjusted.recommendedFieldNames.emplace_back("Condition");
    }
    std::set<std::string> namedLowercased;
    for (const auto* list :
         {&adjusted.requiredFieldNames, &adjusted.recommendedFieldNames, &adjusted.optionalFieldNames}) {
        for (const std::string& name : *list) namedLowercased.insert(text::lowercased(name));
    }
    // A descriptor (a card's grade, its grader) is asked for at most once, and
    // never when the category already names it.
    for (const EbayCategoryConditionMetadata& condition : conditionMetadata) {
        for (const EbayCategoryConditionDescriptorMetadata& descriptor : condition.conditionDescriptors) {
            std::string name = text::trimmed(descriptor.descriptorName);
            if (name.empty() || !namedLowercased.insert(text::lowercased(name)).second) continue;
            adjusted.optionalFieldNames.push_back(std::move(name));
        }
    }
    adjusted.requiredFieldNames = deduplicatedTrimmedStrings(adjusted.requiredFieldNames);
    adjusted.recommendedFieldNames = deduplicatedTrimmedStrings(adjusted.recommendedFieldNames);
    adjusted.optionalFieldNames = deduplicatedTrimmedStrings(adjusted.optionalFieldNames);
    return adjusted;
}

EbayCategoryFieldRequirements categoryFieldRequirements(const EbayCategoryFieldCatalogEntry& entry)
{
    EbayCategoryFieldRequirements requirements{
        .requiredFieldNames = deduplicatedTrimmedStrings(entry.requiredFieldNames),
        .recommendedFieldNames = deduplicatedTrimmedStrings(entry.recommendedFieldNames),
        .optionalFieldNames = deduplicatedTrimmedStrings(entry.optionalFieldNames),
        .fieldMetadata = entry.fieldMetadata};
    if (requirements.optionalFieldNames.empty()) {
        std::set<std::string> listed;
        for (const auto* list : {&requirements.requiredFieldNames, &requirements.recommendedFieldNames}) {
            for (const std::string& name : *list) listed.insert(text::lowercased(name));
        }
        std::vector<std::string> derived;
        for (const EbayCategoryAspectMetadata& aspect : entry.fieldMetadata) {
            const std::string lowered = text::lowercased(text::trimmed(aspect.fieldName));
            if (!lowered.empty() && !listed.contains(lowered)) derived.push_back(aspect.fieldName);
        }
        requirements.optionalFieldNames = deduplicatedTrimmedStrings(derived);
    }
    return categoryFieldRequirementsByApplyingConditionPolicy(requirements, entry.itemConditionRequired,
                                                              entry.conditionMetadata);
}

void updateCategoryFieldCatalog(
    EbayCategoryFieldCatalogSnapshot& catalog,
    const DraftBuilderCategoryFieldRequirementsCoordinator::CategoryFieldCatalogUpdate& update)
{
    const std::string categoryID = text::trimmed(update.categoryID);
    if (categoryID.empty()) return;
    const std::string treeID = text::trimmed(update.categoryTreeID);
    if (!treeID.empty()) catalog.categoryTreeID = treeID;
    const std::string marketplaceID = text::trimmed(update.marketplaceID);
    catalog.marketplaceID = marketplaceID.empty() ? EbayDraftPublishFieldKey::defaultMarketplaceID() : marketplaceID;
    catalog.syncedAt = update.date;
    std::vector<EbayCategoryConditionMetadata> conditions;
    for (const EbayCategoryConditionMetadata& condition : update.conditionMetadata) {
        if (text::isBlank(condition.conditionID) && text::isBlank(condition.conditionDescription)) continue;
        conditions.push_back(condition);
    }
    catalog.categoriesByCategoryID[categoryID] = EbayCategoryFieldCatalogEntry{
        .categoryID = categoryID,
        .categoryPath = text::trimmed(update.categoryPath),
        .categoryTreeID = treeID,
        .syncedAt = update.date,
        .requiredFieldNames = deduplicatedTrimmedStrings(update.requirements.requiredFieldNames),
        .recommendedFieldNames = deduplicatedTrimmedStrings(update.requirements.recommendedFieldNames),
        .optionalFieldNames = deduplicatedTrimmedStrings(update.requirements.optionalFieldNames),
        .fieldMetadata = update.requirements.fieldMetadata,
        .itemConditionRequired = update.itemConditionRequired,
        .conditionMetadata = std::move(conditions)};
}

} // namespace quendral::DraftCategoryFieldValueRules
