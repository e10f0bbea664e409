#pragma once
// Length and cardinality rules that every item specific (an eBay aspect name
// and its values) passes before it is shown, stored in a draft or sent to
// eBay, and the one judgement of what eBay refuses as it stands: a name or a
// value longer than it takes, or more item specifics than a listing may have.
// Lengths count user-perceived characters; nothing here fails.

#include <cstddef>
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
/// The most item specifics eBay takes on one listing.
inline constexpr int maxItemSpecificsPerListing = 45;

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

/// One value a model or a catalog gave, trimmed and cut to the aspect's
/// effective limit, then trimmed again: nobody typed it, so it may be
/// shortened to fit before it is stored.
std::string modelAnswerValue(std::string_view value, const std::optional<EbayCategoryAspectMetadata>& metadata);
/// One value the seller typed, trimmed and never cut: a value past the limit
/// stays whole for the refusal rule below to name.
std::string sellerTextValue(std::string_view value);
/// The values of a raw text: split at ";" and line breaks for a multi-valued
/// aspect (else the whole text is one piece), trimmed, blanks and
/// case-insensitive repeats dropped, first spelling kept. No length limit.
std::vector<std::string> separatedRawValues(std::string_view rawValue,
                                            const std::optional<EbayCategoryAspectMetadata>& metadata);
/// The values joined with "; ", which splitting gives back.
std::string joinedDisplayValue(const std::vector<std::string>& values);

/// What eBay would refuse as it stands. Whatever writes an item specific
/// asks here, so that a value the seller sees whole is never cut on its way
/// out: it is named, and the upload refuses it.
struct ItemSpecificRefusal {
    enum class Kind { nameTooLong, valueTooLong, tooManyItemSpecifics, nameTwice };
    Kind kind = Kind::valueTooLong;
    /// The item specific's name as the listing gives it; empty for the count.
    std::string name{};
    /// The other spelling of the same name, for a name held twice.
    std::string otherName{};
    /// The characters of the name or value, or the number of item specifics.
    std::size_t actual = 0;
    std::size_t limit = 0;
    /// The aspect takes several values, and the limit holds for each.
    bool perValue = false;

    friend bool operator==(const ItemSpecificRefusal&, const ItemSpecificRefusal&) = default;
};

/// A trimmed name of more than 65 characters.
std::optional<ItemSpecificRefusal> nameRefusal(std::string_view name);
/// One trimmed value longer than the aspect's effective limit.
std::optional<ItemSpecificRefusal> valueRefusal(std::string_view name, std::string_view value,
                                                const EbayCategoryAspectMetadata* metadata);
/// More than 45 item specifics.
std::optional<ItemSpecificRefusal> countRefusal(std::size_t count);
/// Two fields that go to eBay under one name, such as "Finish" and "finish"
/// or "Color" and "COLOR": eBay takes a name once, so one of the two values
/// would be lost on the way out. Nothing for one spelling.
std::optional<ItemSpecificRefusal> nameTwiceRefusal(std::string_view name, std::string_view otherName);
/// A seller's or a stored text as a refusal quotes it: its first 30
/// characters, then "..." where it is longer. A sentence that every screen
/// lays out stays short whatever the value holds; the value itself is kept.
std::string refusalQuote(std::string_view text);
/// The plain sentence readiness shows and the upload refuses with, e.g.
/// "Item specific 'Features' has 84 characters; eBay takes at most 65.
/// Shorten it and save again.".
std::string refusalSentence(const ItemSpecificRefusal& refusal);
/// The same sentence without its advice, for a place whose own way out
/// differs from an editor's: "Item specific 'Features' has 84 characters;
/// eBay takes at most 65.".
std::string refusalFact(const ItemSpecificRefusal& refusal);

} // namespace quendral::EbayItemSpecificConstraintPolicy
