#pragma once
// The store's live eBay listings: the cached active listings of each
// environment, the listings sync state, the listings whose detail is being
// refreshed and the latest update log of each listing.
//
// State only: the store's operations (AppStore) read and change it; each
// setter announces its change, and a list with id lookups rebuilds them.

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/SellerListings/EbaySellerListingsDomain.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralMornex/SellerListingsStore/SellerActiveListingsModel.h"

namespace quendral {

class SellerListingsStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The store owns it.")
    /// The active listings of the environment the store works in (production).
    Q_PROPERTY(quendral::SellerActiveListingsModel* activeListings READ activeListings CONSTANT)

public:
    explicit SellerListingsStore(QObject* parent = nullptr);

    /// Cached active listings of each environment.
    const std::map<EbayEnvironment, EbaySellerListingsSnapshot>& ebaySellerListingsByEnvironment() const
    {
        return ebaySellerListingsByEnvironment_;
    }
    /// Also resets `activeListings` once with the production listings.
    void setEbaySellerListingsByEnvironment(std::map<EbayEnvironment, EbaySellerListingsSnapshot> value);
    SellerActiveListingsModel* activeListings() const { return activeListings_; }
    /// Live listings whose detail is being refreshed.
    const std::set<std::string>& refreshingEbaySellerActiveListingDetailIDs() const
    {
        return refreshingEbaySellerActiveListingDetailIDs_;
    }
    void setRefreshingEbaySellerActiveListingDetailIDs(std::set<std::string> value);
    /// A seller listings sync is under way.
    const bool& isSyncingEbaySellerListings() const { return isSyncingEbaySellerListings_; }
    void setIsSyncingEbaySellerListings(bool value);
    /// The status line of the seller listings sync.
    const std::optional<std::string>& ebaySellerListingsSyncStatusMessage() const
    {
        return ebaySellerListingsSyncStatusMessage_;
    }
    void setEbaySellerListingsSyncStatusMessage(std::optional<std::string> value);
    /// The latest update log of each live listing.
    const std::map<std::string, std::string>& latestActiveListingUpdateLogPathByListingID() const
    {
        return latestActiveListingUpdateLogPathByListingID_;
    }
    void setLatestActiveListingUpdateLogPathByListingID(std::map<std::string, std::string> value);
    /// The running listings sync's operation lock.
    const std::optional<Uuid>& activeEbaySellerListingsSyncOperationID() const
    {
        return activeEbaySellerListingsSyncOperationID_;
    }
    void setActiveEbaySellerListingsSyncOperationID(std::optional<Uuid> value);
    /// The seller asked the listings sync to stop.
    const bool& isEbaySellerListingsSyncCancellationRequested() const
    {
        return isEbaySellerListingsSyncCancellationRequested_;
    }
    void setIsEbaySellerListingsSyncCancellationRequested(bool value);

signals:
    void ebaySellerListingsByEnvironmentChanged();
    void refreshingEbaySellerActiveListingDetailIDsChanged();
    void isSyncingEbaySellerListingsChanged();
    void ebaySellerListingsSyncStatusMessageChanged();
    void latestActiveListingUpdateLogPathByListingIDChanged();
    void activeEbaySellerListingsSyncOperationIDChanged();
    void isEbaySellerListingsSyncCancellationRequestedChanged();

private:
    std::map<EbayEnvironment, EbaySellerListingsSnapshot> ebaySellerListingsByEnvironment_;
    std::set<std::string> refreshingEbaySellerActiveListingDetailIDs_;
    bool isSyncingEbaySellerListings_ = false;
    std::optional<std::string> ebaySellerListingsSyncStatusMessage_;
    std::map<std::string, std::string> latestActiveListingUpdateLogPathByListingID_;
    std::optional<Uuid> activeEbaySellerListingsSyncOperationID_;
    bool isEbaySellerListingsSyncCancellationRequested_ = false;
    SellerActiveListingsModel* activeListings_ = nullptr;
};

} // namespace quendral
