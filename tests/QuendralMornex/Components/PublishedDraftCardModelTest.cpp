/*
 * Checks the texts a published draft's card derives from its record: title, item ID, environment
 * badge and price. Each test edits a local record, hands it over with setDraft and only then reads
 * the texts, so setDraft must be called again after every edit. Blank values count as missing and
 * get a fallback.
 */
#include "QuendralMornex/Components/PublishedDraftCardModel.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

PublishedDraftPublishEvent publishEvent(double seconds, EbayEnvironment environment, std::string listingID)
{
    PublishedDraftPublishEvent event;
    event.publishedAt = date::fromUnixSeconds(seconds);
    event.environment = environment;
    event.listingID = std::move(listingID);
    return event;
}

TEST(PublishedDraftCardModel, TitleFallsBackToTheIdentifiedItemThenUntitled)
{
    PublishedDraftCardModel card;
    PublishedDraftRecord draft;
    // Spaces and a line break alone do not count as a title, so the card moves on to
    // identifiedItem, which is empty too.
    draft.editorSnapshot.title = "  \n ";
    draft.identifiedItem = "";
    card.setDraft(draft);
    EXPECT_EQ(card.titleText(), "Untitled Draft");

    draft.identifiedItem = "\n Brass desk lamp  ";
    card.setDraft(draft);
    EXPECT_EQ(card.titleText(), "Brass desk lamp");

    // The identified item is still set here, so this shows that a title with text wins over it.
    draft.editorSnapshot.title = " Lamp, brass ";
    card.setDraft(draft);
    EXPECT_EQ(card.titleQText(), QStringLiteral("Lamp, brass"));
}

TEST(PublishedDraftCardModel, BadgeAndItemIDComeFromTheLatestPublish)
{
    PublishedDraftCardModel card;
    PublishedDraftRecord draft;
    card.setDraft(draft);
    EXPECT_FALSE(card.hasLatestEvent());
    EXPECT_EQ(card.itemIDText(), "-");
    EXPECT_EQ(card.environmentBadgeText(), "");

    // Equal times: the one listed first wins.
    draft.publishEvents = {publishEvent(100, EbayEnvironment::sandbox, " 1100 "),
                           publishEvent(300, EbayEnvironment::sandbox, "3300"),
                           publishEvent(300, EbayEnvironment::production, "3301")};
    card.setDraft(draft);
    // The latest time is 300, shared by 3300 and 3301, and 3300 is listed first. The badge must
    // come from that same event, hence sandbox.
    EXPECT_EQ(card.itemIDText(), "3300");
    EXPECT_EQ(card.environmentBadgeText(), "Sandbox Published");
    EXPECT_EQ(card.itemIDLine(), QStringLiteral("Item ID: 3300"));

    // The event at 200 is the latest although its listing ID is blank. The card shows a dash and
    // does not go back to 1100 from the older event.
    draft.publishEvents = {publishEvent(100, EbayEnvironment::sandbox, "1100"),
                           publishEvent(200, EbayEnvironment::production, "   ")};
    card.setDraft(draft);
    EXPECT_EQ(card.environmentBadgeText(), "Published");
    EXPECT_EQ(card.itemIDText(), "-");
}

TEST(PublishedDraftCardModel, PriceShowsADashWhenBlank)
{
    PublishedDraftCardModel card;
    PublishedDraftRecord draft;
    draft.suggestedPrice = " \t";
    card.setDraft(draft);
    EXPECT_EQ(card.priceText(), "Price: -");
    draft.suggestedPrice = " 19.99 ";
    card.setDraft(draft);
    EXPECT_EQ(card.priceText(), "Price: 19.99");
}

} // namespace
} // namespace quendral
