#pragma once
// A draft's listing rebuilt for another eBay category: the new category's
// fields and condition policy, the old item specifics that still fit (by exact
// name, then by field key), the reserved "__ebay_" publish values, grading and
// similar condition-support fields, the product identifier and eBay product
// id, and the fields still blank filled from the photos by the vision model.
// An item specific the seller gave that none of the new category's fields
// names (or every one, when the category's fields cannot be read) stays, under
// its own name, as a custom item specific; one a field of the new category
// refuses (not among its values, or longer than it takes) stays under that
// field as it was, never dropped or cut, and is told back with what else
// eBay will refuse of what was kept. What the photos fill stops at the item
// specifics eBay takes. The condition and description are then settled for
// the new category. The rebuilt snapshot is returned, never saved; the only
// lasting effect is the usage report of a model call that used tokens.
//
// The model call is optional work: without a key, photos or blank fields it is
// not made, and a failure of it is dropped without a word.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/AIProviders/LLMUsageDomain.h"
#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/CategoryPolicy/EbayCategoryPolicyDomain.h"
#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/RunSessions/RunResultDomain.h"
#include "QuendralDomain/RunSessions/RunUsageReportingDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Url.h"
#include "QuendralWorkflowCore/BuilderCategory/DraftCategoryChangeCoordinator.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryFieldCatalogModels.h"
#include "QuendralWorkflowCore/RunLifecycle/LLMConfigurationResolver.h"
#include "QuendralWorkflowCore/RunLifecycle/RunUsageReportingCoordinator.h"

namespace quendral::DraftCategoryChangeRebuildCoordinator {

struct Request {
    /// The draft as the editor holds it.
    ListingEditorSnapshot currentSnapshot{};
    /// The category the seller picked.
    EbayCategoryOption selectedCategory{};
    /// The run result the draft came from (identifier, search term, dominant condition, product id).
    RowRunResult runResult{};
    /// The item name hint, and the usage report's fallback item name.
    std::string identifiedItem{};
    /// The draft's photos, in order.
    std::vector<Url> imageURLs{};
    /// `draftBuilder` for a run's draft, `savedDrafts` for a saved one.
    AIUsageArea usageArea = AIUsageArea::savedDrafts;
    /// The provider to use instead of the profile's.
    std::optional<LLMProvider> providerOverride{};
};

/// What the photo field values operation is asked (the run vision model's
/// field value inference takes the same members).
struct FieldFill {
    std::vector<Url> imageURLs{};
    std::string itemNameHint{};
    std::string searchTermHint{};
    std::string titleHint{};
    std::string additionalContextInstructions{};
    std::vector<std::string> targetFieldNames{};
    std::map<std::string, std::string> lockedFieldValuesByFieldName{};
    std::vector<EbayCategoryConditionMetadata> conditionMetadata{};
    std::string dominantConditionHint{};
};

/// What the model call needs of the store, read once the field resolution has answered.
struct ModelContext {
    ResolvedLLMConfiguration configuration{};
    std::string additionalInstructions{};
};

struct Dependencies {
    /// The option completed from the local category file (a blank id filled from a stored path).
    std::function<EbayCategoryOption(const EbayCategoryOption& option)> resolveCategoryOption;
    /// The seller's marketplace id; empty when none is known.
    std::function<std::string()> sellerMarketplaceID;
    /// The category's fields and condition policy; never fails, may be empty.
    std::function<DraftCategoryFieldResolution(const std::string& categoryID, const std::string& categoryPath,
                                               const std::string& marketplaceID)>
        resolveFieldResolution;
    std::function<ModelContext(const std::optional<LLMProvider>& providerOverride)> modelContext;
    /// The photo field values operation of the selected provider.
    std::function<LLMOperationResult<std::map<std::string, std::string>>(const ResolvedLLMConfiguration& configuration,
                                                                         const FieldFill& input)>
        inferFieldValues;
    std::function<Date()> now;
    RunUsageReportingCoordinator::PricingEstimator estimatePricing;
    /// Keeps the report; a throw is ignored.
    std::function<void(const RunUsageReport& report)> storeRunUsageReport;
};

/// The action of the usage report.
inline constexpr std::string_view usageActionID = "category-change-fill";
inline constexpr std::string_view usageActionName = "Change Category";

/// Throws OpenAIItemIdentifierError::requestFailed (status -1) when the
/// completed category has no id ("Selected category is missing a category
/// ID.") or no path ("Selected category path is empty."); nothing else fails.
DraftCategoryRebuildResult rebuild(const Request& request, const Dependencies& dependencies);

} // namespace quendral::DraftCategoryChangeRebuildCoordinator
