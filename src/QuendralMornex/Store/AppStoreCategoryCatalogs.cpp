// The seller's category catalogs per marketplace: the Draft Builder's field
// requirements bundle and the field catalog it saves, the policy catalog and
// coverage report kept in step with the leaf list and the field catalog, the
// leaf list's daily download, and which marketplaces a taxonomy lookup tries.
//
// The file work runs on the calling job's worker under the marketplace's
// catalog lock; store state is read and changed on the UI thread only.

#include "QuendralMornex/Store/AppStore.h"

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Text.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralWorkflowCore/CategoryPolicy/EbayCategoryPolicyCatalogStorageCoordinator.h"
#include "QuendralWorkflowCore/CategoryPolicy/EbayCategoryPolicyCoordinator.h"
#include "QuendralWorkflowCore/CategoryPolicy/EbayCategoryPolicyLibrary.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryFieldCatalogStorageCoordinator.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryHierarchyCoordinator.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryHierarchyStorageCoordinator.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryMetadataCoordinator.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayLeafCategoryFile.h"
#include "QuendralWorkflowCore/DraftFields/DraftCategoryFieldValueRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftUploadConditionRules.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbayShippingServiceCatalogStorageCoordinator.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbaySnapshotStore.h"
#include "QuendralWorkflowCore/EbayTransports/OpenAIItemIdentifier.h"
#include "QuendralWorkflowCore/ItemSpecifics/DraftBuilderCategoryFieldRequirementsCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/RunSessionBootstrapCoordinator.h"

