#pragma once
// The rows the listings table shows: the workspace's search, filters and sort
// over SellerListingsModel, worked out once per change of the pane state or
// of the snapshot. The same filtered list feeds the table, the results badge
// and the selection's reconciliation, so nothing filters twice.

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "QuendralFoundation/Date.h"
#include "QuendralWorkflowCore/ActiveListingEditing/SellerListingsPaneModels.h"

namespace quendral {

class SellerListingsModel;

class SellerListingsFilterProxy : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The listings workspace owns it.")
    /// The table stands at its top, so whatever list comes it shows that
    /// list's first rows.
    Q_PROPERTY(bool shownFromTop READ shownFromTop WRITE setShownFromTop NOTIFY shownFromTopChanged FINAL)

public:
    /// `source` outlives the proxy.
    explicit SellerListingsFilterProxy(SellerListingsModel& source, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    /// Filters and sorts again with `state` at `now`; resets the rows only when
    /// the shown ids or their order changed. True when they did.
    bool refilter(const SellerActiveListingsPaneState& state, Date now);

    /// The shown listings' ids, in table order.
    const std::vector<std::string>& filteredListingIDs() const { return filteredIDs_; }
    /// The shown listings, in table order.
    std::vector<EbaySellerActiveListing> filteredListings() const;
    std::size_t filteredCount() const { return positions_.size(); }

    bool shownFromTop() const { return shownFromTop_; }
    void setShownFromTop(bool shownFromTop);

signals:
    void shownFromTopChanged();

private:
    /// Moves the rows to `positions` in runs of removed and inserted rows;
    /// false, with nothing moved, when a reset would cost the view less.
    bool moveRowsTo(const std::vector<std::size_t>& positions);
    void resetRowsTo(std::vector<std::size_t>& positions);
    /// Gives the leading rows their new listings in place and adds or takes
    /// away rows only at the end; false, with nothing changed, when no row
    /// comes in.
    bool refillRowsInPlace(std::vector<std::size_t>& positions);
    /// The shown rows' ids, in their order, from `positions_`.
    void takeIDsFromPositions();
    void forwardSourceChange(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles);

    SellerListingsModel& source_;
    /// Every row in the order of the sort it was made by, kept while the
    /// snapshot and that sort hold: a keystroke in the search filters it
    /// instead of sorting 20,000 rows again.
    struct SortedRows {
        SellerActiveListingsSortField field{};
        SellerActiveListingsSortDirection direction{};
        /// Only the time listed moves with the clock.
        std::optional<Date> now;
        std::vector<std::size_t> positions;
        /// Each source row's place in `positions`, made when first needed.
        std::vector<std::size_t> rankBySource;
        /// Tells this sort from every one before it.
        std::uint64_t generation = 0;
    };
    std::optional<SortedRows> sorted_;
    /// The search tokens met in the snapshot's rows: a search typed or erased
    /// key by key looks for each token once.
    SellerActiveListingsTokenMatches tokenMatches_;
    std::uint64_t sortGenerations_ = 0;
    /// The sort the shown rows were made by; 0 after a reset of the source.
    std::uint64_t rowsSortedBy_ = 0;
    std::vector<std::size_t> positions_;
    /// -1 for a source row not shown.
    std::vector<int> proxyRowBySource_;
    std::vector<std::string> filteredIDs_;
    bool shownFromTop_ = false;
};

} // namespace quendral
