#include "QuendralMornex/SellerListings/SellerListingsFilterProxy.h"

#include "QuendralMornex/SellerListings/SellerListingsModel.h"

#include <algorithm>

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
        tokenMatches_.clear();
        rowsSortedBy_ = 0;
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
                             .positions = state.sortedPositions(paneIndex, now),
                             .rankBySource = {},
                             .generation = ++sortGenerations_};
    }
    std::vector<std::size_t> positions = state.filteredPositions(paneIndex, now, &sorted_->positions, &tokenMatches_);
    if (positions == positions_) {
        // The rows already stand in this sort's order.
        rowsSortedBy_ = sorted_->generation;
        return false;
    }
    // Rows shown under the sort the rows were made by come and go in runs:
    // the rows that stay keep their delegates in the table. Seen from the
    // top, rows that come in above those shown would each be made before the
    // table set aside the rows they push out; refilled in place, the rows
    // the table holds take the new listings, and the seller sees the same
    // first rows.
    if (rowsSortedBy_ != sorted_->generation) {
        resetRowsTo(positions);
    } else if (!(shownFromTop_ && refillRowsInPlace(positions)) && !moveRowsTo(positions)) {
        resetRowsTo(positions);
    }
    rowsSortedBy_ = sorted_->generation;
    proxyRowBySource_.assign(source_.listings().size(), -1);
    for (std::size_t row = 0; row < positions_.size(); ++row)
        proxyRowBySource_[positions_[row]] = static_cast<int>(row);
    return true;
}

void SellerListingsFilterProxy::resetRowsTo(std::vector<std::size_t>& positions)
{
    beginResetModel();
    positions_ = std::move(positions);
    takeIDsFromPositions();
    endResetModel();
}

void SellerListingsFilterProxy::takeIDsFromPositions()
{
    filteredIDs_.clear();
    filteredIDs_.reserve(positions_.size());
    for (std::size_t position : positions_) filteredIDs_.push_back(source_.listings()[position].listingID);
}

bool SellerListingsFilterProxy::refillRowsInPlace(std::vector<std::size_t>& positions)
{
    // Rows that only leave are set aside before the table fills the gap,
    // and the rows that stay keep their delegates: runs serve that better.
    const bool bringsRowsIn = std::any_of(positions.begin(), positions.end(), [this](std::size_t position) {
        return position >= proxyRowBySource_.size() || proxyRowBySource_[position] < 0;
    });
    if (!bringsRowsIn) return false;
    const std::size_t kept = std::min(positions_.size(), positions.size());
    std::size_t first = kept;
    std::size_t last = 0;
    for (std::size_t row = 0; row < kept; ++row) {
        if (positions_[row] == positions[row]) continue;
        positions_[row] = positions[row];
        first = std::min(first, row);
        last = row;
    }
    // One announcement covers the changed rows and those between them: a
    // row given the listing it had already changes nothing it shows.
    if (first < kept) emit dataChanged(index(static_cast<int>(first)), index(static_cast<int>(last)));
    if (positions.size() > positions_.size()) {
        beginInsertRows({}, static_cast<int>(positions_.size()), static_cast<int>(positions.size() - 1));
        positions_ = std::move(positions);
        endInsertRows();
    } else if (positions.size() < positions_.size()) {
        beginRemoveRows({}, static_cast<int>(positions.size()), static_cast<int>(positions_.size() - 1));
        positions_.resize(positions.size());
        endRemoveRows();
    }
    takeIDsFromPositions();
    return true;
}

void SellerListingsFilterProxy::setShownFromTop(bool shownFromTop)
{
    if (shownFromTop == shownFromTop_) return;
    shownFromTop_ = shownFromTop;
    emit shownFromTopChanged();
}

bool SellerListingsFilterProxy::moveRowsTo(const std::vector<std::size_t>& positions)
{
    // Where each source row stands in the sort; both lists follow it.
    std::vector<std::size_t>& rank = sorted_->rankBySource;
    if (rank.size() != source_.listings().size()) {
        rank.assign(source_.listings().size(), 0);
        for (std::size_t order = 0; order < sorted_->positions.size(); ++order) rank[sorted_->positions[order]] = order;
    }
    struct Run {
        bool removes = false;
        std::size_t first = 0;
        std::size_t count = 0;
    };
    // One walk over both lists finds the runs that leave and come, at the rows they hold then.
    std::vector<Run> runs;
    std::size_t before = 0;
    std::size_t after = 0;
    std::size_t row = 0;
    const auto add = [&runs](bool removes, std::size_t at, std::size_t& index) {
        if (!runs.empty() && runs.back().removes == removes &&
            runs.back().first + (removes ? 0 : runs.back().count) == at) {
            ++runs.back().count;
        } else {
            runs.push_back({.removes = removes, .first = at, .count = 1});
        }
        ++index;
    };
    while (before < positions_.size() || after < positions.size()) {
        const bool hasBefore = before < positions_.size();
        const bool hasAfter = after < positions.size();
        if (hasBefore && hasAfter && positions_[before] == positions[after]) {
            ++before;
            ++after;
            ++row;
        } else if (hasBefore && (!hasAfter || rank[positions_[before]] < rank[positions[after]])) {
            add(true, row, before);
        } else {
            add(false, row, after);
            ++row;
        }
    }
    // Past a few hundred runs one reset costs the table less than announcing each.
    constexpr std::size_t mostRuns = 256;
    if (runs.size() > mostRuns) return false;
    for (const Run& run : runs) {
        const auto first = static_cast<std::ptrdiff_t>(run.first);
        const auto end = static_cast<std::ptrdiff_t>(run.first + run.count);
        if (run.removes) {
            beginRemoveRows({}, static_cast<int>(run.first), static_cast<int>(run.first + run.count - 1));
            positions_.erase(positions_.begin() + first, positions_.begin() + end);
            endRemoveRows();
        } else {
            beginInsertRows({}, static_cast<int>(run.first), static_cast<int>(run.first + run.count - 1));
            const auto from = positions.begin() + static_cast<std::ptrdiff_t>(run.first);
            positions_.insert(positions_.begin() + first, from, from + static_cast<std::ptrdiff_t>(run.count));
            endInsertRows();
        }
    }
    // The ids follow once, after the runs: kept in step run by run, each run
    // moved every id after it, thousands of strings a run.
    takeIDsFromPositions();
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
