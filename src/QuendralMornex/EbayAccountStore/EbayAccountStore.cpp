#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"

#include <utility>

#include "QuendralDomain/SellerAccounts/EbayMarketplaceDomain.h"
#include "QuendralMornex/EbayAccountStore/StampedFileCache.h"
#include "QuendralWorkflowCore/CategoryPolicy/EbayCategoryPolicyCatalogStorageCoordinator.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryFieldCatalogStorageCoordinator.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayLeafCategoryFile.h"

namespace quendral {

namespace {

/// A file's reading as the caches keep it; null when the file could not be read.
template <class Value>
std::shared_ptr<const Value> sharedIfRead(std::optional<Value> read)
{
    if (!read) return nullptr;
    return std::make_shared<const Value>(std::move(*read));
}

} // namespace

struct EbayAccountStore::CategoryCatalogCaches {
    /// A field catalog and the marketplace an unreadable file was read for.
    struct FieldCatalog {
        std::string expectedMarketplaceID;
        std::shared_ptr<const EbayCategoryFieldCatalogSnapshot> catalog;
    };
    StampedFileCache<FieldCatalog> fieldCatalogs;
    StampedFileCache<EbayCategoryPolicyCatalogSnapshot> policyCatalogs;
    StampedFileCache<EbayCategoryPolicyCoverageReport> coverageReports;
    std::mutex locksMutex;
    std::map<std::string, std::unique_ptr<std::recursive_mutex>> locksByMarketplaceID;
};

EbayAccountStore::EbayAccountStore(EbayAccountStoreRoot& root, QObject* parent)
    : QObject(parent), root_(root), categoryCatalogCaches_(std::make_unique<CategoryCatalogCaches>())
{
}

EbayAccountStore::~EbayAccountStore() = default;

void EbayAccountStore::setEbayAccountDataByEnvironment(std::map<EbayEnvironment, EbayAccountDataSnapshot> value)
{
    ebayAccountDataByEnvironment_ = std::move(value);
    emit ebayAccountDataByEnvironmentChanged();
}

void EbayAccountStore::setEbayShippingServiceCatalogByEnvironment(
    std::map<EbayEnvironment, EbayShippingServiceCatalogSnapshot> value)
{
    ebayShippingServiceCatalogByEnvironment_ = std::move(value);
    emit ebayShippingServiceCatalogByEnvironmentChanged();
}

void EbayAccountStore::setEbayLegacyReturnPolicyMetadataByEnvironment(
    std::map<EbayEnvironment, std::map<std::string, EbayLegacyReturnPolicyCategoryPolicy>> value)
{
    ebayLegacyReturnPolicyMetadataByEnvironment_ = std::move(value);
    emit ebayLegacyReturnPolicyMetadataByEnvironmentChanged();
}

void EbayAccountStore::setIsSyncingEbayAccountData(bool value)
{
    if (value == isSyncingEbayAccountData_) return;
    isSyncingEbayAccountData_ = std::move(value);
    emit isSyncingEbayAccountDataChanged();
}

void EbayAccountStore::setIsEbayAccountDataSyncCoolingDown(bool value)
{
    if (value == isEbayAccountDataSyncCoolingDown_) return;
    isEbayAccountDataSyncCoolingDown_ = std::move(value);
    emit isEbayAccountDataSyncCoolingDownChanged();
}

void EbayAccountStore::setEbayAccountDataSyncStatusMessage(std::optional<std::string> value)
{
    if (value == ebayAccountDataSyncStatusMessage_) return;
    ebayAccountDataSyncStatusMessage_ = std::move(value);
    emit ebayAccountDataSyncStatusMessageChanged();
}

void EbayAccountStore::setActiveEbayAccountSyncOperationID(std::optional<Uuid> value)
{
    if (value == activeEbayAccountSyncOperationID_) return;
    activeEbayAccountSyncOperationID_ = std::move(value);
    emit activeEbayAccountSyncOperationIDChanged();
}

void EbayAccountStore::setIsEbayAccountDataSyncCancellationRequested(bool value)
{
    if (value == isEbayAccountDataSyncCancellationRequested_) return;
    isEbayAccountDataSyncCancellationRequested_ = std::move(value);
    emit isEbayAccountDataSyncCancellationRequestedChanged();
}

std::shared_ptr<const EbayLeafCategoryFile> EbayAccountStore::leafCategoryFile(const std::filesystem::path& file) const
{
    const std::lock_guard lock(leafCategoryFilesMutex_);
    std::shared_ptr<const EbayLeafCategoryFile>& handle = leafCategoryFiles_[file];
    if (!handle) handle = std::make_shared<const EbayLeafCategoryFile>(file);
    return handle;
}

std::shared_ptr<const EbayCategoryFieldCatalogSnapshot> EbayAccountStore::storedCategoryFieldCatalog(
    const std::filesystem::path& file, const std::filesystem::path& metadataFile,
    std::string_view expectedMarketplaceID) const
{
    using Kept = CategoryCatalogCaches::FieldCatalog;
    const std::string expected(expectedMarketplaceID);
    const auto load = [&] {
        return std::make_shared<const Kept>(
            Kept{expected, std::make_shared<const EbayCategoryFieldCatalogSnapshot>(
                               EbayCategoryFieldCatalogStorageCoordinator::loadCatalog(file, metadataFile, expected))});
    };
    auto& cache = categoryCatalogCaches_->fieldCatalogs;
    std::shared_ptr<const Kept> kept = cache.get({file, metadataFile}, load);
    // The expected marketplace only names the empty catalog of an unreadable
    // file; a reading for another marketplace is made again.
    if (kept->expectedMarketplaceID != expected &&
        kept->catalog->syncedAt == EbayCategoryFieldCatalogStorageCoordinator::distantPast() &&
        kept->catalog->categoriesByCategoryID.empty()) {
        kept = load();
        cache.put({file, metadataFile}, kept);
    }
    return kept->catalog;
}

void EbayAccountStore::rememberCategoryFieldCatalog(
    const std::filesystem::path& file, const std::filesystem::path& metadataFile,
    std::shared_ptr<const EbayCategoryFieldCatalogSnapshot> catalog) const
{
    using Kept = CategoryCatalogCaches::FieldCatalog;
    std::string marketplaceID = catalog->marketplaceID;
    categoryCatalogCaches_->fieldCatalogs.put({file, metadataFile},
                                              std::make_shared<const Kept>(Kept{marketplaceID, std::move(catalog)}));
}

std::shared_ptr<const EbayCategoryPolicyCatalogSnapshot> EbayAccountStore::storedCategoryPolicyCatalog(
    const std::filesystem::path& file) const
{
    return categoryCatalogCaches_->policyCatalogs.get(
        {file}, [&] { return sharedIfRead(EbayCategoryPolicyCatalogStorageCoordinator::loadCatalog(file)); });
}

void EbayAccountStore::rememberCategoryPolicyCatalog(
    const std::filesystem::path& file, std::shared_ptr<const EbayCategoryPolicyCatalogSnapshot> catalog) const
{
    categoryCatalogCaches_->policyCatalogs.put({file}, std::move(catalog));
}

std::shared_ptr<const EbayCategoryPolicyCoverageReport> EbayAccountStore::storedCategoryPolicyCoverageReport(
    const std::filesystem::path& file) const
{
    return categoryCatalogCaches_->coverageReports.get(
        {file}, [&] { return sharedIfRead(EbayCategoryPolicyCatalogStorageCoordinator::loadCoverageReport(file)); });
}

void EbayAccountStore::rememberCategoryPolicyCoverageReport(
    const std::filesystem::path& file, std::shared_ptr<const EbayCategoryPolicyCoverageReport> report) const
{
    categoryCatalogCaches_->coverageReports.put({file}, std::move(report));
}

int EbayAccountStore::categoryPolicyCatalogLoadCount() const
{
    return categoryCatalogCaches_->policyCatalogs.loadCount();
}

std::unique_lock<std::recursive_mutex> EbayAccountStore::lockCategoryCatalogs(const std::string& marketplaceID) const
{
    std::recursive_mutex* mutex = nullptr;
    {
        const std::lock_guard lock(categoryCatalogCaches_->locksMutex);
        auto& slot = categoryCatalogCaches_->locksByMarketplaceID[EbayMarketplace::resolve(marketplaceID).id];
        if (!slot) slot = std::make_unique<std::recursive_mutex>();
        mutex = slot.get();
    }
    return std::unique_lock(*mutex);
}

} // namespace quendral
