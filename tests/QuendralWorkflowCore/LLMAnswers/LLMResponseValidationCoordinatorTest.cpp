#include "QuendralWorkflowCore/LLMAnswers/LLMResponseValidationCoordinator.h"

#include <gtest/gtest.h>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"

namespace quendral {
namespace {

using Result = LLMOperationResult<std::string>;
using LLMResponseValidationCoordinator::requestValidatedResponse;
using LLMResponseValidationCoordinator::Validator;

const Validator mustBeJSON = [](const std::string& answer) -> std::optional<std::string> {
    if (!answer.empty() && answer.front() == '{') return std::nullopt;
    return "Response must be a JSON object.";
};

struct RetryRecorder {
    int calls = 0;
    std::string previous;
    std::string correction;
    Result reply;
    LLMResponseValidationCoordinator::RetryRequest request()
    {
        return [this](const std::string& p, const std::string& c) {
            ++calls;
            previous = p;
            correction = c;
            return reply;
        };
    }
};

TEST(LLMResponseValidationCoordinatorTest, AcceptedAnswerMakesNoSecondRequest)
{
    RetryRecorder retry;
    const Result result = requestValidatedResponse(
        mustBeJSON, "Return JSON.",
        [] {
            return Result{"{}", LLMTokenUsage(5, 1)};
        },
        retry.request());
    EXPECT_EQ(result.value, "{}");
    EXPECT_EQ(result.usage, LLMTokenUsage(5, 1));
    EXPECT_EQ(retry.calls, 0);

    const Result unchecked = requestValidatedResponse(
        std::nullopt, "Return JSON.",
        [] {
            return Result{"prose", std::nullopt};
        },
        retry.request());
    EXPECT_EQ(unchecked.value, "prose");
    EXPECT_EQ(retry.calls, 0);
}

TEST(LLMResponseValidationCoordinatorTest, RejectedAnswerIsAskedOnceWithTheCorrection)
{
    RetryRecorder retry;
    retry.reply = Result{"{\"ok\":1}", LLMTokenUsage(20, 4)};
    const Result result = requestValidatedResponse(
        mustBeJSON, "Return strict JSON only matching the requested schema. Do not include markdown or prose.",
        [] {
            return Result{"Sure! Here it is", LLMTokenUsage(10, 3)};
        },
        retry.request());
    EXPECT_EQ(retry.calls, 1);
    EXPECT_EQ(retry.previous, "Sure! Here it is");
    EXPECT_EQ(retry.correction, "Your previous response was invalid: Response must be a JSON object.\nReturn strict "
                                "JSON only matching the requested schema. Do not include markdown or prose.");
    EXPECT_EQ(result.value, "{\"ok\":1}");
    ASSERT_TRUE(result.usage);
    EXPECT_EQ(result.usage->inputTokens, 30);
    EXPECT_EQ(result.usage->outputTokens, 7);
}

TEST(LLMResponseValidationCoordinatorTest, RejectionsBecomeInvalidResponse)
{
    RetryRecorder retry;
    try {
        requestValidatedResponse(
            mustBeJSON, std::nullopt,
            [] {
                return Result{"prose", std::nullopt};
            },
            retry.request());
        FAIL();
    } catch (const OpenAIItemIdentifierError& error) {
        EXPECT_EQ(error.kind(), OpenAIItemIdentifierError::Kind::invalidResponse);
        EXPECT_EQ(error.message(), "Response must be a JSON object.");
    }
    EXPECT_EQ(retry.calls, 0);

    const Validator second = [](const std::string& answer) -> std::optional<std::string> {
        return answer == "first" ? "first problem" : "second problem";
    };
    retry.reply = Result{"again", std::nullopt};
    try {
        requestValidatedResponse(
            second, "Fix it.",
            [] {
                return Result{"first", std::nullopt};
            },
            retry.request());
        FAIL();
    } catch (const OpenAIItemIdentifierError& error) {
        EXPECT_EQ(error.message(), "second problem");
    }
    EXPECT_EQ(retry.calls, 1);
}

TEST(LLMResponseValidationCoordinatorTest, RequestFailuresPassThrough)
{
    RetryRecorder retry;
    EXPECT_THROW(requestValidatedResponse(
                     mustBeJSON, "Fix it.",
                     []() -> Result { throw OpenAIItemIdentifierError::requestFailed(500, "oops"); }, retry.request()),
                 OpenAIItemIdentifierError);
    EXPECT_THROW(requestValidatedResponse(
                     mustBeJSON, "Fix it.",
                     [] {
                         return Result{"prose", std::nullopt};
                     },
                     [](const std::string&, const std::string&) -> Result { throw std::runtime_error("transport"); }),
                 std::runtime_error);
}

} // namespace
} // namespace quendral
