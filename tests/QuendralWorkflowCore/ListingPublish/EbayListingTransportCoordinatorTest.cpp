#include "QuendralWorkflowCore/ListingPublish/EbayListingTransportCoordinator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Http.h"
#include "QuendralFoundation/Text.h"
#include "support/ScratchFolder.h"
#include "support/ThrownError.h"

namespace quendral {
namespace {

namespace Transport = EbayListingTransportCoordinator;
using Payload = EbayListingPayloadResolver::DraftUploadPayload;

/// Answers uploads with numbered addresses and the Trading call with `tradingAnswer`.
struct TransportHarness {
    test_support::ScratchFolder scratch;
    std::vector<HttpRequest> requests;
    std::string tradingAnswer =
        "<AddFixedPriceItemResponse><Ack>Success</Ack><ItemID>110</ItemID></AddFixedPriceItemResponse>";
    int failingUpload = 0;
    int tokenCalls = 0;
    std::vector<std::string> lines;
    /// When set, the Trading call throws what it throws instead of answering.
    std::function<void()> tradingFailure;

    Transport::Dependencies dependencies()
    {
        Transport::Dependencies d;
        d.resolveUserAccessToken = [this](EbayEnvironment, const EbayOAuthEnvironmentCredentials&) {
            ++tokenCalls;
            return std::string("tok&1");
        };
        d.performRequest = [this](const HttpRequest& request, const std::string&, const EbayRequestLogger&) {
            requests.push_back(request);
            std::string answer = tradingAnswer;
            if (text::contains(request.url, "create_image_from_file")) {
                if (static_cast<int>(requests.size()) == failingUpload)
                    throw OpenAIItemIdentifierError::requestFailed(503, "eBay image upload request failed: busy");
                answer = R"({"imageUrl":"https://i/)" + std::to_string(requests.size()) + "\"}";
            } else if (tradingFailure) {
                tradingFailure();
            }
            return std::vector<std::uint8_t>(answer.begin(), answer.end());
        };
        d.addresses = EbayServiceAddresses::allAt(*Url::parse("https://api.test"));
        d.itemPageBaseURL = [](EbayEnvironment) { return std::string("https://www.ebay.test/itm/"); };
        return d;
    }

    Payload payload(int photos = 1)
    {
        Payload p;
        p.publishStructureMode = EbayDraftPublishStructureMode::businessPolicies;
        p.marketplaceID = "EBAY_US";
        p.sku = std::string(50, 'S');
        p.title = "Bowl & <Lid>";
        p.description = "Nice.";
        p.categoryID = "20625";
        p.priceText = "49.50";
        p.currency = "usd";
        p.availableQuantity = 1;
        p.postalCode = "97201";
        p.country = "us";
        p.listingDuration = "gtc";
        p.fulfillmentPolicyID = "F1";
        p.paymentPolicyID = "P1";
        p.returnPolicyID = "R1";
        p.dispatchTimeMax = 2;
        p.shippingServiceCode = "USPSPriority";
        p.shippingCostText = "5";
        for (int i = 1; i <= photos; ++i) {
            p.imageFilePaths.push_back(scratch.path() / (std::to_string(i) + ".jpg"));
            files::writeAtomically(p.imageFilePaths.back(), std::string_view("JPEG"));
        }
        return p;
    }

