#include "QuendralWorkflowCore/DraftFields/DraftUploadConditionRules.h"

#include <algorithm>
#include <utility>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralDomain/Drafts/EbayConditionIDTable.h"
#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralDomain/Drafts/PhraseDenial.h"
#include "QuendralDomain/Drafts/SellerSpelledValue.h"
#include "QuendralDomain/Drafts/TextWords.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftConditionFields/DraftConditionFieldCoordinator.h"
#include "QuendralWorkflowCore/DraftConditionFields/DraftConditionValueLabels.h"
#include "QuendralWorkflowCore/DraftFields/DraftCategoryFieldValueRules.h"
#include "QuendralWorkflowCore/ItemSpecifics/ConditionDescriptorResolver.h"
#include "QuendralWorkflowCore/ListingText/TradingCardConditionDescriptors.h"

namespace quendral::DraftCategoryFieldValueRules {

namespace {

namespace ConditionIDs = EbayConditionIDTable;
using ConditionIDEntry = EbayConditionIDTable::EbayConditionIDEntry;

/// The draft's own enum value or its label ("used_very_good", "Used (Very
/// Good)") as the one matcher of a seller's text reads them.
std::optional<std::string> draftConditionEnumOptionNamed(std::string_view text)
{
    static const std::vector<std::string_view> spellings = [] {
        std::vector<std::string_view> built;
        for (const DraftConditionEnumOption& option : ebayConditionEnumOptions()) built.push_back(option.value);
        for (const DraftConditionEnumOption& option : ebayConditionEnumOptions()) built.push_back(option.label);
        return built;
    }();
    const auto index = sellerSpelledEntryIndex(
        text, {.count = spellings.size(), .text = [&](std::size_t i) { return spellings[i]; }});
    if (!index) return std::nullopt;
    return ebayConditionEnumOptions()[*index % ebayConditionEnumOptions().size()].value;
}

/// The id of eBay's table one of the draft's enum values stands for. OPEN_BOX
/// is the draft's own word for what eBay lists as "Open box", a name of 1500.
const ConditionIDEntry* draftConditionEnumEntry(std::string_view conditionEnum)
{
    if (text::equalsCaseInsensitive(text::trimmed(conditionEnum), "OPEN_BOX")) return ConditionIDs::entryForID("1500");
    return ConditionIDs::entryForEnum(conditionEnum);
}

[[noreturn]] void draftUploadConditionRefuse(std::string message)
{
    throw OpenAIItemIdentifierError::checkRefused(std::move(message));
}

/// A free-text descriptor longer than eBay takes is refused, never cut: a
/// shortened certification number would name another card.
void draftUploadConditionRefuseLongerThan(std::string_view value, std::string_view fieldName, int maxLength)
{
    if (text::graphemeCount(value) <= static_cast<std::size_t>(maxLength)) return;
    draftUploadConditionRefuse("'" + std::string(fieldName) + "' can have at most " + std::to_string(maxLength) +
                               " characters. Shorten it and save again.");
}

std::string draftUploadConditionNotValidMessage(std::string_view rawValue, std::string_view fieldName,
                                                const std::vector<std::string>& allowedNames)
{
    std::string message = "Value '" + refusalQuotedText(rawValue) + "' is not valid for '" + std::string(fieldName) +
                          "'.";
    if (!allowedNames.empty()) message += " Allowed: " + listedAllowedValueNames(allowedNames);
    return message;
}

std::optional<std::vector<std::string>> draftUploadConditionCleanedValueIDs(
    const std::optional<std::vector<std::string>>& ids)
{
    if (!ids) return std::nullopt;
    const std::vector<std::string> kept = deduplicatedTrimmedStrings(*ids);
    if (kept.empty()) return std::nullopt;
    return kept;
}

std::optional<EbayCategoryConditionDescriptorValueMetadata> draftUploadConditionNormalizedValue(
    const EbayCategoryConditionDescriptorValueMetadata& value)
{
    EbayCategoryConditionDescriptorValueMetadata cleaned{
        .valueID = text::trimmed(value.valueID),
        .valueName = text::trimmed(value.valueName),
        .valueHelpText = text::trimmed(value.valueHelpText),
        .additionalHelpText = text::trimmedNonEmpty(value.additionalHelpText),
        .applicableDescriptorID = std::nullopt,
        .applicableDescriptorValueIDs = draftUploadConditionCleanedValueIDs(value.applicableDescriptorValueIDs)};
    text::sortLocalizedCaseInsensitive(cleaned.additionalHelpText);
    if (value.applicableDescriptorID) {
        std::string descriptorID = text::trimmed(*value.applicableDescriptorID);
        if (!descriptorID.empty()) cleaned.applicableDescriptorID = std::move(descriptorID);
    }
    const bool empty = cleaned.valueID.empty() && cleaned.valueName.empty() && cleaned.valueHelpText.empty() &&
                       cleaned.additionalHelpText.empty() && !cleaned.applicableDescriptorID &&
                       !cleaned.applicableDescriptorValueIDs;
    if (empty) return std::nullopt;
    return cleaned;
}

std::optional<EbayCategoryConditionDescriptorMetadata> draftUploadConditionNormalizedDescriptor(
    const EbayCategoryConditionDescriptorMetadata& descriptor, std::set<std::string>& seenKeys)
{
    EbayCategoryConditionDescriptorMetadata cleaned{
        .descriptorID = text::trimmed(descriptor.descriptorID),
        .descriptorName = text::trimmed(descriptor.descriptorName),
        .descriptorHelpText = text::trimmed(descriptor.descriptorHelpText),
        .mode = text::uppercased(text::trimmed(descriptor.mode)),
        .usage = text::uppercased(text::trimmed(descriptor.usage)),
        .cardinality = text::uppercased(text::trimmed(descriptor.cardinality)),
        .maxLength = descriptor.maxLength,
        .defaultValueID = text::trimmed(descriptor.defaultValueID),
        .applicableDescriptorIDs = deduplicatedTrimmedStrings(descriptor.applicableDescriptorIDs),
        .descriptorValues = {}};
    if (cleaned.descriptorID.empty() && cleaned.descriptorName.empty()) return std::nullopt;
    const std::string key = text::lowercased(cleaned.descriptorID.empty() ? cleaned.descriptorName
                                                                          : cleaned.descriptorID);
    if (!seenKeys.insert(key).second) return std::nullopt;
    std::set<std::string> seenValueKeys;
    for (const EbayCategoryConditionDescriptorValueMetadata& value : descriptor.descriptorValues) {
        std::optional<EbayCategoryConditionDescriptorValueMetadata> normalized = draftUploadConditionNormalizedValue(
            value);
        if (!normalized) continue;
        // A value with help texts only is keyed by its empty name.
        const std::string valueKey = text::lowercased(normalized->valueID.empty() ? normalized->valueName
                                                                                  : normalized->valueID);
        if (!seenValueKeys.insert(valueKey).second) continue;
        cleaned.descriptorValues.push_back(std::move(*normalized));
    }
    return cleaned;
}

/// eBay takes a descriptor that names others (a Grade naming its Professional
/// Grader) only together with them, so one sent without a companion the
/// condition lists is refused by the companion's name.
void draftUploadConditionRefuseWithoutCompanions(const std::vector<DraftUploadConditionDescriptorPayload>& payloads,
                                                 const EbayCategoryConditionMetadata& condition)
{
    std::set<std::string> sentIDs;
    for (const DraftUploadConditionDescriptorPayload& payload : payloads) {
        sentIDs.insert(text::trimmed(payload.descriptorID));
    }
    for (const EbayCategoryConditionDescriptorMetadata& descriptor : condition.conditionDescriptors) {
        if (!sentIDs.contains(text::trimmed(descriptor.descriptorID))) continue;
        for (const std::string& companionID : descriptor.applicableDescriptorIDs) {
            const std::string wanted = text::trimmed(companionID);
            if (wanted.empty() || sentIDs.contains(wanted)) continue;
            const auto companion = std::find_if(
                condition.conditionDescriptors.begin(), condition.conditionDescriptors.end(),
                [&wanted](const auto& listed) { return text::trimmed(listed.descriptorID) == wanted; });
            if (companion == condition.conditionDescriptors.end()) continue;
            draftUploadConditionRefuse("'" + companion->descriptorName + "' is required with '" +
                                       descriptor.descriptorName + "' for condition '" +
                                       condition.conditionDescription + "'.");
        }
    }
}

/// The allowed condition a text names as the one matcher of a seller's text
/// reads it: another case or spacing of its id or description, never its
/// letters with other marks gone ("Un.graded" is not Ungraded), never a
/// description it only holds ("Like New" holds "New" and is no new item),
/// also through the text in its last brackets.
std::optional<EbayCategoryConditionMetadata> draftUploadConditionMetadataNamed(
    std::string_view value, const std::vector<EbayCategoryConditionMetadata>& conditions)
{
    const std::string trimmedValue = text::trimmed(value);
    if (trimmedValue.empty()) return std::nullopt;
    // Each condition is read as two entries, its id and then its description.
    const auto index = sellerSpelledEntryIndex(
        trimmedValue, {.count = 2 * conditions.size(), .text = [&](std::size_t i) -> std::string_view {
                           const EbayCategoryConditionMetadata& condition = conditions[i / 2];
                           return i % 2 == 0 ? std::string_view(condition.conditionID)
                                             : std::string_view(condition.conditionDescription);
                       }});
    if (index) return conditions[*index / 2];
    if (const auto inner = lastBracketedText(trimmedValue))
        return draftUploadConditionMetadataNamed(*inner, conditions);
    return std::nullopt;
}

} // namespace

std::optional<std::string> ebayNamedConditionID(std::string_view text)
{
    const ConditionIDEntry* named = ConditionIDs::entryNamed(text);
    if (named == nullptr) return std::nullopt;
    return std::string(named->conditionID);
}

std::string refusalQuotedText(std::string_view value)
{
    return text::shortened(text::trimmed(value), refusalQuotedCharacterLimit);
}

std::optional<std::string> lastBracketedText(std::string_view value)
{
    // A text that denies or doubts itself names nothing in its brackets either.
    const auto inner = undeniedLastBracketedText(value);
    if (!inner) return std::nullopt;
    return std::string(*inner);
}

std::string listedAllowedValueNames(const std::vector<std::string>& names)
{
    constexpr std::size_t listedLimit = 12;
    const std::vector<std::string> listed(names.begin(), names.begin() + std::min(names.size(), listedLimit));
    return text::join(listed, ", ") + (names.size() > listedLimit ? ", ..." : "");
}

const std::vector<DraftConditionEnumOption>& ebayConditionEnumOptions()
{
    static const std::vector<DraftConditionEnumOption> options = [] {
        std::vector<DraftConditionEnumOption> built;
        for (const std::string& value : DraftConditionFieldCoordinator::defaultConditionEnumValueList()) {
            built.push_back({value, DraftConditionValueLabels::conditionEnumDisplayLabel(value)});
        }
        return built;
    }();
    return options;
}

std::string normalizedConditionEnumToken(std::string_view value)
{
    std::u32string kept;
    for (const char32_t codePoint : text::codePoints(text::lowercased(text::trimmed(value)))) {
        if (text::isLetter(codePoint) || text::isMark(codePoint) || text::isDecimalDigit(codePoint)) {
            kept.push_back(codePoint);
        }
    }
    return text::fromCodePoints(kept);
}

std::optional<std::string> resolvedInventoryConditionEnum(const EbayCategoryConditionMetadata& condition)
{
    const ConditionIDEntry* entry = ConditionIDs::entryForID(condition.conditionID);
    if (entry == nullptr) return std::nullopt;
    return std::string(entry->conditionEnums.front());
}

std::vector<std::string> resolvedAllowedConditionEnums(const std::vector<EbayCategoryConditionMetadata>& conditions)
{
    std::vector<std::string> enums;
    for (const EbayCategoryConditionMetadata& condition : conditions) {
        std::optional<std::string> value = resolvedInventoryConditionEnum(condition);
        if (!value || std::find(enums.begin(), enums.end(), *value) != enums.end()) continue;
        enums.push_back(*std::move(value));
    }
    return enums;
}

namespace {

bool isConditionWordCharacter(char32_t c) { return text::isAlphanumeric(c); }

/// Spaces and hyphens only: what may join the words of a phrase ("brand-new").
bool joinsPhraseWords(std::string_view gap)
{
    for (const char32_t c : text::codePoints(gap)) {
        if (!text::isWhitespace(c) && c != U'-' && c != U'\u2010' && c != U'\u2011') return false;
    }
    return true;
}

/// A condition text read once for every phrase of the table: its words, each
/// lower-cased, and its denied stretches.
class ConditionPhraseReading {
public:
    explicit ConditionPhraseReading(std::string_view text)
        : text_(text), words_(textWords(text, isConditionWordCharacter)), denial_(text)
    {
        lowered_.reserve(words_.size());
        for (const TextWord& word : words_) lowered_.push_back(text::lowercased(wordText(word)));
    }

