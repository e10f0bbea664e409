#include "QuendralWorkflowCore/RunLifecycle/DraftBuilderRunPreparationCoordinator.h"

#include <set>

#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/SellerAccounts/EbayMarketplaceDomain.h"
#include "QuendralFoundation/CancellationFallback.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayCredentialFailureMessageCoordinator.h"

namespace quendral::DraftBuilderRunPreparationCoordinator {

namespace {

constexpr const char* preparationEbayService = "eBay";
constexpr const char* preparationTokenMethod = "POST";
constexpr const char* preparationTokenPath = "/identity/v1/oauth2/token";
constexpr const char* preparationBrowseMethod = "GET";
constexpr const char* preparationBrowsePath = "/buy/browse/v1/item_summary/search";
constexpr const char* preparationDefaultTreePath = "/commerce/taxonomy/v1/get_default_category_tree_id";
constexpr const char* preparationCategoryTreePath = "/commerce/taxonomy/v1/category_tree/{categoryTreeId}";
constexpr const char* preparationCacheCurrentReason = "category cache is already current";

/// The log and endpoint closures of one preparation; absent ones are skipped.
struct PreparationLog {
    const RunLogCallbacks& callbacks;

    void line(const std::string& text) const
    {
        if (callbacks.appendLog) callbacks.appendLog(text);
    }
    void warning(const std::string& text) const
    {
        if (callbacks.appendWarning) callbacks.appendWarning(text);
        line("WARNING: " + text);
    }
    void start(const char* method, const char* path) const
    {
        if (callbacks.logEndpointStart) callbacks.logEndpointStart(preparationEbayService, method, path);
    }
    void success(const char* method, const char* path) const
    {
        if (callbacks.logEndpointSuccess) callbacks.logEndpointSuccess(preparationEbayService, method, path, 200);
    }
    void skipped(const char* method, const char* path, const std::string& reason) const
    {
        if (callbacks.logEndpointSkipped) callbacks.logEndpointSkipped(preparationEbayService, method, path, reason);
    }
    void failure(const char* method, const char* path, const std::exception& error) const
    {
        if (callbacks.logEndpointFailure) callbacks.logEndpointFailure(preparationEbayService, method, path, error);
    }
};

std::string preparationEnvironmentLabel(EbayEnvironment environment) { return std::string(displayName(environment)); }

void recordKeyValidationFailure(const PreparationLog& log, const std::exception& error)
{
    if (text::localizedCaseInsensitiveContains(error.what(), "token request failed")) {
        log.failure(preparationTokenMethod, preparationTokenPath, error);
        log.skipped(preparationBrowseMethod, preparationBrowsePath, "blocked by token request failure");
    } else {
        log.success(preparationTokenMethod, preparationTokenPath);
        log.failure(preparationBrowseMethod, preparationBrowsePath, error);
    }
}

Failure keyValidationFailure(const std::exception& error, EbayEnvironment environment)
{
    // The run log keeps the status and eBay's own words (the "eBay Key Error" line).
    std::string sentence = EbayCredentialFailureMessageCoordinator::draftBuilderValidationMessage(error, environment);
    return Failure(sentence, sentence, std::string("eBay key validation failed before draft building started."));
}

/// The fixed category's field requirements, loaded before the first row so
/// that the combined vision request can ask for its fields.
void preloadFixedRunCategory(Response& response, const RunSessionConfiguration& configuration,
                             const Dependencies& dependencies, const PreparationLog& log)
{
    const std::vector<EbayCategoryOption>& categories = *response.availableEbayCategories;
    if (!dependencies.resolvedFixedRunCategoryOption) return;
    response.fixedRunCategoryOption = dependencies.resolvedFixedRunCategoryOption(configuration, categories);
    if (!response.fixedRunCategoryOption) return;
    const EbayCategoryOption& option = *response.fixedRunCategoryOption;
    const std::string displayText = option.categoryPath.empty() ? option.categoryID : option.categoryPath;
    if (text::isBlank(option.categoryID) || !dependencies.resolvedDraftCategoryFieldResolution) {
        log.line("Preset Category Taxonomy Preload: " + displayText);
        log.line("Preset Category Combined Vision Eligible: NO");
        return;
    }
    DraftCategoryFieldResolution resolution = dependencies.resolvedDraftCategoryFieldResolution(
        option.categoryID, option.categoryPath, response.marketplaceID);
    const EbayCategoryFieldRequirements& requirements = resolution.requirements;
    std::vector<std::string> targets = orderedEbayCategoryFieldNames(
        requirements.requiredFieldNames, requirements.recommendedFieldNames, requirements.optionalFieldNames);
    appendFieldNameIfMissing("Description", targets);
    log.line("Preset Category Taxonomy Preload: " + displayText);
    log.line(std::string("Preset Category Combined Vision Eligible: ") + (targets.empty() ? "NO" : "YES"));
    log.line("Preset Category Required Fields Count: " + std::to_string(requirements.requiredFieldNames.size()));
    log.line("Preset Category Recommended Fields Count: " + std::to_string(requirements.recommendedFieldNames.size()));
    log.line("Preset Category Optional Fields Count: " + std::to_string(requirements.optionalFieldNames.size()));
    response.presetCategoryFieldResolution = std::move(resolution);
    response.presetCategoryCombinedTargetFieldNames = std::move(targets);
}

/// The seller's credentials made ready for the run, refreshed where needed;
/// a failure stops the run with the way to renew the sign-in.
EbayOAuthEnvironmentCredentials preflightEbayAuthorizationForRun(const ActiveEbayConfiguration& active,
                                                                 const Dependencies& dependencies,
                                                                 const PreparationLog& log)
{
    log.line("eBay OAuth Preflight: START");
    EbayOAuthEnvironmentCredentials ready;
    try {
        ready = dependencies.ensureEbayAuthorizationReadyForRun(active.environment, active.credentials);
    } catch (const std::exception& error) {
        rethrowIfCancelled();
        const std::string description = error.what();
        log.line("ABORT: eBay OAuth preflight failed.");
        log.line("eBay OAuth Preflight Error: " + description);
        throw Failure("eBay sign-in must be renewed before building drafts. Open Profile, run eBay consent, paste the "
                      "new authorization code, and try again. Error: " +
                          description,
                      description, std::string("eBay sign-in needs to be renewed."));
    }
    log.line("eBay OAuth Preflight: SUCCESS");
    return ready;
}

/// The category tree sync's endpoint lines: the token call is made only
/// when no access token was given.
struct CategorySyncEndpoints {
    const PreparationLog& log;
    bool fetchToken;
    const std::string& tokenSkipReason;

