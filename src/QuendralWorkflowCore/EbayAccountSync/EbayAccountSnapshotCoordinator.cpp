/*
 * Carries out one account refresh, turning credentials, a marketplace and an optional earlier
 * snapshot into a new snapshot. The driver resolves a single user token, then runs the steps in a
 * fixed order, because the opt-in answer is an input of the policy step. Errors from the token,
 * identity and policy steps leave the driver and no snapshot results, while store categories and
 * inventory locations end as a list with a status text. The opt-in is reached through a dependency
 * callback rather than by a direct call to the function here. Nothing is kept between calls, so
 * earlier data comes solely from the snapshot passed in.
 */
#include "QuendralWorkflowCore/EbayAccountSync/EbayAccountSnapshotCoordinator.h"
#include "QuendralFoundation/ErrorDescription.h"

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayIdentityTransportCoordinator.h"
#include "QuendralWorkflowCore/TradingXML/EbayTradingAckParser.h"
#include "QuendralWorkflowCore/TradingXML/EbayTradingRuntimeCoordinator.h"

namespace quendral::EbayAccountSnapshotCoordinator {
namespace {

void logSnapshotLine(const EbayRequestLogger& logger, const std::string& line)
{
    // The logger is optional, so the driver can log each stage without testing for one itself.
    if (logger) logger(line);
}

/// The previous list with the failure's status text, when the step failed and one was synced before.
template <class Summary>
void fallBackOnPreviousList(bool didFail, const std::vector<Summary>* previous, std::vector<Summary>& list,
                            std::string& statusMessage, std::string_view suffix, std::string_view aloneText)
{
    // A step that succeeded keeps its list even when it is empty, so rows the seller has removed
    // do not come back. A failed step with no earlier rows keeps its own status text, so the
    // status never claims a fallback that did not happen.
    if (!didFail || !previous || previous->empty()) return;
    list = *previous;
    // The suffix brings its own leading space, hence the trim: "Request failed. " becomes "Request
    // failed. Using last synced store categories." A blank status takes the standalone sentence
    // instead.
    const std::string trimmed = text::trimmed(statusMessage);
    statusMessage = trimmed.empty() ? std::string(aloneText) : trimmed + std::string(suffix);
}

} // namespace

EbayTradingUserPreferencesResponse fetchUserPreferences(const UserPreferencesRequest& request,
                                                        const Dependencies& dependencies)
{
    if (request.requestLogger)
        request.requestLogger("Fetching eBay seller profile preferences via Trading GetUserPreferences.");
    const std::string body = EbayTradingRuntimeCoordinator::requestEnvelope(
        "GetUserPreferences",
        {"  <ShowSellerProfilePreferences>true</ShowSellerProfilePreferences>", "  <WarningLevel>High</WarningLevel>"});
    const auto answer = EbayTradingRuntimeCoordinator::performXMLRequest(
        {.environment = request.environment,
         .callName = "GetUserPreferences",
         .requestBody = body,
         .siteID = EbayTradingRuntimeCoordinator::siteID(request.marketplaceID),
         .userAccessToken = request.accessToken,
         .requestLogger = request.requestLogger},
        {.performRequest = dependencies.performRequest, .addresses = dependencies.addresses});
    auto preferences = EbayTradingUserPreferencesParser::parse(answer);
    // The acknowledgement and eBay's messages sit in the XML body, so the answer has to be parsed
    // before it can be judged. The -1 fills the status argument because this failure was read from
    // the body, not from an HTTP status.
    if (EbayTradingAckParser::isFailureAck(preferences.ack)) {
        throw OpenAIItemIdentifierError::requestFailed(
            -1, EbayTradingAckParser::failureMessage("GetUserPreferences", preferences.errorMessages));
    }
    return preferences;
}

bool fetchSellerProfileOptIn(const UserPreferencesRequest& request, const Dependencies& dependencies)
{
    // Errors pass through instead of reading as false, which lets the driver tell a failed call
    // from a seller who has not opted in.
    return fetchUserPreferences(request, dependencies).sellerProfileOptedIn;
}

EbayIdentityUserResponse fetchIdentityUser(const StepRequest& request, const Dependencies& dependencies)
{
    return EbayIdentityTransportCoordinator::fetchIdentityUser(
        {request.environment, request.accessToken, request.requestLogger},
        {dependencies.performRequest, dependencies.addresses});
}

EbayAccountDataSnapshot fetchAccountDataSnapshot(const FetchRequest& request, const Dependencies& dependencies)
{
    // Later steps get this trimmed copy, so " EBAY_US " and "EBAY_US" give the same refresh.
    const std::string marketplaceID = text::trimmed(request.marketplaceID);
    if (marketplaceID.empty()) throw OpenAIItemIdentifierError::requestFailed(-1, "eBay marketplace ID is missing.");
    const auto& logger = request.requestLogger;
    const auto& previous = request.previousSnapshot;
    logSnapshotLine(logger, "eBay account refresh started for " + std::string(displayName(request.environment)) +
                                " marketplace " + marketplaceID + ".");

    // Resolved once and shared by all the steps below; an error here ends the refresh before any
    // of them runs.
    const std::string token = dependencies.resolveUserAccessToken(request.environment, request.credentials);
    const StepRequest step{request.environment, token, logger};

    bool optedIn = false;
    try {
        optedIn = dependencies.fetchSellerProfileOptIn(request.environment, token, marketplaceID, logger);
    } catch (const OpenAIItemIdentifierError& error) {
        // Both conditions are needed to carry on: a transient failure and an earlier snapshot to
        // take the flag from. Otherwise the bare throw passes on the original error, as assuming
        // false would record the seller as not opted in.
        if (!EbayRequestRuntimeCoordinator::isTransientRequestFailure(error) || !previous) throw;
        optedIn = previous->sellerProfileOptedIn;
        logSnapshotLine(logger, "WARNING: Seller profile opt-in refresh failed transiently. Using last-synced "
                                "seller-profile capability.");
    }

    const auto identity = fetchIdentityUser(step, dependencies);

    // The braces fill BusinessPolicyRequest by position, so this order must follow the order of
    // its members.
    const auto policies = fetchBusinessPolicies({optedIn, request.environment, token, marketplaceID, previous, logger},
                                                dependencies);

    std::vector<EbayStoreCategorySummary> storeCategories;
    std::string storeCategoriesStatus;
    bool storeCategoriesFailed = false;
    try {
        // Flattening the tree is inside the try as well, so a failure there also becomes a status
        // text. On any failure the assignment never happens and the list stays empty for the
        // fallback below.
        storeCategories = storeCategorySummaries(fetchStoreCategories(step, dependencies));
    } catch (const OpenAIItemIdentifierError& error) {
        storeCategoriesFailed = true;
        storeCategoriesStatus = storeCategoryStatusMessage(error, step.environment);
    } catch (const std::exception&) {
        storeCategoriesFailed = true;
        storeCategoriesStatus = std::string("Unable to load store categories. ") +
                                errorReason(std::current_exception());
    }

    auto locations = resolvedInventoryLocationFetchResult(step, dependencies);

    fallBackOnPreviousList(storeCategoriesFailed, previous ? &previous->storeCategories : nullptr, storeCategories,
                           storeCategoriesStatus, " Using last synced store categories.",
                           "Using last synced store categories due to refresh error.");
    // An answer without enabled locations carries a status text but leaves didFail false, so the
    // earlier locations are not brought back for it.
    fallBackOnPreviousList(locations.didFail, previous ? &previous->inventoryLocations : nullptr, locations.locations,
                           locations.statusMessage, " Using last synced inventory locations.",
                           "Using last synced inventory locations due to refresh error.");

    EbayAccountDataSnapshot snapshot;
    snapshot.environment = request.environment;
    // Identity fields eBay left out become empty strings, so the snapshot does not tell missing
    // from blank.
    snapshot.identity = {text::trimmed(identity.userId.value_or("")), text::trimmed(identity.username.value_or("")),
                         text::trimmed(identity.accountType.value_or("")),
                         text::trimmed(identity.registrationMarketplaceId.value_or(""))};
    // Takes the policy step's verdict, not optedIn: a seller who opted in but was refused for
    // ineligibility is stored as false. A later refresh whose opt-in check fails transiently
    // reuses this stored value.
    snapshot.sellerProfileOptedIn = policies.isEligible;
    snapshot.policies = {marketplaceID, policies.fulfillmentPolicies, policies.paymentPolicies,
                         policies.returnPolicies};
    // The locals are moved from here on, so the closing log line counts the snapshot's lists
    // instead.
    snapshot.storeCategories = std::move(storeCategories);
    snapshot.storeCategoriesStatusMessage = std::move(storeCategoriesStatus);
    snapshot.inventoryLocations = std::move(locations.locations);
    snapshot.inventoryLocationsStatusMessage = std::move(locations.statusMessage);

    logSnapshotLine(logger, "eBay account refresh completed. Seller profiles opted in: " +
                                std::string(policies.isEligible ? "yes" : "no") + ". Policies: F" +
                                std::to_string(snapshot.policies.fulfillmentPolicies.size()) + "/P" +
                                std::to_string(snapshot.policies.paymentPolicies.size()) + "/R" +
                                std::to_string(snapshot.policies.returnPolicies.size()) +
                                "; Store categories: " + std::to_string(snapshot.storeCategories.size()) +
                                "; Inventory locations: " + std::to_string(snapshot.inventoryLocations.size()) + ".");
    // Read last, so the time marks the end of the refresh, after all the fetches.
    snapshot.syncedAt = dependencies.now();
    return snapshot;
}

} // namespace quendral::EbayAccountSnapshotCoordinator
