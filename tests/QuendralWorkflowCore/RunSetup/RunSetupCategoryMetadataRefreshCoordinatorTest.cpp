#include "QuendralWorkflowCore/RunSetup/RunSetupCategoryMetadataRefreshCoordinator.h"

#include <gtest/gtest.h>

#include <exception>
#include <stdexcept>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "RunSetupTestFixtures.h"

namespace quendral {
namespace {

using namespace run_setup_test;
namespace Refresh = RunSetupCategoryMetadataRefreshCoordinator;
using Outcome = RunSetupCategoryMetadataRefreshOutcome;

const std::vector<EbayCategoryOption> categories{{"15709", "Shoes"}, {"abc", "Cards"}};

/// The setup screen's state as the main view holds it, with the closures the
/// main view passes to a refresh.
class RunSetupMetadataRefreshTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        screen.preferredCategoryID = "15709";
        screen.preferredCategoryPath = "Shoes";
        screen.knownFieldValuesByFieldName = {{"Brand", "Nike"}};
        screen.clearedKnownFieldNames = {"Size"};
    }

    Refresh::Dependencies dependencies()
    {
        const RunSetupDraftCoordinator::LoadDependencies load{
            .normalizeConfiguration = [](const RunSessionConfiguration& c) { return c; },
            .availableCategories = [] { return categories; },
            .categoryMetadata = [](const std::string&) { return DraftCategoryEditMetadata{}; }};
        const auto workflow = categoryWorkflowDependencies(load);
        const auto onScreenOnly = [this] {
            EXPECT_TRUE(insideJob) << "screen state touched outside a main-thread job";
        };
        return {.currentSnapshot =
                    [this, onScreenOnly] {
                        onScreenOnly();
                        return screen;
                    },
                .currentSelectionKey =
                    [this, onScreenOnly](const RunPresetDefinition& preset) {
                        onScreenOnly();
                        return RunSetupCategoryWorkflowCoordinator::selectionKey(preset, screen, categories);
                    },
                .beginRefresh =
                    [workflow](const RunPresetDefinition& preset, const RunSetupDraftSnapshot& snapshot,
                               const std::vector<EbayCategoryOption>& available) {
                        return RunSetupCategoryWorkflowCoordinator::beginMetadataRefresh(preset, snapshot, available,
                                                                                         workflow);
                    },
                .fetchMetadata =
                    [this](const std::string& id, const std::string& path, const std::string& marketplaceID) {
                        EXPECT_FALSE(insideJob) << "the fetch must not hold the main thread";
                        fetches.push_back(id + "|" + path + "|" + marketplaceID);
                        if (duringFetch) duringFetch();
                        if (fetchFailure) std::rethrow_exception(fetchFailure);
                        if (fetchError) throw std::runtime_error(*fetchError);
                        return fetched;
                    },
                .completeRefresh =
                    [workflow](const RunSetupCategoryMetadataRefreshCompletionRequest& request) {
                        return RunSetupCategoryWorkflowCoordinator::completeMetadataRefresh(request, workflow);
                    },
                .applyStart =
                    [this, onScreenOnly](const RunSetupCategoryMetadataRefreshStartResult& start) {
                        onScreenOnly();
                        ++startsApplied;
                        screen = start.snapshot;
                        isRefreshing = start.isRefreshingCategoryMetadata;
                    },
                .applyCompletion =
                    [this, onScreenOnly](const RunSetupCategoryMetadataRefreshCompletionResult& result) {
                        onScreenOnly();
                        ++completionsApplied;
                        screen = result.snapshot;
                        isRefreshing = result.isRefreshingCategoryMetadata;
                    },
                .runOnMainThread =
                    [this](const std::function<void()>& job) {
                        ++jobs;
                        insideJob = true;
                        job();
                        insideJob = false;
                    }};
    }

    Outcome refresh(const RunPresetDefinition& preset = RunPresetDefinition::generalItemIdentification())
    {
        return Refresh::refresh({preset, categories, "EBAY_GB"}, dependencies());
    }

    RunSetupDraftSnapshot screen;
    bool isRefreshing = true;
    bool insideJob = false;
    int jobs = 0;
    int startsApplied = 0;
    int completionsApplied = 0;
    std::vector<std::string> fetches;
    DraftCategoryEditMetadata fetched = shoeMetadata();
    std::optional<std::string> fetchError;
    /// A failure of eBay's request, thrown as is.
    std::exception_ptr fetchFailure;
    std::function<void()> duringFetch;
};

TEST_F(RunSetupMetadataRefreshTest, FastIDAndAMissingCategoryOnlyPublishTheStartState)
{
    screen.categoryMetadata = shoeMetadata();
    screen.categoryMetadataStatusMessage = "old";
    EXPECT_EQ(refresh(RunPresetDefinition::fastItemIdentification()), Outcome::notFetched);
    EXPECT_EQ(startsApplied, 1);
    EXPECT_EQ(screen.categoryMetadata, RunSetupDraftCoordinator::emptyCategoryMetadata());
    EXPECT_EQ(screen.categoryMetadataStatusMessage, std::nullopt);
    EXPECT_FALSE(isRefreshing);

    screen.preferredCategoryID = "";
    screen.preferredCategoryPath = "";
    EXPECT_EQ(refresh(), Outcome::notFetched);
    EXPECT_EQ(screen.categoryMetadataStatusMessage, std::string(RunSetupDraftCoordinator::categorySelectionPrompt));
    EXPECT_TRUE(fetches.empty());
    EXPECT_EQ(completionsApplied, 0);
}

