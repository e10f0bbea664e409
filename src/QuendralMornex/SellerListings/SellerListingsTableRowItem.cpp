#include "QuendralMornex/SellerListings/SellerListingsTableRowItem.h"

#include "QuendralMornex/SellerListings/SellerListingsWorkspace.h"

namespace quendral {

namespace {

/// Stores `value` and tells `changed` only when it moved.
template <typename Value, typename Signal>
void assign(SellerListingsTableRowItem& row, Value& member, const Value& value, Signal changed)
{
    if (member == value) return;
    member = value;
    emit(row.*changed)();
}

} // namespace

SellerListingsTableRowItem::SellerListingsTableRowItem(QQuickItem* parent) : QQuickItem(parent)
{
    // The row and its menu button are found by name in the table's order.
    setObjectName(QStringLiteral("sellerListingsRow_%1").arg(rowIndex_));
}

void SellerListingsTableRowItem::setWorkspace(SellerListingsWorkspace* workspace)
{
    if (workspace == workspace_) return;
    disconnect(menuConnection_);
    workspace_ = workspace;
    if (workspace_) {
        menuConnection_ = connect(workspace_, &SellerListingsWorkspace::actionMenuListingIDChanged, this,
                                  &SellerListingsTableRowItem::followMenu);
    }
    emit workspaceChanged();
    followMenu();
}

void SellerListingsTableRowItem::setRowIndex(int rowIndex)
{
    if (rowIndex == rowIndex_) return;
    rowIndex_ = rowIndex;
    setObjectName(QStringLiteral("sellerListingsRow_%1").arg(rowIndex_));
    emit rowIndexChanged();
}

QString SellerListingsTableRowItem::menuButtonName() const
{
    return QStringLiteral("sellerListingsRowMenuButton_%1").arg(rowIndex_);
}

void SellerListingsTableRowItem::setCellWidths(const QVariantList& widths)
{
    if (widths == cellWidths_) return;
    cellWidths_ = widths;
    emit cellWidthsChanged();
}

void SellerListingsTableRowItem::setListingID(const QString& value)
{
    if (value == listingID_) return;
    listingID_ = value;
    emit listingIDChanged();
    followMenu();
}

void SellerListingsTableRowItem::setDisplayTitle(const QString& value)
{
    assign(*this, displayTitle_, value, &SellerListingsTableRowItem::displayTitleChanged);
}

void SellerListingsTableRowItem::setItemIDText(const QString& value)
{
    assign(*this, itemIDText_, value, &SellerListingsTableRowItem::itemIDTextChanged);
}

void SellerListingsTableRowItem::setPriceText(const QString& value)
{
    assign(*this, priceText_, value, &SellerListingsTableRowItem::priceTextChanged);
}

void SellerListingsTableRowItem::setAvailableText(const QString& value)
{
    assign(*this, availableText_, value, &SellerListingsTableRowItem::availableTextChanged);
}

void SellerListingsTableRowItem::setSoldText(const QString& value)
{
    assign(*this, soldText_, value, &SellerListingsTableRowItem::soldTextChanged);
}

void SellerListingsTableRowItem::setSkuText(const QString& value)
{
    assign(*this, skuText_, value, &SellerListingsTableRowItem::skuTextChanged);
}

void SellerListingsTableRowItem::setTimeListedText(const QString& value)
{
    assign(*this, timeListedText_, value, &SellerListingsTableRowItem::timeListedTextChanged);
}

void SellerListingsTableRowItem::setStartDateText(const QString& value)
{
    assign(*this, startDateText_, value, &SellerListingsTableRowItem::startDateTextChanged);
}

void SellerListingsTableRowItem::setEndDateText(const QString& value)
{
    assign(*this, endDateText_, value, &SellerListingsTableRowItem::endDateTextChanged);
}

void SellerListingsTableRowItem::setImageURL(const QString& value)
{
    if (value == imageURL_) return;
    const bool hadImage = hasImage();
    imageURL_ = value;
    emit imageURLChanged();
    if (hasImage() != hadImage) emit hasImageChanged();
}

void SellerListingsTableRowItem::setIsSelected(bool value)
{
    assign(*this, isSelected_, value, &SellerListingsTableRowItem::isSelectedChanged);
}

void SellerListingsTableRowItem::setIsRefreshing(bool value)
{
    assign(*this, isRefreshing_, value, &SellerListingsTableRowItem::isRefreshingChanged);
}

void SellerListingsTableRowItem::setCanViewOnEbay(bool value)
{
    assign(*this, canViewOnEbay_, value, &SellerListingsTableRowItem::canViewOnEbayChanged);
}

void SellerListingsTableRowItem::followMenu()
{
    const bool open = workspace_ && workspace_->actionMenuListingID() == listingID_;
    assign(*this, menuOpen_, open, &SellerListingsTableRowItem::menuOpenChanged);
}

} // namespace quendral
