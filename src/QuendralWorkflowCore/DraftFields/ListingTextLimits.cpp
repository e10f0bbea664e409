#include "QuendralWorkflowCore/DraftFields/ListingTextLimits.h"

#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralFoundation/Text.h"

namespace quendral::ListingTextLimits {

bool isLongerThanLimit(std::string_view text, std::size_t limit)
{
    // A text of no more bytes than the limit cannot have more characters.
    if (text.size() <= limit) return false;
    const std::string trimmedText = text::trimmed(text);
    return trimmedText.size() > limit && text::graphemeCountUpTo(trimmedText, limit + 1) > limit;
}

std::optional<std::string> lengthRefusal(std::string_view fieldName, std::string_view text, std::size_t limit)
{
    if (!isLongerThanLimit(text, limit)) return std::nullopt;
    const std::size_t length = text::graphemeCount(text::trimmed(text));
    return std::string(fieldName) + " has " + std::to_string(length) + " characters; eBay takes at most " +
           std::to_string(limit) + ". Shorten it and save again.";
}

std::vector<std::string> listingTextRefusals(const ListingEditorSnapshot& snapshot)
{
    std::vector<std::string> refusals;
    const auto add = [&refusals](std::optional<std::string> refusal) {
        if (refusal) refusals.push_back(std::move(*refusal));
    };
    add(lengthRefusal("Title", snapshot.title, titleMaxLength));
    add(lengthRefusal("Custom label (SKU)", snapshot.sku, skuMaxLength));
    add(lengthRefusal("Description", snapshot.description, descriptionMaxLength));
    return refusals;
}

std::optional<std::string> conditionDescriptionRefusal(const ListingEditorSnapshot& snapshot)
{
    return lengthRefusal("Condition description", snapshot.conditionDescription, conditionDescriptionMaxLength);
}

} // namespace quendral::ListingTextLimits
