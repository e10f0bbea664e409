#include "QuendralMornex/Store/AppStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Files.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralWorkflowCore/ProviderClients/LLMAPIKeyValidationCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/RunUsageReportingCoordinator.h"
#include "support/AppStoreFixture.h"
#include "support/FakeAnthropicProvider.h"
#include "support/FakeGeminiProvider.h"
#include "support/FakeOpenAICompatibleProvider.h"
#include "support/ThrownError.h"

namespace quendral {
namespace {

struct AppStoreKeyTestsTest : ::testing::Test, test_support::AppStoreFixture {
    test::FakeOpenAICompatibleProvider openAI;
    test::FakeOpenAICompatibleProvider moonshot{test::FakeOpenAICompatibleProvider::Flavor::moonshot};
    test::FakeAnthropicProvider anthropic;
    test::FakeGeminiProvider gemini;
    std::vector<double> waits;
    std::unique_ptr<AppStore> keyStore_;

    AppStoreKeyTestsTest()
    {
        addresses.llmProviderAPIBaseURL = [this](LLMProvider provider) {
            switch (provider) {
            case LLMProvider::openAI: return openAI.baseURL();
            case LLMProvider::moonshot: return moonshot.baseURL();
            case LLMProvider::anthropic: return anthropic.baseURL();
            case LLMProvider::google: break;
            }
            return gemini.baseURL();
        };
    }

    AppStore& keyStore()
    {
        if (!keyStore_) {
            AppStore::Environment withSleep = environment();
            withSleep.llmRetrySleep = [this](std::chrono::duration<double> wait) { waits.push_back(wait.count()); };
            keyStore_ = std::make_unique<AppStore>(std::move(withSleep));
            keyStore_->finishLoadingRunUsageReports();
        }
        return *keyStore_;
    }

    /// The profile sheet's test, run as a job; its message or its failure.
    std::string testKey(LLMProvider provider, const std::string& key)
    {
        std::optional<std::string> message;
        std::exception_ptr error;
        bool done = false;
        keyStore().jobs().start(
            [this, provider, key](const AsyncJobs::Context& context) {
                return keyStore().testProfileLLMAPIKey(context, provider, key);
            },
            [&](std::string value) { message = std::move(value), done = true; },
            [&](std::exception_ptr failure) { error = failure, done = true; });
        EXPECT_TRUE(testing_support::processEventsUntil([&] { return done; }));
        if (error) std::rethrow_exception(error);
        return *message;
    }
    const std::vector<RunUsageReport>& reports() { return keyStore().runs()->runUsageReports(); }
    /// The one report of the provider's test.
    const RunUsageReport& reportOf(LLMProvider provider)
    {
        static const RunUsageReport none;
        for (const RunUsageReport& report : reports()) {
            if (report.provider == provider) return report;
        }
        ADD_FAILURE() << "no report for " << rawValue(provider);
        return none;
    }
};

// Each provider's test, its message and the report it leaves: a profile
// report of one item named after the key, with the tokens only Moonshot spends.
TEST_F(AppStoreKeyTestsTest, EachProviderTestAnswersAndIsRecorded)
{
    gemini.enqueue("models", ScriptedResponse::json(R"({"note": "not a list"})"));
    moonshot.enqueue("chat", moonshot.completion("OK", {.promptTokens = 12, .completionTokens = 3}));
    struct Case {
        LLMProvider provider;
        std::string message;
        std::string itemName;
        std::string modelLabel;
        std::int64_t inputTokens;
    };
    const Case cases[] = {
        {LLMProvider::openAI, "Key works. Accessible models: ", "OpenAI API Key", "Models API", 0},
        {LLMProvider::anthropic, "Key works. Claude Sonnet 5 and Claude Haiku 4.5 are available.", "Anthropic API Key",
         "Models API", 0},
        {LLMProvider::google, "Key works.", "Google API Key", "Models API", 0},
        {LLMProvider::moonshot, "Key works.", "Moonshot API Key", "kimi-k3", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rawValue(c.provider));
        const std::size_t before = reports().size();
        const std::string message = testKey(c.provider, " sk-live ");
        EXPECT_TRUE(message.starts_with(c.message)) << message;
        ASSERT_EQ(reports().size(), before + 1);
        const RunUsageReport& report = reportOf(c.provider);
        EXPECT_EQ(report.usageArea, AIUsageArea::profile);
        EXPECT_EQ(report.provider, c.provider);
        EXPECT_EQ(report.modelName, c.modelLabel);
        EXPECT_EQ(report.billableInputTokens, c.inputTokens);
        ASSERT_EQ(report.items.size(), 1u);
        EXPECT_EQ(report.items[0].itemName, c.itemName);
        EXPECT_EQ(report.items[0].status, RowRunStatus::success);
    }
    EXPECT_EQ(RunUsageReportingCoordinator::loadRunUsageReports(keyStore().locations().runUsageReportsFilePath),
              reports());
    // The key travels trimmed.
    EXPECT_EQ(anthropic.requests("models").at(0).header("x-api-key"), "sk-live");
}

// A test the provider answered and failed is recorded too, with the test's
// own model label, before its failure reaches the sheet; a blank key never
// goes out, and is no usage.
TEST_F(AppStoreKeyTestsTest, AFailedTestIsRecordedAndItsFailureRaised)
{
    anthropic.enqueue("models", anthropic.modelList({"claude-sonnet-5", "claude-opus-4-6"}));
    const auto missing = test::thrownBy<OpenAIItemIdentifierError>([&] { testKey(LLMProvider::anthropic, "sk-ant"); });
    EXPECT_EQ(missing.message(),
              "The key works, but these required Claude models are unavailable: claude-haiku-4-5-20251001.");
    moonshot.enqueue("chat", ScriptedResponse::json(R"({"error":{"message":"Invalid key","type":"x"}})", 401));
    const auto refused = test::thrownBy<OpenAIItemIdentifierError>([&] { testKey(LLMProvider::moonshot, "sk-moon"); });
    EXPECT_EQ(refused.statusCode(), 401);
    const auto blank = test::thrownBy<OpenAIItemIdentifierError>([&] { testKey(LLMProvider::moonshot, "  \n"); });
    EXPECT_EQ(blank.kind(), OpenAIItemIdentifierError::Kind::missingAPIKey);
    EXPECT_EQ(moonshot.requestCount(), 1u) << "the blank key went nowhere";

    ASSERT_EQ(reports().size(), 2u);
    for (const RunUsageReport& report : reports()) {
        ASSERT_EQ(report.items.size(), 1u);
        EXPECT_EQ(report.items[0].status, RowRunStatus::failed);
        EXPECT_EQ(report.billableInputTokens + report.billableOutputTokens, 0);
    }
    EXPECT_EQ(reportOf(LLMProvider::moonshot).modelName, "kimi-k3");
    EXPECT_EQ(reportOf(LLMProvider::anthropic).modelName, "Models API");
    EXPECT_TRUE(waits.empty());
}

TEST_F(AppStoreKeyTestsTest, AServiceFailureIsRetriedSilentlyUnderThePolicy)
{
    openAI.enqueue("models", ScriptedResponse::json(R"({"error":{"message":"Busy."}})", 503));
    EXPECT_TRUE(testKey(LLMProvider::openAI, "sk-test").starts_with("Key works."));
    EXPECT_EQ(waits, std::vector<double>{4});
    EXPECT_EQ(openAI.requestCount("models"), 2u);
}

TEST_F(AppStoreKeyTestsTest, AReportThatCannotBeWrittenNeverFailsTheTest)
{
    ASSERT_TRUE(testKey(LLMProvider::openAI, "sk-test").starts_with("Key works."));
    ASSERT_EQ(reports().size(), 1u);
    // Something in the file's place that cannot be replaced.
    std::filesystem::remove(keyStore().locations().runUsageReportsFilePath);
    std::filesystem::create_directories(keyStore().locations().runUsageReportsFilePath / "blocked");
    EXPECT_TRUE(testKey(LLMProvider::google, "g-key").starts_with("Key works."));
    EXPECT_EQ(reports().size(), 1u);
}

TEST_F(AppStoreKeyTestsTest, StoringAReportWithAKnownIdReplacesIt)
{
    RunUsageReport report;
    report.id = Uuid::random();
    report.modelName = "first";
    keyStore().storeRunUsageReport(report);
    report.modelName = "second";
    keyStore().storeRunUsageReport(report);
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].modelName, "second");

