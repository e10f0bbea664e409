#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/Store/EbaySyncStoreFixture.h"
#include "QuendralWorkflowCore/DraftReadiness/DraftReadinessEvaluator.h"

namespace quendral {
namespace {

namespace Key = EbayDraftPublishFieldKey;

struct AppStoreReadinessBindingsTest : ::testing::Test, test_support::EbaySyncStoreFixture {};

TEST_F(AppStoreReadinessBindingsTest, AnAspectRequiresAnAllowedValueOnlyWhenItsModeIsSelectionOnly)
{
    const DraftReadinessEvaluator::Dependencies bundle = store().draftReadinessEvaluatorDependencies();
    struct Case {
        std::optional<std::string> mode;
        bool requires_;
    };
    const std::vector<Case> cases{
        {"SELECTION_ONLY", true},
        {"selection_only ", true},
        {" Selection_Only\n", true},
        {"FREE_TEXT", false},
        {"", false},
        {"SELECTION ONLY", false},
        {std::nullopt, false},
    };
    for (const Case& c : cases) {
        EbayCategoryAspectMetadata aspect;
        if (c.mode) aspect.aspectMode = *c.mode;
        EXPECT_EQ(bundle.aspectRequiresAllowedValue(c.mode ? &aspect : nullptr), c.requires_)
            << (c.mode ? "'" + *c.mode + "'" : "no metadata");
    }
}

TEST_F(AppStoreReadinessBindingsTest, ADisallowedConditionReachesTheChecksAsTheUploadWouldRefuseIt)
{
    DraftCategoryEditMetadata metadata;
    EbayCategoryConditionMetadata brandNew;
    brandNew.conditionID = "1000";
    brandNew.conditionDescription = "New";
    metadata.conditionMetadata = {brandNew};
    store().drafts()->setCachedDraftCategoryEditMetadataByCategoryID({{"20625", metadata}});

    ListingEditorSnapshot snapshot;
    snapshot.title = "Stoneware bowl";
    snapshot.categoryID = "20625";
    snapshot.condition = "Used";
    snapshot.fieldValuesByName[std::string(Key::conditionEnum)] = "USED_GOOD";

    const DraftReadinessEvaluator::Dependencies bundle = store().draftReadinessEvaluatorDependencies();
    const std::string refusal = messageOf([&] { bundle.validateConditionSelection(snapshot, metadata); });
    EXPECT_NE(refusal.find("Condition 'Used' is not valid for this category. Allowed: New [1000]"), std::string::npos)
        << refusal;

    const std::vector<SavedDraftImage> images(1);
    const std::optional<TradingShippingDetailsSnapshot> noDetails;
    const auto readiness = store().sellerMarketplaceListingReadiness(
        {.snapshot = snapshot, .images = images, .legacyShippingDetails = noDetails}, bundle);
    bool listed = false;
    for (const std::string& issue : readiness.issues) listed = listed || issue == refusal;
    EXPECT_TRUE(listed) << "the evaluator lists the refusal word for word";
}

TEST_F(AppStoreReadinessBindingsTest, OnePassSharesEachCategoryAndAccountCopyAndLocationsMatchByKey)
{
    DraftCategoryEditMetadata metadata;
    metadata.requiredFieldNames = {"Brand"};
    metadata.fieldMetadataByNormalizedName["color"] = {
        .fieldName = "Color", .aspectMode = "SELECTION_ONLY", .allowedValues = {"Blue", "Green"}};
    store().drafts()->setCachedDraftCategoryEditMetadataByCategoryID({{"20625", metadata}});

    const DraftReadinessEvaluator::Dependencies bundle = store().draftReadinessEvaluatorDependencies();
    const auto first = bundle.categoryMetadataForID("20625");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(*first, metadata);
    EXPECT_EQ(bundle.categoryMetadataForID("20625"), first) << "one copy per category for the bundle's pass";
    EXPECT_EQ(*bundle.categoryMetadataForID("99999"), DraftCategoryEditMetadata{}) << "unknown: empty metadata";
    // A shared aspect's answers are remembered for the pass; they are the rule's answers.
    const EbayCategoryAspectMetadata* color = &first->fieldMetadataByNormalizedName.at("color");
    const EbayCategoryAspectMetadata unshared = *color;
    for (const std::string value : {"blue", "blue", "Purple", "Purple"}) {
        EXPECT_EQ(
            bundle.resolvedSellerTextAspectSubmissionValue(value, color),
            DraftReadinessEvaluator::Dependencies::defaultResolvedSellerTextAspectSubmissionValue(value, &unshared))
            << value;
    }
    EXPECT_EQ(bundle.resolvedSellerTextAspectSubmissionValue("blue", color), "Blue");
    EXPECT_EQ(bundle.resolvedSellerTextAspectSubmissionValue("Purple", &unshared), std::nullopt);
    EXPECT_EQ(bundle.cachedAccountData(EbayEnvironment::production), nullptr) << "nothing synced";

    EbayInventoryLocationSummary warehouse;
    warehouse.merchantLocationKey = "WH1";
    warehouse.name = "Main Warehouse";
    EXPECT_EQ(bundle.resolvedInventoryLocationKey("Main Warehouse [WH1]", {warehouse}), "WH1");
    EXPECT_EQ(bundle.resolvedInventoryLocationKey("Back room", {warehouse}), "");
    EXPECT_EQ(bundle.resolvedInventoryLocationKey("WH1", {}), "");
    EbayPolicySummary standard;
    standard.policyID = "601";
    standard.name = "Standard Shipping";
    EXPECT_EQ(bundle.resolvedPolicyID("standard shipping", {standard}), "601");
}

} // namespace
} // namespace quendral
