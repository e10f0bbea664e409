#include "QuendralDomain/CategoryPolicy/EbayItemSpecificConstraintPolicy.h"

#include <unordered_set>

#include "QuendralDomain/CategoryPolicy/EbayCategoryPolicyDomain.h"
#include "QuendralFoundation/Text.h"

namespace quendral::EbayItemSpecificConstraintPolicy {

namespace {

int limitOrStandard(const std::optional<int>& maxLength)
{
    return maxLength && *maxLength >= 1 ? *maxLength : standardValueMaxLength;
}

std::string sanitizedText(std::string_view value, int maxLength)
{
    std::string trimmedValue = text::trimmed(value);
    if (maxLength < 1 || text::graphemeCount(trimmedValue) <= static_cast<std::size_t>(maxLength)) {
        return trimmedValue;
    }
    // The cut can expose a space or line break at the end; drop it too.
    return text::trimmed(text::graphemePrefix(trimmedValue, static_cast<std::size_t>(maxLength)));
}

} // namespace

int effectiveValueMaxLength(const std::optional<EbayCategoryAspectMetadata>& metadata)
{
    return metadata ? limitOrStandard(metadata->maxLength) : standardValueMaxLength;
}

std::optional<int> editorMaxLength(const std::optional<EbayCategoryAspectMetadata>& metadata)
{
    return editorMaxLength(metadata ? &*metadata : nullptr);
}

std::optional<int> editorMaxLength(const EbayCategoryAspectMetadata* metadata)
{
    if (!metadata) return standardValueMaxLength;
    if (allowsMultipleValues(metadata)) return std::nullopt;
    return limitOrStandard(metadata->maxLength);
}

bool allowsMultipleValues(const std::optional<EbayCategoryAspectMetadata>& metadata)
{
    return allowsMultipleValues(metadata ? &*metadata : nullptr);
}

bool allowsMultipleValues(const EbayCategoryAspectMetadata* metadata)
{
    if (!metadata) return false;
    const std::string cardinality = text::uppercased(text::trimmed(metadata->itemToAspectCardinality));
    return cardinality == "MULTI" || cardinality == "MULTIPLE";
}

std::string modelAnswerValue(std::string_view value, const std::optional<EbayCategoryAspectMetadata>& metadata)
{
    return sanitizedText(value, effectiveValueMaxLength(metadata));
}

std::string sellerTextValue(std::string_view value) { return text::trimmed(value); }

std::vector<std::string> separatedRawValues(std::string_view rawValue,
                                            const std::optional<EbayCategoryAspectMetadata>& metadata)
{
    std::vector<std::string_view> pieces;
    if (allowsMultipleValues(metadata)) {
        std::size_t start = 0;
        for (std::size_t index = 0; index <= rawValue.size(); ++index) {
            if (index == rawValue.size() || rawValue[index] == ';' || rawValue[index] == '\n' ||
                rawValue[index] == '\r') {
                pieces.push_back(rawValue.substr(start, index - start));
                start = index + 1;
            }
        }
    } else {
        pieces.push_back(rawValue);
    }

    std::vector<std::string> values;
    std::unordered_set<std::string> seen;
    for (std::string_view piece : pieces) {
        std::string value = text::trimmed(piece);
        if (value.empty()) continue;
        if (!seen.insert(text::lowercased(value)).second) continue;
        values.push_back(std::move(value));
    }
    return values;
}

std::string joinedDisplayValue(const std::vector<std::string>& values) { return text::join(values, "; "); }

namespace {

/// The characters of a trimmed text when there are more than `limit`; a text
/// of no more bytes than that cannot have more, so most texts cost no count.
std::optional<std::size_t> itemSpecificLengthOverLimit(std::string_view trimmedText, std::size_t limit)
{
    if (trimmedText.size() <= limit) return std::nullopt;
    const std::size_t length = text::graphemeCount(trimmedText);
    if (length <= limit) return std::nullopt;
    return length;
}

} // namespace

std::optional<ItemSpecificRefusal> nameRefusal(std::string_view name)
{
    std::string trimmedName = text::trimmed(name);
    const auto length = itemSpecificLengthOverLimit(trimmedName, standardNameMaxLength);
    if (!length) return std::nullopt;
    return ItemSpecificRefusal{.kind = ItemSpecificRefusal::Kind::nameTooLong,
                               .name = std::move(trimmedName),
                               .actual = *length,
                               .limit = standardNameMaxLength};
}

std::optional<ItemSpecificRefusal> valueRefusal(std::string_view name, std::string_view value,
                                                const EbayCategoryAspectMetadata* metadata)
{
    const std::size_t limit = metadata ? limitOrStandard(metadata->maxLength) : standardValueMaxLength;
    const auto length = itemSpecificLengthOverLimit(text::trimmed(value), limit);
    if (!length) return std::nullopt;
    return ItemSpecificRefusal{.kind = ItemSpecificRefusal::Kind::valueTooLong,
                               .name = text::trimmed(name),
                               .actual = *length,
                               .limit = limit,
                               .perValue = allowsMultipleValues(metadata)};
}

std::optional<ItemSpecificRefusal> countRefusal(std::size_t count)
{
    if (count <= static_cast<std::size_t>(maxItemSpecificsPerListing)) return std::nullopt;
    return ItemSpecificRefusal{
        .kind = ItemSpecificRefusal::Kind::tooManyItemSpecifics, .actual = count, .limit = maxItemSpecificsPerListing};
}

std::optional<ItemSpecificRefusal> nameTwiceRefusal(std::string_view name, std::string_view otherName)
{
    std::string first = text::trimmed(name);
    std::string second = text::trimmed(otherName);
    if (first == second) return std::nullopt;
    return ItemSpecificRefusal{
        .kind = ItemSpecificRefusal::Kind::nameTwice, .name = std::move(first), .otherName = std::move(second)};
}

std::string refusalQuote(std::string_view text)
{
    constexpr std::size_t quotedCharacters = 30;
    return text::shortened(text, quotedCharacters);
}

std::string refusalFact(const ItemSpecificRefusal& refusal)
{
    using Kind = ItemSpecificRefusal::Kind;
    const std::string actual = std::to_string(refusal.actual);
    const std::string limit = std::to_string(refusal.limit);
    switch (refusal.kind) {
    case Kind::nameTooLong:
        // A long name is shown by its start; the count says how long it is.
        return "Item specific name '" + refusalQuote(refusal.name) + "' has " + actual +
               " characters; eBay takes at most " + limit + ".";
    case Kind::valueTooLong:
        if (refusal.perValue) {
            return "A value of item specific '" + refusal.name + "' has " + actual +
                   " characters; eBay takes at most " + limit + " in each value.";
        }
        return "Item specific '" + refusal.name + "' has " + actual + " characters; eBay takes at most " + limit + ".";
    case Kind::tooManyItemSpecifics:
        return "This listing has " + actual + " item specifics; eBay takes at most " + limit + ".";
    case Kind::nameTwice:
        return "Item specifics '" + refusal.name + "' and '" + refusal.otherName +
               "' are one name to eBay, which takes each name once.";
    }
    return {};
}

std::string refusalSentence(const ItemSpecificRefusal& refusal)
{
    using Kind = ItemSpecificRefusal::Kind;
    switch (refusal.kind) {
    case Kind::nameTooLong:
    case Kind::valueTooLong: return refusalFact(refusal) + " Shorten it and save again.";
    case Kind::tooManyItemSpecifics:
        return refusalFact(refusal) + " Remove " + std::to_string(refusal.actual - refusal.limit) + " and save again.";
    case Kind::nameTwice: return refusalFact(refusal) + " Keep one and save again.";
    }
    return {};
}

} // namespace quendral::EbayItemSpecificConstraintPolicy
