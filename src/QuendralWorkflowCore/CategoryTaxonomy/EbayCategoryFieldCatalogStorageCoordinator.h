#pragma once
// Keeps the category field catalog of one marketplace on disk (the catalog
// and the summary beside it) and owns the rule that says whether a cached
// entry may be served without asking eBay again: same category tree, fetched
// on the same calendar day. The catalog is a cache of eBay's answers, so a
// damaged file simply reads as empty and the next save replaces it.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "QuendralFoundation/Date.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryFieldCatalogModels.h"

namespace quendral::EbayCategoryFieldCatalogStorageCoordinator {

/// Midnight UTC, 1 January of the year 1: the sync time of an empty catalog.
Date distantPast();

/// Nothing when the file is missing, unreadable or does not decode (dates in
/// whole seconds only).
std::optional<EbayCategoryFieldCatalogMetadata> loadMetadata(const std::filesystem::path& file);

/// The stored catalog as it stands; when it cannot be read, an empty catalog
/// for the summary's marketplace and tree, else for the expected marketplace
/// (resolved to a supported one) and no tree.
EbayCategoryFieldCatalogSnapshot loadCatalog(const std::filesystem::path& file,
                                             const std::filesystem::path& metadataFile,
                                             std::string_view expectedMarketplaceID);

/// No entries, the distant past, the marketplace resolved to a supported one.
EbayCategoryFieldCatalogSnapshot emptyCatalog(std::string categoryTreeID, std::string_view marketplaceID);

/// The summary derived from the catalog.
EbayCategoryFieldCatalogMetadata metadata(const EbayCategoryFieldCatalogSnapshot& catalog);

/// Replaces the catalog, then its summary, each atomically (pretty-printed,
/// keys sorted, whole-second dates). A failure is thrown; when the summary
/// fails the catalog is already replaced.
void saveCatalog(const EbayCategoryFieldCatalogSnapshot& catalog, const std::filesystem::path& file,
                 const std::filesystem::path& metadataFile);
void saveMetadata(const EbayCategoryFieldCatalogMetadata& metadata, const std::filesystem::path& file);

struct CurrencyRequest {
    /// Blank: any tree.
    std::string expectedCategoryTreeID{};
    Date asOf{};
    /// The calendar's time zone (an Olson id); empty: the user's current one.
    std::string timeZoneID{};
};

/// Current when the trimmed expected tree (if not blank) equals the entry's
/// trimmed tree and the entry was synced on the same calendar day as `asOf`.
bool isEntryCurrent(const EbayCategoryFieldCatalogEntry& entry, const CurrencyRequest& request);

/// Whether any "syncedAt" or "generatedAt" text in the document carries a
/// fraction of a second: such files were not written by this system.
bool hasFractionalCatalogDates(const nlohmann::json& document);

} // namespace quendral::EbayCategoryFieldCatalogStorageCoordinator
