#pragma once
// The cached active listings of the environment the store works in, as the
// listings workspace scrolls them. The whole list is replaced at once when
// the cache changes (a sync publishes once, after its last page), so a view
// sees one reset per sync, never one per page.

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <vector>

#include "QuendralDomain/SellerListings/EbaySellerListingsDomain.h"

namespace quendral {

class SellerActiveListingsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The listings store owns it.")

public:
    enum Role {
        listingIDRole = Qt::UserRole + 1,
        titleRole,
        skuRole,
        listingStatusRole,
        currentPriceRole,
        currencyRole,
        /// -1 when eBay gave none.
        quantityAvailableRole,
        quantitySoldRole,
        /// ISO 8601 UTC, or empty.
        endTimeRole,
        viewItemURLRole,
        imageURLRole,
    };

    explicit SellerActiveListingsModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    /// Replaces every row in one reset.
    void resetListings(std::vector<EbaySellerActiveListing> listings);
    const std::vector<EbaySellerActiveListing>& listings() const { return listings_; }

private:
    std::vector<EbaySellerActiveListing> listings_;
};

} // namespace quendral
