/*
 * Checks how a Trading API call is built, sent and judged, from the request envelope to the parsed
 * answer. Most tests use a harness that joins the real request runner to a fake service; one puts
 * a lambda in the runner's place to see the exact request. A call goes through performXMLRequest,
 * which returns raw bytes, and parseAckResponse then reads them. Seller listings pages take one
 * combined step that also throws on a failed acknowledgement. Two tests check the fake itself,
 * since the others rely on its answers.
 */
#include "QuendralWorkflowCore/TradingXML/EbayTradingRuntimeCoordinator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Http.h"
#include "QuendralFoundation/Locale.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/TradingXML/EbayTradingAckParser.h"
#include "QuendralWorkflowCore/TradingXML/EbayTradingSellerListingsParser.h"
#include "support/FakeEbayTrading.h"
#include "support/ThrownError.h"

namespace quendral {
namespace {

namespace Runtime = EbayTradingRuntimeCoordinator;
namespace Runner = EbayRequestRuntimeCoordinator;

/// The real request runner against the fake Trading service.
struct TradingHarness {
    // The order of these two members matters: trading is built from ebay, and members are
    // initialised in the order they are declared.
    FakeEbayService ebay;
    FakeEbayTrading trading{ebay};
    std::vector<std::string> lines;

    Runtime::Dependencies dependencies()
    {
        // The runner is the live one except for its sleep, which returns at once so that a wait
        // costs no test time.
        auto runner = Runner::Dependencies::live(date::now);
        runner.sleep = [](std::chrono::duration<double>) {};
        return {Runner::makePerformRequest(runner), EbayServiceAddresses::allAt(ebay.origin())};
    }
    // Fills a sandbox request for one fixed item. The logger captures this harness, so a request
    // must not be used once the harness is gone.
    Runtime::Request request(std::string callName, std::string token, std::string siteID = "0")
    {
        // The body has to be built while callName still holds its text, because the initialiser
        // below moves it away.
        std::string body = Runtime::requestEnvelope(callName, {"  <ItemID>110554459381</ItemID>"});
        return {.environment = EbayEnvironment::sandbox,
                .callName = std::move(callName),
                .requestBody = std::move(body),
                .siteID = std::move(siteID),
                .userAccessToken = std::move(token),
                .requestLogger = [this](const std::string& line) { lines.push_back(line); }};
    }
};

// Builds a page with a single active item under the acknowledgement and errors a case asks for, so
// a test can see whether the item survives a warning.
std::string pageAnswer(std::string_view call, std::string_view ack,
                       const std::vector<FakeEbayTrading::TradingError>& errors)
{
    return FakeEbayTrading::answer(call, ack,
                                   "  <ActiveList>\n    <ItemArray>\n      <Item><ItemID>1</ItemID></Item>\n"
                                   "    </ItemArray>\n  </ActiveList>",
                                   errors);
}

TEST(EbayTradingRuntimeCoordinatorTest, ACallGoesOutAsAPostWithTheTradingHeadersAndTheTokenOnlyInItsOwnHeader)
{
    TradingHarness h;
    // The ampersand, angle brackets and quotes would change if the token were escaped as XML, and
    // the header check below expects it unchanged.
    const std::string token = "v^1.1#i^1&<p>'\"";
    h.trading.acceptUserAccessToken(token);
    h.trading.setAnswer("GetItem", FakeEbayTrading::answer("GetItem", "Success", "  <Item><ItemID>1</ItemID></Item>"));

    const auto answer = Runtime::performXMLRequest(h.request("GetItem", token, "3"), h.dependencies());
    EXPECT_NE(std::string(answer.begin(), answer.end()).find("<ItemID>1</ItemID>"), std::string::npos);

    const auto requests = h.trading.requests("GetItem");
    ASSERT_EQ(requests.size(), 1u);
    const auto& sent = requests[0];
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.path, "/ws/api.dll");
    EXPECT_EQ(sent.header("Content-Type"), "text/xml");
    EXPECT_EQ(sent.header("X-EBAY-API-REQUEST-ENCODING"), "xml");
    EXPECT_EQ(sent.header("X-EBAY-API-CALL-NAME"), "GetItem");
    EXPECT_EQ(sent.header("X-EBAY-API-COMPATIBILITY-LEVEL"), "1451");
    EXPECT_EQ(sent.header("X-EBAY-API-SITEID"), "3");
    EXPECT_FALSE(sent.header("Authorization").has_value());
    // The token travels whole in X-EBAY-API-IAF-TOKEN, and neither the body nor a log line holds it.
    EXPECT_EQ(sent.header("X-EBAY-API-IAF-TOKEN"), token);
    EXPECT_EQ(sent.body.find("RequesterCredentials"), std::string::npos);
    EXPECT_EQ(sent.body.find("eBayAuthToken"), std::string::npos);
    // The searched start has no character that XML escaping alters, so an escaped copy of the
    // token would be found as well.
    EXPECT_EQ(sent.body.find("v^1.1"), std::string::npos);
    for (const auto& [name, value] : sent.headers) {
        if (name != "X-EBAY-API-IAF-TOKEN") {
            EXPECT_EQ(value.find("v^1.1"), std::string::npos) << name;
        }
    }
    // Without this check the loop over the lines would pass on an empty list and prove nothing.
    EXPECT_FALSE(h.lines.empty()); // the logger reached the runner
    for (const auto& line : h.lines) EXPECT_EQ(line.find("v^1.1"), std::string::npos) << line;
}

TEST(EbayTradingRuntimeCoordinatorTest, TheHeadersAreSetInTheirOrderAndTheBodyIsSentUnchanged)
{
    HttpRequest captured;
    std::string capturedPrefix;
    Runtime::Dependencies dependencies{
        .performRequest =
            [&](const HttpRequest& request, const std::string& prefix, const EbayRequestLogger&) {
                // The lambda keeps what it is given. The two bytes it returns are not XML, which
                // does no harm because performXMLRequest hands the answer back unparsed.
                captured = request;
                capturedPrefix = prefix;
                return std::vector<std::uint8_t>{'o', 'k'};
            },
        .addresses = EbayServiceAddresses::allAt(*Url::parse("https://api.example.test/")),
    };
    // The mixed line endings would reveal any rewriting of the body on its way out.
    const std::string body = "<?xml version=\"1.0\"?>\n<GetItemRequest>\r\n</GetItemRequest>";
    Runtime::performXMLRequest(
        {.callName = "GetItem", .requestBody = body, .siteID = "3", .userAccessToken = "v^1.1#t"}, dependencies);

    EXPECT_EQ(captured.method, "POST");
    // The base address ends in a slash, and the joined address must still have just one before the
    // path.
    EXPECT_EQ(captured.url, "https://api.example.test/ws/api.dll");
    const HttpHeaders expected{{"Content-Type", "text/xml"},        {"X-EBAY-API-REQUEST-ENCODING", "xml"},
                               {"X-EBAY-API-CALL-NAME", "GetItem"}, {"X-EBAY-API-COMPATIBILITY-LEVEL", "1451"},
                               {"X-EBAY-API-SITEID", "3"},          {"X-EBAY-API-IAF-TOKEN", "v^1.1#t"}};
    // Comparing the whole list makes an extra, missing or moved header fail here.
    EXPECT_EQ(captured.headers, expected);
    // A redirect to another origin drops it, and the runner's log lines mask it.
    EXPECT_TRUE(isSecretHeader("x-ebay-api-iaf-token", captured));
    EXPECT_EQ(std::string(captured.body.begin(), captured.body.end()), body);
    EXPECT_EQ(captured.timeout, std::chrono::seconds(60));
    EXPECT_EQ(capturedPrefix, "eBay GetItem request failed");

    // No address can be formed: nothing is sent.
    dependencies.addresses.apiBaseURL = [](EbayEnvironment) { return Url(); };
    // Cleared so that the empty URL checked at the end shows that the lambda did not run again.
    captured = {};
    const auto error = test::thrownBy<OpenAIItemIdentifierError>(
        [&] { Runtime::performXMLRequest({.callName = "GetItem"}, dependencies); });
    EXPECT_EQ(error.statusCode(), -1);
    EXPECT_EQ(error.message(), "Failed to build Trading API request URL.");
    EXPECT_TRUE(captured.url.empty());
}

// An HTTP error reaches the caller with its own status, 503, and a message that names the call.
// The single recorded request matters because repeating a call that adds a listing could add it
// twice.
TEST(EbayTradingRuntimeCoordinatorTest, HttpFailuresComeFromTheRunnerOnceWithTheCallsPrefix)
{
    TradingHarness h;
    h.trading.enqueue("AddFixedPriceItem", FakeEbayTrading::xml("<html>Service Unavailable</html>", 503));
    const auto error = test::thrownBy<OpenAIItemIdentifierError>(
        [&] { Runtime::performXMLRequest(h.request("AddFixedPriceItem", "token"), h.dependencies()); });
    EXPECT_EQ(error.statusCode(), 503);
    EXPECT_EQ(error.message().rfind("eBay AddFixedPriceItem request failed: ", 0), 0u) << error.message();
    EXPECT_EQ(h.trading.requests().size(), 1u); // a POST is never repeated
}

// A Failure acknowledgement does not throw here; the caller gets it with the messages and can ask
// isFailureAck. A message is the code in brackets, the short text, the long text and then the
// parameters, as in 0=Title. An empty long text adds nothing, so the second message ends with the
// short one.
TEST(EbayTradingRuntimeCoordinatorTest, ParseAckResponseReadsTheAnswerWithoutJudgingIt)
{
    TradingHarness h;
    h.trading.setAnswer("AddFixedPriceItem",
                        FakeEbayTrading::answer("AddFixedPriceItem", "Failure", "",
                                                {{"240",
                                                  "The item cannot be listed or modified.",
                                                  "The title and/or description may contain improper words.",
                                                  "Error",
                                                  {{"0", "Title"}}},
                                                 {"21919303", "Best Offer is not available.", "", "Warning"}}));
    const auto body = Runtime::performXMLRequest(h.request("AddFixedPriceItem", "token"), h.dependencies());
    const auto ack = Runtime::parseAckResponse(body);
    EXPECT_EQ(ack.ack, "Failure");
    EXPECT_EQ(ack.errorMessages,
              (std::vector<std::string>{"[240] The item cannot be listed or modified. The title and/or description may "
                                        "contain improper words. ErrorParameters: 0=Title",
                                        "[21919303] Best Offer is not available."}));
    EXPECT_TRUE(EbayTradingAckParser::isFailureAck(ack.ack));
    EXPECT_EQ(EbayTradingAckParser::failureMessage("AddFixedPriceItem", ack.errorMessages),
              "AddFixedPriceItem failed: " + ack.errorMessages[0] + " " + ack.errorMessages[1]);

    // The elements are never closed, so this page is not well-formed XML and reading it throws.
    const std::string notXML = "<html><body>Bad gateway";
    const auto error = test::thrownBy<OpenAIItemIdentifierError>(
        [&] { Runtime::parseAckResponse(std::vector<std::uint8_t>(notXML.begin(), notXML.end())); });
    EXPECT_EQ(error.statusCode(), -1);
    EXPECT_EQ(error.message().rfind("Failed to parse Trading API response: ", 0), 0u) << error.message();
    // The text from what() puts the status in front of what message() returns.
    EXPECT_EQ(std::string(error.what()).rfind("API request failed (-1): Failed to parse Trading API response: ", 0),
              0u);
}

TEST(EbayTradingRuntimeCoordinatorTest, ASellerListingsPageFailsOnFailureAndPartialFailureOnly)
{
    TradingHarness h;
    struct Case {
        std::string ack;
        std::vector<FakeEbayTrading::TradingError> errors;
        std::optional<std::string> failure;
    };
    // A case without a failure text is a page that must be accepted, which includes an empty
    // acknowledgement and a warning. Case and outer blanks are ignored, so FAILURE and the padded
    // PartialFailure both fail. With no errors a fixed sentence stands in, and the messages are
    // joined without their codes, unlike those of parseAckResponse.
    const std::vector<Case> cases{
        {"Success", {}, std::nullopt},
        {"", {}, std::nullopt},
        {"Warning",
         {{"21917062", "Listing may be ended.", "", "Warning"}, {"21916750", "Second warning.", "", "Warning"}},
         std::nullopt},
        {"  PartialFailure \n", {}, "GetSellerEvents failed: Unknown Trading API failure."},
        {"FAILURE",
         {{"931", "Auth token is invalid.", "Validation failed."}, {"10007", "Internal error.", ""}},
         "GetSellerEvents failed: Auth token is invalid. Validation failed. Internal error."},
    };
    for (const auto& c : cases) {
        h.trading.enqueue("GetSellerEvents", FakeEbayTrading::xml(pageAnswer("GetSellerEvents", c.ack, c.errors)));
        const auto request = h.request("GetSellerEvents", "token");
        if (c.failure) {
            const auto error = test::thrownBy<OpenAIItemIdentifierError>(
                [&] { Runtime::performParsedSellerListingsRequest(request, h.dependencies()); });
            EXPECT_EQ(error.statusCode(), -1) << c.ack;
            EXPECT_EQ(error.message(), *c.failure);
        } else {
            const auto page = Runtime::performParsedSellerListingsRequest(request, h.dependencies());
            EXPECT_EQ(page.ack, text::trimmed(c.ack));
            EXPECT_EQ(page.items.size(), 1u);
            // Warnings on an accepted page are kept for the caller: the third case must report
            // both of its messages.
            EXPECT_EQ(page.errorMessages.size(), c.errors.size()) << c.ack;
        }
    }

    // A page that is not XML at all.
    h.trading.enqueue("GetMyeBaySelling", ScriptedResponse::text("Service temporarily unavailable"));
    // The body arrives but cannot be read as a page. The prefix of this error names eBay, unlike
    // the one from parseAckResponse.
    const auto error = test::thrownBy<OpenAIItemIdentifierError>(
        [&] { Runtime::performParsedSellerListingsRequest(h.request("GetMyeBaySelling", "token"), h.dependencies()); });
    EXPECT_EQ(error.statusCode(), -1);
    EXPECT_EQ(error.message().rfind("Failed to parse eBay Trading API response: ", 0), 0u) << error.message();
}

TEST(EbayTradingRuntimeCoordinatorTest, TheFakeRefusesWhatEbayRefusesBeforeACallRuns)
{
    TradingHarness h;
    h.trading.setAnswer("GetItem", FakeEbayTrading::answer("GetItem", "Success", ""));
    const auto readAck = [&](Runtime::Request request) {
        return Runtime::parseAckResponse(Runtime::performXMLRequest(request, h.dependencies()));
    };
    // A refusal comes back as an ordinary answer with error 931, so it is read from the
    // acknowledgement and not caught as an exception.
    EXPECT_EQ(readAck(h.request("GetItem", "  ")).errorMessages.at(0).rfind("[931] Auth token is invalid.", 0), 0u);
    // An OAuth token in RequesterCredentials, as Auth'n'Auth tokens travel, is refused even beside the header.
    auto inBody = h.request("GetItem", "token");
    inBody.requestBody = Runtime::requestEnvelope(
        "GetItem",
        {"  <RequesterCredentials>", "    <eBayAuthToken>token</eBayAuthToken>", "  </RequesterCredentials>"});
    const auto refused = readAck(inBody);
    EXPECT_EQ(refused.ack, "Failure");
    EXPECT_EQ(refused.errorMessages,
              std::vector<std::string>{
                  "[931] Auth token is invalid. Validation of the authentication token in API request failed."});
    // GetItem is the one call given an answer above, so this other call is refused as unsupported.
    EXPECT_EQ(
        readAck(h.request("GetUserPreferences", "token")).errorMessages.at(0).rfind("[2] Unsupported API call.", 0),
        0u);
    // The token is good here; the unclosed root element alone causes the refusal.
    auto broken = h.request("GetItem", "token");
    broken.requestBody = "<GetItemRequest>";
    EXPECT_EQ(readAck(broken).errorMessages.at(0).rfind("[5] XML Parse error.", 0), 0u);
    EXPECT_EQ(readAck(h.request("GetItem", "token")).ack, "Success");
    // Refused calls are recorded too. The blank token, the token in the body, the broken XML and
    // the success make four GetItem calls, and GetUserPreferences is the fifth.
    EXPECT_EQ(h.trading.requests("GetItem").size(), 4u);
    EXPECT_EQ(h.trading.requests().size(), 5u);
}

TEST(EbayTradingRuntimeCoordinatorTest, TheFakeAnswersFromTheRequestWhenAskedTo)
{
    // Three sources of answers are set up for one call, and they are not used in the order they
    // are set. The queued answer, added last, is served first and once. Then the handler goes
    // before the standing answer, whose item 0 would show up otherwise.
    TradingHarness h;
    h.trading.setAnswer("GetItem", FakeEbayTrading::answer("GetItem", "Success", "<Item><ItemID>0</ItemID></Item>"));
    h.trading.setHandler("GetItem", [](const RecordedRequest& request) {
        const auto ids = FakeEbayTrading::requestElementTexts(request, "GetItemRequest/ItemID");
        return FakeEbayTrading::xml(FakeEbayTrading::answer("GetItem", "Success",
                                                            "<Item><ItemID>" + ids.at(0) + "</ItemID><Title>For " +
                                                                ids.at(0) + "</Title></Item>"));
    });
    h.trading.enqueue("GetItem", FakeEbayTrading::xml("<GetItemResponse><Ack>Failure</Ack></GetItemResponse>"));

    const auto ackOf = [&] {
        return Runtime::parseAckResponse(Runtime::performXMLRequest(h.request("GetItem", "token"), h.dependencies()));
    };
    EXPECT_EQ(ackOf().ack, "Failure"); // the queued answer first
    const auto answered = ackOf();
    EXPECT_EQ(answered.ack, "Success");
    EXPECT_EQ(answered.itemID, "110554459381"); // then the handler, over the standing answer
    // The bare element name works as well as the path from the root that the handler uses. A name
    // that does not occur gives an empty list, not an error.
    EXPECT_EQ(FakeEbayTrading::requestElementTexts(h.trading.requests("GetItem").at(1), "ItemID"),
              std::vector<std::string>{"110554459381"});
    EXPECT_TRUE(FakeEbayTrading::requestElementTexts(h.trading.requests().at(0), "Missing").empty());
}

TEST(EbayTradingRuntimeCoordinatorTest, TextServicesOfRequestBodies)
{
    // Marketplace names are trimmed and matched without regard to case. The motors marketplace and
    // an empty name both give 0, the same as EBAY_US.
    const std::vector<std::pair<std::string, std::string>> sites{
        {" ebay_de\n", "77"}, {"EBAY_AU", "15"},  {"EBAY_CA", "2"}, {"EBAY_ES", "186"},      {"EBAY_FR", "71"},
        {"EBAY_GB", "3"},     {"EBAY_IT", "101"}, {"EBAY_US", "0"}, {"EBAY_MOTORS_US", "0"}, {"", "0"},
    };
    for (const auto& [marketplace, site] : sites) EXPECT_EQ(Runtime::siteID(marketplace), site) << marketplace;

    EXPECT_EQ(Runtime::xmlEscaped("a&b<c>d\"e'f\ng"), "a&amp;b&lt;c&gt;d&quot;e&apos;f\ng");
    // Text that already looks escaped is escaped again, so callers must pass raw text and escape
    // it just once.
    EXPECT_EQ(Runtime::xmlEscaped("&amp;"), "&amp;amp;");

    // Selectors are joined by line breaks with none after the last, and their names are escaped.
    // An empty list gives an empty string.
    EXPECT_EQ(Runtime::outputSelectorsXML({"ItemID"}), "  <OutputSelector>ItemID</OutputSelector>");
    EXPECT_EQ(Runtime::outputSelectorsXML({"ItemID", "Item.A&B"}),
              "  <OutputSelector>ItemID</OutputSelector>\n  <OutputSelector>Item.A&amp;B</OutputSelector>");
    EXPECT_EQ(Runtime::outputSelectorsXML({}), "");

    // A distant time zone and a foreign locale are set to show that neither affects the result.
    // The first value is 10:00:00.500 in UTC, although it is half past three in the afternoon in
    // Kolkata.
    date::setDefaultTimeZone("Asia/Kolkata");
    locale::setCurrentLocale("de_DE");
    EXPECT_EQ(Runtime::dateString(date::fromUnixSeconds(1'714'557'600.5)), "2024-05-01T10:00:00.500Z");
    EXPECT_EQ(Runtime::dateString(date::fromUnixSeconds(0)), "1970-01-01T00:00:00.000Z");
    // Both settings are changed again so that later tests do not run under them. The checks above
    // are EXPECTs, which carry on after a failure, so these lines are still reached.
    locale::setCurrentLocale("en_US");
    date::setDefaultTimeZone("America/New_York");

    // The call name gets Request appended in both the opening and the closing tag. The given lines
    // go between them unchanged, and no line break follows the end.
    EXPECT_EQ(Runtime::requestEnvelope("GetUserPreferences",
                                       {"  <ShowSellerProfilePreferences>true</ShowSellerProfilePreferences>"}),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<GetUserPreferencesRequest xmlns=\"urn:ebay:apis:eBLBaseComponents\">\n"
              "  <ShowSellerProfilePreferences>true</ShowSellerProfilePreferences>\n"
              "</GetUserPreferencesRequest>");
}

} // namespace
} // namespace quendral
