#pragma once
// A seller's own item specifics beside the category's: a name in the
// snapshot's optional names with its value, if any, under that exact name.
// Which names are free for one, and what adding, renaming and deleting one
// make of a draft's snapshot. Pure.

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralDomain/Drafts/ListingFieldNormalization.h"

namespace quendral::CustomItemSpecificRules {

/// False for a name without letters or digits, a built-in listing field
/// (title, price, SKU, category, identifier type and value, ...), a reserved
/// publish field, a product identifier, the condition and its supporting
/// fields, a field standing for the category, and a field the category lists
/// or describes.
bool isCustomItemSpecificFieldName(std::string_view name, const DraftCategoryEditMetadata& categoryEditMetadata);

struct SaveRequest {
    /// The name of the item specific being edited; none when one is added.
    std::optional<std::string> existingFieldName;
    std::string fieldName;
    std::string value;
    /// The name edited is a second spelling of a shown name with a value of
    /// its own: that spelling alone is replaced, and only its exact name
    /// (trimmed) counts as keeping it.
    bool editsOneSpelling = false;
};

/// The refusals of a name longer than eBay takes for a custom item
/// specific, and of one more item specific than a listing may have.
inline constexpr std::string_view nameTooLongMessage =
    "A custom item specific name can have at most 65 characters. Shorten the name and save again.";
inline constexpr std::string_view tooManyItemSpecificsMessage =
    "A listing can have at most 45 item specifics. Remove one before adding another.";

/// The snapshot with the item specific saved, or the sentence that refuses
/// it ("Custom item specific name is required.", ...); the first failing check
/// speaks. A name eBay would refuse is refused here, never cut (a name cut
/// short would be another item specific), by the rule the upload judges
/// with; so is a value that would take the draft past the item specifics
/// eBay takes. A value longer than eBay takes is saved whole, as the row's
/// own box keeps it: the row marks it and readiness names it, as the upload
/// refuses it, until the seller shortens it.
std::variant<ListingEditorSnapshot, std::string> savedCustomItemSpecific(
    const ListingEditorSnapshot& snapshot, const DraftCategoryEditMetadata& categoryEditMetadata,
    const SaveRequest& request);

/// Whether a custom item specific's value, trimmed, is longer than eBay
/// takes: the sheet marks it as the row does, by the upload's rule.
bool valueIsLongerThanEbayTakes(std::string_view fieldName, std::string_view value);

/// Every name and value with the name's key gone; nothing for a name without letters or digits.
std::optional<ListingEditorSnapshot> withoutCustomItemSpecific(const ListingEditorSnapshot& snapshot,
                                                               std::string_view fieldName);
/// What a Custom row's trash leaves: a row of one spelling takes that exact
/// name and its value alone; any other row every spelling of its name but
/// those that hold a value of their own, which show in rows of their own.
std::optional<ListingEditorSnapshot> withoutCustomItemSpecificRow(const ListingEditorSnapshot& snapshot,
                                                                  std::string_view fieldName, bool editsOneSpelling);

} // namespace quendral::CustomItemSpecificRules
