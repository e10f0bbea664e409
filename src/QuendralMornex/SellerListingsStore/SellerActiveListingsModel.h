#pragma once
// The cached active listings of the environment the store works in, as the
// listings workspace scrolls them. The whole list is replaced at once when
// the cache changes (a sync publishes once, after its last page), so a view
// sees one reset per sync, never one per page. The rows are the store's own
// cached listings, not a copy of them: tens of thousands of listings are held
// once. While the store has left them in their file, the first read of a row
// or the count reads them, so no reader sees the model without them.

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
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

    /// Gives the listings shown, which their owner keeps, unchanged, until the
    /// next reset.
    using Replace = std::function<const std::vector<EbaySellerActiveListing>&()>;
    /// Replaces every row in one reset: `replace` runs inside it, so the rows
    /// shown before may go while it runs.
    void resetListings(const Replace& replace);
    const std::vector<EbaySellerActiveListing>& listings() const;

    /// Until the next reset, the first read of the rows runs `read` first,
    /// which gives the rows through `adoptUnreadListings`.
    void readListingsOnFirstUse(std::function<void()> read);
    /// The rows no reader has seen yet, so nothing is announced.
    void adoptUnreadListings(const std::vector<EbaySellerActiveListing>& listings) { listings_ = &listings; }

private:
    const std::vector<EbaySellerActiveListing>& rows() const;

    const std::vector<EbaySellerActiveListing>* listings_;
    mutable std::function<void()> readFirst_;
};

} // namespace quendral
