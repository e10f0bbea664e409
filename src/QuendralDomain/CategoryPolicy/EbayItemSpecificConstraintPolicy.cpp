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

std::string sanitizedFieldName(std::string_view name) { return sanitizedText(name, standardNameMaxLength); }

std::string sanitizedValue(std::string_view value, const std::optional<EbayCategoryAspectMetadata>& metadata)
{
    return sanitizedText(value, effectiveValueMaxLength(metadata));
}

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

} // namespace quendral::EbayItemSpecificConstraintPolicy
