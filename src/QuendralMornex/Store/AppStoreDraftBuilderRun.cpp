// The Draft Builder run's bundles: its eBay preparation before the first row
// (credentials and sign-in, the pricing key test, the currency of the local
// category files and their loading), and the workflow, run-loop and per-row
// bundles. The row's model steps go to the run's vision model and its eBay
// steps to the run's eBay services, both bound to the run's token; members
// that read or change store state hop to the UI thread.

#include "QuendralDomain/Drafts/ReadableStoredImageFile.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Store/AppStore.h"

#include "QuendralMornex/Store/AppStoreRowWiring.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryFieldCatalogStorageCoordinator.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryHierarchyStorageCoordinator.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayLeafCategoryFile.h"
#include "QuendralWorkflowCore/DraftBuilderRun/DraftBuilderWorkflowCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayAuthorizationCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayCredentialTestingCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/DraftBuilderRunPreparationCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/RunUsageReportingCoordinator.h"
#include "QuendralWorkflowCore/RunServices/DraftBuilderRowWiring.h"

namespace quendral {

namespace Preparation = DraftBuilderRunPreparationCoordinator;

// Builds the closures but runs none of them. Most hold the store and a reference to the job's
// context, so the bundle must not outlive either one. Reads of store state go through the UI
// thread, while file reads and eBay calls stay on the thread that calls the closure.
Preparation::Dependencies AppStore::draftBuilderRunPreparationCoordinatorDependencies(const RunJobServices& services)
{
    const AsyncJobs::Context& context = services.context;
    Preparation::Dependencies dependencies;
    dependencies.activeEbayProfileCredentials = [this, &context] {
        // The environment and its credentials are read in one hop, so a profile change cannot slip
        // between them and pair one environment with the other's keys.
        return context.onUiThread([this] {
            const EbayEnvironment environment = profile_.effectiveEbayEnvironment();
            return Preparation::ActiveEbayConfiguration{.environment = environment,
                                                        .credentials = activeWorkspaceEbayCredentials(environment)};
        });
    };
    dependencies.hasRunnableEbayUserOAuthCredentials = EbayAuthorizationCoordinator::hasRunnableUserOAuthCredentials;
    dependencies.ensureEbayAuthorizationReadyForRun = [this, &context](EbayEnvironment environment,
                                                                       const EbayOAuthEnvironmentCredentials& c) {
        return ensureEbayAuthorizationReadyForRun(context, environment, c);
    };
    dependencies.pricingEbayProfileCredentials = [this, &context](EbayEnvironment activeEnvironment) {
        // The hop returns a value and so waits for the UI thread, which is why the parameter can
        // be captured by reference.
        return context.onUiThread([&] {
            // Browse pricing always reads production listings with the profile's production keys.
            const EbayAuthorizationCoordinator::PricingProfileCredentials pricing =
                EbayAuthorizationCoordinator::pricingProfileCredentials(
                    activeEnvironment, profile_, [](EbayEnvironment) { return EbayEnvironment::production; });
            return Preparation::PricingEbayConfiguration{
                .environment = pricing.environment,
                .credentials = pricing.credentials,
                .usesProductionBrowseOverride = pricing.usesProductionBrowseOverride};
        });
    };
    dependencies.hasRunnableEbayApplicationCredentials =
        EbayAuthorizationCoordinator::hasRunnableApplicationCredentials;
    dependencies.testEbayCredentials = [this, &context](EbayEnvironment environment,
                                                        const EbayOAuthEnvironmentCredentials& c) {
        // Only a passed test returns normally, with its message. Any other outcome leaves as an
        // exception carrying the message, so a caller cannot mistake it for success.
        const EbayCredentialTestResult result = testEbayCredentials(context, environment, c);
        // A test that could not reach eBay proves nothing: the run cannot
        // count on pricing it has not seen work.
        if (result.outcome != EbayCredentialTestResult::Outcome::passed) throw std::runtime_error(result.message);
        return result.message;
    };
    dependencies.ebayCategoryHierarchyRefreshDecision = [this, &context](Date asOf) {
        // Judged at the time the caller passes in, not at a fresh reading of the clock, so
        // preparation can use one moment throughout.
        const EbayCategoryHierarchyStorageCoordinator::RefreshDecision decision = context.onUiThread(
            [&] { return ebayCategoryHierarchyRefreshDecision(asOf, std::nullopt); });
        return Preparation::CategoryHierarchyRefreshDecision{.shouldRefresh = decision.shouldRefresh,
                                                             .reason = decision.reason};
    };
    dependencies.ensureEbayCategoryHierarchyIsCurrent =
        [this, &context](const Preparation::CategoryHierarchyRefreshRequest& request) {
            return ensureEbayCategoryHierarchyIsCurrent(context, request);
        };
    dependencies.loadStoredEbayCategories = [this, &context] {
        // Only the shared file object is fetched on the UI thread. Its categories are asked for on
        // the worker, so whatever reading that takes does not hold up the window, and the shared
        // pointer keeps the object alive meanwhile.
        const std::shared_ptr<const EbayLeafCategoryFile> leaves = context.onUiThread(
            [this] { return ebayAccount_->leafCategoryFile(ebayCategoryStorageURLs(std::nullopt).hierarchy); });
        return leaves->categories();
    };
    dependencies.loadStoredEbayCategoryTreeID = [this, &context] {
        // The paths depend on store state and need the hop; the file itself is read on the worker.
        const EbayCategoryStorageURLs files = context.onUiThread(
            [this] { return ebayCategoryStorageURLs(std::nullopt); });
        return EbayCategoryHierarchyStorageCoordinator::loadStoredCategoryTreeID(files.hierarchy,
                                                                                 files.hierarchyMetadata);
    };
    dependencies.loadStoredEbayCategoryFieldCatalog = [this, &context] {
        // The paths and the marketplace are taken in one hop so that they describe the same state.
        // The marketplace follows the profile's effective environment, and the default marketplace
        // stands in when no seller marketplace is active.
        const auto [files, expectedMarketplaceID] = context.onUiThread([this] {
            const std::optional<EbayMarketplace> seller = activeSellerMarketplace(profile_.effectiveEbayEnvironment());
            return std::pair(ebayCategoryStorageURLs(std::nullopt),
                             seller ? seller->id : EbayMarketplace::defaultMarketplace().id);
        });
        // Returns a copy of the shared catalog. The run can add categories to its own copy without
        // changing what other readers hold.
        return *ebayAccount_->storedCategoryFieldCatalog(files.fieldCatalog, files.fieldCatalogMetadata,
                                                         expectedMarketplaceID);
    };
    dependencies.loadEbayCategoryFieldCatalogMetadata = [this, &context] {
        const EbayCategoryStorageURLs files = context.onUiThread(
            [this] { return ebayCategoryStorageURLs(std::nullopt); });
        return EbayCategoryFieldCatalogStorageCoordinator::loadMetadata(files.fieldCatalogMetadata);
    };
    dependencies.resolvedFixedRunCategoryOption = resolvedFixedRunCategoryOption;
    // The fixed category's fields, read once for the whole run; the resolution
    // runs on this job's worker and never throws but for the store closing.
    dependencies.resolvedDraftCategoryFieldResolution = [this, &context](const std::string& categoryID,
                                                                         const std::string& categoryPath,
                                                                         const std::string& marketplaceID) {
        // May save the catalog and announce the category as a side effect, when the stored entry
        // is not current and eBay gives an answer.
        return resolvedDraftCategoryFieldResolution(context, categoryID, categoryPath, marketplaceID);
    };
    dependencies.sellerMarketplaceID = [this, &context](EbayEnvironment environment) {
        // Unlike the catalog loader above, this does not fall back to the default marketplace: no
        // active seller is reported as no value. The return type is spelled out because the two
        // returns have different types.
        return context.onUiThread([&]() -> std::optional<std::string> {
            const std::optional<EbayMarketplace> seller = activeSellerMarketplace(environment);
            if (!seller) return std::nullopt;
            return seller->id;
        });
    };
    // The same clock function is handed to the workflow bundle, so preparation and run read time
    // from one source.
    dependencies.now = environment_.now;
    return dependencies;
}

// Turns a refresh into one line of text for the caller. Exceptions from the marketplace lookup or
// the update are not caught here, so a failed refresh reaches the caller as an exception and not
// as a line of text.
std::string AppStore::ensureEbayCategoryHierarchyIsCurrent(const AsyncJobs::Context& context,
                                                           const Preparation::CategoryHierarchyRefreshRequest& request)
{
    const EbayMarketplace marketplace = context.onUiThread(
        [&] { return requiredSellerMarketplace(request.environment); });
    // The request carries the credentials as separate fields, so they are put back together here.
    // Members not named below keep their defaults; a new credential field has to be added to both
    // the request and this list.
    EbayOAuthEnvironmentCredentials credentials;
    credentials.clientID = request.clientID;
    credentials.clientSecret = request.clientSecret;
    credentials.accessToken = request.accessToken;
    credentials.refreshToken = request.refreshToken;
    credentials.scopes = request.scopes;
    const EbayCategoryHierarchyUpdate update = updateEbayCategoryHierarchyIfDue(context, marketplace.id,
                                                                                request.environment, credentials);
    // Nothing was downloaded, so there are no counts to report and the line names just the
    // marketplace.
    if (!update.downloaded) return "SKIPPED for " + marketplace.displayName + " (already updated today).";
    // With 12 leaf categories, 3 policies and tree version 7, the text after the reason reads "12
    // leaf category paths and 3 generated category policies in tree version 7."
    return "SUCCESS for " + marketplace.displayName + " (" + update.reason +
           "): " + std::to_string(update.leafCategoryCount) + " leaf category paths and " +
           std::to_string(update.policyCount) + " generated category policies in tree version " +
           update.categoryTreeVersion + ".";
}

// Builds three nested layers: the row's dependencies go into the run loop's row closure, and the
// loop's dependencies go into the workflow's. The request, the row snapshot and the row settings
// are copied into the closures that need them, but the context is held by reference and must
// outlive the returned bundle.
DraftBuilderWorkflowCoordinator::Dependencies AppStore::draftBuilderWorkflowCoordinatorDependencies(
    const DraftBuilderWorkflowExecutionRequest& request, const std::vector<ImageRow>& rowSnapshot,
    const Uuid& runOperationID, const RunJobServices& services)
{
    const AsyncJobs::Context& context = services.context;
    // Copied out here so that the photo closure needs neither the store nor a hop to the UI
    // thread.
    const std::filesystem::path photoFolder = backings_.imageFolder;
    const std::function<Date()> clock = environment_.now;
    DraftBuilderRowCoordinator::Dependencies rowDependencies = DraftBuilderRowWiring::rowDependencies(
        {.vision = services.vision,
         .ebay = services.ebay,
         .now = clock,
         .photoFileURL =
             [photoFolder](const ImportedImage& photo) {
                 // A photo whose stored file cannot be resolved does not throw here; the row gets
                 // a URL made from an empty path.
                 return Url::fromFilePath(
                     readableStoredImageFile(photoFolder, photo.storedFilename).value_or(std::filesystem::path()));
             },
         .saveCategoryFieldCatalog =
             [this, &context](const EbayCategoryFieldCatalogSnapshot& catalog) {
                 saveStoredEbayCategoryFieldCatalog(context, catalog);
             }});
    // The field requirements stage reads and keeps the marketplace's catalog
    // through the store, so a category edit and a run never write it apart.
    rowDependencies.resolveCategoryFieldRequirements =
        [requirements = draftBuilderCategoryFieldRequirementsCoordinatorDependencies(context)](
            const DraftBuilderCategoryFieldRequirementsCoordinator::CategoryContext& category,
            const DraftBuilderCategoryFieldRequirementsCoordinator::EbayConfiguration& configuration,
            EbayCategoryFieldCatalogSnapshot& catalog,
            const DraftBuilderCategoryFieldRequirementsCoordinator::Logging& log) {
            // The requirements bundle is built once and shared by the rows. The catalog is passed
            // as a mutable reference, so a category resolved for one row can already be there when
            // the caller passes the same catalog for the next.
            return DraftBuilderCategoryFieldRequirementsCoordinator::resolve(category, configuration, catalog,
                                                                             requirements, log);
        };

    // The model configuration and the log are made once, before the first row, so the rows all run
    // under the same settings even if the store's change during the run.
    const RunLLMConfiguration rowLLM = AppStoreRowWiring::rowLLMConfiguration(request.llmConfiguration, false);
    const RunLog rowLog = AppStoreRowWiring::rowRunLog(request, request.logDebug);
    // One estimator prices both the per-row usage summaries and the final usage report, so their
    // costs rest on the same price catalog.
    const RunUsageReportingCoordinator::PricingEstimator estimate = AppStoreRowWiring::pricingEstimator(
        runs_->aiPricingCatalog());

    // The note is looked up when the loop asks for it, not taken from the row snapshot, so a note
    // edited before that moment is the one used.
    DraftBuilderRunCoordinator::Dependencies runDependencies{
        .rowNote = [this, &context](
                       const Uuid& rowID) { return context.onUiThread([&] { return photoLibrary_->rowNote(rowID); }); },
        .runRow =
            [rowDependencies, rowLLM, rowLog](const DraftBuilderRowCoordinator::Request& row) {
                // The row bundle, model configuration and log are captured by value, so this
                // closure stays usable after the function has returned and its locals are gone.
                return DraftBuilderRowCoordinator::run(row, rowLLM, rowDependencies, rowLog);
            },
        .makeUsageItemSummary = AppStoreRowWiring::usageItemSummaryMaker(runOperationID, estimate,
                                                                         request.llmConfiguration)};

    return {.runDependencies = std::move(runDependencies),
            // The workflow's state save has nothing to do here.
            .saveState = [] {},
            // The rows' statuses and notes are read on the UI thread, where they
            // live; the file is made, written and synced here on the worker, so
            // the window never waits on the disk. The closure keeps its own
            // copy of the row snapshot.
            .writeResultsCSV = [this, &context, request, rowSnapshot](
                                   const DraftBuilderRunCoordinator::Response& loop) -> std::filesystem::path {
                // Declared outside the hop and filled inside it, which leaves the worker with its
                // own value to write from once the UI thread has moved on.
                RunStore::RunResultsFileStoreState storeState;
                context.onUiThread([&] { storeState = runs_->runResultsFileStoreState(); });
                // The rows come from the snapshot passed in for the run, and the results, statuses
                // and times from the finished loop, matched by row ID. Photos added or removed in
                // the library meanwhile do not change which rows the loop's results are set
                // against.
                return RunStore::writeRunResultsCSV({.runStartedAt = request.runStartedAt,
                                                     .rowSnapshot = rowSnapshot,
                                                     .rowRunResultsByRowID = loop.rowResultsByRowID,
                                                     .queueStatusByRowID = loop.queueStatusByRowID,
                                                     .rowRunStartedAtByRowID = loop.rowRunStartedAtByRowID,
                                                     .rowRunEndedAtByRowID = loop.rowRunEndedAtByRowID},
                                                    storeState, request.runContext,
                                                    request.llmConfiguration.apiModelName);
            },
            .storeUsageReport = AppStoreRowWiring::usageReportStorer(*this, context, request, runOperationID, estimate),
            .sanitizeMessage = [](const std::string& message) { return sanitizedRunLogMessage(message); },
            .now = clock};
}

} // namespace quendral
