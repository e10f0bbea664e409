#include "QuendralMornex/Store/AppStore.h"

#include <gtest/gtest.h>

#include <exception>
#include <optional>

#include "QuendralMornex/QtTestSupport.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

struct AppStoreRunWiringTest : ::testing::Test, test_support::AppStoreFixture {
    static RunSessionConfiguration untidySetup()
    {
        RunSessionConfiguration configuration = RunSessionConfiguration::generalItemIdentification();
        configuration.runContextID = "no-such-context";
        configuration.additionalInstructions = "  Note the maker's mark.  ";
        return configuration;
    }
};

// The run start normalises the setup on the UI thread, also when the run's
// job asks from a worker; a closure that outlives the store changes nothing.
TEST_F(AppStoreRunWiringTest, TheRunSetupNormaliserAnswersOnTheUiThreadAndOutlivesTheStoreHarmlessly)
{
    const RunSessionConfiguration expected = store().normalizedRunSessionConfiguration(untidySetup());
    ASSERT_EQ(expected.additionalInstructions, "Note the maker's mark.");
    ASSERT_NE(expected.runContextID, "no-such-context");

    EXPECT_EQ(store().runConfigurationNormalizer(nullptr)(untidySetup()), expected);

    std::optional<RunSessionConfiguration> fromWorker;
    std::exception_ptr error;
    bool done = false;
    store().jobs().start(
        [this](const AsyncJobs::Context& context) {
            return store().runConfigurationNormalizer(&context)(untidySetup());
        },
        [&](RunSessionConfiguration value) { fromWorker = std::move(value), done = true; },
        [&](std::exception_ptr failure) { error = failure, done = true; });
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return done; }));
    ASSERT_FALSE(error);
    EXPECT_EQ(fromWorker, expected);

    const auto normalizer = store().runConfigurationNormalizer(nullptr);
    AppStore* gone = new AppStore(environment());
    const auto orphan = gone->runConfigurationNormalizer(nullptr);
    delete gone;
    EXPECT_EQ(orphan(untidySetup()), untidySetup());
    EXPECT_EQ(normalizer(untidySetup()), expected);
}

TEST_F(AppStoreRunWiringTest, TheSharedRulesAreTheWorkflowOnes)
{
    EXPECT_EQ(AppStore::mergedWarning("Stale tree.", " No policies. "), "Stale tree.\nNo policies.");
    EXPECT_EQ(AppStore::formatLogDate(date::fromUnixSeconds(1'773'479'702)), "2026-03-14 05:15:02 GMT-04:00");
    RunSessionConfiguration configuration;
    configuration.preferredCategoryID = "261068";
    EXPECT_EQ(AppStore::resolvedFixedRunCategoryOption(configuration, {{"261068", "Toys > LEGO"}}),
              (EbayCategoryOption{"261068", "Toys > LEGO"}));
}

} // namespace
} // namespace quendral