    /// Whether the phrase stands as whole words, joined only by spaces or
    /// hyphens, that nothing in the text denies, doubts or questions: "not
    /// brand new", "Brand new? No." and "brand newer" state no "brand new".
    bool states(const std::vector<std::string_view>& phraseWords) const
    {
        const std::size_t count = phraseWords.size();
        for (std::size_t first = 0; count > 0 && first + count <= words_.size(); ++first) {
            if (standsAt(first, phraseWords) && !denial_.deniesPhraseAt(words_[first].start)) return true;
        }
        return false;
    }

private:
    std::string_view wordText(const TextWord& word) const { return text_.substr(word.start, word.end - word.start); }

    bool standsAt(std::size_t first, const std::vector<std::string_view>& phraseWords) const
    {
        for (std::size_t i = 0; i < phraseWords.size(); ++i) {
            if (lowered_[first + i] != phraseWords[i]) return false;
            if (i == 0) continue;
            const std::size_t gapStart = words_[first + i - 1].end;
            if (!joinsPhraseWords(text_.substr(gapStart, words_[first + i].start - gapStart))) return false;
        }
        return true;
    }

    std::string_view text_;
    std::vector<TextWord> words_;
    std::vector<std::string> lowered_;
    PhraseDenial denial_;
};

} // namespace

std::optional<std::string> statedDraftConditionEnum(std::string_view value)
{
    const std::string trimmedValue = text::trimmed(value);
    if (trimmedValue.empty()) return std::nullopt;
    struct InferenceRule {
        std::vector<std::vector<std::string_view>> phrases;
        std::string_view exactly;
        std::string_view conditionEnum;
    };
    // Specific phrases before the words they contain: "new with defects" is no NEW.
    static const std::vector<InferenceRule> rules = {
        {{{"new", "with", "defect"}, {"new", "with", "defects"}}, {}, "NEW_WITH_DEFECTS"},
        {{{"new", "other"}}, {}, "NEW_OTHER"},
        {{{"brand", "new"}}, "new", "NEW"},
        {{{"for", "parts"}, {"not", "working"}}, {}, "FOR_PARTS_OR_NOT_WORKING"},
        {{{"open", "box"}}, {}, "OPEN_BOX"},
        {{{"manufacturer", "refurbished"}}, {}, "MANUFACTURER_REFURBISHED"},
        {{{"seller", "refurbished"}}, {}, "SELLER_REFURBISHED"},
        {{{"refurbished"}}, {}, "SELLER_REFURBISHED"},
        {{{"like", "new"}}, {}, "LIKE_NEW"},
        {{{"used", "excellent"}}, {}, "USED_EXCELLENT"},
        {{{"used", "very", "good"}}, {}, "USED_VERY_GOOD"},
        {{{"used", "acceptable"}}, {}, "USED_ACCEPTABLE"},
        {{{"used", "good"}}, "used", "USED_GOOD"},
    };
    const ConditionPhraseReading reading(trimmedValue);
    for (const InferenceRule& rule : rules) {
        const bool stated = std::any_of(rule.phrases.begin(), rule.phrases.end(),
                                        [&reading](const auto& phrase) { return reading.states(phrase); });
        if (stated || (!rule.exactly.empty() && text::equalsCaseInsensitive(trimmedValue, rule.exactly)))
            return std::string(rule.conditionEnum);
    }
    return std::nullopt;
}

namespace {

/// The id of eBay's table a text names: as the id itself, eBay's enum for
/// it or the draft's own enum value or label ("Used (Very Good)"); where
/// `readsWords`, also as one of eBay's names of it or by the enum a phrase
/// of the text states; and through the text in its last brackets. A listed
/// description is never read here: the category's conditions mean what
/// their ids mean.
const ConditionIDEntry* draftConditionTextEntry(std::string_view value, bool readsWords)
{
    const std::string trimmedValue = text::trimmed(value);
    if (trimmedValue.empty()) return nullptr;
    if (const ConditionIDEntry* byID = ConditionIDs::entryForID(trimmedValue)) return byID;
    if (const ConditionIDEntry* byEnum = ConditionIDs::entryForEnum(trimmedValue)) return byEnum;
    if (const auto option = draftConditionEnumOptionNamed(trimmedValue)) return draftConditionEnumEntry(*option);
    if (readsWords) {
        if (const ConditionIDEntry* named = ConditionIDs::entryNamed(trimmedValue)) return named;
    }
    if (const auto inner = lastBracketedText(trimmedValue)) {
        if (const ConditionIDEntry* bracketed = draftConditionTextEntry(*inner, readsWords)) return bracketed;
    }
    if (!readsWords) return nullptr;
    const std::optional<std::string> stated = statedDraftConditionEnum(trimmedValue);
    return stated ? draftConditionEnumEntry(*stated) : nullptr;
}

/// The listed condition of the id a text names: that id where the category
/// lists it; else, where `byKind`, the one listed condition of the id's kind
/// ("Like New" is Used [3000] where that is the category's only used
/// condition), or the several of that kind, none chosen, for the refusal to
/// name.
DraftConditionTextReading draftConditionListedForEntry(const ConditionIDEntry* entry,
                                                       const std::vector<EbayCategoryConditionMetadata>& conditions,
                                                       bool byKind)
{
    if (entry == nullptr) return {};
    for (const EbayCategoryConditionMetadata& condition : conditions) {
        if (ConditionIDs::entryForID(condition.conditionID) == entry) return {.listed = condition};
    }
    if (!byKind) return {};
    std::vector<EbayCategoryConditionMetadata> sameKind;
    for (const EbayCategoryConditionMetadata& condition : conditions) {
        const ConditionIDEntry* listedEntry = ConditionIDs::entryForID(condition.conditionID);
        if (listedEntry != nullptr && listedEntry->kind == entry->kind) sameKind.push_back(condition);
    }
    if (sameKind.size() == 1) return {.listed = sameKind.front()};
    return {.sameKindConditions = std::move(sameKind)};
}

} // namespace

std::string inferredDraftConditionEnum(std::string_view value)
{
    if (text::isBlank(value)) return {};
    if (auto stated = statedDraftConditionEnum(value)) return *stated;
    // eBay's own name of a condition states the enum eBay gives its id; a
    // text that names nothing states nothing, never a default.
    if (const ConditionIDEntry* named = ConditionIDs::entryNamed(value))
        return std::string(named->conditionEnums.front());
    return {};
}

std::optional<std::string> resolvedDraftConditionEnumValue(std::string_view value)
{
    const std::string trimmedValue = text::trimmed(value);
    if (trimmedValue.empty()) return std::nullopt;
    if (auto option = draftConditionEnumOptionNamed(trimmedValue)) return option;
    if (const auto inner = lastBracketedText(trimmedValue)) {
        if (auto bracketed = resolvedDraftConditionEnumValue(*inner)) return bracketed;
    }
    // A stored eBay condition id ("3000"), enum or name is read by eBay's
    // table; any other text by the phrase it states, never by a keyword it
    // holds ("Not new" is no NEW).
    for (const ConditionIDEntry* entry :
         {ConditionIDs::entryForID(trimmedValue), ConditionIDs::entryForEnum(trimmedValue),
          ConditionIDs::entryNamed(trimmedValue)}) {
        if (entry != nullptr) return std::string(entry->conditionEnums.front());
    }
    return statedDraftConditionEnum(trimmedValue);
}

std::string resolvedDraftConditionEnum(const ListingEditorSnapshot& snapshot)
{
    const auto stored = snapshot.fieldValuesByName.find(std::string(EbayDraftPublishFieldKey::conditionEnum));
    const std::string storedValue = stored == snapshot.fieldValuesByName.end() ? std::string()
                                                                               : text::trimmed(stored->second);
    if (auto resolved = resolvedDraftConditionEnumValue(storedValue)) return *resolved;
    if (storedValue.empty()) return inferredDraftConditionEnum(snapshot.condition);
    return text::replacingAll(text::uppercased(storedValue), " ", "_");
}

bool conditionDisplayValueStandsOnEbayLadder(std::string_view value)
{
    return draftConditionTextEntry(value, true) != nullptr;
}

std::optional<EbayCategoryConditionMetadata> resolvedDraftUploadConditionMetadata(
    std::string_view value, const std::vector<EbayCategoryConditionMetadata>& conditions)
{
    return draftUploadConditionMetadataNamed(value, conditions);
}

DraftConditionTextReading readDraftConditionText(std::string_view value,
                                                 const std::vector<EbayCategoryConditionMetadata>& conditions)
{
    if (auto listed = resolvedDraftUploadConditionMetadata(value, conditions)) return {.listed = std::move(listed)};
    if (text::isBlank(value)) return {};
    // Where the conditions stand outside the new/used ladder (Graded,
    // Ungraded), eBay's table says nothing of what a text means by them: a
    // card "Like New" or "Very Good" is neither Graded (2750) nor Ungraded
    // (4000).
    if (!specializedConditionDisplayValues(conditions).empty()) return {};
    return draftConditionListedForEntry(draftConditionTextEntry(value, true), conditions, true);
}

std::optional<EbayCategoryConditionMetadata> resolvedDraftConditionTextMetadata(
    std::string_view value, const std::vector<EbayCategoryConditionMetadata>& conditions)
{
    return readDraftConditionText(value, conditions).listed;
}

std::string draftUploadConditionDisplayValue(const EbayCategoryConditionMetadata& condition)
{
    std::string description = text::trimmed(condition.conditionDescription);
    return description.empty() ? text::trimmed(condition.conditionID) : description;
}

std::optional<std::string> unlistedSpecializedConditionText(
    std::string_view condition, const std::vector<EbayCategoryConditionMetadata>& conditions)
{
    std::string trimmedCondition = text::trimmed(condition);
    if (trimmedCondition.empty() || specializedConditionDisplayValues(conditions).empty()) return std::nullopt;
    if (resolvedDraftUploadConditionMetadata(trimmedCondition, conditions)) return std::nullopt;
    return trimmedCondition;
}

std::optional<EbayCategoryConditionMetadata> resolvedDraftUploadConditionMetadataForEnum(
    std::string_view conditionEnum, const std::vector<EbayCategoryConditionMetadata>& conditions)
{
    const bool onLadder = specializedConditionDisplayValues(conditions).empty();
    return draftConditionListedForEntry(draftConditionTextEntry(conditionEnum, false), conditions, onLadder).listed;
}

std::vector<DraftUploadConditionDescriptorPayload> resolvedDraftUploadConditionDescriptorPayloads(
    const ListingEditorSnapshot& snapshot, const EbayCategoryConditionMetadata& selectedCondition)
{
    if (selectedCondition.conditionDescriptors.empty()) return {};
    const ResolvedConditionDescriptorFields resolved = ConditionDescriptorResolver::resolveFields(
        selectedCondition, snapshot.fieldValuesByName, {});
    std::vector<DraftUploadConditionDescriptorPayload> payloads;
    for (const ResolvedConditionDescriptorField& field : resolved.fields) {
        const EbayCategoryConditionDescriptorMetadata& descriptor = field.descriptor;
        const std::string rawValue = text::trimmed(field.rawValue);
        const bool required = descriptor.usage == "REQUIRED";
        const std::string requiredMessage = "'" + descriptor.descriptorName + "' is required for condition '" +
                                            selectedCondition.conditionDescription + "'.";
        if (descriptor.descriptorValues.empty()) {
            if (rawValue.empty()) {
                if (required) draftUploadConditionRefuse(requiredMessage);
                continue;
            }
            if (descriptor.maxLength && *descriptor.maxLength > 0) {
                draftUploadConditionRefuseLongerThan(rawValue, descriptor.descriptorName, *descriptor.maxLength);
            }
            payloads.push_back({.descriptorID = descriptor.descriptorID, .valueIDs = {}, .additionalInfo = rawValue});
            continue;
        }
        if (!field.selectedValues.empty()) {
            std::vector<std::string> valueIDs;
            for (const EbayCategoryConditionDescriptorValueMetadata& selected : field.selectedValues) {
                std::string valueID = text::trimmed(selected.valueID);
                if (!valueID.empty()) valueIDs.push_back(std::move(valueID));
            }
            payloads.push_back(
                {.descriptorID = descriptor.descriptorID, .valueIDs = std::move(valueIDs), .additionalInfo = ""});
            continue;
        }
        if (rawValue.empty()) {
            if (required) draftUploadConditionRefuse(requiredMessage);
            continue;
        }
        std::vector<std::string> allowedNames;
        for (const EbayCategoryConditionDescriptorValueMetadata& allowed : field.allowedValues) {
            allowedNames.push_back(ConditionDescriptorResolver::valueDisplayName(allowed));
        }
        draftUploadConditionRefuse(
            draftUploadConditionNotValidMessage(rawValue, descriptor.descriptorName, allowedNames));
    }
    draftUploadConditionRefuseWithoutCompanions(payloads, selectedCondition);
    return payloads;
}

std::string draftUploadAllowedConditionLabel(const EbayCategoryConditionMetadata& condition)
{
    const std::string conditionID = text::trimmed(condition.conditionID);
    const std::string description = text::trimmed(condition.conditionDescription);
    if (!conditionID.empty() && !description.empty()) return description + " [" + conditionID + "]";
    return description.empty() ? conditionID : description;
}

EbayDraftUploadConditionDescriptor draftUploadConditionDescriptor(const DraftUploadConditionDescriptorPayload& payload)
{
    return {.descriptorID = payload.descriptorID,
            .valueIDs = payload.valueIDs,
            .additionalInfo = payload.additionalInfo.empty() ? std::nullopt
                                                             : std::optional<std::string>(payload.additionalInfo)};
}

std::vector<EbayCategoryConditionMetadata> normalizedStoredConditionMetadata(
    const std::vector<EbayCategoryConditionMetadata>& conditions)
{
    std::vector<EbayCategoryConditionMetadata> kept;
    std::set<std::string> seenKeys;
    for (const EbayCategoryConditionMetadata& condition : conditions) {
        EbayCategoryConditionMetadata cleaned{.conditionID = text::trimmed(condition.conditionID),
                                              .conditionDescription = text::trimmed(condition.conditionDescription),
                                              .conditionHelpText = text::trimmed(condition.conditionHelpText),
                                              .conditionDescriptors = {}};
        if (cleaned.conditionID.empty() && cleaned.conditionDescription.empty()) continue;
        std::set<std::string> seenDescriptorKeys;
        for (const EbayCategoryConditionDescriptorMetadata& descriptor : condition.conditionDescriptors) {
            if (auto normalized = draftUploadConditionNormalizedDescriptor(descriptor, seenDescriptorKeys)) {
                cleaned.conditionDescriptors.push_back(std::move(*normalized));
            }
        }
        const std::string key = text::lowercased(cleaned.conditionID.empty() ? cleaned.conditionDescription
                                                                             : cleaned.conditionID);
        if (!seenKeys.insert(key).second) continue;
        kept.push_back(std::move(cleaned));
    }
    return kept;
}

std::string tradingCardConditionDescriptorValidationMessage(const TradingCardDescriptorValidation& validation)
{
    const std::string rawValue = text::trimmed(validation.rawValue);
    if (rawValue.empty()) return validation.requiredMessage;
    return draftUploadConditionNotValidMessage(rawValue, validation.fieldName, validation.allowedValues);
}

std::optional<DraftUploadConditionSelection> resolvedTradingCardFallbackConditionSelection(
    const ListingEditorSnapshot& snapshot, const DraftCategoryEditMetadata& categoryMetadata)
{
    namespace Catalog = TradingCardConditionDescriptorCatalog;
    const std::string categoryID = text::trimmed(snapshot.categoryID);
    if (!Catalog::isSupportedCategory(categoryID)) return std::nullopt;
    const std::string condition = text::trimmed(snapshot.condition);
    // A condition the seller named is the card's state; only without one do
    // the fields (a grade, a card condition) say whether it is graded. A
    // text that names none of the category's conditions is no state at all:
    // the grade left beside "Ungraded card" does not make the card Graded.
    const std::optional<EbayCategoryConditionMetadata> named = resolvedDraftUploadConditionMetadata(
        condition, categoryMetadata.conditionMetadata);
    if (!named && unlistedSpecializedConditionText(condition, categoryMetadata.conditionMetadata)) {
        return std::nullopt;
    }
    const std::string cardState = named ? named->conditionDescription
                                        : derivedCategorySpecificConditionValue(condition, snapshot.fieldValuesByName,
                                                                                categoryMetadata.conditionMetadata)
                                              .value_or(condition);
    const std::string cardToken = normalizedConditionEnumToken(cardState);
    static const std::set<std::string> controlledKeys = {"graded", "conditiontype",      "cardcondition",
                                                         "grade",  "professionalgrader", "certificationnumber"};
    const auto displayNames = [](const std::vector<TradingCardConditionDescriptorOption>& options) {
        std::vector<std::string> names;
        for (const TradingCardConditionDescriptorOption& option : options) names.push_back(option.displayName);
        return names;
    };
    const auto fieldValue = [&snapshot](std::string_view key) {
        return ConditionDescriptorResolver::resolvedFieldValue(key, snapshot.fieldValuesByName);
    };
    if (cardToken == "graded") {
        const std::string grader = fieldValue("professionalgrader");
        const std::string grade = fieldValue("grade");
        const std::string certification = text::trimmed(fieldValue("certificationnumber"));
        const std::optional<std::string> graderID = Catalog::resolveProfessionalGraderValueID(grader, categoryID);
        if (!graderID) {
            draftUploadConditionRefuse(tradingCardConditionDescriptorValidationMessage(
                {.fieldName = "Professional Grader",
                 .rawValue = grader,
                 .allowedValues = displayNames(Catalog::professionalGraderOptions(categoryID)),
                 .requiredMessage = "Professional Grader is required for graded trading cards."}));
        }
        const std::optional<std::string> gradeID = Catalog::resolveGradeValueID(grade);
        if (!gradeID) {
            draftUploadConditionRefuse(tradingCardConditionDescriptorValidationMessage(
                {.fieldName = "Grade",
                 .rawValue = grade,
                 .allowedValues = displayNames(Catalog::gradeOptions()),
                 .requiredMessage = "Grade is required for graded trading cards."}));
        }
        DraftUploadConditionSelection selection{
            .conditionEnum = "LIKE_NEW",
            .conditionDescriptors = {{"27501", {*graderID}, ""}, {"27502", {*gradeID}, ""}},
            .controlledAspectFieldNames = controlledKeys};
        if (!certification.empty()) {
            draftUploadConditionRefuseLongerThan(certification, "Certification Number",
                                                 tradingCardCertificationNumberMaxLength);
            selection.conditionDescriptors.push_back({"27503", {}, certification});
        }
        return selection;
    }
    if (cardToken == "ungraded") {
        const std::string cardCondition = fieldValue("cardcondition");
        const std::optional<std::string> cardConditionID = Catalog::resolveCardConditionValueID(cardCondition,
                                                                                                categoryID);
        if (!cardConditionID) {
            draftUploadConditionRefuse(tradingCardConditionDescriptorValidationMessage(
                {.fieldName = "Card Condition",
                 .rawValue = cardCondition,
                 .allowedValues = displayNames(Catalog::cardConditionOptions(categoryID)),
                 .requiredMessage = "Card Condition is required for ungraded trading cards."}));
        }
        return DraftUploadConditionSelection{.conditionEnum = "USED_VERY_GOOD",
                                             .conditionDescriptors = {{"40001", {*cardConditionID}, ""}},
                                             .controlledAspectFieldNames = controlledKeys};
    }
    return std::nullopt;
}

} // namespace quendral::DraftCategoryFieldValueRules
