#include "QuendralMornex/SellerListings/SellerListingsModel.h"

#include <QString>

#include <algorithm>
#include <numeric>

#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/ActiveListingEditing/SellerActiveListingsWorkspaceCoordinator.h"

namespace quendral {

SellerListingsModel::SellerListingsModel(QObject* parent)
    : QAbstractListModel(parent),
      index_(std::make_shared<const SellerActiveListingsPaneIndex>(std::vector<EbaySellerActiveListing>{}))
{
}

int SellerListingsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(texts_.size());
}

namespace {

/// Trimmed of what JavaScript's String.prototype.trim takes away (its white
/// space and line ends, U+FEFF among them; not U+0085), as the table's value
/// cells showed their texts: trimmed here, a cell binds its text without
/// making two JavaScript strings each time a row is made or reused.
QString trimmedAsScriptTrims(const std::string& value)
{
    const QString text = QString::fromStdString(value);
    const auto isTrimmed = [](QChar character) {
        return (character.isSpace() && character != QChar(0x85)) || character == QChar(0xFEFF);
    };
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isTrimmed(text[start])) ++start;
    while (end > start && isTrimmed(text[end - 1])) --end;
    return start == 0 && end == text.size() ? text : text.mid(start, end - start);
}

} // namespace

QVariant SellerListingsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
    const auto row = static_cast<std::size_t>(index.row());
    const EbaySellerActiveListing& listing = listings()[row];
    const SellerListingsWorkspaceRules::RowTexts& texts = rowTexts(row);
    const auto text = [](const std::string& value) { return QString::fromStdString(value); };
    switch (role) {
    case listingIDRole: return text(listing.listingID);
    case displayTitleRole: return text(texts.displayTitle);
    case itemIDTextRole: return text(texts.itemIDText);
    case priceTextRole: return trimmedAsScriptTrims(texts.priceText);
    case availableTextRole: return trimmedAsScriptTrims(texts.availableText);
    case soldTextRole: return trimmedAsScriptTrims(texts.soldText);
    case skuTextRole: return trimmedAsScriptTrims(texts.skuText);
    case timeListedTextRole: return trimmedAsScriptTrims(texts.timeListedText);
    case startDateTextRole:
        return trimmedAsScriptTrims(datesOnOneLine_ ? texts.startDateText : texts.startDateLinesText);
    case endDateTextRole: return trimmedAsScriptTrims(datesOnOneLine_ ? texts.endDateText : texts.endDateLinesText);
    case imageURLRole: return listing.imageURL ? text(listing.imageURL->string()) : QString();
    case isSelectedRole: return selectedListingID_ == listing.listingID;
    case isRefreshingRole: return isRefreshing(row);
    case canViewOnEbayRole: return canViewOnEbay(row);
    default: return {};
    }
}

QHash<int, QByteArray> SellerListingsModel::roleNames() const
{
    return {{listingIDRole, "listingID"},
            {displayTitleRole, "displayTitle"},
            {itemIDTextRole, "itemIDText"},
            {priceTextRole, "priceText"},
            {availableTextRole, "availableText"},
            {soldTextRole, "soldText"},
            {skuTextRole, "skuText"},
            {timeListedTextRole, "timeListedText"},
            {startDateTextRole, "startDateText"},
            {endDateTextRole, "endDateText"},
            {imageURLRole, "imageURL"},
            {isSelectedRole, "isSelected"},
            {isRefreshingRole, "isRefreshing"},
            {canViewOnEbayRole, "canViewOnEbay"}};
}

