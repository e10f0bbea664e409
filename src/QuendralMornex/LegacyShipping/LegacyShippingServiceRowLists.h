#pragma once
// The two service row lists (domestic and international) of one legacy
// shipping editor over one source. A draft's editor and a live listing's make
// them, follow their source and drop them the same way; only the source and
// where each list's offered services come from differ, so both hold this.

#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "QuendralMornex/LegacyShipping/LegacyShippingServiceRowsModel.h"

namespace quendral {

template <typename Source>
class LegacyShippingServiceRowLists {
public:
    using Scope = ActiveLegacyShippingServiceScope;

    /// What one list offers: the services for its rate type, and that rate type.
    struct ListSetting {
        std::vector<EbayShippingServiceSummary> serviceOptions;
        EbayLegacyShippingRateType rateType = EbayLegacyShippingRateType::flat;
    };

    /// `draftID` keys each row's open dropdown (the draft's or the edit session's id).
    LegacyShippingServiceRowLists(Source source, const QString& draftID)
        : source_(std::move(source)),
          domestic_(std::make_unique<LegacyShippingServiceRowsModel>(source_, Scope::domestic, draftID)),
          international_(std::make_unique<LegacyShippingServiceRowsModel>(source_, Scope::international, draftID))
    {
    }

    LegacyShippingServiceRowLists(const LegacyShippingServiceRowLists&) = delete;
    LegacyShippingServiceRowLists& operator=(const LegacyShippingServiceRowLists&) = delete;

    Source& source() { return source_; }
    LegacyShippingServiceRowsModel* domestic() const { return domestic_.get(); }
    LegacyShippingServiceRowsModel* international() const { return international_.get(); }

    /// Each list's offered services and rate type as they stand, then its rows read again.
    void follow(const std::function<ListSetting(Scope)>& settingFor)
    {
        for (auto* rows : {domestic_.get(), international_.get()}) {
            ListSetting setting = settingFor(rows->international() ? Scope::international : Scope::domestic);
            rows->setServiceOptions(setting.serviceOptions);
            rows->setRateType(setting.rateType);
            rows->refresh();
        }
    }

private:
    Source source_;
    std::unique_ptr<LegacyShippingServiceRowsModel> domestic_;
    std::unique_ptr<LegacyShippingServiceRowsModel> international_;
};

} // namespace quendral
