#pragma once
// The cached active listings of the workspace's environment as the table
// draws them. Every text of a row (display title, price as money, quantities,
// time listed, dates) is worked out once when a snapshot arrives, so scrolling
// and refiltering never format anything; the selection and the listings whose
// detail is loading change single rows.
//
// It also keeps the prepared search and sort index of the same snapshot,
// which SellerListingsFilterProxy reads.

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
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

    /// Replaces every row in one reset; rows keep the snapshot's order.
    void resetListings(const std::vector<EbaySellerActiveListing>& listings, const Formatting& formatting);
    const std::vector<EbaySellerActiveListing>& listings() const { return index_->listings(); }
    const SellerActiveListingsPaneIndex& paneIndex() const { return *index_; }
    const SellerListingsWorkspaceRules::RowTexts& rowTexts(std::size_t row) const { return texts_[row]; }
    /// The row of the listing (exact id); none when it is not cached.
    std::optional<std::size_t> rowOf(const std::string& listingID) const;

    /// Marks the row of that id selected (and no other).
    void setSelectedListingID(const std::optional<std::string>& listingID);
    /// The trimmed ids whose detail is loading.
    void setRefreshingListingIDs(const std::set<std::string>& trimmedIDs);
    bool isRefreshing(std::size_t row) const;

private:
    void announceRow(const std::optional<std::size_t>& row, int role);

    std::shared_ptr<const SellerActiveListingsPaneIndex> index_;
    std::vector<SellerListingsWorkspaceRules::RowTexts> texts_;
    std::vector<bool> canViewOnEbay_;
    std::unordered_map<std::string, std::size_t> rowByID_;
    std::optional<std::string> selectedListingID_;
    std::set<std::string> refreshingTrimmedIDs_;
};

} // namespace quendral
