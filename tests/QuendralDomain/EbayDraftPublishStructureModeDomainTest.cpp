#include "QuendralDomain/EbayDraftPublishStructureModeDomain.h"

#include <gtest/gtest.h>

#include "QuendralDomain/EbayAccountDomain.h"
#include "QuendralDomain/ListingFieldNormalization.h"
#include "QuendralFoundation/Json.h"

namespace quendral {
namespace {

using Mode = EbayDraftPublishStructureMode;
using namespace EbayDraftPublishModeResolver;

EbayAccountDataSnapshot account(bool optedIn)
{
    EbayAccountDataSnapshot snapshot;
    snapshot.sellerProfileOptedIn = optedIn;
    return snapshot;
}

TEST(EbayDraftPublishStructureModeTest, RawValuesAndJson)
{
    EXPECT_FALSE(ebayDraftPublishStructureModeFromRawValue("BusinessPolicies"));
    EXPECT_FALSE(ebayDraftPublishStructureModeFromRawValue(" legacyTrading"));
    EXPECT_EQ(allEbayDraftPublishStructureModes[0], Mode::businessPolicies);
    EXPECT_TRUE(usesBusinessPolicies(Mode::businessPolicies));
    EXPECT_FALSE(usesBusinessPolicies(Mode::legacyTrading));
    EXPECT_EQ(Json(Mode::legacyTrading), "legacyTrading");
    EXPECT_THROW(Json("LegacyTrading").get<Mode>(), JsonReadError);
}

TEST(EbayDraftPublishStructureModeTest, DefaultAndResolvedModes)
{
    const auto optedIn = account(true);
    const auto optedOut = account(false);
    EXPECT_EQ(defaultMode(nullptr), Mode::businessPolicies);
    EXPECT_EQ(defaultMode(&optedOut), Mode::legacyTrading);
    EXPECT_EQ(defaultMode(&optedIn), Mode::businessPolicies);

    ListingEditorSnapshot draft;
    draft.publishStructureMode = Mode::businessPolicies;
    EXPECT_EQ(resolvedMode(draft, nullptr), Mode::businessPolicies);
    EXPECT_EQ(resolvedMode(draft, &optedOut), Mode::legacyTrading);
    EXPECT_EQ(resolvedMode(draft, &optedIn), Mode::businessPolicies);

    draft.publishStructureMode = Mode::legacyTrading;
    for (const EbayAccountDataSnapshot* snapshot : {static_cast<const EbayAccountDataSnapshot*>(nullptr), &optedIn,
                                                    &optedOut}) {
        EXPECT_EQ(resolvedMode(draft, snapshot), Mode::legacyTrading);
    }
}

} // namespace
} // namespace quendral