    // A failed write changes nothing in memory.
    const std::filesystem::path file = keyStore().locations().runUsageReportsFilePath;
    std::filesystem::remove(file);
    std::filesystem::create_directories(file / "blocked");
    RunUsageReport other;
    other.id = Uuid::random();
    EXPECT_ANY_THROW(keyStore().storeRunUsageReport(other));
    EXPECT_EQ(reports().size(), 1u);
}

// From a job the report is written on the job's worker, with the UI thread
// taking no events meanwhile, and shown once the UI thread takes the list.
TEST_F(AppStoreKeyTestsTest, AReportStoredFromAJobIsWrittenOnItsWorkerAndThenShown)
{
    RunUsageReport report;
    report.id = Uuid::random();
    report.modelName = "from a job";
    bool done = false;
    std::exception_ptr error;
    keyStore().jobs().start(
        [this, report](const AsyncJobs::Context& context) { keyStore().storeRunUsageReport(context, report); },
        [&] { done = true; }, [&](std::exception_ptr failure) { error = failure, done = true; });

    const std::filesystem::path file = keyStore().locations().runUsageReportsFilePath;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (RunUsageReportingCoordinator::loadRunUsageReports(file).empty() &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(RunUsageReportingCoordinator::loadRunUsageReports(file), std::vector<RunUsageReport>{report});
    EXPECT_TRUE(reports().empty());

    ASSERT_TRUE(testing_support::processEventsUntil([&] { return done; }));
    EXPECT_FALSE(error);
    EXPECT_EQ(reports(), std::vector<RunUsageReport>{report});
}

TEST_F(AppStoreKeyTestsTest, TheRunsKeyCheckReturnsWhatTheTestSpent)
{
    moonshot.enqueue("chat", moonshot.completion("OK", {.promptTokens = 9, .completionTokens = 2}));
    const LLMAPIKeyValidationResult result = keyStore().validateLLMAPIKey({}, LLMProvider::moonshot, "sk-moon");
    EXPECT_EQ(result.message, "Key works.");
    EXPECT_EQ(result.validationModelName, "kimi-k3");
    ASSERT_TRUE(result.usage.has_value());
    EXPECT_EQ(result.usage->inputTokens, 9);
    EXPECT_EQ(moonshot.chatRequestBodies().at(0).value("model", ""), "kimi-k3");
    EXPECT_TRUE(reports().empty()); // only the profile sheet's tests are recorded
}

} // namespace
} // namespace quendral
