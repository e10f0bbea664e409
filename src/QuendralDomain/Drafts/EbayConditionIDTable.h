#pragma once
// eBay's table of item condition ids: what each numeric id means, the
// ConditionEnum the Inventory interface gives it and the names eBay gives it
// in the categories that list it. A category lists its conditions by id, and
// the id is what eBay's search and the listing call read, so a listed
// condition means what this table says its id means, whatever the words of
// its description. Pure data, built once.

#include <string_view>
#include <vector>

namespace quendral::EbayConditionIDTable {

/// The kind of item a condition id stands for. A seller's grade that a
/// category does not list goes to the one listed condition of its kind ("Like
/// New" is Used where the category's only used condition is Used), and to
/// none where the category lists several. Certified and seller refurbishing
/// are kinds of their own: eBay lists the first only for sellers it has
/// approved.
enum class EbayConditionKind {
    brandNew,
    newOther,
    newWithDefects,
    certifiedRefurbished,
    sellerRefurbished,
    used,
    forParts,
};

struct EbayConditionIDEntry {
    std::string_view conditionID;
    /// eBay's ConditionEnum for the id first, then an older one eBay still
    /// takes for it (MANUFACTURER_REFURBISHED is read as CERTIFIED_REFURBISHED).
    std::vector<std::string_view> conditionEnums;
    /// eBay's names of the condition, renamed ones included ("New with
    /// defects" is "New with imperfections" in clothing since 2025).
    std::vector<std::string_view> names;
    EbayConditionKind kind;
};

/// Every id of eBay's table, in id order.
const std::vector<EbayConditionIDEntry>& entries();

/// The entry of a condition id as a category lists it, trimmed and read as a
/// whole number (" 3000 ", "+3000"); none for any id outside the table.
const EbayConditionIDEntry* entryForID(std::string_view conditionID);

/// The entry whose ConditionEnum the text is, as the one matcher of a
/// seller's text reads it ("used_very_good", "Used - Very Good"); none
/// otherwise.
const EbayConditionIDEntry* entryForEnum(std::string_view text);

/// The entry one of whose names the text is, as the one matcher of a seller's
/// text reads it ("new with tags", "Pre-owned"); none for any other text
/// ("New in box", "Excellent"). The trading-card names Graded and Ungraded
/// are no names here: they stand for 2750 and 4000 only in the categories
/// that list them so.
const EbayConditionIDEntry* entryNamed(std::string_view text);

} // namespace quendral::EbayConditionIDTable
