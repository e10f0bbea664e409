// The seller's store categories: the read over three candidate addresses, the
// flattening of the tree and the status texts.

#include <exception>
#include <map>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbayAccountRequests.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbayAccountSnapshotCoordinator.h"
#include "QuendralWorkflowCore/LLMRetry/ServiceFailureWording.h"

namespace quendral::EbayAccountSnapshotCoordinator {
namespace {

using FlattenedStoreCategoryNode = EbayStoreCategoriesResponse::EbayStoreCategoryNode;

// Opens the error raised here when no address can be built and is also handed to performRequest as
// its failure text.
constexpr std::string_view storeCategoryErrorPrefix = "eBay store category request failed";

// Flattens the tree into one summary per category. The map finds repeats but sorts by key, so
// identities separately keeps the order of first sight; each entry in one has its counterpart in
// the other.
struct StoreCategoryFlattening {
    std::vector<std::string> identities;
    std::map<std::string, EbayStoreCategorySummary> summaries;

    // The decoded tree is at most 64 levels deep, so this recursion is bounded.
    void visit(const std::vector<FlattenedStoreCategoryNode>& siblings, const std::optional<std::string>& parentID)
    {
        // Counts from 1 within one group of siblings and restarts for each group; it stands in for
        // an order the node does not give.
        long long position = 0;
        for (const auto& node : siblings) {
            ++position;
            // Unlike position, this number runs over the whole tree. With one category stored, a
            // node without id or name becomes "store-category-2" and "Store Category 2".
            const std::string n = std::to_string(identities.size() + 1);
            EbayStoreCategorySummary summary;
            summary.categoryID = text::trimmed(node.categoryId.value_or(""));
            if (summary.categoryID.empty()) summary.categoryID = "store-category-" + n;
            summary.name = text::trimmed(node.categoryName.value_or(""));
            if (summary.name.empty()) summary.name = "Store Category " + n;
            summary.level = node.categoryTreeNodeLevel;
            summary.order = node.order.value_or(position);
            summary.parentCategoryID = parentID;
            // Ids that differ only in case are one category: "ABC" followed by "abc" gives one
            // summary, shown with the later spelling.
            const std::string identity = text::lowercased(summary.categoryID);
            const auto found = summaries.find(identity);
            if (found == summaries.end()) {
                identities.push_back(identity);
                summaries.emplace(identity, summary);
            } else {
                // A repeat keeps the place in the list that its first sighting took.
                auto& stored = found->second;
                stored.categoryID = summary.categoryID;
                stored.name = summary.name;
                stored.order = summary.order;
                // Level and parent are replaced only when the repeat has them, so a second
                // sighting at the root does not erase a known parent.
                if (summary.level) stored.level = summary.level;
                if (summary.parentCategoryID) stored.parentCategoryID = summary.parentCategoryID;
            }
            // Children are visited before the next sibling, so A with child B, followed by C,
            // comes out as A, B, C. They get the id as stored, generated ones included, so their
            // parent link can be resolved.
            if (node.childCategoryTreeNodes) visit(*node.childCategoryTreeNodes, summary.categoryID);
        }
    }
};

// Callers pass the message in lower case, and new phrases must be written in lower case too.
bool storeCategoryMessageMentions(const std::string& message, std::initializer_list<std::string_view> phrases)
{
    for (const auto phrase : phrases) {
        if (text::contains(message, phrase)) return true;
    }
    return false;
}

} // namespace

// Tries the addresses in order and returns the first answer that decodes. Only a 400 or 404 leads
// to the next one.
EbayStoreCategoriesResponse fetchStoreCategories(const StepRequest& request, const Dependencies& dependencies)
{
    const Url base = dependencies.addresses.apiBaseURL(request.environment);
    std::vector<std::string> candidates;
    for (const auto path :
         {"/sell/stores/v1/store/categories", "/sell/stores/v1/store/categories/", "/sell/account/v1/store_category"}) {
        if (auto address = detail::accountAddress(base, path)) candidates.push_back(*address);
    }
    if (candidates.empty()) {
        throw OpenAIItemIdentifierError::requestFailed(-1, std::string(storeCategoryErrorPrefix) +
                                                               ": no valid endpoint URL candidates.");
    }
    std::optional<OpenAIItemIdentifierError> lastError;
    for (const auto& candidate : candidates) {
        try {
            const HttpRequest http = detail::accountGetRequest(candidate, request.accessToken);
            const auto body = dependencies.performRequest(http, std::string(storeCategoryErrorPrefix),
                                                          request.requestLogger);
            return EbayRequestRuntimeCoordinator::decodeResponse<EbayStoreCategoriesResponse>(
                body, "eBay store categories", http);
        } catch (const OpenAIItemIdentifierError& error) {
            const bool movesOn = error.kind() == OpenAIItemIdentifierError::Kind::requestFailed &&
                                 (error.statusCode() == 400 || error.statusCode() == 404);
            // Other failures, such as 401 or 429, are not a matter of the address, so they leave
            // at once with their own status.
            if (!movesOn) throw;
            lastError = error;
        }
    }
    // Always set here: there is at least one candidate, and each pass returns, throws or stores
    // its error. The caller sees the last address's failure.
    throw *lastError;
}

std::vector<EbayStoreCategorySummary> storeCategorySummaries(const EbayStoreCategoriesResponse& response)
{
    StoreCategoryFlattening flattening;
    flattening.visit(response.storeCategories, std::nullopt);
    std::vector<EbayStoreCategorySummary> summaries;
    summaries.reserve(flattening.identities.size());
    // The lookup cannot fail, since visit adds an identity to the list and the map together.
    for (const auto& identity : flattening.identities) summaries.push_back(flattening.summaries.at(identity));
    return summaries;
}

std::string storeCategoryStatusMessage(const OpenAIItemIdentifierError& error, EbayEnvironment environment)
{
    // The status code is read only for failed requests; other kinds are told by their description.
    if (error.kind() != OpenAIItemIdentifierError::Kind::requestFailed) {
        return "Unable to load store categories. " + error.description();
    }
    const int status = error.statusCode();
    const std::string trimmed = text::trimmed(error.message());
    // The lower-case copy is for matching only; the seller is shown the trimmed text in its own
    // case.
    const std::string message = text::lowercased(trimmed);
    // Tested before the permission cases, so a 403 saying the user "is not a store owner" is
    // reported as a missing store and not as a need to re-authorize.
    if (status == 404 || status == 409 ||
        storeCategoryMessageMentions(message, {"no store", "seller store", "store not found", "does not have a store",
                                               "is not a store owner", "active store subscription"})) {
        return "No active eBay seller store found for this account.";
    }
    if (status == 401 || status == 403 ||
        storeCategoryMessageMentions(message,
                                     {"forbidden", "unauthorized", "insufficient permissions", "insufficient scope"})) {
        return "Unable to load store categories. Re-authorize eBay with sell.stores scope and refresh.";
    }
    // The network, eBay's trouble or its limit: what happened, in the seller's words.
    namespace W = ServiceFailureWording;
    if (const auto told = W::sentenceOfWhatHappened(W::ebay(environment), std::make_exception_ptr(error)))
        return "Unable to load store categories: " + *told;
    // Reached when no earlier case had a sentence; a blank message would otherwise leave the text
    // ending in a bare colon.
    if (trimmed.empty()) return "Unable to load store categories (HTTP " + std::to_string(status) + ").";
    return "Unable to load store categories (HTTP " + std::to_string(status) + "): " + trimmed;
}

} // namespace quendral::EbayAccountSnapshotCoordinator
