#pragma once
// Length and cardinality rules that every item specific (an eBay aspect name
// and its values) passes before it is shown, stored in a draft or sent to
// eBay. Lengths count user-perceived characters; nothing here fails.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quendral {
struct EbayCategoryAspectMetadata;
} // namespace quendral

namespace quendral::EbayItemSpecificConstraintPolicy {

/// The longest aspect name eBay accepts.
inline constexpr int standardNameMaxLength = 65;
/// The value limit when the aspect's metadata gives no usable maximum.
inline constexpr int standardValueMaxLength = 65;

/// The aspect's `maxLength` when it is at least 1, else 65.
int effectiveValueMaxLength(const std::optional<EbayCategoryAspectMetadata>& metadata);
/// The limit an editor enforces: none for a multi-valued aspect (its editor
/// holds several values joined), else the effective value limit.
std::optional<int> editorMaxLength(const std::optional<EbayCategoryAspectMetadata>& metadata);
/// The same for metadata held elsewhere (null: none), without copying its values.
std::optional<int> editorMaxLength(const EbayCategoryAspectMetadata* metadata);
/// True when the aspect's cardinality, trimmed and upper-cased, is "MULTI" or "MULTIPLE".
bool allowsMultipleValues(const std::optional<EbayCategoryAspectMetadata>& metadata);
bool allowsMultipleValues(const EbayCategoryAspectMetadata* metadata);

/// Trimmed and cut to 65 characters, then trimmed again.
std::string sanitizedFieldName(std::string_view name);
/// One value trimmed and cut to the aspect's effective limit, then trimmed again.
std::string sanitizedValue(std::string_view value, const std::optional<EbayCategoryAspectMetadata>& metadata);
/// The values of a raw text: split at ";" and line breaks for a multi-valued
/// aspect (else the whole text is one piece), trimmed, blanks and
/// case-insensitive repeats dropped, first spelling kept. No length limit.
std::vector<std::string> separatedRawValues(std::string_view rawValue,
                                            const std::optional<EbayCategoryAspectMetadata>& metadata);
/// The values joined with "; ", which splitting gives back.
std::string joinedDisplayValue(const std::vector<std::string>& values);

} // namespace quendral::EbayItemSpecificConstraintPolicy
