#include "QuendralMornex/Components/PublishedDraftCardModel.h"

#include <utility>

#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Locale.h"
#include "QuendralFoundation/Text.h"

namespace quendral {

void PublishedDraftCardModel::setDraft(PublishedDraftRecord draft)
{
    draft_ = std::move(draft);
    emit draftChanged();
}

std::string PublishedDraftCardModel::itemIDText() const
{
    const auto event = latestEvent();
    if (!event) return "-";
    std::string itemID = text::trimmed(event->listingID);
    return itemID.empty() ? std::string("-") : itemID;
}

std::string PublishedDraftCardModel::priceText() const
{
    const std::string price = text::trimmed(draft_.suggestedPrice);
    return "Price: " + (price.empty() ? std::string("-") : price);
}

std::string PublishedDraftCardModel::environmentBadgeText() const
{
    const auto event = latestEvent();
    if (!event) return {};
    return event->environment == EbayEnvironment::sandbox ? "Sandbox Published" : "Published";
}

QString PublishedDraftCardModel::publishedAtQText() const
{
    return QString::fromStdString(date::formatMediumDateShortTime(draft_.lastPublishedAt, locale::currentLocale()));
}

} // namespace quendral
