#include "FakeEbayTrading.h"

#include <algorithm>
#include <deque>
#include <map>
#include <mutex>

#include "QuendralFoundation/Text.h"
#include "QuendralFoundation/XmlEvents.h"
#include "TradingXmlElement.h"

namespace quendral {

struct FakeEbayTrading::State {
    mutable std::mutex mutex;
    std::map<std::string, std::string> answers;
    std::map<std::string, std::deque<ScriptedResponse>> scripted;
    std::map<std::string, FakeEbayService::Handler> handlers;
    std::optional<std::string> acceptedToken;
};

namespace {

// Collects the texts of the elements whose local names end with a path.
class FakeTradingElementReader : public XmlEventHandler {
public:
    explicit FakeTradingElementReader(std::string_view path) : path_(text::split(path, "/")) {}

    void startElement(const std::string& name, const XmlAttributes&) override
    {
        const auto colon = name.find(':');
        stack_.push_back(colon == std::string::npos ? name : name.substr(colon + 1));
        if (matches()) texts.emplace_back();
    }
    void characters(const std::string& text) override
    {
        if (matches()) texts.back() += text;
    }
    void cdata(const std::string& text) override { characters(text); }
    void endElement(const std::string&) override { stack_.pop_back(); }

    std::vector<std::string> texts;

private:
    bool matches() const { return TradingXmlElement::endsWithPath(stack_, path_); }
    std::vector<std::string> path_;
    std::vector<std::string> stack_;
};

std::string fakeTradingTimestamp() { return "2026-12-17T09:30:00.000Z"; }

} // namespace

FakeEbayTrading::FakeEbayTrading(FakeEbayService& ebay) : ebay_(ebay), state_(std::make_shared<State>())
{
    auto state = state_;
    ebay_.addRoute("POST", std::string(path), [state](const RecordedRequest& request) {
        const std::string callName = request.header("X-EBAY-API-CALL-NAME").value_or("");
        const std::string shownCall = callName.empty() ? "Unknown" : callName;

        // An OAuth token is read from the header only: eBay takes a token in
        // RequesterCredentials for an Auth'n'Auth token and turns an OAuth one away there.
        FakeTradingElementReader bodyCredentials("RequesterCredentials");
        try {
            parseXml(request.body, bodyCredentials);
        } catch (const XmlParseError& error) {
            return xml(answer(shownCall, "Failure", "",
                              {{"5", "XML Parse error.", std::string("XML Error Text: \"") + error.what() + "\"."}}));
        }

        std::unique_lock lock(state->mutex);
        const std::string token = requestToken(request).value_or("");
        if (!bodyCredentials.texts.empty() || text::trimmed(token).empty() ||
            (state->acceptedToken && *state->acceptedToken != token)) {
            return xml(answer(
                shownCall, "Failure", "",
                {{"931", "Auth token is invalid.", "Validation of the authentication token in API request failed."}}));
        }
        if (auto queue = state->scripted.find(callName); queue != state->scripted.end() && !queue->second.empty()) {
            ScriptedResponse next = std::move(queue->second.front());
            queue->second.pop_front();
            return next;
        }
        if (auto handler = state->handlers.find(callName); handler != state->handlers.end()) {
            const auto handle = handler->second;
            lock.unlock();
            return handle(request);
        }
        if (auto standing = state->answers.find(callName); standing != state->answers.end()) {
            return xml(standing->second);
        }
        return xml(answer(shownCall, "Failure", "",
                          {{"2", "Unsupported API call.",
                            "The API call \"" + shownCall + "\" is invalid or not supported in this release."}}));
    });
}

void FakeEbayTrading::setAnswer(const std::string& callName, std::string xmlBody)
{
    std::lock_guard lock(state_->mutex);
    state_->answers[callName] = std::move(xmlBody);
}

void FakeEbayTrading::setHandler(const std::string& callName, FakeEbayService::Handler handler)
{
    std::lock_guard lock(state_->mutex);
    state_->handlers[callName] = std::move(handler);
}

void FakeEbayTrading::enqueue(const std::string& callName, ScriptedResponse response)
{
    std::lock_guard lock(state_->mutex);
    state_->scripted[callName].push_back(std::move(response));
}

void FakeEbayTrading::acceptUserAccessToken(std::string token)
{
    std::lock_guard lock(state_->mutex);
    state_->acceptedToken = std::move(token);
}

std::vector<RecordedRequest> FakeEbayTrading::requests(std::string_view callName) const
{
    std::vector<RecordedRequest> matching;
    for (auto& request : ebay_.requests(path)) {
        if (callName.empty() || request.header("X-EBAY-API-CALL-NAME") == callName) {
            matching.push_back(std::move(request));
        }
    }
    return matching;
}

std::optional<std::string> FakeEbayTrading::requestToken(const RecordedRequest& request)
{
    return request.header(userAccessTokenHeader);
}

std::vector<std::string> FakeEbayTrading::requestElementTexts(const RecordedRequest& request, std::string_view path)
{
    FakeTradingElementReader reader(path);
    try {
        parseXml(request.body, reader);
    } catch (const XmlParseError&) {
        return {};
    }
    return reader.texts;
}

std::string FakeEbayTrading::errorsXML(const std::vector<TradingError>& errors)
{
    std::vector<std::string> lines;
    for (const auto& error : errors) {
        lines.push_back("  <Errors>");
        lines.push_back("    <ShortMessage>" + xmlEscaped(error.shortMessage) + "</ShortMessage>");
        lines.push_back("    <LongMessage>" + xmlEscaped(error.longMessage) + "</LongMessage>");
        lines.push_back("    <ErrorCode>" + xmlEscaped(error.code) + "</ErrorCode>");
        lines.push_back("    <SeverityCode>" + xmlEscaped(error.severity) + "</SeverityCode>");
        for (const auto& [id, value] : error.parameters) {
            lines.push_back("    <ErrorParameters ParamID=\"" + xmlEscaped(id) + "\">");
            lines.push_back("      <Value>" + xmlEscaped(value) + "</Value>");
            lines.push_back("    </ErrorParameters>");
        }
        lines.push_back("    <ErrorClassification>RequestError</ErrorClassification>");
        lines.push_back("  </Errors>");
    }
    return text::join(lines, "\n");
}

std::string FakeEbayTrading::shippingPackageDetails(const GetItemPackage& package)
{
    const bool metric = package.measurementSystem == "Metric";
    const auto measure = [&](const char* element, const std::optional<std::string>& value, const char* unit) {
        if (!value) return std::string();
        return "<" + std::string(element) + " unit=\"" + unit + "\" measurementSystem=\"" + package.measurementSystem +
               "\">" + *value + "</" + element + ">";
    };
    const char* length = metric ? "cm" : "inches";
    std::string block = "<ShippingPackageDetails>";
    if (package.withMeasurementUnit) block += "<MeasurementUnit>" + package.measurementSystem + "</MeasurementUnit>";
    block += measure("PackageDepth", package.depth, length) + measure("PackageLength", package.length, length) +
             measure("PackageWidth", package.width, length);
    block += std::string("<ShippingIrregular>") + (package.irregular ? "true" : "false") + "</ShippingIrregular>";
    if (!package.shippingPackage.empty()) block += "<ShippingPackage>" + package.shippingPackage + "</ShippingPackage>";
    block += measure("WeightMajor", package.weightMajor, metric ? "kg" : "lbs") +
             measure("WeightMinor", package.weightMinor, metric ? "gr" : "oz");
    return block + "</ShippingPackageDetails>";
}

std::string FakeEbayTrading::shippingPackageDetails() { return shippingPackageDetails(GetItemPackage{}); }

std::string FakeEbayTrading::answer(std::string_view callName, std::string_view ack, std::string_view content,
                                    const std::vector<TradingError>& errors)
{
    const std::string call(callName);
    std::string withPackage(content);
    if (call == "GetItem" && withPackage.find("<ShippingPackageDetails") == std::string::npos) {
        if (const auto end = withPackage.rfind("</Item>"); end != std::string::npos)
            withPackage.insert(end, shippingPackageDetails());
    }
    content = withPackage;
    std::vector<std::string> lines{
        R"(<?xml version="1.0" encoding="UTF-8"?>)",
        "<" + call + "Response xmlns=\"urn:ebay:apis:eBLBaseComponents\">",
        "  <Timestamp>" + fakeTradingTimestamp() + "</Timestamp>",
        "  <Ack>" + std::string(ack) + "</Ack>",
    };
    if (!errors.empty()) lines.push_back(errorsXML(errors));
    lines.push_back("  <Version>1451</Version>");
    lines.push_back("  <Build>E1451_CORE_APIXO_19220561_R1</Build>");
    if (!content.empty()) lines.emplace_back(content);
    lines.push_back("</" + call + "Response>");
    return text::join(lines, "\n");
}

ScriptedResponse FakeEbayTrading::xml(std::string body, int status)
{
    ScriptedResponse response = ScriptedResponse::status(status);
    response.headers.emplace_back("Content-Type", "text/xml;charset=utf-8");
    response.body = std::move(body);
    return response;
}

} // namespace quendral