namespace quendral {

namespace {

/// The seller's marketplace in the environment the profile works in, else the default one.
std::string sellerOrDefaultCategoryMarketplaceID(const AppStore& store)
{
    // The lookup reads store state, so worker code reaches this function through onUiThread. It
    // follows the profile's effective environment, unlike resolvedTaxonomyMarketplaceID, which
    // falls back to the production seller.
    if (const auto seller = store.activeSellerMarketplace(store.profile().effectiveEbayEnvironment())) {
        return seller->id;
    }
    return EbayMarketplace::defaultMarketplace().id;
}

// Both metadata fetches build their request here, so field and condition lookups carry the same
// marketplace, environment and credentials. The condition lookup passes an empty tree id, because
// its callback is not given one.
EbayCategoryMetadataCoordinator::Request categoryCatalogMetadataRequest(
    const std::string& categoryID, const std::string& categoryTreeID,
    const DraftBuilderCategoryFieldRequirementsCoordinator::EbayConfiguration& configuration)
{
    return {.categoryID = categoryID,
            .categoryTreeID = categoryTreeID,
            .marketplaceID = configuration.marketplaceID,
            .environment = configuration.environment,
            .credentials = OpenAIItemIdentifier::credentialsOf(configuration),
            .includeDebugDiagnostics = configuration.includeDebugDiagnostics};
}

} // namespace

// Builds the callbacks through which the coordinator reaches eBay, the catalog files and the UI.
// They capture the store by pointer and the job context by value, so they may outlive this call
// but not the store. Updates change only the catalog object passed in; nothing is written or
// announced until the save callback runs.
DraftBuilderCategoryFieldRequirementsCoordinator::Dependencies
AppStore::draftBuilderCategoryFieldRequirementsCoordinatorDependencies(const AsyncJobs::Context& context)
{
    namespace Requirements = DraftBuilderCategoryFieldRequirementsCoordinator;
    // The transport is built with the job's own token, and both fetch callbacks below keep a copy
    // of these dependencies, so they remain usable after this method returns.
    const EbayCategoryMetadataCoordinator::Dependencies metadata =
        OpenAIItemIdentifier::ebayCategoryMetadataDependencies(ebayTransport(context.token()));

    Requirements::Dependencies dependencies;
    dependencies.isCurrentFieldCache = [](const EbayCategoryFieldCatalogEntry& entry, const std::string& treeID,
                                          Date date) {
        return EbayCategoryFieldCatalogStorageCoordinator::isEntryCurrent(
            entry, {.expectedCategoryTreeID = treeID, .asOf = date});
    };
    dependencies.fieldRequirementsFromEntry = DraftCategoryFieldValueRules::categoryFieldRequirements;
    dependencies.fetchFieldRequirements = [metadata](const std::string& categoryID, const std::string& treeID,
                                                     const Requirements::EbayConfiguration& configuration) {
        return EbayCategoryMetadataCoordinator::fetchFieldRequirements(
            categoryCatalogMetadataRequest(categoryID, treeID, configuration), metadata);
    };
    dependencies.fetchConditionRequirements = [metadata](const std::string& categoryID,
                                                         const Requirements::EbayConfiguration& configuration) {
        return EbayCategoryMetadataCoordinator::fetchConditionRequirements(
            categoryCatalogMetadataRequest(categoryID, "", configuration), metadata);
    };
    dependencies.applyConditionPolicy =
        DraftCategoryFieldValueRules::categoryFieldRequirementsByApplyingConditionPolicy;
    // The categories the run's updates stored, told once their catalog is saved.
    struct Updated {
        // Guards categoryIDs between the update and save callbacks. The struct is held by
        // shared_ptr because a mutex cannot be copied, and because every copy of the two callbacks
        // must see the same set.
        std::mutex mutex;
        std::set<std::string> categoryIDs;
    };
    auto updated = std::make_shared<Updated>();
    dependencies.updateCategoryFieldCatalog = [this, context,
                                               updated](EbayCategoryFieldCatalogSnapshot& catalog,
                                                        const Requirements::CategoryFieldCatalogUpdate& update) {
        // A blank category id leaves the catalog as it is: no entry without a key.
        if (text::isBlank(update.categoryID)) return;
        Requirements::CategoryFieldCatalogUpdate resolved = update;
        // A missing marketplace is filled in before the catalog is touched, so the stored entry
        // has one. The hop to the UI thread also happens before the mutex below is taken, so the
        // mutex is not held while waiting for that thread.
        if (text::isBlank(update.marketplaceID)) {
            resolved.marketplaceID = context.onUiThread([this] { return sellerOrDefaultCategoryMarketplaceID(*this); });
        }
        resolved.conditionMetadata = DraftCategoryFieldValueRules::normalizedStoredConditionMetadata(
            update.conditionMetadata);
        DraftCategoryFieldValueRules::updateCategoryFieldCatalog(catalog, resolved);
        // The id is recorded only after the catalog change went through; an update that throws
        // leaves nothing to announce. Ids are trimmed and kept in a set, so " 123 " followed by
        // "123" gives one announcement.
        const std::lock_guard lock(updated->mutex);
        updated->categoryIDs.insert(text::trimmed(update.categoryID));
    };
    dependencies.saveCategoryFieldCatalog = [this, context, updated](const EbayCategoryFieldCatalogSnapshot& catalog) {
        // Saving comes first: if it throws, the ids stay in the set and go out with the next save
        // that succeeds. It also replaces the draft store's cached catalog, so the announcements
        // below arrive after the new catalog is in place.
        saveStoredEbayCategoryFieldCatalog(context, catalog);
        std::set<std::string> stored;
        {
            const std::lock_guard lock(updated->mutex);
            // Taking the ids empties the set, so each save announces only what was updated since
            // the last one. After updates to 111 and 222 a save announces both; a later update to
            // 333 makes the next save announce 333 alone. The mutex is released before the UI hop.
            stored = std::exchange(updated->categoryIDs, {});
        }
        // The set is captured by reference, which relies on onUiThread returning only once the
        // function has run.
        context.onUiThread([this, &stored] {
            for (const std::string& id : stored) drafts_->announceStoredDraftCategoryMetadata(id);
        });
    };
    dependencies.now = environment_.now;
    return dependencies;
}

// Writes the field catalog, then brings the policy catalog and coverage report in line with it
// under the same lock, and last refreshes the draft store's caches. The marketplace is settled
// before the lock is taken and the caches are set after it is released, so this method's own UI
// hops never wait while holding the catalog lock.
void AppStore::saveStoredEbayCategoryFieldCatalog(const AsyncJobs::Context& context,
                                                  const EbayCategoryFieldCatalogSnapshot& catalog)
{
    std::string marketplaceID = text::trimmed(catalog.marketplaceID);
    if (marketplaceID.empty()) {
        marketplaceID = context.onUiThread([this] { return sellerOrDefaultCategoryMarketplaceID(*this); });
    }
    const EbayCategoryStorageURLs urls = ebayCategoryStorageURLs(marketplaceID);
    {
        // Held across all the writes below, so another holder of this marketplace's lock cannot
        // see the new field catalog beside the old policies. The ensure call below locks the same
        // marketplace again, so the lock must allow re-entry on one thread.
        const auto lock = ebayAccount_->lockCategoryCatalogs(marketplaceID);
        EbayCategoryFieldCatalogStorageCoordinator::saveCatalog(catalog, urls.fieldCatalog, urls.fieldCatalogMetadata);
        // The copy in memory is replaced only after the file was written, so a failed write leaves
        // the remembered catalog as it was. It must also be in place before the ensure call, which
        // may build policies from the stored field catalog.
        ebayAccount_->rememberCategoryFieldCatalog(urls.fieldCatalog, urls.fieldCatalogMetadata,
                                                   std::make_shared<const EbayCategoryFieldCatalogSnapshot>(catalog));

        const auto stored = ebayAccount_->storedCategoryPolicyCatalog(urls.policyCatalog);
        // With no policy catalog yet, a full build from the saved leaf list is needed, and it
        // writes the coverage report as well. An existing catalog is enriched with the new fields
        // instead, which does not need the leaf list here.
        if (!stored) {
            ensureStoredEbayCategoryPolicyCatalog(marketplaceID, catalog.syncedAt);
        } else {
            const auto library = EbayCategoryPolicyLibrary::shared();
            auto enriched = std::make_shared<const EbayCategoryPolicyCatalogSnapshot>(
                EbayCategoryPolicyCatalogStorageCoordinator::enrichedCatalog(
                    {.catalog = *stored, .fieldCatalog = catalog, .library = nullptr, .generatedAt = now()}));
            EbayCategoryPolicyCatalogStorageCoordinator::saveCatalog(*enriched, urls.policyCatalog);
            ebayAccount_->rememberCategoryPolicyCatalog(urls.policyCatalog, enriched);
            auto report = std::make_shared<const EbayCategoryPolicyCoverageReport>(
                EbayCategoryPolicyCoordinator::makeCoverageReport(*enriched, catalog, library->document));
            EbayCategoryPolicyCatalogStorageCoordinator::saveCoverageReport(*report, urls.policyCoverage);
            ebayAccount_->rememberCategoryPolicyCoverageReport(urls.policyCoverage, report);
        }
    }
    context.onUiThread([this, &catalog] {
        drafts_->setCachedDraftCategoryFieldCatalog(catalog);
        // The per-category edit metadata is dropped as a whole, so nothing cached before this save
        // is used beside the new catalog.
        drafts_->setCachedDraftCategoryEditMetadataByCategoryID({});
    });
}

// Makes sure a policy catalog and a coverage report matching the saved leaf list exist, doing the
// least work needed: nothing, the report alone, or both. It works from local files and remembered
// copies without a download, and returns the number of policies. It returns 0 and writes nothing
// when there are no leaves or no leaf list metadata.
int AppStore::ensureStoredEbayCategoryPolicyCatalog(const std::string& marketplaceID, Date generatedAt)
{
    const std::string& id = marketplaceID;
    const EbayCategoryStorageURLs urls = ebayCategoryStorageURLs(id);
    const auto lock = ebayAccount_->lockCategoryCatalogs(id);

    const auto leaves = ebayAccount_->leafCategoryFile(urls.hierarchy)->categories();
    if (leaves->empty()) return 0;
    const auto metadata = EbayCategoryHierarchyStorageCoordinator::loadMetadata(urls.hierarchyMetadata);
    if (!metadata) return 0;

    const auto library = EbayCategoryPolicyLibrary::shared();
    const auto catalog = ebayAccount_->storedCategoryPolicyCatalog(urls.policyCatalog);
    // Current means the same schema as the policy library, the same tree and version as the leaf
    // list metadata, and one policy per leaf by count. With 3 leaves, a catalog of 3 policies for
    // the same tree version is kept; one with 2 policies, or one made for an earlier version, is
    // rebuilt. Ids are not compared one by one.
    const bool catalogIsCurrent = catalog && catalog->schemaVersion == library->document.schemaVersion &&
                                  catalog->categoryTreeID == metadata->categoryTreeID &&
                                  catalog->categoryTreeVersion == metadata->categoryTreeVersion &&
                                  catalog->policiesByCategoryID.size() == leaves->size();
    if (!catalogIsCurrent) {
        // The hierarchy is put together again from the saved leaves and metadata. The save picks
        // its paths and lock from the metadata's marketplace id, so that id has to name the same
        // marketplace as the one passed in.
        return saveEbayCategoryPolicyCatalog({.marketplaceID = metadata->marketplaceID,
                                              .categoryTreeID = metadata->categoryTreeID,
                                              .categoryTreeVersion = metadata->categoryTreeVersion,
                                              .leafCategories = *leaves},
                                             generatedAt);
    }

    const int policyCount = static_cast<int>(catalog->policiesByCategoryID.size());
    const auto report = ebayAccount_->storedCategoryPolicyCoverageReport(urls.policyCoverage);
    // The report is checked against the catalog, not the leaf list, which the catalog has already
    // been matched with. For a catalog of 3 policies, a report counting 2 leaves is made again
    // while the catalog file stays untouched. Field changes are not tested here, because saving a
    // field catalog writes its own report.
    if (report && report->schemaVersion == catalog->schemaVersion &&
        report->categoryTreeID == catalog->categoryTreeID && report->leafCategoryCount == policyCount) {
        return policyCount;
    }
    const auto fieldCatalog = ebayAccount_->storedCategoryFieldCatalog(urls.fieldCatalog, urls.fieldCatalogMetadata,
                                                                       id);
    auto rebuilt = std::make_shared<const EbayCategoryPolicyCoverageReport>(
        EbayCategoryPolicyCoordinator::makeCoverageReport(*catalog, *fieldCatalog, library->document));
    EbayCategoryPolicyCatalogStorageCoordinator::saveCoverageReport(*rebuilt, urls.policyCoverage);
    ebayAccount_->rememberCategoryPolicyCoverageReport(urls.policyCoverage, rebuilt);
    return policyCount;
}

// Builds the whole policy catalog from a hierarchy and the stored field catalog, replacing what
// was there, then derives the coverage report from the new catalog. Callers may already hold this
// marketplace's lock. The count returned is the number of policies made.
int AppStore::saveEbayCategoryPolicyCatalog(const EbayCategoryHierarchySnapshot& hierarchy, Date generatedAt)
{
    const EbayCategoryStorageURLs urls = ebayCategoryStorageURLs(hierarchy.marketplaceID);
    const auto lock = ebayAccount_->lockCategoryCatalogs(hierarchy.marketplaceID);
    const auto fieldCatalog = ebayAccount_->storedCategoryFieldCatalog(urls.fieldCatalog, urls.fieldCatalogMetadata,
                                                                       hierarchy.marketplaceID);
    const auto library = EbayCategoryPolicyLibrary::shared();
    auto catalog = std::make_shared<const EbayCategoryPolicyCatalogSnapshot>(
        EbayCategoryPolicyCoordinator::makeCatalog({.hierarchy = hierarchy,
                                                    .fieldCatalog = *fieldCatalog,
                                                    .generatedAt = generatedAt,
                                                    .library = library->document}));
    EbayCategoryPolicyCatalogStorageCoordinator::saveCatalog(*catalog, urls.policyCatalog);
    ebayAccount_->rememberCategoryPolicyCatalog(urls.policyCatalog, catalog);
    auto report = std::make_shared<const EbayCategoryPolicyCoverageReport>(
        EbayCategoryPolicyCoordinator::makeCoverageReport(*catalog, *fieldCatalog, library->document));
    EbayCategoryPolicyCatalogStorageCoordinator::saveCoverageReport(*report, urls.policyCoverage);
    ebayAccount_->rememberCategoryPolicyCoverageReport(urls.policyCoverage, report);
    return static_cast<int>(catalog->policiesByCategoryID.size());
}

// Settles on one marketplace in a fixed order: the category path, the given id, then the
// production seller's. A path such as "eBay Motors > Parts" gives EBAY_MOTORS_US even when EBAY_DE
// was passed. The result is empty when the id is blank and there is no active production seller.
std::string AppStore::resolvedTaxonomyMarketplaceID(const std::string& marketplaceID,
                                                    const std::string& categoryPath) const
{
    if (text::localizedCaseInsensitiveContains(text::trimmed(categoryPath), "ebay motors")) return "EBAY_MOTORS_US";
    const std::string trimmed = text::trimmed(marketplaceID);
    if (!trimmed.empty()) return trimmed;
    const auto seller = activeSellerMarketplace(EbayEnvironment::production);
    return seller ? seller->id : std::string();
}

// Gives the marketplaces in the order to try them, the resolved one first. EBAY_US gives EBAY_US,
// then EBAY_MOTORS_US; EBAY_DE gives itself alone. When nothing could be resolved, the list still
// has one element, an empty string, so callers cannot take a non-empty list as proof of a
// marketplace.
std::vector<std::string> AppStore::candidateTaxonomyMarketplaceIDs(const std::string& marketplaceID,
                                                                   const std::string& categoryPath) const
{
    const std::string resolved = resolvedTaxonomyMarketplaceID(marketplaceID, categoryPath);
    // The uppercased key serves only the comparison, so "ebay_us" is recognised too, while the
    // list is built from the id as resolved.
    const std::string key = text::uppercased(text::trimmed(resolved));
    // eBay Motors categories live in the US tree too, and US categories may
    // be Motors ones: each tries the other next.
    if (key == "EBAY_US") return DraftCategoryFieldValueRules::deduplicatedTrimmedStrings({resolved, "EBAY_MOTORS_US"});
    if (key == "EBAY_MOTORS_US") return DraftCategoryFieldValueRules::deduplicatedTrimmedStrings({resolved, "EBAY_US"});
    return {resolved};
}

EbayShippingServiceCatalogStorageCoordinator::RefreshDecision AppStore::ebayShippingServiceCatalogRefreshDecision(
    EbayEnvironment environment, const std::string& marketplaceID, Date asOf) const
{
    std::optional<EbayShippingServiceCatalogSnapshot> catalog;
    try {
        catalog = ebaySnapshotStore().loadShippingServiceCatalog(environment);
    } catch (const std::exception&) {
        // An unreadable cache is fetched again, like a missing one.
    }
    return EbayShippingServiceCatalogStorageCoordinator::refreshDecision(
        {.asOf = asOf,
         .catalog = std::move(catalog),
         .expectedMarketplaceID = marketplaceID,
         .timeZoneID = {},
         .formatDate = RunSessionBootstrapCoordinator::formatLogDate});
}

// Decides from the category file and its metadata file, whose paths are handed over, where the
// shipping decision above loads its catalog first. No catalog lock is taken here.
EbayCategoryHierarchyStorageCoordinator::RefreshDecision AppStore::ebayCategoryHierarchyRefreshDecision(
    Date asOf, const std::optional<std::string>& marketplaceID) const
{
    const EbayCategoryStorageURLs urls = ebayCategoryStorageURLs(marketplaceID);
    return EbayCategoryHierarchyStorageCoordinator::refreshDecision(
        {.asOf = asOf,
         .categoryFile = urls.hierarchy,
         .metadataFile = urls.hierarchyMetadata,
         .timeZoneID = {},
         .formatDate = RunSessionBootstrapCoordinator::formatLogDate});
}

// Runs the download when it is due, and otherwise only checks the policies against the leaf list
// already saved. Fetching happens before the lock is taken, so a slow download does not hold up
// other catalog work for the marketplace. Errors from the fetch or the writes pass to the caller.
AppStore::EbayCategoryHierarchyUpdate AppStore::updateEbayCategoryHierarchyIfDue(
    const AsyncJobs::Context& context, const std::string& marketplaceID, EbayEnvironment environment,
    const EbayOAuthEnvironmentCredentials& credentials)
{
    const EbayMarketplace marketplace = EbayMarketplace::resolve(marketplaceID);
    // One time stamps the leaf file, its summary and the generated policies.
    const Date syncedAt = now();
    const auto decision = ebayCategoryHierarchyRefreshDecision(syncedAt, marketplace.id);
    if (!decision.shouldRefresh) {
        // Even without a download the policies may be missing or out of step, for example after
        // the policy library's schema changed, so they are ensured here. The leaf count and tree
        // version are left at their defaults in this result.
        return {.downloaded = false,
                .reason = decision.reason,
                .policyCount = ensureStoredEbayCategoryPolicyCatalog(marketplace.id, syncedAt)};
    }

    const EbayCategoryHierarchySnapshot hierarchy = EbayCategoryHierarchyCoordinator::fetchHierarchy(
        {.marketplaceID = marketplace.id, .environment = environment, .credentials = credentials},
        OpenAIItemIdentifier::ebayCategoryHierarchyDependencies(ebayTransport(context.token())));
    // An empty tree would replace a working list with nothing and leave every
    // category pick and policy empty until the next day's download.
    if (hierarchy.leafCategories.empty()) {
        throw OpenAIItemIdentifierError::checkRefused("eBay returned a category tree without leaf categories for " +
                                                      marketplace.id + ". The local category files were kept.");
    }
    // The last point where a cancel is honoured, placed before the first write: once saving
    // begins, this method does not stop for a cancel between the leaf list and its policies.
    context.token().throwIfCancelled();

    const EbayCategoryStorageURLs urls = ebayCategoryStorageURLs(marketplace.id);
    // One lock spans both saves, so another holder sees either the old leaf list with its policies
    // or the new pair. The policy save locks again inside it when the hierarchy names the same
    // marketplace.
    const auto lock = ebayAccount_->lockCategoryCatalogs(marketplace.id);
    EbayCategoryHierarchyStorageCoordinator::saveHierarchy(
        hierarchy, syncedAt, {.categoryFile = urls.hierarchy, .metadataFile = urls.hierarchyMetadata});
    // Policies are built from the hierarchy just fetched rather than read back from the file.
    // Should this step throw, the new leaf list is already saved, and a later ensure run rebuilds
    // the policies if their tree version or count no longer matches it.
    const int policyCount = saveEbayCategoryPolicyCatalog(hierarchy, syncedAt);
    return {.downloaded = true,
            .reason = decision.reason,
            .leafCategoryCount = hierarchy.leafCategories.size(),
            .categoryTreeVersion = hierarchy.categoryTreeVersion,
            .policyCount = policyCount};
}

} // namespace quendral
