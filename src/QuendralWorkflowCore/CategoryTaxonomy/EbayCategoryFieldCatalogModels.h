#pragma once
// The item specifics and allowed conditions of eBay leaf categories as kept
// between runs: the category field catalog of one marketplace, its entries and
// the summary stored beside it, and the resolved fields of one category for a
// draft.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "QuendralDomain/CategoryPolicy/EbayCategoryPolicyDomain.h"
#include "QuendralFoundation/Date.h"

namespace quendral {

/// The fields and conditions of one category.
struct EbayCategoryFieldCatalogEntry {
    std::string categoryID{};
    /// As the writer received it.
    std::string categoryPath{};
    /// The tree the entry was fetched against.
    std::string categoryTreeID{};
    Date syncedAt{};
    std::vector<std::string> requiredFieldNames{};
    std::vector<std::string> recommendedFieldNames{};
    std::vector<std::string> optionalFieldNames{};
    std::vector<EbayCategoryAspectMetadata> fieldMetadata{};
    /// Absent when unknown.
    std::optional<bool> itemConditionRequired{};
    std::vector<EbayCategoryConditionMetadata> conditionMetadata{};

    friend bool operator==(const EbayCategoryFieldCatalogEntry&, const EbayCategoryFieldCatalogEntry&) = default;
};

/// The four identity keys are required; the lists read missing or null as
/// empty and "itemConditionRequired" as unknown, but a present value of the
/// wrong type fails. "itemConditionRequired" is written only when known.
void to_json(nlohmann::json& json, const EbayCategoryFieldCatalogEntry& value);
void from_json(const nlohmann::json& json, EbayCategoryFieldCatalogEntry& value);

/// The cached item aspects of one marketplace.
struct EbayCategoryFieldCatalogSnapshot {
    std::string marketplaceID{};
    /// The tree of the most recent write.
    std::string categoryTreeID{};
    Date syncedAt{};
    /// Keyed by each entry's trimmed `categoryID`.
    std::map<std::string, EbayCategoryFieldCatalogEntry> categoriesByCategoryID{};

    friend bool operator==(const EbayCategoryFieldCatalogSnapshot&, const EbayCategoryFieldCatalogSnapshot&) = default;
};

/// All four keys written and required.
void to_json(nlohmann::json& json, const EbayCategoryFieldCatalogSnapshot& value);
void from_json(const nlohmann::json& json, EbayCategoryFieldCatalogSnapshot& value);

/// The summary stored beside the catalog, always derived from it.
struct EbayCategoryFieldCatalogMetadata {
    std::string marketplaceID{};
    std::string categoryTreeID{};
    Date syncedAt{};
    long long cachedCategoryCount = 0;
    /// The number of aspect metadata records over all entries.
    long long cachedFieldCount = 0;

    friend bool operator==(const EbayCategoryFieldCatalogMetadata&, const EbayCategoryFieldCatalogMetadata&) = default;
};

/// All five keys written and required.
void to_json(nlohmann::json& json, const EbayCategoryFieldCatalogMetadata& value);
void from_json(const nlohmann::json& json, EbayCategoryFieldCatalogMetadata& value);

/// The resolved fields of one category for a draft; never stored.
struct DraftCategoryFieldResolution {
    EbayCategoryFieldRequirements requirements{};
    std::optional<bool> itemConditionRequired{};
    std::vector<EbayCategoryConditionMetadata> conditionMetadata{};

    friend bool operator==(const DraftCategoryFieldResolution&, const DraftCategoryFieldResolution&) = default;
};

} // namespace quendral
