#include "QuendralMornex/SellerListings/SellerListingsFilterProxy.h"

#include "QuendralMornex/SellerListings/SellerListingsModel.h"

namespace quendral {

SellerListingsFilterProxy::SellerListingsFilterProxy(SellerListingsModel& source, QObject* parent)
    : QAbstractListModel(parent), source_(source)
{
    connect(&source_, &QAbstractItemModel::dataChanged, this, &SellerListingsFilterProxy::forwardSourceChange);
    // A new snapshot leaves the rows stale until the workspace refilters, which
    // it does at once; until then show nothing that could point past the rows.
    connect(&source_, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(&source_, &QAbstractItemModel::modelReset, this, [this] {
        sorted_.reset();
        positions_.clear();
        proxyRowBySource_.assign(source_.listings().size(), -1);
        filteredIDs_.clear();
        endResetModel();
    });
}

int SellerListingsFilterProxy::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(positions_.size());
}

QVariant SellerListingsFilterProxy::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
    return source_.data(source_.index(static_cast<int>(positions_[static_cast<std::size_t>(index.row())])), role);
}

QHash<int, QByteArray> SellerListingsFilterProxy::roleNames() const { return source_.roleNames(); }

bool SellerListingsFilterProxy::refilter(const SellerActiveListingsPaneState& state, Date now)
{
    // The pane's index is made from the source's rows in their order, so its
    // positions are the source's rows.
    const SellerActiveListingsPaneIndex& paneIndex = source_.paneIndex();
    const std::optional<Date> sortedAt = state.sortField == SellerActiveListingsSortField::timeListed
                                             ? std::optional<Date>(now)
                                             : std::nullopt;
    if (!sorted_ || sorted_->field != state.sortField || sorted_->direction != state.sortDirection ||
        sorted_->now != sortedAt) {
        sorted_ = SortedRows{.field = state.sortField,
                             .direction = state.sortDirection,
                             .now = sortedAt,
                             .positions = state.sortedPositions(paneIndex, now)};
    }
    std::vector<std::size_t> positions = state.filteredPositions(paneIndex, now, &sorted_->positions);
    if (positions == positions_) return false;
    beginResetModel();
    positions_ = std::move(positions);
    proxyRowBySource_.assign(source_.listings().size(), -1);
    filteredIDs_.clear();
    filteredIDs_.reserve(positions_.size());
    for (std::size_t row = 0; row < positions_.size(); ++row) {
        proxyRowBySource_[positions_[row]] = static_cast<int>(row);
        filteredIDs_.push_back(source_.listings()[positions_[row]].listingID);
    }
    endResetModel();
    return true;
}

std::vector<EbaySellerActiveListing> SellerListingsFilterProxy::filteredListings() const
{
    std::vector<EbaySellerActiveListing> listings;
    listings.reserve(positions_.size());
    for (std::size_t position : positions_) listings.push_back(source_.listings()[position]);
    return listings;
}

void SellerListingsFilterProxy::forwardSourceChange(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                                    const QList<int>& roles)
{
    for (int sourceRow = topLeft.row(); sourceRow <= bottomRight.row(); ++sourceRow) {
        if (sourceRow < 0 || static_cast<std::size_t>(sourceRow) >= proxyRowBySource_.size()) continue;
        const int row = proxyRowBySource_[static_cast<std::size_t>(sourceRow)];
        if (row < 0) continue;
        emit dataChanged(index(row), index(row), roles);
    }
}

} // namespace quendral
