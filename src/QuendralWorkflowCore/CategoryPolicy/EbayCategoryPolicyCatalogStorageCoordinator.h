#pragma once
// Keeps the category policy catalog and its coverage report on disk, and
// refreshes a stored catalog when better field data arrives: the policies of
// categories the field catalog knows are resolved again against eBay's
// aspects, so field roles follow eBay's required and recommended aspects.
// Both files are generated from other data, so a damaged one reads as absent
// and is regenerated.

#include <filesystem>
#include <optional>

#include "QuendralDomain/CategoryPolicy/EbayCategoryPolicyDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryFieldCatalogModels.h"

namespace quendral::EbayCategoryPolicyCatalogStorageCoordinator {

/// Nothing when the file is missing, unreadable or does not decode (dates in whole seconds only).
std::optional<EbayCategoryPolicyCatalogSnapshot> loadCatalog(const std::filesystem::path& file);
/// Pretty-printed, keys sorted, replaced atomically; throws the failure.
void saveCatalog(const EbayCategoryPolicyCatalogSnapshot& catalog, const std::filesystem::path& file);

std::optional<EbayCategoryPolicyCoverageReport> loadCoverageReport(const std::filesystem::path& file);
void saveCoverageReport(const EbayCategoryPolicyCoverageReport& report, const std::filesystem::path& file);

struct EnrichmentRequest {
    const EbayCategoryPolicyCatalogSnapshot& catalog;
    const EbayCategoryFieldCatalogSnapshot& fieldCatalog;
    /// Absent: the shared library, which is the built-in one when the shipped
    /// library cannot be loaded.
    const EbayCategoryPolicyLibraryDocument* library = nullptr;
    Date generatedAt{};
};

/// The catalog stamped with `generatedAt`, each policy that the field catalog
/// has an entry for (of the same tree when both name one) resolved again with
/// that entry's aspects and path (the policy's own path when the entry's is
/// blank). Never adds a category.
EbayCategoryPolicyCatalogSnapshot enrichedCatalog(const EnrichmentRequest& request);

} // namespace quendral::EbayCategoryPolicyCatalogStorageCoordinator
