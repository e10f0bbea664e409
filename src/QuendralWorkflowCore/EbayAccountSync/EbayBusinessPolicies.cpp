// The business-policy step of the account refresh.

#include <set>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbayAccountRequests.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbayAccountSnapshotCoordinator.h"

namespace quendral::EbayAccountSnapshotCoordinator {
namespace {

namespace Runner = EbayRequestRuntimeCoordinator;

// Asks eBay for a seller's fulfillment, payment and return policies, one kind after the other, and
// flattens each response into summaries with ready-to-show detail lines. A seller who has not
// opted in causes no request at all. Each kind is fetched, decoded and summarised inside one
// shared error handler, which either ends the step when eBay says the seller is not eligible,
// falls back to the list in the previous snapshot after a transient failure, or lets the error
// through. The normalising helpers at the end serve the summaries: they trim texts, drop blanks
// and duplicates, and supply an id where eBay sent none.
enum class PolicyKind { fulfillment, payment, returns };

// What differs between the kinds in address and wording. The views must point at storage that
// outlives the struct; string literals do. The two warning parts enclose the number of reused
// policies, so the spaces at their inner ends belong to the sentence.
struct PolicyKindTexts {
    std::string_view path;
    std::string_view errorPrefix;
    std::string_view endpointLabel;
    std::string_view refusalLine;
    std::string_view warningOpening;
    std::string_view warningClosing;
};

PolicyKindTexts policyKindTexts(PolicyKind kind)
{
    // The returns case leaves the switch for the return below it, so the function has a value on
    // every path while the switch still names each kind.
    switch (kind) {
    case PolicyKind::fulfillment:
        return {"/sell/account/v1/fulfillment_policy",
                "eBay fulfillment policy request failed",
                "eBay fulfillment policies",
                "Business policy refresh reported this seller is not eligible. Proceeding in legacy Trading mode "
                "without business policies.",
                "WARNING: Fulfillment policies refresh failed transiently. Using ",
                " last-synced fulfillment policies."};
    case PolicyKind::payment:
        return {"/sell/account/v1/payment_policy",
                "eBay payment policy request failed",
                "eBay payment policies",
                "Payment policy refresh reported this seller is not eligible for business policies. Proceeding in "
                "legacy Trading mode without business policies.",
                "WARNING: Payment policies refresh failed transiently. Using ",
                " last-synced payment policies."};
    case PolicyKind::returns: break;
    }
    return {"/sell/account/v1/return_policy",
            "eBay return policy request failed",
            "eBay return policies",
            "Return policy refresh reported this seller is not eligible for business policies. Proceeding in legacy "
            "Trading mode without business policies.",
            "WARNING: Return policies refresh failed transiently. Using ",
            " last-synced return policies."};
}

// Gives null only when there is no earlier snapshot; a snapshot whose list is empty gives a
// pointer to that empty list, so callers must test both. The pointer reaches into the caller's
// snapshot and is valid only as long as that snapshot lives.
const std::vector<EbayPolicySummary>* previousPolicyList(const std::optional<EbayAccountDataSnapshot>& previous,
                                                         PolicyKind kind)
{
    if (!previous) return nullptr;
    switch (kind) {
    case PolicyKind::fulfillment: return &previous->policies.fulfillmentPolicies;
    case PolicyKind::payment: return &previous->policies.paymentPolicies;
    case PolicyKind::returns: break;
    }
    return &previous->policies.returnPolicies;
}

void logPolicyLine(const EbayRequestLogger& logger, const std::string& line)
{
    // The logger is optional; calling an empty one would throw.
    if (logger) logger(line);
}

std::string trimmedOrEmpty(const std::optional<std::string>& value) { return value ? text::trimmed(*value) : ""; }

// A missing and a blank name are treated alike: both give the untitled text, so a summary has a
// name to show.
std::string policyName(const std::optional<std::string>& name, std::string_view untitled)
{
    std::string trimmed = trimmedOrEmpty(name);
    return trimmed.empty() ? std::string(untitled) : trimmed;
}

// The marketplace the policies were requested for stands in when a policy names none or a blank
// one.
std::string policyMarketplace(const std::optional<std::string>& marketplace, const std::string& fallback)
{
    std::string trimmed = trimmedOrEmpty(marketplace);
    return trimmed.empty() ? fallback : trimmed;
}

std::string yesNo(bool flag) { return flag ? "Yes" : "No"; }

// An absent flag adds no line, so "No" in a summary means that eBay sent false, not that it sent
// nothing.
void appendFlagLine(std::vector<std::string>& lines, std::string_view label, const std::optional<bool>& flag)
{
    if (flag) lines.push_back(std::string(label) + yesNo(*flag));
}

// A unit without a value is dropped, a value without a unit is kept: "30" and "DAY" under "Return
// period: " give "Return period: 30 DAY", "30" alone gives "Return period: 30", and "DAY" alone
// gives no line.
void appendDurationLine(std::vector<std::string>& lines, std::string_view label,
                        const std::optional<EbayPolicyTimeDuration>& duration)
{
    if (!duration) return;
    const std::string value = trimmedOrEmpty(duration->value);
    if (value.empty()) return;
    const std::string unit = trimmedOrEmpty(duration->unit);
    lines.push_back(std::string(label) + value + (unit.empty() ? "" : " " + unit));
}

// Blanks and repeats are removed before joining, so callers may push empty texts freely; a list
// with nothing left adds no line instead of a bare label.
void appendListLine(std::vector<std::string>& lines, std::string_view label, const std::vector<std::string>& values)
{
    const auto unique = normalizedUniqueStrings(values);
    if (!unique.empty()) lines.push_back(std::string(label) + text::join(unique, ", "));
}

// A first value that is present but blank also yields to the second, because the test is made on
// the trimmed text.
std::string firstNonEmpty(const std::optional<std::string>& first, const std::optional<std::string>& second)
{
    std::string trimmed = trimmedOrEmpty(first);
    return trimmed.empty() ? trimmedOrEmpty(second) : trimmed;
}

/// The fields every kind fills alike: id, name, description, marketplace and category types.
template <class Policy>
EbayPolicySummary policySummaryHead(const Policy& policy, const std::optional<std::string>& policyId,
                                    std::string_view fallbackPrefix, std::string_view untitledName, int index,
                                    const std::string& fallbackMarketplaceID)
{
    // The id comes in as its own argument because each kind names that field differently, while
    // the other fields read here have the same names in all three policy types. Detail lines are
    // left for the caller to append.
    EbayPolicySummary summary;
    summary.policyID = policyIdentifier(policyId, fallbackPrefix, index);
    summary.name = policyName(policy.name, untitledName);
    summary.description = trimmedOrEmpty(policy.description);
    summary.marketplaceID = policyMarketplace(policy.marketplaceId, fallbackMarketplaceID);
    summary.categoryTypes = normalizedCategoryTypes(policy.categoryTypes);
    return summary;
}

template <class Response>
std::optional<Response> fetchPolicyKind(PolicyKind kind, const BusinessPolicyRequest& request,
                                        const Dependencies& dependencies)
{
    const auto texts = policyKindTexts(kind);
    const auto address = detail::accountAddress(dependencies.addresses.apiBaseURL(request.environment), texts.path,
                                                {{"marketplace_id", request.marketplaceID}});
    // No request has been sent here, so the error carries -1 in place of an HTTP status. That also
    // keeps it from being taken for an ineligible seller, which requires status 400.
    if (!address) {
        throw OpenAIItemIdentifierError::requestFailed(-1, std::string(texts.errorPrefix) + ": no valid endpoint URL.");
    }
    const HttpRequest http = detail::accountGetRequest(*address, request.accessToken);
    // The prefix names the policy kind, so an error raised for this request can be told apart from
    // one of the other two.
    const auto body = dependencies.performRequest(http, std::string(texts.errorPrefix), request.requestLogger);
    return Runner::decodeResponse<Response>(body, texts.endpointLabel, http);
}

} // namespace

// Returns a default result when the seller is not opted in or is refused, the three lists after a
// full run, and throws when a kind fails with nothing to fall back on. A refusal on a later kind
// also discards the lists already fetched, so callers never see a partly filled eligible result.
BusinessPolicyStepResult fetchBusinessPolicies(const BusinessPolicyRequest& request, const Dependencies& dependencies)
{
    if (!request.sellerProfileOptedIn) {
        logPolicyLine(request.requestLogger,
                      "Seller is not opted into eBay business policies. Skipping business policy refresh.");
        return {};
    }
    BusinessPolicyStepResult result;
    result.isEligible = true;
    bool refused = false;
    // Runs one kind; false when the seller was refused and the step is over.
    const auto runKind = [&](PolicyKind kind, auto fetchAndSummarise, std::vector<EbayPolicySummary>& target) {
        try {
            target = fetchAndSummarise();
            return true;
        } catch (const OpenAIItemIdentifierError& error) {
            const auto texts = policyKindTexts(kind);
            // Tested before the transient case, so a refusal ends the step even when an earlier
            // list could be reused.
            if (isBusinessPolicyIneligibleError(error)) {
                logPolicyLine(request.requestLogger, std::string(texts.refusalLine));
                refused = true;
                return false;
            }
            const auto* previous = previousPolicyList(request.previousSnapshot, kind);
            // An empty earlier list is no fallback: the error then goes on to the caller instead
            // of passing for a seller without policies. With 4 stored fulfillment policies the log
            // reads "Using 4 last-synced fulfillment policies." and the step goes on to the
            // payment kind.
            if (Runner::isTransientRequestFailure(error) && previous && !previous->empty()) {
                logPolicyLine(request.requestLogger, std::string(texts.warningOpening) +
                                                         std::to_string(previous->size()) +
                                                         std::string(texts.warningClosing));
                // Copied, because the list belongs to the request's snapshot, which is not to be
                // changed.
                target = *previous;
                return true;
            }
            // Rethrows the exception being handled, with its kind, status and message intact.
            throw;
        }
    };
    // The && chain fixes the order and stops at the first false, so after a refusal of the
    // fulfillment kind neither payment nor return policies are requested.
    const bool finished = runKind(
                              PolicyKind::fulfillment,
                              [&] {
                                  return fulfillmentPolicySummaries(*fetchPolicyKind<EbayFulfillmentPoliciesResponse>(
                                                                        PolicyKind::fulfillment, request, dependencies),
                                                                    request.marketplaceID);
                              },
                              result.fulfillmentPolicies) &&
                          runKind(
                              PolicyKind::payment,
                              [&] {
                                  return paymentPolicySummaries(*fetchPolicyKind<EbayPaymentPoliciesResponse>(
                                                                    PolicyKind::payment, request, dependencies),
                                                                request.marketplaceID);
                              },
                              result.paymentPolicies) &&
                          runKind(
                              PolicyKind::returns,
                              [&] {
                                  return returnPolicySummaries(*fetchPolicyKind<EbayReturnPoliciesResponse>(
                                                                   PolicyKind::returns, request, dependencies),
                                                               request.marketplaceID);
                              },
                              result.returnPolicies);
    if (!finished || refused) return {};
    return result;
}

// Builds one summary per policy in the order received. Types and services of all shipping options
// are collected first and then written as one line each, so a service offered under two options is
// shown once.
std::vector<EbayPolicySummary> fulfillmentPolicySummaries(const EbayFulfillmentPoliciesResponse& response,
                                                          const std::string& fallbackMarketplaceID)
{
    std::vector<EbayPolicySummary> summaries;
    int index = 0;
    for (const auto& policy : response.fulfillmentPolicies) {
        // The index advances for every policy, with or without an id, so a made-up id tells the
        // position in the response.
        auto summary = policySummaryHead(policy, policy.fulfillmentPolicyId, "fulfillment-policy",
                                         "Untitled fulfillment policy", index++, fallbackMarketplaceID);
        appendDurationLine(summary.detailLines, "Handling time: ", policy.handlingTime);
        std::vector<std::string> optionTypes;
        std::vector<std::string> services;
        // The list from value_or is a temporary that the range-for keeps alive for the whole loop;
        // an absent list simply gives no rounds.
        for (const auto& option :
             policy.shippingOptions.value_or(std::vector<EbayFulfillmentPoliciesResponse::EbayShippingOption>{})) {
            optionTypes.push_back(trimmedOrEmpty(option.optionType));
            // The option type was recorded just before, so an option without services still counts
            // in the options line.
            if (!option.shippingServices) continue;
            for (const auto& service : *option.shippingServices) {
                // The carrier code is used only for a service whose own code is missing or blank.
                services.push_back(firstNonEmpty(service.shippingServiceCode, service.shippingCarrierCode));
            }
        }
        appendListLine(summary.detailLines, "Shipping options: ", optionTypes);
        appendListLine(summary.detailLines, "Shipping services: ", services);
        appendFlagLine(summary.detailLines, "Global shipping: ", policy.globalShipping);
        appendFlagLine(summary.detailLines, "Local pickup: ", policy.localPickup);
        appendFlagLine(summary.detailLines, "Freight shipping: ", policy.freightShipping);
        summaries.push_back(std::move(summary));
    }
    return summaries;
}

std::vector<EbayPolicySummary> paymentPolicySummaries(const EbayPaymentPoliciesResponse& response,
                                                      const std::string& fallbackMarketplaceID)
{
    std::vector<EbayPolicySummary> summaries;
    int index = 0;
    for (const auto& policy : response.paymentPolicies) {
        auto summary = policySummaryHead(policy, policy.paymentPolicyId, "payment-policy", "Untitled payment policy",
                                         index++, fallbackMarketplaceID);
        appendFlagLine(summary.detailLines, "Immediate pay: ", policy.immediatePay);
        std::vector<std::string> methods;
        if (policy.paymentMethods) {
            for (const auto& method : *policy.paymentMethods) {
                // Each method gives one text, the type if it has one; a bare value decoded into
                // both fields is therefore not listed twice.
                methods.push_back(firstNonEmpty(method.paymentMethodType, method.paymentMethod));
            }
        }
        appendListLine(summary.detailLines, "Payment methods: ", methods);
        summaries.push_back(std::move(summary));
    }
    return summaries;
}

std::vector<EbayPolicySummary> returnPolicySummaries(const EbayReturnPoliciesResponse& response,
                                                     const std::string& fallbackMarketplaceID)
{
    std::vector<EbayPolicySummary> summaries;
    int index = 0;
    for (const auto& policy : response.returnPolicies) {
        auto summary = policySummaryHead(policy, policy.returnPolicyId, "return-policy", "Untitled return policy",
                                         index++, fallbackMarketplaceID);
        appendFlagLine(summary.detailLines, "Returns accepted: ", policy.returnsAccepted);
        appendDurationLine(summary.detailLines, "Return period: ", policy.returnPeriod);
        // Free texts get a line only when something is left after trimming, the same rule the list
        // and duration helpers follow.
        if (auto payer = trimmedOrEmpty(policy.returnShippingCostPayer); !payer.empty()) {
            summary.detailLines.push_back("Return shipping payer: " + payer);
        }
        if (auto refund = trimmedOrEmpty(policy.refundMethod); !refund.empty()) {
            summary.detailLines.push_back("Refund method: " + refund);
        }
        summaries.push_back(std::move(summary));
    }
    return summaries;
}

// The index is zero-based and the made-up id one-based: the third fulfillment policy without an id
// becomes "fulfillment-policy-3". Such an id depends on the order of the response, so it can move
// to another policy on the next refresh.
std::string policyIdentifier(const std::optional<std::string>& value, std::string_view fallbackPrefix, int index)
{
    std::string trimmed = trimmedOrEmpty(value);
    if (!trimmed.empty()) return trimmed;
    return std::string(fallbackPrefix) + "-" + std::to_string(index + 1);
}

// Compares without regard to case but keeps the first spelling and the order of first appearance:
// " USPS ", "usps", "" and "FedEx" give "USPS" and "FedEx".
std::vector<std::string> normalizedUniqueStrings(const std::vector<std::string>& values)
{
    std::vector<std::string> unique;
    std::set<std::string> seen;
    for (const auto& value : values) {
        std::string trimmed = text::trimmed(value);
        if (trimmed.empty()) continue;
        // The lowered copy goes into the set before the trimmed text is moved out; insert reports
        // whether it was new.
        if (seen.insert(text::lowercased(trimmed)).second) unique.push_back(std::move(trimmed));
    }
    return unique;
}

std::vector<std::string> normalizedCategoryTypes(const std::optional<std::vector<EbayPolicyCategoryType>>& entries)
{
    if (!entries) return {};
    std::vector<std::string> names;
    // An entry without a name becomes an empty text, which the normalising step then drops.
    for (const auto& entry : *entries) names.push_back(trimmedOrEmpty(entry.categoryTypeNameValue()));
    return normalizedUniqueStrings(names);
}

// True only for a request failure with status 400 whose message both names business policies and
// holds one of the two refusal marks. "Not eligible for Business Policy" matches with status 400
// but not with 403; any other exception type gives false.
bool isBusinessPolicyIneligibleError(const std::exception& error)
{
    const auto* failure = dynamic_cast<const OpenAIItemIdentifierError*>(&error);
    if (!failure || failure->kind() != OpenAIItemIdentifierError::Kind::requestFailed || failure->statusCode() != 400) {
        return false;
    }
    const std::string message = text::lowercased(text::trimmed(failure->message()));
    // Both forms are needed, since "business policies" does not contain "business policy". The
    // message is already lowercased, so phrases added here must be lowercase too.
    const bool namesPolicies = text::contains(message, "business policy") ||
                               text::contains(message, "business policies");
    return namesPolicies && (text::contains(message, "not eligible") || text::contains(message, "20403"));
}

} // namespace quendral::EbayAccountSnapshotCoordinator
