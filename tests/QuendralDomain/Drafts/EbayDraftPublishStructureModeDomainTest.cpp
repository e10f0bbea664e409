#include "QuendralDomain/Drafts/EbayDraftPublishStructureModeDomain.h"

#include <gtest/gtest.h>

#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/SellerAccounts/EbayAccountDomain.h"
#include "QuendralFoundation/Json.h"

namespace quendral {
namespace {

using Mode = EbayDraftPublishStructureMode;

std::optional<EbayAccountDataSnapshot> account(bool optedIn)
{
    EbayAccountDataSnapshot snapshot;
    snapshot.sellerProfileOptedIn = optedIn;
    return snapshot;
}

ListingEditorSnapshot draft(Mode mode)
{
    ListingEditorSnapshot snapshot;
    snapshot.publishStructureMode = mode;
    return snapshot;
}

TEST(EbayDraftPublishStructureMode, ReadsAndWritesOnlyItsTwoExactTexts)
{
    EXPECT_EQ(allEbayDraftPublishStructureModes, (std::array{Mode::businessPolicies, Mode::legacyTrading}));
    EXPECT_TRUE(usesBusinessPolicies(Mode::businessPolicies));
    EXPECT_FALSE(usesBusinessPolicies(Mode::legacyTrading));

    EXPECT_EQ(ebayDraftPublishStructureModeFromRawValue("legacyTrading"), Mode::legacyTrading);
    EXPECT_EQ(ebayDraftPublishStructureModeFromRawValue("BusinessPolicies"), std::nullopt);
    EXPECT_EQ(ebayDraftPublishStructureModeFromRawValue(" legacyTrading"), std::nullopt);

    EXPECT_EQ(Json(Mode::legacyTrading), Json("legacyTrading"));
    EXPECT_EQ(Json("businessPolicies").get<Mode>(), Mode::businessPolicies);
    for (const char* text : {R"("legacy")", R"("")", "1", R"({"mode": "legacyTrading"})", "null"}) {
        EXPECT_THROW((void)parseJson(text).get<Mode>(), JsonReadError) << text;
    }
}

TEST(EbayDraftPublishModeResolver, NewDraftsFollowTheAccountsOptIn)
{
    EXPECT_EQ(EbayDraftPublishModeResolver::defaultMode(std::nullopt), Mode::businessPolicies);
    EXPECT_EQ(EbayDraftPublishModeResolver::defaultMode(account(false)), Mode::legacyTrading);
    EXPECT_EQ(EbayDraftPublishModeResolver::defaultMode(account(true)), Mode::businessPolicies);
    EXPECT_EQ(defaultDraftPublishStructureMode(*account(false)), Mode::legacyTrading);
}

TEST(EbayDraftPublishModeResolver, AnOptedOutAccountForcesLegacyAndNothingForcesBusinessPolicies)
{
    using EbayDraftPublishModeResolver::resolvedMode;
    EXPECT_EQ(resolvedMode(draft(Mode::businessPolicies), std::nullopt), Mode::businessPolicies);
    EXPECT_EQ(resolvedMode(draft(Mode::businessPolicies), account(false)), Mode::legacyTrading);
    EXPECT_EQ(resolvedMode(draft(Mode::businessPolicies), account(true)), Mode::businessPolicies);
    for (const auto& snapshot : {std::optional<EbayAccountDataSnapshot>{}, account(false), account(true)}) {
        EXPECT_EQ(resolvedMode(draft(Mode::legacyTrading), snapshot), Mode::legacyTrading);
    }
}

} // namespace
} // namespace quendral
