#include <gtest/gtest.h>

#include "AccountSyncTestSupport.h"
#include "QuendralFoundation/Json.h"
#include "support/ThrownError.h"

namespace quendral {
namespace {

using namespace account_sync_test;
namespace Snapshot = EbayAccountSnapshotCoordinator;

struct PolicyHarness {
    std::shared_ptr<ScriptedRequests> script = std::make_shared<ScriptedRequests>();
    std::vector<std::string> lines;

    Snapshot::BusinessPolicyStepResult run(bool optedIn = true,
                                           std::optional<EbayAccountDataSnapshot> previous = std::nullopt)
    {
        return Snapshot::fetchBusinessPolicies({optedIn, EbayEnvironment::production, "user-token", "EBAY_US",
                                                std::move(previous),
                                                [this](const std::string& line) { lines.push_back(line); }},
                                               scriptedDependencies(script));
    }
};

EbayPolicySummary summary(std::string id) { return {std::move(id), "Kept", "", "EBAY_US", {}, {}}; }

TEST(EbayBusinessPoliciesTest, NotOptedInSendsNothing)
{
    PolicyHarness h;
    EXPECT_EQ(h.run(false), Snapshot::BusinessPolicyStepResult{});
    EXPECT_TRUE(h.script->sent.empty());
    EXPECT_EQ(h.lines, std::vector<std::string>{
                           "Seller is not opted into eBay business policies. Skipping business policy refresh."});
}

TEST(EbayBusinessPoliciesTest, ThreeKindsAreReadInOrderWithTheirHeadersAndMarketplace)
{
    PolicyHarness h;
    h.script->answer(fulfillmentPath, R"({"fulfillmentPolicies":[{"fulfillmentPolicyId":"F1","name":"Ship"}]})");
    h.script->answer(paymentPath, R"({"paymentPolicies":[]})");
    h.script->answer(returnPath, R"({"returnPolicies":[{"returnPolicyId":"R1"},{"returnPolicyId":"R2"}]})");
    const auto result = h.run();
    EXPECT_TRUE(result.isEligible);
    EXPECT_EQ(result.fulfillmentPolicies.size(), 1u);
    EXPECT_EQ(result.returnPolicies.size(), 2u);
    EXPECT_EQ(
        h.script->sentURLs(),
        (std::vector<std::string>{"https://api.ebay.test/sell/account/v1/fulfillment_policy?marketplace_id=EBAY_US",
                                  "https://api.ebay.test/sell/account/v1/payment_policy?marketplace_id=EBAY_US",
                                  "https://api.ebay.test/sell/account/v1/return_policy?marketplace_id=EBAY_US"}));
    const auto& request = h.script->sent.at(0);
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.headers, (HttpHeaders{{"Authorization", "Bearer user-token"}, {"Accept", "application/json"}}));
    EXPECT_EQ(h.script->errorPrefixes.at(1), "eBay payment policy request failed");
}

TEST(EbayBusinessPoliciesTest, RefusalAgainstPassingFailure)
{
    EbayAccountDataSnapshot previous;
    previous.policies.fulfillmentPolicies = {summary("F-old")};
    previous.policies.returnPolicies = {summary("R-old"), summary("R-old-2")};
    const std::string refusal = "eBay payment policy request failed: [errorId 20403] User is NOT ELIGIBLE for "
                                "Business Policy.";

    { // The payment request refused: the fulfillment policies already read are dropped too.
        PolicyHarness h;
        h.script->answer(fulfillmentPath, R"({"fulfillmentPolicies":[{"name":"Ship"}]})");
        h.script->fail(paymentPath, 400, refusal);
        EXPECT_EQ(h.run(true, previous), Snapshot::BusinessPolicyStepResult{});
        EXPECT_EQ(h.script->sent.size(), 2u);
        EXPECT_EQ(h.lines.back(), "Payment policy refresh reported this seller is not eligible for business policies. "
                                  "Proceeding in legacy Trading mode without business policies.");
    }
    { // Status 429 on returns, with two previous return policies: they are kept.
        PolicyHarness h;
        h.script->answer(fulfillmentPath, "{}");
        h.script->answer(paymentPath, "{}");
        h.script->fail(returnPath, 429, "eBay return policy request failed: throttled");
        const auto result = h.run(true, previous);
        EXPECT_TRUE(result.isEligible);
        EXPECT_EQ(result.returnPolicies, previous.policies.returnPolicies);
        EXPECT_EQ(h.lines.back(),
                  "WARNING: Return policies refresh failed transiently. Using 2 last-synced return policies.");
    }
    { // An undecodable body counts as passing.
        PolicyHarness h;
        h.script->answer(fulfillmentPath, "not json");
        h.script->answer(paymentPath, "{}");
        h.script->answer(returnPath, "{}");
        EXPECT_EQ(h.run(true, previous).fulfillmentPolicies, previous.policies.fulfillmentPolicies);
    }
    { // A passing failure without previous policies of that kind ends the fetch.
        PolicyHarness h;
        h.script->answer(fulfillmentPath, "{}");
        h.script->fail(paymentPath, 503, "eBay payment policy request failed: down");
        EXPECT_EQ(test::thrownBy<OpenAIItemIdentifierError>([&] { h.run(true, previous); }).statusCode(), 503);
    }
    { // A 500 carrying the refusal words is passing, not a refusal.
        PolicyHarness h;
        h.script->fail(fulfillmentPath, 500, refusal);
        h.script->answer(paymentPath, "{}");
        h.script->answer(returnPath, "{}");
        EXPECT_TRUE(h.run(true, previous).isEligible);
    }
}

TEST(EbayBusinessPoliciesTest, IneligibilityIsReadFromA400Message)
{
    const auto error = [](int status, const char* message) {
        return OpenAIItemIdentifierError::requestFailed(status, message);
    };
    EXPECT_TRUE(Snapshot::isBusinessPolicyIneligibleError(error(400, " Business Policies: error 20403 ")));
    EXPECT_TRUE(Snapshot::isBusinessPolicyIneligibleError(error(400, "business policy: seller NOT eligible")));
    EXPECT_FALSE(Snapshot::isBusinessPolicyIneligibleError(error(400, "seller not eligible")));
    EXPECT_FALSE(Snapshot::isBusinessPolicyIneligibleError(error(500, "business policy not eligible")));
    EXPECT_FALSE(Snapshot::isBusinessPolicyIneligibleError(OpenAIItemIdentifierError::emptyResponse()));
}

TEST(EbayBusinessPoliciesTest, SummariesCarryFallbacksAndDetailLines)
{
    const auto fulfillment = parseJson(R"({"fulfillmentPolicies":[
        {"fulfillmentPolicyId":"F1","name":" ","handlingTime":{"value":2},"globalShipping":false,
         "categoryTypes":[{"name":" Motors "},{"name":"motors"},{"name":"ALL"}],
         "shippingOptions":[{"optionType":"DOMESTIC","shippingServices":[{"shippingCarrierCode":"USPS"},
                                                                          {"shippingServiceCode":"UPSGround"}]},
                            {"optionType":"domestic "},{"optionType":"INTERNATIONAL"}]},
        {"fulfillmentPolicyId":"F1","marketplaceId":"EBAY_GB","handlingTime":{"value":"1","unit":"DAY"}}]})")
                                 .get<EbayFulfillmentPoliciesResponse>();
    const auto summaries = Snapshot::fulfillmentPolicySummaries(fulfillment, "EBAY_US");
    ASSERT_EQ(summaries.size(), 2u);
    EXPECT_EQ(summaries[0].name, "Untitled fulfillment policy");
    EXPECT_EQ(summaries[0].marketplaceID, "EBAY_US");
    EXPECT_EQ(summaries[0].categoryTypes, (std::vector<std::string>{"Motors", "ALL"}));
    EXPECT_EQ(summaries[0].detailLines,
              (std::vector<std::string>{"Handling time: 2", "Shipping options: DOMESTIC, INTERNATIONAL",
                                        "Shipping services: USPS, UPSGround", "Global shipping: No"}));
    EXPECT_EQ(summaries[1].policyID, "F1");
    EXPECT_EQ(summaries[1].marketplaceID, "EBAY_GB");
    EXPECT_EQ(summaries[1].detailLines, std::vector<std::string>{"Handling time: 1 DAY"});

    const auto payment = parseJson(R"({"paymentPolicies":[{},{},{"paymentPolicyId":"  ","immediatePay":true,
        "paymentMethods":[{"paymentMethod":"PAYPAL"},{"paymentMethodType":"CREDIT_CARD","paymentMethod":"X"}]}]})")
                             .get<EbayPaymentPoliciesResponse>();
    const auto payments = Snapshot::paymentPolicySummaries(payment, "EBAY_US");
    EXPECT_EQ(payments[2].policyID, "payment-policy-3");
    EXPECT_EQ(payments[2].detailLines,
              (std::vector<std::string>{"Immediate pay: Yes", "Payment methods: PAYPAL, CREDIT_CARD"}));

    const auto returns = parseJson(R"({"returnPolicies":[{"returnsAccepted":true,"returnPeriod":{"value":30,
        "unit":"DAY"},"returnShippingCostPayer":" BUYER ","refundMethod":"MONEY_BACK","description":" d "}]})")
                             .get<EbayReturnPoliciesResponse>();
    const auto returnSummary = Snapshot::returnPolicySummaries(returns, "EBAY_US").at(0);
    EXPECT_EQ(returnSummary.description, "d");
    EXPECT_EQ(returnSummary.detailLines,
              (std::vector<std::string>{"Returns accepted: Yes", "Return period: 30 DAY",
                                        "Return shipping payer: BUYER", "Refund method: MONEY_BACK"}));
}

} // namespace
} // namespace quendral
