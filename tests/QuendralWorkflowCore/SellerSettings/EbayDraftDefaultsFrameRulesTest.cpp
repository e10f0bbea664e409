/*
 * Checks the frame function, which takes account data, a marketplace and draft defaults and
 * derives what the settings view shows: the publishing mode, the catalog key, the policies, the
 * default country and the legacy shipping and returns choices. Account data and marketplace may
 * both be missing, and the tests pin what stands in for them. The stored defaults are free text,
 * so the last test covers how they are read.
 */
#include "QuendralWorkflowCore/SellerSettings/EbayDraftDefaultsFrameRules.h"

#include <gtest/gtest.h>

#include "QuendralDomain/SellerAccounts/EbayCountryDomain.h"

namespace quendral {
namespace {

using EbayDraftDefaultsFrameRules::frame;

// The single policy gives the tests something to count, showing that the account's policies reach
// the frame.
EbayAccountDataSnapshot account(bool optedIn, std::string registrationMarketplace)
{
    EbayAccountDataSnapshot snapshot;
    snapshot.sellerProfileOptedIn = optedIn;
    snapshot.identity.registrationMarketplaceID = std::move(registrationMarketplace);
    snapshot.policies.fulfillmentPolicies = {{.policyID = "42", .name = "Ground"}};
    return snapshot;
}

TEST(EbayDraftDefaultsFrameRulesTest, ModeAndCatalogKeyFollowTheAccount)
{
    const EbayDraftDefaults defaults;
    const std::optional<EbayMarketplace> us = EbayMarketplace::unitedStates();

    const std::optional<EbayAccountDataSnapshot> optedIn = account(true, "EBAY_US");
    const auto policies = frame({.accountData = optedIn, .marketplace = us, .draftDefaults = defaults});
    EXPECT_FALSE(policies.usesLegacyTrading);
    // The key joins environment, marketplace id and mode with bars. A change of mode alone gives a
    // different key, as the legacy account below shows with the same marketplace.
    EXPECT_EQ(policies.catalogTaskKey, "production|EBAY_US|businessPolicies");
    EXPECT_EQ(policies.fulfillmentPolicies.size(), 1u);

    const std::optional<EbayAccountDataSnapshot> legacy = account(false, "EBAY_US");
    EXPECT_EQ(frame({.accountData = legacy, .marketplace = us, .draftDefaults = defaults}).catalogTaskKey,
              "production|EBAY_US|legacyTrading");

    // No data, no marketplace: business policies, nothing to list, no country.
    const std::optional<EbayAccountDataSnapshot> none;
    const std::optional<EbayMarketplace> noMarketplace;
    const auto empty = frame({.accountData = none, .marketplace = noMarketplace, .draftDefaults = defaults});
    // Missing account data counts as business policies here, whereas requirementNote in the
    // account data sheet rules answers with the legacy text. Do not assume one default for both.
    EXPECT_FALSE(empty.usesLegacyTrading);
    EXPECT_TRUE(empty.fulfillmentPolicies.empty());
    EXPECT_EQ(empty.defaultCountryCode, "");
    EXPECT_EQ(empty.catalogTaskKey, "production||businessPolicies");
    // With no account to ask, the country comes from the marketplace, so EBAY_US gives "US".
    EXPECT_EQ(frame({.accountData = none, .marketplace = us, .draftDefaults = defaults}).defaultCountryCode, "US");
}

TEST(EbayDraftDefaultsFrameRulesTest, TheDefaultCountryComesFromTheAccountWhenThereIsOne)
{
    const EbayDraftDefaults defaults;
    const std::optional<EbayMarketplace> us = EbayMarketplace::unitedStates();
    const std::optional<EbayAccountDataSnapshot> british = account(true, "EBAY_GB");
    // Account and marketplace differ so that mixing them up would show. The expected value comes
    // from the resolver itself, so this pins which two ids are passed and in what order, not a
    // particular country.
    EXPECT_EQ(frame({.accountData = british, .marketplace = us, .draftDefaults = defaults}).defaultCountryCode,
              EbayCountryResolver::defaultCountryCode("EBAY_GB", "EBAY_US"));
}

TEST(EbayDraftDefaultsFrameRulesTest, FreeShippingForcesTheFlatRate)
{
    const std::optional<EbayAccountDataSnapshot> none;
    const std::optional<EbayMarketplace> us = EbayMarketplace::unitedStates();
    struct Case {
        std::string freeShipping;
        std::string rateType;
        EbayLegacyShippingRateType expected;
    };
    // Flags and rate types are read without regard to case or outer spaces: " TRUE " and "1" both
    // mean free shipping, which overrides "calculated". With free shipping off, " Calculated " is
    // honoured, while an unknown text such as "weight based" falls back to flat.
    for (const Case& c : {Case{" TRUE ", "calculated", EbayLegacyShippingRateType::flat},
                          Case{"1", "calculated", EbayLegacyShippingRateType::flat},
                          Case{"false", " Calculated ", EbayLegacyShippingRateType::calculated},
                          Case{"", "weight based", EbayLegacyShippingRateType::flat},
                          Case{"no", "calculated", EbayLegacyShippingRateType::calculated}}) {
        EbayDraftDefaults defaults;
        defaults.legacyFreeShipping = c.freeShipping;
        defaults.legacyShippingRateType = c.rateType;
        // Returns use a separate flag that must read as true whatever the shipping fields say, so
        // it is set alike in all the cases.
        defaults.legacyReturnsAccepted = "1";
        const auto result = frame({.accountData = none, .marketplace = us, .draftDefaults = defaults});
        EXPECT_EQ(result.effectiveShippingRateType, c.expected) << c.freeShipping << "/" << c.rateType;
        EXPECT_TRUE(result.returnsAccepted);
    }
}

} // namespace
} // namespace quendral
