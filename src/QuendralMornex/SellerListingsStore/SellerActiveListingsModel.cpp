/*
 * Serves listings to Qt views straight from a vector owned elsewhere, through a pointer that
 * starts at a shared empty list and so is never null. The count, the row data and the plain list
 * accessor go through one private reader, which first runs a pending load if one was left. A reset
 * drops that load and swaps the pointer between the begin and end notifications.
 */
#include "QuendralMornex/SellerListingsStore/SellerActiveListingsModel.h"

#include <QString>

#include <utility>

#include "QuendralFoundation/Date.h"

namespace quendral {

namespace {

const std::vector<EbaySellerActiveListing>& noListings()
{
    static const std::vector<EbaySellerActiveListing> none;
    return none;
}

} // namespace

SellerActiveListingsModel::SellerActiveListingsModel(QObject* parent)
    : QAbstractListModel(parent), listings_(&noListings())
{
}

int SellerActiveListingsModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat, so a valid parent has no children; answering 0 there also leaves a pending
    // load unrun.
    return parent.isValid() ? 0 : static_cast<int>(rows().size());
}

QVariant SellerActiveListingsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
    const EbaySellerActiveListing& listing = rows()[static_cast<std::size_t>(index.row())];
    const auto text = [](const std::string& value) { return QString::fromStdString(value); };
    switch (role) {
    case listingIDRole: return text(listing.listingID);
    case titleRole: return text(listing.title);
    case skuRole: return text(listing.sku);
    case listingStatusRole: return text(listing.listingStatus);
    case currentPriceRole: return text(listing.currentPrice);
    case currencyRole: return text(listing.currency);
    case quantityAvailableRole: return listing.quantityAvailable.value_or(-1);
    case quantitySoldRole: return listing.quantitySold.value_or(-1);
    case endTimeRole: return listing.endTime ? text(date::iso8601(*listing.endTime)) : QString();
    case viewItemURLRole: return listing.viewItemURL ? text(listing.viewItemURL->string()) : QString();
    case imageURLRole: return listing.imageURL ? text(listing.imageURL->string()) : QString();
    default: return {};
    }
}

QHash<int, QByteArray> SellerActiveListingsModel::roleNames() const
{
    return {{listingIDRole, "listingID"},
            {titleRole, "title"},
            {skuRole, "sku"},
            {listingStatusRole, "listingStatus"},
            {currentPriceRole, "currentPrice"},
            {currencyRole, "currency"},
            {quantityAvailableRole, "quantityAvailable"},
            {quantitySoldRole, "quantitySold"},
            {endTimeRole, "endTime"},
            {viewItemURLRole, "viewItemURL"},
            {imageURLRole, "imageURL"}};
}

const std::vector<EbaySellerActiveListing>& SellerActiveListingsModel::listings() const { return rows(); }

const std::vector<EbaySellerActiveListing>& SellerActiveListingsModel::rows() const
{
    // The hook is emptied before it is called, so it runs once, and a read of the rows from inside
    // it returns instead of recursing.
    if (readFirst_) std::exchange(readFirst_, {})();
    return *listings_;
}

void SellerActiveListingsModel::readListingsOnFirstUse(std::function<void()> read) { readFirst_ = std::move(read); }

void SellerActiveListingsModel::resetListings(const Replace& replace)
{
    // Dropped first, so a view asking for the count during the reset cannot start a load that is
    // being replaced.
    readFirst_ = {};
    beginResetModel();
    // The replacement may free the vector shown until now, so the pointer rests on the empty list
    // while it runs.
    listings_ = &noListings();
    listings_ = &replace();
    endResetModel();
}

} // namespace quendral