    void tokenDone() const
    {
        if (fetchToken) {
            log.success(preparationTokenMethod, preparationTokenPath);
        } else {
            log.skipped(preparationTokenMethod, preparationTokenPath, tokenSkipReason);
        }
    }
};

/// A failed sync: the warning, and each call as far as the error says it got.
void recordCategorySyncFailure(const CategorySyncEndpoints& endpoints, bool refresh, const std::exception& error)
{
    const PreparationLog& log = endpoints.log;
    const std::string description = error.what();
    log.warning("Failed to refresh eBay categories file. Existing category cache (if any) will be used.");
    log.line("eBay Category Sync Error: " + description);
    if (endpoints.fetchToken && text::localizedCaseInsensitiveContains(description, "token request failed")) {
        log.failure(preparationTokenMethod, preparationTokenPath, error);
        log.skipped("GET", preparationDefaultTreePath, "blocked by token request failure");
        log.skipped("GET", preparationCategoryTreePath, "blocked by token request failure");
    } else if (text::localizedCaseInsensitiveContains(description, "default category tree request failed")) {
        endpoints.tokenDone();
        log.failure("GET", preparationDefaultTreePath, error);
        log.skipped("GET", preparationCategoryTreePath, "blocked by default tree request failure");
    } else if (text::localizedCaseInsensitiveContains(description, "category tree request failed")) {
        endpoints.tokenDone();
        log.success("GET", preparationDefaultTreePath);
        log.failure("GET", preparationCategoryTreePath, error);
    } else if (refresh) {
        endpoints.tokenDone();
        log.failure("GET", preparationDefaultTreePath, error);
        log.failure("GET", preparationCategoryTreePath, error);
    }
}

/// The category tree brought up to date, or the stored one kept with a warning.
void syncEbayCategoryHierarchy(const Response& response, const Dependencies& dependencies, const PreparationLog& log)
{
    const CategorySyncEndpoints endpoints{.log = log,
                                          .fetchToken = response.shouldFetchEbayAccessToken,
                                          .tokenSkipReason = response.ebayTokenCallSkipReason};
    log.line("eBay Category Sync: START");
    const bool refresh = dependencies.ebayCategoryHierarchyRefreshDecision
                             ? dependencies.ebayCategoryHierarchyRefreshDecision(dependencies.now()).shouldRefresh
                             : false;
    if (refresh) {
        if (endpoints.fetchToken) log.start(preparationTokenMethod, preparationTokenPath);
        log.start("GET", preparationDefaultTreePath);
        log.start("GET", preparationCategoryTreePath);
    } else {
        if (endpoints.fetchToken) {
            log.skipped(preparationTokenMethod, preparationTokenPath, preparationCacheCurrentReason);
        }
        log.skipped("GET", preparationDefaultTreePath, preparationCacheCurrentReason);
        log.skipped("GET", preparationCategoryTreePath, preparationCacheCurrentReason);
    }
    try {
        const EbayOAuthEnvironmentCredentials& ready = response.ebayCredentials;
        const std::string status = dependencies.ensureEbayCategoryHierarchyIsCurrent
                                       ? dependencies.ensureEbayCategoryHierarchyIsCurrent(
                                             {.environment = response.ebayEnvironment,
                                              .clientID = ready.clientID,
                                              .clientSecret = ready.clientSecret,
                                              .accessToken = ready.accessToken,
                                              .refreshToken = ready.refreshToken,
                                              .scopes = ready.scopes})
                                       : std::string();
        log.line("eBay Category Sync: " + status);
        if (refresh) {
            endpoints.tokenDone();
            log.success("GET", preparationDefaultTreePath);
            log.success("GET", preparationCategoryTreePath);
        }
    } catch (const std::exception& error) {
        rethrowIfCancelled();
        recordCategorySyncFailure(endpoints, refresh, error);
    }
}

/// The stored categories, tree id and field catalog read into the response,
/// with what the log says of them.
void loadLocalCategoryData(Response& response, const Dependencies& dependencies, const PreparationLog& log)
{
    if (dependencies.loadStoredEbayCategories)
        response.availableEbayCategories = dependencies.loadStoredEbayCategories();
    if (!response.availableEbayCategories) {
        response.availableEbayCategories = std::make_shared<const std::vector<EbayCategoryOption>>();
    }
    const std::vector<EbayCategoryOption>& categories = *response.availableEbayCategories;
    if (dependencies.loadStoredEbayCategoryTreeID) {
        response.storedEbayCategoryTreeID = dependencies.loadStoredEbayCategoryTreeID();
    }
    if (dependencies.loadStoredEbayCategoryFieldCatalog) {
        response.ebayCategoryFieldCatalog = dependencies.loadStoredEbayCategoryFieldCatalog();
    }
    const std::string& treeID = response.storedEbayCategoryTreeID;
    const std::string& cacheTreeID = response.ebayCategoryFieldCatalog.categoryTreeID;
    if (!treeID.empty() && !cacheTreeID.empty() && treeID != cacheTreeID) {
        log.line("WARNING: eBay category field cache tree ID (" + cacheTreeID +
                 ") differs from local category tree ID (" + treeID + "). Existing field cache entries may be stale.");
    }
    if (categories.empty()) {
        log.warning("No local eBay category list is available; category selection will be skipped.");
    } else {
        std::size_t withID = 0;
        for (const EbayCategoryOption& option : categories) {
            if (!option.categoryID.empty()) ++withID;
        }
        log.line("eBay Category Options Loaded: " + std::to_string(categories.size()));
        log.line("eBay Category IDs Available: " + std::to_string(withID));
        if (withID == 0) {
            log.warning("eBay category IDs are unavailable in the local category cache; listing upload category ID "
                        "may be blank.");
        }
        if (!treeID.empty()) {
            log.line("eBay Category Tree ID: " + treeID);
        } else {
            log.warning("eBay category tree ID is unavailable in local cache; category fields will use saved field "
                        "cache only.");
        }
    }
    log.line("eBay Category Field Cache Entries Loaded: " +
             std::to_string(response.ebayCategoryFieldCatalog.categoriesByCategoryID.size()));
}

/// The second half: category tree sync, local category data, field cache
/// summary and the fixed category's preload. Nothing here stops the run.
void prepareCategoryData(Response& response, const RunSessionConfiguration& configuration,
                         const Dependencies& dependencies, const PreparationLog& log)
{
    syncEbayCategoryHierarchy(response, dependencies, log);
    loadLocalCategoryData(response, dependencies, log);
    if (dependencies.loadEbayCategoryFieldCatalogMetadata) {
        if (const auto metadata = dependencies.loadEbayCategoryFieldCatalogMetadata()) {
            log.line("eBay Category Field Cache Last Sync: " +
                     date::format(metadata->syncedAt, "yyyy-MM-dd HH:mm:ss ZZZZ"));
            log.line("eBay Category Field Cache Tree ID: " + metadata->categoryTreeID);
        }
    }
    preloadFixedRunCategory(response, configuration, dependencies, log);
}

} // namespace

EbayOAuthEnvironmentCredentials applicationOnlyEbayCredentials(const EbayOAuthEnvironmentCredentials& credentials)
{
    EbayOAuthEnvironmentCredentials applicationOnly;
    applicationOnly.clientID = credentials.clientID;
    applicationOnly.clientSecret = credentials.clientSecret;
    applicationOnly.scopes = credentials.scopes;
    return applicationOnly;
}

std::string normalizedEbayFieldKey(std::string_view name) { return normalizedListingFieldKey(name); }

std::vector<std::string> orderedEbayCategoryFieldNames(const std::vector<std::string>& required,
                                                       const std::vector<std::string>& recommended,
                                                       const std::vector<std::string>& optional)
{
    return orderedListingFieldNames(required, recommended, optional);
}

void appendFieldNameIfMissing(const std::string& name, std::vector<std::string>& names)
{
    const std::string key = normalizedEbayFieldKey(name);
    if (key.empty()) return;
    for (const std::string& existing : names) {
        if (normalizedEbayFieldKey(existing) == key) return;
    }
    names.push_back(name);
}

namespace {

/// The signed-in seller's marketplace: a run stops without a sign-in or a
/// marketplace it supports.
EbayMarketplace requiredSellerMarketplace(const ActiveEbayConfiguration& active, const Dependencies& dependencies,
                                          const PreparationLog& log)
{
    if (!dependencies.hasRunnableEbayUserOAuthCredentials(active.credentials)) {
        log.line("ABORT: eBay OAuth credentials are missing.");
        const std::string message = "eBay connection is required before building drafts. Open Profile, complete eBay "
                                    "sign-in for the selected environment, and try again.";
        throw Failure(message, message, std::string("eBay connection is required before building drafts can start."));
    }

    const std::optional<std::string> sellerMarketplaceID = dependencies.sellerMarketplaceID(active.environment);
    const std::optional<EbayMarketplace> marketplace = sellerMarketplaceID
                                                           ? EbayMarketplace::supported(*sellerMarketplaceID)
                                                           : std::nullopt;
    if (!marketplace) {
        log.line("ABORT: The connected seller marketplace is missing or unsupported.");
        throw Failure("Quendral Mornex could not determine a supported marketplace from the connected eBay seller "
                      "account. Reconnect the account and try again.",
                      "The connected eBay seller marketplace is missing or unsupported.",
                      std::string("Draft Builder requires the registration marketplace returned by eBay."));
    }
    return *marketplace;
}

/// The response's eBay settings, from the sign-in made ready for the run.
Response startedPreparationResponse(const ActiveEbayConfiguration& active, const EbayMarketplace& marketplace,
                                    const EbayOAuthEnvironmentCredentials& ready, const Dependencies& dependencies)
{
    Response response;
    response.ebayEnvironment = active.environment;
    response.marketplaceID = marketplace.id;
    response.ebayCredentials = ready;
    response.hasEbayCredentials = dependencies.hasRunnableEbayUserOAuthCredentials(ready);
    response.hasPricingEbayCredentials = true;
    response.shouldFetchEbayAccessToken = ready.accessToken.empty() && !ready.clientID.empty() &&
                                          !ready.clientSecret.empty();
    response.ebayTokenCallSkipReason = ready.accessToken.empty() ? "OAuth token source not configured"
                                                                 : "access token provided";
    response.shouldFetchPricingApplicationToken = true;
    response.pricingTokenCallSkipReason.clear();
    response.canUseEbayPricing = true;
    return response;
}

/// The pricing keys validated against Browse. A Live Browse override that
/// fails falls back to the run's own environment where its keys can; any
/// other failure stops the run.
void validatePricingKeys(Response& response, const ActiveEbayConfiguration& active,
                         const PricingEbayConfiguration& pricing, const Dependencies& dependencies,
                         const PreparationLog& log)
{
    const EbayOAuthEnvironmentCredentials& ready = response.ebayCredentials;
    log.line("eBay Key Validation: START");
    log.start(preparationTokenMethod, preparationTokenPath);
    log.start(preparationBrowseMethod, preparationBrowsePath);
    try {
        dependencies.testEbayCredentials(pricing.environment, applicationOnlyEbayCredentials(pricing.credentials));
        log.line("eBay Key Validation: SUCCESS");
        log.success(preparationTokenMethod, preparationTokenPath);
        log.success(preparationBrowseMethod, preparationBrowsePath);
        response.pricingEbayEnvironment = pricing.environment;
        response.pricingEbayCredentials = pricing.credentials;
        return;
    } catch (const std::exception& error) {
        rethrowIfCancelled();
        log.line(std::string("eBay Key Error: ") + error.what());
        recordKeyValidationFailure(log, error);
        const bool canFallBack = pricing.usesProductionBrowseOverride && pricing.environment != active.environment &&
                                 dependencies.hasRunnableEbayApplicationCredentials(ready);
        if (!canFallBack) {
            log.line("ABORT: eBay key validation failed.");
            throw keyValidationFailure(error, pricing.environment);
        }
    }
    log.line("eBay Pricing Source Fallback: Live Browse validation failed; retrying with " +
             preparationEnvironmentLabel(active.environment) + " Browse.");
    log.start(preparationTokenMethod, preparationTokenPath);
    log.start(preparationBrowseMethod, preparationBrowsePath);
    try {
        dependencies.testEbayCredentials(active.environment, applicationOnlyEbayCredentials(ready));
    } catch (const std::exception& fallbackError) {
        rethrowIfCancelled();
        log.line("ABORT: eBay key validation failed.");
        log.line(std::string("eBay Fallback Key Error: ") + fallbackError.what());
        recordKeyValidationFailure(log, fallbackError);
        throw keyValidationFailure(fallbackError, active.environment);
    }
    log.line("eBay Key Validation: SUCCESS");
    log.line("eBay Pricing Source Environment: " + preparationEnvironmentLabel(active.environment));
    log.success(preparationTokenMethod, preparationTokenPath);
    log.success(preparationBrowseMethod, preparationBrowsePath);
    response.pricingEbayEnvironment = active.environment;
    response.pricingEbayCredentials = ready;
}

} // namespace

Response prepare(const RunSessionConfiguration& effectiveRunConfiguration, const Dependencies& dependencies,
                 const RunLogCallbacks& callbacks)
{
    const PreparationLog log{callbacks};
    const ActiveEbayConfiguration active = dependencies.activeEbayProfileCredentials();
    log.line("eBay Environment: " + preparationEnvironmentLabel(active.environment));
    const EbayMarketplace marketplace = requiredSellerMarketplace(active, dependencies, log);
    log.line("eBay Marketplace: " + marketplace.displayLabel());
    const EbayOAuthEnvironmentCredentials ready = preflightEbayAuthorizationForRun(active, dependencies, log);

    const PricingEbayConfiguration pricing = dependencies.pricingEbayProfileCredentials(active.environment);
    Response response = startedPreparationResponse(active, marketplace, ready, dependencies);
    const bool hasPricingCredentials = dependencies.hasRunnableEbayApplicationCredentials(pricing.credentials);

    log.line("eBay Pricing Source Environment: " + preparationEnvironmentLabel(pricing.environment));
    if (pricing.usesProductionBrowseOverride) {
        log.line("eBay Pricing Source Override: Using Live Browse market data while Draft Builder remains " +
                 preparationEnvironmentLabel(active.environment) + ".");
    }
    log.line(std::string("eBay Credentials Configured: ") + (response.hasEbayCredentials ? "YES" : "NO"));
    log.line(std::string("eBay Pricing Credentials Configured: ") + (hasPricingCredentials ? "YES" : "NO"));
    if (!hasPricingCredentials) {
        log.line("ABORT: eBay pricing credentials are missing.");
        const std::string message =
            "eBay Client ID and Client Secret are required before building drafts. Update Profile and try again.";
        throw Failure(message, message,
                      std::string("eBay pricing credentials are required before building drafts can start."));
    }

    validatePricingKeys(response, active, pricing, dependencies, log);
    prepareCategoryData(response, effectiveRunConfiguration, dependencies, log);
    return response;
}

} // namespace quendral::DraftBuilderRunPreparationCoordinator
