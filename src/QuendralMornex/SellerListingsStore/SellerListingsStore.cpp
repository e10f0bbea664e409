#include "QuendralMornex/SellerListingsStore/SellerListingsStore.h"

#include <utility>

namespace quendral {

SellerListingsStore::SellerListingsStore(SellerListingsStoreRoot& root, QObject* parent)
    : QObject(parent), root_(root), activeListings_(new SellerActiveListingsModel(this))
{
}

void SellerListingsStore::setEbaySellerListingsByEnvironment(
    std::map<EbayEnvironment, EbaySellerListingsSnapshot> value)
{
    activeListings_->resetListings([&]() -> const std::vector<EbaySellerActiveListing>& {
        ebaySellerListingsByEnvironment_ = std::move(value);
        // Every store operation works in production (sandbox resolves to it).
        const auto shown = ebaySellerListingsByEnvironment_.find(EbayEnvironment::production);
        static const std::vector<EbaySellerActiveListing> none;
        return shown == ebaySellerListingsByEnvironment_.end() ? none : shown->second.activeListings;
    });
    emit ebaySellerListingsByEnvironmentChanged();
}

void SellerListingsStore::setRefreshingEbaySellerActiveListingDetailIDs(std::set<std::string> value)
{
    if (value == refreshingEbaySellerActiveListingDetailIDs_) return;
    refreshingEbaySellerActiveListingDetailIDs_ = std::move(value);
    emit refreshingEbaySellerActiveListingDetailIDsChanged();
}

void SellerListingsStore::setIsSyncingEbaySellerListings(bool value)
{
    if (value == isSyncingEbaySellerListings_) return;
    isSyncingEbaySellerListings_ = std::move(value);
    emit isSyncingEbaySellerListingsChanged();
}

void SellerListingsStore::setEbaySellerListingsSyncStatusMessage(std::optional<std::string> value)
{
    if (value == ebaySellerListingsSyncStatusMessage_) return;
    ebaySellerListingsSyncStatusMessage_ = std::move(value);
    emit ebaySellerListingsSyncStatusMessageChanged();
}

void SellerListingsStore::setLatestActiveListingUpdateLogPathByListingID(std::map<std::string, std::string> value)
{
    latestActiveListingUpdateLogPathByListingID_ = std::move(value);
    emit latestActiveListingUpdateLogPathByListingIDChanged();
}

void SellerListingsStore::setActiveEbaySellerListingsSyncOperationID(std::optional<Uuid> value)
{
    if (value == activeEbaySellerListingsSyncOperationID_) return;
    activeEbaySellerListingsSyncOperationID_ = std::move(value);
    emit activeEbaySellerListingsSyncOperationIDChanged();
}

void SellerListingsStore::setIsEbaySellerListingsSyncCancellationRequested(bool value)
{
    if (value == isEbaySellerListingsSyncCancellationRequested_) return;
    isEbaySellerListingsSyncCancellationRequested_ = std::move(value);
    emit isEbaySellerListingsSyncCancellationRequestedChanged();
}

} // namespace quendral
