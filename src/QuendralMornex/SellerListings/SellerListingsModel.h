#pragma once
// The cached active listings of the workspace's environment as the table
// draws them. The texts of a row (display title, price as money, quantities,
// time listed, dates) are worked out the first time the row is drawn and kept
// until the next snapshot: a snapshot of 20,000 listings costs no formatting
// beyond the rows on screen, and scrolling back or refiltering formats
// nothing again. The selection and the listings whose detail is loading
// change single rows. The value columns' texts come trimmed.
//
// It also keeps the prepared search and sort index of the same snapshot,
// which SellerListingsFilterProxy reads.

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuendralDomain/SellerListings/EbaySellerListingsDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralWorkflowCore/ActiveListingEditing/SellerListingsPaneModels.h"
#include "QuendralWorkflowCore/ActiveListingEditing/SellerListingsWorkspaceRules.h"

namespace quendral {

class SellerListingsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The listings workspace owns it.")

public:
    enum Role {
        listingIDRole = Qt::UserRole + 1,
        displayTitleRole,
        itemIDTextRole,
        priceTextRole,
        availableTextRole,
        soldTextRole,
        skuTextRole,
        timeListedTextRole,
        startDateTextRole,
        endDateTextRole,
        /// The main photo's address, empty without one.
        imageURLRole,
        isSelectedRole,
        isRefreshingRole,
        /// "View on eBay" has an item page to open.
        canViewOnEbayRole,
    };

    /// What every row of one snapshot is formatted with.
    struct Formatting {
        /// Empty when the environment has no active marketplace.
        std::string marketplaceID;
        std::string currentLocale;
        Date now{};
    };

    explicit SellerListingsModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    /// Replaces every row in one reset; rows keep the snapshot's order. The
    /// listings are shared with their owner, not copied. `index`, when given,
    /// was made from these same listings (on a worker): it is taken as it is.
    void resetListings(std::shared_ptr<const std::vector<EbaySellerActiveListing>> listings,
                       const Formatting& formatting,
                       std::shared_ptr<const SellerActiveListingsPaneIndex> index = nullptr);
    const std::vector<EbaySellerActiveListing>& listings() const { return index_->listings(); }
    const SellerActiveListingsPaneIndex& paneIndex() const { return *index_; }
    /// Worked out on first use.
    const SellerListingsWorkspaceRules::RowTexts& rowTexts(std::size_t row) const;
    /// The row of the listing (exact id); none when it is not cached.
    std::optional<std::size_t> rowOf(const std::string& listingID) const;

    /// Marks the row of that id selected (and no other).
    void setSelectedListingID(const std::optional<std::string>& listingID);
    /// The trimmed ids whose detail is loading.
    void setRefreshingListingIDs(const std::set<std::string>& trimmedIDs);
    bool isRefreshing(std::size_t row) const;
    /// Whether the date cells show a date and its time on one line, or the
    /// date over the time on two: the table's width decides for every row at
    /// once (SellerListingsWorkspaceRules::tableDatesOnOneLine).
    void setDatesOnOneLine(bool onOneLine);

private:
    void announceRow(const std::optional<std::size_t>& row, int role);

    std::shared_ptr<const SellerActiveListingsPaneIndex> index_;
    bool canViewOnEbay(std::size_t row) const;

    Formatting formatting_;
    // Filled in as rows are drawn: a few dozen of tens of thousands, so a
    // row not drawn holds a pointer's room.
    mutable std::vector<std::unique_ptr<const SellerListingsWorkspaceRules::RowTexts>> texts_;
    /// Per row: not yet known (-1), no item page (0), an item page (1).
    mutable std::vector<signed char> canViewOnEbay_;
    /// The rows in the order of their ids, for looking one up.
    std::vector<std::uint32_t> rowsByID_;
    std::optional<std::string> selectedListingID_;
    std::set<std::string> refreshingTrimmedIDs_;
    bool datesOnOneLine_ = true;
};

} // namespace quendral
