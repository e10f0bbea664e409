// What a category asks of a draft: the edit metadata the editors read from the
// stored field catalog, and the field resolution that serves a current catalog
// entry or refreshes it from eBay.

#include "QuendralMornex/Store/AppStore.h"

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

DraftCategoryFieldResolution resolutionFromCatalogEntry(const EbayCategoryFieldCatalogEntry* entry)
{
    if (!entry) return {};
    return {.requirements = DraftCategoryFieldValueRules::categoryFieldRequirements(*entry),
            .itemConditionRequired = entry->itemConditionRequired,
            .conditionMetadata = entry->conditionMetadata};
}

bool isEmptyFieldRequirements(const EbayCategoryFieldRequirements& requirements)
{
    return requirements.requiredFieldNames.empty() && requirements.recommendedFieldNames.empty() &&
           requirements.optionalFieldNames.empty() && requirements.fieldMetadata.empty();
}

} // namespace

DraftCategoryEditMetadata AppStore::draftCategoryEditMetadata(const std::string& categoryID)
{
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
    auto updated = memo;
    updated[id] = metadata;
    drafts_->setCachedDraftCategoryEditMetadataByCategoryID(std::move(updated));
    return metadata;
}

const EbayCategoryFieldCatalogSnapshot& AppStore::cachedDraftCategoryFieldCatalogSnapshot()
{
    if (const auto& cached = drafts_->cachedDraftCategoryFieldCatalog()) return *cached;
    const auto seller = activeSellerMarketplace(EbayEnvironment::production);
    const std::string marketplaceID = seller ? seller->id : EbayMarketplace::defaultMarketplace().id;
    const EbayCategoryStorageURLs urls = ebayCategoryStorageURLs(std::nullopt);
    drafts_->setCachedDraftCategoryFieldCatalog(
        *ebayAccount_->storedCategoryFieldCatalog(urls.fieldCatalog, urls.fieldCatalogMetadata, marketplaceID));
    return *drafts_->cachedDraftCategoryFieldCatalog();
}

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
    struct Setting {
        EbayMarketplace marketplace;
        EbayCategoryStorageURLs urls;
        std::string sellerMarketplaceID;
        std::vector<std::string> candidates;
        Date now;
    };
    const Setting setting = context.onUiThread([&] {
        const EbayMarketplace marketplace = EbayMarketplace::resolve(marketplaceID);
        const EbayCategoryStorageURLs urls = ebayCategoryStorageURLs(marketplace.id);
        const auto seller = activeSellerMarketplace(production);
        return Setting{.marketplace = marketplace,
                       .urls = urls,
                       .sellerMarketplaceID = seller ? seller->id : EbayMarketplace::defaultMarketplace().id,
                       .candidates = candidateTaxonomyMarketplaceIDs(marketplaceID, path),
                       .now = now()};
    });
    const std::string storedTreeID = EbayCategoryHierarchyStorageCoordinator::loadStoredCategoryTreeID(
        setting.urls.hierarchy, setting.urls.hierarchyMetadata);
    // The parsed catalog kept beside its files; read again only when they changed.
    const std::shared_ptr<const EbayCategoryFieldCatalogSnapshot> loaded = ebayAccount_->storedCategoryFieldCatalog(
        setting.urls.fieldCatalog, setting.urls.fieldCatalogMetadata, setting.marketplace.id);
    const auto found = loaded->categoriesByCategoryID.find(id);
    const EbayCategoryFieldCatalogEntry* entry = found == loaded->categoriesByCategoryID.end() ? nullptr
                                                                                               : &found->second;
    const DraftCategoryFieldResolution fallback = resolutionFromCatalogEntry(entry);

    const std::string treeMarketplaceID = setting.candidates.empty() ? setting.sellerMarketplaceID
                                                                     : setting.candidates.front();
    // A tree of another marketplace (Motors) is not the stored one: then the
    // entry's own tree stands and only the sync day decides.
    const std::string expectedTreeID = treeMarketplaceID == setting.marketplace.id ? storedTreeID
                                       : entry                                     ? entry->categoryTreeID
                                                                                   : std::string();
    if (entry && EbayCategoryFieldCatalogStorageCoordinator::isEntryCurrent(
                     *entry, {.expectedCategoryTreeID = expectedTreeID, .asOf = setting.now})) {
        return fallback;
    }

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
    for (const std::string& candidate : setting.candidates) {
        std::string treeID;
        EbayCategoryFieldRequirements fields;
        try {
            if (!storedTreeID.empty() && candidate == setting.marketplace.id) {
                treeID = storedTreeID;
            } else {
                treeID = EbayCategoryHierarchyCoordinator::fetchDefaultCategoryTreeID(
                    {.marketplaceID = candidate, .environment = production, .credentials = credentials},
                    OpenAIItemIdentifier::ebayCategoryHierarchyDependencies(transport));
            }
            fields = EbayCategoryMetadataCoordinator::fetchFieldRequirements(
                {.categoryID = id,
                 .categoryTreeID = treeID,
                 .marketplaceID = candidate,
                 .environment = production,
                 .credentials = credentials},
                OpenAIItemIdentifier::ebayCategoryMetadataDependencies(transport));
        } catch (const std::exception&) {
            return fallback;
        }
        std::optional<bool> itemConditionRequired = entry ? entry->itemConditionRequired : std::nullopt;
        std::vector<EbayCategoryConditionMetadata> conditions = entry ? entry->conditionMetadata
                                                                      : std::vector<EbayCategoryConditionMetadata>();
        try {
            EbayCategoryConditionRequirements fetched = EbayCategoryMetadataCoordinator::fetchConditionRequirements(
                {.categoryID = id,
                 .categoryTreeID = treeID,
                 .marketplaceID = candidate,
                 .environment = production,
                 .credentials = credentials},
                OpenAIItemIdentifier::ebayCategoryMetadataDependencies(transport));
            itemConditionRequired = fetched.itemConditionRequired;
            conditions = std::move(fetched.conditions);
        } catch (const std::exception&) {
            // The stored condition data stands.
        }
        EbayCategoryFieldRequirements merged =
            DraftCategoryFieldValueRules::categoryFieldRequirementsByApplyingConditionPolicy(
                fields, itemConditionRequired, conditions);
        if (isEmptyFieldRequirements(merged)) continue;

        {
            // One job at a time reads, updates and saves the marketplace's
            // catalog, and reads it again here: a resolution that overlapped
            // this one may have stored its own category in the meantime.
            const auto lock = ebayAccount_->lockCategoryCatalogs(setting.marketplace.id);
            EbayCategoryFieldCatalogSnapshot catalog = *ebayAccount_->storedCategoryFieldCatalog(
                setting.urls.fieldCatalog, setting.urls.fieldCatalogMetadata, setting.marketplace.id);
            const std::string catalogMarketplaceID = text::trimmed(candidate);
            DraftCategoryFieldValueRules::updateCategoryFieldCatalog(
                catalog,
                {.categoryID = id,
                 .categoryPath = path,
                 .categoryTreeID = treeID,
                 .marketplaceID = catalogMarketplaceID.empty() ? setting.sellerMarketplaceID : catalogMarketplaceID,
                 .requirements = merged,
                 .itemConditionRequired = itemConditionRequired,
                 .conditionMetadata = DraftCategoryFieldValueRules::normalizedStoredConditionMetadata(conditions),
                 .date = now()});
            try {
                saveStoredEbayCategoryFieldCatalog(context, catalog);
            } catch (const std::exception&) {
                rethrowIfCancelled();
                // The answer stands; the next resolution fetches the category again.
            }
        }
        return {.requirements = std::move(merged),
                .itemConditionRequired = itemConditionRequired,
                .conditionMetadata = std::move(conditions)};
    }
    return fallback;
}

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
