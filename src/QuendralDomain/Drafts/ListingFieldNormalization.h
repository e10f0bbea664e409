#pragma once
// The editable content of one eBay listing, and the key by which field names
// are matched throughout the system.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "QuendralDomain/Drafts/EbayDraftPublishStructureModeDomain.h"

namespace quendral {

/// A field name lower-cased (Unicode default mapping) with every character
/// that is not a letter, mark or number removed: "Size (Men's)" -> "sizemens".
/// Two field names denote the same field exactly when their keys are equal.
std::string normalizedListingFieldKey(std::string_view name);

/// Required, then recommended, then optional names of a category: trimmed,
/// without empty names, names with an empty key or a key already taken, so the
/// first spelling of each field stays.
std::vector<std::string> orderedListingFieldNames(const std::vector<std::string>& requiredFieldNames,
                                                  const std::vector<std::string>& recommendedFieldNames,
                                                  const std::vector<std::string>& optionalFieldNames);

/// The whole editable content of one listing as the listing editor holds it.
struct ListingEditorSnapshot {
    EbayDraftPublishStructureMode publishStructureMode = EbayDraftPublishStructureMode::businessPolicies;
    std::string title{};
    std::string sku{};
    /// The price as entered, decimal text; may be empty.
    std::string listPrice{};
    std::string categoryPath{};
    std::string categoryID{};
    std::string ebayMappingReferenceID{};
    std::string condition{};
    std::string conditionDescription{};
    std::string identifierType{};
    std::string identifierValue{};
    std::string description{};
    std::vector<std::string> requiredFieldNames{};
    std::vector<std::string> recommendedFieldNames{};
    std::vector<std::string> optionalFieldNames{};
    /// Item specifics, custom specifics and the reserved "__ebay_" publish settings.
    std::map<std::string, std::string> fieldValuesByName{};
    /// Keys already normalised with normalizedListingFieldKey, ascending, once each.
    std::vector<std::string> lockedFieldKeys{};

    /// The value stored under exactly this name or key, as stored; "" when absent.
    std::string fieldValue(std::string_view name) const;

    friend bool operator==(const ListingEditorSnapshot&, const ListingEditorSnapshot&) = default;
};

/// All 17 keys written. "publishStructureMode" missing or null reads as
/// business policies; "ebayMappingReferenceID" and "conditionDescription"
/// missing or null read as empty; every other key is required.
void to_json(nlohmann::json& json, const ListingEditorSnapshot& value);
void from_json(const nlohmann::json& json, ListingEditorSnapshot& value);

} // namespace quendral
