#include "QuendralWorkflowCore/ProviderClients/LLMAPIKeyValidationCoordinator.h"

#include <gtest/gtest.h>

#include <vector>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"

namespace quendral {
namespace {

using LLMAPIKeyValidationCoordinator::Dependencies;
using LLMAPIKeyValidationCoordinator::validate;

struct Fakes {
    std::vector<std::string> calls;
    std::vector<double> waits;
    int failuresBeforeSuccess = 0;
    int attempts = 0;

    void maybeFail()
    {
        if (attempts++ < failuresBeforeSuccess) {
            throw OpenAIItemIdentifierError::requestFailed(503, "Service Unavailable");
        }
    }
    Dependencies dependencies()
    {
        Dependencies d;
        d.testOpenAI = [this](const std::string& key) {
            calls.push_back("openAI:" + key);
            maybeFail();
            return std::string("OpenAI key works.");
        };
        d.testAnthropic = [this](const std::string& key) {
            calls.push_back("anthropic:" + key);
            maybeFail();
            return std::string("Anthropic key works.");
        };
        d.testGoogle = [this](const std::string& key) {
            calls.push_back("google:" + key);
            maybeFail();
            return std::string("Google key works.");
        };
        d.testMoonshot = [this](const std::string& key) {
            calls.push_back("moonshot:" + key);
            const int attempt = attempts;
            maybeFail();
            return LLMOperationResult<std::string>{"Moonshot key works.", LLMTokenUsage(attempt + 10, 1)};
        };
        d.sleep = [this](std::chrono::duration<double> duration) { waits.push_back(duration.count()); };
        return d;
    }
};

TEST(LLMAPIKeyValidationCoordinatorTest, EachProviderUsesItsOwnTest)
{
    Fakes fakes;
    const auto google = validate(LLMProvider::google, " key ", fakes.dependencies());
    EXPECT_EQ(google, (LLMAPIKeyValidationResult{"Google key works.", std::nullopt, "Models API"}));
    EXPECT_EQ(validate(LLMProvider::openAI, "k", fakes.dependencies()).message, "OpenAI key works.");
    EXPECT_EQ(validate(LLMProvider::anthropic, "k", fakes.dependencies()).validationModelName, "Models API");
    EXPECT_EQ(fakes.calls, (std::vector<std::string>{"google: key ", "openAI:k", "anthropic:k"}));
    EXPECT_EQ(LLMAPIKeyValidationCoordinator::validationModelName(LLMProvider::moonshot), "kimi-k3");
}

TEST(LLMAPIKeyValidationCoordinatorTest, MoonshotReportsTheSuccessfulAttemptsUsageOnly)
{
    Fakes fakes;
    fakes.failuresBeforeSuccess = 1;
    const auto result = validate(LLMProvider::moonshot, "k", fakes.dependencies());
    EXPECT_EQ(result.message, "Moonshot key works.");
    EXPECT_EQ(result.validationModelName, "kimi-k3");
    EXPECT_EQ(result.usage, LLMTokenUsage(11, 1));
    EXPECT_EQ(fakes.waits, std::vector<double>{4});
}

TEST(LLMAPIKeyValidationCoordinatorTest, TransientFailuresAreRetriedSilently)
{
    Fakes fakes;
    fakes.failuresBeforeSuccess = 2;
    const auto result = validate(LLMProvider::openAI, "k", fakes.dependencies());
    EXPECT_EQ(result.message, "OpenAI key works.");
    EXPECT_EQ(fakes.calls.size(), 3u);
    EXPECT_EQ(fakes.waits, (std::vector<double>{4, 8}));
}

TEST(LLMAPIKeyValidationCoordinatorTest, RejectedKeyFailsAtOnce)
{
    Fakes fakes;
    Dependencies d = fakes.dependencies();
    d.testAnthropic = [&](const std::string&) -> std::string {
        fakes.calls.push_back("anthropic");
        throw OpenAIItemIdentifierError::requestFailed(401, "invalid x-api-key");
    };
    EXPECT_THROW(validate(LLMProvider::anthropic, "bad", d), OpenAIItemIdentifierError);
    EXPECT_EQ(fakes.calls.size(), 1u);
    EXPECT_TRUE(fakes.waits.empty());
}

} // namespace
} // namespace quendral
