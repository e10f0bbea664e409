#include "QuendralDomain/Drafts/DraftPublishingDomain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quendral {
namespace {

TEST(DraftPublishConfirmationContextTest, TitlesDependOnTheReadyCountOnly)
{
    struct Case {
        DraftPublishConfirmationCounts counts;
        std::string dialogTitle;
        std::string buttonTitle;
    };
    const std::vector<Case> cases = {
        {{3, 0, 2, 1}, "No drafts ready to publish", "Publish 0 drafts"},
        {{1, 1, 0, 0}, "Confirm eBay publish?", "Publish 1 draft"},
        {{12, 12, 0, 0}, "Confirm eBay publish?", "Publish 12 drafts"},
        {{20, 3, 9, 8}, "Confirm eBay publish?", "Publish 3 drafts"},
        {{0, -1, 0, 0}, "No drafts ready to publish", "Publish -1 drafts"},
    };
    for (const Case& c : cases) {
        const DraftPublishConfirmationContext context(DraftPublishConfirmationScope::savedDraftBulk({}), c.counts);
        EXPECT_EQ(context.dialogTitle(), c.dialogTitle) << c.counts.readyCount;
        EXPECT_EQ(context.confirmButtonTitle(), c.buttonTitle) << c.counts.readyCount;
    }
}

TEST(DraftPublishConfirmationContextTest, EachConstructionIsANewDialog)
{
    const Uuid rowID = Uuid::random();
    const DraftPublishConfirmationCounts counts{1, 1, 0, 0};
    const DraftPublishConfirmationContext first(DraftPublishConfirmationScope::postRunDraft(rowID), counts);
    const DraftPublishConfirmationContext second(DraftPublishConfirmationScope::postRunDraft(rowID), counts);
    EXPECT_NE(first.id, second.id);
    EXPECT_EQ(first.counts, second.counts);
    EXPECT_EQ(first.scope.kind, DraftPublishConfirmationScope::Kind::postRunDraft);
    EXPECT_EQ(first.scope.ids, std::vector<Uuid>{rowID});

    const DraftPublishOverlayContext overlayA("Publishing", "1 draft", DraftPublishOverlayScope::savedDraftSingle);
    const DraftPublishOverlayContext overlayB("Publishing", "1 draft", DraftPublishOverlayScope::savedDraftSingle);
    EXPECT_NE(overlayA.id, overlayB.id);
}

TEST(DraftPublishOverlayScopeTest, OnlyTheBulkScopesAreBulkOperations)
{
    EXPECT_FALSE(isBulkOperation(DraftPublishOverlayScope::savedDraftSingle));
    EXPECT_TRUE(isBulkOperation(DraftPublishOverlayScope::savedDraftBulk));
    EXPECT_FALSE(isBulkOperation(DraftPublishOverlayScope::postRunDraftSingle));
    EXPECT_TRUE(isBulkOperation(DraftPublishOverlayScope::postRunDraftBulk));
}

TEST(EbayDraftUploadResultTest, TheListingAddressTakesPartInEquality)
{
    const EbayDraftUploadResult withoutAddress{"SKU-1", "", "123456789012", std::nullopt};
    EbayDraftUploadResult withAddress = withoutAddress;
    withAddress.listingURL = Url::parse("https://www.ebay.com/itm/123456789012");
    EXPECT_NE(withoutAddress, withAddress);
    EXPECT_EQ(withAddress, withAddress);
}

} // namespace
} // namespace quendral
