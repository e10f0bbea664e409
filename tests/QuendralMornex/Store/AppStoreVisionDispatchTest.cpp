#include "QuendralMornex/Store/AppStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralWorkflowCore/RunLifecycle/LLMConfigurationResolver.h"
#include "support/AppStoreFixture.h"
#include "support/FakeAnthropicProvider.h"
#include "support/FakeGeminiProvider.h"
#include "support/FakeOpenAICompatibleProvider.h"
#include "support/ThrownError.h"

namespace quendral {
namespace {

const char* const dispatchIdentificationAnswer =
    R"({"item_name": "Brass Desk Lamp", "ebay_search_term": "brass desk lamp",
  "ebay_catalog_search_term": "", "ebay_title_suggestion": "Vintage Brass Desk Lamp",
  "fallback_shipping_included_price": "45.00", "identifier_type": "none", "identifier_value": "", "upc": "",
  "product_variant": "complete", "visible_measurement": "", "measurement_confidence": "low", "confidence": "high",
  "notes": "One lamp."})";

ResolvedLLMConfiguration dispatchConfiguration(LLMProvider provider, std::string apiKey)
{
    ResolvedLLMConfiguration configuration;
    configuration.provider = provider;
    configuration.apiKey = std::move(apiKey);
    configuration.apiModelName = "model-under-test";
    return configuration;
}

struct AppStoreVisionDispatchTest : ::testing::Test, test_support::AppStoreFixture {
    test::FakeOpenAICompatibleProvider openAI;
    test::FakeAnthropicProvider anthropic;
    test::FakeGeminiProvider gemini;
    std::vector<double> waits;
    std::unique_ptr<AppStore> dispatchStore_;

    AppStoreVisionDispatchTest()
    {
        addresses.llmProviderAPIBaseURL = [this](LLMProvider provider) {
            switch (provider) {
            case LLMProvider::anthropic: return anthropic.baseURL();
            case LLMProvider::google: return gemini.baseURL();
            case LLMProvider::openAI:
            case LLMProvider::moonshot: break;
            }
            return openAI.baseURL();
        };
    }

    /// The store with the retry wait recorded instead of waited.
    AppStore& dispatchStore()
    {
        if (!dispatchStore_) {
            AppStore::Environment withSleep = environment();
            withSleep.llmRetrySleep = [this](std::chrono::duration<double> wait) { waits.push_back(wait.count()); };
            dispatchStore_ = std::make_unique<AppStore>(std::move(withSleep));
            dispatchStore_->finishLoadingRunUsageReports();
        }
        return *dispatchStore_;
    }

    /// Runs `work` as a job of the store and waits for its outcome.
    template <class Work>
    auto runJob(Work work)
    {
        using Value = std::invoke_result_t<Work&, const AsyncJobs::Context&>;
        std::optional<Value> value;
        std::exception_ptr error;
        bool done = false;
        dispatchStore().jobs().start([work](const AsyncJobs::Context& context) { return work(context); },
                                     [&](Value result) { value.emplace(std::move(result)), done = true; },
                                     [&](std::exception_ptr failure) { error = failure, done = true; });
        EXPECT_TRUE(testing_support::processEventsUntil([&] { return done; }));
        if (error) std::rethrow_exception(error);
        return std::move(*value);
    }
};

// A run's job calls the store on its worker: the call reaches the provider at
// the store's address, the retry wait is the store's, and the caller's logger
// gets one line per retry.
TEST_F(AppStoreVisionDispatchTest, TwoServiceFailuresAreRetriedWithTheStoresWaitAndOneLineEach)
{
    const auto unavailable = ScriptedResponse::json(R"({"error":{"message":"Busy.","type":"server_error"}})", 503);
    openAI.enqueue("chat", unavailable);
    openAI.enqueue("chat", unavailable);
    openAI.enqueue("chat",
                   openAI.completion(dispatchIdentificationAnswer, {.promptTokens = 640, .completionTokens = 80}));

    struct Outcome {
        LLMOperationResult<std::string> answer;
        std::vector<std::string> retryLines;
    };
    const Outcome outcome = runJob([this](const AsyncJobs::Context& context) {
        Outcome result;
        result.answer = dispatchStore().identifyItemUsingSelectedLLM(
            context.token(), dispatchConfiguration(LLMProvider::openAI, "sk-test"), {.rowNote = "Brass."},
            [&result](const std::string& line) { result.retryLines.push_back(line); });
        return result;
    });

    EXPECT_EQ(outcome.answer.value, dispatchIdentificationAnswer);
    ASSERT_TRUE(outcome.answer.usage.has_value());
    EXPECT_EQ(outcome.answer.usage->inputTokens, 640);
    EXPECT_EQ(outcome.retryLines,
              (std::vector<std::string>{"AI Retry Scheduled: ChatGPT (OpenAI) item identification attempt 2 of 3 in "
                                        "4s. Provider returned HTTP 503.",
                                        "AI Retry Scheduled: ChatGPT (OpenAI) item identification attempt 3 of 3 in "
                                        "8s. Provider returned HTTP 503."}));
    EXPECT_EQ(waits, (std::vector<double>{4, 8}));
    EXPECT_EQ(openAI.requestCount("chat"), 3u);
}

// A blank key is no temporary failure: every provider path refuses it before
// a request is sent, and nothing is retried.
TEST_F(AppStoreVisionDispatchTest, ABlankKeyFailsAtOnceWithoutARequestOrARetry)
{
    for (const LLMProvider provider :
         {LLMProvider::anthropic, LLMProvider::google, LLMProvider::openAI, LLMProvider::moonshot}) {
        SCOPED_TRACE(rawValue(provider));
        std::vector<std::string> retryLines;
        const auto error = test::thrownBy<OpenAIItemIdentifierError>([&] {
            dispatchStore().inferEbayCategoryFieldValuesUsingSelectedLLM(
                {}, dispatchConfiguration(provider, " \n "), {.targetFieldNames = {"Brand"}},
                [&retryLines](const std::string& line) { retryLines.push_back(line); });
        });
        EXPECT_EQ(error.kind(), OpenAIItemIdentifierError::Kind::missingAPIKey);
        EXPECT_TRUE(retryLines.empty());
    }
    EXPECT_EQ(anthropic.requestCount() + gemini.requestCount() + openAI.requestCount(), 0u);
    EXPECT_TRUE(waits.empty());
}

// Closing the store fires the operation's token: the wait between attempts ends
// and nothing more is sent.
TEST_F(AppStoreVisionDispatchTest, ACancelledOperationSendsNothingMore)
{
    CancellationToken closing;
    closing.cancel();
    EXPECT_THROW(dispatchStore().fastIdentifyItemUsingSelectedLLM(
                     closing, dispatchConfiguration(LLMProvider::moonshot, "sk-test"), {}, {}),
                 CancellationError);
    EXPECT_EQ(openAI.requestCount(), 0u);
}

} // namespace
} // namespace quendral
