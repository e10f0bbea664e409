#pragma once
// The eBay side of a Draft Builder run, prepared once before its rows:
// environment, seller marketplace, OAuth readiness, a proven pricing key, and
// the local category data (list, tree id, field cache, the fixed category's
// fields). Failures that stop the run are thrown as Failure with three texts;
// everything else is a warning and the run goes on with what is stored.

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/CategoryPolicy/EbayCategoryOptionDomain.h"
#include "QuendralDomain/RunSessions/RunSessionDomain.h"
#include "QuendralDomain/SellerAccounts/EbayOAuthDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryFieldCatalogModels.h"
#include "QuendralWorkflowCore/RunLifecycle/RunLogCallbacks.h"

namespace quendral::DraftBuilderRunPreparationCoordinator {

/// The local leaf categories as the store's cached reader holds them: read
/// once and shared, never copied per row.
using SharedEbayCategoryList = std::shared_ptr<const std::vector<EbayCategoryOption>>;

/// The prepared eBay context that the row loop and the per-row stages read.
struct Response {
    EbayEnvironment ebayEnvironment = EbayEnvironment::production;
    std::string marketplaceID{};
    EbayOAuthEnvironmentCredentials ebayCredentials{};
    EbayEnvironment pricingEbayEnvironment = EbayEnvironment::production;
    EbayOAuthEnvironmentCredentials pricingEbayCredentials{};
    bool hasEbayCredentials = false;
    bool hasPricingEbayCredentials = true;
    bool shouldFetchEbayAccessToken = false;
    std::string ebayTokenCallSkipReason{};
    bool shouldFetchPricingApplicationToken = true;
    std::string pricingTokenCallSkipReason{};
    bool canUseEbayPricing = true;
    /// Never null once prepared.
    SharedEbayCategoryList availableEbayCategories{};
    std::string storedEbayCategoryTreeID{};
    EbayCategoryFieldCatalogSnapshot ebayCategoryFieldCatalog{};
    /// Kept even when it has no category id.
    std::optional<EbayCategoryOption> fixedRunCategoryOption{};
    /// The fixed category's fields, loaded once; absent without a preload.
    std::optional<DraftCategoryFieldResolution> presetCategoryFieldResolution{};
    /// Asked for in the combined vision call; empty without a preload.
    std::vector<std::string> presetCategoryCombinedTargetFieldNames{};

    friend bool operator==(const Response&, const Response&) = default;
};

/// The environment and credentials the drafts are built for.
struct ActiveEbayConfiguration {
    EbayEnvironment environment = EbayEnvironment::production;
    EbayOAuthEnvironmentCredentials credentials{};
};

/// The environment and credentials of market pricing.
struct PricingEbayConfiguration {
    EbayEnvironment environment = EbayEnvironment::production;
    EbayOAuthEnvironmentCredentials credentials{};
    /// Pricing reads live Browse data while the drafts target the sandbox.
    bool usesProductionBrowseOverride = false;
};

struct CategoryHierarchyRefreshDecision {
    bool shouldRefresh = false;
    std::string reason{};
};

/// What `ensureEbayCategoryHierarchyIsCurrent` is given.
struct CategoryHierarchyRefreshRequest {
    EbayEnvironment environment = EbayEnvironment::production;
    std::string clientID{};
    std::string clientSecret{};
    std::string accessToken{};
    std::string refreshToken{};
    std::string scopes{};
};

/// The store's closures. Throwing closures report their failure as an
/// exception whose `what()` is the localized description.
struct Dependencies {
    std::function<ActiveEbayConfiguration()> activeEbayProfileCredentials{};
    std::function<bool(const EbayOAuthEnvironmentCredentials&)> hasRunnableEbayUserOAuthCredentials{};
    /// Credentials whose user token is usable for the run; throws when impossible.
    std::function<EbayOAuthEnvironmentCredentials(EbayEnvironment, const EbayOAuthEnvironmentCredentials&)>
        ensureEbayAuthorizationReadyForRun{};
    std::function<PricingEbayConfiguration(EbayEnvironment activeEnvironment)> pricingEbayProfileCredentials{};
    std::function<bool(const EbayOAuthEnvironmentCredentials&)> hasRunnableEbayApplicationCredentials{};
    /// Throws on failure; the text is not used.
    std::function<std::string(EbayEnvironment, const EbayOAuthEnvironmentCredentials&)> testEbayCredentials{};
    std::function<CategoryHierarchyRefreshDecision(Date now)> ebayCategoryHierarchyRefreshDecision{};
    /// Downloads the category tree when due; returns a one-line status; throws.
    std::function<std::string(const CategoryHierarchyRefreshRequest&)> ensureEbayCategoryHierarchyIsCurrent{};
    /// The cached leaf-category list (EbayLeafCategoryFile::categories()).
    std::function<SharedEbayCategoryList()> loadStoredEbayCategories{};
    std::function<std::string()> loadStoredEbayCategoryTreeID{};
    std::function<EbayCategoryFieldCatalogSnapshot()> loadStoredEbayCategoryFieldCatalog{};
    std::function<std::optional<EbayCategoryFieldCatalogMetadata>()> loadEbayCategoryFieldCatalogMetadata{};
    std::function<std::optional<EbayCategoryOption>(const RunSessionConfiguration&,
                                                    const std::vector<EbayCategoryOption>&)>
        resolvedFixedRunCategoryOption{};
    /// Never throws.
    std::function<DraftCategoryFieldResolution(const std::string& categoryID, const std::string& categoryPath,
                                               const std::string& marketplaceID)>
        resolvedDraftCategoryFieldResolution{};
    std::function<std::optional<std::string>(EbayEnvironment)> sellerMarketplaceID{};
    /// The clock the category tree's refresh decision is taken at; required
    /// with `ebayCategoryHierarchyRefreshDecision`.
    std::function<Date()> now{};
};

/// A failure that stops the run before its rows, worded for the seller.
class Failure : public std::exception {
public:
    Failure(std::string userMessage, std::string operationSummary, std::optional<std::string> operationDetail)
        : userMessage(std::move(userMessage)),
          operationSummary(std::move(operationSummary)),
          operationDetail(std::move(operationDetail))
    {
    }

    std::string userMessage{};
    std::string operationSummary{};
    std::optional<std::string> operationDetail{};

    const char* what() const noexcept override { return userMessage.c_str(); }
};

/// Prepares the run once. Throws Failure and nothing else.
Response prepare(const RunSessionConfiguration& effectiveRunConfiguration, const Dependencies& dependencies,
                 const RunLogCallbacks& callbacks);

/// Keeps only the client id, client secret and scopes, so a key test always
/// exercises the application token, never the seller's.
EbayOAuthEnvironmentCredentials applicationOnlyEbayCredentials(const EbayOAuthEnvironmentCredentials& credentials);

/// Lower case, letters, marks and digits only ("Item Length (in)" gives "itemlengthin").
std::string normalizedEbayFieldKey(std::string_view name);
/// Required, recommended, optional: trimmed, empty and repeated keys dropped,
/// the first spelling kept.
std::vector<std::string> orderedEbayCategoryFieldNames(const std::vector<std::string>& required,
                                                       const std::vector<std::string>& recommended,
                                                       const std::vector<std::string>& optional);
/// Appends the name unchanged unless its key is empty or already present.
void appendFieldNameIfMissing(const std::string& name, std::vector<std::string>& names);

} // namespace quendral::DraftBuilderRunPreparationCoordinator
