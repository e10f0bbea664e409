#include "QuendralWorkflowCore/RunSetup/RunSetupConfigurationCoordinator.h"

#include <gtest/gtest.h>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "RunSetupTestFixtures.h"

namespace quendral {
namespace {

using namespace run_setup_test;
namespace Configuration = RunSetupConfigurationCoordinator;
namespace Key = EbayDraftPublishFieldKey;
using Values = std::map<std::string, std::string>;

EbayDraftDefaults sellerDefaults()
{
    EbayDraftDefaults defaults;
    defaults.fulfillmentPolicyID = " F-default ";
    defaults.paymentPolicyID = "P-default";
    defaults.returnPolicyID = "";
    defaults.merchantLocationKey = "warehouse";
    defaults.legacyLocationName = "Back room";
    defaults.legacyPostalCode = " SW1A 1AA ";
    defaults.legacyCountry = "United Kingdom";
    defaults.legacyDispatchTimeMax = " 2 ";
    defaults.legacyShippingRateType = "";
    defaults.legacyShippingServiceCode = "UK_RoyalMailFirstClassStandard";
    defaults.legacyShippingCost = "3.50";
    defaults.legacyFreeShipping = " ";
    defaults.legacyShippingDetails = TradingShippingDetailsSnapshot{};
    defaults.legacyReturnsAccepted = "true";
    defaults.legacyReturnWindow = "Days_30";
    defaults.legacyReturnShippingCostPayer = "Buyer";
    return defaults;
}

EbayAccountDataSnapshot account(bool optedIn)
{
    EbayAccountDataSnapshot snapshot;
    snapshot.identity.registrationMarketplaceID = "EBAY_GB";
    snapshot.sellerProfileOptedIn = optedIn;
    EbayPolicySummary first;
    first.policyID = "F-first";
    EbayPolicySummary second;
    second.policyID = "F-second";
    snapshot.policies.fulfillmentPolicies = {first, second};
    EbayPolicySummary returns;
    returns.policyID = " R-account ";
    snapshot.policies.returnPolicies = {returns};
    return snapshot;
}

TEST(RunSetupDraftDefaultSeedingTest, LegacySellersGetTheirTradingSettingsAndNoPolicies)
{
    const Values values = Configuration::initialDraftDefaultFieldValues(sellerDefaults(), account(false));
    EXPECT_EQ(values, (Values{{std::string(Key::legacyPostalCode), "SW1A 1AA"},
                              {std::string(Key::legacyDispatchTimeMax), "2"},
                              {std::string(Key::legacyShippingRateType), "flat"},
                              {std::string(Key::legacyShippingServiceCode), "UK_RoyalMailFirstClassStandard"},
                              {std::string(Key::legacyShippingCost), "3.50"},
                              {std::string(Key::legacyReturnsAccepted), "true"},
                              {std::string(Key::legacyReturnWindow), "Days_30"},
                              {std::string(Key::legacyReturnShippingCostPayer), "Buyer"},
                              {std::string(Key::legacyCountry), "GB"}}));
    EXPECT_EQ(Configuration::initialDraftDefaultLegacyShippingDetails(sellerDefaults(), account(false)),
              TradingShippingDetailsSnapshot{});

    for (const auto& [rateType, expected] : std::vector<std::pair<std::string, std::string>>{
             {" Calculated ", "calculated"}, {"weight", "flat"}, {"flat", "flat"}}) {
        EbayDraftDefaults defaults = sellerDefaults();
        defaults.legacyShippingRateType = rateType;
        EXPECT_EQ(Configuration::initialDraftDefaultFieldValues(defaults, account(false))
                      .at(std::string(Key::legacyShippingRateType)),
                  expected)
            << rateType;
    }
}

TEST(RunSetupDraftDefaultSeedingTest, PolicySellersGetPolicyIdsFromDefaultsOrTheirAccount)
{
    // Without account data: the defaults' ids, postal code and country, nothing legacy.
    const Values withoutAccount = Configuration::initialDraftDefaultFieldValues(sellerDefaults(), std::nullopt);
    EXPECT_EQ(withoutAccount, (Values{{std::string(Key::legacyPostalCode), "SW1A 1AA"},
                                      {std::string(Key::legacyCountry), "GB"},
                                      {std::string(Key::fulfillmentPolicyID), "F-default"},
                                      {std::string(Key::paymentPolicyID), "P-default"}}));
    EXPECT_EQ(Configuration::initialDraftDefaultLegacyShippingDetails(sellerDefaults(), std::nullopt), std::nullopt);

    // Opted in with a blank default: the account's first policy of that kind, as it stands.
    EbayDraftDefaults defaults = sellerDefaults();
    defaults.fulfillmentPolicyID = "  ";
    defaults.legacyPostalCode = "###";
    const Values optedIn = Configuration::initialDraftDefaultFieldValues(defaults, account(true));
    EXPECT_EQ(optedIn.at(std::string(Key::fulfillmentPolicyID)), "F-first");
    EXPECT_EQ(optedIn.at(std::string(Key::returnPolicyID)), " R-account ");
    EXPECT_EQ(optedIn.at(std::string(Key::paymentPolicyID)), "P-default");
    // A postal code that cleans to nothing is left out.
    EXPECT_FALSE(optedIn.contains(std::string(Key::legacyPostalCode)));
    EXPECT_EQ(Configuration::initialDraftDefaultLegacyShippingDetails(defaults, account(true)), std::nullopt);
}

class RunSetupPrepareConfigurationTest : public ::testing::Test {
protected:
    Configuration::Dependencies dependencies()
    {
        return configurationDependencies([this] { return categories; },
                                         [this](const RunSetupDraftCoordinator::BuildConfigurationRequest& request) {
                                             builtFrom = request.snapshot;
                                             seeded = request.initialDraftDefaultFieldValues;
                                         });
    }

