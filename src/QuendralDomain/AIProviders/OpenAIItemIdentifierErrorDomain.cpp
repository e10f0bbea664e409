#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"

#include <utility>

#include "QuendralFoundation/Text.h"

namespace quendral {

OpenAIItemIdentifierError::OpenAIItemIdentifierError(Kind kind, std::string description)
    : kind_(kind), description_(std::move(description))
{
}

OpenAIItemIdentifierError OpenAIItemIdentifierError::invalidImageData(Url imageURL)
{
    OpenAIItemIdentifierError error(Kind::invalidImageData,
                                    "Unable to read image data: " + imageURL.lastPathComponent());
    error.imageURL_ = std::move(imageURL);
    return error;
}

OpenAIItemIdentifierError OpenAIItemIdentifierError::requestFailed(int statusCode, std::string message)
{
    OpenAIItemIdentifierError error(Kind::requestFailed,
                                    "API request failed (" + std::to_string(statusCode) + "): " + message);
    error.statusCode_ = statusCode;
    error.message_ = std::move(message);
    return error;
}

OpenAIItemIdentifierError OpenAIItemIdentifierError::requestFailed(int statusCode, std::string message,
                                                                   AIProviderErrorKind providerError)
{
    OpenAIItemIdentifierError error = requestFailed(statusCode, std::move(message));
    error.providerError_ = std::move(providerError);
    return error;
}

OpenAIItemIdentifierError OpenAIItemIdentifierError::checkRefused(std::string sentence)
{
    OpenAIItemIdentifierError error(Kind::requestFailed, sentence);
    error.statusCode_ = -1;
    error.message_ = std::move(sentence);
    error.checkRefusal_ = true;
    return error;
}

OpenAIItemIdentifierError OpenAIItemIdentifierError::transportFailed(HttpErrorKind kind, std::string message)
{
    OpenAIItemIdentifierError error = requestFailed(-1, std::move(message));
    error.transportFailure_ = kind;
    return error;
}

OpenAIItemIdentifierError OpenAIItemIdentifierError::withMessage(std::string message) const
{
    if (kind_ != Kind::requestFailed || checkRefusal_) return *this;
    OpenAIItemIdentifierError error = requestFailed(statusCode_, std::move(message), providerError_);
    error.transportFailure_ = transportFailure_;
    return error;
}

OpenAIItemIdentifierError OpenAIItemIdentifierError::invalidResponse(std::string message)
{
    OpenAIItemIdentifierError error(Kind::invalidResponse, "The AI provider returned an invalid response: " + message);
    error.message_ = std::move(message);
    return error;
}

OpenAIItemIdentifierError OpenAIItemIdentifierError::missingAPIKey()
{
    return {Kind::missingAPIKey, "API key is missing."};
}

OpenAIItemIdentifierError OpenAIItemIdentifierError::missingEbayCredentials()
{
    return {Kind::missingEbayCredentials,
            "eBay credentials are missing. Enter Access Token, or Client ID + Client Secret."};
}

OpenAIItemIdentifierError OpenAIItemIdentifierError::missingEbayApplicationCredentials()
{
    return {Kind::missingEbayApplicationCredentials,
            "eBay application credentials are missing. Enter Client ID and Client Secret."};
}

OpenAIItemIdentifierError OpenAIItemIdentifierError::missingEbayUserOAuthCredentials()
{
    return {Kind::missingEbayUserOAuthCredentials,
            "eBay user OAuth credentials are missing. Complete OAuth sign-in or enter a valid user access token."};
}

OpenAIItemIdentifierError OpenAIItemIdentifierError::emptyResponse()
{
    return {Kind::emptyResponse, "The AI provider returned an empty response."};
}

LLMEmptyResponseError::LLMEmptyResponseError(std::optional<std::string> details, std::optional<LLMTokenUsage> usage,
                                             int attemptCount)
    : usage_(std::move(usage)), attemptCount_(attemptCount < 1 ? 1 : attemptCount)
{
    if (details) {
        std::string trimmed = text::trimmed(*details);
        if (!trimmed.empty()) details_ = std::move(trimmed);
    }

    description_ = attemptCount_ < 2 ? "The AI provider returned an empty response."
                                     : "The AI provider returned an empty response after one retry.";
    if (details_) description_ += " " + *details_;
    if (usage_ && usage_->hasAnyValues()) description_ += " Token usage: " + usage_->logSummary() + ".";
}

} // namespace quendral
