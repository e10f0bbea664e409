#pragma once
// What a draft's field bindings need of the legacy shipping catalog: the
// services a row may pick, and word when they change. The legacy shipping
// editors' options give them; the working copies know nothing else of those
// editors, which build on the working copies.

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <string_view>
#include <vector>

#include "QuendralDomain/TradingCatalogs/EbayLegacyShippingDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayShippingServiceCatalogDomain.h"
#include "QuendralWorkflowCore/DraftFields/LegacyShippingWorkingDetails.h"

namespace quendral {

class LegacyShippingServiceChoices : public QObject {
    Q_OBJECT
    QML_ANONYMOUS

public:
    using QObject::QObject;

    /// The services a row of that side and rate type may pick, for the
    /// environment the application works against.
    virtual std::vector<EbayShippingServiceSummary> services(ActiveLegacyShippingServiceScope scope,
                                                             std::string_view marketplaceID,
                                                             EbayLegacyShippingRateType rateType) const = 0;

signals:
    /// The cached catalog or the seller changed: the services on offer may differ.
    void catalogChanged();
};

} // namespace quendral
