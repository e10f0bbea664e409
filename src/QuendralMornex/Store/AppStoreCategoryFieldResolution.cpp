// What a category asks of a draft: the edit metadata the editors read from the
// stored field catalog, and the field resolution that serves a current catalog
// entry or refreshes it from eBay.

#include "QuendralMornex/Store/AppStore.h"

#include <functional>

#include "QuendralFoundation/CancellationFallback.h"
#include "QuendralFoundation/Text.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryFieldCatalogStorageCoordinator.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryHierarchyCoordinator.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryHierarchyStorageCoordinator.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryMetadataCoordinator.h"
#include "QuendralWorkflowCore/DraftFields/DraftCategoryFieldValueRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftUploadConditionRules.h"
#include "QuendralWorkflowCore/EbayTransports/OpenAIItemIdentifier.h"

namespace quendral {

namespace {

// Gives back a pointer into the snapshot's own map, or null when the category has no entry. The
// pointer is good only while that snapshot is alive and unchanged, so the caller has to keep the
// snapshot for as long as it uses the entry. The ID is matched exactly as given; callers trim it
// first.
const EbayCategoryFieldCatalogEntry* storedCatalogEntry(const EbayCategoryFieldCatalogSnapshot& catalog,
                                                        const std::string& categoryID)
{
    const auto found = catalog.categoriesByCategoryID.find(categoryID);
    return found == catalog.categoriesByCategoryID.end() ? nullptr : &found->second;
}

// Null yields a default resolution, so a caller can build its fallback without first asking
// whether the category is stored.
DraftCategoryFieldResolution resolutionFromCatalogEntry(const EbayCategoryFieldCatalogEntry* entry)
{
    if (!entry) return {};
    return {.requirements = DraftCategoryFieldValueRules::categoryFieldRequirements(*entry),
            .itemConditionRequired = entry->itemConditionRequired,
            .conditionMetadata = entry->conditionMetadata};
}

// One optional name or one piece of field metadata is enough to count as an answer. The resolution
// loop relies on this to pass over a marketplace that answered with nothing, instead of saving a
// blank entry.
bool isEmptyFieldRequirements(const EbayCategoryFieldRequirements& requirements)
{
    return requirements.requiredFieldNames.empty() && requirements.recommendedFieldNames.empty() &&
           requirements.optionalFieldNames.empty() && requirements.fieldMetadata.empty();
}

/// What the store knows for one resolution, read on its own thread.
struct CategoryFieldResolutionSetting {
    // Decides which files and which catalog lock are used, and for which candidate the stored tree
    // ID may be reused.
    EbayMarketplace marketplace;
    AppStore::EbayCategoryStorageURLs urls;
    // Stands in where there is no candidate to compare with, and where a candidate's ID is blank
    // after trimming.
    std::string sellerMarketplaceID;
    // Asked in this order. The first one also decides which tree a stored entry is checked
    // against.
    std::vector<std::string> candidates;
    // The moment the stored entry is judged at. A fetched entry is dated by a fresh reading of the
    // clock, taken after the eBay calls.
    Date now;
};

/// The tree a current entry must have been synced against. A tree of another
/// marketplace (Motors) is not the stored one: then the entry's own tree
/// stands and only the sync day decides.
std::string expectedCatalogEntryTreeID(const CategoryFieldResolutionSetting& setting, const std::string& storedTreeID,
                                       const EbayCategoryFieldCatalogEntry* entry)
{
    // Say the marketplace is A with stored tree 5. If the first candidate is A, or there is none
    // and the seller is on A, the entry is held to tree 5. If the first candidate is B, the entry
    // is held to its own tree, so the tree cannot rule it out.
    const std::string treeMarketplaceID = setting.candidates.empty() ? setting.sellerMarketplaceID
                                                                     : setting.candidates.front();
    if (treeMarketplaceID == setting.marketplace.id) return storedTreeID;
    return entry ? entry->categoryTreeID : std::string();
}

/// A stored entry that answers without asking eBay.
bool isCurrentCatalogEntry(const CategoryFieldResolutionSetting& setting, const std::string& storedTreeID,
                           const EbayCategoryFieldCatalogEntry* entry)
{
    // The null test has to come first, because the call dereferences the entry.
    return entry && EbayCategoryFieldCatalogStorageCoordinator::isEntryCurrent(
                        *entry, {.expectedCategoryTreeID = expectedCatalogEntryTreeID(setting, storedTreeID, entry),
                                 .asOf = setting.now});
}

/// One candidate marketplace's answer for the category: its tree, the
/// fields, and the condition policy or, where that fetch failed, the stored one.
struct FetchedCategoryFields {
    std::string treeID;
    EbayCategoryFieldRequirements fields;
    // Without a value when the condition fetch failed and no stored entry supplied one.
    std::optional<bool> itemConditionRequired;
    std::vector<EbayCategoryConditionMetadata> conditions;
};

// The inputs that stay the same from one candidate to the next. It holds references and a pointer
// and owns nothing, so the transport, credentials, strings and loaded catalog behind it must
// outlive it.
struct CategoryFieldFetch {
    const OpenAIItemIdentifier::Transport& transport;
    const EbayOAuthEnvironmentCredentials& credentials;
    const std::string& categoryID;
    /// The seller's marketplace and its stored tree, which needs no fetch.
    const std::string& storedMarketplaceID;
    const std::string& storedTreeID;
    // Null when the category is not stored; a failed condition fetch then leaves the conditions
    // empty.
    const EbayCategoryFieldCatalogEntry* entry;
};

/// None when the tree or the fields could not be fetched: the stored answer stands.
std::optional<FetchedCategoryFields> fetchedCategoryFields(const CategoryFieldFetch& fetch,
                                                           const std::string& candidate)
{
    constexpr EbayEnvironment production = EbayEnvironment::production;
    FetchedCategoryFields fetched;
    // Starts without a tree ID, which is filled in below once known. The field fetch and the
    // condition fetch share this one request, so both ask about the same tree.
    EbayCategoryMetadataCoordinator::Request metadataRequest{.categoryID = fetch.categoryID,
                                                             .marketplaceID = candidate,
                                                             .environment = production,
                                                             .credentials = fetch.credentials};
    const auto metadataDependencies = OpenAIItemIdentifier::ebayCategoryMetadataDependencies(fetch.transport);
    try {
        // The stored tree belongs to one marketplace, so it is reused only when the candidate is
        // that marketplace and a tree ID was actually stored. Any other candidate has its own
        // default tree looked up.
        if (!fetch.storedTreeID.empty() && candidate == fetch.storedMarketplaceID) {
            fetched.treeID = fetch.storedTreeID;
        } else {
            fetched.treeID = EbayCategoryHierarchyCoordinator::fetchDefaultCategoryTreeID(
                {.marketplaceID = candidate, .environment = production, .credentials = fetch.credentials},
                OpenAIItemIdentifier::ebayCategoryHierarchyDependencies(fetch.transport));
        }
        metadataRequest.categoryTreeID = fetched.treeID;
        fetched.fields = EbayCategoryMetadataCoordinator::fetchFieldRequirements(metadataRequest, metadataDependencies);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    // The stored condition data goes in before the fetch is tried, so a failure needs no repair
    // afterwards.
    fetched.itemConditionRequired = fetch.entry ? fetch.entry->itemConditionRequired : std::nullopt;
    if (fetch.entry) fetched.conditions = fetch.entry->conditionMetadata;
    try {
        // Taken into a local first: if the call throws, neither member has been touched, and the
        // flag and the list still come from the same source.
        EbayCategoryConditionRequirements conditions = EbayCategoryMetadataCoordinator::fetchConditionRequirements(
            metadataRequest, metadataDependencies);
        fetched.itemConditionRequired = conditions.itemConditionRequired;
        fetched.conditions = std::move(conditions.conditions);
    } catch (const std::exception&) {
        // The stored condition data stands.
    }
    return fetched;
}

/// The fetched answer written into the marketplace's catalog and saved. One
/// job at a time reads, updates and saves the catalog, and reads it again
/// here: a resolution that overlapped this one may have stored its own
/// category in the meantime.
void storeFetchedCategoryFields(
    const EbayAccountStore& account, const CategoryFieldResolutionSetting& setting,
    const DraftBuilderCategoryFieldRequirementsCoordinator::CategoryFieldCatalogUpdate& update,
    const std::function<void(const EbayCategoryFieldCatalogSnapshot&)>& save)
{
    // Held until the function returns, so it covers the read, the update and the save. Narrowing
    // it would let two jobs start from the same catalog, and the later save would drop the other's
    // category.
    const auto lock = account.lockCategoryCatalogs(setting.marketplace.id);
    // The dereference makes a copy. The shared parsed catalog may still be in use by other readers
    // and must not change under them.
    EbayCategoryFieldCatalogSnapshot catalog = *account.storedCategoryFieldCatalog(
        setting.urls.fieldCatalog, setting.urls.fieldCatalogMetadata, setting.marketplace.id);
    DraftCategoryFieldValueRules::updateCategoryFieldCatalog(catalog, update);
    try {
        save(catalog);
    } catch (const std::exception&) {
        // Comes first in the handler, so that a cancelled job ends here and is not taken for a
        // failed save.
        rethrowIfCancelled();
        // The answer stands; the next resolution fetches the category again.
    }
}

} // namespace

// Answers from the memo, or builds the metadata from the cached catalog; it does not ask eBay. It
// takes no job context and touches the draft store directly, so it belongs on the store's own
// thread. A blank ID or an unknown category gives empty metadata.
DraftCategoryEditMetadata AppStore::draftCategoryEditMetadata(const std::string& categoryID)
{
    // Trimming before the lookup lets " 123 " and "123" share one memo entry.
    const std::string id = text::trimmed(categoryID);
    if (id.empty()) return {};
    const auto& memo = drafts_->cachedDraftCategoryEditMetadataByCategoryID();
    if (const auto found = memo.find(id); found != memo.end()) return found->second;

    const EbayCategoryFieldCatalogSnapshot& catalog = cachedDraftCategoryFieldCatalogSnapshot();
    const auto entry = catalog.categoriesByCategoryID.find(id);
    // Not memoised: a later catalog save may still bring the category.
    if (entry == catalog.categoriesByCategoryID.end()) return {};
    const EbayCategoryFieldCatalogEntry& stored = entry->second;
    DraftCategoryEditMetadata metadata = DraftCategoryFieldValueRules::makeDraftCategoryEditMetadata(
        stored.requiredFieldNames, stored.recommendedFieldNames, stored.optionalFieldNames, stored.fieldMetadata,
        stored.conditionMetadata);
    // The memo is visible here only as a const reference, so it is copied, extended and put back
    // whole through the setter.
    auto updated = memo;
    updated[id] = metadata;
    drafts_->setCachedDraftCategoryEditMetadataByCategoryID(std::move(updated));
    return metadata;
}

// Loads the catalog on first use and keeps it in the draft store. The returned reference points
// into that cache, so it should not be held across anything that replaces or clears the cached
// catalog.
const EbayCategoryFieldCatalogSnapshot& AppStore::cachedDraftCategoryFieldCatalogSnapshot()
{
    if (const auto& cached = drafts_->cachedDraftCategoryFieldCatalog()) return *cached;
    const auto seller = activeSellerMarketplace(EbayEnvironment::production);
    const std::string marketplaceID = seller ? seller->id : EbayMarketplace::defaultMarketplace().id;
    const EbayCategoryStorageURLs urls = ebayCategoryStorageURLs(std::nullopt);
    drafts_->setCachedDraftCategoryFieldCatalog(
        *ebayAccount_->storedCategoryFieldCatalog(urls.fieldCatalog, urls.fieldCatalogMetadata, marketplaceID));
    // Read back from the draft store, so that the reference names the kept copy and not a
    // temporary.
    return *drafts_->cachedDraftCategoryFieldCatalog();
}

// Runs on a worker and hops to the UI thread for store state. A current stored entry is returned
// at once. Otherwise the candidates are asked in order, and the first usable answer is saved,
// announced and returned. Where eBay cannot be asked or gives no fields, the stored entry is
// returned even if it is out of date, or an empty resolution if there is none.
DraftCategoryFieldResolution AppStore::resolvedDraftCategoryFieldResolution(const AsyncJobs::Context& context,
                                                                            const std::string& categoryID,
                                                                            const std::string& categoryPath,
                                                                            const std::string& marketplaceID)
{
    const std::string id = text::trimmed(categoryID);
    const std::string path = text::trimmed(categoryPath);
    if (id.empty()) return {};
    constexpr EbayEnvironment production = EbayEnvironment::production;

    // What the store knows, read on its own thread; the files are read here.
    const CategoryFieldResolutionSetting setting = context.onUiThread([&] {
        const EbayMarketplace marketplace = EbayMarketplace::resolve(marketplaceID);
        const auto seller = activeSellerMarketplace(production);
        return CategoryFieldResolutionSetting{.marketplace = marketplace,
                                              .urls = ebayCategoryStorageURLs(marketplace.id),
                                              .sellerMarketplaceID = seller ? seller->id
                                                                            : EbayMarketplace::defaultMarketplace().id,
                                              .candidates = candidateTaxonomyMarketplaceIDs(marketplaceID, path),
                                              .now = now()};
    });
    const std::string storedTreeID = EbayCategoryHierarchyStorageCoordinator::loadStoredCategoryTreeID(
        setting.urls.hierarchy, setting.urls.hierarchyMetadata);
    // The parsed catalog kept beside its files; read again only when they changed.
    const std::shared_ptr<const EbayCategoryFieldCatalogSnapshot> loaded = ebayAccount_->storedCategoryFieldCatalog(
        setting.urls.fieldCatalog, setting.urls.fieldCatalogMetadata, setting.marketplace.id);
    // Points into the loaded snapshot. The shared pointer above keeps that snapshot alive through
    // the loop, even if another job saves a newer catalog meanwhile.
    const EbayCategoryFieldCatalogEntry* entry = storedCatalogEntry(*loaded, id);
    const DraftCategoryFieldResolution fallback = resolutionFromCatalogEntry(entry);
    if (isCurrentCatalogEntry(setting, storedTreeID, entry)) return fallback;

    if (!context.onUiThread([this] { return canLookUpCategoryMetadataOnEbay(); })) return fallback;
    const EbayOAuthEnvironmentCredentials stored = context.onUiThread(
        [this] { return activeWorkspaceEbayCredentials(production); });
    EbayOAuthEnvironmentCredentials credentials;
    try {
        credentials = ensureEbayAuthorizationReadyForRun(context, production, stored);
    } catch (const std::exception&) {
        return fallback;
    }
    if (setting.candidates.empty()) return fallback;

    const OpenAIItemIdentifier::Transport transport = ebayTransport(context.token());
    const CategoryFieldFetch fetch{.transport = transport,
                                   .credentials = credentials,
                                   .categoryID = id,
                                   .storedMarketplaceID = setting.marketplace.id,
                                   .storedTreeID = storedTreeID,
                                   .entry = entry};
    // A failure and an empty answer are treated differently. With candidates A and B, an empty
    // answer from A leads on to B, but a failed tree or field fetch for A returns the fallback
    // without asking B.
    for (const std::string& candidate : setting.candidates) {
        std::optional<FetchedCategoryFields> fetched = fetchedCategoryFields(fetch, candidate);
        if (!fetched) return fallback;
        // The condition policy is applied before the emptiness test and the save, so both work on
        // the same requirements the caller receives.
        EbayCategoryFieldRequirements merged =
            DraftCategoryFieldValueRules::categoryFieldRequirementsByApplyingConditionPolicy(
                fetched->fields, fetched->itemConditionRequired, fetched->conditions);
        if (isEmptyFieldRequirements(merged)) continue;

        const std::string catalogMarketplaceID = text::trimmed(candidate);
        // Storing comes before the announcement, so whoever reads the catalog in response can find
        // the new entry. A failed save does not stop the answer from being announced and returned.
        storeFetchedCategoryFields(
            *ebayAccount_, setting,
            {.categoryID = id,
             .categoryPath = path,
             .categoryTreeID = fetched->treeID,
             .marketplaceID = catalogMarketplaceID.empty() ? setting.sellerMarketplaceID : catalogMarketplaceID,
             .requirements = merged,
             .itemConditionRequired = fetched->itemConditionRequired,
             .conditionMetadata = DraftCategoryFieldValueRules::normalizedStoredConditionMetadata(fetched->conditions),
             .date = now()},
            [&](const EbayCategoryFieldCatalogSnapshot& catalog) {
                saveStoredEbayCategoryFieldCatalog(context, catalog);
            });
        // The drafts in the category were judged without what just came.
        context.onUiThread([this, &id] { drafts_->announceStoredDraftCategoryMetadata(id); });
        // The update above took its own copy of the requirements, so they can be moved out here.
        // The caller gets the conditions as fetched, while the catalog keeps the normalised form.
        return {.requirements = std::move(merged),
                .itemConditionRequired = fetched->itemConditionRequired,
                .conditionMetadata = std::move(fetched->conditions)};
    }
    // Reached when each candidate answered but none had any fields.
    return fallback;
}

// Builds the same metadata as the memoised reader, but from a resolution that may go to eBay and
// save the catalog, so it needs a job context. It does not write the memo itself.
DraftCategoryEditMetadata AppStore::refreshedDraftCategoryEditMetadata(const AsyncJobs::Context& context,
                                                                       const std::string& categoryID,
                                                                       const std::string& categoryPath,
                                                                       const std::string& marketplaceID)
{
    const DraftCategoryFieldResolution resolution = resolvedDraftCategoryFieldResolution(context, categoryID,
                                                                                         categoryPath, marketplaceID);
    return DraftCategoryFieldValueRules::makeDraftCategoryEditMetadata(
        resolution.requirements.requiredFieldNames, resolution.requirements.recommendedFieldNames,
        resolution.requirements.optionalFieldNames, resolution.requirements.fieldMetadata,
        resolution.conditionMetadata);
}

} // namespace quendral
