/*
 * Builds the row lists anew when a different section is assigned or its draft id changes, and
 * otherwise updates them in place on each changed signal. A null section leaves no lists, so both
 * row getters return null.
 */
#include "QuendralMornex/LegacyShipping/LiveListingLegacyShippingServiceRows.h"

namespace quendral {

LiveListingLegacyShippingServiceRows::LiveListingLegacyShippingServiceRows(QObject* parent) : QObject(parent) {}

LiveListingLegacyShippingServiceRows::~LiveListingLegacyShippingServiceRows() = default;

void LiveListingLegacyShippingServiceRows::setSection(LiveListingLegacyShippingSection* section)
{
    if (section == section_) return;
    if (section_) disconnect(section_, nullptr, this, nullptr);
    // The lists' source holds a reference to the old section, so they are dropped before section_
    // moves on.
    lists_.reset();
    section_ = section;
    if (section_) {
        draftID_ = section_->draftIDText();
        lists_ = std::make_unique<LegacyShippingServiceRowLists<LiveListingLegacyShippingServiceRowsSource>>(
            LiveListingLegacyShippingServiceRowsSource(*section_), draftID_);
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
        // Clearing section_ gets past setSection's same-pointer return but also skips its
        // disconnect. Without this one the second connect would make follow run twice per change.
        disconnect(section, nullptr, this, nullptr);
        section_ = nullptr;
        setSection(section);
        return;
    }
    LiveListingLegacyShippingSection& section = *section_;
    lists_->follow([&section](ActiveLegacyShippingServiceScope scope) {
        return LegacyShippingServiceRowLists<LiveListingLegacyShippingServiceRowsSource>::ListSetting{
            .serviceOptions = section.serviceOptions(scope), .rateType = section.shippingRateType(scope)};
    });
}

} // namespace quendral