    static RunSetupDraftSnapshot snapshot()
    {
        RunSetupDraftSnapshot value;
        value.preferredCategoryID = "15709";
        value.preferredCategoryPath = "";
        value.categoryMetadata = shoeMetadata();
        value.knownFieldValuesByFieldName = {{"Brand", "Nike"}, {"Material", "Leather"}};
        value.clearedKnownFieldNames = {"Lining"};
        return value;
    }

    const std::vector<EbayCategoryOption> categories{{"15709", "Shoes"}};
    std::optional<RunSetupDraftSnapshot> builtFrom;
    Values seeded;
};

TEST_F(RunSetupPrepareConfigurationTest, ReducesKnownFieldsToTheCategoryAndBuildsFromTheReducedSnapshot)
{
    const auto result = Configuration::prepareConfiguration({.preset = RunPresetDefinition::generalItemIdentification(),
                                                             .snapshot = snapshot(),
                                                             .draftDefaults = sellerDefaults(),
                                                             .availableCategories = categories},
                                                            dependencies());
    const Values reduced{{"Brand", "Nike"}, {"Color", "Black"}};
    EXPECT_EQ(result.snapshot.knownFieldValuesByFieldName, reduced);
    EXPECT_TRUE(result.snapshot.clearedKnownFieldNames.empty());
    // The snapshot's own category stays as it was.
    EXPECT_EQ(result.snapshot.preferredCategoryPath, "");
    EXPECT_EQ(builtFrom, result.snapshot);
    EXPECT_EQ(result.configuration.knownFieldValuesByFieldName, reduced);
    EXPECT_EQ(result.configuration.preferredCategoryPath, "Shoes");
    EXPECT_EQ(seeded, Configuration::initialDraftDefaultFieldValues(sellerDefaults(), std::nullopt));
    EXPECT_EQ(result.configuration.defaultDraftFieldValuesByFieldName, seeded);
}

TEST_F(RunSetupPrepareConfigurationTest, CategoryMetadataThatIsNotKnownKeepsTheSellersValues)
{
    RunSetupDraftSnapshot unknownFields = snapshot();
    unknownFields.categoryMetadata = {};
    const auto result = Configuration::prepareConfiguration({.preset = RunPresetDefinition::generalItemIdentification(),
                                                             .snapshot = unknownFields,
                                                             .availableCategories = categories},
                                                            dependencies());
    EXPECT_EQ(result.snapshot, unknownFields);
    EXPECT_EQ(result.configuration.knownFieldValuesByFieldName, unknownFields.knownFieldValuesByFieldName);
}

} // namespace
} // namespace quendral
