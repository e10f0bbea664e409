#include "QuendralWorkflowCore/LLMRetry/ServiceFailureWording.h"

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralDomain/Drafts/DraftPublishingDomain.h"
#include "QuendralFoundation/Cancellation.h"
#include "QuendralFoundation/ErrorDescription.h"
#include "QuendralFoundation/Http.h"
#include "QuendralWorkflowCore/LLMRetry/LLMProviderFailureCoordinator.h"

namespace quendral::ServiceFailureWording {

namespace {

FailureKind transportFailureKind(HttpErrorKind kind)
{
    switch (kind) {
    case HttpErrorKind::notConnectedToInternet: return FailureKind::noNetwork;
    case HttpErrorKind::cannotFindHost:
    case HttpErrorKind::dnsLookupFailed: return FailureKind::hostNotFound;
    case HttpErrorKind::cannotConnectToHost: return FailureKind::connectionRefused;
    case HttpErrorKind::networkConnectionLost: return FailureKind::connectionLost;
    case HttpErrorKind::timedOut: return FailureKind::timedOut;
    case HttpErrorKind::secureConnectionFailed: return FailureKind::secureConnectionFailed;
    case HttpErrorKind::badServerResponse:
    case HttpErrorKind::resourceUnavailable: return FailureKind::unusableAnswer;
    case HttpErrorKind::cancelled:
    case HttpErrorKind::other: return FailureKind::noAnswer;
    }
    return FailureKind::noAnswer;
}

FailureKind statusFailureKind(int statusCode)
{
    if (statusCode == 401 || statusCode == 403) return FailureKind::credentialsRefused;
    if (statusCode == 429) return FailureKind::rateLimited;
    if (statusCode == 408) return FailureKind::timedOut;
    if (statusCode >= 500) return FailureKind::serviceTrouble;
    return FailureKind::requestRefused;
}

FailureKind requestFailureKind(const OpenAIItemIdentifierError& failure)
{
    if (failure.refusedBeforeSending()) return FailureKind::other;
    if (LLMProviderFailureCoordinator::isInsufficientBalanceError(failure)) return FailureKind::balanceExhausted;
    if (failure.transportFailure()) return transportFailureKind(*failure.transportFailure());
    if (failure.statusCode() >= 100) return statusFailureKind(failure.statusCode());
    return FailureKind::other;
}

/// The sentence of a failure this program worded itself: a request failure
/// without an HTTP status keeps its own text, without the status prefix.
std::string ownWording(const std::exception& error)
{
    if (const auto* failure = dynamic_cast<const OpenAIItemIdentifierError*>(&error);
        failure && failure->kind() == OpenAIItemIdentifierError::Kind::requestFailed &&
        !failure->refusedBeforeSending()) {
        return failure->message();
    }
    return error.what();
}

/// What happened, and what the seller can do about it; a sentence of this
/// program's own wording has no next step of its own.
struct Wording {
    std::string happened;
    std::string nextStep;
};

Wording wording(const Service& service, const std::exception& error)
{
    const std::string& name = service.name;
    const std::string& credential = service.credential;
    const std::string unreachable = "Could not reach " + name;
    const std::string checkConnection = "Check the network connection (and any proxy) and try again.";
    switch (failureKind(error)) {
    case FailureKind::noNetwork:
        return {unreachable + ": no network connection.", "Check the connection and try again."};
    case FailureKind::hostNotFound:
        return {unreachable + ": its server could not be found.",
                "Check the network connection (and any proxy or DNS setting) and try again."};
    case FailureKind::connectionRefused: return {unreachable + ": its server refused the connection.", checkConnection};
    case FailureKind::connectionLost:
        return {"The connection to " + name + " was lost before it answered.", "Try again."};
    case FailureKind::timedOut: return {name + " did not answer in time.", "Try again in a few minutes."};
    case FailureKind::secureConnectionFailed:
        return {unreachable + " securely: the secure connection could not be set up.",
                "Check the computer's date and time and any proxy, then try again."};
    case FailureKind::noAnswer: return {"No answer came from " + name + ".", "Check the connection and try again."};
    case FailureKind::credentialsRefused:
        return {name + " did not accept the " + credential + ".",
                "Check the " + credential + " in Profile and try again."};
    case FailureKind::rateLimited: return {name + " is limiting requests right now.", "Wait a minute and try again."};
    case FailureKind::balanceExhausted:
        return {name + " says the account has no credit left.",
                "Add credit to the " + name + " account, then try again."};
    case FailureKind::serviceTrouble: return {name + " is having trouble right now.", "Try again in a few minutes."};
    case FailureKind::requestRefused:
        return {name + " refused the request.", "Check the " + credential + " in Profile and try again."};
    case FailureKind::unusableAnswer:
        return {name + " sent an answer that could not be read.", "Try again in a moment."};
    case FailureKind::other: break;
    }
    return {ownWording(error), {}};
}

/// A create eBay may have acted on: what happened to the request, when a
/// request's failure left the outcome open, else the cause as worded.
std::string unknownCreateOutcomeSentence(const Service& service, const ListingCreateOutcomeUnknownError& error)
{
    const std::exception_ptr& request = error.requestFailure();
    if (!request) return error.what();
    try {
        std::rethrow_exception(request);
    } catch (const std::exception& failure) {
        if (failureKind(failure) != FailureKind::other)
            return ListingCreateOutcomeUnknownError::sentence(whatHappened(service, failure));
    } catch (...) {
    }
    return error.what();
}

/// A transport failure that still came with something from the server: bytes
/// that are no HTTP answer, or an answer past the size limit.
bool transportFailureCameWithAnswer(HttpErrorKind kind)
{
    return kind == HttpErrorKind::badServerResponse || kind == HttpErrorKind::resourceUnavailable;
}

} // namespace

FailureKind failureKind(const std::exception& error)
{
    if (const auto* transport = dynamic_cast<const HttpError*>(&error)) return transportFailureKind(transport->kind());
    if (dynamic_cast<const LLMEmptyResponseError*>(&error)) return FailureKind::unusableAnswer;
    const auto* failure = dynamic_cast<const OpenAIItemIdentifierError*>(&error);
    if (!failure) return FailureKind::other;
    switch (failure->kind()) {
    case OpenAIItemIdentifierError::Kind::requestFailed: return requestFailureKind(*failure);
    case OpenAIItemIdentifierError::Kind::invalidResponse:
    case OpenAIItemIdentifierError::Kind::emptyResponse: return FailureKind::unusableAnswer;
    default: return FailureKind::other;
    }
}

bool serviceAnswered(const std::exception_ptr& error)
{
    if (!error) return false;
    try {
        std::rethrow_exception(error);
    } catch (const CancellationError&) {
        return false;
    } catch (const HttpError& transport) {
        return transportFailureCameWithAnswer(transport.kind());
    } catch (const OpenAIItemIdentifierError& failure) {
        switch (failure.kind()) {
        case OpenAIItemIdentifierError::Kind::requestFailed:
            if (failure.refusedBeforeSending()) return false;
            if (failure.transportFailure()) return transportFailureCameWithAnswer(*failure.transportFailure());
            // A negative status is the transports' "No HTTP response".
            return failure.statusCode() >= 100;
        case OpenAIItemIdentifierError::Kind::invalidResponse:
        case OpenAIItemIdentifierError::Kind::emptyResponse: return true;
        default: return false; // a missing key or credential, an unreadable photo: nothing went out
        }
    } catch (...) {
        // A decoder's failure (an empty model answer among them): the body came.
        return true;
    }
}

Service aiProvider(LLMProvider provider)
{
    return {.name = std::string(apiProviderName(provider)), .credential = "API key"};
}

Service ebay(EbayEnvironment environment)
{
    return {.name = environment == EbayEnvironment::sandbox ? "eBay Sandbox" : "eBay", .credential = "credentials"};
}

std::string whatHappened(const Service& service, const std::exception& error)
{
    return wording(service, error).happened;
}

std::string sellerSentence(const Service& service, const std::exception& error)
{
    if (const auto* unknown = dynamic_cast<const ListingCreateOutcomeUnknownError*>(&error))
        return unknownCreateOutcomeSentence(service, *unknown);
    const Wording told = wording(service, error);
    return told.nextStep.empty() ? told.happened : told.happened + " " + told.nextStep;
}

std::optional<std::string> sentenceOfWhatHappened(const Service& service, const std::exception_ptr& error)
{
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        const FailureKind kind = failureKind(failure);
        if (kind == FailureKind::other || kind == FailureKind::requestRefused) return std::nullopt;
        return sellerSentence(service, failure);
    } catch (...) {
    }
    return std::nullopt;
}

std::string sellerSentence(const Service& service, const std::exception_ptr& error)
{
    // A file error is no request's: its reason, never the file's path.
    if (isFileError(error)) return errorReason(error);
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        return sellerSentence(service, failure);
    } catch (...) {
    }
    return errorReason(error);
}

} // namespace quendral::ServiceFailureWording
