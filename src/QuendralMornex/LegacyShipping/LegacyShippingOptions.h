#pragma once
// What the legacy shipping pickers of the draft editors offer: the cached
// shipping-service catalog's services for a row's side, rate type and
// marketplace under labels unique within the list, and the rate type and
// return window choices. The rules are DraftFields' LegacyShippingServiceOptions;
// this object only reads the store's cache and tells the views when it changed.

#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <string_view>
#include <vector>

#include "QuendralDomain/TradingCatalogs/EbayLegacyShippingDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayShippingServiceCatalogDomain.h"
#include "QuendralMornex/DraftWorkingCopies/LegacyShippingServiceChoices.h"
#include "QuendralWorkflowCore/DraftFields/LegacyShippingWorkingDetails.h"

namespace quendral {

class AppStore;
class DraftWorkingCopies;

class LegacyShippingOptions : public LegacyShippingServiceChoices {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main view owns the legacy shipping options.")

    Q_PROPERTY(QStringList rateTypeLabels READ rateTypeLabels CONSTANT)
    Q_PROPERTY(QStringList returnWindowLabels READ returnWindowLabels CONSTANT)
    /// Changes whenever the cached catalog or the seller changes, so option lists re-read.
    Q_PROPERTY(int catalogRevision READ catalogRevision NOTIFY catalogChanged)

public:
    /// `store` and `workingCopies` outlive the options. Given working copies
    /// are handed the legacy shipping rules their snapshot edits follow.
    explicit LegacyShippingOptions(AppStore& store, DraftWorkingCopies* workingCopies = nullptr,
                                   QObject* parent = nullptr);

    std::vector<EbayShippingServiceSummary> services(ActiveLegacyShippingServiceScope scope,
                                                     std::string_view marketplaceID,
                                                     EbayLegacyShippingRateType rateType) const override;

    /// The picker labels of `services`.
    Q_INVOKABLE QStringList serviceLabels(bool international, const QString& marketplaceID,
                                          const QString& rateType) const;
    /// "Calculated" for a stored "calculated"; an unknown value as typed.
    Q_INVOKABLE QString rateTypeLabel(const QString& value) const;
    /// "30 days" for a stored "Days_30".
    Q_INVOKABLE QString returnWindowLabel(const QString& value) const;

    QStringList rateTypeLabels() const;
    QStringList returnWindowLabels() const;
    int catalogRevision() const { return catalogRevision_; }

private:
    void noteCatalogChange();

    AppStore& store_;
    int catalogRevision_ = 0;
};

} // namespace quendral
