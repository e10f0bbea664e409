#pragma once
// What a failed request to an AI provider or to eBay is told to the seller: the
// one rule that turns a transport failure or an HTTP status into what happened,
// in the seller's words, with what to do next. The status, the provider's own
// message and the transport's wording stay in the logs; none of them is quoted.

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"

namespace quendral::ServiceFailureWording {

/// What went wrong, as the seller is told it.
enum class FailureKind {
    noNetwork,              ///< the computer has no network connection
    hostNotFound,           ///< the service's address could not be looked up
    connectionRefused,      ///< nothing answered at the service's address
    connectionLost,         ///< the connection broke off during the request
    timedOut,               ///< no answer came in time
    secureConnectionFailed, ///< the secure (TLS) connection could not be set up
    noAnswer,               ///< the request ended without any HTTP answer
    credentialsRefused,     ///< 401 or 403
    rateLimited,            ///< 429
    balanceExhausted,       ///< the provider reports no credit or quota left
    serviceTrouble,         ///< 5xx (and 529)
    requestRefused,         ///< any other status outside 200 to 299
    unusableAnswer,         ///< an answer that could not be read
    other,                  ///< a failure of this program's own wording
};

/// The kind of a failure: a transport error (directly, or kept by a
/// requestFailed through the retries), an HTTP status, an unreadable answer.
FailureKind failureKind(const std::exception& error);

/// Whether the service answered the request that failed, so that the
/// request counts as used: an HTTP status came back (a refusal, a limit, the
/// service's trouble), or an answer that could not be read (not HTTP, too
/// large, a body that does not decode, an empty model answer). No answer: a
/// check or a missing key that refused before sending, a cancellation, and a
/// transport failure before any answer (no network, the address not found,
/// the connection refused or lost, a time-out, no secure connection).
bool serviceAnswered(const std::exception_ptr& error);

/// Who was asked and what proves the seller to them.
struct Service {
    /// "OpenAI", "eBay", "eBay Sandbox": the name inside the sentence.
    std::string name;
    /// "API key", "credentials": what a 401 or 403 refused, kept in Profile.
    std::string credential;
};

/// An AI provider by its bare name ("OpenAI"), proven by its API key.
Service aiProvider(LLMProvider provider);
/// eBay ("eBay", or "eBay Sandbox"), proven by the credentials.
Service ebay(EbayEnvironment environment);

/// What happened, without what to do next: "Could not reach OpenAI: no
/// network connection.", for a caller whose own sentence says what comes next.
/// A failure of this program's own wording keeps its own sentence.
std::string whatHappened(const Service& service, const std::exception& error);

/// The sentence for the seller, for example "Could not reach OpenAI: no
/// network connection. Check the connection and try again." A failure of
/// this program's own wording (a check that refused before sending, a missing
/// key) keeps its own sentence. A listing create eBay may have acted on says
/// so first: "The listing may already exist on eBay: eBay did not answer in
/// time."
std::string sellerSentence(const Service& service, const std::exception& error);
/// The sentence for a failure told as what happened to the request (the
/// network, a time-out, the service's trouble or limit, refused credentials,
/// no credit, an unreadable answer); nothing for a refusal the service worded
/// itself (another 4xx, eBay's own error) or one of this program's, which a
/// caller keeps in those words.
std::optional<std::string> sentenceOfWhatHappened(const Service& service, const std::exception_ptr& error);

/// As above, for a caught failure of any type: a file error is told by its
/// reason without the path, one that is no standard exception as "An unknown
/// error occurred.".
std::string sellerSentence(const Service& service, const std::exception_ptr& error);

} // namespace quendral::ServiceFailureWording
