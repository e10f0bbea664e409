#pragma once
// The values of one row of the listings table, kept on the C++ side of the
// row. The table hands a row its listing's texts as the row is made or taken
// from the pool for another listing; held in properties declared in QML, each
// of those texts became a new JavaScript string every time, enough of them
// while typing in the search to set off a collection inside a keystroke.
// Every value announces only when it moved, so a reused row lays out again
// only the texts that changed.

#include <QQuickItem>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

Q_MOC_INCLUDE("QuendralMornex/SellerListings/SellerListingsWorkspace.h")

namespace quendral {

class SellerListingsWorkspace;

class SellerListingsTableRowItem : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(
        quendral::SellerListingsWorkspace* workspace READ workspace WRITE setWorkspace NOTIFY workspaceChanged FINAL)
    /// The row's place in the table; it names the row and its menu button.
    Q_PROPERTY(int rowIndex READ rowIndex WRITE setRowIndex NOTIFY rowIndexChanged FINAL)
    /// Each column's cell, padding included, as the header lays it out.
    Q_PROPERTY(QVariantList cellWidths READ cellWidths WRITE setCellWidths NOTIFY cellWidthsChanged FINAL)
    Q_PROPERTY(QString menuButtonName READ menuButtonName NOTIFY rowIndexChanged FINAL)
    Q_PROPERTY(QString listingID READ listingID WRITE setListingID NOTIFY listingIDChanged FINAL)
    Q_PROPERTY(QString displayTitle READ displayTitle WRITE setDisplayTitle NOTIFY displayTitleChanged FINAL)
    Q_PROPERTY(QString itemIDText READ itemIDText WRITE setItemIDText NOTIFY itemIDTextChanged FINAL)
    Q_PROPERTY(QString priceText READ priceText WRITE setPriceText NOTIFY priceTextChanged FINAL)
    Q_PROPERTY(QString availableText READ availableText WRITE setAvailableText NOTIFY availableTextChanged FINAL)
    Q_PROPERTY(QString soldText READ soldText WRITE setSoldText NOTIFY soldTextChanged FINAL)
    Q_PROPERTY(QString skuText READ skuText WRITE setSkuText NOTIFY skuTextChanged FINAL)
    Q_PROPERTY(QString timeListedText READ timeListedText WRITE setTimeListedText NOTIFY timeListedTextChanged FINAL)
    Q_PROPERTY(QString startDateText READ startDateText WRITE setStartDateText NOTIFY startDateTextChanged FINAL)
    Q_PROPERTY(QString endDateText READ endDateText WRITE setEndDateText NOTIFY endDateTextChanged FINAL)
    /// The main photo's address, empty without one.
    Q_PROPERTY(QString imageURL READ imageURL WRITE setImageURL NOTIFY imageURLChanged FINAL)
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY hasImageChanged FINAL)
    Q_PROPERTY(bool isSelected READ isSelected WRITE setIsSelected NOTIFY isSelectedChanged FINAL)
    Q_PROPERTY(bool isRefreshing READ isRefreshing WRITE setIsRefreshing NOTIFY isRefreshingChanged FINAL)
    Q_PROPERTY(bool canViewOnEbay READ canViewOnEbay WRITE setCanViewOnEbay NOTIFY canViewOnEbayChanged FINAL)
    /// The workspace's open row menu is this row's.
    Q_PROPERTY(bool menuOpen READ menuOpen NOTIFY menuOpenChanged FINAL)

public:
    explicit SellerListingsTableRowItem(QQuickItem* parent = nullptr);

    SellerListingsWorkspace* workspace() const { return workspace_; }
    void setWorkspace(SellerListingsWorkspace* workspace);
    int rowIndex() const { return rowIndex_; }
    void setRowIndex(int rowIndex);
    QString menuButtonName() const;
    /// The widths of the table's cells, as its header lays them out for the table's width.
    const QVariantList& cellWidths() const { return cellWidths_; }
    void setCellWidths(const QVariantList& widths);
    const QString& listingID() const { return listingID_; }
    void setListingID(const QString& value);
    const QString& displayTitle() const { return displayTitle_; }
    void setDisplayTitle(const QString& value);
    const QString& itemIDText() const { return itemIDText_; }
    void setItemIDText(const QString& value);
    const QString& priceText() const { return priceText_; }
    void setPriceText(const QString& value);
    const QString& availableText() const { return availableText_; }
    void setAvailableText(const QString& value);
    const QString& soldText() const { return soldText_; }
    void setSoldText(const QString& value);
    const QString& skuText() const { return skuText_; }
    void setSkuText(const QString& value);
    const QString& timeListedText() const { return timeListedText_; }
    void setTimeListedText(const QString& value);
    const QString& startDateText() const { return startDateText_; }
    void setStartDateText(const QString& value);
    const QString& endDateText() const { return endDateText_; }
    void setEndDateText(const QString& value);
    const QString& imageURL() const { return imageURL_; }
    void setImageURL(const QString& value);
    bool hasImage() const { return !imageURL_.isEmpty(); }
    bool isSelected() const { return isSelected_; }
    void setIsSelected(bool value);
    bool isRefreshing() const { return isRefreshing_; }
    void setIsRefreshing(bool value);
    bool canViewOnEbay() const { return canViewOnEbay_; }
    void setCanViewOnEbay(bool value);
    bool menuOpen() const { return menuOpen_; }

signals:
    void workspaceChanged();
    void rowIndexChanged();
    void cellWidthsChanged();
    void listingIDChanged();
    void displayTitleChanged();
    void itemIDTextChanged();
    void priceTextChanged();
    void availableTextChanged();
    void soldTextChanged();
    void skuTextChanged();
    void timeListedTextChanged();
    void startDateTextChanged();
    void endDateTextChanged();
    void imageURLChanged();
    void hasImageChanged();
    void isSelectedChanged();
    void isRefreshingChanged();
    void canViewOnEbayChanged();
    void menuOpenChanged();

private:
    void followMenu();

    SellerListingsWorkspace* workspace_ = nullptr;
    QMetaObject::Connection menuConnection_;
    int rowIndex_ = 0;
    QVariantList cellWidths_;
    QString listingID_;
    QString displayTitle_;
    QString itemIDText_;
    QString priceText_;
    QString availableText_;
    QString soldText_;
    QString skuText_;
    QString timeListedText_;
    QString startDateText_;
    QString endDateText_;
    QString imageURL_;
    bool isSelected_ = false;
    bool isRefreshing_ = false;
    bool canViewOnEbay_ = false;
    bool menuOpen_ = false;
};

} // namespace quendral
