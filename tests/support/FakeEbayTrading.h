#pragma once
// eBay's Trading XML interface on the fake eBay: POST "/ws/api.dll",
// dispatched on the X-EBAY-API-CALL-NAME header, answering each call with its
// canned answer and recording every request. It checks what eBay checks
// before a call runs: a body that is XML ("5 XML Parse error.") and the OAuth
// user token in the X-EBAY-API-IAF-TOKEN header, with no RequesterCredentials
// in the body ("931 Auth token is invalid." otherwise). A call without an
// answer gets eBay's "2 Unsupported API call.".
//
//   FakeEbayService ebay;
//   FakeEbayTrading trading(ebay);
//   trading.setAnswer("GetItem", FakeEbayTrading::answer("GetItem", "Success", "<Item>...</Item>"));
//   trading.setHandler("GetItem", [](const RecordedRequest& request) {   // per ItemID, per page, ...
//       const auto id = FakeEbayTrading::requestElementTexts(request, "GetItemRequest/ItemID").at(0);
//       return FakeEbayTrading::xml(FakeEbayTrading::answer("GetItem", "Success", "<Item><ItemID>" + id +
//       "</ItemID></Item>"));
//   });
//   trading.enqueue("AddFixedPriceItem", FakeEbayTrading::xml(FakeEbayTrading::answer(
//       "AddFixedPriceItem", "Failure", "", {{"240", "The item cannot be listed or modified.", "..."}})));
//   ... a client whose base addresses are EbayServiceAddresses::allAt(ebay.origin()) ...
//   EXPECT_EQ(FakeEbayTrading::requestToken(trading.requests("GetItem").at(0)), "v^1.1#token");

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "FakeEbayService.h"

namespace quendral {

class FakeEbayTrading {
public:
    static constexpr std::string_view path = "/ws/api.dll";
    static constexpr std::string_view userAccessTokenHeader = "X-EBAY-API-IAF-TOKEN";

    /// One Errors block of a Trading answer.
    struct TradingError {
        std::string code;
        std::string shortMessage;
        std::string longMessage;
        std::string severity = "Error"; ///< or "Warning"
        /// (ParamID, Value) pairs, one ErrorParameters element each.
        std::vector<std::pair<std::string, std::string>> parameters = {};
    };

    explicit FakeEbayTrading(FakeEbayService& ebay);

    /// Every later request of the call gets this body (200, text/xml).
    void setAnswer(const std::string& callName, std::string xml);
    /// Answers the call from the request (per ItemID, per page, ...): after the
    /// queued answers, before the standing one.
    void setHandler(const std::string& callName, FakeEbayService::Handler handler);
    /// One answer for the next request of the call, before its handler and standing answer.
    void enqueue(const std::string& callName, ScriptedResponse response);
    /// Only this token passes (any other gets 931); by default any non-blank token does.
    void acceptUserAccessToken(std::string token);
    /// The Trading requests of that call (of every call when empty), in arrival order.
    std::vector<RecordedRequest> requests(std::string_view callName = {}) const;

    /// The token of the request's X-EBAY-API-IAF-TOKEN header; nothing without one.
    static std::optional<std::string> requestToken(const RecordedRequest& request);
    /// The texts (entities resolved, untrimmed) of the body's elements whose
    /// local names end with `path` ("Pagination/PageNumber", "Item/Title"), in
    /// document order; empty when the body is not XML.
    static std::vector<std::string> requestElementTexts(const RecordedRequest& request, std::string_view path);
    /// A listing's package as GetItem describes it (ShipPackageDetailsType):
    /// each weight and dimension with the `unit` and `measurementSystem`
    /// attributes eBay derives for it, MeasurementUnit when the listing was
    /// given one. By default a US listing's 1 lb 8 oz, 10 x 6 x 4 in.
    struct GetItemPackage {
        std::string measurementSystem = "English";
        bool withMeasurementUnit = true;
        std::optional<std::string> weightMajor = "1";
        std::optional<std::string> weightMinor = "8";
        std::optional<std::string> length = "10";
        std::optional<std::string> width = "6";
        std::optional<std::string> depth = "4";
        std::string shippingPackage = "PackageThickEnvelope";
        bool irregular = false;
    };
    /// "<ShippingPackageDetails>…</ShippingPackageDetails>" in eBay's element
    /// order, units "lbs", "oz" and "inches", or "kg", "gr" and "cm" for Metric.
    static std::string shippingPackageDetails(const GetItemPackage& package);
    static std::string shippingPackageDetails();

    /// A whole answer as eBay writes it: "<{call}Response>" in the Trading
    /// namespace with Timestamp, Ack, the Errors blocks, Version and Build,
    /// then `content` (already XML), each on its own line. A GetItem `Item`
    /// without a ShippingPackageDetails gets the default one, as a listing
    /// with a package has it; give "<ShippingPackageDetails/>" for none.
    static std::string answer(std::string_view callName, std::string_view ack, std::string_view content,
                              const std::vector<TradingError>& errors = {});
    /// The Errors blocks alone.
    static std::string errorsXML(const std::vector<TradingError>& errors);
    /// A 200 (or `status`) answer with Content-Type text/xml.
    static ScriptedResponse xml(std::string body, int status = 200);

private:
    struct State;
    FakeEbayService& ebay_;
    std::shared_ptr<State> state_;
};

} // namespace quendral
