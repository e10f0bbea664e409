#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"

#include <gtest/gtest.h>

#include <string>

namespace quendral {
namespace {

TEST(OpenAIItemIdentifierErrorTest, DescriptionsAreTheUserFacingSentences)
{
    using E = OpenAIItemIdentifierError;
    const std::pair<E, std::string> cases[] = {
        {E::requestFailed(429, "Rate limit"), "API request failed (429): Rate limit"},
        {E::requestFailed(-1, "No HTTP response"), "API request failed (-1): No HTTP response"},
        {E::checkRefused("'Grade' is required for condition 'Graded'."), "'Grade' is required for condition 'Graded'."},
        {E::invalidResponse("no JSON object"), "The AI provider returned an invalid response: no JSON object"},
        {E::missingAPIKey(), "API key is missing."},
        {E::missingEbayCredentials(),
         "eBay credentials are missing. Enter Access Token, or Client ID + Client Secret."},
        {E::missingEbayApplicationCredentials(),
         "eBay application credentials are missing. Enter Client ID and Client Secret."},
        {E::missingEbayUserOAuthCredentials(),
         "eBay user OAuth credentials are missing. Complete OAuth sign-in or enter a valid user access token."},
        {E::emptyResponse(), "The AI provider returned an empty response."},
    };
    for (const auto& [error, description] : cases) {
        EXPECT_EQ(std::string(error.what()), description);
        EXPECT_EQ(error.description(), description);
    }
}

TEST(OpenAIItemIdentifierErrorTest, InvalidImageNamesTheFileOnly)
{
    const auto error = OpenAIItemIdentifierError::invalidImageData(
        Url::fromFilePath("/home/seller/Photos/Row 3/IMG_1.heic"));
    EXPECT_EQ(std::string(error.what()), "Unable to read image data: IMG_1.heic");
    EXPECT_EQ(error.kind(), OpenAIItemIdentifierError::Kind::invalidImageData);
    ASSERT_TRUE(error.imageURL());
}

TEST(OpenAIItemIdentifierErrorTest, RequestFailedKeepsStatusAndMessageForTheRetryPolicy)
{
    try {
        throw OpenAIItemIdentifierError::requestFailed(503, "Service Unavailable");
    } catch (const std::exception& caught) {
        const auto* error = dynamic_cast<const OpenAIItemIdentifierError*>(&caught);
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->kind(), OpenAIItemIdentifierError::Kind::requestFailed);
        EXPECT_EQ(error->statusCode(), 503);
        EXPECT_EQ(error->message(), "Service Unavailable");
    }
    EXPECT_EQ(OpenAIItemIdentifierError::requestFailed(500, "a"), OpenAIItemIdentifierError::requestFailed(500, "a"));
    EXPECT_FALSE(OpenAIItemIdentifierError::requestFailed(500, "a") ==
                 OpenAIItemIdentifierError::requestFailed(502, "a"));

    // A check's refusal is a failure without an HTTP answer to every caller
    // that weighs the status, but it is no failed request.
    const auto refused = OpenAIItemIdentifierError::checkRefused("Draft not found.");
    EXPECT_EQ(refused.kind(), OpenAIItemIdentifierError::Kind::requestFailed);
    EXPECT_EQ(refused.statusCode(), -1);
    EXPECT_EQ(refused.message(), "Draft not found.");
    EXPECT_FALSE(refused == OpenAIItemIdentifierError::requestFailed(-1, "Draft not found."));
}

TEST(LLMEmptyResponseErrorTest, NormalizesDetailsAndAttemptCount)
{
    const LLMEmptyResponseError blank("  \n\t", std::nullopt, 0);
    EXPECT_EQ(blank.details(), std::nullopt);
    EXPECT_EQ(blank.attemptCount(), 1);
    EXPECT_EQ(std::string(blank.what()), "The AI provider returned an empty response.");

    const LLMEmptyResponseError trimmed("  finish_reason=length\n", std::nullopt, 2);
    EXPECT_EQ(trimmed.details(), "finish_reason=length");
    EXPECT_EQ(trimmed.attemptCount(), 2);
}

TEST(LLMEmptyResponseErrorTest, DescriptionNamesRetryDetailsAndUsage)
{
    const LLMTokenUsage usage(120, 0);
    EXPECT_EQ(std::string(LLMEmptyResponseError("stop_reason=max_tokens", usage, 1).what()),
              "The AI provider returned an empty response. stop_reason=max_tokens Token usage: "
              "input=120, output=0, total=120.");
    EXPECT_EQ(std::string(LLMEmptyResponseError(std::nullopt, usage, 3).what()),
              "The AI provider returned an empty response after one retry. Token usage: input=120, output=0, "
              "total=120.");
    EXPECT_EQ(std::string(LLMEmptyResponseError("finish_reason=SAFETY", std::nullopt, 2).what()),
              "The AI provider returned an empty response after one retry. finish_reason=SAFETY");
}

TEST(LLMEmptyResponseErrorTest, UsageWithoutCountsAddsNoTokenSentence)
{
    const LLMTokenUsage empty(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                              {{"reasoning", 0, LLMTokenUsageBillingBucket::output}});
    const LLMEmptyResponseError error(std::nullopt, empty, 1);
    ASSERT_TRUE(error.usage());
    EXPECT_EQ(error.usage(), empty);
    EXPECT_EQ(std::string(error.what()), "The AI provider returned an empty response.");
}

} // namespace
} // namespace quendral
