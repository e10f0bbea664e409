#pragma once
// The failure every AI-provider call and every eBay operation throws, whatever
// the vendor, and the richer failure of an empty model answer.

#include <exception>
#include <optional>
#include <string>

#include "QuendralDomain/AIProviders/LLMUsageDomain.h"
#include "QuendralFoundation/Http.h"
#include "QuendralFoundation/Url.h"

namespace quendral {

/// What an AI provider's error body names beside its message: OpenAI's
/// "code" and "type", Anthropic's and Moonshot's "type", Gemini's "status".
/// Empty where the body names nothing.
struct AIProviderErrorKind {
    std::string code;
    std::string type;

    friend bool operator==(const AIProviderErrorKind&, const AIProviderErrorKind&) = default;
};

/// `what()` is the sentence the user sees wherever the failure is reported.
class OpenAIItemIdentifierError : public std::exception {
public:
    enum class Kind {
        invalidImageData,
        requestFailed,
        invalidResponse,
        missingAPIKey,
        missingEbayCredentials,
        missingEbayApplicationCredentials,
        missingEbayUserOAuthCredentials,
        emptyResponse,
    };

    /// A photo that could not be read; the description names its file only.
    static OpenAIItemIdentifierError invalidImageData(Url imageURL);
    /// An HTTP failure; a negative status means there was no HTTP answer (the
    /// transports use -1 with "No HTTP response").
    static OpenAIItemIdentifierError requestFailed(int statusCode, std::string message);
    /// The same, keeping what the provider's error body named beside the
    /// message; the description the user sees is the same as without it.
    static OpenAIItemIdentifierError requestFailed(int statusCode, std::string message,
                                                   AIProviderErrorKind providerError);
    /// A check of this program that refused before anything was sent (a
    /// required descriptor left blank, a missing key), or what an answer held
    /// (a seller identity without its id, a category tree without leaf
    /// categories), so that asking again the same changes nothing: a requestFailed with
    /// status -1, so that every caller treats it as before, whose description
    /// is the check's own sentence, with no transport prefix or code.
    static OpenAIItemIdentifierError checkRefused(std::string sentence);
    /// A request that got no HTTP answer: a requestFailed with status -1 that
    /// keeps the transport's kind of failure, so that the seller can be told
    /// what happened while the message keeps the transport's words for the log.
    static OpenAIItemIdentifierError transportFailed(HttpErrorKind kind, std::string message);
    /// The same failure with another message (a requestFailed keeps its
    /// status, provider error and transport failure).
    OpenAIItemIdentifierError withMessage(std::string message) const;
    static OpenAIItemIdentifierError invalidResponse(std::string message);
    static OpenAIItemIdentifierError missingAPIKey();
    static OpenAIItemIdentifierError missingEbayCredentials();
    static OpenAIItemIdentifierError missingEbayApplicationCredentials();
    static OpenAIItemIdentifierError missingEbayUserOAuthCredentials();
    static OpenAIItemIdentifierError emptyResponse();

    Kind kind() const { return kind_; }
    /// The photo's address (invalidImageData only).
    const std::optional<Url>& imageURL() const { return imageURL_; }
    /// The HTTP status (requestFailed only; 0 otherwise).
    int statusCode() const { return statusCode_; }
    /// The payload text of requestFailed and invalidResponse; empty otherwise.
    const std::string& message() const { return message_; }
    /// The provider's error code and type (requestFailed only; empty otherwise).
    const AIProviderErrorKind& providerError() const { return providerError_; }
    /// Made by checkRefused: nothing was sent, and sending again changes nothing.
    bool refusedBeforeSending() const { return checkRefusal_; }
    /// Made by transportFailed: how the request failed before any answer.
    const std::optional<HttpErrorKind>& transportFailure() const { return transportFailure_; }

    const std::string& description() const { return description_; }
    const char* what() const noexcept override { return description_.c_str(); }

    friend bool operator==(const OpenAIItemIdentifierError& a, const OpenAIItemIdentifierError& b)
    {
        return a.kind_ == b.kind_ && a.imageURL_ == b.imageURL_ && a.statusCode_ == b.statusCode_ &&
               a.message_ == b.message_ && a.providerError_ == b.providerError_ && a.checkRefusal_ == b.checkRefusal_ &&
               a.transportFailure_ == b.transportFailure_;
    }

private:
    OpenAIItemIdentifierError(Kind kind, std::string description);

    Kind kind_;
    std::optional<Url> imageURL_;
    int statusCode_ = 0;
    std::string message_;
    AIProviderErrorKind providerError_;
    /// Made by checkRefused: no request was attempted.
    bool checkRefusal_ = false;
    std::optional<HttpErrorKind> transportFailure_;
    std::string description_;
};

/// A provider answered without usable text. Keeps what the empty answer still
/// cost so that usage accounting stays complete after the failure.
class LLMEmptyResponseError : public std::exception {
public:
    /// Trims `details` (blank gives none) and raises an attempt count below 1 to 1.
    explicit LLMEmptyResponseError(std::optional<std::string> details = std::nullopt,
                                   std::optional<LLMTokenUsage> usage = std::nullopt, int attemptCount = 1);

    const std::optional<std::string>& details() const { return details_; }
    const std::optional<LLMTokenUsage>& usage() const { return usage_; }
    /// 1 after a single request, 2 after the empty-answer re-ask.
    int attemptCount() const { return attemptCount_; }

    const std::string& description() const { return description_; }
    const char* what() const noexcept override { return description_.c_str(); }

private:
    std::optional<std::string> details_;
    std::optional<LLMTokenUsage> usage_;
    int attemptCount_ = 1;
    std::string description_;
};

} // namespace quendral