    EbayDraftUploadResult publish(const Payload& p, CancellationToken cancellation = {})
    {
        return Transport::publishDraftListing({.environment = EbayEnvironment::production,
                                               .credentials = {},
                                               .payload = p,
                                               .requestLogger = [this](const std::string& l) { lines.push_back(l); },
                                               .cancellation = cancellation},
                                              dependencies());
    }
    std::string tradingBody() const { return std::string(requests.back().body.begin(), requests.back().body.end()); }
};

TEST(EbayListingTransportCoordinatorTest, ABusinessPolicyListingSendsProfilesAndNoLegacyTerms)
{
    TransportHarness harness;
    auto p = harness.payload(2);
    p.legacyShippingDetails = TradingShippingDetailsSnapshot{};
    p.returnsAccepted = true;
    const auto result = harness.publish(p);
    EXPECT_EQ(result.sku, std::string(50, 'S'));
    EXPECT_EQ(result.offerID, "");
    EXPECT_EQ(result.listingID, "110");
    EXPECT_EQ(result.listingURL->string(), "https://www.ebay.test/itm/110");
    ASSERT_EQ(harness.requests.size(), 3U);
    const auto& trading = harness.requests.back();
    EXPECT_EQ(trading.url, "https://api.test/ws/api.dll");
    EXPECT_EQ(trading.headers.at(2),
              (std::pair<std::string, std::string>{"X-EBAY-API-CALL-NAME", "AddFixedPriceItem"}));
    // The token goes unescaped in its header; the body carries no credentials.
    EXPECT_EQ(trading.headers.back(), (std::pair<std::string, std::string>{"X-EBAY-API-IAF-TOKEN", "tok&1"}));
    const std::string body = harness.tradingBody();
    EXPECT_EQ(body.find("RequesterCredentials"), std::string::npos);
    EXPECT_EQ(body.find("tok&"), std::string::npos);
    EXPECT_NE(body.find("    <Title>Bowl &amp; &lt;Lid&gt;</Title>"), std::string::npos);
    EXPECT_NE(body.find("    <StartPrice currencyID=\"USD\">49.50</StartPrice>"), std::string::npos);
    EXPECT_NE(body.find("        <ShippingProfileID>F1</ShippingProfileID>"), std::string::npos);
    EXPECT_NE(body.find("      <PictureURL>https://i/2</PictureURL>"), std::string::npos);
    for (const char* absent : {"DispatchTimeMax", "ShippingDetails", "ReturnPolicy", "BestOfferDetails"})
        EXPECT_EQ(body.find(absent), std::string::npos) << absent;
    EXPECT_EQ(harness.lines.front(), "Draft upload request validated for marketplace EBAY_US.");
    EXPECT_EQ(harness.lines.at(1),
              "Best Offer settings resolved: enabled=not supplied, minimum=(none), auto_accept=(none).");
    EXPECT_EQ(harness.lines.back(),
              "Trading create succeeded. listing_id=110, listing_url=https://www.ebay.test/itm/110.");
}

TEST(EbayListingTransportCoordinatorTest, LocalChecksRefuseBeforeAnyTraffic)
{
    struct Case {
        const char* name;
        std::function<void(Payload&)> change;
        std::string message;
    };
    const std::vector<Case> cases{
        {"quantity", [](Payload& p) { p.availableQuantity = 0; }, "Missing one or more required eBay listing fields."},
        {"title", [](Payload& p) { p.title = "  "; }, "Missing one or more required eBay listing fields."},
        // A text past eBay's limit is never sent cut.
        {"long title", [](Payload& p) { p.title = std::string(81, 't'); },
         "Title has 81 characters; eBay takes at most 80. Shorten it and save again."},
        {"long label", [](Payload& p) { p.sku = " " + std::string(51, 'S') + " "; },
         "Custom label (SKU) has 51 characters; eBay takes at most 50. Shorten it and save again."},
        {"photos", [](Payload& p) { p.imageFilePaths.clear(); }, "Missing one or more required eBay listing fields."},
        {"policy", [](Payload& p) { p.paymentPolicyID = ""; }, "Missing one or more required business policy IDs."},
        {"dispatch",
         [](Payload& p) {
             p.publishStructureMode = EbayDraftPublishStructureMode::legacyTrading;
             p.dispatchTimeMax.reset();
         },
         "Missing one or more required legacy Trading shipping fields."},
        {"flat cost",
         [](Payload& p) {
             p.publishStructureMode = EbayDraftPublishStructureMode::legacyTrading;
             p.shippingCostText = "";
         },
         "Missing one or more required legacy Trading shipping fields."},
        {"returns",
         [](Payload& p) {
             p.publishStructureMode = EbayDraftPublishStructureMode::legacyTrading;
             p.returnsAccepted = true;
         },
         "Legacy Trading return settings are incomplete."},
        {"weight",
         [](Payload& p) {
             p.packageWeightAndSize = {{.packageType = {},
                                        .weightValue = 0.0,
                                        .weightUnit = "POUND",
                                        .length = {},
                                        .width = {},
                                        .height = {},
                                        .dimensionUnit = {}}};
         },
         "Package weight must be greater than zero."},
        {"weight unit",
         [](Payload& p) {
             p.packageWeightAndSize = {{.packageType = {},
                                        .weightValue = 1.0,
                                        .weightUnit = " ",
                                        .length = {},
                                        .width = {},
                                        .height = {},
                                        .dimensionUnit = {}}};
         },
         "Package weight unit is required when package weight is set."},
        {"dimensions",
         [](Payload& p) {
             p.packageWeightAndSize = {{.packageType = {},
                                        .weightValue = {},
                                        .weightUnit = {},
                                        .length = 10.0,
                                        .width = {},
                                        .height = {},
                                        .dimensionUnit = "INCH"}};
         },
         "Package length, width, and height must all be set to values greater than zero."},
        {"dimension unit",
         [](Payload& p) {
             p.packageWeightAndSize = {{.packageType = {},
                                        .weightValue = {},
                                        .weightUnit = {},
                                        .length = 1.0,
                                        .width = 1.0,
                                        .height = 1.0,
                                        .dimensionUnit = {}}};
         },
         "Package dimensions unit is required when package dimensions are set."},
    };
    for (const auto& c : cases) {
        TransportHarness harness;
        auto p = harness.payload();
        c.change(p);
        EXPECT_EQ(test::thrownBy<OpenAIItemIdentifierError>([&] { harness.publish(p); }).message(), c.message)
            << c.name;
        EXPECT_EQ(harness.tokenCalls, 0) << c.name;
        EXPECT_TRUE(harness.requests.empty()) << c.name;
    }
    // Calculated legacy shipping needs no cost.
    TransportHarness harness;
    auto p = harness.payload();
    p.publishStructureMode = EbayDraftPublishStructureMode::legacyTrading;
    p.shippingRateType = "Calculated";
    p.shippingCostText = "";
    EXPECT_NO_THROW(harness.publish(p));
}

TEST(EbayListingTransportCoordinatorTest, AFailedUploadListsNothingAndLaterPhotosStayHome)
{
    TransportHarness harness;
    harness.failingUpload = 2;
    EXPECT_EQ(test::thrownBy<OpenAIItemIdentifierError>([&] { harness.publish(harness.payload(3)); }).statusCode(),
              503);
    EXPECT_EQ(harness.requests.size(), 2U);
}

TEST(EbayListingTransportCoordinatorTest, TheAcknowledgementDecides)
{
    TransportHarness harness;
    harness.tradingAnswer = "<R><Ack> PartialFailure </Ack></R>";
    EXPECT_EQ(test::thrownBy<OpenAIItemIdentifierError>([&] { harness.publish(harness.payload()); }).message(),
              "AddFixedPriceItem failed: Unknown Trading API failure.");
    // eBay took the create and named no listing: it may exist.
    harness.tradingAnswer = "<R><Ack>Warning</Ack></R>";
    EXPECT_EQ(test::thrownBy<ListingCreateOutcomeUnknownError>([&] { harness.publish(harness.payload()); }).cause(),
              "AddFixedPriceItem response did not include an ItemID.");
    harness.tradingAnswer =
        "<R><Ack>Warning</Ack><ItemID> 77 </ItemID><ListingDetails><ViewItemURL>https://www.ebay.com/itm/77</ViewItemURL></ListingDetails></R>";
    EXPECT_EQ(harness.publish(harness.payload()).listingURL->string(), "https://www.ebay.com/itm/77");
}

// A draft edited since a create eBay never confirmed: eBay refuses the repeat
// and keeps the listing that create made, with its content, so the listing is
// revised to the draft at once, with the photos this publish uploaded. An
// unchanged draft sends no revision; a failed one names the listing.
TEST(EbayListingTransportCoordinatorTest, ARefusedRepeatOfAnEditedDraftRevisesTheListingTheEarlierCreateMade)
{
    const std::string refused =
        "<R><Ack>Failure</Ack><Errors><ShortMessage>Duplicate UUID used.</ShortMessage><ErrorCode>488</ErrorCode>"
        "<ErrorParameters ParamID=\"1\"><Value>4503632367</Value></ErrorParameters></Errors></R>";
    const auto callNames = [](const TransportHarness& harness) {
        std::vector<std::string> names;
        for (const auto& request : harness.requests)
            for (const auto& [name, value] : request.headers)
                if (name == "X-EBAY-API-CALL-NAME") names.push_back(value);
        return names;
    };
    for (const bool edited : {false, true}) {
        SCOPED_TRACE(edited);
        TransportHarness harness;
        harness.tradingAnswer = refused;
        // The create is refused; what follows it is answered as a revision eBay accepts.
        harness.tradingFailure = [&] {
            harness.tradingAnswer = "<R><Ack>Success</Ack><ItemID>4503632367</ItemID></R>";
        };
        auto payload = harness.payload(2);
        payload.listingUUID = "9CEBD9A6825644EC8D06C436D6CF494B";
        payload.reviseListingMadeEarlier = edited;
        const auto result = harness.publish(payload);
        EXPECT_EQ(result.listingID, "4503632367");
        EXPECT_EQ(result.listingURL->string(), "https://www.ebay.test/itm/4503632367");
        EXPECT_EQ(result.origin,
                  edited ? EbayDraftUploadOrigin::earlierCreateRevised : EbayDraftUploadOrigin::earlierCreate);
        if (!edited) {
            EXPECT_EQ(callNames(harness), std::vector<std::string>{"AddFixedPriceItem"});
            continue;
        }
        EXPECT_EQ(callNames(harness), (std::vector<std::string>{"AddFixedPriceItem", "ReviseFixedPriceItem"}))
            << "no photo is uploaded twice";
        const std::string revision = harness.tradingBody();
        EXPECT_NE(revision.find("    <ItemID>4503632367</ItemID>"), std::string::npos);
        EXPECT_NE(revision.find("    <Title>Bowl &amp; &lt;Lid&gt;</Title>"), std::string::npos);
        EXPECT_NE(revision.find("<PictureURL>https://i/1</PictureURL>"), std::string::npos) << revision;
        EXPECT_NE(revision.find("<PictureURL>https://i/2</PictureURL>"), std::string::npos);
        EXPECT_EQ(revision.find("<UUID>"), std::string::npos);
    }

    TransportHarness failing;
    failing.tradingAnswer = refused; // the revision is refused as well
    auto payload = failing.payload();
    payload.reviseListingMadeEarlier = true;
    const std::string message = test::thrownBy<OpenAIItemIdentifierError>([&] { failing.publish(payload); }).message();
    EXPECT_TRUE(text::startsWith(message, "eBay already holds listing 4503632367, made by an earlier publish of this "
                                          "draft, but revising it to the draft's current content failed: "))
        << message;
    EXPECT_TRUE(text::endsWith(message, " The draft is kept; publishing it again retries the revision.")) << message;
}

// An answer that does not say what eBay did with a create it received used to
// be a plain failure, and the next publish listed the item a second time.
TEST(EbayListingTransportCoordinatorTest, EveryCreateCarriesTheDraftsUUIDAndAnUnclearAnswerIsAnUnknownOutcome)
{
    enum class Outcome { listed, unknown, failed };
    struct Case {
        const char* name;
        std::string answer;
        std::function<void()> failure;
        Outcome outcome;
        std::string detail; ///< the listing id, the unknown outcome's cause, or the failure's message
    };
    const std::string duplicate =
        "<AddFixedPriceItemResponse><Ack>Failure</Ack><Errors><ShortMessage>Duplicate UUID used.</ShortMessage>"
        "<LongMessage>The specified UUID has already been used; ListedByRequestAppId=1, item ID=4503632367."
        "</LongMessage><ErrorCode>488</ErrorCode><SeverityCode>Error</SeverityCode>"
        "<ErrorParameters ParamID=\"0\"><Value>1</Value></ErrorParameters>"
        "<ErrorParameters ParamID=\"1\"><Value>4503632367</Value></ErrorParameters>"
        "<ErrorClassification>RequestError</ErrorClassification></Errors></AddFixedPriceItemResponse>";
    const auto throwing = [](auto error) { return [error] { throw error; }; };
    const std::vector<Case> cases = {
        {"listed", "<R><Ack>Success</Ack><ItemID>110</ItemID></R>", {}, Outcome::listed, "110"},
        {"a repeat eBay refuses, naming the listing", duplicate, {}, Outcome::listed, "4503632367"},
        {"a repeat of a call eBay says succeeded",
         "<R><Ack>Failure</Ack><DuplicateInvocationDetails><Status>Success</Status><InvocationTrackingID>4503632367"
         "</InvocationTrackingID></DuplicateInvocationDetails></R>",
         {},
         Outcome::listed,
         "4503632367"},
        {"a repeat of a call eBay says is still running",
         "<R><Ack>Failure</Ack><DuplicateInvocationDetails><Status>InProgress</Status><InvocationTrackingID>"
         "4503632367</InvocationTrackingID></DuplicateInvocationDetails></R>",
         {},
         Outcome::unknown,
         "AddFixedPriceItem was refused as a repeat of an earlier create that eBay says is still in progress."},
        {"a repeat of a call eBay says failed, with error 488 naming a listing",
         text::replacingAll(duplicate, "</Errors>",
                            "</Errors><DuplicateInvocationDetails><Status> failure </Status>"
                            "</DuplicateInvocationDetails>"),
         {},
         Outcome::unknown,
         "AddFixedPriceItem was refused as a repeat of an earlier create that eBay says failed."},
        {"a repeat naming an item id that is no number",
         text::replacingAll(duplicate, "<Value>4503632367</Value>", "<Value>4503632367x</Value>"),
         {},
         Outcome::unknown,
         ""},
        {"PartialFailure naming the listing",
         "<R><Ack>PartialFailure</Ack><Errors><ShortMessage>Some specifics dropped.</ShortMessage></Errors>"
         "<ItemID>4503632368</ItemID></R>",
         {},
         Outcome::listed,
         "4503632368"},
        {"Failure naming a listing",
         "<R><Ack>Failure</Ack><Errors><ShortMessage>Internal error.</ShortMessage></Errors>"
         "<ItemID>4503632369</ItemID></R>",
         {},
         Outcome::unknown,
         "AddFixedPriceItem failed: Internal error."},
        {"a repeat eBay names no listing for",
         "<R><Ack>Failure</Ack><Errors><ShortMessage>Duplicate UUID used.</ShortMessage><ErrorCode>488</ErrorCode>"
         "</Errors></R>",
         {},
         Outcome::unknown,
         "AddFixedPriceItem failed: [488] Duplicate UUID used."},
        {"success without an ItemID",
         "<R><Ack>Success</Ack></R>",
         {},
         Outcome::unknown,
         "AddFixedPriceItem response did not include an ItemID."},
        {"a blank ItemID",
         "<R><Ack>Success</Ack><ItemID>   </ItemID></R>",
         {},
         Outcome::unknown,
         "AddFixedPriceItem response did not include an ItemID."},
        // eBay's item ids are numbers; a success naming anything else names no listing.
        {"success naming an ItemID that is no number",
         "<R><Ack>Success</Ack><ItemID>1/05544593 1</ItemID></R>",
         {},
         Outcome::unknown,
         "AddFixedPriceItem response named ItemID \"1/05544593 1\", which is not an eBay item number."},
        {"a warning naming an ItemID that is no number",
         "<R><Ack>Warning</Ack><ItemID>110554459381x</ItemID></R>",
         {},
         Outcome::unknown,
         "AddFixedPriceItem response named ItemID \"110554459381x\", which is not an eBay item number."},
        {"an unreadable answer", "<R><Ack>Succ", {}, Outcome::unknown, ""},
        {"a dropped connection", "",
         throwing(HttpError(HttpErrorKind::networkConnectionLost, "The network connection was lost.")),
         Outcome::unknown, "The network connection was lost."},
        {"a time-out", "", throwing(HttpError(HttpErrorKind::timedOut, "The request timed out.")), Outcome::unknown,
         "The request timed out."},
        {"a server error", "",
         throwing(OpenAIItemIdentifierError::requestFailed(500, "eBay AddFixedPriceItem request failed: boom")),
         Outcome::unknown, "API request failed (500): eBay AddFixedPriceItem request failed: boom"},
        {"a gateway time-out", "",
         throwing(OpenAIItemIdentifierError::requestFailed(504, "eBay AddFixedPriceItem request failed: late")),
         Outcome::unknown, "API request failed (504): eBay AddFixedPriceItem request failed: late"},
        {"no HTTP answer", "", throwing(OpenAIItemIdentifierError::requestFailed(-1, "No HTTP response")),
         Outcome::unknown, "API request failed (-1): No HTTP response"},
        {"the store closing meanwhile", "", throwing(CancellationError()), Outcome::unknown,
         "The app closed before eBay answered."},
        {"eBay's refusal",
         "<R><Ack>Failure</Ack><Errors><ShortMessage>Bad.</ShortMessage></Errors></R>",
         {},
         Outcome::failed,
         "AddFixedPriceItem failed: Bad."},
        {"a client error", "",
         throwing(OpenAIItemIdentifierError::requestFailed(400, "eBay AddFixedPriceItem request failed: no")),
         Outcome::failed, "eBay AddFixedPriceItem request failed: no"},
        {"no connection to eBay", "",
         throwing(HttpError(HttpErrorKind::cannotConnectToHost, "Could not connect to the server.")), Outcome::failed,
         "Could not connect to the server."},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        TransportHarness harness;
        harness.tradingAnswer = each.answer;
        int hookCalls = 0;
        std::size_t requestsAtHook = 0;
        harness.tradingFailure = each.failure;
        auto payload = harness.payload();
        payload.listingUUID = "9CEBD9A6825644EC8D06C436D6CF494B";
        const auto publish = [&] {
            return Transport::publishDraftListing(
                {.environment = EbayEnvironment::production,
                 .payload = payload,
                 .requestLogger = [&](const std::string& l) { harness.lines.push_back(l); },
                 .createWillBeSent =
                     [&] {
                         ++hookCalls;
                         requestsAtHook = harness.requests.size();
                     }},
                harness.dependencies());
        };
        switch (each.outcome) {
        case Outcome::listed: {
            const auto result = publish();
            EXPECT_EQ(result.listingID, each.detail);
            EXPECT_EQ(result.listingURL->string(), "https://www.ebay.test/itm/" + each.detail);
            break;
        }
        case Outcome::unknown: {
            const auto error = test::thrownBy<ListingCreateOutcomeUnknownError>(publish);
            if (!each.detail.empty()) {
                EXPECT_EQ(error.cause(), each.detail);
            }
            EXPECT_EQ(std::string(error.what()), "The listing may already exist on eBay: " + error.cause());
            break;
        }
        case Outcome::failed: {
            const auto thrown = [&]() -> std::string {
                try {
                    publish();
                } catch (const ListingCreateOutcomeUnknownError&) {
                    return "<unknown outcome>";
                } catch (const OpenAIItemIdentifierError& error) {
                    return error.message();
                } catch (const HttpError& error) {
                    return error.what();
                }
                return "<no error>";
            }();
            EXPECT_EQ(thrown, each.detail);
            break;
        }
        }
        EXPECT_EQ(hookCalls, 1) << "told once, before the create goes";
        EXPECT_EQ(requestsAtHook, 1U) << "after the photo, before the create";
        EXPECT_NE(harness.tradingBody().find("    <UUID>9CEBD9A6825644EC8D06C436D6CF494B</UUID>\n"), std::string::npos);
    }
}

TEST(EbayListingTransportCoordinatorTest, AThrowingSendHookSendsNoCreate)
{
    TransportHarness harness;
    const auto error = test::thrownBy<std::runtime_error>([&] {
        Transport::publishDraftListing({.environment = EbayEnvironment::production,
                                        .payload = harness.payload(),
                                        .createWillBeSent = [] { throw std::runtime_error("closing"); }},
                                       harness.dependencies());
    });
    EXPECT_STREQ(error.what(), "closing");
    EXPECT_EQ(harness.requests.size(), 1U) << "the photo only";
}

TEST(EbayListingTransportCoordinatorTest, ACancelledPublishSendsNothing)
{
    TransportHarness harness;
    CancellationToken cancellation;
    cancellation.cancel();
    EXPECT_THROW(harness.publish(harness.payload(), cancellation), CancellationError);
    EXPECT_EQ(harness.tokenCalls, 0);
}

// ---------------------------------------------------------------------------
// ReviseFixedPriceItem

using UpdatePayload = EbayListingPayloadResolver::ActiveListingUpdatePayload;

UpdatePayload updatePayload()
{
    UpdatePayload p;
    p.publishStructureMode = EbayDraftPublishStructureMode::businessPolicies;
    p.marketplaceID = " EBAY_US ";
    p.sku = "PYX-001";
    p.title = "Bowl & <Lid>";
    p.categoryID = "20625";
    p.priceText = "42.00";
    p.currency = "usd";
    p.requestedQuantity = 3;
    p.publishedQuantity = 3;
    p.locationName = "Portland, OR";
    p.postalCode = "97201";
    p.country = "us";
    p.fulfillmentPolicyID = "F1";
    p.paymentPolicyID = "P1";
    p.returnPolicyID = "R1";
    p.bestOfferEnabled = false;
    p.existingImageURLs = {" https://i.ebayimg.com/a.jpg ", "  ", "https://i.ebayimg.com/b.jpg"};
    p.imageFilePaths = {"/staged/never-read.jpg"};
    return p;
}

struct ReviseHarness : TransportHarness {
    ReviseHarness()
    {
        tradingAnswer = "<ReviseFixedPriceItemResponse><Ack>Warning</Ack><ItemID>999</ItemID>"
                        "</ReviseFixedPriceItemResponse>";
    }
    EbaySellerActiveListingUpdateResult revise(const UpdatePayload& p, CancellationToken cancellation = {})
    {
        return Transport::updateActiveListing(
            {.environment = EbayEnvironment::production,
             .credentials = {},
             .listingID = " 110554459381 ",
             .existingViewItemURL = Url::parse("https://www.ebay.com/itm/110554459381"),
             .payload = p,
             .requestLogger = [this](const std::string& l) { lines.push_back(l); },
             .cancellation = cancellation},
            dependencies());
    }
};

TEST(EbayListingTransportCoordinatorTest, ARevisionReusesTheListingsPicturesAndDeletesClearedOfferPrices)
{
    ReviseHarness harness;
    const auto result = harness.revise(updatePayload());
    EXPECT_EQ(result,
              (EbaySellerActiveListingUpdateResult{.listingID = "110554459381",
                                                   .listingURL = Url::parse("https://www.ebay.com/itm/110554459381"),
                                                   .method = EbaySellerActiveListingUpdateMethod::trading}));
    ASSERT_EQ(harness.requests.size(), 1U); // no upload
    EXPECT_EQ(harness.requests[0].headers.at(2),
              (std::pair<std::string, std::string>{"X-EBAY-API-CALL-NAME", "ReviseFixedPriceItem"}));
    EXPECT_EQ(harness.requests[0].headers.back(),
              (std::pair<std::string, std::string>{"X-EBAY-API-IAF-TOKEN", "tok&1"}));
    EXPECT_EQ(harness.tradingBody(), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                     "<ReviseFixedPriceItemRequest xmlns=\"urn:ebay:apis:eBLBaseComponents\">\n"
                                     "  <WarningLevel>High</WarningLevel>\n"
                                     "  <Item>\n"
                                     "    <ItemID>110554459381</ItemID>\n"
                                     "    <PrimaryCategory>\n"
                                     "      <CategoryID>20625</CategoryID>\n"
                                     "    </PrimaryCategory>\n"
                                     "    <SKU>PYX-001</SKU>\n"
                                     "    <Title>Bowl &amp; &lt;Lid&gt;</Title>\n"
                                     "    <StartPrice currencyID=\"USD\">42.00</StartPrice>\n"
                                     "    <Quantity>3</Quantity>\n"
                                     "    <BestOfferDetails>\n"
                                     "      <BestOfferEnabled>false</BestOfferEnabled>\n"
                                     "    </BestOfferDetails>\n"
                                     "    <Location>Portland, OR</Location>\n"
                                     "    <PostalCode>97201</PostalCode>\n"
                                     "    <Country>US</Country>\n"
                                     "    <SellerProfiles>\n"
                                     "      <SellerShippingProfile>\n"
                                     "        <ShippingProfileID>F1</ShippingProfileID>\n"
                                     "      </SellerShippingProfile>\n"
                                     "      <SellerPaymentProfile>\n"
                                     "        <PaymentProfileID>P1</PaymentProfileID>\n"
                                     "      </SellerPaymentProfile>\n"
                                     "      <SellerReturnProfile>\n"
                                     "        <ReturnProfileID>R1</ReturnProfileID>\n"
                                     "      </SellerReturnProfile>\n"
                                     "    </SellerProfiles>\n"
                                     "    <PictureDetails>\n"
                                     "      <PictureURL>https://i.ebayimg.com/a.jpg</PictureURL>\n"
                                     "      <PictureURL>https://i.ebayimg.com/b.jpg</PictureURL>\n"
                                     "    </PictureDetails>\n"
                                     "  </Item>\n"
                                     "  <DeletedField>Item.ListingDetails.MinimumBestOfferPrice</DeletedField>\n"
                                     "  <DeletedField>Item.ListingDetails.BestOfferAutoAcceptPrice</DeletedField>\n"
                                     "</ReviseFixedPriceItemRequest>");
    EXPECT_EQ(harness.lines,
              (std::vector<std::string>{"Reusing 2 existing eBay picture URL(s) for the live listing update.",
                                        "Submitting Trading ReviseFixedPriceItem request for listing 110554459381."}));
}

TEST(EbayListingTransportCoordinatorTest, BestOfferDeletedFieldsFollowTheSwitchAndTheBlankPrices)
{
    using Paths = std::vector<std::string>;
    EXPECT_EQ(Transport::bestOfferDeletedFieldPaths(std::nullopt, "", ""), Paths{});
    EXPECT_EQ(Transport::bestOfferDeletedFieldPaths(true, " ", ""),
              (Paths{"Item.ListingDetails.MinimumBestOfferPrice", "Item.ListingDetails.BestOfferAutoAcceptPrice"}));
    EXPECT_EQ(Transport::bestOfferDeletedFieldPaths(true, "5", " "),
              Paths{"Item.ListingDetails.BestOfferAutoAcceptPrice"});
    EXPECT_EQ(Transport::bestOfferDeletedFieldPaths(false, "5", "9"), Paths{});
}

TEST(EbayListingTransportCoordinatorTest, ARevisionIsCheckedBeforeAnyTraffic)
{
    struct Case {
        const char* name;
        std::function<void(UpdatePayload&)> change;
        std::string message;
    };
    const auto legacy = [](UpdatePayload& p) {
        p.publishStructureMode = EbayDraftPublishStructureMode::legacyTrading;
        p.dispatchTimeMax = 1;
        p.shippingServiceCode = "USPSPriority";
        p.shippingCostText = "5.00";
    };
    const auto package = [](std::optional<double> weight, std::string weightUnit, std::optional<double> length,
                            std::optional<double> height, std::string dimensionUnit) {
        return std::optional<EbayListingPayloadResolver::PackageWeightAndSizePayload>{{.packageType = {},
                                                                                       .weightValue = weight,
                                                                                       .weightUnit = weightUnit,
                                                                                       .length = length,
                                                                                       .width = length,
                                                                                       .height = height,
                                                                                       .dimensionUnit = dimensionUnit}};
    };
    const std::string required = "Missing one or more required eBay live-listing edit fields.";
    const std::string legacyShipping = "Missing one or more required legacy Trading shipping fields.";
    const std::vector<Case> cases{
        {"quantity -1", [](UpdatePayload& p) { p.publishedQuantity = -1; }, required},
        {"title", [](UpdatePayload& p) { p.title = " "; }, required},
        {"price", [](UpdatePayload& p) { p.priceText = ""; }, required},
        {"no location or postal code",
         [](UpdatePayload& p) {
             p.locationName = "";
             p.postalCode = " ";
         },
         required},
        {"policy", [](UpdatePayload& p) { p.returnPolicyID = " "; },
         "Missing one or more required business policy IDs."},
        {"dispatch",
         [&](UpdatePayload& p) {
             legacy(p);
             p.dispatchTimeMax = -1;
         },
         legacyShipping},
        {"service",
         [&](UpdatePayload& p) {
             legacy(p);
             p.shippingServiceCode = "";
         },
         legacyShipping},
        {"flat cost",
         [&](UpdatePayload& p) {
             legacy(p);
             p.shippingCostText = "";
         },
         legacyShipping},
        {"returns",
         [&](UpdatePayload& p) {
             legacy(p);
             p.returnsAccepted = true;
             p.returnWindow = "Days_30";
         },
         "Legacy Trading return settings are incomplete."},
        {"weight 0 without unit", [&](UpdatePayload& p) { p.packageWeightAndSize = package(0.0, "", {}, {}, ""); },
         "Package weight must be greater than zero."},
        {"weight not a number",
         [&](UpdatePayload& p) { p.packageWeightAndSize = package(std::nan(""), "POUND", {}, {}, ""); },
         "Package weight must be greater than zero."},
        {"weight without unit", [&](UpdatePayload& p) { p.packageWeightAndSize = package(1.5, " ", {}, {}, ""); },
         "Package weight unit is required when package weight is set."},
        {"height 0", [&](UpdatePayload& p) { p.packageWeightAndSize = package({}, "", 10.0, 0.0, "INCH"); },
         "Package length, width, and height must all be greater than zero."},
        {"dimensions without unit", [&](UpdatePayload& p) { p.packageWeightAndSize = package({}, "", 10.0, 4.0, ""); },
         "Package dimensions unit is required when package dimensions are set."},
        // eBay would read these in another unit: named, never sent.
        {"a unit eBay reads as nothing",
         [&](UpdatePayload& p) { p.packageWeightAndSize = package(2.0, "STONE", {}, {}, ""); },
         "Package weight unit \"STONE\" is not one eBay reads: clear the package weight boxes and enter it in pounds "
         "and ounces or kilograms and grams."},
        {"weight and dimensions in two systems",
         [&](UpdatePayload& p) { p.packageWeightAndSize = package(1.5, "POUND", 30.0, 10.0, "CENTIMETER"); },
         "Package weight is in pounds but its dimensions are in centimeters: eBay reads both in one measurement "
         "system, so enter them in the same one."},
        {"a metric package on the US site",
         [&](UpdatePayload& p) { p.packageWeightAndSize = package(1.5, "KILOGRAM", {}, {}, ""); },
         "Package weight is in kilograms, but eBay United States reads packages only in pounds, ounces and inches: "
         "clear the package boxes and enter them again."},
        {"metric dimensions on the US site",
         [&](UpdatePayload& p) { p.packageWeightAndSize = package({}, "", 30.0, 10.0, "METER"); },
         "Package dimensions are in meters, but eBay United States reads packages only in pounds, ounces and "
         "inches: clear the package boxes and enter them again."},
    };
    for (const auto& c : cases) {
        ReviseHarness harness;
        auto p = updatePayload();
        c.change(p);
        EXPECT_EQ(test::thrownBy<OpenAIItemIdentifierError>([&] { harness.revise(p); }).message(), c.message) << c.name;
        EXPECT_EQ(harness.tokenCalls, 0) << c.name;
        EXPECT_TRUE(harness.requests.empty()) << c.name;
    }
}

// Each marketplace gets its package in the one system its site reads, named
// in MeasurementUnit; feet and metres go as the inches and centimetres they are.
TEST(EbayListingTransportCoordinatorTest, APackageGoesInTheSystemItsSiteReads)
{
    const struct {
        const char* marketplace;
        double weight;
        const char* weightUnit;
        double length;
        const char* dimensionUnit;
        std::vector<std::string> lines;
    } cases[] = {
        {"EBAY_US",
         1.5,
         "POUND",
         2,
         "FEET",
         {R"(<WeightMajor unit="lbs">1<)", R"(<WeightMinor unit="oz">8<)", "<PackageLength>24<",
          "<MeasurementUnit>English<"}},
        {"EBAY_GB",
         1.5,
         "KILOGRAM",
         0.3,
         "METER",
         {R"(<WeightMajor unit="kg">1<)", R"(<WeightMinor unit="gr">500<)", "<PackageLength>30<",
          "<MeasurementUnit>Metric<"}},
        {"EBAY_CA",
         12,
         "OUNCE",
         10,
         "INCH",
         {R"(<WeightMajor unit="lbs">0<)", R"(<WeightMinor unit="oz">12<)", "<MeasurementUnit>English<"}},
        {"EBAY_CA",
         680,
         "GRAM",
         30,
         "CENTIMETER",
         {R"(<WeightMajor unit="kg">0<)", R"(<WeightMinor unit="gr">680<)", "<MeasurementUnit>Metric<"}},
    };
    for (const auto& c : cases) {
        ReviseHarness harness;
        auto p = updatePayload();
        p.marketplaceID = c.marketplace;
        p.packageWeightAndSize = {{.packageType = {},
                                   .weightValue = c.weight,
                                   .weightUnit = c.weightUnit,
                                   .length = c.length,
                                   .width = c.length,
                                   .height = c.length,
                                   .dimensionUnit = c.dimensionUnit}};
        harness.revise(p);
        const std::string body = harness.tradingBody();
        for (const auto& line : c.lines)
            EXPECT_NE(body.find(line), std::string::npos) << c.marketplace << " " << line << "\n" << body;
    }
}

TEST(EbayListingTransportCoordinatorTest, ARevisionAcceptsWhatALiveListingMayHold)
{
    // No units left, no location name, blank policy ids in legacy mode, preserved
    // services standing in for the plain shipping fields, and no pictures at all.
    ReviseHarness harness;
    auto p = updatePayload();
    p.publishStructureMode = EbayDraftPublishStructureMode::legacyTrading;
    p.publishedQuantity = 0;
    p.locationName = " ";
    p.fulfillmentPolicyID = p.paymentPolicyID = p.returnPolicyID = "";
    p.dispatchTimeMax = 0;
    TradingShippingDetailsSnapshot details;
    details.shippingType = "Flat";
    details.domesticServices.push_back({});
    details.domesticServices.back().serviceCode = "USPSPriority";
    details.domesticServices.back().cost = "5.00";
    p.legacyShippingDetails = details;
    p.existingImageURLs.clear();
    p.imageFilePaths.clear();
    p.bestOfferEnabled.reset();
    harness.revise(p);
    const std::string body = harness.tradingBody();
    EXPECT_NE(body.find("    <Quantity>0</Quantity>\n"), std::string::npos);
    EXPECT_NE(body.find("    <DispatchTimeMax>0</DispatchTimeMax>\n"), std::string::npos);
    EXPECT_NE(body.find("<ShippingService>USPSPriority</ShippingService>"), std::string::npos);
    EXPECT_NE(body.find("      <ReturnsAcceptedOption>ReturnsNotAccepted</ReturnsAcceptedOption>"), std::string::npos);
    for (const char* absent : {"<Location>", "PictureDetails", "SellerProfiles", "DeletedField", "BestOffer"})
        EXPECT_EQ(body.find(absent), std::string::npos) << absent;
}

TEST(EbayListingTransportCoordinatorTest, ARevisionWithoutPicturesOnEbayUploadsTheStagedFiles)
{
    ReviseHarness harness;
    auto p = updatePayload();
    p.existingImageURLs = {" ", ""};
    p.imageFilePaths = harness.payload(2).imageFilePaths;
    harness.revise(p);
    ASSERT_EQ(harness.requests.size(), 3U);
    EXPECT_NE(harness.tradingBody().find("      <PictureURL>https://i/1</PictureURL>\n"
                                         "      <PictureURL>https://i/2</PictureURL>\n"),
              std::string::npos);

    ReviseHarness failing;
    failing.failingUpload = 1;
    p.imageFilePaths = failing.payload(2).imageFilePaths;
    const auto uploadError = test::thrownBy<OpenAIItemIdentifierError>([&] { failing.revise(p); });
    EXPECT_EQ(uploadError.statusCode(), 503) << uploadError.message();
    EXPECT_EQ(failing.requests.size(), 1U);
}

TEST(EbayListingTransportCoordinatorTest, TheRevisionsAcknowledgementDecides)
{
    for (const char* ack : {"Warning", "SUCCESS", ""}) {
        ReviseHarness harness;
        harness.tradingAnswer = std::string("<R><Ack>") + ack + "</Ack></R>";
        EXPECT_EQ(harness.revise(updatePayload()).listingID, "110554459381") << ack;
    }
    ReviseHarness partial;
    partial.tradingAnswer = "<R><Ack> PartialFailure </Ack></R>";
    EXPECT_EQ(test::thrownBy<OpenAIItemIdentifierError>([&] { partial.revise(updatePayload()); }).message(),
              "ReviseFixedPriceItem failed: Unknown Trading API failure.");
    ReviseHarness failure;
    failure.tradingAnswer = "<R><Ack>Failure</Ack><Errors><ShortMessage>Bad.</ShortMessage><LongMessage>The price is "
                            "too low.</LongMessage></Errors></R>";
    EXPECT_TRUE(
        text::startsWith(test::thrownBy<OpenAIItemIdentifierError>([&] { failure.revise(updatePayload()); }).message(),
                         "ReviseFixedPriceItem failed: "));

    ReviseHarness cancelled;
    CancellationToken cancellation;
    cancellation.cancel();
    EXPECT_THROW(cancelled.revise(updatePayload(), cancellation), CancellationError);
    EXPECT_EQ(cancelled.tokenCalls, 0);
}

} // namespace
} // namespace quendral
