/*
 * Checks the sentence a seller reads when a call to OpenAI or eBay fails. Errors are built as
 * exception_ptr values, some of them sent first through normalizedLLMRetryExhaustionError, and
 * sentenceFor rethrows them so that the wording code receives a plain std::exception reference and
 * has to find the kind of failure itself. The sentences are compared whole, so one changed word in
 * the wording fails here. Two more tests cover what the normalized error keeps for the log and how
 * a listing creation with an unknown outcome is told.
 */
#include "QuendralWorkflowCore/LLMRetry/ServiceFailureWording.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralDomain/Drafts/DraftPublishingDomain.h"
#include "QuendralFoundation/Http.h"
#include "QuendralWorkflowCore/LLMRetry/LLMRetryHelpers.h"

namespace quendral {
namespace {

namespace W = ServiceFailureWording;

const W::Service openAI{.name = "OpenAI", .credential = "API key"};

// The error is a function, so the exception_ptr is made only when the loop reaches the row. The
// label appears just in the failure output.
struct WordingCase {
    const char* label;
    std::function<std::exception_ptr()> error;
    const char* sentence;
};

// make_exception_ptr stores a copy under the static type Error. An error handed in through a base
// class reference would lose its derived part, and the wording could no longer recognise it.
template <typename Error>
std::function<std::exception_ptr()> thrown(Error error)
{
    return [error] { return std::make_exception_ptr(error); };
}

/// The failure as the key test hands it on after its three attempts.
std::function<std::exception_ptr()> afterRetries(HttpErrorKind kind, const char* wording)
{
    // Only the pointer is captured, so the text must outlive the returned function. The string
    // literals passed below do.
    return [kind, wording] {
        return std::make_exception_ptr(normalizedLLMRetryExhaustionError(HttpError(kind, wording), 3));
    };
}

std::string sentenceFor(const std::exception_ptr& error)
{
    // Rethrowing is how the object behind an exception_ptr is reached. The pointer must not be
    // null, and an object that does not derive from std::exception would leave this function
    // uncaught.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        return W::sellerSentence(openAI, caught);
    }
}

TEST(ServiceFailureWordingTest, EachKindOfFailureIsToldAsWhatHappened)
{
    using E = OpenAIItemIdentifierError;
    // The status alone does not settle the sentence. Two rows carry 429: with the code
    // insufficient_quota the seller is told to add credit, without it to wait a minute. 401 and
    // 403 share one sentence, as do 500 and 503, while 400 is told as a refused request. The text
    // given to checkRefused comes back unchanged.
    const WordingCase cases[] = {
        {"no network",
         afterRetries(HttpErrorKind::notConnectedToInternet, "The Internet connection appears to be offline."),
         "Could not reach OpenAI: no network connection. Check the connection and try again."},
        {"host not found",
         afterRetries(HttpErrorKind::cannotFindHost, "A server with the specified hostname could not be found."),
         "Could not reach OpenAI: its server could not be found. Check the network connection (and any proxy or DNS "
         "setting) and try again."},
        {"dns lookup", thrown(HttpError(HttpErrorKind::dnsLookupFailed, "The DNS lookup failed.")),
         "Could not reach OpenAI: its server could not be found. Check the network connection (and any proxy or DNS "
         "setting) and try again."},
        {"refused", afterRetries(HttpErrorKind::cannotConnectToHost, "Could not connect to the server."),
         "Could not reach OpenAI: its server refused the connection. Check the network connection (and any proxy) "
         "and try again."},
        {"lost", afterRetries(HttpErrorKind::networkConnectionLost, "The network connection was lost."),
         "The connection to OpenAI was lost before it answered. Try again."},
        {"timeout", afterRetries(HttpErrorKind::timedOut, "The request timed out."),
         "OpenAI did not answer in time. Try again in a few minutes."},
        {"tls", thrown(HttpError(HttpErrorKind::secureConnectionFailed, "The request failed: SSL connect error")),
         "Could not reach OpenAI securely: the secure connection could not be set up. Check the computer's date and "
         "time and any proxy, then try again."},
        {"401", thrown(E::requestFailed(401, "Incorrect API key provided: sk-****")),
         "OpenAI did not accept the API key. Check the API key in Profile and try again."},
        {"403", thrown(E::requestFailed(403, "Forbidden")),
         "OpenAI did not accept the API key. Check the API key in Profile and try again."},
        {"429", thrown(normalizedLLMRetryExhaustionError(E::requestFailed(429, "Rate limit Retry-After: 7s."), 3)),
         "OpenAI is limiting requests right now. Wait a minute and try again."},
        {"no credit",
         thrown(E::requestFailed(429, "You exceeded your current quota",
                                 AIProviderErrorKind{.code = "insufficient_quota", .type = "insufficient_quota"})),
         "OpenAI says the account has no credit left. Add credit to the OpenAI account, then try again."},
        {"503", thrown(normalizedLLMRetryExhaustionError(E::requestFailed(503, "Service Unavailable"), 3)),
         "OpenAI is having trouble right now. Try again in a few minutes."},
        {"500", thrown(E::requestFailed(500, "<html>Internal Server Error</html>")),
         "OpenAI is having trouble right now. Try again in a few minutes."},
        {"400", thrown(E::requestFailed(400, "Unsupported parameter: 'max_tokens'")),
         "OpenAI refused the request. Check the API key in Profile and try again."},
        {"unreadable", thrown(E::invalidResponse("Missing choices")),
         "OpenAI sent an answer that could not be read. Try again in a moment."},
        {"own check", thrown(E::checkRefused("Enter the model name first.")), "Enter the model name first."},
        {"missing key", thrown(E::missingAPIKey()), "API key is missing."},
    };
    for (const WordingCase& c : cases) {
        const std::string sentence = sentenceFor(c.error());
        EXPECT_EQ(sentence, c.sentence) << c.label;
        // The comparison above cannot catch a technical term that was also copied into the
        // expected sentence. This loop does, because it searches the result itself.
        for (const char* machineWord : {"API request failed", "(-1)", "attempts", "hostname", "Retry-After"}) {
            EXPECT_EQ(sentence.find(machineWord), std::string::npos) << c.label << ": " << sentence;
        }
    }
}

TEST(ServiceFailureWordingTest, TheTransportFailureSurvivesTheRetriesForTheLog)
{
    // The log keeps the transport's words and the attempts; the kind rides beside them.
    const OpenAIItemIdentifierError failure = normalizedLLMRetryExhaustionError(
        HttpError(HttpErrorKind::cannotFindHost, "A server with the specified hostname could not be found."), 3);
    // The kind was given in an HttpError but is read from an OpenAIItemIdentifierError, so the
    // conversion has to carry it over. Without it, failureKind could not tell a missing host from
    // other failures by type.
    EXPECT_EQ(failure.transportFailure(), HttpErrorKind::cannotFindHost);
    EXPECT_EQ(failure.message(), "A server with the specified hostname could not be found. (after 3 attempts)");
    EXPECT_EQ(W::failureKind(failure), W::FailureKind::hostNotFound);
    // The same error type also serves eBay. The service supplies the name and the word for the
    // credential, so a 401 speaks of "credentials" here and of "API key" for OpenAI.
    const W::Service ebay = W::ebay(EbayEnvironment::production);
    EXPECT_EQ(W::sellerSentence(ebay, OpenAIItemIdentifierError::requestFailed(401, "Invalid access token")),
              "eBay did not accept the credentials. Check the credentials in Profile and try again.");
}

// The sentence is a fixed opening followed by the cause. None of these cases tells the seller to
// try again, although the plain 503 and time-out sentences do, because the listing may already
// exist.
TEST(ServiceFailureWordingTest, ACreateEbayMayHaveActedOnSaysSoThenWhatHappenedToTheRequest)
{
    using E = OpenAIItemIdentifierError;
    const W::Service ebay = W::ebay(EbayEnvironment::production);
    // The first argument reaches the seller only in the row with status -1. In the other rows
    // built here the wrapped request error gives the cause instead.
    const auto unknown = [](std::exception_ptr request) {
        return ListingCreateOutcomeUnknownError("machine words", std::move(request));
    };
    const struct {
        const char* label;
        ListingCreateOutcomeUnknownError error;
        const char* sentence;
    } cases[] = {
        {"503", unknown(std::make_exception_ptr(E::requestFailed(503, "eBay AddFixedPriceItem request failed: busy"))),
         "The listing may already exist on eBay: eBay is having trouble right now."},
        {"time-out", unknown(std::make_exception_ptr(HttpError(HttpErrorKind::timedOut, "The request timed out."))),
         "The listing may already exist on eBay: eBay did not answer in time."},
        {"no answer", unknown(std::make_exception_ptr(E::transportFailed(HttpErrorKind::other, "No HTTP response"))),
         "The listing may already exist on eBay: No answer came from eBay."},
        {"eBay's own words", unknown(std::make_exception_ptr(E::requestFailed(-1, "AddFixedPriceItem failed: x"))),
         "The listing may already exist on eBay: machine words"},
        {"own cause", ListingCreateOutcomeUnknownError("The app closed before eBay answered."),
         "The listing may already exist on eBay: The app closed before eBay answered."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(W::sellerSentence(ebay, c.error), c.sentence) << c.label;
        // The overload for an exception_ptr must give the same sentence as the one for the error
        // object.
        EXPECT_EQ(W::sellerSentence(ebay, std::make_exception_ptr(c.error)), c.sentence) << c.label;
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means that what() begins with this text.
        EXPECT_EQ(std::string(c.error.what()).rfind("The listing may already exist on eBay: ", 0), 0u)
            << "the log keeps the cause as it came";
    }
    // whatHappened gives the cause without advice: the "Wait a minute and try again." that
    // sellerSentence adds for a 429 is absent.
    EXPECT_EQ(W::whatHappened(ebay, E::requestFailed(429, "Too many requests")),
              "eBay is limiting requests right now.");
    EXPECT_EQ(W::whatHappened(ebay, E::checkRefused("Enter a title first.")), "Enter a title first.");
}

} // namespace
} // namespace quendral
