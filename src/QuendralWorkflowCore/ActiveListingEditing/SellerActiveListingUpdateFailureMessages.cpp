/*
 * Turns the exception of a failed live update into text for the seller. The helpers rethrow the
 * stored exception to get at its type and raw message, and look for lock phrases in a lower-cased
 * copy. The normalizing function puts the resulting explanation into a request failure, and the
 * reason function can read it back from there without classifying it again.
 */
#include "QuendralWorkflowCore/ActiveListingEditing/SellerActiveListingUpdateFailureMessages.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "QuendralFoundation/ErrorDescription.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/LLMRetry/ServiceFailureWording.h"

namespace quendral {

namespace {

std::optional<OpenAIItemIdentifierError> liveUpdateRequestFailure(const std::exception_ptr& error)
{
    try {
        // Rethrowing a null exception_ptr is undefined behaviour, so null is tested first and ends
        // as nothing, like an error of another type or kind.
        if (error) std::rethrow_exception(error);
    } catch (const OpenAIItemIdentifierError& failure) {
        if (failure.kind() == OpenAIItemIdentifierError::Kind::requestFailed) return failure;
    } catch (...) {
    }
    return std::nullopt;
}

/// eBay's own text: a request failure's message, else the error's description.
std::string underlyingUpdateErrorMessage(const std::exception_ptr& error)
{
    // A request failure with a blank message is not answered with empty text here but goes on to
    // the general case below.
    if (const auto failure = liveUpdateRequestFailure(error)) {
        std::string message = text::trimmed(failure->message());
        if (!message.empty()) return message;
    }
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        return text::trimmed(failure.what());
    } catch (...) {
    }
    // Empty for a null error or one not derived from std::exception; the caller then tells of an
    // unknown reason.
    return {};
}

bool containsAnyOf(std::string_view text, std::initializer_list<std::string_view> phrases)
{
    // The search is by plain substring and respects case, so the text must already be lower-cased,
    // as the phrases are.
    return std::any_of(phrases.begin(), phrases.end(),
                       [text](std::string_view phrase) { return text.find(phrase) != std::string_view::npos; });
}

bool isOfferLock(std::string_view lowered)
{
    // Both groups have to match: "pending offer" alone says nothing of a lock, while "cannot
    // revise: pending offer" does.
    return containsAnyOf(lowered, {"best offer", "counter offer", "counteroffer", "pending offer", "active offer",
                                   "buyer offer"}) &&
           containsAnyOf(lowered,
                         {"cannot revise", "can't revise", "cannot be revised", "locked", "blocked", "restricted"});
}

bool isCatalogLock(std::string_view lowered)
{
    // The phrase "lock" also matches inside "locked" and "blocked".
    return containsAnyOf(lowered, {"catalog"}) &&
           containsAnyOf(lowered, {"lock", "cannot revise", "cannot change", "managed"});
}

bool isGenericLock(std::string_view lowered)
{
    return containsAnyOf(lowered, {"cannot revise", "can't revise", "cannot be revised", "revise this listing",
                                   "listing is locked", "listing locked", "cannot change this listing",
                                   "changes are not allowed", "changes are restricted", "cannot update this listing"});
}

constexpr std::string_view restrictionNote =
    "This is an eBay listing restriction, not a Quendral Mornex error. Raw eBay response: ";

} // namespace

std::string sellerActiveListingUpdateFailureMessage(const std::exception_ptr& error, EbayEnvironment environment)
{
    const std::string raw = underlyingUpdateErrorMessage(error);
    if (raw.empty())
        return "eBay rejected the live listing update for an unknown reason. Check the update log for the raw "
               "response.";
    const std::string lowered = text::lowercased(raw);
    // The offer and catalog tests come before the generic one because they share phrases with it:
    // "cannot revise a catalog listing" passes both, and the catalog wording tells the seller
    // more.
    if (isOfferLock(lowered))
        return "eBay is blocking changes to this listing because there is an active buyer offer, counteroffer, or "
               "another offer-related lock on it. " +
               std::string(restrictionNote) + raw;
    if (isCatalogLock(lowered))
        return "eBay has catalog-locked this listing, so some fields cannot be revised right now. " +
               std::string(restrictionNote) + raw;
    if (isGenericLock(lowered))
        return "eBay is blocking changes to this listing. " + std::string(restrictionNote) + raw;
    // The network, eBay's trouble or its limit: what happened, in the seller's
    // words; the update log keeps the raw text.
    namespace W = ServiceFailureWording;
    if (const auto told = W::sentenceOfWhatHappened(W::ebay(environment), error)) return *told;
    return raw;
}

OpenAIItemIdentifierError normalizedSellerActiveListingUpdateError(const std::exception_ptr& error,
                                                                   EbayEnvironment environment)
{
    const std::string message = sellerActiveListingUpdateFailureMessage(error, environment);
    const auto failure = liveUpdateRequestFailure(error);
    if (failure && text::trimmed(failure->message()) == message) return *failure;
    // The status and the transport's kind of failure stay with the explanation.
    if (failure) return failure->withMessage(message);
    // The -1 is used where the error was no request failure and so has no status to keep, a null
    // error included.
    return OpenAIItemIdentifierError::requestFailed(-1, message);
}

std::string sellerActiveListingUpdateFailureReason(const std::exception_ptr& error)
{
    // No lock phrases are looked for here; a request failure's message is shown as it stands,
    // trimmed.
    if (const auto failure = liveUpdateRequestFailure(error)) {
        std::string message = text::trimmed(failure->message());
        if (!message.empty()) return message;
    }
    return errorReason(error);
}

} // namespace quendral
