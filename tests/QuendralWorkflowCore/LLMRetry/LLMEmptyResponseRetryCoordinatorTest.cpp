#include "QuendralWorkflowCore/LLMRetry/LLMEmptyResponseRetryCoordinator.h"

#include <gtest/gtest.h>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"

namespace quendral {
namespace {

using Result = LLMOperationResult<std::string>;
using LLMEmptyResponseRetryCoordinator::perform;

LLMTokenUsage usage(std::int64_t input, std::int64_t output) { return LLMTokenUsage(input, output, input + output); }

TEST(LLMEmptyResponseRetryCoordinatorTest, UsableFirstAnswerIsReturnedUnchanged)
{
    int retries = 0;
    const Result result = perform(
        [] {
            return Result{"answer", usage(10, 2)};
        },
        [&] {
            ++retries;
            return Result{"other", std::nullopt};
        });
    EXPECT_EQ(result.value, "answer");
    EXPECT_EQ(result.usage, usage(10, 2));
    EXPECT_EQ(retries, 0);
}

TEST(LLMEmptyResponseRetryCoordinatorTest, EmptyThenAnswerSumsTheUsage)
{
    const Result result = perform(
        []() -> Result { throw LLMEmptyResponseError("finish_reason=length", usage(100, 0)); },
        [] {
            return Result{"answer", usage(100, 20)};
        });
    EXPECT_EQ(result.value, "answer");
    ASSERT_TRUE(result.usage);
    EXPECT_EQ(result.usage->inputTokens, 200);
    EXPECT_EQ(result.usage->outputTokens, 20);
    EXPECT_EQ(result.usage->totalTokens, 220);

    // The shared error's empty member carries no usage: only the retry's counts.
    const Result second = perform([]() -> Result { throw OpenAIItemIdentifierError::emptyResponse(); },
                                  [] {
                                      return Result{"answer", usage(7, 3)};
                                  });
    EXPECT_EQ(second.usage->inputTokens, 7);
    EXPECT_EQ(second.usage->outputTokens, 3);
}

TEST(LLMEmptyResponseRetryCoordinatorTest, OtherFailuresPassThrough)
{
    int retries = 0;
    EXPECT_THROW(perform([]() -> Result { throw OpenAIItemIdentifierError::requestFailed(401, "no"); },
                         [&] {
                             ++retries;
                             return Result{"x", std::nullopt};
                         }),
                 OpenAIItemIdentifierError);
    EXPECT_EQ(retries, 0);

    try {
        perform([]() -> Result { throw OpenAIItemIdentifierError::emptyResponse(); },
                []() -> Result { throw OpenAIItemIdentifierError::requestFailed(500, "Internal"); });
        FAIL();
    } catch (const OpenAIItemIdentifierError& error) {
        EXPECT_EQ(error.kind(), OpenAIItemIdentifierError::Kind::requestFailed);
        EXPECT_EQ(error.statusCode(), 500);
    }
}

TEST(LLMEmptyResponseRetryCoordinatorTest, EmptyTwiceKeepsTheFirstDetails)
{
    try {
        perform([]() -> Result { throw LLMEmptyResponseError("stop reason: max_tokens", usage(50, 0)); },
                []() -> Result { throw LLMEmptyResponseError(std::nullopt, usage(60, 0)); });
        FAIL();
    } catch (const LLMEmptyResponseError& error) {
        EXPECT_EQ(error.attemptCount(), 2);
        EXPECT_EQ(error.details(), "stop reason: max_tokens");
        ASSERT_TRUE(error.usage());
        EXPECT_EQ(error.usage()->inputTokens, 110);
        EXPECT_EQ(std::string(error.what())
                      .rfind("The AI provider returned an empty response after one retry. stop "
                             "reason: max_tokens",
                             0),
                  0u);
    }
    try {
        perform([]() -> Result { throw LLMEmptyResponseError("first"); },
                []() -> Result { throw LLMEmptyResponseError("second"); });
        FAIL();
    } catch (const LLMEmptyResponseError& error) {
        EXPECT_EQ(error.details(), "second");
        EXPECT_EQ(error.usage(), std::nullopt);
    }
}

} // namespace
} // namespace quendral
