// The Fast ID run's bundles. Built once per run on the UI thread: the pricing
// keys, the stored category tree id, the seller workspace's credentials, the
// row's model configuration and the category list are fixed for the run;
// only the row notes and the seller's marketplace are read again, hopping to
// the UI thread, as each row asks for them.

#include "QuendralDomain/Drafts/ReadableStoredImageFile.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Store/AppStore.h"

#include "QuendralMornex/Store/AppStoreRowWiring.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryHierarchyStorageCoordinator.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayLeafCategoryFile.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayAuthorizationCoordinator.h"
#include "QuendralWorkflowCore/FastIdentification/FastIdentificationWorkflowCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/RunUsageReportingCoordinator.h"
#include "QuendralWorkflowCore/RunServices/DraftBuilderRowWiring.h"
#include "QuendralWorkflowCore/RunServices/FastIdentificationRowWiring.h"

namespace quendral {
namespace {

namespace FastRow = FastIdentificationRowCoordinator;
namespace FastRun = FastIdentificationRunCoordinator;
namespace Pricing = DraftBuilderMarketPricingCoordinator;

/// The Fast ID row's lookup is the Draft Builder's pricing stage: the request
/// and the keys map field by field onto it (on the default marketplace), and
/// its answer back.
FastRow::MarketPricingResponse fastIdentificationMarketPricing(const Pricing::Dependencies& pricing,
                                                               const FastRow::MarketPricingRequest& request,
                                                               const FastRow::PricingConfiguration& configuration,
                                                               const FastRow::LogClosures& log)
{
    Pricing::PricingConfiguration access;
    static_cast<EbayCredentials&>(access) = static_cast<const EbayCredentials&>(configuration);
    access.activeEnvironment = configuration.activeEnvironment;
    access.marketplaceID = EbayMarketplace::defaultMarketplace().id;
    access.hasPricingCredentials = configuration.hasPricingCredentials;
    access.shouldFetchApplicationToken = configuration.shouldFetchApplicationToken;
    access.tokenCallSkipReason = configuration.tokenCallSkipReason;
    access.canUseEbayPricing = configuration.canUseEbayPricing;
    Pricing::Response answer = Pricing::resolve(
        Pricing::Request::make({
            .searchTerm = request.searchTerm,
            .catalogSearchTerm = request.catalogSearchTerm,
            .targetTitleSuggestion = request.targetTitleSuggestion,
            .targetItemName = request.targetItemName,
            .targetIdentifier = request.targetIdentifier,
            .targetIdentifierType = request.targetIdentifierType,
            .modelConfidenceHint = request.modelConfidenceHint,
            .fallbackShippingIncludedPrice = request.fallbackShippingIncludedPrice,
            .browseSearchConfiguration = request.browseSearchConfiguration,
            .stopRequested = request.stopRequested,
            .initialDecisionTraceParts = request.initialDecisionTraceParts,
            .minimumComparableCountForMarketPrice = 5,
        }),
        Pricing::PricingConfiguration::make(std::move(access)), pricing, log);
    FastRow::MarketPricingResponse response;
    static_cast<MarketPricing&>(response) = std::move(static_cast<MarketPricing&>(answer));
    response.ebayBrowseQueryUsed = std::move(answer.ebayBrowseQueryUsed);
    response.marketSnapshotForCategorySelection = std::move(answer.marketSnapshotForCategorySelection);
    response.ebayDecisionTraceParts = std::move(answer.ebayDecisionTraceParts);
    return response;
}

} // namespace

FastRow::PricingConfiguration AppStore::fastIdentificationPricingConfiguration() const
{
    const EbayEnvironment active = EbayAuthorizationCoordinator::resolvedEnvironmentForDeveloperMode(
        profile_.effectiveEbayEnvironment(), profile_);
    // Pricing runs on an application token of the production keys; the
    // seller workspace's tokens are never used for it.
    const EbayAuthorizationCoordinator::PricingProfileCredentials pricing =
        EbayAuthorizationCoordinator::pricingProfileCredentials(
            active, profile_, [](EbayEnvironment) { return EbayEnvironment::production; });
    const bool runnable = EbayAuthorizationCoordinator::hasRunnableApplicationCredentials(pricing.credentials);
    FastRow::PricingConfiguration configuration;
    static_cast<EbayCredentials&>(configuration) = EbayCredentials::from(pricing.environment, pricing.credentials);
    configuration.activeEnvironment = active;
    configuration.hasPricingCredentials = runnable;
    configuration.shouldFetchApplicationToken = runnable;
    configuration.tokenCallSkipReason = runnable ? "" : "missing pricing credentials";
    configuration.canUseEbayPricing = runnable;
    return configuration;
}

FastIdentificationWorkflowCoordinator::Dependencies AppStore::fastIdentificationWorkflowCoordinatorDependencies(
    const FastIdentificationWorkflowExecutionRequest& request, const std::vector<ImageRow>& rowSnapshot,
    const Uuid& runOperationID, const RunJobServices& services)
{
    const AsyncJobs::Context& context = services.context;
    const FastRow::PricingConfiguration pricingConfiguration = fastIdentificationPricingConfiguration();

    const std::optional<EbayMarketplace> seller = activeSellerMarketplace(pricingConfiguration.activeEnvironment);
    const EbayCategoryStorageURLs sellerFiles = ebayCategoryStorageURLs(seller ? std::optional<std::string>(seller->id)
                                                                               : std::nullopt);
    const std::string categoryTreeID = EbayCategoryHierarchyStorageCoordinator::loadStoredCategoryTreeID(
        sellerFiles.hierarchy, sellerFiles.hierarchyMetadata);

    // The category list is read once for the run through the shared handle.
    const std::shared_ptr<const std::vector<EbayCategoryOption>> categories =
        ebayAccount_->leafCategoryFile(ebayCategoryStorageURLs(std::nullopt).hierarchy)->categories();
    const EbayOAuthEnvironmentCredentials workspaceCredentials = activeWorkspaceEbayCredentials(
        EbayEnvironment::production);
    const std::filesystem::path photoFolder = backings_.imageFolder;
    const std::function<Date()> clock = environment_.now;

    const Pricing::Dependencies pricing = DraftBuilderRowWiring::marketPricingDependencies(
        {.vision = services.vision, .ebay = services.ebay, .now = clock});
    const FastRow::Dependencies rowDependencies = FastIdentificationRowWiring::rowDependencies(
        {.vision = services.vision,
         .ebay = services.ebay,
         .now = clock,
         .photoFile =
             [photoFolder](const ImportedImage& photo) {
                 return readableStoredImageFile(photoFolder, photo.storedFilename).value_or(std::filesystem::path());
             },
         .availableEbayCategories = [categories] { return categories; },
         .categoryRecommendationAccess =
             [this, &context, workspaceCredentials, categoryTreeID]() {
                 DraftBuilderCategorySelectionCoordinator::EbayConfiguration access;
                 static_cast<EbayCredentials&>(access) = EbayCredentials::from(EbayEnvironment::production,
                                                                               workspaceCredentials);
                 const std::optional<EbayMarketplace> marketplace = context.onUiThread(
                     [this] { return activeSellerMarketplace(EbayEnvironment::production); });
                 access.marketplaceID = marketplace ? marketplace->id : EbayMarketplace::defaultMarketplace().id;
                 access.categoryTreeID = categoryTreeID;
                 return std::optional(access);
             },
         .resolveMarketPricing =
             [pricing](const FastRow::MarketPricingRequest& pricingRequest,
                       const FastRow::PricingConfiguration& configuration, const FastRow::LogClosures& log) {
                 return fastIdentificationMarketPricing(pricing, pricingRequest, configuration, log);
             }});

    const RunLLMConfiguration rowLLM = AppStoreRowWiring::rowLLMConfiguration(request.llmConfiguration, true);
    const RunLog rowLog = AppStoreRowWiring::rowRunLog(request, {});
    const RunUsageReportingCoordinator::PricingEstimator estimate = AppStoreRowWiring::pricingEstimator(
        runs_->aiPricingCatalog());

    FastRun::Dependencies runDependencies{
        .rowNote = [this, &context](
                       const Uuid& rowID) { return context.onUiThread([&] { return photoLibrary_->rowNote(rowID); }); },
        .runRow =
            [rowDependencies, rowLLM, rowLog, pricingConfiguration,
             browse = request.effectiveRunBrowseSearchConfiguration](const FastRun::RowRequest& row) {
                return FastRow::run({.row = row.row,
                                     .itemNumber = row.itemNumber,
                                     .note = row.note,
                                     .runContext = row.runContext,
                                     .contextMarkdown = row.contextMarkdown,
                                     .effectiveRunAdditionalInstructions = row.additionalContextInstructions,
                                     .knownFieldValuesByFieldName = row.knownFieldValuesByFieldName,
                                     .categorySuggestionsEnabled = row.categorySuggestionsEnabled,
                                     .browseSearchConfiguration = browse,
                                     .pricingConfiguration = pricingConfiguration,
                                     .llmConfiguration = rowLLM},
                                    rowDependencies, rowLog);
            },
        .makeUsageItemSummary = AppStoreRowWiring::usageItemSummaryMaker(runOperationID, estimate,
                                                                         request.llmConfiguration)};

    return {.runDependencies = std::move(runDependencies),
            // The workflow's state save has nothing to do here.
            .saveState = [] {},
            .writeResultsCSV = [this, &context, request,
                                rowSnapshot](const std::map<Uuid, RowRunResult>& results,
                                             const std::map<Uuid, RowQueueStatus>& statuses,
                                             const std::map<Uuid, Date>& startedAt,
                                             const std::map<Uuid, Date>& endedAt) -> std::filesystem::path {
                RunSessionConfiguration configuration;
                configuration.categorySuggestionsEnabled = request.categorySuggestionsEnabled;
                // Written here on the worker: the window never waits on the disk.
                std::filesystem::path folder;
                context.onUiThread([&] { folder = locations().resultsDirectoryPath; });
                return RunStore::writeFastIdentificationResultsCSV({.runStartedAt = request.runStartedAt,
                                                                    .rowSnapshot = rowSnapshot,
                                                                    .rowRunResultsByRowID = results,
                                                                    .queueStatusByRowID = statuses,
                                                                    .rowRunStartedAtByRowID = startedAt,
                                                                    .rowRunEndedAtByRowID = endedAt},
                                                                   configuration, folder);
            },
            .storeUsageReport = AppStoreRowWiring::usageReportStorer(*this, context, request, runOperationID, estimate),
            .sanitizeMessage = [](const std::string& message) { return sanitizedRunLogMessage(message); },
            .now = clock};
}

} // namespace quendral