TEST_F(RunSetupMetadataRefreshTest, TheFetchedMetadataIsMergedIntoTheSnapshotOnScreenAfterTheFetch)
{
    duringFetch = [this] {
        EXPECT_TRUE(isRefreshing); // no field yet: the loading state is on
        EXPECT_EQ(screen.categoryMetadataStatusMessage,
                  std::string(RunSetupCategoryWorkflowCoordinator::loadingStatusMessage));
        // The seller goes on editing meanwhile.
        screen.knownFieldValuesByFieldName["Color"] = "Red";
        screen.knownFieldValuesByFieldName["Heel Height"] = "High";
        screen.additionalInstructions = "typed while loading";
    };
    EXPECT_EQ(refresh(), Outcome::applied);
    EXPECT_EQ(fetches, std::vector<std::string>{"15709|Shoes|EBAY_GB"});
    EXPECT_EQ(jobs, 2);
    EXPECT_EQ(completionsApplied, 1);
    EXPECT_FALSE(isRefreshing);
    EXPECT_EQ(screen.categoryMetadata, shoeMetadata());
    EXPECT_EQ(screen.additionalInstructions, "typed while loading");
    // Edits survive, except the field the new metadata does not offer.
    EXPECT_EQ(screen.knownFieldValuesByFieldName,
              (std::map<std::string, std::string>{{"Brand", "Nike"}, {"Color", "Red"}}));
}

TEST_F(RunSetupMetadataRefreshTest, MetadataThatAlreadyOffersFieldsIsReplacedWithoutALoadingState)
{
    DraftCategoryEditMetadata held = shoeMetadata();
    held.recommendedFieldNames.clear();
    screen.categoryMetadata = held;
    screen.categoryMetadataStatusMessage = std::nullopt;
    duringFetch = [this] {
        EXPECT_FALSE(isRefreshing);
        EXPECT_EQ(screen.categoryMetadataStatusMessage, std::nullopt);
    };
    EXPECT_EQ(refresh(), Outcome::applied);
    EXPECT_EQ(screen.categoryMetadata, shoeMetadata());
}

TEST_F(RunSetupMetadataRefreshTest, AChangedSelectionDuringTheFetchAppliesNothing)
{
    duringFetch = [this] {
        screen.preferredCategoryID = "abc";
        screen.preferredCategoryPath = "Cards";
    };
    EXPECT_EQ(refresh(), Outcome::stale);
    EXPECT_EQ(completionsApplied, 0);
    EXPECT_EQ(screen.preferredCategoryID, "abc");
    // The flag keeps the value applied last.
    EXPECT_TRUE(isRefreshing);
}

TEST_F(RunSetupMetadataRefreshTest, AFailedFetchIsReportedAndKeepsWhatTheSellerHas)
{
    screen.categoryMetadata = {};
    fetchError = "Category metadata is unavailable offline.";
    const auto before = screen;
    EXPECT_EQ(refresh(), Outcome::failed);
    EXPECT_FALSE(isRefreshing);
    EXPECT_EQ(screen.knownFieldValuesByFieldName, before.knownFieldValuesByFieldName);
    EXPECT_EQ(screen.clearedKnownFieldNames, before.clearedKnownFieldNames);
    EXPECT_EQ(screen.categoryMetadataStatusMessage,
              std::string(RunSetupCategoryWorkflowCoordinator::fetchFailedStatusPrefix) + *fetchError);
}

TEST_F(RunSetupMetadataRefreshTest, AFetchEbaysTroubleOrTheNetworkEndsIsToldInTheSellersWords)
{
    using E = OpenAIItemIdentifierError;
    const struct {
        std::exception_ptr failure;
        const char* told;
    } cases[] = {
        {std::make_exception_ptr(E::requestFailed(503, "eBay category aspect request failed: busy (after 3 attempts)")),
         "eBay is having trouble right now. Try again in a few minutes."},
        {std::make_exception_ptr(E::transportFailed(HttpErrorKind::notConnectedToInternet,
                                                    "The Internet connection appears to be offline.")),
         "Could not reach eBay: no network connection. Check the connection and try again."},
        {std::make_exception_ptr(E::requestFailed(-1, "Selected category is not a leaf category.")),
         "Selected category is not a leaf category."},
    };
    for (const auto& c : cases) {
        screen.categoryMetadata = {};
        fetchFailure = c.failure;
        EXPECT_EQ(refresh(), Outcome::failed);
        EXPECT_EQ(screen.categoryMetadataStatusMessage,
                  std::string(RunSetupCategoryWorkflowCoordinator::fetchFailedStatusPrefix) + c.told);
    }
}

TEST_F(RunSetupMetadataRefreshTest, EmptyMetadataShowsTheNoDefaultsMessageAndKeepsTheValues)
{
    fetched = {};
    const auto before = screen;
    EXPECT_EQ(refresh(), Outcome::applied);
    EXPECT_FALSE(isRefreshing);
    EXPECT_EQ(screen.categoryMetadataStatusMessage,
              std::string(RunSetupCategoryDefaultsCoordinator::noDefaultsMessage));
    EXPECT_EQ(screen.knownFieldValuesByFieldName, before.knownFieldValuesByFieldName);
    EXPECT_EQ(screen.clearedKnownFieldNames, before.clearedKnownFieldNames);
}

} // namespace
} // namespace quendral
