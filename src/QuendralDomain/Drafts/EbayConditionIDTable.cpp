#include "QuendralDomain/Drafts/EbayConditionIDTable.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "QuendralDomain/Drafts/SellerSpelledValue.h"
#include "QuendralFoundation/Locale.h"
#include "QuendralFoundation/Text.h"

namespace quendral::EbayConditionIDTable {

namespace {

/// One spelling of an entry (a name, or a ConditionEnum) and the entry it names.
using EntrySpellings = std::vector<std::pair<std::string_view, const EbayConditionIDEntry*>>;

template <typename Spellings>
EntrySpellings conditionIDTableSpellings(Spellings spellingsOf)
{
    EntrySpellings spellings;
    for (const EbayConditionIDEntry& entry : entries()) {
        for (const std::string_view spelling : spellingsOf(entry)) spellings.emplace_back(spelling, &entry);
    }
    return spellings;
}

const EbayConditionIDEntry* conditionIDTableSpelledEntry(std::string_view text, const EntrySpellings& spellings)
{
    const auto index = sellerSpelledEntryIndex(
        text, {.count = spellings.size(), .text = [&](std::size_t i) { return spellings[i].first; }});
    return index ? spellings[*index].second : nullptr;
}

} // namespace

const std::vector<EbayConditionIDEntry>& entries()
{
    // eBay's "Item condition ID and name values"
    // (developer.ebay.com/api-docs/sell/static/metadata/condition-id-values.html)
    // and the Inventory interface's ConditionEnum type
    // (developer.ebay.com/api-docs/sell/inventory/types/slr:ConditionEnum):
    // each id with its enum and the names eBay gives it.
    static const std::vector<EbayConditionIDEntry> table = {
        {"1000",
         {"NEW"},
         {"New", "Brand New", "New with box", "New with tags", "New/Factory Sealed", "Digital Good"},
         EbayConditionKind::brandNew},
        {"1500",
         {"NEW_OTHER"},
         {"New other (see details)", "New other", "New without box", "New without tags", "Open box", "New - Open box",
          "New \u2013 Open box"},
         EbayConditionKind::newOther},
        {"1750",
         {"NEW_WITH_DEFECTS"},
         {"New with defects", "New with imperfections"},
         EbayConditionKind::newWithDefects},
        {"2000",
         {"CERTIFIED_REFURBISHED", "MANUFACTURER_REFURBISHED"},
         {"Certified - Refurbished", "Certified Refurbished", "Manufacturer refurbished"},
         EbayConditionKind::certifiedRefurbished},
        {"2010", {"EXCELLENT_REFURBISHED"}, {"Excellent - Refurbished"}, EbayConditionKind::certifiedRefurbished},
        {"2020", {"VERY_GOOD_REFURBISHED"}, {"Very Good - Refurbished"}, EbayConditionKind::certifiedRefurbished},
        {"2030", {"GOOD_REFURBISHED"}, {"Good - Refurbished"}, EbayConditionKind::certifiedRefurbished},
        {"2500",
         {"SELLER_REFURBISHED"},
         {"Seller refurbished", "Remanufactured"},
         EbayConditionKind::sellerRefurbished},
        {"2750", {"LIKE_NEW"}, {"Like New"}, EbayConditionKind::used},
        {"2990", {"PRE_OWNED_EXCELLENT"}, {"Pre-owned - Excellent"}, EbayConditionKind::used},
        {"3000", {"USED_EXCELLENT"}, {"Used", "Pre-owned", "Pre-owned - Good"}, EbayConditionKind::used},
        {"3010", {"PRE_OWNED_FAIR"}, {"Pre-owned - Fair"}, EbayConditionKind::used},
        {"4000", {"USED_VERY_GOOD"}, {"Very Good"}, EbayConditionKind::used},
        {"5000", {"USED_GOOD"}, {"Good"}, EbayConditionKind::used},
        {"6000", {"USED_ACCEPTABLE"}, {"Acceptable"}, EbayConditionKind::used},
        {"7000", {"FOR_PARTS_OR_NOT_WORKING"}, {"For parts or not working"}, EbayConditionKind::forParts},
    };
    return table;
}

const EbayConditionIDEntry* entryForID(std::string_view conditionID)
{
    const std::optional<long long> number = locale::parseStrictDecimalInteger(text::trimmed(conditionID));
    if (!number) return nullptr;
    for (const EbayConditionIDEntry& entry : entries()) {
        if (std::to_string(*number) == entry.conditionID) return &entry;
    }
    return nullptr;
}

const EbayConditionIDEntry* entryForEnum(std::string_view text)
{
    static const EntrySpellings spellings = conditionIDTableSpellings(
        [](const EbayConditionIDEntry& entry) { return entry.conditionEnums; });
    return conditionIDTableSpelledEntry(text, spellings);
}

const EbayConditionIDEntry* entryNamed(std::string_view text)
{
    static const EntrySpellings spellings = conditionIDTableSpellings(
        [](const EbayConditionIDEntry& entry) { return entry.names; });
    return conditionIDTableSpelledEntry(text, spellings);
}

} // namespace quendral::EbayConditionIDTable
