#include "QuendralWorkflowCore/CategoryTaxonomy/EbayLegacyReturnPolicyMetadataCoordinator.h"

#include <optional>
#include <unordered_set>
#include <vector>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayRequestRuntimeCoordinator.h"

namespace quendral::EbayLegacyReturnPolicyMetadataCoordinator {

namespace {

struct ReturnPolicyTimeDuration {
    std::optional<std::string> unit;
    std::optional<long long> value;
};
struct ReturnPolicyDetails {
    std::optional<bool> policyDescriptionEnabled;
    std::optional<std::vector<std::string>> refundMethods;
    std::optional<std::vector<std::string>> returnMethods;
    std::optional<std::vector<ReturnPolicyTimeDuration>> returnPeriods;
    std::optional<bool> returnsAcceptanceEnabled;
    std::optional<std::vector<std::string>> returnShippingCostPayers;
};
struct ReturnPolicyEntry {
    std::string categoryId;
    std::optional<std::string> categoryTreeId;
    std::optional<ReturnPolicyDetails> domestic;
    std::optional<ReturnPolicyDetails> international;
    std::optional<bool> required;
};
struct ReturnPolicyAnswer {
    std::vector<ReturnPolicyEntry> returnPolicies;
};

void from_json(const Json& json, ReturnPolicyTimeDuration& value)
{
    const JsonReader r(json);
    value.unit = r.optional<std::string>("unit");
    value.value = r.optional<long long>("value");
}
void from_json(const Json& json, ReturnPolicyDetails& value)
{
    const JsonReader r(json);
    value.policyDescriptionEnabled = r.optional<bool>("policyDescriptionEnabled");
    value.refundMethods = r.optional<std::vector<std::string>>("refundMethods");
    value.returnMethods = r.optional<std::vector<std::string>>("returnMethods");
    value.returnPeriods = r.optional<std::vector<ReturnPolicyTimeDuration>>("returnPeriods");
    value.returnsAcceptanceEnabled = r.optional<bool>("returnsAcceptanceEnabled");
    value.returnShippingCostPayers = r.optional<std::vector<std::string>>("returnShippingCostPayers");
}
void from_json(const Json& json, ReturnPolicyEntry& value)
{
    const JsonReader r(json);
    value.categoryId = r.required<std::string>("categoryId");
    value.categoryTreeId = r.optional<std::string>("categoryTreeId");
    value.domestic = r.optional<ReturnPolicyDetails>("domestic");
    value.international = r.optional<ReturnPolicyDetails>("international");
    value.required = r.optional<bool>("required");
}
void from_json(const Json& json, ReturnPolicyAnswer& value)
{
    value.returnPolicies = JsonReader(json).required<std::vector<ReturnPolicyEntry>>("returnPolicies");
}

bool anyEqualsIgnoringCase(const std::optional<std::vector<std::string>>& values, std::string_view wanted)
{
    if (!values) return false;
    for (const auto& value : *values) {
        if (text::equalsCaseInsensitive(value, wanted)) return true;
    }
    return false;
}

EbayLegacyReturnPolicyRuleSet returnPolicyRuleSet(const std::optional<ReturnPolicyDetails>& details)
{
    EbayLegacyReturnPolicyRuleSet rules;
    if (!details) return rules;
    rules.returnsAcceptedEnabled = details->returnsAcceptanceEnabled.value_or(false);
    rules.descriptionEnabled = details->policyDescriptionEnabled.value_or(false);
    std::vector<std::string> refunds;
    if (anyEqualsIgnoringCase(details->refundMethods, "MONEY_BACK")) refunds.emplace_back("MoneyBack");
    if (anyEqualsIgnoringCase(details->returnMethods, "REPLACEMENT")) refunds.emplace_back("MoneyBackOrReplacement");
    rules.refundOptions = text::deduplicatedTrimmedIgnoringCase(refunds);
    std::vector<std::string> windows;
    for (const auto& period : details->returnPeriods.value_or(std::vector<ReturnPolicyTimeDuration>{})) {
        if (!period.value || *period.value < 0 || !period.unit) continue;
        if (text::equalsCaseInsensitive(text::trimmed(*period.unit), "DAY"))
            windows.push_back("Days_" + std::to_string(*period.value));
    }
    rules.returnWindows = text::deduplicatedTrimmedIgnoringCase(windows);
    std::vector<std::string> payers;
    for (const auto& payer : details->returnShippingCostPayers.value_or(std::vector<std::string>{})) {
        const std::string normal = text::uppercased(text::trimmed(payer));
        if (normal == "BUYER") payers.emplace_back("Buyer");
        if (normal == "SELLER") payers.emplace_back("Seller");
    }
    rules.shippingCostPayers = text::deduplicatedTrimmedIgnoringCase(payers);
    return rules;
}

} // namespace

EbayLegacyReturnPolicyCategoryPolicy fetchCategoryPolicy(const Request& request, const Dependencies& dependencies)
{
    const std::string marketplaceID = text::trimmed(request.marketplaceID);
    const std::string categoryID = text::trimmed(request.categoryID);
    if (marketplaceID.empty()) throw OpenAIItemIdentifierError::requestFailed(-1, "eBay marketplace ID is missing.");
    if (categoryID.empty()) throw OpenAIItemIdentifierError::requestFailed(-1, "eBay category ID is missing.");
    const std::string marketplaceSegment = EbayRequestRuntimeCoordinator::requiredPathSegment(
        marketplaceID, "The eBay marketplace ID");

    const std::string token = dependencies.resolveApplicationAccessToken(request.environment, request.credentials);
    const auto base = Url::parse(dependencies.addresses.apiBaseURL(request.environment).string() +
                                 "/sell/metadata/v1/marketplace/" + marketplaceSegment + "/get_return_policies");
    if (!base)
        throw OpenAIItemIdentifierError::requestFailed(-1, "Unable to create the eBay return policy metadata URL.");
    HttpRequest httpRequest;
    httpRequest.method = "GET";
    httpRequest.url = base->withQueryItems({{"filter", "categoryIds:{" + categoryID + "}"}}).string();
    httpRequest.timeout = std::chrono::seconds(60);
    httpRequest.headers = {
        {"Authorization", "Bearer " + token}, {"Accept", "application/json"}, {"Accept-Encoding", "gzip"}};

    const RawResponse response = dependencies.dataForRequest(httpRequest);
    if (!response.statusCode) {
        throw OpenAIItemIdentifierError::requestFailed(-1, "No HTTP response for eBay return policy metadata request.");
    }
    const int status = *response.statusCode;
    if (status < 200 || status > 299) {
        std::string message = "eBay return policy metadata request failed with status " + std::to_string(status) + ".";
        const std::string body(response.data.begin(), response.data.end());
        if (request.includeDebugDiagnostics && text::isValidUtf8(body) && !text::isBlank(body)) {
            message += " Response: " +
                       EbayRequestRuntimeCoordinator::sanitizedQuotedAnswerText(
                           text::trimmed(body), EbayRequestRuntimeCoordinator::EbayRequestSecrets(httpRequest));
        }
        throw OpenAIItemIdentifierError::requestFailed(status, message);
    }
    const auto answer = parseJson(
                            std::string_view(reinterpret_cast<const char*>(response.data.data()), response.data.size()))
                            .get<ReturnPolicyAnswer>();

    // Another category's rules would be offered for this one; the caller keeps what it had instead.
    const ReturnPolicyEntry* chosen = nullptr;
    for (const auto& policy : answer.returnPolicies) {
        if (text::equalsCaseInsensitive(text::trimmed(policy.categoryId), categoryID)) {
            chosen = &policy;
            break;
        }
    }
    if (!chosen) {
        throw OpenAIItemIdentifierError::requestFailed(-1, "No eBay return policy metadata was returned for category " +
                                                               categoryID + ".");
    }
    return EbayLegacyReturnPolicyCategoryPolicy{marketplaceID,
                                                text::trimmed(chosen->categoryId),
                                                chosen->required.value_or(false),
                                                returnPolicyRuleSet(chosen->domestic),
                                                returnPolicyRuleSet(chosen->international),
                                                dependencies.now()};
}

} // namespace quendral::EbayLegacyReturnPolicyMetadataCoordinator
