#include "QuendralWorkflowCore/EbayAccountSync/EbayAccountSnapshotCoordinator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/TradingXML/EbayTradingAckParser.h"
#include "support/FakeEbayTrading.h"

namespace quendral {
namespace {

namespace Snapshot = EbayAccountSnapshotCoordinator;
namespace Runner = EbayRequestRuntimeCoordinator;

std::string preferencesAnswer(std::string_view ack, bool optedIn,
                              const std::vector<FakeEbayTrading::TradingError>& errors = {})
{
    return FakeEbayTrading::answer("GetUserPreferences", ack,
                                   std::string("  <SellerProfilePreferences>\n    <SellerProfileOptedIn>") +
                                       (optedIn ? "true" : "false") +
                                       "</SellerProfileOptedIn>\n  </SellerProfilePreferences>",
                                   errors);
}

/// The real request runner against the fake Trading service.
struct PreferencesHarness {
    FakeEbayService ebay;
    FakeEbayTrading trading{ebay};
    std::vector<std::string> lines;

    Snapshot::Dependencies dependencies()
    {
        auto runner = Runner::Dependencies::live(date::now);
        runner.sleep = [](std::chrono::duration<double>) {};
        Snapshot::Dependencies dependencies;
        dependencies.performRequest = Runner::makePerformRequest(runner);
        dependencies.addresses = EbayServiceAddresses::allAt(ebay.origin());
        return dependencies;
    }
    Snapshot::UserPreferencesRequest request(std::string token, std::string marketplace = "EBAY_US")
    {
        return {.environment = EbayEnvironment::sandbox,
                .accessToken = std::move(token),
                .marketplaceID = std::move(marketplace),
                .requestLogger = [this](const std::string& line) { lines.push_back(line); }};
    }
};

TEST(EbayUserPreferencesTest, TheRequestCarriesTheTokenInItsHeaderAndTheMarketplacesSite)
{
    PreferencesHarness h;
    const std::string token = "v^1.1#i&<p>'\"";
    h.trading.acceptUserAccessToken(token);
    h.trading.setAnswer("GetUserPreferences", preferencesAnswer("Success", true));

    EXPECT_TRUE(Snapshot::fetchSellerProfileOptIn(h.request(token, "EBAY_GB"), h.dependencies()));

    const auto sent = h.trading.requests("GetUserPreferences");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].body, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                            "<GetUserPreferencesRequest xmlns=\"urn:ebay:apis:eBLBaseComponents\">\n"
                            "  <ShowSellerProfilePreferences>true</ShowSellerProfilePreferences>\n"
                            "  <WarningLevel>High</WarningLevel>\n"
                            "</GetUserPreferencesRequest>");
    const auto header = [&sent](const std::string& name) {
        for (const auto& [key, value] : sent[0].headers)
            if (text::equalsAsciiCaseInsensitive(key, name)) return value;
        return std::string("(none)");
    };
    EXPECT_EQ(header("X-EBAY-API-CALL-NAME"), "GetUserPreferences");
    EXPECT_EQ(header("X-EBAY-API-SITEID"), "3");
    EXPECT_EQ(header("X-EBAY-API-COMPATIBILITY-LEVEL"), "1451");
    EXPECT_EQ(header("Authorization"), "(none)");
    EXPECT_EQ(header("X-EBAY-API-IAF-TOKEN"), token);
    ASSERT_FALSE(h.lines.empty());
    EXPECT_EQ(h.lines.front(), "Fetching eBay seller profile preferences via Trading GetUserPreferences.");
    for (const auto& line : h.lines) EXPECT_EQ(line.find("i&<p>"), std::string::npos) << line;
}

TEST(EbayUserPreferencesTest, AcknowledgementsDecideTheAnswer)
{
    struct Case {
        std::string ack;
        std::vector<FakeEbayTrading::TradingError> errors;
        std::optional<std::string> failure;
    };
    const std::vector<Case> cases = {
        {"Success", {}, std::nullopt},
        {"Warning", {{"21917053", "A", "A", "Warning"}}, std::nullopt},
        {" PartialFailure ", {{"1", "A", ""}, {"2", "B", ""}}, "GetUserPreferences failed: A B"},
        {"failure", {}, "GetUserPreferences failed: Unknown Trading API failure."},
    };
    for (const Case& c : cases) {
        PreferencesHarness h;
        h.trading.setAnswer("GetUserPreferences", preferencesAnswer(c.ack, true, c.errors));
        if (!c.failure) {
            const auto answer = Snapshot::fetchUserPreferences(h.request("token"), h.dependencies());
            EXPECT_TRUE(answer.sellerProfileOptedIn) << c.ack;
            continue;
        }
        try {
            Snapshot::fetchUserPreferences(h.request("token"), h.dependencies());
            ADD_FAILURE() << c.ack << " did not fail";
        } catch (const OpenAIItemIdentifierError& error) {
            EXPECT_EQ(error.statusCode(), -1);
            EXPECT_EQ(error.message(), *c.failure);
        }
    }
}

TEST(EbayUserPreferencesTest, AnAnswerThatIsNotXMLFailsWithTheReadersError)
{
    PreferencesHarness h;
    h.trading.enqueue("GetUserPreferences", FakeEbayTrading::xml("not xml at all"));
    EXPECT_THROW(Snapshot::fetchUserPreferences(h.request("token"), h.dependencies()), EbayTradingAckParserError);
}

} // namespace
} // namespace quendral
