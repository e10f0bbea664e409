#pragma once
// The Draft Builder stage that answers, for a row's chosen category, which
// item specifics eBay requires, recommends and allows, with their metadata,
// and which conditions the category allows. The answer comes from the preset
// loaded before image analysis, the local category field catalog when its
// entry is current, a refresh from eBay (which also updates and saves the
// catalog), or the saved entry as a fallback. Throws only a
// `CancellationError`.
//
// The catalog is large and shared by every row of a run, so it is handed in
// by reference and only the refresh path writes to it, in place.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/CategoryPolicy/EbayCategoryOptionDomain.h"
#include "QuendralDomain/CategoryPolicy/EbayCategoryPolicyDomain.h"
#include "QuendralDomain/SellerAccounts/EbayOAuthDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryFieldCatalogModels.h"
#include "QuendralWorkflowCore/RunLifecycle/RunLogCallbacks.h"

namespace quendral::DraftBuilderCategoryFieldRequirementsCoordinator {

/// The row's category.
struct CategoryContext {
    std::string categoryPath{};
    /// May carry stray white space.
    std::string categoryID{};
    /// The run's fixed preset category, when the preset has one.
    std::optional<EbayCategoryOption> fixedRunCategoryOption{};
    /// That category's fields, loaded before image analysis.
    std::optional<DraftCategoryFieldResolution> presetCategoryFieldResolution{};
    bool stopRequested = false;
};

struct EbayConfiguration : EbayCredentials {
    /// Resolved to the marketplace the catalog is written for.
    std::string marketplaceID{};
    /// A refresh needs it.
    bool hasEbayCredentials = false;
    /// Only decides how the token endpoint is logged.
    bool shouldFetchEbayAccessToken = false;
    std::string ebayTokenCallSkipReason{};
    /// A refresh needs it; a cached entry must belong to it.
    std::string storedEbayCategoryTreeID{};
    bool includeDebugDiagnostics = false;
};

struct Response {
    /// The names joined with ", ", "(none)", "Unavailable" or "Skipped due stop
    /// request.".
    std::string ebayCategoryRequiredFields{};
    std::string ebayCategoryRecommendedFields{};
    std::string ebayCategoryOptionalFields{};
    /// "preset_preloaded", "local_cache", "api_refresh", "local_cache_fallback",
    /// "local_cache_fallback_after_api_error", "skipped_stop_requested",
    /// "skipped_missing_category_id", "skipped_missing_tree_id_no_cache",
    /// "skipped_missing_credentials_no_cache", "api_refresh_failed_no_cache",
    /// or empty when the category path was empty.
    std::string ebayCategoryFieldSource{};
    std::vector<std::string> ebayCategoryRequiredFieldNames{};
    std::vector<std::string> ebayCategoryRecommendedFieldNames{};
    std::vector<std::string> ebayCategoryOptionalFieldNames{};
    std::vector<EbayCategoryAspectMetadata> ebayCategoryFieldMetadata{};
    std::vector<EbayCategoryConditionMetadata> ebayCategoryConditionMetadata{};
    /// eBay rejected the stored category tree for the category.
    bool categoryTreeMismatch = false;
    /// The catalog passed in was refreshed with this category's entry (and a
    /// save was attempted); the caller's catalog already holds the change.
    bool categoryFieldCatalogUpdated = false;

    friend bool operator==(const Response&, const Response&) = default;
};

/// One category's entry to write into the catalog.
struct CategoryFieldCatalogUpdate {
    std::string categoryID{};
    std::string categoryPath{};
    std::string categoryTreeID{};
    std::string marketplaceID{};
    EbayCategoryFieldRequirements requirements{};
    std::optional<bool> itemConditionRequired{};
    std::vector<EbayCategoryConditionMetadata> conditionMetadata{};
    Date date{};
};

struct Dependencies {
    /// Whether the entry may be used without a refresh (tree id, now).
    std::function<bool(const EbayCategoryFieldCatalogEntry& entry, const std::string& categoryTreeID, Date now)>
        isCurrentFieldCache;
    std::function<EbayCategoryFieldRequirements(const EbayCategoryFieldCatalogEntry& entry)> fieldRequirementsFromEntry;
    /// The category's aspects from eBay; requests a token itself when needed.
    /// Throws.
    std::function<EbayCategoryFieldRequirements(const std::string& categoryID, const std::string& categoryTreeID,
                                                const EbayConfiguration& configuration)>
        fetchFieldRequirements;
    /// Throws.
    std::function<EbayCategoryConditionRequirements(const std::string& categoryID,
                                                    const EbayConfiguration& configuration)>
        fetchConditionRequirements;
    std::function<EbayCategoryFieldRequirements(const EbayCategoryFieldRequirements& requirements,
                                                std::optional<bool> itemConditionRequired,
                                                const std::vector<EbayCategoryConditionMetadata>& conditionMetadata)>
        applyConditionPolicy;
    /// Writes the category's entry into the catalog, in place.
    std::function<void(EbayCategoryFieldCatalogSnapshot& catalog, const CategoryFieldCatalogUpdate& update)>
        updateCategoryFieldCatalog;
    /// Persists the catalog; throws when it could not.
    std::function<void(const EbayCategoryFieldCatalogSnapshot& catalog)> saveCategoryFieldCatalog;
    /// The clock the cache's age is judged and a fetched entry stamped by; required.
    std::function<Date()> now{};
};

/// The run-log closures; an absent one silences only its own lines.
using Logging = RunLog;

/// The category's field requirements. `categoryFieldCatalog` is the catalog
/// the store holds for the marketplace; it is read in place and, on a
/// successful refresh only, updated in place and saved.
Response resolve(const CategoryContext& categoryContext, const EbayConfiguration& ebayConfiguration,
                 EbayCategoryFieldCatalogSnapshot& categoryFieldCatalog, const Dependencies& dependencies,
                 const Logging& logging = {});

} // namespace quendral::DraftBuilderCategoryFieldRequirementsCoordinator
