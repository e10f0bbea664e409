#pragma once
// The comparables a Draft Builder run priced an item against, as the
// comparables sheet lists them, and the eBay item page of the chosen one.

#include <QAbstractListModel>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/MarketData/EbayMarketAnalysisDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Url.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral {

/// One presentation of the comparables sheet.
struct PricingCompsUsedContext {
    Uuid rowID{};
    Date snapshotAt{};
    std::vector<EbayPricingCompSnapshot> pricingCompListings{};

    /// The row id, "|", and the snapshot time in seconds since 1970.
    std::string id() const;

    friend bool operator==(const PricingCompsUsedContext&, const PricingCompsUsedContext&) = default;
};

class PricingCompsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString selectedItemID READ selectedItemID WRITE setSelectedItemID NOTIFY selectionChanged)
    Q_PROPERTY(QUrl selectedURL READ selectedQUrl NOTIFY selectionChanged)
    Q_PROPERTY(bool hasSelectedURL READ hasSelectedURL NOTIFY selectionChanged)
    Q_PROPERTY(QString captionText READ captionText NOTIFY contextChanged)
    Q_PROPERTY(int count READ count NOTIFY contextChanged)

public:
    enum Role { ItemIDRole = Qt::UserRole + 1, TitleRole, ItemIDLineRole, PriceLineRole, IsSelectedRole };

    /// The legacy item id an item page needs: blanks and "#" removed, and the
    /// middle part of a "v1|id|0" id.
    static std::string resolvedEbayItemID(std::string_view itemID);
    static std::string pricingBasisLabel(std::string_view code);
    static std::string sourceLabel(std::string_view code);
    /// The item page of a comparable under `itemPageBase` (ending in "/itm/");
    /// nothing when its id resolves to no single path segment.
    static std::optional<Url> itemPageURL(std::string_view itemPageBase, std::string_view itemID);

    /// `itemPageBase` defaults to the eBay production site's item pages, the
    /// only site comparables come from.
    explicit PricingCompsModel(QObject* parent = nullptr);

    /// Starts the selection at the first comparable (empty text without any).
    void setContext(PricingCompsUsedContext context);
    const PricingCompsUsedContext& context() const { return context_; }
    void setItemPageBase(std::string itemPageBase);

    QString selectedItemID() const { return QString::fromStdString(selectedItemID_); }
    void setSelectedItemID(const QString& itemID);
    /// The chosen comparable; the first one when no id matches.
    std::optional<EbayPricingCompSnapshot> selectedComp() const;
    std::optional<Url> selectedURL() const;
    QUrl selectedQUrl() const;
    bool hasSelectedURL() const { return selectedURL().has_value(); }
    QString captionText() const;
    int count() const { return static_cast<int>(context_.pricingCompListings.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void selectionChanged();
    void contextChanged();

private:
    PricingCompsUsedContext context_;
    std::string selectedItemID_;
    std::string itemPageBase_;
};

} // namespace quendral
