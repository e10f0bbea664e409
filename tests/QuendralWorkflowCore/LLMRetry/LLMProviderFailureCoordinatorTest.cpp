#include "QuendralWorkflowCore/LLMRetry/LLMProviderFailureCoordinator.h"

#include <gtest/gtest.h>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Http.h"

namespace quendral {
namespace {

using LLMProviderFailureCoordinator::insufficientBalanceFailure;
using LLMProviderFailureCoordinator::isInsufficientBalanceError;
using LLMProviderFailureCoordinator::isInsufficientBalanceMessage;

TEST(LLMProviderFailureCoordinatorTest, RecognisesBalanceWordings)
{
    const struct {
        const char* message;
        bool expected;
    } cases[] = {
        {"  INSUFFICIENT_QUOTA  ", true},
        {"Your credit balance is too low to access the Anthropic API.", true},
        {"You exceeded your current quota (exceeded_current_quota_error).", true},
        {"Billing hard limit has been reached", true},
        {"Not enough credits", true},
        {"Your credit is low; please purchase credits to continue.", true},
        {"Payment required: billing account suspended", true},
        {"There was a billing error.", false},
        // An action phrase alone is not enough ("add credits" always holds the topic word "credit").
        {"Payment required.", false},
        {"Upgrade your plan for higher rate limits.", false},
        {"Please add credits.", true},
        {"Rate limit reached", false},
        {"", false},
        {"   \n", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isInsufficientBalanceMessage(c.message), c.expected) << c.message;
}

TEST(LLMProviderFailureCoordinatorTest, ErrorsAreJudgedByMessageOrDescription)
{
    EXPECT_TRUE(isInsufficientBalanceError(OpenAIItemIdentifierError::requestFailed(429, "insufficient_quota")));
    EXPECT_FALSE(isInsufficientBalanceError(OpenAIItemIdentifierError::requestFailed(429, "Too many requests")));
    EXPECT_TRUE(isInsufficientBalanceError(HttpError(HttpErrorKind::other, "Insufficient balance on account")));
    EXPECT_TRUE(isInsufficientBalanceError(OpenAIItemIdentifierError::invalidResponse("not enough credits")));
}

TEST(LLMProviderFailureCoordinatorTest, FailureNamesTheVendor)
{
    EXPECT_EQ(insufficientBalanceFailure(LLMProvider::google, {}), std::nullopt);
    EXPECT_EQ(insufficientBalanceFailure(LLMProvider::google, {"  ", "timeout"}), std::nullopt);

    const auto failure = insufficientBalanceFailure(LLMProvider::google,
                                                    {"Request timed out", "Quota: INSUFFICIENT_QUOTA"});
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->operationSummary, "Google API balance is empty.");
    EXPECT_EQ(failure->message,
              "Google API balance is empty. Add credits to your Google account or choose another AI provider in "
              "this run's setup, then rerun the failed groups. Any groups completed before the balance ran out "
              "were kept.");
    EXPECT_EQ(failure->progressLabel, "Add credits or switch provider");

    EXPECT_EQ(insufficientBalanceFailure(LLMProvider::anthropic, {"credit balance is too low"})->operationSummary,
              "Anthropic API balance is empty.");
}

} // namespace
} // namespace quendral
