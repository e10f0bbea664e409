#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"

#include <utility>

#include "QuendralWorkflowCore/CategoryTaxonomy/EbayLeafCategoryFile.h"

namespace quendral {

EbayAccountStore::EbayAccountStore(QObject* parent) : QObject(parent) {}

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
    std::shared_ptr<const EbayLeafCategoryFile>& handle = leafCategoryFiles_[file];
    if (!handle) handle = std::make_shared<const EbayLeafCategoryFile>(file);
    return handle;
}

} // namespace quendral