void SellerListingsModel::resetListings(std::shared_ptr<const std::vector<EbaySellerActiveListing>> listings,
                                        const Formatting& formatting,
                                        std::shared_ptr<const SellerActiveListingsPaneIndex> index)
{
    beginResetModel();
    index_ = index ? std::move(index) : std::make_shared<const SellerActiveListingsPaneIndex>(std::move(listings));
    formatting_ = formatting;
    const std::vector<EbaySellerActiveListing>& rows = this->listings();
    texts_.clear();
    texts_.resize(rows.size());
    canViewOnEbay_.assign(rows.size(), -1);
    rowsByID_.resize(rows.size());
    std::iota(rowsByID_.begin(), rowsByID_.end(), std::uint32_t{0});
    // The first row of an id a snapshot holds twice is the one found, as before.
    std::stable_sort(rowsByID_.begin(), rowsByID_.end(),
                     [&rows](std::uint32_t a, std::uint32_t b) { return rows[a].listingID < rows[b].listingID; });
    endResetModel();
}

const SellerListingsWorkspaceRules::RowTexts& SellerListingsModel::rowTexts(std::size_t row) const
{
    std::unique_ptr<const SellerListingsWorkspaceRules::RowTexts>& texts = texts_[row];
    if (!texts) {
        texts = std::make_unique<const SellerListingsWorkspaceRules::RowTexts>(SellerListingsWorkspaceRules::rowTexts(
            listings()[row], formatting_.marketplaceID, formatting_.currentLocale, formatting_.now));
    }
    return *texts;
}

bool SellerListingsModel::canViewOnEbay(std::size_t row) const
{
    signed char& known = canViewOnEbay_[row];
    if (known < 0) {
        // The workspace offers production only.
        known = SellerActiveListingsWorkspaceCoordinator::resolvedViewItemURL(listings()[row].listingID,
                                                                              EbayEnvironment::production)
                        .has_value()
                    ? 1
                    : 0;
    }
    return known == 1;
}

std::optional<std::size_t> SellerListingsModel::rowOf(const std::string& listingID) const
{
    const std::vector<EbaySellerActiveListing>& rows = listings();
    const auto found = std::lower_bound(
        rowsByID_.begin(), rowsByID_.end(), listingID,
        [&rows](std::uint32_t row, const std::string& id) { return rows[row].listingID < id; });
    if (found == rowsByID_.end() || rows[*found].listingID != listingID) return std::nullopt;
    return *found;
}

void SellerListingsModel::setSelectedListingID(const std::optional<std::string>& listingID)
{
    if (listingID == selectedListingID_) return;
    const std::optional<std::size_t> before = selectedListingID_ ? rowOf(*selectedListingID_) : std::nullopt;
    selectedListingID_ = listingID;
    announceRow(before, isSelectedRole);
    announceRow(listingID ? rowOf(*listingID) : std::nullopt, isSelectedRole);
}

void SellerListingsModel::setRefreshingListingIDs(const std::set<std::string>& trimmedIDs)
{
    if (trimmedIDs == refreshingTrimmedIDs_) return;
    std::set<std::string> touched = refreshingTrimmedIDs_;
    touched.insert(trimmedIDs.begin(), trimmedIDs.end());
    refreshingTrimmedIDs_ = trimmedIDs;
    // Few listings load at once: look the touched ones up among the rows.
    for (std::size_t row = 0; row < texts_.size(); ++row) {
        if (touched.count(text::trimmed(listings()[row].listingID))) announceRow(row, isRefreshingRole);
    }
}

bool SellerListingsModel::isRefreshing(std::size_t row) const
{
    return !refreshingTrimmedIDs_.empty() && refreshingTrimmedIDs_.count(text::trimmed(listings()[row].listingID)) > 0;
}

void SellerListingsModel::setDatesOnOneLine(bool onOneLine)
{
    if (onOneLine == datesOnOneLine_) return;
    datesOnOneLine_ = onOneLine;
    if (texts_.empty()) return;
    emit dataChanged(index(0), index(static_cast<int>(texts_.size()) - 1), {startDateTextRole, endDateTextRole});
}

void SellerListingsModel::announceRow(const std::optional<std::size_t>& row, int role)
{
    if (!row) return;
    const QModelIndex changed = index(static_cast<int>(*row));
    emit dataChanged(changed, changed, {role});
}

} // namespace quendral
