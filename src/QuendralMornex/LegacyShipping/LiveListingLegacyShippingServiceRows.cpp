#include "QuendralMornex/LegacyShipping/LiveListingLegacyShippingServiceRows.h"

namespace quendral {

LiveListingLegacyShippingServiceRows::LiveListingLegacyShippingServiceRows(QObject* parent) : QObject(parent) {}

LiveListingLegacyShippingServiceRows::~LiveListingLegacyShippingServiceRows() = default;

void LiveListingLegacyShippingServiceRows::setSection(LiveListingLegacyShippingSection* section)
{
    if (section == section_) return;
    if (section_) disconnect(section_, nullptr, this, nullptr);
    domestic_.reset();
    international_.reset();
    source_.reset();
    section_ = section;
    if (section_) {
        source_ = std::make_unique<LiveListingLegacyShippingServiceRowsSource>(*section_);
        draftID_ = section_->draftIDText();
        domestic_ = std::make_unique<LegacyShippingServiceRowsModel>(
            *source_, ActiveLegacyShippingServiceScope::domestic, draftID_);
        international_ = std::make_unique<LegacyShippingServiceRowsModel>(
            *source_, ActiveLegacyShippingServiceScope::international, draftID_);
        connect(section_, &LiveListingLegacyShippingSection::changed, this,
                &LiveListingLegacyShippingServiceRows::follow);
        follow();
    }
    emit rowsChanged();
}

void LiveListingLegacyShippingServiceRows::follow()
{
    if (!section_) return;
    if (section_->draftIDText() != draftID_) {
        // Another session: its rows key their dropdowns under its own id.
        auto* section = section_.data();
        disconnect(section, nullptr, this, nullptr);
        section_ = nullptr;
        setSection(section);
        return;
    }
    for (auto* rows : {domestic_.get(), international_.get()}) {
        const auto scope = rows->international() ? ActiveLegacyShippingServiceScope::international
                                                 : ActiveLegacyShippingServiceScope::domestic;
        rows->setServiceOptions(section_->serviceOptions(scope));
        rows->setRateType(section_->shippingRateType(scope));
        rows->refresh();
    }
}

} // namespace quendral
