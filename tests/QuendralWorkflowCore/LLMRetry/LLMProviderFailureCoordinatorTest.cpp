#include "QuendralWorkflowCore/LLMRetry/LLMProviderFailureCoordinator.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Http.h"
#include "QuendralWorkflowCore/LLMRetry/LLMOperationRetryCoordinator.h"
#include "QuendralWorkflowCore/ProviderClients/AnthropicExecutionCoordinator.h"
#include "QuendralWorkflowCore/ProviderClients/GeminiExecutionCoordinator.h"
#include "QuendralWorkflowCore/ProviderClients/OpenAIExecutionCoordinator.h"
#include "support/FakeAnthropicProvider.h"
#include "support/FakeGeminiProvider.h"
#include "support/FakeOpenAICompatibleProvider.h"
#include "support/ThrownError.h"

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

// The providers' own error bodies, sent by the real clients through the retry
// loop: an exhausted balance is never retried and ends the run with the
// balance message, whether its wording says so (Anthropic, Gemini) or only its
// code and type do (OpenAI, Moonshot); the text the seller sees is the
// provider's message as before. Other errors keep their course.
TEST(LLMProviderFailureCoordinatorTest, DocumentedErrorBodiesOfEveryProvider)
{
    using Flavor = test::FakeOpenAICompatibleProvider::Flavor;
    constexpr const char* key = "sk-balance-test-0123456789";
    struct Provider {
        LLMProvider provider;
        std::unique_ptr<test::FakeAIProviderServer> server;
        std::string route;
        std::function<void()> send;
    };
    const auto openAICompatible = [&](Flavor flavor) {
        auto fake = std::make_unique<test::FakeOpenAICompatibleProvider>(flavor);
        const bool moonshot = flavor == Flavor::moonshot;
        const OpenAIChatAPIConfiguration configuration = moonshot
                                                             ? OpenAIChatAPIConfiguration::moonshot(fake->baseURL())
                                                             : OpenAIChatAPIConfiguration::openAI(fake->baseURL());
        auto send = [configuration] {
            (void)OpenAIExecutionCoordinator::requestChatCompletionText(
                {.apiKey = key,
                 .requestBody = OpenAIChatCompletionRequest(
                     {.model = "gpt-5.6-terra",
                      .messages = {{"user", {OpenAIChatCompletionContentPart::textPart("Identify this item.")}}},
                      .maxTokens = 400}),
                 .apiConfiguration = configuration});
        };
        return Provider{moonshot ? LLMProvider::moonshot : LLMProvider::openAI, std::move(fake), "chat", send};
    };
    const auto anthropic = [&] {
        auto fake = std::make_unique<test::FakeAnthropicProvider>();
        const Url base = fake->baseURL();
        auto send = [base] {
            (void)AnthropicExecutionCoordinator::requestMessageText(
                {.apiKey = key,
                 .model = "claude-sonnet-4-5",
                 .userContent = {AnthropicMessageContentPart::textPart("Identify this item.")},
                 .maxTokens = 400},
                {.apiBaseURL = base});
        };
        return Provider{LLMProvider::anthropic, std::move(fake), "messages", send};
    };
    const auto gemini = [&] {
        auto fake = std::make_unique<test::FakeGeminiProvider>();
        const Url base = fake->baseURL();
        auto send = [base] {
            (void)GeminiExecutionCoordinator::requestMessageText(
                {.apiKey = key,
                 .model = "gemini-2.5-flash",
                 .userContent = {GeminiContentPart::textPart("Identify this item.")}},
                {.apiBaseURL = base});
        };
        return Provider{LLMProvider::google, std::move(fake), "generateContent", send};
    };

    struct Case {
        std::function<Provider()> make;
        std::function<ScriptedResponse(Provider&)> answer;
        bool exhaustedBalance;
        std::size_t expectedRequests;
        const char* label;
    };
    const auto openAIFake = [](Provider& p) -> test::FakeOpenAICompatibleProvider& {
        return static_cast<test::FakeOpenAICompatibleProvider&>(*p.server);
    };
    const auto anthropicFake = [](Provider& p) -> test::FakeAnthropicProvider& {
        return static_cast<test::FakeAnthropicProvider&>(*p.server);
    };
    const auto geminiFake = [](Provider& p) -> test::FakeGeminiProvider& {
        return static_cast<test::FakeGeminiProvider&>(*p.server);
    };
    const Case cases[] = {
        {[&] { return openAICompatible(Flavor::openAI); },
         [&](Provider& p) { return openAIFake(p).balanceExhausted(); }, true, 1, "OpenAI insufficient_quota"},
        {[&] { return openAICompatible(Flavor::openAI); },
         [&](Provider& p) { return openAIFake(p).balanceExhausted("credit_balance_exhausted"); }, true, 1,
         "OpenAI credit_balance_exhausted"},
        {[&] { return openAICompatible(Flavor::openAI); }, [&](Provider& p) { return openAIFake(p).rateLimited(1); },
         false, 3, "OpenAI rate limit"},
        {[&] { return openAICompatible(Flavor::openAI); }, [&](Provider& p) { return openAIFake(p).unauthorized(); },
         false, 1, "OpenAI wrong key"},
        {[&] { return openAICompatible(Flavor::moonshot); },
         [&](Provider& p) { return openAIFake(p).balanceExhausted(); }, true, 1,
         "Moonshot exceeded_current_quota_error"},
        {[&] { return openAICompatible(Flavor::moonshot); }, [&](Provider& p) { return openAIFake(p).rateLimited(1); },
         false, 3, "Moonshot rate limit"},
        {anthropic, [&](Provider& p) { return anthropicFake(p).creditBalanceTooLow(); }, true, 1,
         "Anthropic credit balance"},
        {anthropic, [&](Provider& p) { return anthropicFake(p).overloaded(); }, false, 3, "Anthropic overloaded"},
        {anthropic, [&](Provider& p) { return anthropicFake(p).unauthorized(); }, false, 1, "Anthropic wrong key"},
        {gemini, [&](Provider& p) { return geminiFake(p).prepaymentCreditsDepleted(); }, true, 1,
         "Gemini prepayment credits"},
        {gemini, [&](Provider& p) { return geminiFake(p).rateLimited(1); }, false, 3, "Gemini rate limit"},
        {gemini, [&](Provider& p) { return geminiFake(p).invalidKey(); }, false, 1, "Gemini invalid key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Provider provider = c.make();
        const ScriptedResponse answer = c.answer(provider);
        provider.server->setDefaultAnswer(provider.route, [answer](const RecordedRequest&) { return answer; });
        std::vector<std::chrono::duration<double>> waits;
        const auto error = test::thrownBy<OpenAIItemIdentifierError>([&] {
            LLMOperationRetryCoordinator::perform(
                provider.provider, "Item identification", std::nullopt, [&] { provider.send(); },
                [&](std::chrono::duration<double> wait) { waits.push_back(wait); });
        });
        EXPECT_EQ(provider.server->requestCount(provider.route), c.expectedRequests);
        EXPECT_EQ(isInsufficientBalanceError(error), c.exhaustedBalance);
        if (c.exhaustedBalance) {
            EXPECT_TRUE(waits.empty());
            // The seller reads the provider's message, as before.
            EXPECT_EQ(error.description(),
                      "API request failed (" + std::to_string(answer.statusCode) + "): " + error.message());
            EXPECT_EQ(error.message().find("after 3 attempts"), std::string::npos);
        }
    }
}

} // namespace
} // namespace quendral
