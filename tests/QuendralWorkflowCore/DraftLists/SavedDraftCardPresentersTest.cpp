#include "QuendralWorkflowCore/DraftLists/SavedDraftCardPresenters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quendral {
namespace {

namespace Card = SavedDraftCardPresenters;

SavedListingDraft cardDraft(std::string title, std::string identifiedItem, std::string price)
{
    SavedListingDraft draft;
    draft.id = Uuid::random();
    draft.editorSnapshot.title = std::move(title);
    draft.identifiedItem = std::move(identifiedItem);
    draft.suggestedPrice = std::move(price);
    return draft;
}

TEST(SavedDraftCardPresentersTest, TitleAndPriceAreShownAsStored)
{
    struct Case {
        std::string title, identifiedItem, price, expectedTitle, expectedPrice;
    };
    const std::vector<Case> cases = {
        {"Brass desk lamp", "Lamp", "24.99", "Brass desk lamp", "Price: 24.99"},
        {"", "Brass lamp (identified)", "", "Brass lamp (identified)", "Price: -"},
        // A title of spaces is not empty: shown untrimmed, like a price with text or no currency.
        {"   ", "Lamp", " about $20 ", "   ", "Price:  about $20 "},
        {"", "", "USD 5", "", "Price: USD 5"},
    };
    for (const Case& c : cases) {
        const SavedListingDraft draft = cardDraft(c.title, c.identifiedItem, c.price);
        EXPECT_EQ(Card::titleText(draft), c.expectedTitle) << c.title;
        EXPECT_EQ(Card::priceText(draft), c.expectedPrice) << c.price;
    }
}

TEST(SavedDraftCardPresentersTest, ReadinessLineCountsIssues)
{
    EXPECT_EQ(Card::readinessText({}), "Ready to list");
    EXPECT_EQ(Card::readinessText({.issues = {"Title is required."}}), "Not ready (1 issue)");
    EXPECT_EQ(Card::readinessText({.issues = {"a", "b"}}), "Not ready (2 issues)");
    EXPECT_EQ(Card::readinessText({.issues = std::vector<std::string>(11, "x")}), "Not ready (11 issues)");
}

TEST(SavedDraftCardPresentersTest, CoverPhotoIsTheFirstStoredPhotoAndARefusedNameIsUnavailable)
{
    const std::filesystem::path folder = "/data/drafts/images";
    SavedListingDraft draft = cardDraft("Lamp", "", "");
    EXPECT_EQ(Card::coverPhoto(draft, folder), Card::CoverPhoto{}) << "no photo: no file, rotation 0";

    draft.images = {SavedDraftImage(Uuid::random(), "front.jpg", "A1.jpg", 270),
                    SavedDraftImage(Uuid::random(), "side.jpg", "B2.jpg", 90)};
    EXPECT_EQ(Card::coverPhoto(draft, folder),
              (Card::CoverPhoto{.file = folder / "A1.jpg", .isUnavailable = false, .rotationDegrees = 270}));

    // A name from a damaged or hand-edited drafts file never reaches outside the folder.
    for (const std::string name : {"../../etc/passwd", "/etc/passwd", "sub/A1.jpg", "..\\x.jpg", "", " "}) {
        draft.images.front().storedFilename = name;
        const Card::CoverPhoto cover = Card::coverPhoto(draft, folder);
        EXPECT_FALSE(cover.file) << name;
        EXPECT_TRUE(cover.isUnavailable) << name;
        EXPECT_EQ(cover.rotationDegrees, 270) << name;
    }
}

TEST(SavedDraftCardPresentersTest, LegacyBadgeNeedsALegacyDraftAndAnOptedInAccount)
{
    SavedListingDraft legacy = cardDraft("Lamp", "", "");
    legacy.editorSnapshot.publishStructureMode = EbayDraftPublishStructureMode::legacyTrading;
    SavedListingDraft policies = legacy;
    policies.editorSnapshot.publishStructureMode = EbayDraftPublishStructureMode::businessPolicies;
    EbayAccountDataSnapshot optedIn;
    optedIn.sellerProfileOptedIn = true;
    EbayAccountDataSnapshot notOptedIn;

    EXPECT_TRUE(Card::showsLegacyBadge(legacy, optedIn));
    EXPECT_FALSE(Card::showsLegacyBadge(legacy, notOptedIn));
    EXPECT_FALSE(Card::showsLegacyBadge(legacy, std::nullopt));
    EXPECT_FALSE(Card::showsLegacyBadge(policies, optedIn));
}

} // namespace
} // namespace quendral
